/*
 * Runs the media picker screen: a grid of library items, a drop-down album table that chooses what
 * the grid shows, a drafts tab and a Done bar. loadView creates the views, viewDidLoad sets their
 * texts and connects them, and viewWillAppear refreshes the library on each showing. Moving parts
 * are driven by conTblAlbumsHeight, conDoneBottom and conInstructionHeight, which
 * viewDidLayoutSubviews turns into frames, so a change to one shows only after that call. The
 * chosen album's index lives in AppDelegate, outside this controller, and results go out through
 * deletage.
 */
#include "input/TavorinMediaPickerController.h"

#include <cmath>
#include <cstdio>

#include "app/AppDelegate.h"
#include "app/AppPictures.h"
#include "input/AlbumTableViewCell.h"
#include "input/PhotoLibraryBrowsing.h"
#include "input/PickedVideoExport.h"
#include "input/SearchUnSplashViewController.h"
#include "input/VideoCollectionViewCell.h"
#include "kit/DownloadRing.h"
#include "store/StoreCollectionViewCell.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/Log.h"
#include "platform/photos/Authorization.h"
#include "platform/photos/PhotoLibrary.h"
#include "platform/system/Application.h"
#include "platform/ui/Animation.h"
#include "platform/ui/FlowLayout.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenFactory.h"
#include "platform/ui/Window.h"

namespace velta {

namespace {

using foundation::Rect;
using foundation::Size;

constexpr double kTabsHeight = 40;
constexpr double kDoneBarHeight = 60;
constexpr double kGridSpacing = 1;
constexpr double kAlbumRowHeight = 64;
const graphics::Color kAccent = graphics::Color::rgba(221 / 255.0, 29 / 255.0, 91 / 255.0);

// A bundle icon drawn in the button's tint.
graphics::ImagePtr icon(const std::string& name) {
    auto image = AppPictures::named(name, foundation::Device::current().scale);
    return image ? image->withTemplateRendering() : nullptr;
}

bool isTablet() { return foundation::Device::current().idiom == foundation::DeviceIdiom::Tablet; }
double safeTop() { return foundation::Device::current().safeAreaInsets.top; }
double safeBottom() { return foundation::Device::current().safeAreaInsets.bottom; }

// The same numbers are cast to photos::MediaType when assets are fetched, and 0 there means no
// filter, which fits the general title.
std::string titleForMediaType(int64_t type) {
    if (type == 1) return "Photos";
    if (type == 2) return "Videos";
    return "Media";
}

}  // namespace

TavorinMediaPickerController::TavorinMediaPickerController() { setStoryboardNames(kStoryboard, kIdentifier); }

TavorinMediaPickerController::~TavorinMediaPickerController() {
    if (progressTimer_) progressTimer_->invalidate();
    if (exporting_) exporting_->cancel();  // nobody is left to take the copy
}

// Needs the controller to be owned by a shared_ptr already, so it cannot be used in the
// constructor or the destructor.
std::shared_ptr<TavorinMediaPickerController> TavorinMediaPickerController::self() {
    return std::static_pointer_cast<TavorinMediaPickerController>(shared_from_this());
}

// ---- Life cycle

void TavorinMediaPickerController::loadView() {
    auto size = ui::Window::defaultScreenSize();
    setView(std::make_shared<ui::View>(Rect{{0, 0}, size}));
    buildLayout(size);
}

// Creates every view with a starting frame for the given size. The order of the addSubview calls
// is the stacking order: the dimming button lies over both grids, the album table over the dimming
// button, the top bar over the table, and the progress view over everything. Moving a block
// changes what covers what, and which view gets a tap.
void TavorinMediaPickerController::buildLayout(Size size) {
    const auto& root = view();
    addGradientBackgroundToView(*root);
    double top = safeTop() + kTopBarHeight;

    auto gridLayout = std::make_shared<ui::FlowLayout>();
    gridLayout->setMinimumInteritemSpacing(kGridSpacing);
    gridLayout->setMinimumLineSpacing(kGridSpacing);
    // The bottom inset lets the last row scroll up past the Done button, which lies over the grid.
    gridLayout->setSectionInset({0, 0, kDoneBarHeight, 0});
    collectionView = std::make_shared<ui::CollectionView>(Rect{0, top, size.width, size.height - top}, gridLayout);
    collectionView->setBackgroundColor(graphics::Color::black());
    collectionView->registerCellClass<VideoCollectionViewCell>("videoCell");
    root->addSubview(collectionView);

    draftLayout = std::make_shared<ui::WaterfallLayout>();
    collectionViewDraft = std::make_shared<ui::CollectionView>(Rect{0, top + 40, size.width, size.height - top - 40},
                                                               draftLayout);
    collectionViewDraft->setBackgroundColor(graphics::Color::black());
    collectionViewDraft->registerCellClass<StoreCollectionViewCell>("cellStore");
    collectionViewDraft->setHidden(true);
    root->addSubview(collectionViewDraft);

    lblInstruction = std::make_shared<ui::Label>(Rect{16, top, size.width - 140, 40});
    lblInstruction->setText("Tap a project to go on editing it; hold it to delete it.");
    lblInstruction->setNumberOfLines(2);
    lblInstruction->setFont(graphics::Font("CircularStd-Book", 13));
    lblInstruction->setTextColor(graphics::Color::white(0.8));
    lblInstruction->setHidden(true);
    root->addSubview(lblInstruction);
    btnAllDrafts = std::make_shared<ui::Button>(Rect{size.width - 116, top + 4, 100, 32});
    btnAllDrafts->setTitle("All Drafts");
    btnAllDrafts->setAccessibilityLabel("All Drafts");
    btnAllDrafts->setTitleColor(graphics::Color::whiteColor());
    btnAllDrafts->setHidden(true);
    root->addSubview(btnAllDrafts);

    btnDim = std::make_shared<ui::Button>(Rect{0, top, size.width, size.height - top});
    btnDim->setBackgroundColor(graphics::Color::white(0, 0.5));
    btnDim->setAccessibilityLabel("Close Albums");
    btnDim->setHidden(true);
    root->addSubview(btnDim);
    // The table starts with no height, which is its closed state; opening it only changes the
    // height.
    tblAlbums = std::make_shared<ui::TableView>(Rect{0, top, size.width, 0});
    tblAlbums->setRowHeight(kAlbumRowHeight);
    tblAlbums->setBackgroundColor(graphics::Color::white(0.1));
    tblAlbums->registerCellClass<AlbumTableViewCell>("cellAlbums");
    root->addSubview(tblAlbums);

    viewTop = std::make_shared<ui::View>(Rect{0, 0, size.width, top});
    viewTop->setBackgroundColor(graphics::Color::black());
    root->addSubview(viewTop);
    btnBack = std::make_shared<ui::Button>(Rect{8, safeTop() + 8, 44, 44});
    btnBack->setImage(icon("close"));
    btnBack->setTintColor(graphics::Color::whiteColor());
    btnBack->setAccessibilityLabel("Back");
    viewTop->addSubview(btnBack);
    lblTitle = std::make_shared<ui::Label>(Rect{60, safeTop() + 4, size.width - 120, 52});
    lblTitle->setTextColor(graphics::Color::whiteColor());
    viewTop->addSubview(lblTitle);
    btnSearch = std::make_shared<ui::Button>(Rect{size.width - 52, safeTop() + 8, 44, 44});
    btnSearch->setAccessibilityLabel("Search");
    btnSearch->setHidden(true);
    viewTop->addSubview(btnSearch);
    viewTabs = std::make_shared<ui::View>(Rect{16, top - kTabsHeight - 10, size.width - 32, kTabsHeight});
    // Clipping makes the two tab buttons follow the rounded corners that viewDidLoad gives their
    // container.
    viewTabs->setClipsToBounds(true);
    viewTop->addSubview(viewTabs);
    btnAlbum = std::make_shared<ui::Button>(Rect{0, 0, viewTabs->bounds().width() / 2, kTabsHeight});
    btnAlbum->setTitleColor(graphics::Color::whiteColor());
    btnAlbum->setTintColor(graphics::Color::whiteColor());
    btnAlbum->setAccessibilityLabel("Albums");
    viewTabs->addSubview(btnAlbum);
    btnDrafts = std::make_shared<ui::Button>(
        Rect{viewTabs->bounds().width() / 2, 0, viewTabs->bounds().width() / 2, kTabsHeight});
    btnDrafts->setTitle("Drafts");
    btnDrafts->setAccessibilityLabel("Drafts");
    btnDrafts->setTitleColor(graphics::Color::whiteColor());
    viewTabs->addSubview(btnDrafts);

    // The bar reaches down through the bottom safe area so its colour fills it, while the button
    // takes only the upper kDoneBarHeight.
    double doneHeight = kDoneBarHeight + safeBottom();
    viewDone = std::make_shared<ui::View>(Rect{0, size.height - doneHeight, size.width, doneHeight});
    viewDone->setBackgroundColor(kAccent);
    root->addSubview(viewDone);
    btnDone = std::make_shared<ui::Button>(Rect{0, 0, size.width, kDoneBarHeight});
    btnDone->setTitleColor(graphics::Color::whiteColor());
    viewDone->addSubview(btnDone);

    viewProgress = std::make_shared<ui::View>(Rect{{0, 0}, size});
    viewProgress->setBackgroundColor(graphics::Color::white(0, 0.7));
    viewProgress->setHidden(true);
    circleProgress = std::make_shared<ui::CircularProgressView>(
        Rect{(size.width - 120) / 2, (size.height - 120) / 2, 120, 120});
    viewProgress->addSubview(circleProgress);
    lblProgress = std::make_shared<ui::Label>(Rect{20, (size.height - 120) / 2 - 50, size.width - 40, 30});
    lblProgress->setTextAlignment(graphics::TextAlignment::Center);
    lblProgress->setTextColor(graphics::Color::whiteColor());
    viewProgress->addSubview(lblProgress);
    auto cancel = std::make_shared<ui::Button>(Rect{(size.width - 120) / 2, (size.height + 120) / 2 + 20, 120, 44});
    cancel->setTitle("Cancel");
    cancel->setAccessibilityLabel("Cancel");
    cancel->setTitleColor(graphics::Color::whiteColor());
    cancel->addTarget(ui::TouchUpInside, [this](ui::Control&, ui::ControlEvent) { cancelDownloading(); });
    viewProgress->addSubview(cancel);
    root->addSubview(viewProgress);
}

void TavorinMediaPickerController::viewDidLoad() {
    // Remembered before viewWillAppear hides the status bar, so that viewWillDisappear can put
    // back what was there.
    isStatusBarHidden = sys::Application::shared().isStatusBarHidden();
    if (auto* nav = navigationController()) nav->setNavigationBarHidden(true);

    lblTitle->setFont(graphics::Font("CircularStd-Black", 32));
    lblTitle->setText(titleForMediaType(mediaType));
    arraySelected.clear();
    std::string doneTitle = mediaType == 2 ? "Next" : "Done";
    btnDone->setTitle(doneTitle);
    btnDone->setAccessibilityLabel(doneTitle);
    viewDone->setShadow(ui::Shadow{kAccent, 0.5, {0, 2}, 5});
    // With a minimum of 1 and no maximum set, Done starts enabled but its bar starts hidden, at
    // its resting position. In other cases the button waits disabled, with conDoneBottom at
    // kDoneHiddenBottom.
    bool startsReady = minimumNoOfImages == 1 && maximumNoOfImages == 0;
    btnDone->setEnabled(startsReady);
    viewDone->setHidden(startsReady);
    conDoneBottom = startsReady ? 0 : kDoneHiddenBottom;
    placeDoneButton();

    styleDownloadRing(*circleProgress);

    loadDrafts();
    double width = collectionViewDraft->bounds().width();
    int columns = isTablet() ? 4 : 2;
    // Fifty points of the width are left over for gaps: a 390 point wide phone grid gives (390 -
    // 50) / 2 = 170 per column.
    draftLayout->setItemWidth((width - 50) / columns);
    draftLayout->setSectionInset({safeTop() > 0 ? 10.0 : 0.0, 0, safeBottom(), 0});
    viewTabs->setCornerRadius(5);
    btnAlbum->setTitleFont(graphics::Font("CircularStd-Book", 20));
    btnDrafts->setTitleFont(graphics::Font("CircularStd-Book", 20));
    updateDraftTabButton();
    wireActions();
    // Comes last because selectTab sets the final visibility of the grids, the Done bar and the
    // draft controls, replacing the values set earlier.
    selectTab(false);
}

// Connects buttons, grids and table to this controller through weak pointers, since the controller
// owns these views and strong captures would form a cycle. The locked pointer also keeps the
// controller alive until an action returns, which matters when the action leads to its dismissal,
// as backClick can.
void TavorinMediaPickerController::wireActions() {
    auto weak = std::weak_ptr<TavorinMediaPickerController>(self());
    auto on = [weak](void (TavorinMediaPickerController::*action)()) {
        return [weak, action](ui::Control&, ui::ControlEvent) {
            if (auto s = weak.lock()) ((*s).*action)();
        };
    };
    btnBack->addTarget(ui::TouchUpInside, on(&TavorinMediaPickerController::backClick));
    btnDone->addTarget(ui::TouchUpInside, on(&TavorinMediaPickerController::doneClick));
    btnAlbum->addTarget(ui::TouchUpInside, on(&TavorinMediaPickerController::tapAlbum));
    btnDrafts->addTarget(ui::TouchUpInside, on(&TavorinMediaPickerController::tapDraft));
    btnSearch->addTarget(ui::TouchUpInside, on(&TavorinMediaPickerController::tapSearch));
    btnAllDrafts->addTarget(ui::TouchUpInside, on(&TavorinMediaPickerController::gotoDraftViewController));
    btnDim->addTarget(ui::TouchUpInside, [weak](ui::Control&, ui::ControlEvent) {
        if (auto s = weak.lock()) s->setAlbumListOpen(false);
    });
    for (const auto& grid : {collectionView, collectionViewDraft}) {
        grid->setDataSource(weak);
        grid->setDelegate(weak);
    }
    draftLayout->setDelegate(weak);
    tblAlbums->setDataSource(weak);
    tblAlbums->setDelegate(weak);
}

void TavorinMediaPickerController::viewWillAppear(bool) {
    sys::Application::shared().setStatusBarHidden(true, true);
    reloadLibrary();
    if (minimumNoOfImages == 0) minimumNoOfImages = 1;
    // The search cell is offered only when picking a single photo: minimum 1, maximum 0 or 1, and
    // media type 1. It must follow the line that raises a minimum of 0 to 1, or a picker left at 0
    // would never show it.
    shouldShowSearch = minimumNoOfImages == 1 && maximumNoOfImages <= 1 && mediaType == 1;
    btnSearch->setHidden(true);
    // reloadLibrary has already reloaded the grid, but with the previous shouldShowSearch; the
    // flag changes the item count, so the grid has to be read again.
    collectionView->reloadData();
}

// Refills albums and assets when access is granted, then closes the album list without animation
// in any case. Without full authorization the arrays keep what they held.
void TavorinMediaPickerController::reloadLibrary() {
    if (photos::Authorization::status() == photos::AuthorizationStatus::Authorized) {
        reloadAlbums();
        auto app = AppDelegate::shared();
        // The index outlives this picker and may come from a longer list: a stored 4 with three
        // albums falls back to 0.
        if (app->indexOfAlbumSelected >= arrayAlbums.size()) app->indexOfAlbumSelected = 0;
        if (!arrayAlbums.empty()) fetchAssetsOfAlbum(app->indexOfAlbumSelected);
    }
    conTblAlbumsHeight = 0;
    viewDidLayoutSubviews();
    btnAlbum->setImage(icon("ExpandMore"));
    collectionView->reloadData();
    btnDim->setHidden(true);
}

void TavorinMediaPickerController::viewWillDisappear(bool) {
    sys::Application::shared().setStatusBarHidden(isStatusBarHidden, true);
}

// Only these four views follow the current size and state; the others keep the frames from
// buildLayout. A larger conDoneBottom lifts the Done bar, and a negative one pushes it below the
// bottom edge.
void TavorinMediaPickerController::viewDidLayoutSubviews() {
    auto size = view()->bounds().size;
    double top = safeTop() + kTopBarHeight;
    tblAlbums->setFrame(Rect{0, top, size.width, conTblAlbumsHeight});
    double doneHeight = kDoneBarHeight + safeBottom();
    viewDone->setFrame(Rect{0, size.height - doneHeight - conDoneBottom, size.width, doneHeight});
    double instruction = conInstructionHeight;
    lblInstruction->setFrame(Rect{16, top, size.width - 140, instruction});
    collectionViewDraft->setFrame(Rect{0, top + instruction, size.width, size.height - top - instruction});
}

// ---- Albums

void TavorinMediaPickerController::reloadAlbums() {
    using photos::CollectionSubtype;
    // A video picker starts with the videos album instead of the whole library, since index 0 is
    // the fallback choice.
    auto first = mediaType == 2 ? CollectionSubtype::SmartAlbumVideos : CollectionSubtype::SmartAlbumUserLibrary;
    arrayAlbums = PhotoLibraryBrowsing::albumList({first, CollectionSubtype::SmartAlbumFavorites,
                                                   CollectionSubtype::SmartAlbumSelfPortraits,
                                                   CollectionSubtype::SmartAlbumSlomoVideos,
                                                   CollectionSubtype::SmartAlbumTimelapses},
                                                  false);
    tblAlbums->reloadData();
}

// Replaces the grid's contents with one album's assets, newest first, limited to the picker's
// media type unless that is 0. A row past the end is ignored, so a row remembered from an older
// list does no harm. Despite its name, arrayVideos also holds photos.
void TavorinMediaPickerController::fetchAssetsOfAlbum(size_t row) {
    if (row >= arrayAlbums.size()) return;
    std::optional<photos::MediaType> type;
    if (mediaType != 0) type = photos::MediaType(int(mediaType));
    arrayVideos = photos::PhotoLibrary::shared()->fetchAssetsInAssetCollection(
        *arrayAlbums[row], photos::FetchOptions::newestFirst(type));
    btnAlbum->setTitle(arrayAlbums[row]->localizedTitle);
    collectionView->reloadData();
}

// Slides the album table open or shut. The height changes inside the animation block together with
// the layout call, so the frames animate. The arrow icon and `then` wait for the end, and neither
// happens if the controller has gone by that time.
void TavorinMediaPickerController::setAlbumListOpen(bool open, std::function<void()> then) {
    auto size = view()->bounds().size;
    double target = open ? size.height - (safeTop() + kTopBarHeight) : 0;
    auto app = AppDelegate::shared();
    // Brings the current album to the top of the table before it opens.
    if (open && app->indexOfAlbumSelected < arrayAlbums.size())
        tblAlbums->scrollToItem({0, int(app->indexOfAlbumSelected)}, ui::ScrollPositionTop, false);
    btnDim->setHidden(!open);
    auto weak = std::weak_ptr<TavorinMediaPickerController>(self());
    ui::animate(
        kListDuration,
        [weak, target] {
            if (auto s = weak.lock()) {
                s->conTblAlbumsHeight = target;
                s->viewDidLayoutSubviews();
            }
        },
        [weak, open, then = std::move(then)](bool) {
            auto s = weak.lock();
            if (!s) return;
            s->btnAlbum->setImage(icon(open ? "ExpandLess" : "ExpandMore"));
            if (then) then();
        });
}

void TavorinMediaPickerController::tapAlbum() {
    // From the drafts tab the first tap only returns to the grid; a second tap opens the album
    // list.
    if (isDraftTabSelected) return selectTab(false);
    setAlbumListOpen(conTblAlbumsHeight <= 0);
}

void TavorinMediaPickerController::tapDraft() {
    // The album table lies above both grids, so left open it would cover the drafts.
    if (conTblAlbumsHeight > 0) setAlbumListOpen(false);
    selectTab(true);
}

void TavorinMediaPickerController::selectTab(bool drafts) {
    isDraftTabSelected = drafts;
    btnAlbum->setBackgroundColor(drafts ? graphics::Color::white(1, 0.25) : graphics::Color::white(0, 0.5));
    btnDrafts->setBackgroundColor(drafts ? graphics::Color::white(0, 0.5) : graphics::Color::white(1, 0.25));
    collectionView->setHidden(drafts);
    collectionViewDraft->setHidden(!drafts);
    // Done belongs to the library grid only, and even there it stays hidden when a single-pick
    // picker has it enabled.
    viewDone->setHidden(drafts || (btnDone->isEnabled() && isSinglePickMode()));
    lblInstruction->setHidden(!drafts);
    btnAllDrafts->setHidden(!drafts);
    auto weak = std::weak_ptr<TavorinMediaPickerController>(self());
    ui::animate(0.2, [weak, drafts] {
        if (auto s = weak.lock()) {
            // viewDidLayoutSubviews uses this height for the instruction label and also as the top
            // offset of the draft grid, so 40 puts the first drafts below the text.
            s->conInstructionHeight = drafts ? 40 : 20;
            s->viewDidLayoutSubviews();
        }
    });
    if (drafts) collectionViewDraft->reloadData();
}

void TavorinMediaPickerController::tapSearch() {
    auto search = std::dynamic_pointer_cast<SearchUnSplashViewController>(
        ui::ScreenFactory::instantiate("Home", "SearchUnSplashViewController"));
    auto* navigation = navigationController();
    // The search needs both a registered screen and a navigation stack to be pushed on; if either
    // is missing, the tap ends with a log line.
    if (!search || !navigation) return foundation::logLine("Picker: the free-photo search cannot be shown here");
    search->delegate = self();
    navigation->pushViewController(search, true);
}

void TavorinMediaPickerController::searchingDidCompleteWithImage(const graphics::ImagePtr& image,
                                                                 SearchUnSplashViewController&) {
    // The found picture goes straight to the picker's own delegate and does not pass through
    // arraySelected. Unlike the cancel path below, nothing is popped here.
    if (deletage && image) deletage->imageSelectionDidFinishWithUIImage(image, self());
}

void TavorinMediaPickerController::searchingDidCancelWithController(SearchUnSplashViewController&) {
    // Popping to this controller removes whatever the search has pushed on top of itself as well.
    if (auto* navigation = navigationController()) navigation->popToViewController(this, true);
}

void TavorinMediaPickerController::backClick() {
    if (deletage) deletage->imageSelectionDidCancelByController(self());
}

std::string TavorinMediaPickerController::getFormatedTimeFromSecond(double seconds) {
    // Fractions are dropped and values that are not positive give "00:00". Minutes are not split
    // into hours: 125.9 becomes "02:05" and 3725 becomes "62:05".
    long whole = seconds > 0 ? long(std::floor(seconds)) : 0;
    char text[32];
    std::snprintf(text, sizeof text, "%02ld:%02ld", whole / 60, whole % 60);
    return text;
}

void TavorinMediaPickerController::addGradientBackgroundToView(ui::View& view) {
    view.setBackgroundColor(graphics::Color::black());
}

// ---- Grid

int TavorinMediaPickerController::gridColumns() const { return isTablet() ? 6 : 3; }

Size TavorinMediaPickerController::gridItemSize() const {
    int columns = gridColumns();
    double width = collectionView->bounds().width();
    // Rounding down keeps a full row within the width: at 390 points and three columns, 388 / 3
    // gives 129, and 3 x 129 + 2 = 389. Rounding up to 130 would need 392 and push the third cell
    // to the next row.
    double side = std::floor((width - (columns - 1) * kGridSpacing) / columns);
    return {side, side};
}

int TavorinMediaPickerController::gridItemCount() const {
    return int(arrayVideos.size()) + (shouldShowSearch ? 1 : 0);
}

photos::AssetPtr TavorinMediaPickerController::assetAtItem(int item) const {
    // The search cell takes item 0 and shifts the assets by one: with it shown, item 1 is asset 0,
    // and item 0 becomes -1 and returns nullptr. Code that goes from a grid item to an asset
    // should use this method, not index arrayVideos directly.
    int index = shouldShowSearch ? item - 1 : item;
    if (index < 0 || size_t(index) >= arrayVideos.size()) return nullptr;
    return arrayVideos[size_t(index)];
}

std::optional<Size> TavorinMediaPickerController::sizeForItem(ui::CollectionView& view, ui::CollectionViewLayout&,
                                                              ui::IndexPath) {
    if (&view == collectionView.get()) return gridItemSize();
    // No size is given for the draft grid, whose item width is set on draftLayout.
    return std::nullopt;
}

int TavorinMediaPickerController::numberOfItems(ui::CollectionView& view, int) {
    if (&view == collectionViewDraft.get()) return int(arrayDraft.size());
    return gridItemCount();
}

std::shared_ptr<ui::CollectionViewCell> TavorinMediaPickerController::cellForItem(ui::CollectionView& view,
                                                                                  ui::IndexPath path) {
    if (&view == collectionViewDraft.get()) return draftCell(path);
    auto cell = std::static_pointer_cast<VideoCollectionViewCell>(view.dequeueReusableCell("videoCell", path));
    // Cells are reused, so this branch also hides the time and the selection mark that an earlier
    // asset may have left visible.
    if (shouldShowSearch && path.item == 0) {
        cell->imgView->setImage(AppPictures::named("PickerSearch", foundation::Device::current().scale));
        cell->imgView->setBackgroundColor(kAccent);
        cell->lblTime->setHidden(true);
        cell->viewSelected->setHidden(true);
        cell->lblCount->setText("Search");
        cell->setAccessibilityLabel("Search");
        return cell;
    }
    auto asset = assetAtItem(path.item);
    if (!asset) return cell;
    cell->imgView->setBackgroundColor(graphics::Color::clear());
    cell->setAccessibilityLabel(asset->filePath.filename().string());
    cell->lblTime->setHidden(!asset->isVideo());
    if (asset->isVideo()) cell->lblTime->setText(getFormatedTimeFromSecond(asset->duration));
    // The thumbnail callback holds the cell weakly, so a pending request does not keep it alive.
    std::weak_ptr<VideoCollectionViewCell> weakCell = cell;
    PhotoLibraryBrowsing::requestGridThumbnail(*asset, gridItemSize(), [weakCell](const graphics::ImagePtr& image) {
        if (auto c = weakCell.lock()) c->imgView->setImage(image);
    });
    // The tag is the grid item with the search cell counted, not an index into arrayVideos.
    cell->btnDelete->setTag(path.item);
    auto picked = std::find(arraySelected.begin(), arraySelected.end(), asset);
    bool isPicked = picked != arraySelected.end();
    cell->viewSelected->setHidden(!isPicked);
    // The badge shows the place in picking order, counted from 1: the second asset in
    // arraySelected shows "2". Removing an earlier pick changes the later numbers, so their cells
    // must then be rebuilt.
    cell->lblCount->setText(isPicked ? std::to_string(picked - arraySelected.begin() + 1) : "");
    return cell;
}

// Rebuilds just the cells on screen through cellForItem, which brings their marks and numbers in
// line with arraySelected. Nothing is reloaded when no cell is visible.
void TavorinMediaPickerController::reloadVisibleGridItems() {
    auto visible = collectionView->indexPathsForVisibleItems();
    if (!visible.empty()) collectionView->reloadItems(visible);
}

// ---- Album table

int TavorinMediaPickerController::numberOfRows(ui::TableView&, int) { return int(arrayAlbums.size()); }

std::shared_ptr<ui::TableViewCell> TavorinMediaPickerController::cellForRow(ui::TableView& table, ui::IndexPath path) {
    auto cell = std::static_pointer_cast<AlbumTableViewCell>(table.dequeueReusableCell("cellAlbums", path));
    if (size_t(path.item) >= arrayAlbums.size()) return cell;
    const auto& album = arrayAlbums[size_t(path.item)];
    std::optional<photos::MediaType> type;
    if (mediaType != 0) type = photos::MediaType(int(mediaType));
    // The count uses the same media type filter as the grid, so it matches what the album will
    // show. It fetches the album's assets each time a row is built, which makes rows costlier for
    // large albums.
    auto count = photos::PhotoLibrary::shared()->fetchAssetsInAssetCollection(*album, {type}).size();
    cell->textLabel->setFont(graphics::Font("CircularStd-Book", 20));
    cell->detailTextLabel->setFont(graphics::Font("CircularStd-Book", 20));
    cell->textLabel->setText(album->localizedTitle);
    cell->detailTextLabel->setText(std::to_string(count));
    cell->setAccessibilityLabel(album->localizedTitle);
    bool chosen = uint64_t(path.item) == AppDelegate::shared()->indexOfAlbumSelected;
    cell->setBackgroundColor(chosen ? graphics::Color::white(0, 0.3) : graphics::Color::clear());
    return cell;
}

void TavorinMediaPickerController::didSelectRow(ui::TableView&, ui::IndexPath path) {
    if (size_t(path.item) >= arrayAlbums.size()) return;
    // The index is stored before the table reloads, because cellForRow reads it to highlight the
    // chosen row. The grid is filled only after the list has closed, and fetchAssetsOfAlbum checks
    // the row again in case the albums changed during the animation.
    AppDelegate::shared()->indexOfAlbumSelected = uint64_t(path.item);
    tblAlbums->reloadData();
    auto weak = std::weak_ptr<TavorinMediaPickerController>(self());
    size_t row = size_t(path.item);
    setAlbumListOpen(false, [weak, row] {
        if (auto s = weak.lock()) s->fetchAssetsOfAlbum(row);
    });
}

// ---- Scripts pick by file

ui::ViewPtr TavorinMediaPickerController::viewForPickingFile(const std::filesystem::path& file) {
    // The library grid has to be showing and uncovered before a cell is handed out, so the drafts
    // tab is left and the album list closed at once, without the animation.
    if (isDraftTabSelected) selectTab(false);
    if (conTblAlbumsHeight > 0) {
        conTblAlbumsHeight = 0;
        btnDim->setHidden(true);
        viewDidLayoutSubviews();
    }
    std::error_code ec;
    // Both paths are made canonical so that links, ".." parts or a relative spelling do not hide a
    // match. The error_code form reports a failure without throwing.
    auto wanted = std::filesystem::weakly_canonical(file, ec);
    for (int item = 0; item < gridItemCount(); ++item) {
        auto asset = assetAtItem(item);
        // The search cell has no asset and is skipped here.
        if (!asset || std::filesystem::weakly_canonical(asset->filePath, ec) != wanted) continue;
        collectionView->scrollToItem({0, item}, ui::ScrollPositionCenteredVertically, false);
        // Scrolling alone does not create the cell; the layout pass does, so that cellForItem can
        // find one that was off screen.
        collectionView->layoutIfNeeded();
        return collectionView->cellForItem({0, item});
    }
    return nullptr;
}

ui::ViewPtr TavorinMediaPickerController::finishPickingButton() {
    // There is no button to press when a single pick ends the choice by itself, when nothing is
    // picked yet, when Done is disabled, or when an earlier Done is still being carried out.
    if (isSinglePickMode() || arraySelected.empty() || !btnDone->isEnabled() || doneRunning_) return nullptr;
    return btnDone;
}

bool TavorinMediaPickerController::isBusyPicking() const {
    // The four states are separate stages of a pick, so one that has finished its downloads may
    // still be exporting or delivering; the picker is idle only when all four are clear.
    return downloads_ > 0 || exporting_ != nullptr || doneRunning_ || pendingTaps_ > 0;
}

}  // namespace velta
