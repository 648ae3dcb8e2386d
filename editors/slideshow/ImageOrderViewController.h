#pragma once
// The slideshow's first screen ("Slideshow", "ImageOrderViewController"):
// the picked photos in slide order. A long press picks a tile up and drops
// it elsewhere; the badge deletes a photo while more than two remain; the
// add tile (always item 0) opens the picker for more photos. "Fill" /
// "Fit" and the format sheet ("Square", "Portrait", "Landscape") choose
// how the slides will look. "Done" opens the slideshow editor on a copy of
// the list, so nothing the editor does comes back here.
//
// Grid item i >= 1 shows photo i - 1 (SlideshowRules::moveOrderItem).

#include <cstdint>
#include <memory>
#include <vector>

#include "input/TavorinMediaPickerDelegate.h"
#include "kit/ToolScreenInput.h"
#include "platform/photos/Asset.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewDataSource.h"
#include "platform/ui/CollectionViewDelegate.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Label.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/ViewController.h"

namespace velta {

class ImageOrderViewController : public ui::ViewController,
                                 public ui::CollectionViewDataSource,
                                 public ui::CollectionViewDelegate,
                                 public TavorinMediaPickerDelegate,
                                 public ToolScreenInput {
public:
    static constexpr double kSpacing = 8;
    static constexpr double kReloadAfterMove = 0.5;
    static constexpr uint64_t kPickerMaximum = 10000;
    static constexpr const char* kBackQuestion = "Are you sure you want to end editing?";

    ImageOrderViewController();
    const char* className() const override { return "ImageOrderViewController"; }

    // ---- Input and state
    std::vector<photos::AssetPtr> arrayImages;  // slide order
    void setArrayImages(const std::vector<photos::AssetPtr>& assets) override { arrayImages = assets; }
    uint64_t selectedFormat = 0;  // 0 Square, 1 Portrait, 2 Landscape

    // ---- Outlets
    ui::LabelPtr lblTitle;
    ui::ButtonPtr btnSave, btnBack, btnFormat;
    std::shared_ptr<ui::CollectionView> cv;
    std::shared_ptr<ui::SegmentedControl> sc;

    // ---- Actions
    void backClick();
    void done();
    void changeFormat();
    void selectFormat(uint64_t format);
    void segementChanged();
    void addImages();
    void deleteImage(int tag);
    void handleLongPress(ui::GestureRecognizer& gesture);
    bool isAspectFit() const { return sc && sc->selectedSegmentIndex() == 1; }

    // ---- Grid
    int numberOfItems(ui::CollectionView& view, int section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItem(ui::CollectionView& view, ui::IndexPath path) override;
    std::optional<foundation::Size> sizeForItem(ui::CollectionView& view, ui::CollectionViewLayout&,
                                                ui::IndexPath path) override;
    bool canMoveItem(ui::CollectionView& view, ui::IndexPath path) override;
    ui::IndexPath targetIndexPathForMove(ui::CollectionView& view, ui::IndexPath original,
                                         ui::IndexPath proposed) override;
    void moveItem(ui::CollectionView& view, ui::IndexPath from, ui::IndexPath to) override;
    void didSelectItem(ui::CollectionView& view, ui::IndexPath path) override;

    // ---- Picker answers
    void imageSelectionDidFinishWithImages(const std::vector<PickedMedia>& images, const Picker& picker) override;
    void imageSelectionDidCancelByController(const Picker& picker) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    std::shared_ptr<ImageOrderViewController> self();
    void viewSetup();
    void reloadVisibleItems();
    void showPicture(ui::CollectionViewCell& cell, size_t index);
};

}  // namespace velta
