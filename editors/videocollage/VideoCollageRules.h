#pragma once
// The arithmetic of the video collage, apart from its screen:
//
//   ratio rows   the twelve canvas shapes the collage offers ("ratio" is
//                width / height, read as a 32-bit float; "No Frame" has
//                none and takes the shape of the area holding the canvas).
//                A draft reopens at the first row whose "ratio" text it
//                stored, anything else at row 0 ("1:1").
//   movie size   720 wide and 720 / ratio high.
//   cell frames  each layout cell "x_y_w_h" (320-unit square) after the
//                spacing step (0, 1, 2: 0, 3.5 or 7 units taken from the
//                gaps and margins, fractions dropped), x and w scaled by
//                canvas width / 320, y and h by canvas height / 320.
//   fill         the zoom at which content covers the cell: the larger of
//                the two side ratios; the content is centred.
//   longest cell the first cell in cell order with the greatest length;
//                its end time decides when every player rewinds.
//   draft cells  a draft's records are paired with the library items
//                still there by record, not by position: a record whose
//                item is gone drops its cell and keeps the other cells in
//                their own slots of the layout.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/ArchiveForms.h"
#include "model/CollageObject.h"
#include "platform/foundation/Geometry.h"
#include "platform/photos/Asset.h"

namespace velta {

class Photo;

class VideoCollageRules {
public:
    static constexpr int kCellTagBase = 1000;
    static constexpr size_t kMaximumCells = 9;
    static constexpr double kOutputWidth = 720;
    static constexpr int kSpacingSteps = 3;

    static const std::vector<RatioRow>& arrayRatio();
    static size_t startingRatioRow(const std::optional<std::string>& draftRatio);
    // Width / height of `row` on a canvas area of `area`; an unknown row reads 1.
    static double ratioOfRow(size_t row, foundation::Size area);
    // The canvas: the largest rectangle of width / height `ratio` centred in `area`.
    static foundation::Rect canvasFrame(double ratio, foundation::Rect area);
    static foundation::Size outputResolution(double ratio);

    // A cell's volume (0 to 1) as the slider's pop-up shows it: a whole percentage.
    static std::string volumeText(double volume);

    static int nextSpacing(int step) { return (step + 1) % kSpacingSteps; }
    // The canvas rectangles of a layout (a cell string that is no cell: an empty rectangle).
    static std::vector<foundation::Rect> cellFrames(const std::vector<std::string>& frames, int spacing,
                                                    foundation::Size canvas);

    static double fillZoom(foundation::Size content, foundation::Size bounds);
    // The offset that centres content of `content` points shown at `zoom` in `bounds`.
    static foundation::Point centredOffset(foundation::Size content, double zoom, foundation::Size bounds);

    // The smallest side over `frames` (0 for none).
    static double smallestSide(const std::vector<foundation::Rect>& frames);
    // A cell of `frame` shrunk by the inner gap `m` x `v` about `centre`.
    static foundation::Rect gapFrame(const foundation::Rect& frame, double m, double v, foundation::Point centre);

    static std::optional<size_t> longestCell(const std::vector<std::shared_ptr<CollageObject>>& cells);
    static bool hasVideo(const std::vector<std::shared_ptr<CollageObject>>& cells);

    // One cell of a reopened draft: the library item and the record it was saved from.
    struct DraftCell {
        photos::AssetPtr asset;
        size_t record = 0;  // index into the draft's arrayPhotos, and so its slot in the layout
        std::filesystem::path file;  // the cell's own file in the draft's folder; empty for none
    };
    using Lookup = std::function<photos::AssetPtr(const std::string& identifier)>;
    // A record whose file is in the draft's `folder` comes back from it (its
    // library item, if any, kept beside it); the others only with their
    // library item.
    static std::vector<DraftCell> draftCells(const std::vector<std::shared_ptr<Photo>>& records, const Lookup& lookup,
                                             const std::filesystem::path& folder = {});
    // folder/name when `name` is a plain file name (no folder part, not
    // "." or "..") of a file in `folder`; empty otherwise.
    static std::filesystem::path storedFile(const std::filesystem::path& folder,
                                            const std::optional<std::string>& name);
    // The file a draft keeps for `record`: its movie, else its picture.
    static std::filesystem::path storedCellFile(const std::filesystem::path& folder, const Photo& record);
    // "1 item of this project is no longer in the photo library." and the plural.
    static std::string missingItemsText(size_t missing);
};

}  // namespace velta
