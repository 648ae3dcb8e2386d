#pragma once
// The photo editor's canvas shapes and the arithmetic that places the
// canvas and the photo.
//
// The ratio list has 22 rows, each {"name", "image", "ratio"}; "ratio" is
// the canvas's width / height as decimal text, empty for row 1 ("No
// Frame"), the photo's own shape. The row in force is stored under the
// defaults key "Layout".
//
// Starting row: a reopened draft whose "ratio" text is in the list starts
// at that row; otherwise a new photo starts at row 1 when edited freely,
// else at the stored "Layout" row (a stored row outside the list gives 0).
// Then the edit flag forces row 1 and the square flag row 0 (the square
// flag wins).
//
// Fit rule (single precision, as the canvas is laid out): for a picture
// (w, h) and a box (W, H), rw = W / w and rh = H / h; width = w * rh when
// rw > rh, else W; height = h * rw when rw < rh, else H.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "model/ArchiveForms.h"
#include "platform/foundation/Geometry.h"

namespace velta {

class PhotoCanvasRatio {
public:
    static constexpr const char* kLayoutKey = "Layout";
    static constexpr size_t kSquareRow = 0;
    static constexpr size_t kOwnShapeRow = 1;

    static const std::vector<RatioRow>& arrayRatio();

    struct StartFlags {
        bool isFreePhotoEditing = false;
        bool isForEditImage = false;
        bool isForSqaureImage = false;
    };
    // `draftRatio` is the "ratio" text of a reopened draft's entry, if any;
    // `storedLayout` the row under "Layout".
    static size_t startingRow(const std::optional<std::string>& draftRatio, int64_t storedLayout,
                              const StartFlags& flags);

    // The picture (w, h) fitted into the box (W, H) by the fit rule.
    static foundation::Size fitted(foundation::Size picture, foundation::Size box);
    // The canvas: the largest rectangle of the row's shape centred in
    // `area`; row 1 takes the shape of `photo`.
    static foundation::Rect canvasFrame(size_t row, foundation::Size photo, foundation::Rect area);
    // The canvas's width / height for the row (the photo's for row 1).
    static double ratioForRow(size_t row, foundation::Size photo);
};

}  // namespace velta
