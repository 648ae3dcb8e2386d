#pragma once
// The selfie camera ("Camera", "NewCameraViewController"): the front or
// back camera live through the selfie filter chain (SelfieFilterChain),
// colour filters from the installed filter packs (strip, swipes, random),
// filter and beauty sliders, eight options (layout, save mode, grid,
// vignette, focus, touch to capture, timer, flash), capture by button,
// preview tap or volume key with a self-timer, multi-shot layouts composed
// into one picture (SelfieLayouts), save-to-album or share hand-off, and
// face-tracked stickers from the back end (SelfieStickerCatalogue,
// SelfieStickerPlacement).
//
// The file is split by concern: this file's .cpp holds the layout, load,
// life cycle, options, panels and messages; ...Filters.cpp the camera and
// its chain, the filter choice, sliders, flash and camera switch;
// ...Capture.cpp the triggers, countdown, capture, layouts and hand-off;
// ...Stickers.cpp the sticker panel, catalogue, downloads and placement.
//
// One capture is in flight at a time: triggers that arrive while a capture
// is being taken and processed, or while a finished set waits for the
// share screen, are ignored, so a set never holds more shots than its
// layout takes.

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "input/SelfieFilterChain.h"
#include "model/DBController.h"
#include "model/Layout.h"
#include "model/Template.h"
#include "model/TemplateCategory.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/imaging/CameraSource.h"
#include "platform/imaging/Face.h"
#include "platform/imaging/FaceDetector.h"
#include "platform/imaging/ViewTarget.h"
#include "platform/net/HttpTask.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewDataSource.h"
#include "platform/ui/CollectionViewDelegate.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"
#include "platform/ui/ViewController.h"

namespace velta {

class GridView;

class NewCameraViewController : public ui::ViewController,
                                public ui::CollectionViewDataSource,
                                public ui::CollectionViewDelegate {
public:
    static constexpr int kStickerViewTag = 10254;
    static constexpr int kMiniatureTag = 65748;
    static constexpr double kCameraSetupDelay = 0.1;
    static constexpr double kShareDelay = 0.1;
    static constexpr double kCountdownInterval = 0.01;
    static constexpr const char* kAlbumName = "Ridud Uvudar";
    static constexpr const char* kSaveFailedText =
        "The photos could not be saved to the album. They are kept: tap the shutter to save them again.";

    ~NewCameraViewController() override;
    const char* className() const override { return "NewCameraViewController"; }

    // ---- Outlets
    std::shared_ptr<ui::View> viewCamera, ImgCamera, viewBottom, viewBottomContainer, viewOption, viewMessage;
    std::shared_ptr<ui::View> viewFilter, viewLayout, viewStickers, viewFilterAnimation, viewBtnCaptureBg;
    std::shared_ptr<ui::View> vwLeft, vwRight, vwTop, vwBottom;  // preview masks
    std::shared_ptr<ui::ImageView> imgPreview;                    // what filterView_cam renders
    std::shared_ptr<GridView> gridView;
    std::shared_ptr<ui::Label> lblMessage, lblNoFace, lblCurrentTime;
    std::shared_ptr<ui::Button> btnCapture, btnGallary, btnFlash, btnSetting, btnStickers, btnBack, btnRotate;
    std::shared_ptr<ui::Button> btnShowFilter, btnRandomFilter, btnDownFilter, btnDownLayout, btnDownStickers;
    std::shared_ptr<ui::Slider> sliderFilterIntesity, sliderBeauty;
    std::shared_ptr<ui::CollectionView> collectionViewOptions, collectionViewFilter, cvFilterAnimation,
        collectionViewLayout, collectionViewStickerCategory, collectionViewSticker;

    // ---- State
    bool isFrontCamera = true;
    bool isSaveImageGallery = true;
    bool isImageGrid = false;
    bool isScreenClick = false;
    uint64_t timerSecond = 0;
    uint64_t flashStatus = 0;  // 0 auto, 1 on, 2 off
    std::string strFlashImageName = "flash_off";
    long vignetteCurrentValue = 0;
    double viggeteStart = 1.1, viggeteEnd = 1.1;
    long blurCurrentValue = 0;
    double blurCircleRadiusCurrentValue = 1.0;
    std::vector<DBController::Row> arrayFilters;
    uint64_t selectedIndexFilter = 0;
    std::vector<foundation::Json> arrayOptions;
    bool isStickerfFeatureDisable = false;
    std::shared_ptr<foundation::Timer> timer;
    std::vector<std::shared_ptr<Layout>> arrayLayouts;
    uint64_t selectedIndexLayout = 0;
    std::vector<graphics::ImagePtr> arrayImages;
    uint64_t selectedIndexStickerCategory = 1;
    ui::IndexPath selectedIndexPathStickers{1, -1};
    std::shared_ptr<Template> selectedTemplate;
    graphics::ImagePtr overlayImage;

    // ---- Pipeline
    imaging::CameraSourcePtr stillCamera;
    std::shared_ptr<imaging::ViewTarget> filterView_cam;
    SelfieFilterChain chain;
    graphics::ImagePtr lookupImage;
    std::shared_ptr<imaging::FaceDetector> faceDetector;

    // ---- Life cycle
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // ---- Actions
    void backClick();
    void rotateClick();
    void flashClick();
    void showHideClick();
    void showFilterClick();
    void downFilterClick();
    void showLayoutView();
    void downLayoutClick();
    void randomFilterClick();
    void sliderFilterDirectChange(double value);
    void sliderBeautyChange(double value);
    void btnCaptureAction();
    void tapToCapture();
    void LeftSwipe();
    void RightSwipe();
    void showStickerView();
    void hideStickerView();
    void timerClick();

    // ---- Filters
    void setupCameraSession();
    void selectFilterAtPosition(uint64_t position);
    uint64_t filterCount() const { return arrayFilters.size(); }
    static std::string filterTitle(const DBController::Row& entry);
    static std::string filterLongTitle(const DBController::Row& entry);
    graphics::ImagePtr lookupImageForPosition(uint64_t position) const;
    void optionTapped(int option);

    // ---- Capture
    // One tick of the countdown started at `start` (run-loop seconds).
    void countDown(double start);
    void CaptureImage_Save();
    void processAndShareImage(const graphics::ImagePtr& image, const std::shared_ptr<Layout>& layout);
    void shareImage(const graphics::ImagePtr& image);
    void selectLayout(uint64_t row);
    void addThumbForLayout();
    void manageLayoutThumb();
    void setupTimerButton();
    bool isCaptureInFlight() const { return captureInFlight_; }
    // Save mode: the finished set goes to the album; the shots stay until
    // it is saved, and a refused save keeps them and says so.
    void saveSet();
    bool hasUnsavedSet() const { return unsavedSet_; }

    // ---- Stickers
    static bool checkForStickerFeatureAvailability();
    void viewStickerSetup();
    void getStickers();
    void startDownloadWithObject(const std::shared_ptr<TemplateCategory>& category, ui::IndexPath indexPath);
    void selectStickerAt(ui::IndexPath indexPath);
    void removeStickerViews();
    void placeFaces(const std::vector<imaging::Face>& faces, foundation::Size frame);
    graphics::ImagePtr burnStickers(const graphics::ImagePtr& shot) const;

    // Messages of the message view.
    void showMessage(const std::string& text);
    void updateGallary();

    // ---- Collection views
    int numberOfItems(ui::CollectionView& view, int section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItem(ui::CollectionView& view, ui::IndexPath path) override;
    void didSelectItem(ui::CollectionView& view, ui::IndexPath path) override;
    std::optional<foundation::Size> sizeForItem(ui::CollectionView& view, ui::CollectionViewLayout&,
                                                ui::IndexPath path) override;

private:
    std::weak_ptr<NewCameraViewController> weakSelf();
    // Layout pieces.
    void buildCameraArea(foundation::Size size);
    void buildBottomBar(foundation::Size size);
    void buildPanels(foundation::Size size);
    void buildStickerPanel(foundation::Size size);
    // Load steps.
    void setUp();
    void viewBottomSetup();
    void viewFilterSetup();
    void viewLayoutSetup();
    void reloadOptions();
    void connectChain();
    SelfieChainSettings chainSettings() const;
    void storeVignette();
    void storeFocus();
    void setupFlashStatus();
    void applyFlashMode(media::FlashMode mode, const char* icon);
    void movePanel(const std::shared_ptr<ui::View>& panel, bool open, const std::shared_ptr<ui::View>& bar);
    void observeLifeCycle();
    void checkCameraPermission();
    void showFilterBanner(uint64_t position, bool wrapped);
    void releaseCamera();
    void handleFrame(const graphics::ImagePtr& frame);
    void finishCapture();
    void setSaved(bool saved);
    void showTimerLabel(bool animated);
    void configureStickerCell(ui::CollectionViewCell& cell, ui::IndexPath path);
    void configureOptionCell(ui::CollectionViewCell& cell, int item);
    void configureFilterCell(ui::CollectionViewCell& cell, uint64_t position);
    std::shared_ptr<TemplateCategory> shownCategory() const;

    bool captureInFlight_ = false;
    bool setComplete_ = false;  // share mode: the finished set waits for the share screen
    bool savingSet_ = false;    // save mode: the album is saving the set
    bool unsavedSet_ = false;   // save mode: the album refused the set; its shots are kept
    std::vector<foundation::ObserverToken> lifeCycleObservers_;
    foundation::ObserverToken volumeObserver_;
    std::shared_ptr<std::atomic<bool>> detecting_ = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<net::HttpTask> stickerRequest_;
    std::vector<std::shared_ptr<net::HttpTask>> downloads_;
};

}  // namespace velta
