/*
 * Runs shell commands for their standard output and remembers answers about files for the life of
 * the process. fileQueryOutput looks in a table shared by all threads before it falls back on
 * commandOutput.
 */
#include "tests/support/ToolOutput.h"

#include <array>
#include <cstdio>
#include <map>
#include <mutex>
#include <tuple>

namespace testsupport {

namespace fs = std::filesystem;

std::string commandOutput(const std::string& command, bool* ok) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        if (ok) *ok = false;
        return out;
    }
    std::array<char, 4096> buffer;
    size_t n;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) out.append(buffer.data(), n);
    const int status = pclose(pipe);
    // The raw wait status is 0 only for a normal exit with code 0, so death by a signal also
    // counts as failure.
    if (ok) *ok = status == 0;
    return out;
}

std::string shellQuoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

std::string fileQueryOutput(const std::string& command, const fs::path& file) {
    std::error_code ec;
    const auto size = fs::file_size(file, ec);
    if (ec) return commandOutput(command);  // nothing to remember it by
    const auto written = fs::last_write_time(file, ec).time_since_epoch().count();
    if (ec) return commandOutput(command);
    using Key = std::tuple<std::string, std::string, uintmax_t, long long>;
    static std::mutex mutex;
    static std::map<Key, std::string> answers;
    // Rewriting a file normally changes its size or time and so gives a new key.
    Key key{command, fs::absolute(file, ec).string(), size, static_cast<long long>(written)};
    {
        std::lock_guard lock(mutex);
        if (auto it = answers.find(key); it != answers.end()) return it->second;
    }
    bool ok = false;
    std::string out = commandOutput(command, &ok);
    // Failures are not stored, so the next call tries again.
    if (ok) {
        std::lock_guard lock(mutex);
        answers[key] = out;
    }
    return out;
}

}  // namespace testsupport
