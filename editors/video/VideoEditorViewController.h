#pragma once
// The multi-clip video editor: one canvas (viewMain) of a chosen shape on
// which the current clip plays through a live video view, a seek strip of
// one thumbnail per played second of every clip under it, and the tool
// menu or one option panel at the bottom. The screen only previews: "Save"
// hands the project to the share screen, which renders the movie; the
// back prompt's "Save Project" writes a draft of type 1.
//
// Storyboard "Video", identifier "VideoEditorViewController". Openers set
// the inputs below (arrayVideo with indexPathRatio, urlVideo, or draft),
// then push the screen.
//
// The clip list is never empty while the screen shows, and the transition
// list holds one type per gap between clips. A clip plays its kept range
// (or, cut, the whole file without the range) at its speed; clips play one
// after another. The seek strip shows 50 points per played second.
//
// Stickers (animated ones too), text layers and the meme caption lie on
// the canvas under the watermark; `arrayStickers` holds the layers in
// stacking order. The draft keeps them with their style and place and the
// caption's text and place; Save hands them to the share screen, whose
// movie shows them.
//
// Kept safe where an opener or a file misbehaves: a file without a video
// track is refused with "Error!" and never added; a transition list read
// from a draft is made one entry per gap (missing entries take the
// default type, types are kept to 0..11); a speed that is not a positive
// number reads as 1; a project whose output size is empty is refused at
// Save with a message; a draft write that fails shows a toast and keeps the
// editor open, and later writes replace the draft written last. Pack
// paths read from a draft are parsed and kept inside their kind's folder;
// a filter whose pack is gone comes back as no filter, a lookup picture
// that does not decode leaves the clip unchanged, and packs are installed
// only through the store's one installer.

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editors/video/BlurredClipChain.h"
#include "editors/video/ClipCropping.h"
#include "editors/video/TrimmingVideoDelegate.h"
#include "kit/MusicPanel.h"
#include "input/TavorinMediaPickerDelegate.h"
#include "kit/DraftReopening.h"
#include "kit/EditorLayers.h"
#include "kit/EditorStickerLayers.h"
#include "kit/EditorTextLayers.h"
#include "kit/OptionPanels.h"
#include "kit/PackCategoryStrip.h"
#include "kit/PhotoAdjustments.h"
#include "kit/StoreMatirialDownloadDelegate.h"
#include "kit/ToolScreenInput.h"
#include "kit/WatermarkPicker.h"
#include "model/Draft.h"
#include "model/EditFeatures.h"
#include "model/VideoObject.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/Color.h"
#include "platform/media/AudioRecorder.h"
#include "platform/media/Player.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewDataSource.h"
#include "platform/ui/CollectionViewDelegate.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/GestureRecognizerDelegate.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LiveVideoView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextFieldDelegate.h"
#include "platform/ui/ValueTrackingSlider.h"
#include "platform/ui/ValueTrackingSliderDataSource.h"
#include "platform/ui/ViewController.h"

namespace ui {
class LongPressGestureRecognizer;
class PanGestureRecognizer;
class PinchGestureRecognizer;
class RotationGestureRecognizer;
class CircularProgressView;
}  // namespace ui

namespace imaging {
class Filter;
class MovieSource;
}  // namespace imaging

namespace velta {

class GridView;
class LookupIntensityFilter;
class StoreMatirialDownloadView;
class EditorPackDownload;

class VideoEditorViewController : public ui::ViewController,
                                  public ui::CollectionViewDataSource,
                                  public ui::CollectionViewDelegate,
                                  public ui::GestureRecognizerDelegate,
                                  public ui::ValueTrackingSliderDataSource,
                                  public TavorinMediaPickerDelegate,
                                  public ToolScreenInput,
                                  public DraftReopening,
                                  public TrimmingVideoDelegate,
                                  public VideoObjectUpdating,
                                  public MusicPanelHost,
                                  public WatermarkPicker,
                                  public ui::TextFieldDelegate,
                                  public StoreMatirialDownloadDelegate,
                                  public EditorLayers,  // and the layer tools on it:
                                  public EditorStickerLayers,
                                  public EditorTextLayers {
public:
    static constexpr double kPanelAnimation = 0.2;
    static constexpr double kDraftWriteDelay = 0.1;
    static constexpr double kPlayerRebuildDelay = 0.1;
    static constexpr double kLabelRefreshDelay = 0.5;
    static constexpr double kSlowMotionAddDelay = 0.5;
    static constexpr double kPointsPerSecond = 50;
    static constexpr const char* kErrorText = "Error!";
    static constexpr const char* kSaveFailedText = "Could not save the project.";
    static constexpr const char* kEmptyOutputText = "This project has no picture size to render.";
    static constexpr const char* kBackTitle = "If you go back now, your video edits will be discarded.";
    static constexpr const char* kBackSubtitle = "Click on save project to continue later.";

    VideoEditorViewController();
    ~VideoEditorViewController() override;
    const char* className() const override { return "VideoEditorViewController"; }

    // ---- Inputs, read while the screen loads
    std::vector<std::filesystem::path> arrayVideo;
    std::optional<std::filesystem::path> urlVideo;
    long indexPathRatio = 0;  // the row of the ratio index path
    std::optional<std::filesystem::path> advanceAudioURL;
    std::optional<std::string> advanceAudioName;
    std::shared_ptr<Draft> draft;  // the draft reopened; then the record last written
    void setArrayVideo(const std::vector<std::filesystem::path>& files, int ratioRow) override {
        arrayVideo = files;
        indexPathRatio = ratioRow;
    }
    void setMainURL(const std::filesystem::path& file, bool) override { urlVideo = file; }
    void setDraft(const std::shared_ptr<Draft>& reopened) override { draft = reopened; }

    // ---- Clips
    std::vector<std::shared_ptr<VideoObject>> arrayVideoURLs;
    std::vector<int64_t> arrayVideoTransition;
    int64_t selectedTransition = 1;
    size_t currentPlayingIndex = 0;
    long selectedVideoToManage = -1;
    std::vector<std::shared_ptr<EditFeatures>> arrayTransition;

    // Clip records made from files; a file without a video track is
    // refused (false, nothing added).
    bool initializeVideoObjectFromArray(const std::vector<std::filesystem::path>& files);
    bool initializeVideoObjectFromURL(const std::filesystem::path& file);
    void gotoVideoEditorWithURL(const std::filesystem::path& file, const Picker& picker);
    void addVideoObject(const std::shared_ptr<VideoObject>& clip, const std::shared_ptr<VideoObject>& after) override;
    void updateVideoObject(const std::shared_ptr<VideoObject>& clip, const std::filesystem::path& cropped) override;
    void addVideos();
    void deleteVideo(size_t index);
    void trimVideo(size_t index);
    void speedVideo(size_t index);
    void cropVideo(size_t index);
    // The manage list's reordering: clip items only, onto clip items.
    void moveClip(size_t from, size_t to);
    void showManageVideoOption();
    void doneManageVideoClick();
    void selectManageItem(size_t item);
    void imageSelectionDidFinishWithImage(const PickedMedia& media, const Picker& picker) override;
    void imageSelectionDidFinishWithImages(const std::vector<PickedMedia>& media, const Picker& picker) override;
    void imageSelectionDidCancelByController(const Picker& picker) override;

    // ---- Preview
    media::PlayerPtr videoPlayer;
    std::shared_ptr<ui::LiveVideoView> videoPlayerLayer;
    media::Time chaseTime;
    bool isSeekInProgress = false;
    bool isSeekBarScrollingByUser = false;
    void setupVideoPlayer();
    void setupVideoPlayerLayer(const std::shared_ptr<VideoObject>& clip);
    void playVideoClick();
    void playVideoWithSpeed();
    void pauseVideo();
    void manageVideoProgess(const media::Time& t);
    void videoPlayBackDidFinish();
    void updateTotalTime();
    void updateCurrentTime();
    double getTotalVideoDurationInSecond() const;
    static std::string getFormatedTimeFromSecond(double seconds);
    void stopPlayingAndSeekSmoothlyToTime(const media::Time& t);
    void trySeekToChaseTime();
    void actuallySeekToTime();
    // x of a clip's first seek-strip cell in the strip's content.
    double firstCellX(size_t clip) const;
    void scrollSeekStripTo(double x);
    // The seek strip's scrolling
    void scrollViewWillBeginDragging(ui::ScrollView&) override;
    void scrollViewDidEndDragging(ui::ScrollView&, bool decelerate) override;
    void scrollViewDidEndDecelerating(ui::ScrollView&) override;
    void scrollViewDidScroll(ui::ScrollView&) override;

    // ---- Canvas
    std::vector<RatioRow> arrayRatio;
    size_t selectedRatio = 0;
    foundation::Size finalVideoResoultion;
    std::vector<std::shared_ptr<EditFeatures>> arrayAlignment;
    foundation::Point centerVideoPlayerLayer;
    double videoPlayerRatio = 1;
    foundation::Rect intialStickerBound;
    foundation::Point intialStickerCenter;
    void updateVideoDisplayAccordingToRatioWithAnimation(bool animated);
    void updateRectFrameForAllVideoObjects();
    foundation::Rect getVideoRectFromUrl(const std::filesystem::path& file) const;
    void selectRatio(size_t row);
    void viewRatioSetup();
    void showRatioOption();
    void doneRatioClick();
    void viewAlignmentSetup();
    void showAlignmentOption();
    void doneAlignmentClick();
    void selectAlignment(size_t item);
    void sliderAlignmentValueChanged(ui::TouchPhase phase);
    void rotateVideo();
    void moveVideo(ui::PanGestureRecognizer& pan);
    void pinchVideo(ui::PinchGestureRecognizer& pinch);
    void rotateVideoGesture(ui::RotationGestureRecognizer& rotation);
    static double manageRotationAngle(double radians);
    void manageFrontViewsOfVideo();
    bool shouldRecognizeSimultaneously(ui::GestureRecognizer&, ui::GestureRecognizer&) override { return true; }

    // ---- Tool menu and panels
    std::vector<std::shared_ptr<EditFeatures>> arrayEditFeatures;
    int selectedTab = 0;
    void tapOnBar(int tab);
    void showOptionsForFeatureAtIndexPath(size_t item);
    void showOptionViewWithAnimation(const ui::ViewPtr& panel, const ui::ViewPtr& over) override;
    void hideOptionViewWithAnimation(const ui::ViewPtr& returning, const ui::ViewPtr& panel) override;
    void hideAllOption() override;
    void setControlHidden(bool hidden);
    void changeTitleTo(const std::string& title);
    bool isPanelShown(const ui::ViewPtr& panel) const;
    std::optional<std::string> sliderStringForValue(ui::ValueTrackingSlider& slider, double value) override;
    // Transitions and the clip speed panel
    void viewTransitionSetup();
    void showTransitionOption();
    void doneTransitionClick();
    void selectTransition(size_t type);
    void sliderSpeedValueChanged(ui::TouchPhase phase);
    void btnSpeedResetClick();
    void cancelSpeedClick();
    void applySpeed(double speed);

    // ---- Music and voice recording
    static constexpr double kRecordPanelHeight = 120;
    static constexpr double kCountdownSeconds = 4;
    static constexpr const char* kRecordingName = "Recordeing";
    static constexpr const char* kRecordingFailedText = "The recording failed; your music is unchanged.";
    std::shared_ptr<MusicPanel> music;
    std::shared_ptr<media::AudioRecorder> recorder;
    ui::ViewPtr viewRecord, viewRecordStartStop;
    ui::ButtonPtr btnRecordStartStop, btnDoneRecord;
    ui::LabelPtr lblCountdown;
    void viewMusicSetup();
    void showMusicOption();
    void doneMusicClick();
    void RecordClick();
    void doneRecordClick();
    void recordingStartStop();
    void timerToCloseSelector(foundation::Timer& timer);
    void startRecording();
    void stopRecording();
    bool setUpVoiceRecorder();
    void audioRecorderDidFinishRecording(media::AudioRecorder& finished, bool successfully);
    // A new file name under Documents/MUSIC/RECORDING: the time in seconds since 1970.
    static std::filesystem::path recordingPathAt(const std::filesystem::path& folder, double unixTime);
    // MusicPanelHost
    ui::ViewController* musicScreen() override { return this; }
    double musicProjectSeconds() override { return getTotalVideoDurationInSecond(); }
    double musicPreviewSeconds() override;
    bool isPreviewPlaying() override { return videoPlayer && videoPlayer->rate() != 0; }
    void pausePreview() override { pauseVideo(); }
    void setClipVolume(double volume) override;
    void restartPreviewForMusic() override;
    void musicPanelClosed() override { doneMusicClick(); }
    // ---- Watermark: `btnWaterMark` on the canvas shows the chosen one and
    // opens the panel; its frame is the watermark's place.
    ui::ButtonPtr btnWaterMark, btnDoneWatermark, btnCancelWatermark;
    void viewWatermarkSetup();
    void watermarkClick();
    void doneWatermarkClick();

    // ---- Stickers, texts and the meme caption: the kit's layer tools
    // (EditorLayers and the tools above), answered in VideoEditorLayers.cpp;
    // the caption and the layers' draft records in VideoEditorCaption.cpp.
    ui::TextFieldPtr textFieldMeme;  // the meme caption: on the canvas only while shown
    void memeSetup();
    void addMemeToVideo();
    void memeMove(ui::GestureRecognizer& gesture);
    // Keeps the caption on the canvas after the canvas changed its size.
    void rearrangeMeme();
    bool isMemeShown() const;
    bool textFieldShouldReturn(ui::TextField& field) override;
    // What the layer tools ask of this editor
    EditorLayers& layers() override { return *this; }
    std::shared_ptr<ui::ViewController> layerController() override { return shared_from_this(); }
    ui::View& layerCanvas() override { return *viewMain; }
    void raiseFrontViews() override { manageFrontViewsOfVideo(); }
    Guides layerGuides() override;
    std::shared_ptr<ui::CollectionView> makeLayerStrip(foundation::Rect frame, foundation::Size itemSize) override;
    ui::ViewPtr addLayerPanel(double height, const std::string& title) override;
    bool isLayerPanelOpen(const ui::ViewPtr& panel) const override { return isPanelShown(panel); }
    void parkLayerPanel(const ui::ViewPtr& panel) override { panels_.park(panel); }
    void resizeLayerPanel(const ui::ViewPtr& panel, double height) override;
    ui::ViewPtr layerToolMenu() override { return viewBottom; }
    void setLayerBarHidden(bool hidden) override { setControlHidden(hidden); }
    void showToolTitle(const std::string& title) override { changeTitleTo(title); }
    void openFontStore() override;

    // ---- Colour filter and adjustments (VideoEditorFilter.cpp). The packs
    // read "BRIGHT", "COLOR", the installed packs, the others, "STORE";
    // the chosen filter is (row, pack), row 0 meaning none. The preview
    // runs the clip through the ten adjustments and the lookup while any
    // of them changes the picture; a lookup picture that does not decode
    // leaves the clip unchanged. A reopened draft whose pack is gone comes
    // back without a filter.
    static constexpr double kFilterIntensityStart = 0.75;
    static constexpr double kFilterPanelHeight = 216;
    static constexpr double kAdjustPanelHeight = 150;
    PackCategoryStrip::List arrayFilterCategory;
    size_t selectedFilterCategory = 0;
    ui::IndexPath indexPathSelectedFilter{0, 0};
    bool isFilterApplied = false;
    graphics::ImagePtr lutImageForFilter;
    PhotoAdjustments adjustValues;  // valueBrightness .. valueTint; the rest stay neutral
    size_t selectedIndexAdjust = 0;
    ui::ViewPtr viewFilter, viewFilterIntensity, viewAdjust;
    std::shared_ptr<ui::CollectionView> collectionVwFilterCategory, collectionVwFilters, collectionVwAdjust;
    std::shared_ptr<ui::ValueTrackingSlider> sliderFilterIntensity, sliderAdjust;
    std::shared_ptr<StoreMatirialDownloadView> btnFilterDownload;
    // The adjustment rows of this editor, as rows of the kit's table.
    static const std::vector<size_t>& adjustRows();
    void viewFilterSetup();
    void showFilterOption();
    void doneFilterClick();
    void filterIntensityClick();
    void doneFilterIntensityClick();
    void sliderFilterIntenstyChanged();
    void selectFilterCategory(size_t row);
    void selectFilter(size_t row);
    void viewAdjustSetup();
    void showAdjustOption();
    void doneAdjustClick();
    void selectAdjust(size_t row);
    void sliderAdjustValueChanged();
    bool isAdjustChanged() const;
    // The preview chain of the clip view (none while nothing changes the picture).
    void applyEffectsToVideoPlayer(const std::shared_ptr<VideoObject>& clip, double intensity);
    const std::shared_ptr<LookupIntensityFilter>& previewLookup() const { return previewLookup_; }
    // ---- Background (VideoEditorBackground.cpp): "BLUR" (a blurred,
    // aspect-filled copy of the playing clip behind it, the canvas white),
    // "COLOR" (the colour sheet, then the palette), "BASIC", the installed
    // pattern packs, the others, "STORE". A pattern is tiled at the size
    // slider's scale. A draft's pattern whose pack is gone keeps its
    // picture (read from the stored path) with no category chosen.
    static constexpr double kBlurStart = BlurredClipChain::kRadiusStart, kBlurMinimum = BlurredClipChain::kRadiusMinimum,
                            kBlurMaximum = BlurredClipChain::kRadiusMaximum;
    static constexpr double kSizeStart = 2, kSizeMinimum = 1, kSizeMaximum = 6;
    PackCategoryStrip::List arrayBackgroundCategory;
    size_t selectedBackgroundCategory = 1;
    std::optional<ui::IndexPath> indexPathSelectedBackground;  // nothing: no item chosen
    graphics::ImagePtr patternImage;
    bool isBlurBackgroundSelected = false;
    ui::ViewPtr viewBackground, viewBackgroundSize;
    std::shared_ptr<ui::CollectionView> collectionVwBackgroundCategory, collectionVwBackgrounds;
    std::shared_ptr<ui::ValueTrackingSlider> sliderBackgroundBlur, sliderBackgroundSize;
    std::shared_ptr<StoreMatirialDownloadView> btnBackgroundDownload;
    std::shared_ptr<ui::LiveVideoView> blurPlayerLayer;
    void viewBackgroundSetup();
    void showBackgroundOption();
    void doneBackgroundClick();
    void selectBackgroundCategory(size_t row);
    void selectBackgroundItem(size_t row);
    void canvasColourPicked(const graphics::Color& colour);
    void sliderBlurValueChanged(ui::TouchPhase phase);
    void sliderBackgroundSizeChanged();
    void setUpBlurPlayerLayer(const std::shared_ptr<VideoObject>& clip, double intensity);
    void removeBlurBackground();
    void downloadBackground();
    // The tiled picture the canvas shows (none without a pattern).
    graphics::ImagePtr patternTile() const;

    // ---- Pack downloads and store links (VideoEditorPackDownloads.cpp)
    std::shared_ptr<EditorPackDownload> packDownload;  // made with the progress overlay
    ui::ViewPtr processingView;
    std::shared_ptr<ui::CircularProgressView> circleProgress;
    void storeMatirialDownloadClicked(const std::shared_ptr<StickerClass>& pack) override;
    void downloadFilter();
    void manageDownloadOption(const std::shared_ptr<StickerClass>& pack);
    void stopDownload();
    void goToStoreFilter();
    void goToStoreBorder();

    // ---- Leaving
    void saveClick();
    void backClick();
    bool saveCurrentState();
    graphics::ImagePtr getVideoThumb();
    // The output size as handed over; nullopt when empty.
    std::optional<foundation::Size> handedOverResolution() const;

    // ---- Outlets
    ui::ViewPtr viewMain, viewBottom, viewCenter, viewTopBar;
    ui::LabelPtr lblTitle, lblCurrentTime, lblTotalTime;
    ui::ButtonPtr btnSave, btnBack, btnHelp, btnPlayPause;
    std::vector<ui::ButtonPtr> tabButtons;
    ui::ViewPtr tabMarker;
    std::shared_ptr<ui::CollectionView> collectionVw, collectionVwSeekBar, collectionVwManageVideo, collectionVwRatio,
        collectionVwAlignment, collectionVwTransition;
    ui::ImageViewPtr seekIndicator;
    ui::ViewPtr viewManageVideo, viewRatio, viewAlignment, viewTransition, viewSpeed;
    std::shared_ptr<ui::ValueTrackingSlider> sliderAlignment, sliderAnimationDuration, sliderSpeed;
    ui::ViewPtr viewAlignHorizontal, viewAlignVerticle;
    std::shared_ptr<GridView> gridView;

    // Lists (public: the tests drive them as the lists do)
    int numberOfSections(ui::CollectionView& view) override;
    int numberOfItems(ui::CollectionView& view, int section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItem(ui::CollectionView& view, ui::IndexPath path) override;
    void didSelectItem(ui::CollectionView& view, ui::IndexPath path) override;
    bool canMoveItem(ui::CollectionView& view, ui::IndexPath path) override;
    ui::IndexPath targetIndexPathForMove(ui::CollectionView& view, ui::IndexPath original,
                                         ui::IndexPath proposed) override;
    void moveItem(ui::CollectionView& view, ui::IndexPath from, ui::IndexPath to) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;

    std::optional<foundation::Size> sizeForItem(ui::CollectionView& view, ui::CollectionViewLayout&,
                                                ui::IndexPath path) override;
    std::optional<foundation::EdgeInsets> insetForSection(ui::CollectionView& view, ui::CollectionViewLayout&,
                                                          int section) override;
    std::optional<double> minimumLineSpacingForSection(ui::CollectionView& view, ui::CollectionViewLayout&,
                                                       int section) override;

private:
    OptionPanels panels_;
    media::Player::ObserverId timeObserver_ = 0, cutObserver_ = 0;
    bool playerBuilt_ = false;
    std::weak_ptr<VideoObject> playerClip_;  // the clip the player was built for
    std::optional<std::filesystem::path> playerFile_;  // and the file it plays
    std::shared_ptr<ui::LongPressGestureRecognizer> manageLongPress_;
    double clipVolume_ = 1;  // the clips' sound, given to every new player
    std::shared_ptr<foundation::Timer> recordTimer_;
    double recordAt_ = 0;  // the run loop's time the countdown ends
    std::optional<MusicPanel::MusicState> musicBeforeRecording_;

    std::shared_ptr<VideoEditorViewController> self();
    template <typename F>
    void later(double seconds, F&& step);
    void onTap(const ui::ButtonPtr& button, void (VideoEditorViewController::*action)());
    // Building the screen
    void buildTopBar(ui::View& root);
    void buildCanvas(ui::View& root);
    void buildSeekStrip(ui::View& root);
    void buildMenu(ui::View& root);
    void buildManagePanel();
    void buildRatioPanel();
    void buildAlignmentPanel();
    void buildTransitionPanel();
    void buildSpeedPanel();
    void buildMusicPanels();
    void buildRecordPanel();
    void resetRecordButton();
    // Leaving the editor ends a countdown and stops a recording (it becomes the music).
    void endRecordingOnLeaving();
    void buildWatermarkPanel();
    ui::ViewPtr makePanel(double height, const std::string& title, void (VideoEditorViewController::*done)());
    std::shared_ptr<ui::CollectionView> makeStrip(foundation::Rect frame);
    void parkPanel(const ui::ViewPtr& view) { panels_.park(view); }
    void viewSetup();
    void viewManageVideoSetup();
    void startProject();
    void resumeDraft();
    void titled(const std::string& title);
    // Clips
    std::shared_ptr<VideoObject> makeClip(const std::filesystem::path& file);
    void updateTransitionDurationLimit();
    void reloadClipViews();
    void handleLongPress(ui::LongPressGestureRecognizer& press);
    void openClipScreen(const char* identifier, size_t index, bool speed);
    void addPickedFile(const PickedMedia& media, const Picker& picker);
    // Preview
    void removePlayerObservers();
    void rebuildPlayerIfStale();
    std::shared_ptr<ui::CollectionViewCell> seekCell(ui::CollectionView& view, ui::IndexPath path);
    void requestSeekThumbnail(const std::shared_ptr<ui::CollectionViewCell>& cell, ui::IndexPath path);
    double seekCellWidth(ui::IndexPath path) const;
    // Cells
    std::shared_ptr<ui::CollectionViewCell> menuCell(ui::CollectionView& view, ui::IndexPath path);
    std::shared_ptr<ui::CollectionViewCell> manageCell(ui::CollectionView& view, ui::IndexPath path);
    std::shared_ptr<ui::CollectionViewCell> ratioCell(ui::CollectionView& view, ui::IndexPath path);
    std::shared_ptr<ui::CollectionViewCell> alignmentCell(ui::CollectionView& view, ui::IndexPath path);
    std::shared_ptr<ui::CollectionViewCell> transitionCell(ui::CollectionView& view, ui::IndexPath path);
    double centredInset(double count, double width) const;
    // Canvas
    void placeClipView(const std::shared_ptr<VideoObject>& clip);
    void recordClipView(VideoObject& clip);
    // Watermark
    std::shared_ptr<ui::ViewController> watermarkController() override { return shared_from_this(); }
    void showWatermark(const graphics::ImagePtr& picture) override;
    // Layers
    void buildLayerTools();
    void setupLayerTools();
    void restoreLayersFromDraft();
    bool saveLayersToDraft(const std::filesystem::path& folder, class VideoEditor& editor);
    // Closes a selected text or sticker as their Done buttons do.
    void closeLayerSelection();
    void resetMemeField();
    // The layer strips' answers; nothing for another strip.
    std::optional<int> layerStripCount(ui::CollectionView& view);
    // Colour tools
    std::shared_ptr<imaging::MovieSource> previewSource_;
    std::vector<std::shared_ptr<imaging::Filter>> previewAdjusters_;
    std::shared_ptr<LookupIntensityFilter> previewLookup_;
    std::shared_ptr<imaging::MovieSource> blurSource_;
    std::vector<std::shared_ptr<imaging::Filter>> blurAdjusters_;
    std::shared_ptr<LookupIntensityFilter> blurLookup_;
    std::shared_ptr<ClipBlurFilter> blurFilter_;
    void buildBackgroundPanel();
    void restoreBackgroundFromDraft();
    void showPattern();
    void endBlurChain();
    std::optional<int> backgroundStripCount(ui::CollectionView& view);
    std::shared_ptr<ui::CollectionViewCell> backgroundStripCell(ui::CollectionView& view, ui::IndexPath path);
    bool backgroundStripSelect(ui::CollectionView& view, size_t item);
    void buildFilterPanels();
    void buildAdjustPanel();
    void reloadFilterList();
    void restoreFilterFromDraft();
    void loadLookupForChoice();
    void endPreviewChain();
    bool needsColourChain() const;
    void resumePreview();
    void packInstalled(const std::shared_ptr<StickerClass>& pack);
    void goToStoreSection(uint64_t sectionType);
    std::optional<int> colourStripCount(ui::CollectionView& view);
    std::shared_ptr<ui::CollectionViewCell> colourStripCell(ui::CollectionView& view, ui::IndexPath path);
    bool colourStripSelect(ui::CollectionView& view, size_t item);
    std::optional<foundation::Size> colourStripItemSize(ui::CollectionView& view);
    // Leaving
    void fillShareScreen(class ShareViewController& share, const graphics::ImagePtr& thumb);
    bool fillDraft(const std::filesystem::path& folder, Draft& record);
};

// Runs `step` on the editor after `seconds`, unless the editor is gone.
template <typename F>
void VideoEditorViewController::later(double seconds, F&& step) {
    std::weak_ptr<VideoEditorViewController> weak = self();
    foundation::RunLoop::main().after(seconds, [weak, step = std::forward<F>(step)]() mutable {
        if (auto me = weak.lock()) step(*me);
    });
}

}  // namespace velta
