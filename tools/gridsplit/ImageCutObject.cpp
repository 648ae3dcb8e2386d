/*
 * Holds the table of grid layouts and turns it into layout objects, built anew on each call so
 * that callers do not share them. Table order is meaningful: it numbers the image names, and the
 * instruction screen uses the first three entries as its examples.
 */
#include "tools/gridsplit/ImageCutObject.h"

#include <algorithm>

namespace velta {

namespace {

// `covered` holds cell numbers in reading order, row * 3 + column, so {0, 2} in a one-row layout
// covers the outer two cells. `ratio` must equal one of the values GridTiles::rowsForRatio()
// compares against, or the layout is cut as one row.
struct Row {
    const char* title;
    double ratio;
    int32_t numberOfLine;
    std::vector<int> covered;
};

// The titles read columns X rows; the line count follows the longer side.
const Row kRows[] = {
    {"3 X 1", 3, 3, {}},
    {"3 X 2", 1.5, 3, {}},
    {"3 X 3", 1, 3, {}},
    {"3 X 4", 0.75, 4, {}},
    {"3 X 5", 0.6, 5, {}},
    {"3 X 1", 3, 3, {0, 2}},
    {"3 X 2", 1.5, 3, {0, 2, 3, 5}},
    {"3 X 3", 1, 3, {0, 1, 2, 6, 7, 8}},
    {"3 X 4", 0.75, 4, {0, 2, 3, 5, 6, 8, 9, 11}},
    {"3 X 5", 0.6, 5, {0, 1, 2, 3, 4, 5, 9, 10, 11, 12, 13, 14}},
    {"3 X 1", 3, 3, {1}},
    {"3 X 2", 1.5, 3, {1, 2, 3, 4}},
    {"3 X 3", 1, 3, {1, 2, 3, 5, 7, 8}},
    {"3 X 4", 0.75, 4, {1, 2, 3, 5, 6, 8, 10, 11}},
    {"3 X 5", 0.6, 5, {0, 1, 3, 5, 7, 8, 9, 11, 12, 13}},
    {"3 X 2", 1.5, 3, {3, 4, 5}},
    {"3 X 3", 1, 3, {3, 4, 5}},
    {"3 X 4", 0.75, 4, {3, 4, 5, 9, 10, 11}},
    {"3 X 5", 0.6, 5, {0, 2, 4, 5, 6, 7, 9, 11, 13, 14}},
    {"3 X 3", 1, 3, {0, 1, 3, 5, 7, 8}},
    {"3 X 4", 0.75, 4, {0, 1, 2, 9, 10, 11}},
    {"3 X 5", 0.6, 5, {1, 4, 7, 10, 13}},
    {"3 X 5", 0.6, 5, {0, 1, 2, 6, 7, 8, 12, 13, 14}},
};

}  // namespace

bool ImageCutObject::isFilled(int item) const {
    // No list at all means that nothing is covered.
    if (!arrayFilledIndex) return false;
    return std::any_of(arrayFilledIndex->begin(), arrayFilledIndex->end(),
                       [item](const ui::IndexPath& p) { return p.section == 0 && p.item == item; });
}

std::vector<std::shared_ptr<ImageCutObject>> ImageCutObject::allLayouts() {
    std::vector<std::shared_ptr<ImageCutObject>> list;
    int number = 1;
    for (const Row& row : kRows) {
        auto layout = std::make_shared<ImageCutObject>();
        layout->imageName = "ImageCut" + std::to_string(number++);
        layout->title = row.title;
        layout->ratio = row.ratio;
        layout->numberOfLine = row.numberOfLine;
        // A plain layout leaves the list unset rather than empty.
        if (!row.covered.empty()) {
            std::vector<ui::IndexPath> paths;
            // Section 0 is what isFilled() looks for.
            for (int item : row.covered) paths.push_back(ui::IndexPath::forItem(item, 0));
            layout->arrayFilledIndex = std::move(paths);
        }
        list.push_back(std::move(layout));
    }
    return list;
}

}  // namespace velta
