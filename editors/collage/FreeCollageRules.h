#pragma once
// The arithmetic of the free collage, apart from its screen:
//
//   batch grid    a batch of n photos (1 to 12) is laid in columns x rows:
//                 1: 1x1, 2: 1x2, 3-4: 2x2, 5-6: 2x3, 7-8: 2x4, 9: 3x3,
//                 10-12: 3x4. Photo i goes to column i / rows and row
//                 i % rows (the first column fills top to bottom first);
//                 its box is its cell less 15 points on every side.
//   box fit       a landscape picture first takes the box's width, any
//                 other its height; a side that then overflows is brought
//                 back to the box, the other side scaled with it.
//   replacement   a new picture (w, h) in a photo of bounds (W, H): with
//                 rH = H / h and rW = W / w in single precision, the size
//                 is (w rH, H) when rH < rW, (W, h rW) when rH > rW, else
//                 (W, H).
//   inside fit    the largest size of a picture's shape inside a box.
//   ratio rows    the canvas shapes the photo editor offers; a draft
//                 reopens at the row whose "ratio" text it stored, any
//                 other start (or an unknown text) at row 0, "1:1".
//   canvas        the largest rectangle of width / height r centred in
//                 the area that holds the canvas (r <= 0: the area).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/ArchiveForms.h"
#include "platform/foundation/Geometry.h"

namespace velta {

class FreeCollageRules {
public:
    static constexpr double kBatchMargin = 15;
    static constexpr size_t kMaximumBatch = 12;

    struct Grid {
        int columns = 0, rows = 0;
        bool operator==(const Grid&) const = default;
    };
    // Columns and rows for a batch of `count` photos (0: none).
    static Grid batchGrid(size_t count);
    // The frame of photo `index` of a batch of `count` with a picture of
    // size `picture`, on a canvas of size `canvas`.
    static foundation::Rect batchFrame(size_t count, size_t index, foundation::Size picture, foundation::Size canvas);
    static foundation::Size boxFit(foundation::Size picture, foundation::Size box);
    static foundation::Size replacementSize(foundation::Size bounds, foundation::Size picture);
    static foundation::Size insideFit(foundation::Size picture, foundation::Size box);

    static const std::vector<RatioRow>& arrayRatio();
    static size_t startingRatioRow(const std::optional<std::string>& draftRatio);
    // The canvas shape of `row` (nullopt: the shape of the area).
    static std::optional<double> ratioOfRow(size_t row);
    static foundation::Rect canvasFrame(std::optional<double> ratio, foundation::Rect area);
    // A centre moved with its canvas from size `from` to size `to`.
    static foundation::Point movedCentre(foundation::Point centre, foundation::Size from, foundation::Size to);
};

}  // namespace velta
