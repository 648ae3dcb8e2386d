/*
 * Holds the table of canvas shapes and does the size arithmetic on it. Both row lists come from
 * one set of shapes and differ only in names, so an index means the same shape in either. A row's
 * ratio text is parsed at each use, and empty text stands for the first clip's own shape.
 */
#include "editors/video/VideoCanvasRatio.h"

#include <cmath>
#include <cstdlib>

namespace velta {

namespace {

// `names` must follow the order of `shapes`, since the two are paired by index.
std::vector<RatioRow> makeRows(const char* const names[12]) {
    static const char* const shapes[12][2] = {
        {"ratio_original", ""},          {"ratio_1x1", "1.0"},           {"ratio_4x5", "0.8"},
        {"ratio_9x16", "0.5625"},        {"ratio_16x9", "1.7777777778"}, {"ratio_4x3", "1.3333333334"},
        {"ratio_2x1", "2"},              {"ratio_2x3", "0.6666666667"},  {"ratio_3x4", "0.75"},
        {"ratio_1x2", "0.5"},            {"ratio_3x2", "1.5"},           {"iPhoneWallpaper", "0.46205357143"},
    };
    std::vector<RatioRow> rows;
    for (int i = 0; i < 12; ++i) rows.push_back({{"name", names[i]}, {"image", shapes[i][0]}, {"ratio", shapes[i][1]}});
    return rows;
}

float ratioValue(const std::string& text) { return std::strtof(text.c_str(), nullptr); }

}  // namespace

const std::vector<RatioRow>& VideoCanvasRatio::arrayRatio() {
    static const char* const names[12] = {"Original", "1:1", "4:5", "Story", "16:9", "4:3",
                                          "2:1",      "2:3", "3:4", "1:2",   "3:2",  "Wallpaper"};
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<RatioRow> rows = makeRows(names);
    return rows;
}

const std::vector<RatioRow>& VideoCanvasRatio::chooserRatio() {
    static const char* const names[12] = {"Original",      "1:1 (Instagram)", "4:5 (Instagram)", "9:16 (Story)",
                                          "16:9 (Youtube)", "4:3 (Facebook)", "2:1 (Twitter)",   "2:3 (Pinterest)",
                                          "3:4",           "1:2",             "3:2",             "Wallpaper"};
    static const std::vector<RatioRow> rows = makeRows(names);
    return rows;
}

// Both -1 and 12 give row 0.
size_t VideoCanvasRatio::rowOrOriginal(long row) {
    return row >= 0 && size_t(row) < arrayRatio().size() ? size_t(row) : kOriginalRow;
}

// Compares text, not numbers: "1.0" finds the square row but "1" finds none, and an empty string
// finds row 0.
std::optional<size_t> VideoCanvasRatio::rowWithRatio(const std::string& ratio) {
    const auto& rows = arrayRatio();
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].at("ratio") == ratio) return i;
    return std::nullopt;
}

double VideoCanvasRatio::canvasMultiplier(size_t row, foundation::Size firstClip) {
    const std::string& text = arrayRatio().at(rowOrOriginal(long(row))).at("ratio");
    double r = text.empty() ? firstClip.width / firstClip.height : double(ratioValue(text));
    // An empty clip gives 0 / 0, which is not a number, and a clip with only its height at zero
    // gives infinity; both fall back to a square canvas.
    return std::isfinite(r) && r > 0 ? r : 1.0;
}

foundation::Size VideoCanvasRatio::outputSize(size_t row, foundation::Size firstClip, int resolution) {
    const std::string& text = arrayRatio().at(rowOrOriginal(long(row))).at("ratio");
    if (text.empty()) return firstClip;
    double r = ratioValue(text);
    double R = resolution;
    // The resolution sets the shorter side. At 720, ratio 0.5625 gives 720 x 1280 and ratio 2
    // gives 1440 x 720; a ratio of exactly 1 takes the second form and gives 720 x 720.
    return r > 1 ? foundation::Size{r * R, R} : foundation::Size{R, (1.0 / r) * R};
}

foundation::Size VideoCanvasRatio::roundedOutput(foundation::Size size) {
    return {std::round(double(float(size.width))), std::round(double(float(size.height)))};
}

foundation::Rect VideoCanvasRatio::fitted(foundation::Size content, foundation::Rect box) {
    // The negated tests also catch sides that are not a number. The result is then an empty
    // rectangle at the box's centre, and the divisions below never see a zero.
    if (!(content.width > 0) || !(content.height > 0) || !(box.width() > 0) || !(box.height() > 0))
        return {box.midX(), box.midY(), 0, 0};
    // The smaller scale makes both sides fit: 1920 x 1080 in a 300 x 300 box scales by 0.15625 to
    // 300 x 168.75, leaving 65.625 above and below.
    double scale = std::min(box.width() / content.width, box.height() / content.height);
    double w = content.width * scale, h = content.height * scale;
    return {box.minX() + (box.width() - w) / 2, box.minY() + (box.height() - h) / 2, w, h};
}

}  // namespace velta
