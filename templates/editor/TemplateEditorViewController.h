#pragma once
// The template editor: a downloaded template built into live views on a
// canvas (`viewTemplate`), photo slots filled from the album strip under the
// canvas or the picker, a bottom tool menu whose tools slide their panels in
// over it, and "Save", which renders the canvas for the share screen and
// writes a draft of type 4 that the drafts lists reopen here.
//
// Storyboard "Template", identifier "TemplateEditorViewController". The
// presenter sets `templete` and `category` (and `arrayImages` when photos
// were picked first), or, through DraftReopening, the draft with the
// template and category rebuilt from it, then pushes the screen.
//
// The work is split by subject:
//   TemplateEditorViewController.cpp  outlets, loading, view count
//   TemplateEditorCanvas.cpp          building the components (setupView)
//   TemplateEditorSlots.cpp           photo slots, album strip, adjust menu
//   TemplateEditorDrafts.cpp          save, render, draft write and restore
//   TemplateEditorPanels.cpp          tool menu, panels, strips, store links
//   TemplateEditorLayerTools.cpp      what the kit's text, sticker and watermark tools ask
//   TemplateEditorText.cpp            snapshots and missing fonts of texts
//   TemplateEditorFilters.cpp         colour filter panel and the filter pass
//   TemplateEditorBackground.cpp      canvas colour or pattern
//   TemplateEditorPackDownloads.cpp   filter and background packs installed in place
//
// A template that cannot be shown (no size, a video template) is closed
// again with a toast instead of showing an empty editor. The editor keeps
// the draft record each save returns, so later saves replace that draft;
// a save that fails shows a toast and dismisses every indicator.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/DraftReopening.h"
#include "kit/EditorLayers.h"
#include "kit/EditorStickerLayers.h"
#include "kit/EditorTextLayers.h"
#include "kit/EditorWatermark.h"
#include "kit/StoreMatirialDownloadDelegate.h"
#include "model/Draft.h"
#include "model/EditFeatures.h"
#include "model/Template.h"
#include "model/TemplateCategory.h"
#include "model/TemplateComponent.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Image.h"
#include "platform/photos/Asset.h"
#include "platform/photos/AssetCollection.h"
#include "platform/ui/Button.h"
#include "platform/ui/CircularProgressView.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewDataSource.h"
#include "platform/ui/CollectionViewDelegate.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ScrollViewDelegate.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/ValueTrackingSlider.h"
#include "platform/ui/ValueTrackingSliderDataSource.h"
#include "platform/ui/ViewController.h"

namespace velta {

class BlendingView;
class FeaturedLabel;
class StickerClass;
class StickerView;
class LookupIntensityFilter;
class StoreMatirialDownloadView;
class TemplateEditorAnswers;
class TemplateEditor;
class Text;

class TemplateEditorViewController : public ui::ViewController,
                                     public DraftReopening,
                                     public ui::CollectionViewDataSource,
                                     public ui::CollectionViewDelegate,
                                     public ui::TableViewDataSource,
                                     public ui::TableViewDelegate,
                                     public ui::ValueTrackingSliderDataSource,
                                     public StoreMatirialDownloadDelegate,
                                     public EditorLayers,
                                     public EditorStickerLayers,
                                     public EditorTextLayers,
                                     public EditorWatermark {
public:
    static constexpr int kPlaceholderTag = 98653;
    static constexpr int kPanelDoneTag = 98654;
    static constexpr double kPanelAnimation = 0.2;
    static constexpr double kAlbumListAnimation = 0.25;
    static constexpr double kDraftWriteDelay = 0.1;
    static constexpr double kGridFetchDelay = 0.2;
    static constexpr const char* kProcessingText = "Processing..";
    static constexpr const char* kSavingText = "Saving Project..";
    static constexpr const char* kMissingPhotosText = "Please select all images to create template.";
    static constexpr const char* kSaveFailedText = "Could not save the project.";
    static constexpr const char* kCannotOpenText = "This template cannot be opened.";
    static constexpr const char* kVideoTemplateText = "Video templates are not supported here.";
    static constexpr const char* kPhotoFailedText = "This photo could not be loaded.";
    static constexpr const char* kBackTitle = "If you go back now, your edits will be discarded.";
    static constexpr const char* kBackSubtitle = "Click on save project to continue later.";
    static constexpr const char* kSlotFileFormat = "%d_highlighted.png";

    TemplateEditorViewController();
    ~TemplateEditorViewController() override;
    const char* className() const override { return "TemplateEditorViewController"; }

    // ---- Inputs, set before the screen is pushed
    std::shared_ptr<Template> templete;
    std::shared_ptr<TemplateCategory> category;
    std::shared_ptr<Draft> draft;  // a template draft to reopen; then the record last saved
    std::vector<photos::AssetPtr> arrayImages;  // placed by setupView, then cleared
    void setTemplete(const std::shared_ptr<Template>& value) override { templete = value; }
    void setCategory(const std::shared_ptr<TemplateCategory>& value) override { category = value; }
    void setDraft(const std::shared_ptr<Draft>& value) override { draft = value; }
    void setArrayImages(std::vector<photos::AssetPtr> images) override { arrayImages = std::move(images); }

    // ---- Canvas state
    ui::ViewPtr viewTemplate;
    double conVwMainRatio = 1;  // the canvas's width / height
    std::shared_ptr<TemplateComponent> selectedComponent;
    std::shared_ptr<BlendingView> blendingView;
    uint64_t overlayType = 2;
    bool isSave = false;
    bool isSetUp() const { return setUp_; }

    // ---- Outlets
    ui::ButtonPtr btnSave, btnBack;
    ui::ViewPtr gridView, viewAlignVerticle, viewAlignHorizontal, tb;
    ui::ViewPtr viewBottom;
    std::shared_ptr<ui::CollectionView> collectionVw;
    ui::ViewPtr processingView;
    std::shared_ptr<ui::CircularProgressView> circleProgress;
    // Photos panel: album strip with its album list and photo grid
    ui::ViewPtr viewImagePicer, toolBar, blurView;
    ui::ButtonPtr itemAlbumTitle, itemArrow, btnDismissImagePicker;
    std::shared_ptr<ui::TableView> tblView;
    std::shared_ptr<ui::CollectionView> cv;
    double conBlurViewBootom = 0, conBlurViewHeight = 0;
    std::vector<photos::AssetCollectionPtr> arrayAlbums;
    std::vector<photos::AssetPtr> arrayVideos;
    // Adjust panel of a photo slot
    ui::ViewPtr viewAdjust;
    std::shared_ptr<ui::CollectionView> collectionVwAdjust;
    ui::ButtonPtr btnDoneAdjust;
    EditFeatures::List arrayAdjust;
    // Panels whose contents the filter and background tools fill
    ui::ViewPtr viewFilter, viewFilterIntensity, viewBackground;
    // Tool menu
    EditFeatures::List arrayEditFeatures;

    // ---- Life cycle
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // ---- Canvas (TemplateEditorCanvas.cpp)
    void setupView();
    static ui::ViewPtr findViewWithTag(int tag, const ui::View& view);
    int32_t getCGBlenModeFrom(uint64_t) const;
    std::optional<std::filesystem::path> packageFolder() const;
    void updateViewCount();
    void showProgreeViewForDownloading();
    void hideProgressView();
    // Scroll-view answers of the photo slots (through the strips' delegate base)
    bool isPhotoSlot(const ui::ScrollView& scrollView) const;
    std::shared_ptr<ui::View> viewForZooming(ui::ScrollView& scrollView) override;
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void scrollViewDidZoom(ui::ScrollView& scrollView) override;

    // ---- Photo slots (TemplateEditorSlots.cpp)
    std::vector<std::shared_ptr<TemplateComponent>> photoSlots() const;
    std::shared_ptr<TemplateComponent> componentWithId(int32_t componentId) const;
    ui::ImageViewPtr photoViewOf(const TemplateComponent& component) const;
    std::shared_ptr<ui::ScrollView> scrollViewOf(const TemplateComponent& component) const;
    bool slotHasPicture(const TemplateComponent& component) const;
    void selectImage(ui::GestureRecognizer& recognizer);
    bool checkIfAssetsIsSelected(const photos::AssetPtr& asset) const;
    // True when the library gave a picture and it was placed.
    bool fetchPhotoFromAsset(const photos::AssetPtr& asset);
    bool placeLibraryPhoto(const std::shared_ptr<TemplateComponent>& slot, const photos::AssetPtr& asset, double side);
    void setImageWithImage(const graphics::ImagePtr& unused, const graphics::ImagePtr& picture);
    void placeAsset(const photos::AssetPtr& asset, bool fromDraftFolder);
    void emptySlotsHolding(const photos::AssetPtr& asset);
    void clearBackdrop();
    void blurIntoBackdrop(const graphics::ImagePtr& picture);
    void selectNextEmptySlot();
    void viewAdjustSetup();
    void showAdjustOption();
    void doneAdjustClick();
    void rotateImage();
    void horizonalFlipImage();
    void verticalFlipImage();
    void cropImage();
    void deleteImage();
    void changeImage();
    void cropViewControllerDidCropToImage(const graphics::ImagePtr& image);
    void cropViewControllerDidFinishCancelled();
    void imageSelectionDidFinishWithImage(const photos::AssetPtr& asset);
    void imageSelectionDidFinishWithUIImage(const graphics::ImagePtr& picture);
    void imageSelectionDidCancel();
    // Album strip
    void tapAlbum();
    std::vector<photos::AssetCollectionPtr> fetchAlbums() const;
    void fetchPhotosForAlbum(const photos::AssetCollectionPtr& album);
    void dismissImagePicker();
    void selectGridPhoto(size_t item);
    int numberOfRows(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table, ui::IndexPath path) override;
    void didSelectRow(ui::TableView& table, ui::IndexPath path) override;

    // ---- Save, draft and render (TemplateEditorDrafts.cpp)
    void saveClick();
    bool saveProject();
    graphics::ImagePtr getVideoThumbWithScale(double scale) const;
    void backClick();
    void saveProjctPopup();
    bool saveCurrentState();
    static bool writeImage(const graphics::ImagePtr& picture, const std::filesystem::path& path);
    void setDraftImageWithImage(const graphics::ImagePtr& unused, const graphics::ImagePtr& picture);
    bool isReopeningDraft() const;

    // ---- Tool menu and panels (TemplateEditorPanels.cpp)
    void viewBottomSetup();
    void showOptionsForFeatureAtIndexPath(ui::IndexPath path);
    void showOptionViewWithAnimation(const ui::ViewPtr& panel, const ui::ViewPtr& over) override;
    void hideOptionViewWithAnimation(const ui::ViewPtr& returning, const ui::ViewPtr& panel) override;
    void hideAllOption() override;
    void manageFrontViewsOfTemplate();
    void showFilterOption();
    void showBackgroundOption();
    void goToStoreSticker();
    void goToStoreFilter();
    void goToStoreOverlay();
    void goToStoreBorder();
    void goToStoreFont();
    bool isPanelOpen(const ui::ViewPtr& panel) const;
    double panelBottom(const ui::ViewPtr& panel) const;
    void setTopButtonsHidden(bool hidden);
    int numberOfItems(ui::CollectionView& view, int section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItem(ui::CollectionView& view, ui::IndexPath path) override;
    void didSelectItem(ui::CollectionView& view, ui::IndexPath path) override;
    std::optional<foundation::Size> sizeForItem(ui::CollectionView& view, ui::CollectionViewLayout&,
                                                ui::IndexPath path) override;
    std::optional<foundation::EdgeInsets> insetForSection(ui::CollectionView& view, ui::CollectionViewLayout&,
                                                          int section) override;
    std::optional<std::string> sliderStringForValue(ui::ValueTrackingSlider& slider, double value) override;

    // ---- Text tools: the kit's (EditorTextLayers), with this editor's own
    // keyboard bar name, snapshots and missing fonts (TemplateEditorText.cpp)
    std::shared_ptr<ui::Toolbar> keyboardToolBar() const;  // `tb`
    void doneClick();
    graphics::ImagePtr getImageFromLabel(FeaturedLabel& label);
    static graphics::ImagePtr createSnapShotImagesFromView(ui::View& view);
    // ---- Filters, background and pack downloads (TemplateEditorFilters.cpp,
    // TemplateEditorBackground.cpp, TemplateEditorPackDownloads.cpp); the
    // watermark is the kit's (EditorWatermark)
    using PackList = std::vector<std::shared_ptr<StickerClass>>;
    static constexpr const char* kNoConnectionText = "Internet connection is unavailable.";
    static constexpr const char* kDownloadFailedText = "Fail to download.";
    PackList arrayFilterCategory;
    size_t selectedFilterCategory = 0;
    ui::IndexPath indexPathSelectedFilter{0, 0};  // section: pack, item: filter (0 none)
    graphics::ImagePtr lutImageForFilter;
    std::shared_ptr<LookupIntensityFilter> lookupIntensityFilter;  // the last one made
    bool isApplyToAll = false;
    std::shared_ptr<ui::CollectionView> collectionVwFilterCategory, collectionVwFilters;
    std::shared_ptr<StoreMatirialDownloadView> btnFilterDownload, btnBackgroundDownload;
    ui::ButtonPtr btnApplyToAll, btnDoneFilter, btnCancelFilter, btnFilterIntensity, btnDoneFilterIntensity;
    std::shared_ptr<ui::ValueTrackingSlider> sliderFilterIntensity;
    PackList arrayBackgroundCategory;
    size_t selectedBackgroundCategory = 0;
    ui::IndexPath indexPathSelectedBackground{0, -1};
    graphics::ImagePtr patternImage;
    std::shared_ptr<ui::CollectionView> collectionVwBackgroundCategory, collectionVwBackgrounds;
    ui::ViewPtr viewBackgroundSize;
    std::shared_ptr<ui::ValueTrackingSlider> sliderBackgroundSize, sliderBackgroundBlur;
    ui::ButtonPtr btnDoneBackground, btnCancelBackground;
    std::shared_ptr<StickerClass> downloadTask;  // the pack being installed, or none
    void buildFilterPanel();
    void viewFilterSetup();
    void doneFilterClick();
    void filterIntensityClick();
    void doneFilterIntensityClick();
    void sliderFilterIntenstyChanged();
    void applyToAll();
    void selectFilterCategory(size_t category);
    void selectFilter(size_t row);
    void applyFilterPass(bool skipEmptyViews = false);
    void restoreDraftFilter();
    void fillFilterDraft(TemplateEditor& record) const;
    void buildBackgroundPanel();
    void viewBackgroundSetup();
    void doneBackgroundClick();
    void sliderBackgroundSizeChanged();
    void selectBackgroundCategory(size_t category);
    void selectBackground(size_t row);
    void setCanvasColor(const graphics::Color& color);
    void showPattern();
    void restoreDraftBackground();
    void fillBackgroundDraft(TemplateEditor& record) const;
    void storeMatirialDownloadClicked(const std::shared_ptr<StickerClass>& pack) override;
    void downloadFilter();
    void downloadBackground();
    void manageDownloadOption(const std::shared_ptr<StickerClass>& pack);
    void stopDownload();
    void packInstalled(const std::shared_ptr<StickerClass>& pack, bool installed);
    // The strips of these panels inside the shared collection answers;
    // nothing for another strip.
    std::optional<int> packPanelItemCount(ui::CollectionView& view) const;
    std::shared_ptr<ui::CollectionViewCell> packPanelCell(ui::CollectionView& view, ui::IndexPath path);
    bool packPanelSelect(ui::CollectionView& view, ui::IndexPath path);
    std::optional<foundation::Size> packPanelItemSize(ui::CollectionView& view) const;
    size_t backgroundItemCount() const;
    std::shared_ptr<ui::CollectionViewCell> backgroundStripCell(ui::CollectionView& view, ui::IndexPath path);

private:
    struct Panel {
        ui::ViewPtr view;
        double height = 0;
        double bottom = 0;  // 0 open; -(safe bottom + height) closed
    };
    std::shared_ptr<TemplateEditorViewController> self();
    void onTap(const ui::ButtonPtr& button, void (TemplateEditorViewController::*action)());
    void buildTitleBar(ui::View& root);
    void buildCanvas(ui::View& root);
    void buildToolMenu(ui::View& root);
    void buildPhotosPanel();
    void buildAdjustPanel();
    void buildToolPanels();
    ui::ViewPtr addPanel(double height, const std::string& title);
    std::shared_ptr<ui::CollectionView> makeStrip(foundation::Rect frame, foundation::Size itemSize);
    void closeWithToast(const std::string& text);
    // Canvas
    void fitCanvas();
    ui::ViewPtr buildComponent(TemplateComponent& component, const std::optional<std::filesystem::path>& package);
    ui::ViewPtr buildText(TemplateComponent& component);
    ui::ViewPtr buildPhotoSlot(TemplateComponent& component, const std::optional<std::filesystem::path>& package);
    void placePickedPhotos();
    void restoreDraftPhotos();
    void restoreDraftLayers();
    void tagTextsByPlace(std::vector<std::shared_ptr<Text>>& records) const;
    ui::View& placeOfText(const FeaturedLabel& label) const;
    // Slots
    void resetScrollView(ui::ScrollView& scrollView);
    void showPicture(TemplateComponent& slot, const graphics::ImagePtr& shown, const graphics::ImagePtr& source,
                     bool centre);
    void transformSlotPicture(graphics::ImagePtr (*operation)(const graphics::Image&));
    void parkAlbumList();
    void updateAlbumArrow();
    std::shared_ptr<ui::CollectionViewCell> gridCell(ui::CollectionView& view, ui::IndexPath path);
    std::shared_ptr<ui::CollectionViewCell> menuCell(ui::CollectionView& view, ui::IndexPath path,
                                                     const EditFeatures::List& items, const char* identifier);
    // Drafts
    bool fillDraft(const std::filesystem::path& folder, Draft& record);
    bool writeSlotPictures(const std::filesystem::path& folder);
    // Panels
    Panel* panelFor(const ui::ViewPtr& view);
    const Panel* panelFor(const ui::ViewPtr& view) const;
    double closedBottom(const Panel& panel) const;
    void placePanel(Panel& panel);
    void parkPanel(const ui::ViewPtr& panel);
    void chooseSlotForImages();
    void openStoreList(int sectionType);
    // Text and sticker layers and their strips
    void fallBackMissingFonts();
    std::optional<int> layerStripCount(ui::CollectionView& view) const;
    std::shared_ptr<ui::CollectionViewCell> layerStripCell(ui::CollectionView& view, ui::IndexPath path);
    bool layerStripSelect(ui::CollectionView& view, ui::IndexPath path);
    std::optional<foundation::Size> layerStripItemSize(ui::CollectionView& view, ui::IndexPath path);
    // What the layer tools ask of this editor (TemplateEditorLayerTools.cpp)
    void adoptLayerPolicy();
    EditorLayers& layers() override { return *this; }
    std::shared_ptr<ui::ViewController> layerController() override;
    ui::View& layerCanvas() override { return *viewTemplate; }
    void raiseFrontViews() override { manageFrontViewsOfTemplate(); }
    Guides layerGuides() override { return {gridView, viewAlignVerticle, viewAlignHorizontal}; }
    std::shared_ptr<ui::CollectionView> makeLayerStrip(foundation::Rect frame, foundation::Size itemSize) override {
        return makeStrip(frame, itemSize);
    }
    ui::ViewPtr addLayerPanel(double height, const std::string& title) override { return addPanel(height, title); }
    bool isLayerPanelOpen(const ui::ViewPtr& panel) const override { return isPanelOpen(panel); }
    void parkLayerPanel(const ui::ViewPtr& panel) override { parkPanel(panel); }
    void resizeLayerPanel(const ui::ViewPtr& panel, double height) override;
    ui::ViewPtr layerToolMenu() override { return viewBottom; }
    void setLayerBarHidden(bool hidden) override { setTopButtonsHidden(hidden); }
    void openFontStore() override { goToStoreFont(); }

    std::shared_ptr<TemplateEditorAnswers> answers_;  // the picker's and crop screen's delegate
    std::vector<Panel> panels_;
    foundation::Rect canvasArea_;
    bool setUp_ = false;
    bool reopening_ = false;   // setupView restores a draft
    bool closing_ = false;     // the template could not be opened
};

}  // namespace velta
