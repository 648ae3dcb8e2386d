#pragma once
// The app's crop screen: the platform crop screen (box, gestures, bottom
// bar, result) with a strip of twenty aspect-ratio presets above its bar.
//
// Callers create it with the picture, make themselves its delegate
// (CropScreenControllerDelegate) and present or push it. Callers that fix
// the ratio themselves set `shouldCvHidden` before showing it: no strip
// and no hairline are built.
//
// The strip (`cv`): a horizontal flow of 54 x 74 cells (the strip's height
// less 30 by less 10), 8 points apart and from the ends, 84 points high at
// y = view height - 128 - bottom safe-area inset, colour 25/255 grey, with
// a 0.5-point hairline of the same colour at y = view height - 44.5 - the
// inset. The bar sits directly under it, above the bottom safe area. Each
// cell shows its icon (template, white) in a circle bordered white when it
// is the highlighted preset, else grey 0.2, and the name under it.
//
// Tapping a preset highlights it, shapes the box to it (row = preset
// index: 0 square, 1 the picture's own proportions, 2 ... 19 the listed
// ratios) and locks the ratio; tapping the highlighted one again removes
// the highlight and the lock and leaves the box as it is. The bar's own
// ratio button does not answer touches. The status bar is hidden while the
// screen shows.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "kit/CropScreenControllerDelegate.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/CropScreen.h"

namespace velta {

struct CropRatio {
    std::string name;   // the label ("4:5", "No Frame")
    std::string image;  // the icon's picture name ("ratio_4x5")
};

class CropScreenController : public ui::CropScreen,
                             public ui::CollectionViewDataSource,
                             public ui::CollectionViewDelegate {
public:
    static constexpr size_t kNoRatio = static_cast<size_t>(-1);
    static constexpr const char* kCellIdentifier = "CellCategory";
    static constexpr int kIconTag = 123654;
    static constexpr int kLabelTag = 123655;
    static constexpr double kStripHeight = 84;

    explicit CropScreenController(graphics::ImagePtr image);
    const char* className() const override { return "CropScreenController"; }

    // The twenty presets in strip order; the row is the preset index.
    static std::vector<CropRatio> ratioPresets();

    // Read once, when the view loads.
    bool shouldCvHidden = false;
    std::shared_ptr<ui::CollectionView> cv;  // nullptr when hidden
    std::vector<CropRatio> arrayRatio;
    size_t selectedRatio = kNoRatio;
    const std::shared_ptr<ui::View>& hairline() const { return hairline_; }

    // Builds the strip and the hairline above `toolbar`.
    void myEditToolBar(ui::CropToolbar& toolbar);

    // ---- Strip data source and delegate
    int numberOfItems(ui::CollectionView&, int section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItem(ui::CollectionView& view, ui::IndexPath path) override;
    std::optional<foundation::Size> sizeForItem(ui::CollectionView& view, ui::CollectionViewLayout&,
                                                ui::IndexPath) override;
    void didSelectItem(ui::CollectionView&, ui::IndexPath path) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void willAddToolbar(ui::CropToolbar& toolbar) override;

private:
    // The status bar is hidden while the screen shows and back as it was
    // once it goes.
    void hideStatusBar();
    void restoreStatusBar();
    void configure(ui::CollectionViewCell& cell, size_t row, double side) const;

    std::shared_ptr<ui::View> hairline_;
    bool hidingStatusBar_ = false;
    bool statusBarWasHidden_ = false;
};

}  // namespace velta
