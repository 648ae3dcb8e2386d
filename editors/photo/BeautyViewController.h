#pragma once
// The face retouch screen: one photo on a zoomable canvas, the faces found
// in it, and a strip of six tools (smoothing, acne, teeth, eye size, mouth
// size, height). Every tool but height opens a bottom panel that previews
// on the canvas and commits with its Done; height pushes the height adjust
// screen. The committed picture is the image view's highlightedImage, the
// shown one its image.
//
// Made from the factory as ("Image", "BeautyViewController"). The
// presenter sets `image` and either `delegate` (the photo editor: Save
// hands the picture back at its own pixel size and pops) or
// `isSeprateComponent` (Save renders the long side at imageQuality x 1024
// pixels and pushes the share screen; Back asks first).
//
// Faces come from the imaging layer's detector; tests may script them
// with setFaceFinder().

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editors/photo/BeautyDelegate.h"
#include "editors/photo/HeightAdjustingDelegate.h"
#include "kit/InkleDrawingViewDelegate.h"
#include "model/EditFeatures.h"
#include "platform/imaging/Face.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewDataSource.h"
#include "platform/ui/CollectionViewDelegate.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Touch.h"
#include "platform/ui/ValueTrackingSlider.h"
#include "platform/ui/ViewController.h"

namespace velta {

class InkleDrawingView;

class BeautyViewController : public ui::ViewController,
                             public HeightAdjustingDelegate,
                             public InkleDrawingViewDelegate,
                             public ui::CollectionViewDataSource,
                             public ui::CollectionViewDelegate,
                             public ui::ValueTrackingSliderDataSource {
public:
    static constexpr const char* kStoryboard = "Image";
    static constexpr const char* kIdentifier = "BeautyViewController";
    static constexpr const char* kNoFaceText = "No Face Detected!";
    static constexpr const char* kLeaveQuestion = "Are you sure you want to end editing?";
    static constexpr double kCellWidth = 58, kCellHeight = 95;
    static constexpr double kMaximumZoom = 4;
    static constexpr double kPanelAnimation = 0.2;
    static constexpr double kCanvasDelay = 0.1;
    static constexpr double kCursorFade = 0.3;

    using FaceFinder = std::function<std::vector<imaging::Face>(const graphics::Image&)>;
    // Replaces the face detector for every retouch screen (nullptr: the
    // imaging layer's detector again).
    static void setFaceFinder(FaceFinder finder);

    BeautyViewController();
    ~BeautyViewController() override;
    const char* className() const override { return "BeautyViewController"; }

    // ---- Set by the presenter
    graphics::ImagePtr image;
    bool isSeprateComponent = false;
    std::shared_ptr<BeautyDelegate> delegate;

    // ---- State
    std::shared_ptr<ui::ScrollView> sv;
    ui::ViewPtr vwSub;
    std::shared_ptr<ui::ImageView> mainImageView;
    std::shared_ptr<InkleDrawingView> drawingView;
    graphics::ImagePtr tempBeautyImage, blurImage, watermarkImage;
    std::vector<imaging::Face> faceArray;
    EditFeatures::List arrayEditFeatures;
    ui::ViewPtr viewPointer;
    std::shared_ptr<ui::ImageView> imagMagnify;
    ui::ButtonPtr btnBack, btnSave, btnUndo, btnRedo;
    ui::ViewPtr viewBottom;
    std::shared_ptr<ui::CollectionView> collectionVw;
    ui::ViewPtr viewSmooth, viewAcne, viewTeeth, viewEye, viewMouth;
    std::shared_ptr<ui::ValueTrackingSlider> sliderSmoothIntensity, sliderAcneOpacity, sliderAcneSize,
        sliderTeethOpacity, sliderTeethSize, sliderEyeIntensity, sliderMouthIntensity;

    // ---- Screen
    void setImageViewInScrollView(const graphics::ImagePtr& picture);
    void viewBottomSetup();
    void showOptionsForFeatureAtIndexPath(ui::IndexPath path);
    void showOptionViewWithAnimation(const ui::ViewPtr& panel);
    void hideOptionViewWithAnimation(const ui::ViewPtr& panel);
    void undoClicked();
    void redoClicked();
    void saveClicked();
    void backClicked();
    graphics::ImagePtr getVideoThumbWithScale(double scale);
    void imagebyAdjustingHeightEffect(const graphics::ImagePtr& picture) override;
    // The committed picture and the one on show.
    graphics::ImagePtr committedImage() const;
    graphics::ImagePtr shownImage() const;
    // Whether a strip row can be tapped ("Eye" and "Mouth" need a face).
    bool isFeatureEnabled(const std::string& title) const;
    bool isFeatureEnabled(ui::IndexPath path) const;

    // ---- Tools
    void showSmoothOption();
    void sliderSmoothIntenstyChanged(double value);
    void doneSmoothClick();
    void cancelSmoothClick();
    void showAcneOption();
    void sliderAcneOpacityChanged(double value);
    void sliderAcneSizeChanged(double value, ui::TouchPhase phase);
    void doneAcneClick();
    void cancelAcneClick();
    void showTeethOption();
    void sliderTeethOpacityChanged(double value);
    void sliderTeethSizeChanged(double value, ui::TouchPhase phase);
    void doneTeethClick();
    void cancelTeethClick();
    void showEyeOption();
    void sliderEyeSizeChanged(double value);
    void doneEyeClick();
    void cancelEyeClick();
    void showMouthOption();
    void sliderMouthSizeChanged(double value);
    void doneMouthClick();
    void cancelMouthClick();
    void showCursor();
    void hideCursor();
    static graphics::ImagePtr captureView(const ui::View& view, const foundation::Rect& frame);

    // ---- Answers
    std::shared_ptr<ui::View> viewForZooming(ui::ScrollView& scrollView) override;
    void scrollViewDidZoom(ui::ScrollView& scrollView) override;
    int numberOfItems(ui::CollectionView& view, int section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItem(ui::CollectionView& view, ui::IndexPath path) override;
    void didSelectItem(ui::CollectionView& view, ui::IndexPath path) override;
    void willDisplayCell(ui::CollectionView& view, ui::CollectionViewCell& cell, ui::IndexPath path) override;
    std::optional<foundation::Size> sizeForItem(ui::CollectionView& view, ui::CollectionViewLayout& layout,
                                                ui::IndexPath path) override;
    std::optional<foundation::EdgeInsets> insetForSection(ui::CollectionView& view, ui::CollectionViewLayout& layout,
                                                          int section) override;
    std::optional<std::string> sliderStringForValue(ui::ValueTrackingSlider& slider, double value) override;
    void drawingViewWillBeginDrawUsingTool(InkleDrawingView& view, const InkleDrawingToolPtr& tool) override;
    void drawingViewDrawingUsingTool(InkleDrawingView& view, const InkleDrawingToolPtr& tool) override;
    void drawingViewDidEndDrawUsingTool(InkleDrawingView& view, const InkleDrawingToolPtr& tool) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

private:
    std::shared_ptr<BeautyViewController> self();
    // Views (BeautyViewControllerViews.cpp).
    void buildTitleBar(ui::View& root);
    void buildCanvas(ui::View& root);
    void buildToolStrip(ui::View& root);
    ui::ViewPtr makePanel(ui::View& root, const std::string& name, void (BeautyViewController::*done)(),
                          void (BeautyViewController::*cancel)());
    std::shared_ptr<ui::ValueTrackingSlider> addSlider(const ui::ViewPtr& panel, int row, double minimum,
                                                       double maximum, double value, double reference);
    void buildPanels(ui::View& root);
    void buildOverlays(ui::View& root);
    void wireSliders();
    // Tools (BeautyViewControllerTools.cpp).
    void viewSmoothSetup();
    void setupTeeth();
    void viewEyeSetup();
    void viewMouthSetup();
    void parkPanel(const ui::ViewPtr& panel);
    void setTitleButtonsHidden(bool hidden);
    void finishPanel(const ui::ViewPtr& panel);
    void showPicture(const graphics::ImagePtr& picture);
    void commitShownPicture();
    void restoreTempPicture();
    void startBrush(int tool, const graphics::Paint& line, graphics::Color glow, double alpha, double width);
    void endBrush();
    void commitBrush();
    void brushSizeChanged(double value, ui::TouchPhase phase);
    void showMagnifier();

    double lastSmooth_ = 0, lastEye_ = 0, lastMouth_ = 0;
};

}  // namespace velta
