#pragma once
// The app's own photo and video picker: the photo library's albums, the
// items of one album in a grid, one pick or an ordered set of picks within
// the configured limits, downloads of items not stored on this device,
// re-encoded copies of picked videos (Documents/VIDEOS/lowQuality-N.mov),
// the drafts of the matching editor, and for single photo picks the
// free-photo search tile.
//
// Presenters make the storyboard "TavorinMediaPicker"'s initial controller
// (a navigation controller whose top controller is the picker), set the
// configuration and `deletage` on the picker, and present the navigation
// controller over full screen. The picker answers through
// TavorinMediaPickerDelegate and never dismisses itself. It holds its
// delegate strongly.
//
// Single-pick mode: minimumNoOfImages 1 (0 is raised to 1 when shown) and
// maximumNoOfImages 0: the tap delivers. Any other combination is
// multi-pick mode, ended by Done.
//
// Failures are never answered as success: an export that fails shows
// "The video could not be prepared.", stops the progress ring and sends
// nothing; Done never sends an empty list.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "input/SearchUnsplashDelegate.h"
#include "input/TavorinMediaPickerDelegate.h"
#include "platform/foundation/RunLoop.h"
#include "platform/media/ExportSession.h"
#include "platform/photos/AssetCollection.h"
#include "platform/photos/ImageManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/CircularProgressView.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewDataSource.h"
#include "platform/ui/CollectionViewDelegate.h"
#include "platform/ui/FilePickingScreen.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/WaterfallLayout.h"

namespace velta {

class Draft;
class PickedVideoExport;

class TavorinMediaPickerController : public ui::ViewController,
                                     public ui::CollectionViewDataSource,
                                     public ui::CollectionViewDelegate,
                                     public ui::TableViewDataSource,
                                     public ui::TableViewDelegate,
                                     public ui::WaterfallLayoutDelegate,
                                     public ui::FilePickingScreen,
                                     public SearchUnsplashDelegate {
public:
    static constexpr const char* kStoryboard = "TavorinMediaPicker";
    static constexpr const char* kIdentifier = "TavorinMediaPickerController";
    const char* className() const override { return "TavorinMediaPickerController"; }

    TavorinMediaPickerController();
    ~TavorinMediaPickerController() override;

    // ---- Configuration, set by the presenter before showing the picker.
    int64_t mediaType = 0;               // 0 all media, 1 photos, 2 videos
    uint64_t minimumNoOfImages = 0;      // raised to 1 each time it is shown
    uint64_t maximumNoOfImages = 0;      // 0: no upper bound
    bool isForEdit = false;
    bool isDraftAvailable = false;
    bool shouldDismissAutomatically = false;
    std::shared_ptr<TavorinMediaPickerDelegate> deletage;
    void setDeletage(std::shared_ptr<TavorinMediaPickerDelegate> d) { deletage = std::move(d); }
    // The presenter's purpose tag ("ImageEditor", "VideoEditor" ...); the
    // picker never reads it.
    std::string accessibilityValue;

    // ---- Working state.
    std::vector<photos::AssetCollectionPtr> arrayAlbums;
    std::vector<photos::AssetPtr> arrayVideos;    // the shown album's items
    std::vector<photos::AssetPtr> arraySelected;  // the picks, in pick order
    std::vector<PickedMedia> arrayFinal;          // what Done builds
    std::vector<std::shared_ptr<Draft>> arrayDraft;
    bool shouldShowSearch = false;
    photos::ImageRequestID requestID = photos::kInvalidImageRequestID;
    std::shared_ptr<media::ExportSession> exporter;
    bool isStatusBarHidden = false;

    // ---- Outlets.
    std::shared_ptr<ui::View> viewTop;
    std::shared_ptr<ui::Label> lblTitle;
    std::shared_ptr<ui::Button> btnBack;
    std::shared_ptr<ui::View> viewTabs;
    std::shared_ptr<ui::Button> btnAlbum;   // the album tab; shows the album's title and arrow
    std::shared_ptr<ui::Button> btnDrafts;  // the Drafts tab
    std::shared_ptr<ui::Button> btnSearch;  // always hidden: the grid's tile opens the search
    std::shared_ptr<ui::CollectionView> collectionView;       // the album grid
    std::shared_ptr<ui::CollectionView> collectionViewDraft;  // the drafts grid
    std::shared_ptr<ui::WaterfallLayout> draftLayout;
    std::shared_ptr<ui::Label> lblInstruction;                // drafts tab only
    std::shared_ptr<ui::Button> btnAllDrafts;                 // drafts tab: the drafts sheet
    std::shared_ptr<ui::TableView> tblAlbums;
    std::shared_ptr<ui::Button> btnDim;
    std::shared_ptr<ui::View> viewDone;  // the Done bar
    std::shared_ptr<ui::Button> btnDone;
    std::shared_ptr<ui::View> viewProgress;
    std::shared_ptr<ui::Label> lblProgress;  // "Downloading..." or "Processing..."
    std::shared_ptr<ui::CircularProgressView> circleProgress;
    double conDoneBottom = 0;         // 0 shown, -150 out of view
    double conTblAlbumsHeight = 0;    // 0 closed
    double conInstructionHeight = 20;
    bool isDraftTabSelected = false;

    // ---- Actions.
    void backClick();
    void doneClick();
    void tapAlbum();
    void tapDraft();
    void tapSearch();
    // The free-photo search's answers: a picture goes on to the delegate as
    // imageSelectionDidFinishWithUIImage; a cancel pops back to the grid.
    void searchingDidCompleteWithImage(const graphics::ImagePtr& image, SearchUnSplashViewController&) override;
    void searchingDidCancelWithController(SearchUnSplashViewController&) override;
    void cancelDownloading();
    void deSelectImage(int tag);
    void resumeEditingWithLastSavedDraft();
    void gotoDraftViewController();
    static std::string getFormatedTimeFromSecond(double seconds);
    static void addGradientBackgroundToView(ui::View& view);

    // ---- Modes and rules.
    bool isSinglePickMode() const { return minimumNoOfImages == 1 && maximumNoOfImages == 0; }
    bool isDoneEnabled() const;
    // The draftType this picker lists (99, which no draft has, for all media).
    uint64_t draftTypeForMediaType() const;
    // Items of the grid: the assets, plus the search tile first when shown.
    int gridItemCount() const;
    // The asset at a grid item, or nullptr (the tile, or out of range).
    photos::AssetPtr assetAtItem(int item) const;
    bool isExporting() const { return exporting_ != nullptr; }
    // Whether the ring still follows an export's progress.
    bool isProgressTimerRunning() const { return progressTimer_ && progressTimer_->isValid(); }
    // Lists the albums again and shows the remembered album's items (what
    // each showing does; a presenter that was just granted access calls it).
    void reloadLibrary();

    // ---- ui::FilePickingScreen (scripts pick by file).
    ui::ViewPtr viewForPickingFile(const std::filesystem::path& file) override;
    ui::ViewPtr finishPickingButton() override;
    bool isBusyPicking() const override;

    // ---- Collection and table views.
    int numberOfItems(ui::CollectionView& view, int section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItem(ui::CollectionView& view, ui::IndexPath path) override;
    void didSelectItem(ui::CollectionView& view, ui::IndexPath path) override;
    std::optional<foundation::Size> sizeForItem(ui::CollectionView& view, ui::CollectionViewLayout& layout,
                                                ui::IndexPath path) override;
    double heightForItem(ui::CollectionView& view, ui::WaterfallLayout& layout, ui::IndexPath path) override;
    int numberOfRows(ui::TableView& view, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& view, ui::IndexPath path) override;
    void didSelectRow(ui::TableView& view, ui::IndexPath path) override;

    static constexpr double kTopBarHeight = 110;
    static constexpr double kDoneHiddenBottom = -150;
    static constexpr double kListDuration = 0.25;
    static constexpr double kProgressTick = 0.1;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;

private:
    std::shared_ptr<TavorinMediaPickerController> self();
    void buildLayout(foundation::Size size);
    void wireActions();
    void loadDrafts();
    void reloadAlbums();
    void fetchAssetsOfAlbum(size_t row);
    void setAlbumListOpen(bool open, std::function<void()> then = {});
    void selectTab(bool drafts);
    void updateDraftTabButton();
    void tapAsset(const photos::AssetPtr& asset);
    void downloadAndTap(const photos::AssetPtr& asset);
    void handleSelection(const photos::AssetPtr& asset);
    void afterLocalTap(const photos::AssetPtr& asset);
    void updateDoneButton();
    void placeDoneButton();
    void continueDone(size_t next);
    void reencode(const photos::AssetPtr& asset, std::function<void(const std::filesystem::path&)> completed);
    void exportEnded(bool cancelled, const std::string& error);
    void showProgress(const std::string& text);
    void hideProgress();
    void onDownloadProgress(double progress, const std::string& error, bool isPhoto);
    void deleteDraftAt(size_t index);
    void draftLongPressed(ui::GestureRecognizer& recognizer);
    std::shared_ptr<ui::CollectionViewCell> draftCell(ui::IndexPath path);
    void reloadVisibleGridItems();
    foundation::Size gridItemSize() const;
    int gridColumns() const;

    std::shared_ptr<PickedVideoExport> exporting_;
    std::shared_ptr<foundation::Timer> progressTimer_;
    std::shared_ptr<ui::GestureRecognizer> longPress_;  // on the drafts grid
    bool doneRunning_ = false;
    std::vector<photos::AssetPtr> donePicks_;  // what the running Done delivers
    size_t pendingTaps_ = 0;                   // taps queued for the main queue's next turn
    size_t downloads_ = 0;  // photo-library requests not answered yet
};

}  // namespace velta
