#pragma once
// The collage picker, the first screen of the photo collage: the photo
// library album by album (items newest first), up to nine picks (photos
// and videos, one item may be picked again) in tap order, a strip of the
// frame layouts for that many picks drawn with the picked pictures, and
// the stored collage drafts.
//
// The strip's first tile (offered only while no video is picked) opens the
// free collage with one picture per pick; any other tile opens the video
// collage with the picks and that layout. Both editors are reached through
// CollageEditorEntry; one that is not there says so by a toast and the
// picker stays as it was, picks included. Drafts of type 2 (free collage)
// and 3 (video collage) are listed in the drafts sheet and reopen in their
// editor the same way.
//
// Pictures for the free collage that cannot be read never leave the
// progress indicator up: the editor gets the pictures that arrived, in
// pick order (never an empty one), and a toast says how many were missing
// ("1 of 3 pictures could not be read."); when none arrived, the toast
// "The pictures could not be read." shows and nothing opens.
//
// The screen stays below the editors it opens, so its picks are still
// there when the person comes back; each appearance lists the albums
// again and opens the first.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "editors/collage/CollageCollectionViewLayoutDelegate.h"
#include "input/TavorinMediaPickerDelegate.h"
#include "platform/foundation/RunLoop.h"
#include "platform/photos/AssetCollection.h"
#include "platform/ui/Button.h"
#include "platform/ui/CircularProgressView.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewDataSource.h"
#include "platform/ui/CollectionViewDelegate.h"
#include "platform/ui/FilePickingScreen.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "platform/ui/ViewController.h"

namespace velta {

class Draft;

class CollageImageSelectionViewController : public ui::ViewController,
                                            public ui::CollectionViewDataSource,
                                            public ui::CollectionViewDelegate,
                                            public ui::TableViewDataSource,
                                            public ui::TableViewDelegate,
                                            public CollageCollectionViewLayoutDelegate,
                                            public TavorinMediaPickerDelegate,
                                            public ui::FilePickingScreen {
public:
    static constexpr const char* kStoryboard = "FreeCollage";
    static constexpr const char* kIdentifier = "CollageImageSelectionViewController";
    static constexpr size_t kMaximumSelection = 9;
    static constexpr double kHeaderHeight = 230;
    static constexpr double kPanelDuration = 0.25;
    static constexpr const char* kInstruction = "Please select upto 9 photos to create Layout/Grid.";
    static constexpr const char* kDownloadFailed = "Fail to download.";
    const char* className() const override { return "CollageImageSelectionViewController"; }

    CollageImageSelectionViewController();
    ~CollageImageSelectionViewController() override;

    // ---- State.
    std::vector<photos::AssetCollectionPtr> arrayAlbums;
    std::vector<photos::AssetPtr> arrayVideos;    // the open album's items, newest first
    std::vector<photos::AssetPtr> arraySelected;  // the picks in tap order, at most nine
    bool isVideoAssetSelected = false;
    std::vector<std::vector<std::string>> arr;    // the layouts offered for the picks
    std::vector<std::shared_ptr<Draft>> arrayDraft;

    // ---- Outlets.
    std::shared_ptr<ui::View> viewTop;
    std::shared_ptr<ui::Button> btnBack;
    std::shared_ptr<ui::Label> lblTitle;
    std::shared_ptr<ui::View> sv;  // holds the instruction
    std::shared_ptr<ui::Label> lblInstruction;
    std::shared_ptr<ui::CollectionView> collectionViewLayout;  // the layout strip
    std::shared_ptr<ui::CollectionView> cv;                    // the item grid
    std::shared_ptr<ui::View> blurView;                        // the album panel
    std::shared_ptr<ui::TableView> tblView;
    std::shared_ptr<ui::View> toolBar;
    std::shared_ptr<ui::Button> itemAlbumTitle;
    std::shared_ptr<ui::Button> itemArrow;
    std::shared_ptr<ui::Button> btnFreeCollage;
    std::shared_ptr<ui::Button> btnDraft;
    std::shared_ptr<ui::View> processingView;
    std::shared_ptr<ui::Label> lblCloudDownloading;
    std::shared_ptr<ui::CircularProgressView> circleProgress;
    double conTopViewHeight = 0;
    double conBlurViewHeight = 0;
    double conBlurViewBootom = 0;

    // ---- Operations.
    std::vector<photos::AssetCollectionPtr> fetchAlbums();
    void fetchPhotosForAlbum(const photos::AssetCollectionPtr& album);
    void tapAlbum();
    void getDataAndReloadCollectionView();
    void deSelectImage(int tag);
    void FreeCollage();
    void getPhotosForFreeCollage();
    void gotoFreeCollageEditorWithImages(const std::vector<graphics::ImagePtr>& images);
    void gotoVideoCollageWithFrames(const std::vector<std::string>& frames);
    void gotoDraftViewController();
    void draftClicked();
    void showProgreeViewForCloudDownloading();
    void hideProgressView();
    void backClick();
    static std::string getFormatedTimeFromSecond(double seconds);
    bool isAlbumPanelOpen() const { return conBlurViewBootom == 0; }

    // ---- TavorinMediaPickerDelegate (the drafts sheet).
    void editingResumeForDraft(const std::shared_ptr<Draft>& draft,
                               const std::shared_ptr<ui::ViewController>& controller) override;
    void imageSelectionDidCancelByController(const Picker& controller) override;

    // ---- ui::FilePickingScreen (scripts pick by file; the strip's tiles
    // end the picking, so there is no finishing button).
    ui::ViewPtr viewForPickingFile(const std::filesystem::path& file) override;
    ui::ViewPtr finishPickingButton() override { return nullptr; }
    bool isBusyPicking() const override { return downloads_ > 0; }

    // ---- CollageCollectionViewLayoutDelegate.
    foundation::Rect collectionViewRectForItemAtIndexPath(ui::CollectionView& view, ui::IndexPath path) override;

    // ---- Collection and table views.
    int numberOfItems(ui::CollectionView& view, int section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItem(ui::CollectionView& view, ui::IndexPath path) override;
    void didSelectItem(ui::CollectionView& view, ui::IndexPath path) override;
    std::optional<foundation::Size> sizeForItem(ui::CollectionView& view, ui::CollectionViewLayout& layout,
                                                ui::IndexPath path) override;
    int numberOfRows(ui::TableView& view, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& view, ui::IndexPath path) override;
    void didSelectRow(ui::TableView& view, ui::IndexPath path) override;

    // The grid cell showing `asset`'s item, scrolled into sight (tests).
    std::shared_ptr<ui::CollectionViewCell> gridCellForItem(int item);
    // The strip's tile `tile`, scrolled into sight (tests).
    std::shared_ptr<ui::CollectionViewCell> stripTile(int tile);

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

private:
    std::shared_ptr<CollageImageSelectionViewController> self();
    void buildHeader(foundation::Size size);
    void buildGridAndPanel(foundation::Size size);
    void buildOverlay(foundation::Size size);
    void wireActions();
    void loadDrafts();
    void setAlbumPanelOpen(bool open);
    void updateArrow();
    void tapItem(const photos::AssetPtr& asset, int item);
    void addToSelection(const photos::AssetPtr& asset, int item);
    void afterSelectionChange(int item);
    void downloadAndTap(const photos::AssetPtr& asset, int item);
    void onDownloadProgress(double progress, const std::string& error);
    void chooseTile(int tile);
    void openDraft(const std::shared_ptr<Draft>& draft);
    std::shared_ptr<ui::CollectionViewCell> gridCell(ui::CollectionView& view, ui::IndexPath path);
    std::shared_ptr<ui::CollectionViewCell> stripCell(ui::CollectionView& view, ui::IndexPath path);
    std::shared_ptr<ui::CollectionViewCell> tileCell(ui::CollectionView& view, ui::IndexPath path);
    foundation::Size gridItemSize() const;
    double toolBarHeight() const;

    graphics::ImagePtr stripPicture(const photos::Asset& asset, foundation::Size pointSize);
    void prefetchFirstScreen();

    std::shared_ptr<foundation::Timer> fetchDelay_;
    size_t downloads_ = 0;  // photo-library downloads not answered yet
    // Pictures the strip's tiles show, by item and size: every change of the
    // picks redraws every tile with the same few pictures.
    std::map<std::string, graphics::ImagePtr> stripPictures_;
    // The first screenful of the open album's thumbnails, made together when
    // the album opens (and kept until another opens) for the cells to show.
    std::map<std::string, graphics::ImagePtr> firstScreen_;
};

}  // namespace velta
