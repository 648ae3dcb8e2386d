#pragma once
// The free collage editor: every photo is an image view of its own on the
// canvas `viewMain`, moved, pinched, rotated and styled by hand, with
// sticker and text layers and a watermark above them. A strip of tools
// along the bottom opens panels that slide in over it; a double tap on a
// photo opens the photo panel with the actions on that photo.
//
// Storyboard "FreeCollage", identifier "FreeCollageViewController". The
// presenter sets the inputs below (through ToolScreenInput or
// DraftReopening), then pushes the screen. Tools that open screens by name
// give {"images": [file, ...], "isFreeCollage": false, "arrSelectedFrames":
// [...]} (the last two optional); that is the only road into the grid mode.
//
// A photo view shows its picture as `image` and keeps its unfiltered
// source as `highlightedImage`; its size is its bounds (a pinch changes
// them, never the transform) and its rotation its transform.
//
// "Save" renders the canvas with its long side at imageQuality x 1024
// pixels, pushes the share screen with it and writes the draft 0.1 s
// later; "Save Project" (the back prompt) writes the draft and leaves.
// The editor keeps the draft record each write returns, so later writes
// replace that draft. A write that fails shows kSaveFailedText and leaves
// the editor open. A draft photo that cannot be read is left out with a
// toast naming how many; a draft of which nothing can be read shows
// kDraftUnreadableText and leaves, so no empty collage replaces it.
//
// Pictures from the "Add Photos" picker that do not arrive are left out:
// what arrived is placed, and a toast names how many are missing.
// The background eraser acts on the person cut-out's own answer.
//
// Packs for the filter and background panels download through the store's
// one installer while an overlay with a progress ring and "Cancel" covers
// the editor; the panels' "STORE" entries push the shared store list.
//
// The grid mode (`isFreeCollage` false, FreeCollageGrid.cpp): the photos
// fill the cells of a layout (`arrSelectedFrames`, frame strings of the
// catalogue) in the collection view `collectionViewMain`, each inside a
// zooming scroll view. The tool strip offers "Layout" (the offered
// layouts, drawn with the photos) and "Adjust" (cell width, corner radius
// and shadow); the spacing button steps the gaps, the shuffle button picks
// a random offered layout, and a long press carries a photo onto another
// cell to swap the two. Cell strings that are no cell are left out; photos
// beyond the layout's cells stay in `images` and are saved with the draft.
// A grid draft (type 3) keeps the layout, the photos in cell order with
// their zoom and offset, the spacing step and the three settings.
// In the grid mode the photo panel offers "Change" (one picked photo takes
// the cell's place), "Rotate", "Crop", "H-Flip" and "V-Flip"; its other
// actions say on screen that they are not available there.

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "editors/collage/CollageCollectionViewLayoutDelegate.h"
#include "input/TavorinMediaPickerDelegate.h"
#include "kit/DraftReopening.h"
#include "kit/EditorLayers.h"
#include "kit/EditorStickerLayers.h"
#include "kit/EditorTextLayers.h"
#include "kit/EditorWatermark.h"
#include "kit/FadingTitle.h"
#include "kit/OptionPanels.h"
#include "kit/StoreMatirialDownloadDelegate.h"
#include "kit/ToolScreenInput.h"
#include "model/Draft.h"
#include "model/EditFeatures.h"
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
#include "platform/ui/ValueTrackingSlider.h"
#include "platform/ui/ValueTrackingSliderDataSource.h"
#include "platform/ui/ViewController.h"

namespace velta {

class GridView;
class FreeCollageAnswers;
class EditorPackDownload;
class StickerClass;
class StoreMatirialDownloadView;
class ScrollablePhotoCell;
class TesselCollectionViewWaterfallLayout;
struct CollagePhotoState;
struct CollageGridState;
struct CollageBackgroundState;
struct CollageMemeState;
class SearchUnsplashDelegate;

class FreeCollageViewController : public ui::ViewController,
                                  public ui::CollectionViewDataSource,
                                  public ui::CollectionViewDelegate,
                                  public ui::GestureRecognizerDelegate,
                                  public ui::ValueTrackingSliderDataSource,
                                  public StoreMatirialDownloadDelegate,
                                  public CollageCollectionViewLayoutDelegate,
                                  public ToolScreenInput,
                                  public DraftReopening,
                                  public EditorLayers,  // and the layer tools on it:
                                  public EditorStickerLayers,
                                  public EditorTextLayers,
                                  public EditorWatermark,
                                  public ui::TextFieldDelegate {
public:
    static constexpr double kPanelAnimation = 0.2;
    static constexpr double kDraftWriteDelay = 0.1;
    static constexpr double kPhotoPanelDelay = 0.1;
    static constexpr double kSegmentationDelay = 0.2;
    static constexpr double kSnapDistance = 0.5;
    static constexpr double kRatioAnimation = 0.25;
    static constexpr double kPhotoBorder = 5;
    static constexpr double kSelectedCellBorder = 5;
    static constexpr double kStartingBorderWidth = 6;
    static constexpr double kCutOutStickerSide = 300;  // 600 on a tablet
    static constexpr const char* kSaveFailedText = "Could not save the project.";
    static constexpr const char* kDraftUnreadableText = "This draft cannot be opened.";
    static constexpr const char* kRemoveFailedText = "Unable remove backgroud.";
    static constexpr const char* kRemovingText = "Removing Background..";
    static constexpr const char* kNoLayoutsText = "No layouts for this many photos.";
    // "1 photo could not be loaded." / "N photos could not be loaded."
    static std::string missingPhotosText(size_t missing);

    FreeCollageViewController();
    ~FreeCollageViewController() override;
    const char* className() const override { return "FreeCollageViewController"; }

    // ---- Inputs, read while the screen loads
    bool isFreeCollage = true;
    std::vector<graphics::ImagePtr> images;        // the photos to place
    std::shared_ptr<Draft> draft;                  // a collage to reopen; then the record last written
    std::vector<graphics::ImagePtr> arraySticker;  // pictures placed as sticker layers
    std::optional<graphics::Color> backgroundColor;
    std::vector<std::string> arrSelectedFrames;    // the grid mode's layout
    void setImages(const std::vector<graphics::ImagePtr>& list, bool freeCollage) override {
        images = list;
        isFreeCollage = freeCollage;
    }
    void setBackgroundColor(const graphics::Color& color) override { backgroundColor = color; }
    void setArraySticker(const std::vector<graphics::ImagePtr>& list) override { arraySticker = list; }
    void setDraft(const std::shared_ptr<Draft>& reopened) override { draft = reopened; }
    void setIsFreeCollage(bool on) override { isFreeCollage = on; }

    // ---- Working state
    std::vector<graphics::ImagePtr> originalImages;
    std::vector<ui::ImageViewPtr> arrayImagesOnMainView;  // in the order of placement
    ui::ImageViewPtr selectedImageView;
    foundation::Rect tempImageBound;
    foundation::Point tempImageCenter;
    EditFeatures::List arrayEditFeatures;
    EditFeatures::List arrayAdjust;  // the photo actions
    size_t selectedRatio = 0;
    size_t selectedIndexBorderColor = 0;
    bool isSave = false;
    // Grid mode
    std::vector<std::vector<std::string>> arrMain;  // the layout's cells scaled to the canvas, one section
    std::vector<std::vector<std::string>> arr;      // the offered layouts
    int32_t selectedFrame_space = 0;                // 0, 1 or 2
    foundation::Point initialTouchLocation, initialCenter;
    ui::IndexPath initialIndexPath;
    std::shared_ptr<ScrollablePhotoCell> cellPhoto;
    std::shared_ptr<ui::ScrollView> movingScrollview;

    // ---- Outlets
    ui::ViewPtr viewVideo;  // the area that holds the canvas
    ui::ViewPtr viewMain;   // the canvas
    ui::ImageViewPtr mainBlurImageView;  // the background photo, at the back of the canvas while shown
    std::shared_ptr<GridView> gridView;
    ui::ViewPtr viewAlignVerticle, viewAlignHorizontal;
    ui::LabelPtr lblTitle;
    ui::ButtonPtr btnSave, btnBack, btnHelp, btnGridSpace, btnShuffle;
    ui::ButtonPtr btnWatermark;  // opens the watermark panel
    ui::ViewPtr viewBottom;
    std::shared_ptr<ui::CollectionView> collectionVw;
    // Photo panel
    ui::ViewPtr viewAdjust;
    std::shared_ptr<ui::CollectionView> collectionVwAdjust;
    ui::ButtonPtr btnDoneAdjust, btnCancelAdjust;
    // Canvas ratio panel
    ui::ViewPtr viewRatio;
    std::shared_ptr<ui::CollectionView> collectionVwRatio;
    ui::ButtonPtr btnDoneRatio, btnCancelRatio;
    // Photo border panel
    ui::ViewPtr viewBorder;
    std::shared_ptr<ui::CollectionView> collectionVwBorder;
    std::shared_ptr<ui::ValueTrackingSlider> sliderBorder;
    ui::ButtonPtr btnDoneBorder, btnCancelBorder;
    // Grid mode: the grid, the layout panel and the layout-settings panel
    std::shared_ptr<ui::CollectionView> collectionViewMain;
    ui::ViewPtr viewLayout;
    std::shared_ptr<ui::CollectionView> collectionViewLayout;
    ui::ButtonPtr btnDoneLayout, btnCancelLayout;
    ui::ViewPtr viewLayoutSetting;
    std::shared_ptr<ui::ValueTrackingSlider> sliderLayoutWidth, sliderLayoutRadius, sliderLayoutShadow;
    ui::LabelPtr lblLayoutWidth, lblLayoutRadius, lblLayoutShadow;
    ui::ButtonPtr btnDoneLayoutSetting, btnCancelLayoutSetting;
    ui::ViewPtr processingView;  // covers the editor while a pack downloads
    std::shared_ptr<ui::CircularProgressView> circleProgress;

    // ---- Canvas and photos (FreeCollageViewController.cpp)
    void imageViewSetupWithImages(const std::vector<graphics::ImagePtr>& batch);
    void manageFrontViewsOfMainView();
    // The meme caption (FreeCollageCaption.cpp): made at load, off the
    // canvas until a draft brings one back; the kit's quick caption.
    ui::TextFieldPtr textFieldMeme;
    void memeSetup();
    void memeMove(ui::GestureRecognizer& gesture);
    CollageMemeState memeForDraft() const;
    void restoreMeme();
    bool textFieldShouldReturn(ui::TextField& field) override;
    void showProgreeViewForDownloading();
    void hideProgressView();
    graphics::ImagePtr getVideoThumbWithScale(double scale);
    graphics::ImagePtr createSnapShotImagesFromView(const ui::View& view);
    // The scale that gives the canvas's long side imageQuality x 1024 pixels.
    double renderScale() const;

    // ---- Gestures, selection and the photo actions (FreeCollagePhotos.cpp)
    void handlePan(ui::GestureRecognizer& gesture);
    void handlePinch(ui::GestureRecognizer& gesture);
    void handleRotate(ui::GestureRecognizer& gesture);
    void singleTap(ui::GestureRecognizer& gesture);
    void doubleTap(ui::GestureRecognizer& gesture);
    void selectPhoto(const ui::ImageViewPtr& photo);
    void showAdjustOption();
    void doneAdjustClick();
    void selectAdjustRow(size_t row);
    void rotateImage();
    void cropImage();
    void horizonalFlipImage();
    void verticalFlipImage();
    void deleteImage();
    void clipImage();
    void eraseImage();
    void removeBackground();
    void showPhotoPicker();
    // The answers of the screens the actions open.
    // `pixels` and `angle`: the box cut from the picture turned by `angle`;
    // in the grid mode the cell's kept source is cut the same way.
    void cropViewControllerDidCropToImage(const graphics::ImagePtr& cropped, const foundation::Rect& pixels, int angle);
    void cropViewControllerDidFinishCancelled();
    void stickerCreatedFromImage(const graphics::ImagePtr& cutOut, ui::ViewController& sender);
    void ImageEraserDidFinishWithErasedImage(const graphics::ImagePtr& erased);
    // A sticker layer's eraser handle, and the erased picture it takes back.
    void stickerEraseTapped(StickerView& sticker) override;
    void stickerErased(const graphics::ImagePtr& erased);
    // A layer showing its handles switches the photos' gestures off until it hides them.
    void stickerWillShowOption(StickerView&) override { enablePhotoGestures(false); }
    void stickerWillHideOption(StickerView&) override { enablePhotoGestures(true); }
    void stickerWillShowOption(FeaturedLabel&) override { enablePhotoGestures(false); }
    void stickerWillHideOption(FeaturedLabel&) override { enablePhotoGestures(true); }
    void imageSelectionDidFinishWithImages(const std::vector<PickedMedia>& picks);
    void imageSelectionDidCancel();
    // Puts `picture` in the selected photo, fitted into its bounds about its centre.
    void replacePicture(const ui::ImageViewPtr& photo, const graphics::ImagePtr& picture);

    // ---- Tool strip and panels (FreeCollagePanels.cpp)
    void viewBottomSetup();
    void showOptionsForFeatureAtIndexPath(ui::IndexPath path);
    void hideAllOption() override;
    void changeTitleTo(const std::string& title);
    void viewRatioSetup();
    void showRatioOption();
    void doneRatioClick();
    void selectRatio(size_t row);
    void updateVideoDisplayAccordingToRatioWithAnimation(bool animated);
    void viewBorderSetup();
    void showBorderOption();
    void sliderBorderValueChanged();
    void selectBorderColor(size_t row);
    void doneBorderClick();
    bool isPanelShown(const ui::ViewPtr& panel) const;

    // ---- Pack downloads and store links (FreeCollagePackDownloads.cpp)
    // The filter and background panels offer a listed pack that is not
    // installed on these cards; installed, the panel of its kind selects its
    // category in force again through the hook it set.
    std::shared_ptr<StoreMatirialDownloadView> btnFilterDownload, btnBackgroundDownload;
    std::function<void()> reselectFilterCategory, reselectBackgroundCategory;
    void storeMatirialDownloadClicked(const std::shared_ptr<StickerClass>& pack) override;
    void manageDownloadOption(const std::shared_ptr<StickerClass>& pack);
    void stopDownload();
    void goToStoreFilter();
    void goToStoreBorder();
    // ---- Grid mode (FreeCollageGrid.cpp)
    void mainLayoutSetup();
    // The frames scaled to the canvas at the spacing step; the first argument is not read.
    std::vector<std::string> cellSizeSetWithNo(unsigned ratioRow, const std::vector<std::string>& frames);
    void changeSpacing();
    void shuffleClick();
    void helpClick();
    void handleImageMove(ui::GestureRecognizer& gesture);
    // A floating copy of a cell's scroll view: the same picture at the same zoom and offset.
    std::shared_ptr<ui::ScrollView> copyOfScrollView(const ui::ScrollView& scroll);
    void viewLayoutSetup();
    void showLayoutOption();
    void doneLayoutClick();
    void selectLayout(size_t row);
    void layoutSettingsSetup();
    void showLayoutSettingsOption();
    void doneLayoutSettingsClick();
    void sliderLayoutWidthValueChanged();
    void sliderLayoutRadiusValueChanged();
    void sliderLayoutShadowValueChanged();
    void setUpCellWithCell(ScrollablePhotoCell& cell, ui::IndexPath path);
    foundation::Rect collectionViewRectForItemAtIndexPath(ui::CollectionView& view, ui::IndexPath path) override;
    // The grid's cell showing photo `row`, when it is on screen.
    std::shared_ptr<ScrollablePhotoCell> gridCell(size_t row) const;

    // ---- Colour filter of the selected photo (FreeCollageFilter.cpp)
    // A filter is applied at once to the selected photo: its source
    // (highlightedImage) through the lookup picture at the intensity gives
    // its shown picture, so filters never stack. One choice serves every
    // photo; packs are found again by name each time the panel opens.
    static constexpr double kFilterPanelHeight = 216;
    static constexpr double kFilterIntensityStart = 0.75;
    std::vector<std::shared_ptr<StickerClass>> arrayFilterCategory;
    size_t selectedFilterCategory = 0;
    ui::IndexPath indexPathSelectedFilter{0, 0};  // section = pack, item = row (0 = none)
    graphics::ImagePtr lutImageForFilter;
    ui::ViewPtr viewFilter, viewFilterIntensityPanel;
    ui::ViewPtr viewFilterIntensity;  // the filter panel's way to the intensity, shown while a filter is applied
    std::shared_ptr<ui::CollectionView> collectionVwFilterCategory, collectionVwFilters;
    std::shared_ptr<ui::ValueTrackingSlider> sliderFilterIntensity;
    ui::ButtonPtr btnDoneFilter, btnCancelFilter, btnDoneFilterIntensity, btnCancelFilterIntensity, btnFilterIntensity;
    void viewFilterSetup();
    void showFilterOption();
    void doneFilterClick();
    void filterIntensityClick();
    void cancelFilterIntensityClick();
    void doneFilterIntensityClick();
    void sliderFilterIntenstyChanged();
    void downloadFilter();
    void selectFilterCategory(size_t row);
    void selectFilter(size_t row);

    // ---- Background panel (FreeCollageBackground.cpp)
    // The canvas's colour, a tiled pattern of a background pack, or a photo
    // blurred behind everything. Choices are kept by category name: the
    // list is rebuilt each time the panel opens.
    ui::ViewPtr viewBackground;
    std::shared_ptr<ui::CollectionView> collectionVwBackgroundCategory, collectionVwBackgrounds;
    ui::ButtonPtr btnDoneBackground, btnCancelBackground;
    ui::ButtonPtr btnBlurImage;  // its picture is the source of every blur
    std::shared_ptr<ui::ValueTrackingSlider> sliderBackgroundBlur, sliderBackgroundSize;
    ui::ViewPtr viewBackgroundSize;  // the size slider's area, shown while a pattern is set
    std::vector<std::shared_ptr<StickerClass>> arrayBackgroundCategory;
    size_t selectedBackgroundCategory = 1;                // the category the item strip shows
    ui::IndexPath indexPathSelectedBackground{1, -1};     // the last chosen background (section = category)
    graphics::ImagePtr patternImage;
    void viewBackgroundSetup();
    void showBackgroundOption();
    void doneBackgroundClick();
    // A tap on a category; `tapped` false when the panel itself selects it
    // again (opening, a pack installed), which never opens the picker.
    void selectBackgroundCategory(size_t category, bool tapped = true);
    void enterBlurCategory(bool tapped);
    void selectBackgroundItem(size_t row);
    void selectBlurImage();
    void gotoSeachUnsplash();
    void canvasColourPicked(const graphics::Color& colour);
    void blurPhotoPicked(const graphics::ImagePtr& picture);
    void searchPhotoPicked(const graphics::ImagePtr& picture);
    void sliderBlurValueChanged(ui::TouchPhase phase);
    void sliderBackgroundSizeChanged();
    // The background as the draft keeps it.
    CollageBackgroundState backgroundForDraft() const;

    // ---- Save and drafts (FreeCollageSaving.cpp)
    void saveClick();
    void backClick();
    void saveProjctPopup();
    void saveProject();
    // Writes the draft; false (after showing the failure) when nothing was stored.
    bool saveCurrentState();
    bool draftFailedToOpen() const { return draftFailed_; }

    // ---- Collection views and sliders
    int numberOfItems(ui::CollectionView& view, int section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItem(ui::CollectionView& view, ui::IndexPath path) override;
    void didSelectItem(ui::CollectionView& view, ui::IndexPath path) override;
    std::optional<foundation::Size> sizeForItem(ui::CollectionView& view, ui::CollectionViewLayout&,
                                                ui::IndexPath path) override;
    std::optional<foundation::EdgeInsets> insetForSection(ui::CollectionView& view, ui::CollectionViewLayout& layout,
                                                          int section) override;
    bool shouldRecognizeSimultaneously(ui::GestureRecognizer&, ui::GestureRecognizer&) override { return true; }
    std::optional<std::string> sliderStringForValue(ui::ValueTrackingSlider& slider, double value) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;

private:
    friend class FreeCollageAnswers;
    std::shared_ptr<FreeCollageViewController> self();
    // Building
    void buildTitleBar(ui::View& root);
    void buildCanvas(ui::View& root);
    void buildToolStrip(ui::View& root);
    void buildAdjustPanel();
    void buildRatioPanel();
    void buildBorderPanel();
    void buildLayoutPanel();
    void buildLayoutSettingsPanel();
    ui::ViewPtr buildPanel(double height, ui::ButtonPtr& cancel, ui::ButtonPtr& done,
                           const std::function<void()>& close);
    ui::ButtonPtr makeTitleButton(const std::string& title, foundation::Rect frame);
    std::shared_ptr<ui::CollectionView> makeStrip(foundation::Rect frame, foundation::Size itemSize);
    void adoptStrips(const std::vector<std::shared_ptr<ui::CollectionView>>& strips, bool reload = false);
    void viewSetup();
    void viewAdjustSetup();
    void placeStickerInputs();
    void layoutGuides();
    // Photo views
    ui::ImageViewPtr makePhotoView(const graphics::ImagePtr& picture, const graphics::ImagePtr& source, int tag);
    void attachPhotoGestures(const ui::ImageViewPtr& photo);
    void presentPicker(const std::function<void(class TavorinMediaPickerController&)>& configure);
    void dismissPresented(std::function<void()> completion = {});
    // Panels
    void showOptionViewWithAnimation(const ui::ViewPtr& panel, const ui::ViewPtr& over) override;
    void hideOptionViewWithAnimation(const ui::ViewPtr& returning, const ui::ViewPtr& panel) override;
    void setTitleBarButtonsHidden(bool hidden);
    void titled(const std::string& title);
    void closePanel(const ui::ViewPtr& panel, const ui::ViewPtr& returning);
    void hideLayerHandles();
    std::shared_ptr<ui::CollectionViewCell> toolCell(ui::CollectionView& view, ui::IndexPath path);
    std::shared_ptr<ui::CollectionViewCell> adjustCell(ui::CollectionView& view, ui::IndexPath path);
    std::shared_ptr<ui::CollectionViewCell> ratioCell(ui::CollectionView& view, ui::IndexPath path);
    std::shared_ptr<ui::CollectionViewCell> borderCell(ui::CollectionView& view, ui::IndexPath path);
    std::optional<int> layerStripCount(ui::CollectionView& view);
    bool layerStripSelect(ui::CollectionView& view, ui::IndexPath path);
    std::optional<foundation::Size> layerStripItemSize(ui::CollectionView& view, ui::IndexPath path);
    // What the layer tools ask of this editor (FreeCollageLayers.cpp)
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
    void resizeLayerPanel(const ui::ViewPtr& panel, double height) override;
    ui::ViewPtr layerToolMenu() override { return viewBottom; }
    void setLayerBarHidden(bool hidden) override { setTitleBarButtonsHidden(hidden); }
    void showToolTitle(const std::string& title) override { changeTitleTo(title); }
    void openFontStore() override;
    void enablePhotoGestures(bool enabled);
    // Grid mode
    void removeGrid();
    void rebuildGrid();
    std::shared_ptr<ui::CollectionViewCell> gridItemCell(ui::CollectionView& view, ui::IndexPath path);
    std::shared_ptr<ui::CollectionViewCell> layoutStripCell(ui::CollectionView& view, ui::IndexPath path);
    std::shared_ptr<ui::CollectionViewCell> layoutPreviewCell(ui::CollectionView& view, ui::IndexPath path);
    bool isLayoutPreview(const ui::CollectionView& view) const;
    void setGridCellsAlpha(std::optional<ui::IndexPath> under);
    void dropMovingCopy(ui::IndexPath target);
    void returnMovingCopy();
    void markSelectedCell(double borderWidth);
    bool gridPhotoAction(const std::string& title);
    void cropGridPhoto(const graphics::ImagePtr& cropped, const foundation::Rect& pixels, int angle);
    void changeImage();
    // The picked photo for the cell being changed; false when no change was asked.
    bool changeGridPhoto(const std::vector<PickedMedia>& picks);
    void turnGridPhoto(const std::function<graphics::ImagePtr(const graphics::Image&)>& turn);
    std::vector<CollagePhotoState> gridPhotoStates();
    void restoreGridState(const CollageGridState& grid);
    void applyPendingGridState();
    // Drafts
    void restoreDraft();
    void placeDraftPhotos();
    void showDraftFailure();

    // The filter panels (FreeCollageFilter.cpp)
    void buildFilterPanels();
    void showFilterIntensityArea(bool shown);
    void slideFilterIntensityPanel(bool up);
    std::optional<int> filterStripCount(ui::CollectionView& view);
    std::shared_ptr<ui::CollectionViewCell> filterStripCell(ui::CollectionView& view, ui::IndexPath path);
    bool filterStripSelect(ui::CollectionView& view, size_t row);
    std::optional<foundation::Size> filterStripItemSize(ui::CollectionView& view);
    // Background panel
    void buildBackgroundPanel();
    void restoreBackground(const CollageBackgroundState& stored);
    void showPattern();
    void removeBlurView();
    void showBlurPhoto(const graphics::ImagePtr& shown);
    void updateBackgroundControls();
    std::optional<int> backgroundStripCount(ui::CollectionView& view);
    std::shared_ptr<ui::CollectionViewCell> backgroundStripCell(ui::CollectionView& view, ui::IndexPath path);
    bool backgroundStripSelect(ui::CollectionView& view, size_t row);
    std::shared_ptr<CollageBackgroundState> restoredBackground_;  // a reopened draft's, until the panel is set up
    std::optional<std::string> patternPath_;                      // the pattern shown, as a draft names it
    std::shared_ptr<SearchUnsplashDelegate> searchAnswer_;

    void packInstalled(const std::shared_ptr<StickerClass>& pack);
    void buildDownloadOverlay();

    OptionPanels panels_;
    std::shared_ptr<EditorPackDownload> packDownload_;
    std::shared_ptr<FreeCollageAnswers> answers_;
    std::vector<CollagePhotoState> pendingPhotos_;  // a reopened draft's photos, until the canvas has its shape
    std::unique_ptr<CollageMemeState> pendingMeme_;  // a reopened draft's caption, until the canvas has its shape
    std::unique_ptr<CollageGridState> pendingGrid_;  // a reopened grid draft's settings, until the grid is built
    std::shared_ptr<TesselCollectionViewWaterfallLayout> gridLayout_;
    std::optional<size_t> changingCell_;  // the cell whose photo the picker replaces
    std::mt19937 shuffleRandom_{std::random_device{}()};
    bool draftFailed_ = false;
    bool hintOffered_ = false;
    foundation::Rect canvasArea_;
    uint64_t removalRun_ = 0;
    FadingTitle title_;
    std::weak_ptr<StickerView> erasingSticker_;
};

}  // namespace velta
