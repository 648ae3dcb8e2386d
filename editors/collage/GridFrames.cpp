/*
 * Turns a layout's cell strings into frames for a canvas, and holds the small rules of the grid
 * around them. Each string goes through designCell, which accepts or rejects it whole;
 * canvasFrames passes the accepted rectangles on to FrameString for spacing, scaling and writing
 * back. The other functions are independent sums, and nothing here keeps state between calls.
 */
#include "editors/collage/GridFrames.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "model/FrameString.h"

namespace velta {

namespace {

// A number of a cell string: digits with an optional sign and fraction,
// nothing else.
std::optional<double> readNumber(std::string_view text) {
    std::string copy(text);
    if (copy.empty()) return std::nullopt;
    char* end = nullptr;
    double value = std::strtod(copy.c_str(), &end);
    if (!end || *end != '\0' || !std::isfinite(value)) return std::nullopt;
    return value;
}

}  // namespace

std::optional<foundation::Rect> GridFrames::designCell(std::string_view cell) {
    double numbers[4];
    size_t start = 0;
    for (int i = 0; i < 4; ++i) {
        size_t end = cell.find('_', start);
        bool last = i == 3;
        // Parts one to three must end in an underscore and the fourth must not: "1_2_3" fails at
        // the third part, "1_2_3_4_5" at the fourth.
        if (last != (end == std::string_view::npos)) return std::nullopt;
        auto part = cell.substr(start, last ? std::string_view::npos : end - start);
        auto value = readNumber(part);
        if (!value) return std::nullopt;
        numbers[i] = *value;
        start = end + 1;
    }
    if (numbers[2] <= 0 || numbers[3] <= 0) return std::nullopt;
    return foundation::Rect{numbers[0], numbers[1], numbers[2], numbers[3]};
}

std::vector<std::string> GridFrames::canvasFrames(const std::vector<std::string>& layout, int spacing,
                                                  foundation::Size canvas) {
    std::vector<std::string> frames;
    for (const auto& cell : layout) {
        auto design = designCell(cell);
        // Skipped cells leave no gap, so an index in the result can differ from the index in the
        // layout.
        if (!design) continue;
        frames.push_back(FrameString::cellString(FrameString::canvasRect(*design, spacing, canvas)));
    }
    return frames;
}

int GridFrames::nextSpacing(int spacing) {
    if (spacing < 0 || spacing >= kSpacingSteps - 1) return 0;
    return spacing + 1;
}

std::optional<size_t> GridFrames::shufflePick(size_t offered, std::mt19937& random) {
    // The upper bound is inclusive, and for zero the unsigned subtraction would wrap round.
    if (offered == 0) return std::nullopt;
    return std::uniform_int_distribution<size_t>(0, offered - 1)(random);
}

foundation::Size GridFrames::coverSize(foundation::Size picture, foundation::Size box) {
    if (picture.width <= 0 || picture.height <= 0) return {0, 0};
    // The larger ratio covers both sides: 400 x 200 in a 100 x 100 box gives max(0.25, 0.5), so
    // 200 x 100.
    double factor = std::max(box.width / picture.width, box.height / picture.height);
    return {picture.width * factor, picture.height * factor};
}

double GridFrames::widthScale(double value) { return 1 - value; }

}  // namespace velta
