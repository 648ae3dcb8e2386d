#pragma once
// The share screen every editor and tool ends on ("Comman",
// "ShareViewController"). A presenter sets the input properties below and
// pushes it; the screen reads them when it loads. Four modes:
//
//   picture     isImage: videoThumbImage is the finished picture, offered at once;
//   slideshow   isSlideshow: Documents/VIDEOS/final_slideshow.mp4 gets its music;
//   single tool isTool: the tool named by toolType runs on videoUrl;
//   clip list   otherwise: the clips of arrayVideoURLs are exported, unless
//               finalVideoURL already names a finished movie.
//
// Once a result is ready the targets (Save, Schedule, Grid, Instagram,
// Facebook, WhatsApp, Messenger, More) take it; 0.25 s after it is ready
// the automatic save runs when "AutoSave" is on. A save counts only when the
// library answered with the new item: a failed save shows "Save failed."
// and keeps the Save row as it was.
//
// Exports run as a sequence of steps (share/export/ExportStep.h): the
// running step is polled every 0.1 s for the bar and cancelled by
// stopExport(). Completions of a step that was stopped or replaced by a
// restart are dropped (exportCompletion). Any export that cannot go on
// ends in exportHalted(reason): the reason is shown and the screen goes to
// its failed state: stopped, with the restart button, the instruction
// replaced by kExportFailed and the reason, and Back and Home leaving at
// once (nothing runs that could be lost).

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "input/SelfieImageSharing.h"
#include "platform/foundation/Archivable.h"
#include "platform/foundation/Geometry.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Image.h"
#include "platform/media/Asset.h"
#include "platform/media/Time.h"
#include "platform/media/VideoComposition.h"
#include "platform/photos/Asset.h"
#include "platform/ui/Button.h"
#include "platform/ui/CircularProgressView.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewDataSource.h"
#include "platform/ui/CollectionViewDelegate.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/TextViewDelegate.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "share/ShareCaption.h"

namespace imaging {
class Filter;
class Output;
}  // namespace imaging
namespace media {
class ExportSession;
}  // namespace media

namespace velta {

struct BuiltComposition;
struct ClipLook;
class CollageObject;
class EditFeatures;
class ExportStep;
struct ToolExportPlan;
class VideoObject;

class ShareViewController : public ui::ViewController,
                            public ui::CollectionViewDataSource,
                            public ui::CollectionViewDelegate,
                            public ui::TextViewDelegate,
                            public SelfieImageSharing {
public:
    using Path = std::filesystem::path;

    static constexpr const char* kAlbumName = "Ridud Uvudar";
    static constexpr double kAutoSaveDelay = 0.25;
    static constexpr double kExportStartDelay = 0.2;
    static constexpr const char* kCaptionPlaceholder = ShareCaption::kPlaceholder;
    static constexpr const char* kInstruction =
        "Video Exporting in Progress. Please do not lock screen or Switch to other apps.";
    static constexpr const char* kExportFailed = "The video could not be exported.";
    static constexpr const char* kSaveFailed = "Could not save to the album. Please try again.";
    static constexpr const char* kHandoffFailed = "Could not prepare the picture for WhatsApp.";
    static constexpr const char* kSavedNotice = "Saved to your album";
    static constexpr double kResizeLimit = 1024;

    ShareViewController();
    ~ShareViewController() override;
    const char* className() const override { return "ShareViewController"; }

    // ---- Inputs, set by the presenter before the screen is shown.
    bool isImage = false;
    graphics::ImagePtr videoThumbImage;
    bool isSelfieImage = false;
    // The selfie camera's picture: isImage and isSelfieImage with it.
    void setSelfieImage(const graphics::ImagePtr& image) override;
    bool shouldStopAutoSave = false;
    std::optional<Path> finalVideoURL;  // also the output of an export
    std::optional<Path> libraryURL;     // also filled by every save
    std::string finalLocalIdentifier;   // also filled by every save
    bool isSlideshow = false;
    bool isTool = false;
    std::string toolType;  // "Crop", "Trim", "Cut", "Speed", "Add Music", "VideoCollage"
    std::optional<Path> videoUrl;
    media::Time startTime, endTime;
    foundation::Rect cropRect;
    double speed = 1.0;
    // VideoObject records (deep copies) or collage cells.
    std::vector<std::shared_ptr<foundation::Archivable>> arrayVideoURLs;
    std::vector<int> arrayVideoTransitions;
    double transitionDuration = 0;
    std::optional<Path> audioURL;
    double audioStartTime = 0;
    double videoVolume = 1;
    double userAddedMusicVolume = 1;
    std::optional<graphics::Color> videoBackgroundColor;
    graphics::ImagePtr videoBackgroundPattern;  // when set, tiled as the canvas instead of the colour
    graphics::ImagePtr lutImageForFilter;
    double filterIntensity = 1;
    double backgroundBlurRadius = std::nan("");  // NaN: no blurred background
    double valueBrightness = 0, valueContrast = 1, valueSaturation = 1, valueExposure = 0, valueSepia = 0,
           valueWarmth = 5000, valueTint = 0, valueSharpen = 0, valueHighlights = 1, valueShadow = 0;
    bool isAdjustChanged = false;
    std::vector<ui::ViewPtr> arrayStickers;
    std::shared_ptr<ui::TextField> textFieldMeme;
    graphics::ImagePtr watermarkImage;
    foundation::Rect watermarkFrame;
    foundation::Size videoDisplaySize;
    foundation::Size finalVideoResoultion;
    double LayoutRadius = 0, LayoutShadow = 0;
    ui::ViewPtr viewMain;

    // ---- Outputs and state.
    photos::AssetPtr finalAsset;
    int totalMethods = 0;
    double lastProgress = 0;
    int indexForProcesingVideo = 0;
    std::vector<std::shared_ptr<EditFeatures>> arrayVideos;  // the targets
    std::vector<HashTagGroup> arrayHashTag;

    // ---- Outlets (built in loadView).
    std::shared_ptr<ui::Label> lblTitle, lblInstruction, lblProgress, lblSaved;
    std::shared_ptr<ui::View> viewPreviewContainer, viewProgress, viewInstruction, viewBottom, viewRating;
    std::shared_ptr<ui::ImageView> imgPreview;
    std::shared_ptr<ui::Button> btnPlay, btnBack, btnHome, btnDismiss, btnSave, btnGrid, btnSchedule, btnEdit,
        btnCopy, btnHashManager;
    std::shared_ptr<ui::CircularProgressView> progressRing;
    std::shared_ptr<ui::CollectionView> collectionShare, collectionHashTag;
    std::shared_ptr<ui::TextView> txtCaption;
    std::shared_ptr<ui::TextView> txtInfo;  // links to the product's hashtag and account

    // ---- Completion and progress of the exports.
    void videoExportingCompleteWithURL(const Path& url);
    void videoExportingFailWithError(const std::optional<std::string>& failureReason);
    void animateToProgress(double progress);
    void startExport();
    void stopExport();
    // The video-collage export (ShareViewControllerCollage.cpp): the lookup
    // pass over the filtered clip cells, then the collage composition.
    void startExpoertingVideoCollage();
    void applyFilterToVideoCollage();
    void combileAllVideo();
    // Video collage: the clip cells with a colour filter, in layout order;
    // a cell's lookup picture (nullptr when unreadable or outside Documents).
    std::vector<std::shared_ptr<CollageObject>> filteredCollageCells() const;
    static graphics::ImagePtr collageLookupPicture(const CollageObject& cell);
    void addCustomAudioToVideoWithURL(const Path& url);
    void appDidEnterbackground();
    // The single video tools, each on its source movie (ShareViewControllerTools.cpp).
    void cropVideoWithRect(const Path& url);
    void trimVideo(const Path& url);
    void cutVideo(const Path& url);
    void speedVideo(const Path& url);
    void pauseFilterView();
    void resumeFilterView() {}

    // ---- Running export steps (every export of the screen).
    // Keeps `step` as the running one (stopExport cancels it) and follows
    // its progress on the bar every 0.1 s until it reports 1.
    void runExportStep(std::shared_ptr<ExportStep> step);
    void manageVideoExportProgress(const ExportStep& step, foundation::Timer& timer);
    // Wraps the completion of a step: `next` runs on the main queue, and
    // only while the export that made it is still the current one (not
    // stopped or restarted since) and the screen exists.
    std::function<void()> exportCompletion(std::function<void(ShareViewController&)> next);
    // An export that cannot go on: logged, the reason shown, then stopped.
    void exportHalted(const std::string& reason);
    // Bumped by every start and stop of an export.
    uint64_t exportGeneration() const;
    // The running step is done: its share of the bar is counted once.
    void completeExportStep();
    // An export (re)starts or a result arrives: no longer stopped or failed.
    void clearStop();

    // ---- The clip-list export's passes, each on the clip at
    // indexForProcesingVideo (mergeAllVideoTogether over all clips).
    void trimmingVideo();
    void applyFilterToVideo();
    void applyBlurToVideo();
    void overlapVideoOnBlurBackground();
    void exportVideoWithoutBlurBackground();
    void mergeAllVideoTogether();

    // ---- Leaving.
    void backClick();
    void homeClicked();
    void dismissClicked();

    // ---- Targets and buttons.
    void saveCicked();
    void scheduleClick();
    void showGrid();
    void instaClick();
    void facebookClick();
    void whatsAppClick();
    void messangerClick();
    void moreClick();
    void editCicked();
    void playVideoClick();
    void HastManagerTag();
    void copyHastTag();
    // The automatic save check, run kAutoSaveDelay after the result is ready.
    void showRatingPopupIfConditionsatisfied();
    // Builds the target list; called once while loading.
    void viewShareSetup();
    void reloadHashTags();
    void dismissKeyboard();

    // ---- Picture utilities.
    // A picture longer than kResizeLimit points on a side, scaled to that on
    // its longer side (the other in proportion); a smaller one unchanged.
    static graphics::ImagePtr resizeImageIfNeeded(const graphics::ImagePtr& image);
    // A picture of the rectangle's size at the screen's scale, filled with the colour.
    static graphics::ImagePtr imageWithColor(graphics::Color color, foundation::Rect rect);
    static graphics::ImagePtr createSnapShotImagesFromView(const ui::ViewPtr& view);
    // The upright frame of the movie at `seconds` (whole seconds); nullptr
    // when the movie cannot be read.
    static graphics::ImagePtr generateThumbImage(const Path& movie, int64_t seconds);

    // ---- What the screen shows, for its tests and the walk program.
    bool isExporting() const;
    bool isResultReady() const { return isImage || finalVideoURL.has_value(); }
    bool isStopped() const;
    // Stopped by a failure (see exportHalted), not by the user or the app.
    bool isFailed() const;
    // The Save row's title ("Save", "Saving.", "Saving..", "Saved").
    std::string saveRowTitle() const;
    std::string captionText() const;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // Collection views: the target list and the hashtag strip.
    int numberOfItems(ui::CollectionView& view, int section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItem(ui::CollectionView& view, ui::IndexPath path) override;
    std::optional<foundation::Size> sizeForItem(ui::CollectionView& view, ui::CollectionViewLayout& layout,
                                                ui::IndexPath path) override;
    void didSelectItem(ui::CollectionView& view, ui::IndexPath path) override;

    // Caption.
    void textViewDidBeginEditing(ui::TextView& view) override;
    void textViewDidEndEditing(ui::TextView& view) override;
    bool shouldChangeTextInRange(ui::TextView& view, graphics::TextRange range, const std::string& text) override;
    bool shouldInteractWithURL(ui::TextView& view, const std::string& url, graphics::TextRange range) override;

private:
    struct State;
    using Done = std::function<void()>;

    std::weak_ptr<ShareViewController> weakSelf();
    void buildTopBar(ui::View& root);
    void buildPreview(ui::View& root);
    void buildProgress(ui::View& root);
    void buildTargets(ui::View& root);
    void buildCaption(ui::View& root);
    void buildRatingCard(ui::View& root);
    void buildInfoText(ui::View& root);
    void routeMode();
    void updateShareCount();
    void showProgressLayout();
    void showDoneLayout();
    void resultReady();
    // The clip-list export's order of passes.
    using Pass = void (ShareViewController::*)();
    void clipPassDone(Pass same, Pass next);
    void passAfterTrim();
    void passAfterFilter();
    bool usesFilterPass() const;
    bool usesBlurPass() const;
    ClipLook clipLook() const;
    // The clip-list export in one pass where it can be (decoded once, each
    // step done on the pictures in memory, encoded once).
    bool rendersInOnePass() const;
    void renderInOnePass();
    // The merged movie with its overlay, written as FinalVideo.mov.
    void exportMergedMovie(const BuiltComposition& built);
    std::shared_ptr<VideoObject> processingClip();
    std::optional<Path> passSource(const VideoObject& clip) const;
    void runClipExport(const std::shared_ptr<media::ExportSession>& session, Pass same, Pass next);
    void runFilterMovie(const Path& source, const Path& output, std::shared_ptr<imaging::Filter> first,
                        std::shared_ptr<imaging::Output> last, std::function<void(ShareViewController&)> done,
                        int shrink = 1);
    void confirmStop(bool toRoot);
    bool isGone() const;
    // Saves the result to the album; `then` runs once the library answered
    // with the new item. A failed save shows kSaveFailed and stores nothing.
    void saveToAlbum(bool animateRow, Done then);
    void animateSavedRow();
    void selectTarget(int row);
    void selectHashTag(int item);
    void pushScheduler();
    void openInstagramLibrary();
    void shareToFacebook();
    void setCaptionEditing(bool editing);
    void addAnimatedGradientBackgroundToView(const std::shared_ptr<ui::View>& view);
    void animateGradientLayer(const std::shared_ptr<ui::View>& gradient);
    ui::NavigationController* navigation() const;

    // Single-tool exports: whether toolType names one, and running it on
    // videoUrl (at start and from the restart button).
    bool isSingleTool() const;
    void startSingleTool();
    using ToolPlanner = std::function<std::optional<ToolExportPlan>(const media::Asset&, std::string*)>;
    void runSingleTool(const char* tool, const Path& source, const ToolPlanner& planner,
                       const std::function<std::optional<Path>()>& chooseOutput);
    void singleToolFailed(const std::string& reason);
    void applyToolOverlay(media::VideoComposition& composition);

    std::unique_ptr<State> state_;
};

}  // namespace velta
