#pragma once
// Collects the lines logged while the object is alive and puts back the
// sink that was there before.

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/Log.h"

namespace testsupport {

class LogCapture {
public:
    LogCapture() : previous_(foundation::setLogSink([this](std::string_view line) { lines.emplace_back(line); })) {}
    ~LogCapture() { foundation::setLogSink(previous_); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    size_t countContaining(std::string_view text) const {
        return std::count_if(lines.begin(), lines.end(),
                             [&](const std::string& l) { return l.find(text) != std::string::npos; });
    }
    bool contains(std::string_view text) const { return countContaining(text) > 0; }
    // Every line, each followed by a newline.
    std::string text() const {
        std::string all;
        for (const auto& l : lines) all += l + "\n";
        return all;
    }

    std::vector<std::string> lines;

private:
    foundation::LogSink previous_;
};

}  // namespace testsupport
