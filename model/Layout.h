#pragma once
// One multi-shot layout of the selfie camera: its strip icon, the
// arrangement the camera composes (0..14; two layouts may share one and
// differ in ratio), how many shots it takes (1..4) and the width-to-height
// ratio each shot is cropped to. Built in memory, never stored. `ratio` is
// read and written atomically.

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>

namespace velta {

class Layout {
public:
    Layout() = default;
    Layout(const Layout& other)
        : strImageName(other.strImageName), layoutType(other.layoutType), noOfImages(other.noOfImages),
          ratio_(other.ratio()) {}
    Layout& operator=(const Layout& other) {
        strImageName = other.strImageName;
        layoutType = other.layoutType;
        noOfImages = other.noOfImages;
        setRatio(other.ratio());
        return *this;
    }

    std::optional<std::string> strImageName;  // "None", "layout_0" ... "layout_14"
    uint64_t layoutType = 0;
    uint64_t noOfImages = 0;

    double ratio() const { return ratio_.load(); }
    void setRatio(double value) { ratio_.store(value); }

private:
    std::atomic<double> ratio_{0};
};

}  // namespace velta
