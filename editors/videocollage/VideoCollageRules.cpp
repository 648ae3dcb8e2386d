/*
 * Stateless arithmetic and lookups behind the video collage: canvas shape, cell rectangles, zoom,
 * longest clip and the files of a draft's records. A chosen row passes through ratioOfRow, and the
 * number it gives feeds both canvasFrame for the screen and outputResolution for the movie. Bad
 * input gets a usable fallback instead of an error: a ratio of 1, an empty rectangle, path or
 * optional. The disk is read in storedFile, which storedCellFile and draftCells go through.
 */
#include "editors/videocollage/VideoCollageRules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "model/FrameString.h"
#include "model/Photo.h"

namespace velta {

using foundation::Point;
using foundation::Rect;
using foundation::Size;

// Built on the first call and kept for the life of the program, so the reference stays valid.
// Callers hold rows by index, and drafts are matched by the "ratio" text, so reordering rows or
// rewriting a text changes what they select.
const std::vector<RatioRow>& VideoCollageRules::arrayRatio() {
    static const std::vector<RatioRow> rows = [] {
        const char* table[][3] = {
            {"1:1", "ratio_1x1", "1.0"},
            {"No Frame", "ratio_original", ""},
            {"Wallpaper", "iPhoneWallpaper", "0.46205357143"},
            {"Story", "ratio_9x16", "0.5625"},
            {"4:5", "ratio_4x5", "0.8"},
            {"4:3", "ratio_4x3", "1.3333333334"},
            {"2:1", "ratio_2x1", "2"},
            {"2:3", "ratio_2x3", "0.6666666667"},
            {"16:9", "ratio_16x9", "1.7777777778"},
            {"3:4", "ratio_3x4", "0.75"},
            {"1:2", "ratio_1x2", "0.5"},
            {"3:2", "ratio_3x2", "1.5"},
        };
        std::vector<RatioRow> list;
        for (const auto& row : table) list.push_back({{"name", row[0]}, {"image", row[1]}, {"ratio", row[2]}});
        return list;
    }();
    return rows;
}

// Matches text, not value: "2.0" does not find the row holding "2" and opens row 0.
size_t VideoCollageRules::startingRatioRow(const std::optional<std::string>& draftRatio) {
    if (!draftRatio) return 0;
    const auto& rows = arrayRatio();
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].at("ratio") == *draftRatio) return i;
    return 0;
}

double VideoCollageRules::ratioOfRow(size_t row, Size area) {
    const auto& rows = arrayRatio();
    if (row >= rows.size()) return 1;
    const std::string& text = rows[row].at("ratio");
    if (text.empty()) return area.height > 0 && area.width > 0 ? area.width / area.height : 1;
    // strtof gives 0 for text that is no number, which the next line turns into 1.
    double value = double(std::strtof(text.c_str(), nullptr));
    return value > 0 ? value : 1;
}

Rect VideoCollageRules::canvasFrame(double ratio, Rect area) {
    // Written as !(ratio > 0) so that NaN is turned away along with zero and negatives.
    if (!(ratio > 0) || area.height() <= 0) return area;
    // Tries the full width first and falls back to the full height: ratio 0.5 in 300 x 400 wants a
    // height of 600, so it becomes 200 x 400.
    double width = area.width(), height = width / ratio;
    if (height > area.height()) {
        height = area.height();
        width = height * ratio;
    }
    return {area.midX() - width / 2, area.midY() - height / 2, width, height};
}

// Ratio 0.5625 gives 720 x 1280; a ratio that is not positive gives a square.
Size VideoCollageRules::outputResolution(double ratio) {
    return {kOutputWidth, ratio > 0 ? kOutputWidth / ratio : kOutputWidth};
}

std::vector<Rect> VideoCollageRules::cellFrames(const std::vector<std::string>& frames, int spacing, Size canvas) {
    std::vector<Rect> rects;
    for (const auto& frame : frames) {
        auto cell = FrameString::parseCell(frame);
        if (!cell) {
            // Keeps the result the same length as `frames`, so index i still means cell i.
            rects.push_back({});
            continue;
        }
        Rect r = FrameString::canvasRect(*cell, spacing, canvas);
        auto single = [](double v) { return double(float(v)); };
        rects.push_back({single(r.origin.x), single(r.origin.y), single(r.width()), single(r.height())});
    }
    return rects;
}

// Content of 1600 x 900 in 300 x 300 compares 0.1875 with 0.3333 and takes 0.3333, so the width
// overflows and the height just fits.
double VideoCollageRules::fillZoom(Size content, Size bounds) {
    if (!(content.width > 0) || !(content.height > 0)) return 1;
    return std::max(bounds.width / content.width, bounds.height / content.height);
}

// Half the overflow on each axis; negative where the zoomed content is smaller than the bounds.
Point VideoCollageRules::centredOffset(Size content, double zoom, Size bounds) {
    return {(content.width * zoom - bounds.width) / 2, (content.height * zoom - bounds.height) / 2};
}

double VideoCollageRules::smallestSide(const std::vector<Rect>& frames) {
    if (frames.empty()) return 0;
    double side = std::min(frames.front().width(), frames.front().height());
    for (const auto& f : frames) side = std::min({side, f.width(), f.height()});
    return side;
}

// The gap comes off each dimension once, half on either side: width 100 with m 10 and v 0.5 leaves
// 95. A gap larger than the cell leaves size 0, not a negative one.
Rect VideoCollageRules::gapFrame(const Rect& frame, double m, double v, Point centre) {
    double w = std::max(0.0, frame.width() - m * v), h = std::max(0.0, frame.height() - m * v);
    return {centre.x - w / 2, centre.y - h / 2, w, h};
}

// The strict comparison keeps the first of equals: lengths 3, 5, 5 give index 1. Null cells are
// skipped.
std::optional<size_t> VideoCollageRules::longestCell(const std::vector<std::shared_ptr<CollageObject>>& cells) {
    std::optional<size_t> longest;
    for (size_t i = 0; i < cells.size(); ++i)
        if (cells[i] && (!longest || cells[i]->videoLength > cells[*longest]->videoLength)) longest = i;
    return longest;
}

bool VideoCollageRules::hasVideo(const std::vector<std::shared_ptr<CollageObject>>& cells) {
    return std::any_of(cells.begin(), cells.end(), [](const auto& cell) { return cell && cell->isVideo(); });
}

std::vector<VideoCollageRules::DraftCell> VideoCollageRules::draftCells(const std::vector<std::shared_ptr<Photo>>& records,
                                                                       const Lookup& lookup,
                                                                       const std::filesystem::path& folder) {
    std::vector<DraftCell> cells;
    // The limit counts accepted cells, not records, so dropped records use up no place. With
    // record 1 of three gone, the result holds records 0 and 2.
    for (size_t i = 0; i < records.size() && cells.size() < kMaximumCells; ++i) {
        if (!records[i]) continue;
        const auto& identifier = records[i]->assetIdentifier;
        auto asset = identifier && !identifier->empty() ? lookup(*identifier) : nullptr;
        auto file = folder.empty() ? std::filesystem::path() : storedCellFile(folder, *records[i]);
        if (asset || !file.empty()) cells.push_back({asset, i, file});
    }
    return cells;
}

std::filesystem::path VideoCollageRules::storedFile(const std::filesystem::path& folder,
                                                    const std::optional<std::string>& name) {
    if (!name || name->empty() || *name == "." || *name == "..") return {};
    // Both separators are refused on every platform, so the joined path stays directly inside
    // `folder`.
    if (name->find('/') != std::string::npos || name->find('\\') != std::string::npos) return {};
    std::error_code error;
    auto file = folder / *name;
    // The error_code overload makes a missing or unreadable file come back as an empty path
    // instead of an exception.
    return std::filesystem::is_regular_file(file, error) ? file : std::filesystem::path();
}

// The picture is also used when a movie is named but its file is gone.
std::filesystem::path VideoCollageRules::storedCellFile(const std::filesystem::path& folder, const Photo& record) {
    auto movie = storedFile(folder, record.strVideoPath);
    return movie.empty() ? storedFile(folder, record.strImagePath) : movie;
}

std::string VideoCollageRules::missingItemsText(size_t missing) {
    if (missing == 1) return "1 item of this project is no longer in the photo library.";
    return std::to_string(missing) + " items of this project are no longer in the photo library.";
}

// "%.0f" rounds rather than truncates: 0.456 shows as "46".
std::string VideoCollageRules::volumeText(double volume) {
    char text[32];
    std::snprintf(text, sizeof text, "%.0f", volume * 100);
    return text;
}

}  // namespace velta
