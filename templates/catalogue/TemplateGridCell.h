#pragma once
// How the template grids dress a "cellStore" cell for one template, and the
// geometry of their waterfall columns. The one-category grids, the search
// results and the catalogue screen draw a template the same way:
//   - the preview scales to fill, is cleared and loads the template's
//     imagePath (escaped) with "TavorinThumb" while it loads;
//   - a 0.5-point light-grey border and corner radius 4 with clipping, on
//     the cell (Frame::Cell) or on the preview itself (Frame::Preview);
//   - the download ring: a full white arc 8 wide from the top, no track,
//     its value in white at 20 with no unit; shown only while a download
//     of the record runs (TemplateDownloads::ring), with the badge `tagNew`
//     shown exactly when the ring is; the get button hidden, untouchable.
//
// Waterfall columns: n = 4 on a tablet, else 2; the column width for a
// grid W wide with margin m is (W - m - m - (m n - m)) / n, worked in single
// precision; an item is that width times the template's height / width
// (0 for a template without a usable size).

#include <memory>

#include "model/Template.h"

namespace velta {

class StoreCollectionViewCell;

class TemplateGridCell {
public:
    enum class Frame { Cell, Preview };
    static void dress(StoreCollectionViewCell& cell, const Template& t, Frame frame = Frame::Cell);
    // The ring and badge for the record's current download state.
    static void configureRing(StoreCollectionViewCell& cell, const Template& t);

    static int columnCount();
    static double columnWidth(double gridWidth, int columns, double margin = 16);
    static double itemHeight(double columnWidth, const Template* t);
};

}  // namespace velta
