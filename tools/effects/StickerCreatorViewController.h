#pragma once
// The cut-out sticker creator: a free-hand lasso drawn with one finger over
// the zoomable photo, or one of thirteen shape masks under which the photo
// pans and zooms. Save pushes the display step with the cut-out
// (transparent outside its outline, cut to the outline's box) and its
// outline; the display step saves and answers `delegate`.
//
// Made from the factory as ("Image", "StickerCreatorViewController"); the
// presenter sets `originalImage` (made upright at scale 1 on entry) and,
// optionally, `delegate` and `saveAutomatically` (accepted, not read).
// Opened from the home tiles through ToolScreenInput, without a receiver;
// from the screens below the effect tools through StickerCreatorStarting.
//
// Large photos: the lasso canvas has the photo's point size times the
// screen scale, capped by the effect pixel budget (a lower scale beyond
// it). Save is enabled for the lasso only once it encloses at least 2 x 2
// points; a cut that yields no pixels goes nowhere.

#include <memory>
#include <string>
#include <vector>

#include "kit/StickerCreatorDelegate.h"
#include "kit/StickerCreatorStarting.h"
#include "kit/ToolScreenInput.h"
#include "platform/graphics/Path.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewDataSource.h"
#include "platform/ui/CollectionViewDelegate.h"
#include "platform/ui/FreeHandCropView.h"
#include "platform/ui/GestureRecognizerDelegate.h"
#include "platform/ui/ImageScrollView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ScrollViewDelegate.h"
#include "platform/ui/TouchForwardingView.h"
#include "platform/ui/ViewController.h"
#include "tools/effects/MaskVeilView.h"
#include "tools/effects/StickerCropPath.h"

namespace ui {
class TapGestureRecognizer;
class RotationGestureRecognizer;
}  // namespace ui

namespace velta {

class DrawingScrollView;

class StickerCreatorViewController : public ui::ViewController,
                                     public ToolScreenInput,
                                     public StickerCreatorStarting,
                                     public ui::FreeHandCropViewDelegate,
                                     public ui::CollectionViewDataSource,
                                     public ui::CollectionViewDelegate,  // also the free-hand scroll view's delegate
                                     public ui::GestureRecognizerDelegate {
public:
    static constexpr const char* kStoryboard = "Image";
    static constexpr const char* kIdentifier = "StickerCreatorViewController";
    static constexpr const char* kLeaveQuestion = "Are you sure you want to end editing?";
    static constexpr const char* kInstructionFlag = "InstructionStickerCreator";
    static constexpr double kCellSide = 58;
    static constexpr double kMaximumZoom = 3;
    static constexpr double kLineWidth = 6;
    static constexpr double kMagnifierReach = 40;  // points captured around the finger
    static constexpr double kResetDuration = 0.4;

    StickerCreatorViewController();
    ~StickerCreatorViewController() override;
    const char* className() const override { return "StickerCreatorViewController"; }

    // ---- Set by the presenter
    graphics::ImagePtr originalImage;
    std::shared_ptr<StickerCreatorDelegate> delegate;
    bool saveAutomatically = false;
    void setOriginalImage(const graphics::ImagePtr& image, bool isSeprateComponent) override;
    bool startWithPickedPhoto(ui::ViewController& presenter, ui::NavigationController* navigation,
                              std::shared_ptr<StickerCreatorDelegate> receiver) override;

    // ---- Strip
    std::vector<StickerCropPath> array;
    size_t selectedIndex = 0;
    std::shared_ptr<ui::CollectionView> cv;
    ui::ButtonPtr btnSave, btnBack;

    // ---- Free hand
    ui::ViewPtr viewFreeHandCrop;
    std::shared_ptr<DrawingScrollView> sv;
    std::shared_ptr<ui::ImageView> croppingImageView;
    std::shared_ptr<ui::FreeHandCropView> freeHandView;
    std::shared_ptr<ui::ImageView> imagMagnify;

    // ---- Shape
    ui::ViewPtr viewShapeCrop;
    std::shared_ptr<ui::ImageScrollView> imageScrollView;
    std::shared_ptr<ui::TouchForwardingView> overlayView;
    std::shared_ptr<MaskVeilView> maskLayer;
    std::shared_ptr<ui::TapGestureRecognizer> doubleTapRecognizer;
    std::shared_ptr<ui::RotationGestureRecognizer> rotationRecognizer;
    foundation::Rect maskRect;
    graphics::Path maskPath;
    bool applyMaskToCroppedImage = true;
    bool avoidEmptySpaceAroundImage = true;
    bool rotationEnabled = false;

    // ---- Operations
    void fillArray();
    void manageView();
    void setupFreehadCropView();
    void setupShapeCropView();
    void updateMaskRect();
    void layoutImageScrollView();
    void layoutOverlayView();
    void updateMaskPath();
    void setMaskPath(const graphics::Path& path);
    void displayImage();
    void reset(bool animated);
    void resetZoomScale();
    void resetContentOffset();
    void handleDoubleTap();
    foundation::Rect cropRect() const;
    void cropImage();
    void saveClicked();
    void backClick();
    void finalImageAfterEditing(const graphics::ImagePtr& cutOut, const graphics::Path& path);
    // The working scale of the lasso canvas (screen scale within the budget).
    double freeHandScale() const;

    // ---- Answers
    void freeHandCropViewDidBegin(ui::FreeHandCropView& view, foundation::Point point) override;
    void freeHandCropViewDidMove(ui::FreeHandCropView& view, foundation::Point point) override;
    void freeHandCropViewDidEnd(ui::FreeHandCropView& view, foundation::Point point) override;
    std::shared_ptr<ui::View> viewForZooming(ui::ScrollView& scrollView) override;
    void scrollViewDidZoom(ui::ScrollView& scrollView) override;
    int numberOfItems(ui::CollectionView& view, int section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItem(ui::CollectionView& view, ui::IndexPath path) override;
    void didSelectItem(ui::CollectionView& view, ui::IndexPath path) override;
    bool shouldRecognizeSimultaneously(ui::GestureRecognizer& recognizer, ui::GestureRecognizer& other) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

private:
    std::shared_ptr<StickerCreatorViewController> self();
    void showMagnifier(foundation::Point point);
    void centreFreeHandContainer();
    bool freeHandSaveEnabled() const;
};

}  // namespace velta
