#pragma once
// The video collage editor: up to nine photos and clips, one in each cell
// of a frame layout on the canvas `viewMain`, the clips played side by
// side under one play/pause button.
//
// Storyboard "FreeCollage", identifier "VideoCollageViewController". The
// collage picker hands over its picks and the chosen layout
// (VideoCollageInput); the drafts lists hand over a type-3 draft
// (DraftReopening). Both show "Processing.." before pushing; the screen
// hides it once its cells are laid out.
//
// Loading turns the items into cell records one after another: a photo is
// fetched at the screen's pixel size, a clip is re-encoded into a working
// copy in Documents/VIDEOS (PickedVideoExport: its name is drawn again
// while taken). An item that yields no cell stops the load with "Error!"
// and shows no cell; back then leaves at once.
//
// A reopened draft pairs each library item with the record it was saved
// from: a record whose item is gone drops its cell (its place in the
// layout shows the background) and a toast names how many; when none is
// left the screen says "Error!" and goes back. The draft's zoom and offset
// of each cell come back once, at opening, from that cell's own record.
//
// Cell i's container has the tag 1000 + i in `viewMain`; its first subview
// is a scroll view over the media at its upright size (photos in points,
// clips in pixels, never capped), so the share screen's export crops the
// same region the cell shows. Each clip cell plays through a live video
// view that asks for frames no larger than it shows them.
//
// The players and live views are the screen's (CellPlayback, beside each
// record); the records hold only what the export and the draft need.
//
// Save hands the collage to the share screen and writes the project draft
// 0.1 s later; back offers "Save Project" (write and leave) or "Discard",
// and with no cell at all simply leaves. A draft keeps each cell as a
// Photo record with the layout frame it takes; the screen keeps the record
// a write returns, so later writes replace that draft.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editors/collage/CollageCollectionViewLayoutDelegate.h"
#include "kit/DraftReopening.h"
#include "kit/OptionPanels.h"
#include "input/TavorinMediaPickerDelegate.h"
#include "kit/VideoCollageInput.h"
#include "model/CollageObject.h"
#include "model/Draft.h"
#include "model/EditFeatures.h"
#include "model/Photo.h"
#include "platform/graphics/Image.h"
#include "platform/media/Player.h"
#include "platform/photos/Asset.h"
#include "platform/ui/Button.h"
#include "platform/ui/CircularProgressView.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewDataSource.h"
#include "platform/ui/CollectionViewDelegate.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Label.h"
#include "platform/ui/LiveVideoView.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ValueTrackingSlider.h"
#include "platform/ui/ValueTrackingSliderDataSource.h"
#include "platform/ui/ViewController.h"

namespace velta {

class PickedVideoExport;
class StickerClass;
class EditorPackDownload;
class VideoCollageBackground;
class VideoCollageFilter;
class VideoCollageLayers;
class VideoCollageCellAnswers;
class Collage;
class MusicPanel;
class VideoCollageMusicHost;
class ShareViewController;

// What shows and plays one cell; kept out of the record.
struct CellPlayback {
    size_t slot = 0;                      // the layout frame the cell takes
    std::shared_ptr<Photo> record;        // a reopened draft's record of the cell
    std::filesystem::path draftFile;      // a reopened draft's own file of the cell (movie or picture)
    media::PlayerPtr player;              // clip cells
    ui::LiveVideoViewPtr videoView;       // clip cells: the live picture
    std::shared_ptr<ui::ScrollView> scroll;
    ui::ViewPtr content;                  // the scroll view's zoomed view
};

class VideoCollageViewController : public ui::ViewController,
                                   public ui::CollectionViewDataSource,
                                   public ui::CollectionViewDelegate,
                                   public ui::ValueTrackingSliderDataSource,
                                   public CollageCollectionViewLayoutDelegate,
                                   public VideoCollageInput,
                                   public DraftReopening {
public:
    static constexpr double kPanelAnimation = 0.2;
    static constexpr double kRatioAnimation = 0.25;
    static constexpr double kCellBorder = 5;
    static constexpr double kDraftWriteDelay = 0.1;
    static constexpr double kMaximumZoom = 2;
    static constexpr uint64_t kMenuType = 3;
    static constexpr const char* kErrorText = "Error!";
    static constexpr const char* kSaveFailedText = "Could not save the project.";
    static constexpr const char* kNothingToSaveText = "The collage has no photo or video to save.";
    static constexpr const char* kTooShortText = "The video is too short to save.";
    static constexpr const char* kWho = "Video collage";  // for the not-available notices

    VideoCollageViewController();
    ~VideoCollageViewController() override;
    const char* className() const override { return "VideoCollageViewController"; }

    // ---- Inputs, read while the screen loads
    std::shared_ptr<Draft> draft;
    std::vector<photos::AssetPtr> assets;      // the items, in cell order
    std::vector<std::string> arrSelectedFrames;  // the layout, one frame string per cell
    void setAssets(const std::vector<photos::AssetPtr>& list) override { assets = list; }
    void setArrSelectedFrames(const std::vector<std::string>& frames) override { arrSelectedFrames = frames; }
    void setDraft(const std::shared_ptr<Draft>& reopened) override { draft = reopened; }

    // ---- Cells
    std::vector<std::shared_ptr<CollageObject>> arrayVideoURLs;  // in cell order
    std::vector<CellPlayback> cellPlayback;                      // beside each record
    std::vector<foundation::Rect> arrayLayoutFrames;             // canvas points, one per layout frame
    std::vector<std::vector<std::string>> arrayLayout;           // the layouts offered
    int selectedFrame_space = 0;
    size_t selectedRatio = 0;
    foundation::Size videoOutputResolution{720, 720};
    std::shared_ptr<ui::ScrollView> selectedView;
    EditFeatures::List arrayEditFeatures;
    std::shared_ptr<VideoCollageLayers> canvasLayers;  // the text and sticker layers and their panels
    bool isLoaded() const { return loaded_; }
    bool loadFailed() const { return loadFailed_; }

    // ---- Outlets
    ui::ViewPtr viewVideo;  // the canvas area
    ui::ViewPtr viewMain;   // the canvas
    ui::LabelPtr lblTitle;
    ui::ButtonPtr btnBack, btnSave, btnPlayPause, btnSpacing, btnShuffle;
    ui::ViewPtr viewBottom;
    std::shared_ptr<ui::CollectionView> collectionVw;
    ui::ViewPtr viewRatio;
    std::shared_ptr<ui::CollectionView> collectionVwRatio;
    ui::ViewPtr viewLayout;
    std::shared_ptr<ui::CollectionView> collectionVwLayout;
    ui::ViewPtr viewLayoutSetting;
    std::shared_ptr<ui::ValueTrackingSlider> sliderLayoutWidth, sliderLayoutRadius, sliderLayoutShadow;

    // ---- Loading (VideoCollageLoading.cpp)
    // The items to load (the picks, at most nine), each in its own slot.
    void processAssets();
    void getVideoUrlFromAsset(const photos::AssetPtr& asset,
                              std::function<void(std::shared_ptr<CollageObject>)> completion);
    static std::shared_ptr<CollageObject> getCollageObjectFromFile(const std::filesystem::path& file,
                                                                   const photos::AssetPtr& asset);
    static std::shared_ptr<CollageObject> getCollageObjectFromPicture(const graphics::ImagePtr& picture,
                                                                      const photos::AssetPtr& asset);
    // The greatest length among the cells, in seconds.
    double getTotalVideoDurationInSecond() const;

    // ---- Canvas (VideoCollageCanvas.cpp)
    void updateVideoDisplayAccordingToRatioWithAnimation(bool animated);
    void updateUserInterface();
    void setScrollViewZoom(ui::ScrollView& scroll);
    ui::ViewPtr cellContainer(size_t index) const;
    void changeSpacing();
    void shuffleClick();
    void doubleTap(size_t index);
    void selectRatio(size_t row);
    void selectLayout(size_t index);
    void sliderLayoutWidthValueChanged();
    void sliderLayoutCornerValueChanged();
    void showRatio();
    void showLayout();
    void showLayoutSetting();
    void hideAllOption();
    bool isPanelShown(const ui::ViewPtr& panel) const { return panels_.isShown(panel); }

    // ---- Swapping two cells by dragging one onto the other (VideoCollageSwap.cpp)
    void handleImageMove(ui::GestureRecognizer& gesture);
    // A floating picture of `container` for the drag.
    ui::ViewPtr copyOfView(const ui::View& container);
    // The cell container under `point` (canvas points), or nothing.
    ui::ViewPtr cellUnder(foundation::Point point) const;
    void swapCells(size_t from, size_t to);

    // ---- Players (VideoCollagePlayers.cpp)
    void initializeVideoPlayer();
    void playpause();
    void playAllVideoPlayer();
    void pauseAllVideoPlayer();
    void resetAllVideoPlayer();
    bool isVideoPlaying() const;
    void videoPlayBackDidFinish(const media::PlayerItemPtr& item);

    // ---- Menu and back (VideoCollageViewController.cpp)
    void viewSetupBottom();
    void selectMenuItem(size_t index);
    void backClick();
    // ---- Save and the project draft (VideoCollageSaving.cpp)
    void saveClick();
    // Writes the draft; false (after saying so) when nothing was stored.
    bool saveCurrentState();
    std::shared_ptr<Collage> collageRecord() const;
    bool isSave = false;  // the draft is written after Save: the screen stays

    // ---- The selected cell's tools: the Adjust panel (VideoCollageCellTools.cpp)
    EditFeatures::List arrayAdjust;
    ui::ViewPtr viewAdjust, viewAdjustVideoVolume;
    std::shared_ptr<ui::CollectionView> collectionVwAdjust;
    std::shared_ptr<ui::ValueTrackingSlider> sliderAdjustVideoVolume;
    void setupAdjust();
    void showAdjustIsVideo(bool isVideo);
    void hideAdjust();
    void collectionVwAdjustDidSelect(size_t row);
    std::shared_ptr<ui::CollectionViewCell> adjustCell(ui::CollectionView& view, ui::IndexPath path);
    void showAdjustVideoVolume();
    void hideAdjustVideoVolume();
    void sliderAdjustVideoVolumeChanged(double value, ui::TouchPhase phase);
    // The selected cell's index in arrayVideoURLs, if a cell is selected.
    std::optional<size_t> selectedCellIndex() const;
    void imageSelectionDidFinishWithImage(const PickedMedia& media);
    void imageSelectionDidCancel();
    void cropDidFinishWithImage(const graphics::ImagePtr& cropped);
    void cropDidCancel();
    void updateVideoObject(const std::shared_ptr<CollageObject>& cell, const std::filesystem::path& cropped);
    void trimCompletedForCollageobject(const std::shared_ptr<CollageObject>& cell);
    // Every cell built again from its record; the text and sticker layers stay.
    void rebuildCells();

    // ---- The music panel (VideoCollageMusic.cpp)
    std::shared_ptr<MusicPanel> music;  // built once the cells are loaded
    void setupMusic();
    void showMusic();
    void hideMusic();
    // While a song is set, the panel's clip sound is every clip player's volume.
    void applyMusicClipVolume();
    void handMusicTo(ShareViewController& share) const;
    void putMusicIn(Collage& collage) const;
    std::shared_ptr<VideoCollageMusicHost> musicHost_;

    // ---- Background and cell filter panels, pack downloads (VideoCollageBackground.cpp, VideoCollageFilter.cpp)
    std::shared_ptr<VideoCollageBackground> background;
    std::shared_ptr<VideoCollageFilter> filter;
    void hideBackground();
    void hideFilter();
    void manageDownloadOption(const std::shared_ptr<StickerClass>& pack);
    void goToStoreFilter();
    void goToStoreBorder();

    // ---- Lists, scroll views and sliders
    int numberOfItems(ui::CollectionView& view, int section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItem(ui::CollectionView& view, ui::IndexPath path) override;
    void didSelectItem(ui::CollectionView& view, ui::IndexPath path) override;
    std::optional<foundation::Size> sizeForItem(ui::CollectionView& view, ui::CollectionViewLayout&,
                                                ui::IndexPath path) override;
    foundation::Rect collectionViewRectForItemAtIndexPath(ui::CollectionView& view, ui::IndexPath path) override;
    std::shared_ptr<ui::View> viewForZooming(ui::ScrollView& scroll) override;
    std::optional<std::string> sliderStringForValue(ui::ValueTrackingSlider& slider, double value) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

private:
    std::shared_ptr<VideoCollageViewController> self();
    // Building (VideoCollageViewController.cpp)
    void buildTitleBar(ui::View& root);
    void buildCanvas(ui::View& root);
    void buildMenu(ui::View& root);
    ui::ViewPtr buildPanel(double height, const std::string& title, void (VideoCollageViewController::*close)());
    void adopt(const std::shared_ptr<ui::CollectionView>& strip);
    std::shared_ptr<ui::CollectionViewCell> menuCell(ui::CollectionView& view, ui::IndexPath path);
    // Loading
    void resumeDraft();
    // One step of the loading chain: the next item, or the end of loading.
    void loadNextItem();
    void failLoading(const std::string& why);
    void finishLoading();
    void restoreDraftSettings();
    void giveEveryCellAFrame();
    void requestPhoto(const photos::AssetPtr& asset, std::function<void(std::shared_ptr<CollageObject>)> completion);
    void prepareHandOff();
    std::shared_ptr<CollageObject> cellFromDraftFile(const CellPlayback& place, const photos::AssetPtr& asset);
    // Canvas (VideoCollageCanvas.cpp)
    void buildRatioPanel();
    void buildLayoutPanel();
    void buildLayoutSettingPanel();
    void setupRatio();
    void setupLayout();
    void hideRatio();
    void hideLayout();
    void hideLayoutSetting();
    void buildCell(size_t index);
    ui::ViewPtr makeCellContent(size_t index);
    foundation::Rect cellFrame(size_t index) const;
    void fitCell(size_t index, bool fromRecord);
    void applyCorners();
    std::shared_ptr<ui::CollectionViewCell> ratioCell(ui::CollectionView& view, ui::IndexPath path);
    std::shared_ptr<ui::CollectionViewCell> layoutCell(ui::CollectionView& view, ui::IndexPath path);
    std::shared_ptr<ui::CollectionViewCell> previewCell(ui::CollectionView& view, ui::IndexPath path);
    // Players
    void setPlayButtonSelected(bool selected);

    friend class VideoCollageBackground;
    friend class VideoCollageFilter;
    std::shared_ptr<EditorPackDownload> packDownload_;
    ui::ViewPtr processingView_;
    std::shared_ptr<ui::CircularProgressView> circleProgress_;
    OptionPanels panels_;
    foundation::Rect canvasArea_;
    std::vector<photos::AssetPtr> pending_;  // what the load turns into cells, in cell order
    std::vector<CellPlayback> pendingPlaces_;
    std::shared_ptr<PickedVideoExport> export_;
    std::shared_ptr<VideoCollageCellAnswers> cellAnswers_;  // the cell tools' answers from other screens
    size_t missingItems_ = 0;
    size_t loadIndex_ = 0;                     // the item of pending_ loading now
    std::vector<std::string> unreadableItems_;  // the names of items that gave no cell
    bool loaded_ = false;
    bool loadFailed_ = false;
    bool leaveOnAppear_ = false;
    bool draftZoomPending_ = false;
    // The drag in progress
    foundation::Point initialTouchLocation;
    ui::ViewPtr initialView, movingView;
    foundation::Rect initialRect;
    foundation::Point initialCenter;
};

}  // namespace velta
