/*
 * Chooses a row of a fixed shape table and turns it into a centred canvas rectangle. The row index
 * links the two halves: startingRow picks it, ratioForRow reads its text as a number, and
 * canvasFrame fits that shape into the area. Nothing but the table is kept between calls.
 */
#include "editors/photo/PhotoCanvasRatio.h"

#include <cstdlib>

namespace velta {

// Row positions matter, since the stored layout, kSquareRow and kOwnShapeRow are indexes into this
// table.
const std::vector<RatioRow>& PhotoCanvasRatio::arrayRatio() {
    static const std::vector<RatioRow> rows = [] {
        const char* table[][3] = {
            {"1:1", "ratio_1x1", "1"},
            {"No Frame", "ratio_original", ""},
            {"Wallpaper", "iPhoneWallpaper", "0.46205357143"},
            {"Story", "ratio_9x16", "0.5625"},
            {"4:5", "ratio_4x5", "0.8"},
            {"4:3", "ratio_4x3", "1.3333333334"},
            {"2:1", "ratio_2x1", "2"},
            {"2:3", "ratio_2x3", "0.6666666667"},
            {"Cover", "ratio_fbCover", "2.7015873016"},
            {"16:9", "ratio_16x9", "1.7777777778"},
            {"5:4", "ratio_5x4", "1.25"},
            {"3:4", "ratio_3x4", "0.75"},
            {"1:2", "ratio_1x2", "0.5"},
            {"3:2", "ratio_3x2", "1.5"},
            {"5:7", "ratio_5x7", "0.7142857143"},
            {"7:5", "ratio_7x5", "1.4"},
            {"3:5", "ratio_3x5", "0.6"},
            {"5:3", "ratio_5x3", "1.6666666667"},
            {"10:16", "ratio_10x16", "0.625"},
            {"16:10", "ratio_16x10", "1.6"},
            {"9:21", "ratio_9x21", "0.4285714286"},
            {"21:9", "ratio_21x9", "2.33333333334"},
        };
        std::vector<RatioRow> list;
        for (const auto& row : table) list.push_back({{"name", row[0]}, {"image", row[1]}, {"ratio", row[2]}});
        return list;
    }();
    return rows;
}

size_t PhotoCanvasRatio::startingRow(const std::optional<std::string>& draftRatio, int64_t storedLayout,
                                     const StartFlags& flags) {
    const auto& rows = arrayRatio();
    std::optional<size_t> row;
    if (draftRatio) {
        // Drafts match on the exact text, so "1" finds row 0 but "1.0" finds none. An empty text
        // finds row 1.
        for (size_t i = 0; i < rows.size() && !row; ++i)
            if (rows[i].at("ratio") == *draftRatio) row = i;
    }
    // A draft whose text is not listed takes the stored row even in free editing, because the
    // own-shape choice here needs a missing draft.
    if (!row) {
        if (flags.isFreePhotoEditing && !draftRatio) row = kOwnShapeRow;
        else row = storedLayout >= 0 && size_t(storedLayout) < rows.size() ? size_t(storedLayout) : kSquareRow;
    }
    if (flags.isForEditImage) row = kOwnShapeRow;
    if (flags.isForSqaureImage) row = kSquareRow;
    return *row;
}

// The smaller scale wins, so nothing overflows the box: 1.5 x 1 in 300 x 400 has rw 200 and rh
// 400, giving 300 x 200.
foundation::Size PhotoCanvasRatio::fitted(foundation::Size picture, foundation::Size box) {
    if (picture.width <= 0 || picture.height <= 0) return {0, 0};
    float rw = float(box.width) / float(picture.width);
    float rh = float(box.height) / float(picture.height);
    double width = rw > rh ? double(float(picture.width) * rh) : box.width;
    double height = rw < rh ? double(float(picture.height) * rw) : box.height;
    return {width, height};
}

// A row past the table counts as square. Empty text means the photo's own shape, or 1 when the
// photo has no height.
double PhotoCanvasRatio::ratioForRow(size_t row, foundation::Size photo) {
    const auto& rows = arrayRatio();
    const std::string& text = row < rows.size() ? rows[row].at("ratio") : rows[kSquareRow].at("ratio");
    if (text.empty()) return photo.height > 0 ? photo.width / photo.height : 1;
    float ratio = std::strtof(text.c_str(), nullptr);
    return ratio > 0 ? ratio : 1;
}

// The ratio is fitted as a picture of height 1. For 0.5625 in a 360 x 480 area the canvas is 270 x
// 480, moved 45 to the right of the area's left edge.
foundation::Rect PhotoCanvasRatio::canvasFrame(size_t row, foundation::Size photo, foundation::Rect area) {
    double ratio = ratioForRow(row, photo);
    auto size = fitted({ratio, 1}, area.size);
    return {area.origin.x + (area.size.width - size.width) / 2, area.origin.y + (area.size.height - size.height) / 2,
            size.width, size.height};
}

}  // namespace velta
