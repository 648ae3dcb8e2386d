#pragma once
// The one-photo editor: a canvas (viewMain) showing the photo in its own
// image view with the layers around it, a strip of tools under it and one
// bottom panel per tool that slides in over the strip. Every change of the
// photo's pixels re-runs the edit pipeline from the working copy `subImage`
// and cross-dissolves the result into the photo's view.
//
// Storyboard "Image", identifier "ImageEditorViewController". The
// presenter sets the inputs below, then pushes the screen.
//
// The photo is edited at its working size: the picked picture made upright
// at scale 1 and, when its long side is longer than the screen's long side
// in pixels, scaled down to that. "Save" renders the canvas with its long
// side at imageQuality x 1024 pixels, pushes the share screen with it and
// writes the draft 0.1 s later; "Save Project" (the back prompt) writes the
// draft and leaves. The editor keeps the draft record each write returns,
// so later writes replace that draft. A write that fails shows "Could not
// save the project." and leaves the editor open; a draft whose pictures
// cannot be read, or another editor's draft, shows "This draft cannot be
// opened." and closes the editor instead of showing an empty one (which
// then writes nothing over the draft).

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "editors/photo/PhotoEditPipeline.h"
#include "input/PhotoEditorInput.h"
#include "kit/EditorLayers.h"
#include "kit/EditorStickerLayers.h"
#include "kit/EditorTextLayers.h"
#include "kit/EditorWatermark.h"
#include "kit/FadingTitle.h"
#include "kit/OptionPanels.h"
#include "kit/PhotoAdjustments.h"
#include "kit/StoreMatirialDownloadDelegate.h"
#include "model/Draft.h"
#include "model/EditFeatures.h"
#include "model/StickerClass.h"
#include "platform/photos/Asset.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/CircularProgressView.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewDataSource.h"
#include "platform/ui/CollectionViewDelegate.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/GestureRecognizerDelegate.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextFieldDelegate.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/ValueTrackingSlider.h"
#include "platform/ui/ValueTrackingSliderDataSource.h"
#include "platform/ui/ViewController.h"

namespace imaging {
class FastGaussianBlurFilter;
class PolkaDotFilter;
}  // namespace imaging

namespace velta {

class FeaturedLabel;
class FocusCircleView;
class ImageEditor;
class StickerView;
class GridView;
class PhotoReplacementAnswers;
class TavorinMediaPickerController;
class StoreMatirialDownloadView;
class EditorPackDownload;

class ImageEditorViewController : public ui::ViewController,
                                  public ui::CollectionViewDataSource,
                                  public ui::CollectionViewDelegate,
                                  public ui::GestureRecognizerDelegate,
                                  public ui::ValueTrackingSliderDataSource,
                                  public StoreMatirialDownloadDelegate,
                                  public ui::TextFieldDelegate,
                                  public PhotoEditorInput,
                                  public EditorLayers,  // and the layer tools on it:
                                  public EditorStickerLayers, public EditorTextLayers, public EditorWatermark {
public:
    static constexpr double kPanelAnimation = 0.2;
    static constexpr double kDissolve = 0.2;
    static constexpr double kDraftWriteDelay = 0.1;
    static constexpr double kSegmentationDelay = 0.1;
    static constexpr double kSnapDistance = 2;
    static constexpr const char* kSaveFailedText = "Could not save the project.";
    static constexpr const char* kDraftUnreadableText = "This draft cannot be opened.";
    static constexpr const char* kRemoveFailedText = "Unable remove backgroud.";

    ImageEditorViewController();
    ~ImageEditorViewController() override;
    const char* className() const override { return "ImageEditorViewController"; }

    // ---- Inputs, read while the screen loads
    graphics::ImagePtr image;          // the photo; on a reopened draft, the restored working picture
    std::shared_ptr<Draft> draft;      // a photo draft to reopen, or none; then the record last written
    bool isFreePhotoEditing = false;   // start at the photo's own ratio
    bool isForEditImage = false;       // start at the photo's own ratio; "Change" edits
    bool isForSqaureImage = false;     // start at 1:1
    std::optional<graphics::Color> backgroundColor;  // solid canvas colour at the start
    void setImage(const graphics::ImagePtr& photo, bool freePhoto) override {
        image = photo;
        isFreePhotoEditing = freePhoto;
    }

    // ---- Working state
    graphics::ImagePtr mainImage;  // the photo as loaded or last replaced
    graphics::ImagePtr subImage;   // the working copy the pipeline reads
    foundation::Size mainImageSize;
    EditFeatures::List arrayEditFeatures;
    size_t selectedRatio = 1;
    foundation::Rect tempImageBound;
    foundation::Point tempImageCenter;
    bool isSave = false;
    // Adjust panel
    PhotoAdjustments adjustments;
    size_t selectedIndexEdit = 0;
    // Filter panel
    std::vector<std::shared_ptr<StickerClass>> arrayFilterCategory;
    size_t selectedFilterCategory = 2;
    ui::IndexPath indexPathSelectedFilter{2, 0};
    graphics::ImagePtr lutImageForFilter;
    graphics::ImagePtr tempImage;  // the edited picture while the compare button is held
    // Steps whose panels come later keep their neutral state here.
    graphics::ImagePtr lutImageForOverlay;
    long overlayType = 0;
    long selectedIndexFrame = 0;

    // Geometry, ratio and frame
    // Rotate panel (viewAdjust): five actions and the photo size slider
    EditFeatures::List arrayAdjust;
    foundation::Point centerVideoPlayerLayer;  // the photo's centre when a size drag began
    double videoPlayerRatio = 1;               // and its height / width
    ui::ViewPtr viewAdjust, viewAdjustSlider;
    std::shared_ptr<ui::CollectionView> collectionVwAdjust;
    std::shared_ptr<ui::ValueTrackingSlider> sliderAdjust;
    ui::ButtonPtr btnDoneAdjust, btnCanelAdjust;
    // Ratio panel (viewRatio, the "Size" tool) and frame panel (viewFrame)
    size_t lastSelectedRatio = 0;  // where the own-shape toggle returns to
    ui::ViewPtr viewRatio, viewFrame;
    std::shared_ptr<ui::CollectionView> collectionVwRatio, collectionVwFrame;
    ui::ButtonPtr btnDoneRatio, btnCanelRatio, btnDoneFrame, btnCanelFrame;
    void viewAdjustSetup();
    void showAdjustOption();
    void adjustSliderAccordingToImage();
    void sliderAdjustValueChanged(ui::TouchPhase phase);
    void doneAdjustClick();
    void rotateImage();
    void shadowImage();
    void horizonalFlipImage();
    void verticalFlipImage();
    void resetImage();
    void cropImage();
    void cropViewControllerDidCropToImage(const foundation::Rect& rect, int angle);
    void cropViewControllerDidFinishCancelled();
    void changeImage();
    void imageSelectionDidFinishWithImage(const photos::AssetPtr& asset, int64_t mediaType);
    void imageSelectionDidFinishWithUIImage(const graphics::ImagePtr& picture);
    void imageSelectionDidCancel();
    // Results of the screens the tools open.
    void imagebyApplyingMirrorEffect(const graphics::ImagePtr& picture);
    void imagebyAfterBeautyEffect(const graphics::ImagePtr& picture);
    void setColorSplasedImage(const graphics::ImagePtr& picture);
    void showDrawingScreen();
    // Pushes the retouch screen on the shrunk photo; its result comes back
    // through imagebyAfterBeautyEffect.
    void showRetouchScreen();
    void showMirrorScreen();
    void imageWithDrawing(const graphics::ImagePtr& picture, const foundation::Rect& rect);
    // A picture wider or taller than 1024 scaled to 1024 on its long side.
    static graphics::ImagePtr resizeImageIfNeeded(const graphics::ImagePtr& picture);
    void viewRatioSetup();
    void showRatioOption();
    void doneRatioClick();
    void selectRatio(size_t row);
    void updateVideoDisplayAccordingToRatioWithAnimation(bool animated);
    void resizeViewMain();
    void viewFrameSetup();
    void showFrameOption();
    void doneFrameClick();
    void selectFrame(size_t row);
    // The geometry strips' answers; nullopt / nullptr / false for other strips.
    std::optional<int> geometryItemCount(const ui::CollectionView& view) const;
    std::shared_ptr<ui::CollectionViewCell> geometryCell(ui::CollectionView& view, ui::IndexPath path);
    bool geometrySelect(ui::CollectionView& view, ui::IndexPath path);
    bool isGeometryStrip(const ui::CollectionView& view) const;

    // ---- Outlets
    ui::ViewPtr viewMain;  // the canvas
    ui::ImageViewPtr mainImageView;
    std::shared_ptr<GridView> gridView;
    ui::ViewPtr viewAlignVerticle, viewAlignHorizontal;
    ui::LabelPtr lblTitle, lblInsturctionForMenuInterchange;
    ui::ButtonPtr btnSave, btnBack, btnHelp, btnResizeMainView, btnOriginal;
    ui::ViewPtr viewBottom;
    std::shared_ptr<ui::CollectionView> collectionVw;
    // Adjust panel (viewEdit)
    ui::ViewPtr viewEdit;
    std::shared_ptr<ui::CollectionView> collectionVwEdit;
    std::shared_ptr<ui::ValueTrackingSlider> sliderEdit;
    ui::ButtonPtr btnDoneEdit, btnCanelEdit;
    // Filter panel (viewFilter) and its intensity panel
    ui::ViewPtr viewFilter, viewFilterIntensity;
    std::shared_ptr<ui::CollectionView> collectionVwFilterCategory, collectionVwFilters;
    std::shared_ptr<ui::ValueTrackingSlider> sliderFilterIntensity;
    ui::ButtonPtr btnDoneFilter, btnCancelFilter, btnFilterIntensity, btnDoneFilterIntensity;
    ui::ViewPtr processingView;
    std::shared_ptr<ui::CircularProgressView> circleProgress;  // inside processingView

    // ---- Text, stickers and watermark: the kit's layer tools (EditorLayers
    // and the tools above), set up here (ImageEditorLayerTools.cpp), with the
    // meme captions (ImageEditorMemes.cpp) and the cut-out creator
    // (ImageEditorStickers.cpp) of this editor's own.
    // Meme captions and the quick caption.
    static constexpr int kTopMemeTag = 896532, kBottomMemeTag = 896533;
    EditFeatures::List arrayMeme;
    ui::ViewPtr viewMeme;
    std::shared_ptr<ui::CollectionView> collectionVwMeme;
    ui::ButtonPtr btnCloseMeme;
    ui::TextFieldPtr textFieldMeme;
    // Meme captions and the quick caption
    void showMemeOption();
    void hideMemeOption();
    void addNewMemeTop() { addNewMeme(kTopMemeTag); }
    void addNewMemeBottom() { addNewMeme(kBottomMemeTag); }
    void deleteMemes();
    void addMemeToVideo();
    void memeMove(ui::GestureRecognizer& gesture);
    bool textFieldShouldReturn(ui::TextField& field) override;
    // Stickers: the cut-out creator; the photo cannot move while a sticker shows its handles.
    void showStickerCreator();
    void stickerCreatedFromImage(const graphics::ImagePtr& cutOut);
    // The text labels' overloads of the same names stay callable.
    using FeaturedLabelDelegate::stickerWillShowOption;
    using FeaturedLabelDelegate::stickerWillHideOption;
    void stickerWillShowOption(StickerView&) override { enablePhotoGestures(false); }
    void stickerWillHideOption(StickerView&) override { enablePhotoGestures(true); }

    // ---- Screen operations
    void tapOnBar();
    void showOptionsForFeatureAtIndexPath(ui::IndexPath path);
    void hideAllOption() override;
    void changeTitleTo(const std::string& title);
    void backClick();
    // The help button: the instruction sheet on using the tool strip.
    void helpClick();
    void manageFrontViewsOfMainView();
    void showProgreeViewForDownloading();
    void hideProgressView();

    // ---- Pipeline
    void universalImageEdit();
    const PhotoEditPipeline& pipeline() const { return *pipeline_; }

    // ---- Adjust panel
    void showEditOption();
    void selectEditRow(size_t row);
    void sliderEditValueChanged(ui::TouchPhase phase);
    void doneEditClick();
    // The focus circle over the photo while "Focus" is open; one finger on
    // the photo moves it, two set its centre and size.
    void manageCircleOnImage();
    void removeFocusCircle();
    const std::shared_ptr<FocusCircleView>& focusCircle() const { return focusCircle_; }
    void touchesBegan(const ui::TouchSet& touches, const ui::Event& event) override;
    void touchesMoved(const ui::TouchSet& touches, const ui::Event& event) override;
    void touchesEnded(const ui::TouchSet& touches, const ui::Event& event) override;
    void touchesCancelled(const ui::TouchSet& touches, const ui::Event& event) override;

    // ---- Filter panel
    void showFilterOption();
    void selectFilterCategory(size_t category);
    void selectFilterItem(size_t row);
    void sliderFilterIntenstyChanged();
    void filterIntensityClick();
    void cancelFilterIntensityClick();
    void doneFilterClick();

    // ---- Save and drafts
    void saveClick();
    void saveProject();
    // Writes the draft; false (after showing the failure) when nothing was stored.
    bool saveCurrentState();
    // The canvas at `scale` with no handles showing.
    graphics::ImagePtr getVideoThumbWithScale(double scale);
    // The scale that gives the canvas's long side imageQuality x 1024 pixels.
    double renderScale() const;
    // The working size of a picked picture: upright, scale 1, its long side
    // at most `maxSide` pixels (nullptr without a picture).
    static graphics::ImagePtr workingCopy(const graphics::ImagePtr& picture, double maxSide);

    // ---- Canvas gestures
    void handlePan(ui::GestureRecognizer& gesture);
    void handlePinch(ui::GestureRecognizer& gesture);
    void handleRotate(ui::GestureRecognizer& gesture);

    // ---- Collection views (every strip of the screen)
    int numberOfItems(ui::CollectionView& view, int section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItem(ui::CollectionView& view, ui::IndexPath path) override;
    void didSelectItem(ui::CollectionView& view, ui::IndexPath path) override;
    std::optional<foundation::Size> sizeForItem(ui::CollectionView& view, ui::CollectionViewLayout&,
                                                ui::IndexPath path) override;
    std::optional<foundation::EdgeInsets> insetForSection(ui::CollectionView& view, ui::CollectionViewLayout& layout,
                                                          int section) override;
    // Gesture and slider answers
    bool shouldRecognizeSimultaneously(ui::GestureRecognizer&, ui::GestureRecognizer&) override { return true; }
    std::optional<std::string> sliderStringForValue(ui::ValueTrackingSlider& slider, double value) override;

    // ---- Backgrounds, filters, overlays and pack downloads
    // Background panel (viewBackground)
    std::vector<std::shared_ptr<StickerClass>> arrayBackgroundCategory;
    size_t selectedBackgroundCategory = 2;
    ui::IndexPath indexPathSelectedBackground{2, 1};
    graphics::ImagePtr patternImage;
    ui::ImageViewPtr mainBlurImageView;  // the backdrop, first subview of the canvas, or none
    std::shared_ptr<imaging::FastGaussianBlurFilter> boxBlurFilter;
    std::shared_ptr<imaging::PolkaDotFilter> polkaFilter;
    ui::ViewPtr viewBackground, viewBackgroundSize;
    std::shared_ptr<ui::CollectionView> collectionVwBackgroundCategory, collectionVwBackgrounds;
    std::shared_ptr<ui::ValueTrackingSlider> sliderBackgroundBlur, sliderPolka, sliderBackgroundSize;
    ui::ButtonPtr btnBlurImage, btnDoneBackground, btnCancelBackground;
    std::shared_ptr<StoreMatirialDownloadView> btnBackgroundDownload;
    void showBackgroundOption();
    void selectBackgroundCategory(size_t category);
    void selectBackgroundItem(size_t row);
    // The background panel's search cell: the free-photo search on the main
    // stack; its pick becomes the unblurred backdrop on the blur category.
    void gotoSeachUnsplash();
    void useFreePhotoBackdrop(const graphics::ImagePtr& picture);
    void sliderBlurValueChanged(ui::TouchPhase phase);
    void sliderPolkaValueChanged(ui::TouchPhase phase);
    void sliderBackgroundSizeChanged();
    void selectBlurImage();
    // A new source picture for the blurred or dotted backdrop (the picker's answer).
    void setBackdropSource(const graphics::ImagePtr& picture);
    void doneBackgroundClick();
    // The backdrop laid out again over the canvas (after a ratio change).
    void resizeBackdropToCanvas();
    // Overlay panel (viewOverlay)
    std::vector<std::shared_ptr<StickerClass>> arrayOverlayCategory;
    std::vector<std::string> arrayOverlayType;
    size_t selectedOverlayCategory = 0;
    ui::IndexPath indexPathSelectedOverlay{0, 0};
    ui::ViewPtr viewOverlay, viewOverlayType;
    std::shared_ptr<ui::CollectionView> collectionVwOverlayCategory, collectionVwOverlay, collectionVwOverlayType;
    ui::ButtonPtr btnDoneOverlay, btnCancelOverlay;
    std::shared_ptr<StoreMatirialDownloadView> btnOverlayDownload;
    void showOverlayOption();
    void selectOverlayCategory(size_t category);
    void selectOverlayItem(size_t row);
    void selectOverlayType(size_t row);
    void doneOverlayClick();
    // Pack downloads and store links (the filter, overlay and background panels)
    std::shared_ptr<StoreMatirialDownloadView> btnFilterDownload;
    std::shared_ptr<EditorPackDownload> packDownload;  // made with the progress overlay
    void storeMatirialDownloadClicked(const std::shared_ptr<StickerClass>& pack) override;
    void downloadFilter();
    void downloadOverlay();
    void downloadBackground();
    void manageDownloadOption(const std::shared_ptr<StickerClass>& pack);
    void stopDownload();
    void goToStoreFilter();
    void goToStoreBorder();
    void goToStoreOverlay();
    void goToStoreFont();

    // Whether a panel is on screen (its bottom offset is 0).
    bool isPanelShown(const ui::ViewPtr& panel) const;
    // Whether the screen failed to open its draft.
    bool draftFailedToOpen() const { return draftFailed_; }

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;

private:
    std::shared_ptr<ImageEditorViewController> self();
    // Building
    void buildTitleBar(ui::View& root);
    void buildCanvas(ui::View& root);
    void buildToolStrip(ui::View& root);
    void viewSetup();
    void imageViewSetup();
    void viewEditSetup();
    void viewFilterSetup();
    void buildEditPanel();
    void buildFilterPanels();
    std::shared_ptr<ui::CollectionView> makeStrip(foundation::Rect frame, foundation::Size itemSize);
    // A pack panel (filters, backgrounds, overlays) of `height`, holding
    // Cancel and Done along its top, the category strip under them (cells
    // `categoryCell`) and the item strip at `itemsTop`: the panel, Cancel,
    // Done, the category strip, the item strip.
    std::tuple<ui::ViewPtr, ui::ButtonPtr, ui::ButtonPtr, std::shared_ptr<ui::CollectionView>,
               std::shared_ptr<ui::CollectionView>>
    makePackPanel(double height, const std::string& categoryCell, double itemsTop);
    ui::ButtonPtr makeTitleButton(const std::string& title, foundation::Rect frame);
    // A slider from `low` to `high` reporting while it moves.
    static std::shared_ptr<ui::ValueTrackingSlider> rangeSlider(foundation::Rect frame, const std::string& label,
                                                                double low, double high);
    void onTap(const ui::ButtonPtr& button, void (ImageEditorViewController::*action)());
    // The app's media picker, photos only, presented over the full screen
    // once `configure` has set it up; nothing (logged) when it is not built.
    void presentPhotoPicker(const std::function<void(TavorinMediaPickerController&)>& configure);
    void loadPictures();
    void layoutCanvas();
    // Panels
    void showOptionViewWithAnimation(const ui::ViewPtr& panel, const ui::ViewPtr& over) override;
    void hideOptionViewWithAnimation(const ui::ViewPtr& returning, const ui::ViewPtr& panel) override;
    void setTitleBarButtonsHidden(bool hidden);
    void titled(const std::string& title);
    void closePanel(const ui::ViewPtr& panel);
    void showMenuHint();
    // Tools
    static bool showsNewBadge(const std::string& title);
    void removeBackground();
    void openScreen(const std::string& storyboard, const std::string& identifier);
    void inertTool(const std::string& title);
    // Cells
    std::shared_ptr<ui::CollectionViewCell> toolCell(ui::CollectionView& view, ui::IndexPath path);
    std::shared_ptr<ui::CollectionViewCell> editCell(ui::CollectionView& view, ui::IndexPath path);
    std::shared_ptr<ui::CollectionViewCell> filterCategoryCell(ui::CollectionView& view, ui::IndexPath path);
    std::shared_ptr<ui::CollectionViewCell> filterCell(ui::CollectionView& view, ui::IndexPath path);
    // Text, stickers and watermark
    void buildMemePanel();
    void memeSetup();
    void setupNewMeme();
    void restoreLayersFromDraft();
    bool saveLayersToDraft(const std::filesystem::path& folder, ImageEditor& editor);
    void addNewMeme(int tag);
    void placeMeme(FeaturedLabel& caption);
    void resetMemeField();
    void setPanelHeight(const ui::ViewPtr& panel, double height);
    // The editor answers these strips' data source and delegate; with
    // `reload` the strips ask for their cells again.
    void adoptStrips(const std::vector<std::shared_ptr<ui::CollectionView>>& strips, bool reload = false);
    std::shared_ptr<ui::CollectionViewCell> layerStripCell(ui::CollectionView& view, ui::IndexPath path);
    bool layerStripSelect(ui::CollectionView& view, ui::IndexPath path);
    std::optional<int> layerStripCount(ui::CollectionView& view);
    std::optional<foundation::Size> layerStripItemSize(ui::CollectionView& view, ui::IndexPath path);
    static double sliderPercentage(const ui::ValueTrackingSlider& slider, double value);
    // What the layer tools ask of this editor (ImageEditorLayerTools.cpp)
    void adoptLayerPolicy();
    EditorLayers& layers() override { return *this; }
    std::shared_ptr<ui::ViewController> layerController() override;
    ui::View& layerCanvas() override { return *viewMain; }
    void raiseFrontViews() override { manageFrontViewsOfMainView(); }
    Guides layerGuides() override;
    std::shared_ptr<ui::CollectionView> makeLayerStrip(foundation::Rect frame, foundation::Size itemSize) override;
    ui::ViewPtr addLayerPanel(double height, const std::string& title) override;
    bool isLayerPanelOpen(const ui::ViewPtr& panel) const override { return isPanelShown(panel); }
    void parkLayerPanel(const ui::ViewPtr& panel) override;
    void resizeLayerPanel(const ui::ViewPtr& panel, double height) override { setPanelHeight(panel, height); }
    ui::ViewPtr layerToolMenu() override { return viewBottom; }
    void setLayerBarHidden(bool hidden) override { setTitleBarButtonsHidden(hidden); }
    void showToolTitle(const std::string& title) override { changeTitleTo(title); }
    void openFontStore() override;
    void typingEnded(FeaturedLabel& label) override;
    // Drafts
    bool fillDraft(const std::filesystem::path& folder, Draft& record);
    bool restoreDraftPictures();
    void restoreDraftState();
    void restoreDraftFilter();
    void hideLayerHandles();
    void showDraftFailure();
    // Backgrounds, filters, overlays and pack downloads
    void buildBackgroundPanel();
    void buildOverlayPanel();
    void buildDownloadOffers();
    void viewBackgroundSetup();
    void viewOverlaySetup();
    void rebuildBackdrop(bool polka, bool filtered = true);
    void showBackdrop(const graphics::ImagePtr& picture);
    void removeBackdrop();
    void showPattern();
    void updateBackgroundControls();
    void packInstalled(const std::shared_ptr<StickerClass>& pack);
    void goToStoreSection(uint64_t sectionType);
    // The background and overlay strips' answers (nothing for other strips).
    std::optional<int> packStripItemCount(ui::CollectionView& view) const;
    std::shared_ptr<ui::CollectionViewCell> packStripCell(ui::CollectionView& view, ui::IndexPath path);
    void packStripSelect(ui::CollectionView& view, ui::IndexPath path);
    std::optional<foundation::Size> packStripItemSize(ui::CollectionView& view, ui::IndexPath path) const;
    int backgroundItemCount() const;
    int overlayItemCount() const;
    std::shared_ptr<ui::CollectionViewCell> backgroundCategoryCell(ui::CollectionView& view, ui::IndexPath path);
    std::shared_ptr<ui::CollectionViewCell> backgroundCell(ui::CollectionView& view, ui::IndexPath path);
    std::shared_ptr<ui::CollectionViewCell> overlayCategoryCell(ui::CollectionView& view, ui::IndexPath path);
    std::shared_ptr<ui::CollectionViewCell> overlayCell(ui::CollectionView& view, ui::IndexPath path);
    std::shared_ptr<ui::CollectionViewCell> overlayTypeCell(ui::CollectionView& view, ui::IndexPath path);
    bool saveBackgroundsToDraft(const std::filesystem::path& folder, ImageEditor& editor);
    void restoreBackgroundsFromDraft(const ImageEditor& editor);
    void saveOverlayToDraft(ImageEditor& editor) const;
    void restoreOverlayFromDraft(const ImageEditor& editor);

    std::unique_ptr<PhotoEditPipeline> pipeline_;
    OptionPanels panels_;
    bool draftFailed_ = false;
    bool snappedX_ = false, snappedY_ = false;
    foundation::Rect canvasArea_;
    uint64_t removalRun_ = 0;
    FadingTitle title_;
    std::shared_ptr<FocusCircleView> focusCircle_;
    bool focusTouching_ = false;
    bool focusGestureApplies(const ui::TouchSet& touches) const;
    void enablePhotoGestures(bool enabled);
    foundation::ObserverToken terminateObserver_;
    // Geometry, ratio and frame
    std::shared_ptr<PhotoReplacementAnswers> replacementAnswers_;  // the crop screen's and picker's delegate
    void showPhotoAfterReplacement();
    void replaceWorkingCopy(const graphics::ImagePtr& picture);
    void clearEdits();
    std::shared_ptr<ui::CollectionViewCell> adjustCell(ui::CollectionView& view, ui::IndexPath path);
    std::shared_ptr<ui::CollectionViewCell> ratioCell(ui::CollectionView& view, ui::IndexPath path);
    std::shared_ptr<ui::CollectionViewCell> frameCell(ui::CollectionView& view, ui::IndexPath path);
    ui::ViewPtr buildGeometryPanel(double height, ui::ButtonPtr& cancel, ui::ButtonPtr& done, const std::string& label);
};

}  // namespace velta
