// The collage picker's screen: its layout, life cycle, albums and item
// grid. The picks, the layout strip, the editors it opens and the drafts
// are in CollageImageSelectionPicks.cpp and CollageImageSelectionOpening.cpp.

#include "editors/collage/CollageImageSelectionViewController.h"

#include <algorithm>
#include <cmath>

#include "app/AppPictures.h"
#include "editors/collage/CollageCollectionViewCell.h"
#include "input/AlbumTableViewCell.h"
#include "input/PhotoLibraryBrowsing.h"
#include "input/TavorinMediaPickerController.h"
#include "input/VideoCollectionViewCell.h"
#include "kit/DownloadRing.h"
#include "platform/foundation/Device.h"
#include "platform/photos/Authorization.h"
#include "platform/photos/PhotoLibrary.h"
#include "platform/system/Application.h"
#include "platform/ui/Animation.h"
#include "platform/ui/FlowLayout.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenFactory.h"
#include "platform/ui/Window.h"

namespace velta {

// Builds the picker's screen in code and feeds its three kinds of list: the item grid, the album
// table and the layout strip with its inner views. loadView creates the views, viewDidLoad wires
// them, and viewWillAppear reads drafts, albums and items anew and puts the panel in its closed
// place. Choosing an album replaces arrayVideos and reloads the grid, while the picks in
// arraySelected stay. The album panel's state is the number conBlurViewBootom, which
// viewDidLayoutSubviews turns into a frame, so a change to it needs a layout pass to be seen.
VELTA_REGISTER_SCREEN("FreeCollage", "CollageImageSelectionViewController", CollageImageSelectionViewController);

namespace {

using foundation::Rect;
using foundation::Size;

constexpr double kGridSpacing = 1;
constexpr double kToolBarHeight = 50;
constexpr double kStripTop = 64;
constexpr double kStripHeight = 160;
constexpr double kStripInset = 10;
constexpr double kAlbumRowHeight = 64;

double collageSafeTop() { return foundation::Device::current().safeAreaInsets.top; }
double collageSafeBottom() { return foundation::Device::current().safeAreaInsets.bottom; }

std::shared_ptr<ui::Button> collageButton(Rect frame, const std::string& title, const graphics::Font& font) {
    auto button = std::make_shared<ui::Button>(frame);
    button->setTitle(title);
    // The title doubles as the accessibility label, so buttons made with an empty title are given
    // a label of their own by the caller.
    button->setAccessibilityLabel(title);
    button->setTitleFont(font);
    button->setTitleColor(graphics::Color::whiteColor());
    button->setTintColor(graphics::Color::whiteColor());
    return button;
}

}  // namespace

CollageImageSelectionViewController::CollageImageSelectionViewController() {
    setStoryboardNames(kStoryboard, kIdentifier);
}

CollageImageSelectionViewController::~CollageImageSelectionViewController() {
    // Stops a free collage load that is still waiting when the picker goes away.
    if (fetchDelay_) fetchDelay_->invalidate();
}

std::shared_ptr<CollageImageSelectionViewController> CollageImageSelectionViewController::self() {
    // Needs the controller to be owned by a shared pointer already, so it cannot be used in the
    // constructor or destructor.
    return std::static_pointer_cast<CollageImageSelectionViewController>(shared_from_this());
}

// ---- Layout

void CollageImageSelectionViewController::loadView() {
    auto size = ui::Window::defaultScreenSize();
    setView(std::make_shared<ui::View>(Rect{{0, 0}, size}));
    view()->setBackgroundColor(graphics::Color::black());
    // The order of the three calls is the stacking order. The grid runs up behind the header and
    // so has to be added before it, and the overlay comes last to cover both.
    buildGridAndPanel(size);
    buildHeader(size);
    buildOverlay(size);
}

void CollageImageSelectionViewController::buildHeader(Size size) {
    // Stored as well as used here, because the album panel's height and position are worked out
    // from it.
    conTopViewHeight = collageSafeTop() + kHeaderHeight;
    viewTop = std::make_shared<ui::View>(Rect{0, 0, size.width, conTopViewHeight});
    viewTop->setBackgroundColor(graphics::Color::white(0.08));
    view()->addSubview(viewTop);
    double top = collageSafeTop();
    btnBack = collageButton({8, top + 8, 44, 44}, "", graphics::Font("CircularStd-Book", 16));
    // The picture may be missing; the button then stays without an image but keeps its place and
    // label.
    if (auto close = AppPictures::named("close", foundation::Device::current().scale))
        btnBack->setImage(close->withTemplateRendering());
    btnBack->setAccessibilityLabel("Back");
    viewTop->addSubview(btnBack);
    // The width leaves room for the Project button. On a screen 390 points wide the title runs
    // from 60 to 270 and the button starts at 278.
    lblTitle = std::make_shared<ui::Label>(Rect{60, top + 4, size.width - 180, 52});
    lblTitle->setTextColor(graphics::Color::whiteColor());
    viewTop->addSubview(lblTitle);
    btnDraft = collageButton({size.width - 112, top + 12, 100, 36}, "Project", graphics::Font("CircularStd-Bold", 16));
    viewTop->addSubview(btnDraft);

    auto strip = std::make_shared<ui::FlowLayout>();
    strip->setScrollDirection(ui::ScrollDirection::Horizontal);
    strip->setSectionInset({kStripInset, kStripInset, kStripInset, kStripInset});
    strip->setMinimumLineSpacing(kStripInset);
    strip->setMinimumInteritemSpacing(kStripInset);
    collectionViewLayout = std::make_shared<ui::CollectionView>(Rect{0, top + kStripTop, size.width, kStripHeight}, strip);
    collectionViewLayout->setBackgroundColor(graphics::Color::clear());
    collectionViewLayout->registerCellClass<CollageCollectionViewCell>("cell");
    viewTop->addSubview(collectionViewLayout);

    // Has the same frame as the strip and is added after it, so it covers the strip until
    // getDataAndReloadCollectionView hides it.
    sv = std::make_shared<ui::View>(Rect{0, top + kStripTop, size.width, kStripHeight});
    lblInstruction = std::make_shared<ui::Label>(Rect{24, 0, size.width - 48, kStripHeight});
    lblInstruction->setNumberOfLines(2);
    lblInstruction->setTextAlignment(graphics::TextAlignment::Center);
    lblInstruction->setTextColor(graphics::Color::white(0.85));
    sv->addSubview(lblInstruction);
    viewTop->addSubview(sv);
}

void CollageImageSelectionViewController::buildGridAndPanel(Size size) {
    double top = collageSafeTop();
    auto grid = std::make_shared<ui::FlowLayout>();
    grid->setMinimumInteritemSpacing(kGridSpacing);
    grid->setMinimumLineSpacing(kGridSpacing);
    cv = std::make_shared<ui::CollectionView>(Rect{0, top, size.width, size.height - top}, grid);
    cv->setBackgroundColor(graphics::Color::black());
    cv->registerCellClass<VideoCollectionViewCell>("videoCell");
    view()->addSubview(cv);

    // Starts below the screen with no height. The real frame comes from viewDidLayoutSubviews,
    // once the header's height is known.
    blurView = std::make_shared<ui::View>(Rect{0, size.height, size.width, 0});
    blurView->setBackgroundColor(graphics::Color::white(0.12, 0.97));
    blurView->setHidden(true);
    tblView = std::make_shared<ui::TableView>(Rect{0, 0, size.width, 0});
    // The panel is still empty here, so the table follows its size by a rule instead of a fixed
    // frame.
    tblView->setFrameRule([](Size s) { return Rect{0, 0, s.width, s.height}; });
    tblView->setRowHeight(kAlbumRowHeight);
    tblView->setBackgroundColor(graphics::Color::clear());
    tblView->registerCellClass<AlbumTableViewCell>("cellAlbums");
    blurView->addSubview(tblView);
    view()->addSubview(blurView);

    // Includes the bottom safe area, while the controls are placed in the upper 50 points. With a
    // safe area of 34 the bar is 84 high and its lowest 34 points stay free.
    double barHeight = toolBarHeight();
    toolBar = std::make_shared<ui::View>(Rect{0, size.height - barHeight, size.width, barHeight});
    toolBar->setBackgroundColor(graphics::Color::white(0.08));
    // The three controls share the width by fixed offsets from the right. At 390 points the album
    // title spans 8 to 222, the arrow 224 to 254 and the free collage button 262 to 382.
    itemAlbumTitle = collageButton({8, 0, size.width - 176, kToolBarHeight}, "", graphics::Font("CircularStd-Book", 18));
    itemAlbumTitle->setAccessibilityLabel("Albums");
    toolBar->addSubview(itemAlbumTitle);
    itemArrow = collageButton({size.width - 166, 10, 30, 30}, "", graphics::Font("CircularStd-Book", 18));
    itemArrow->setAccessibilityLabel("Album List");
    toolBar->addSubview(itemArrow);
    btnFreeCollage = collageButton({size.width - 128, 7, 120, 36}, "Free Collage", graphics::Font("CircularStd-Bold", 16));
    btnFreeCollage->setBackgroundColor(graphics::Color::rgba(221 / 255.0, 29 / 255.0, 91 / 255.0));
    btnFreeCollage->setCornerRadius(18);
    toolBar->addSubview(btnFreeCollage);
    view()->addSubview(toolBar);
}

void CollageImageSelectionViewController::buildOverlay(Size size) {
    processingView = std::make_shared<ui::View>(Rect{{0, 0}, size});
    processingView->setBackgroundColor(graphics::Color::white(0, 0.7));
    // Covers the whole screen, so it stays hidden except while showProgreeViewForCloudDownloading
    // has it up.
    processingView->setHidden(true);
    circleProgress = std::make_shared<ui::CircularProgressView>(
        Rect{(size.width - 120) / 2, (size.height - 120) / 2, 120, 120});
    processingView->addSubview(circleProgress);
    // Sits above the ring: on a screen 844 points high the ring starts at 362 and the label spans
    // 312 to 342.
    lblCloudDownloading = std::make_shared<ui::Label>(Rect{20, (size.height - 120) / 2 - 50, size.width - 40, 30});
    lblCloudDownloading->setTextAlignment(graphics::TextAlignment::Center);
    lblCloudDownloading->setTextColor(graphics::Color::whiteColor());
    lblCloudDownloading->setHidden(true);
    processingView->addSubview(lblCloudDownloading);
    view()->addSubview(processingView);
}

double CollageImageSelectionViewController::toolBarHeight() const { return kToolBarHeight + collageSafeBottom(); }

void CollageImageSelectionViewController::viewDidLayoutSubviews() {
    auto size = view()->bounds().size;
    // Space between the header and the bottom safe area, held at zero on a screen too low for
    // both.
    conBlurViewHeight = std::max(0.0, size.height - conTopViewHeight - collageSafeBottom());
    // conBlurViewBootom is 0 when open and minus the panel's height when closed. With a view
    // height of 844, a header of 270 and a safe area of 34, the panel is 540 high: open it starts
    // at 270, closed at 270 + 540 = 810, the edge of the safe area.
    blurView->setFrame(Rect{0, conTopViewHeight - conBlurViewBootom, size.width, conBlurViewHeight});
}

// ---- Life cycle

void CollageImageSelectionViewController::viewDidLoad() {
    if (auto* nav = navigationController()) nav->setNavigationBarHidden(true);
    lblTitle->setText("Collage");
    lblTitle->setFont(graphics::Font("CircularStd-Bold", 21));
    // Picks are cleared on loading and not in viewWillAppear, so they are still there when the
    // user comes back from an editor.
    arraySelected.clear();
    btnFreeCollage->setEnabled(false);
    sv->setHidden(false);
    lblInstruction->setText(kInstruction);
    lblInstruction->setFont(graphics::Font("CircularStd-Book", 14));
    styleDownloadRing(*circleProgress);
    wireActions();
}

void CollageImageSelectionViewController::wireActions() {
    // The buttons belong to this controller's own views. A handler holding a shared pointer would
    // keep the controller alive through them, so it holds a weak one.
    auto weak = std::weak_ptr<CollageImageSelectionViewController>(self());
    // Makes a touch handler from a member function without arguments; a touch after the controller
    // is gone does nothing.
    auto on = [weak](void (CollageImageSelectionViewController::*action)()) {
        return [weak, action](ui::Control&, ui::ControlEvent) {
            if (auto s = weak.lock()) ((*s).*action)();
        };
    };
    btnBack->addTarget(ui::TouchUpInside, on(&CollageImageSelectionViewController::backClick));
    btnDraft->addTarget(ui::TouchUpInside, on(&CollageImageSelectionViewController::gotoDraftViewController));
    btnFreeCollage->addTarget(ui::TouchUpInside, on(&CollageImageSelectionViewController::FreeCollage));
    itemAlbumTitle->addTarget(ui::TouchUpInside, on(&CollageImageSelectionViewController::tapAlbum));
    itemArrow->addTarget(ui::TouchUpInside, on(&CollageImageSelectionViewController::tapAlbum));
    // Both views get this object as data source and delegate, which is why the callbacks further
    // down compare the view's address.
    for (const auto& grid : {cv, collectionViewLayout}) {
        grid->setDataSource(weak);
        grid->setDelegate(weak);
    }
    tblView->setDataSource(weak);
    tblView->setDelegate(weak);
}

void CollageImageSelectionViewController::viewWillAppear(bool) {
    sys::Application::shared().setStatusBarHidden(true, true);
    // Read at each appearance, since an editor may have saved or removed a draft meanwhile. The
    // Project button depends on the result.
    loadDrafts();
    btnDraft->setHidden(arrayDraft.empty());
    // Without authorization the albums and items are left as they were, which on a first visit
    // means empty.
    if (photos::Authorization::status() == photos::AuthorizationStatus::Authorized) {
        arrayAlbums = fetchAlbums();
        tblView->reloadData();
        // Returns to the first album on every appearance, whichever one was open before.
        if (!arrayAlbums.empty()) fetchPhotosForAlbum(arrayAlbums.front());
    }
    auto size = view()->bounds().size;
    // The height of the panel and its closed position both build on this value, so these three
    // lines keep their order.
    conTopViewHeight = collageSafeTop() + kHeaderHeight;
    conBlurViewHeight = std::max(0.0, size.height - conTopViewHeight - collageSafeBottom());
    // Closes the panel without animation, and before updateArrow, which chooses its picture by the
    // panel's state.
    conBlurViewBootom = -conBlurViewHeight;
    blurView->setHidden(true);
    updateArrow();
    viewDidLayoutSubviews();
    auto grid = std::static_pointer_cast<ui::FlowLayout>(cv->collectionViewLayout());
    // The grid starts at the top safe area and so lies partly behind the header and the tool bar.
    // These insets let the first row start below the header and the last one scroll clear of the
    // bar.
    grid->setSectionInset({kHeaderHeight, 0, toolBarHeight(), 0});
    cv->reloadData();
    // Rebuilds the strip from the picks that survived, so it agrees with the counts in the grid.
    getDataAndReloadCollectionView();
}

// ---- Albums

std::vector<photos::AssetCollectionPtr> CollageImageSelectionViewController::fetchAlbums() {
    using photos::CollectionSubtype;
    return PhotoLibraryBrowsing::albumList(
        {CollectionSubtype::SmartAlbumUserLibrary, CollectionSubtype::SmartAlbumVideos,
         CollectionSubtype::SmartAlbumFavorites, CollectionSubtype::SmartAlbumSelfPortraits,
         CollectionSubtype::SmartAlbumSlomoVideos, CollectionSubtype::SmartAlbumTimelapses},
        true);
}

void CollageImageSelectionViewController::fetchPhotosForAlbum(const photos::AssetCollectionPtr& album) {
    if (!album) return;
    arrayVideos = photos::PhotoLibrary::shared()->fetchAssetsInAssetCollection(*album, photos::FetchOptions::newestFirst());
    itemAlbumTitle->setTitle(album->localizedTitle);
    // Comes after arrayVideos is replaced and before the reload, so that gridCell finds these
    // pictures in firstScreen_ instead of requesting them one by one.
    prefetchFirstScreen();
    cv->reloadData();
}

void CollageImageSelectionViewController::prefetchFirstScreen() {
    firstScreen_.clear();
    auto side = gridItemSize();
    // Also guards the division below. A grid of width 0 with three columns gives floor(-2 / 3) =
    // -1, and -1 plus the spacing of 1 would be a divisor of 0.
    if (side.width <= 0) return;
    // The spacing is added on both sides because n columns have n - 1 gaps. At 390 points with a
    // side of 129 this is 391 / 130, rounded down to 3.
    int columns = int(std::floor((cv->bounds().width() + kGridSpacing) / (side.width + kGridSpacing)));
    // Rounded up so that a partly visible row counts: 570 points below the header give 570 / 130 =
    // 4.38, so 5 rows and, with 3 columns, 15 pictures.
    int rows = int(std::ceil((cv->bounds().height() - kHeaderHeight) / (side.height + kGridSpacing)));
    // A grid lower than the header gives a negative row count, which would become a huge number as
    // size_t without the lower bound of 0.
    size_t count = std::min(arrayVideos.size(), size_t(std::max(0, columns * rows)));
    std::vector<photos::AssetPtr> first(arrayVideos.begin(), arrayVideos.begin() + long(count));
    auto pictures = PhotoLibraryBrowsing::gridThumbnails(first, side);
    for (size_t i = 0; i < count; ++i)
        if (pictures[i]) firstScreen_[first[i]->localIdentifier] = pictures[i];
}

void CollageImageSelectionViewController::tapAlbum() {
    // There is no row 0 to scroll to in an empty list. Otherwise the list opens from its top.
    if (!arrayAlbums.empty()) tblView->scrollToItem({0, 0}, ui::ScrollPositionTop, false);
    // Works as a toggle: any value other than 0 means the panel is not open, so the tap opens it.
    setAlbumPanelOpen(conBlurViewBootom != 0);
}

void CollageImageSelectionViewController::setAlbumPanelOpen(bool open) {
    // Has to be visible before the animation for the slide to be seen. Hiding waits for the
    // completion for the same reason.
    if (open) blurView->setHidden(false);
    auto weak = std::weak_ptr<CollageImageSelectionViewController>(self());
    // Moving the offset from minus the height to 0 slides the panel up, and back again slides it
    // down.
    double target = open ? 0 : -conBlurViewHeight;
    ui::animate(
        kPanelDuration,
        [weak, target] {
            if (auto s = weak.lock()) {
                s->conBlurViewBootom = target;
                s->viewDidLayoutSubviews();
            }
        },
        [weak](bool) {
            auto s = weak.lock();
            if (!s) return;
            s->updateArrow();
            // Reads the state at the end of the animation, not the value of open, so a second tap
            // during the slide is not undone by the first completion.
            s->blurView->setHidden(!s->isAlbumPanelOpen());
        });
}

void CollageImageSelectionViewController::updateArrow() {
    auto scale = foundation::Device::current().scale;
    itemArrow->setImage(AppPictures::named(isAlbumPanelOpen() ? "ExpandMore" : "ExpandLess", scale));
}

int CollageImageSelectionViewController::numberOfRows(ui::TableView&, int) { return int(arrayAlbums.size()); }

std::shared_ptr<ui::TableViewCell> CollageImageSelectionViewController::cellForRow(ui::TableView& table,
                                                                                  ui::IndexPath path) {
    auto cell = std::static_pointer_cast<AlbumTableViewCell>(table.dequeueReusableCell("cellAlbums", path));
    // The path may no longer fit the list after a reload; the cell is then returned without text.
    if (path.item < 0 || size_t(path.item) >= arrayAlbums.size()) return cell;
    const auto& album = arrayAlbums[size_t(path.item)];
    // Counted when the list was fetched, every kind of item.
    auto count = album->estimatedAssetCount;
    cell->textLabel->setFont(graphics::Font("CircularStd-Book", 18));
    cell->detailTextLabel->setFont(graphics::Font("CircularStd-Book", 18));
    cell->textLabel->setText(album->localizedTitle);
    cell->detailTextLabel->setText(std::to_string(count));
    cell->setAccessibilityLabel(album->localizedTitle);
    return cell;
}

void CollageImageSelectionViewController::didSelectRow(ui::TableView&, ui::IndexPath path) {
    if (path.item < 0 || size_t(path.item) >= arrayAlbums.size()) return;
    // The panel starts closing before the new items are read. The picks are not touched, so a
    // collage can mix items from several albums.
    setAlbumPanelOpen(false);
    fetchPhotosForAlbum(arrayAlbums[size_t(path.item)]);
}

// ---- Grid

Size CollageImageSelectionViewController::gridItemSize() const {
    int columns = foundation::Device::current().idiom == foundation::DeviceIdiom::Tablet ? 6 : 3;
    // Takes the gaps off the width and rounds down, so that a row cannot be wider than the grid.
    // At 390 points three columns give floor(388 / 3) = 129, and 3 * 129 + 2 = 389 fits. On a
    // tablet 820 points wide, six columns give floor(815 / 6) = 135.
    double side = std::floor((cv->bounds().width() - (columns - 1) * kGridSpacing) / columns);
    return {side, side};
}

std::optional<Size> CollageImageSelectionViewController::sizeForItem(ui::CollectionView& view,
                                                                     ui::CollectionViewLayout&, ui::IndexPath) {
    if (&view == cv.get()) return gridItemSize();
    if (&view == collectionViewLayout.get()) {
        // Square tiles as high as the strip less its upper and lower inset: 160 - 2 * 10 = 140.
        double side = std::max(0.0, view.bounds().height() - 2 * kStripInset);
        return Size{side, side};
    }
    // An inner view of a strip tile: its cell frames come from
    // collectionViewRectForItemAtIndexPath instead.
    return std::nullopt;
}

int CollageImageSelectionViewController::numberOfItems(ui::CollectionView& view, int) {
    if (&view == cv.get()) return int(arrayVideos.size());
    if (&view == collectionViewLayout.get()) return int(arr.size());
    int tile = view.tag();
    // What is neither the grid nor the strip is the inner view of a tile. Its tag, set in
    // stripCell, picks the layout, and that layout has one string per cell. A tag left from a
    // longer list gives 0.
    return tile >= 0 && size_t(tile) < arr.size() ? int(arr[size_t(tile)].size()) : 0;
}

std::shared_ptr<ui::CollectionViewCell> CollageImageSelectionViewController::cellForItem(ui::CollectionView& view,
                                                                                        ui::IndexPath path) {
    if (&view == cv.get()) return gridCell(view, path);
    if (&view == collectionViewLayout.get()) return stripCell(view, path);
    return tileCell(view, path);
}

std::shared_ptr<ui::CollectionViewCell> CollageImageSelectionViewController::gridCell(ui::CollectionView& view,
                                                                                     ui::IndexPath path) {
    auto cell = std::static_pointer_cast<VideoCollectionViewCell>(view.dequeueReusableCell("videoCell", path));
    if (path.item < 0 || size_t(path.item) >= arrayVideos.size()) return cell;
    const auto& asset = arrayVideos[size_t(path.item)];
    cell->setAccessibilityLabel(asset->filePath.filename().string());
    // The prefetched pictures are keyed by identifier, not by position, so the lookup does not
    // depend on where the item stands.
    if (auto made = firstScreen_.find(asset->localIdentifier); made != firstScreen_.end()) {
        cell->imgView->setImage(made->second);
    } else {
        // The answer may come after the cell is gone, so the request does not keep the cell alive.
        std::weak_ptr<VideoCollectionViewCell> weakCell = cell;
        PhotoLibraryBrowsing::requestGridThumbnail(*asset, gridItemSize(), [weakCell](const graphics::ImagePtr& image) {
            if (auto c = weakCell.lock()) c->imgView->setImage(image);
        });
    }
    cell->lblTime->setHidden(!asset->isVideo());
    if (asset->isVideo()) cell->lblTime->setText(getFormatedTimeFromSecond(asset->duration));
    // Counts the repeats of this item among the picks: with A, B, A the cell of A shows 2 and that
    // of B shows 1. At 0 the mark and the delete button are hidden, which also resets a reused
    // cell.
    auto times = std::count_if(arraySelected.begin(), arraySelected.end(),
                               [&](const photos::AssetPtr& picked) { return picked->localIdentifier == asset->localIdentifier; });
    cell->viewSelected->setHidden(times == 0);
    cell->lblCount->setText(times > 0 ? std::to_string(times) : "");
    // The handler below reads this tag when touched, and deSelectImage takes it as an index into
    // arrayVideos.
    cell->btnDelete->setTag(path.item);
    cell->btnDelete->setCornerRadius(13);
    cell->btnDelete->setTitle("x");
    cell->btnDelete->setBackgroundColor(graphics::Color::white(0, 0.6));
    cell->btnDelete->setHidden(times == 0);
    // Cells are reused, and targets would add up. With two handlers on the button a single touch
    // would remove two picks.
    cell->btnDelete->removeAllTargets();
    auto weak = std::weak_ptr<CollageImageSelectionViewController>(self());
    cell->btnDelete->addTarget(ui::TouchUpInside, [weak](ui::Control& control, ui::ControlEvent) {
        if (auto s = weak.lock()) s->deSelectImage(control.tag());
    });
    return cell;
}

std::shared_ptr<ui::CollectionViewCell> CollageImageSelectionViewController::gridCellForItem(int item) {
    if (item < 0 || item >= cv->numberOfItems(0)) return nullptr;
    cv->scrollToItem({0, item}, ui::ScrollPositionCenteredVertically, false);
    // A cell exists only once it is laid out on screen, so the scroll has to take effect before
    // the cell is asked for. Without this pass the lookup could miss an item that was out of view.
    cv->layoutIfNeeded();
    return cv->cellForItem({0, item});
}

std::shared_ptr<ui::CollectionViewCell> CollageImageSelectionViewController::stripTile(int tile) {
    // Counts the tiles the strip really shows, so an index beyond the present layouts gives
    // nullptr and nothing scrolls.
    if (tile < 0 || tile >= collectionViewLayout->numberOfItems(0)) return nullptr;
    collectionViewLayout->scrollToItem({0, tile}, ui::ScrollPositionCenteredHorizontally, false);
    collectionViewLayout->layoutIfNeeded();
    return collectionViewLayout->cellForItem({0, tile});
}

// ---- Small operations

void CollageImageSelectionViewController::backClick() {
    if (auto* navigation = navigationController()) navigation->popViewController(true);
}

std::string CollageImageSelectionViewController::getFormatedTimeFromSecond(double seconds) {
    // The passage through float rounds away tiny errors in the duration. 59.99999999 has no float
    // of its own and becomes 60, so the text is that of a full minute.
    return TavorinMediaPickerController::getFormatedTimeFromSecond(double(float(seconds)));
}

void CollageImageSelectionViewController::showProgreeViewForCloudDownloading() {
    // Reset first, or the ring would open at the value the previous download ended with.
    circleProgress->setValue(0);
    lblCloudDownloading->setText("Downloading...");
    lblCloudDownloading->setHidden(false);
    // Views added since loading could lie above the overlay, so it is raised before it is shown.
    view()->bringSubviewToFront(processingView.get());
    processingView->setHidden(false);
}

void CollageImageSelectionViewController::hideProgressView() {
    // After a failed download this may run twice, once from onDownloadProgress and once from the
    // request's answer. The second run changes nothing.
    processingView->setHidden(true);
    lblCloudDownloading->setHidden(true);
}

}  // namespace velta
