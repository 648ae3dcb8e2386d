#pragma once
// A screen for seeing the frame-string grid layout on the shipped collage
// layouts: every shipped layout of the chosen cell count, scaled to a
// square canvas as the free collage scales them, one section per layout,
// stacked downwards. "Fewer Cells" and "More Cells" step the count from 1
// to 9; "Horizontal" switches the layout to side-by-side sections with
// grown cells. Registered as "Kit" / "FrameGrid".

#include <memory>
#include <string>
#include <vector>

#include "kit/TesselCollectionViewWaterfallLayout.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"

namespace velta {

class FrameGridDemoViewController : public ui::ViewController, public ui::CollectionViewDataSource {
public:
    static constexpr const char* kCellIdentifier = "WaterfallCell";
    static constexpr double kCanvasSide = 320;

    const char* className() const override { return "FrameGridDemoViewController"; }

    // The shipped layouts of `count` cells as canvas cell strings for a
    // square canvas of `side` points (spacing 0), one list per layout.
    static std::vector<std::vector<std::string>> canvasLayouts(int count, double side);

    std::shared_ptr<TesselCollectionViewWaterfallLayout> layout;
    std::shared_ptr<ui::CollectionView> collectionView;
    std::shared_ptr<ui::Label> lblCount;
    std::shared_ptr<ui::Button> btnFewer, btnMore, btnDirection;
    int cellCount = 4;

    void showCount(int count);
    void toggleDirection();

    int numberOfSections(ui::CollectionView&) override;
    int numberOfItems(ui::CollectionView&, int section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItem(ui::CollectionView& view, ui::IndexPath path) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
};

}  // namespace velta
