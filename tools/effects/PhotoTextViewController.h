#pragma once
// The text card: a photo on a zoomable scroll view under a knock-out label
// (MaskLabel) whose letters are cut out of its band, so what lies behind
// shows through them; a strip of sixteen colours sets the colour behind the
// label, which then fills the letters. "Save" renders the label's rectangle
// at three times its size in points (within the effect pixel budget,
// EffectCanvas.h) and pushes the share screen.
//
// Made from the factory as ("Tools", "PhotoTextViewController"); the
// presenter sets `originalImage` and pushes it.
//
// Zoom: the minimum is the covering scale max(scrollW / photoW,
// scrollH / photoH), the maximum 3 (or the minimum when a small photo needs
// more to cover); every change of text returns to the minimum, centred.

#include <memory>
#include <vector>

#include "app/MaskLabel.h"
#include "kit/ToolScreenInput.h"
#include "platform/graphics/Color.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewDataSource.h"
#include "platform/ui/CollectionViewDelegate.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextView.h"
#include "platform/ui/TextViewDelegate.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/ViewController.h"

namespace velta {

class PhotoTextViewController : public ui::ViewController,
                                public ToolScreenInput,
                                public ui::TextViewDelegate,
                                public ui::CollectionViewDataSource,
                                public ui::CollectionViewDelegate {
public:
    static constexpr double kMaximumZoom = 3;
    static constexpr double kCaptureScale = 3;
    static constexpr double kColorCellSide = 40;

    PhotoTextViewController() = default;
    const char* className() const override { return "PhotoTextViewController"; }

    // ---- Set by the presenter
    graphics::ImagePtr originalImage;
    void setOriginalImage(const graphics::ImagePtr& image, bool) override { originalImage = image; }

    // ---- Outlets and state
    std::shared_ptr<ui::ScrollView> scroll;
    std::shared_ptr<ui::ImageView> imageView;
    ui::ViewPtr viewContent;
    std::shared_ptr<MaskLabel> lbl;
    std::shared_ptr<ui::TextView> tf;
    std::shared_ptr<ui::Toolbar> toolBar;
    std::vector<graphics::Color> arrColor;
    std::shared_ptr<ui::CollectionView> cv;
    ui::ButtonPtr btnBack, btnSave;

    // The strip's colours, in order.
    static std::vector<graphics::Color> stripColors();
    // The covering zoom and the centred offset for a photo in a scroll view.
    static double coveringZoom(foundation::Size scroll, foundation::Size photo);
    static foundation::Point centredOffset(foundation::Size content, foundation::Size scroll);

    // ---- Actions
    void saveClicked();
    void backClicked();
    void dismisKeyboard();
    void textChanged(ui::TextView& sender);
    void lblTapped();

    // ---- Own operations
    void setupView();
    void arrangeScrollView();
    static graphics::ImagePtr captureView(const ui::View& view, const foundation::Rect& frame);

    // ---- Answers
    void textViewDidChange(ui::TextView& view) override;
    int numberOfItems(ui::CollectionView&, int section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItem(ui::CollectionView& view, ui::IndexPath path) override;
    void didSelectItem(ui::CollectionView&, ui::IndexPath path) override;
    std::shared_ptr<ui::View> viewForZooming(ui::ScrollView& scrollView) override;
    void scrollViewDidZoom(ui::ScrollView& scrollView) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;

private:
    std::shared_ptr<PhotoTextViewController> self();
};

}  // namespace velta
