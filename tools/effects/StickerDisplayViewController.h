#pragma once
// The last step of the cut-out creator: the cut-out with an outline along
// its cut path, the outline's colour from the shared palette (white at
// start) and its width from a slider (0 to 100, 20 at start). Every change
// redraws from the bare cut-out. Save writes the outlined sticker as a PNG
// into Documents/"CUSTOM STICKER", shows "Sticker Saved." and answers
// `delegate` (or, without one, returns to the creator); a write that fails
// shows "Error!", answers nobody and stays. Home (shown only without a
// receiver) ends on the share screen with the outlined sticker.
//
// Made from the factory as ("Image", "StickerDisplayViewController") by
// the creator, which sets `image`, `path` and `delegate` before the push.

#include <memory>
#include <string>
#include <vector>

#include "kit/StickerCreatorDelegate.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Path.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewDataSource.h"
#include "platform/ui/CollectionViewDelegate.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ValueTrackingSlider.h"
#include "platform/ui/ValueTrackingSliderDataSource.h"
#include "platform/ui/ViewController.h"
#include "tools/effects/AHStrokedImageView.h"

namespace velta {

class StickerDisplayViewController : public ui::ViewController,
                                     public ui::CollectionViewDataSource,
                                     public ui::CollectionViewDelegate,
                                     public ui::ValueTrackingSliderDataSource {
public:
    static constexpr const char* kStoryboard = "Image";
    static constexpr const char* kIdentifier = "StickerDisplayViewController";
    static constexpr const char* kSavedText = "Sticker Saved.";
    static constexpr const char* kErrorText = "Error!";
    static constexpr double kStartWidth = 20;
    static constexpr double kMaximumWidth = 100;
    static constexpr int kMarkerTag = 123654;
    static constexpr double kColorCellSide = 30;
    static constexpr double kColorSpacing = 8;

    StickerDisplayViewController();
    ~StickerDisplayViewController() override;
    const char* className() const override { return "StickerDisplayViewController"; }

    // ---- Set by the creator
    graphics::ImagePtr image;
    graphics::Path path;
    std::shared_ptr<StickerCreatorDelegate> delegate;

    // ---- State
    std::vector<graphics::Color> arrColor;
    size_t selectedIndex = 0;
    std::shared_ptr<ui::ImageView> imgView;
    std::shared_ptr<ui::ValueTrackingSlider> slider;
    std::shared_ptr<ui::CollectionView> cv;
    ui::ButtonPtr btnSave, btnHome, btnBack;
    std::shared_ptr<AHStrokedImageView> viewImage;

    // ---- Actions
    void setBorderWidth();
    void setBorderColor();
    void saveClicked();
    void backClick();
    void homeClick();
    // Redraws the outline with the selected colour and the slider's width.
    void drawOutline();

    // ---- Answers
    int numberOfItems(ui::CollectionView& view, int section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItem(ui::CollectionView& view, ui::IndexPath path) override;
    void didSelectItem(ui::CollectionView& view, ui::IndexPath path) override;
    std::optional<foundation::EdgeInsets> insetForSection(ui::CollectionView& view, ui::CollectionViewLayout& layout,
                                                          int section) override;
    std::optional<std::string> sliderStringForValue(ui::ValueTrackingSlider& slider, double value) override;

    // The palette strip's section insets: three rows centred vertically,
    // the columns centred across `viewWidth` but inset at least the line
    // spacing.
    static foundation::EdgeInsets paletteInsets(double stripHeight, double viewWidth, size_t colours,
                                                double itemSide, double interItem, double lineSpacing);

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    std::shared_ptr<StickerDisplayViewController> self();
};

}  // namespace velta
