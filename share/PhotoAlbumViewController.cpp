/*
 * Shows the pictures of the app's album in a full-screen pager, with a strip of thumbnails below
 * it. Both collection views use this controller as data source and delegate, read the same
 * arrayPhotos and are told apart by address. selectedCategoryIndex ties them together: a tap on a
 * thumbnail moves the pager, a finished swipe moves the strip, and both end in showSelection.
 * Pictures arrive through callbacks, so cells start empty and are filled later. The views must
 * have their sources and their layout before loadAlbum reloads them.
 */
#include "share/PhotoAlbumViewController.h"

#include <algorithm>
#include <cmath>

#include "platform/foundation/Device.h"
#include "platform/foundation/Log.h"
#include "platform/photos/ImageManager.h"
#include "platform/photos/PhotoLibrary.h"
#include "platform/system/Application.h"
#include "platform/ui/Animation.h"
#include "platform/ui/FlowLayout.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenFactory.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/Window.h"
#include "share/ShareViewController.h"
#include "share/SlideCollectionViewCell.h"

namespace velta {

VELTA_REGISTER_SCREEN("Comman", "PhotoAlbumViewController", PhotoAlbumViewController);

namespace {

// The strip sits 12 below the top of the bottom bar, so 12 + 72 leaves another 12 free under it in
// the 96.
constexpr double kTopHeight = 88, kBottomHeight = 96, kStripHeight = 72;

std::shared_ptr<ui::Button> makeButton(ui::View& parent, const std::string& title, ui::View::FrameRule rule,
                                       std::function<void()> action) {
    auto button = std::make_shared<ui::Button>();
    button->setTitle(title);
    button->setTitleColor(graphics::Color::black());
    button->setAccessibilityLabel(title);
    button->setFrameRule(std::move(rule));
    button->addTarget(ui::TouchUpInside, [action = std::move(action)](ui::Control&, ui::ControlEvent) { action(); });
    parent.addSubview(button);
    return button;
}

// Asks for the item's picture at `target` and shows it in the cell if the
// cell still shows that item when it comes (a reused cell shows another
// one by then); an error shows nothing.
void loadPicture(const std::shared_ptr<SlideCollectionViewCell>& cell, int item, const photos::Asset& asset,
                 foundation::Size target) {
    // Tagged before the request starts, so the check in the callback also holds if the picture is
    // delivered at once.
    cell->setTag(item);
    photos::ImageRequestOptions options;
    options.networkAccessAllowed = true;
    options.resizeMode = photos::ImageResizeMode::Fast;
    // Held weakly, so a pending request does not keep a discarded cell alive.
    std::weak_ptr<SlideCollectionViewCell> weakCell = cell;
    photos::ImageManager::defaultManager().requestImage(
        asset, target, photos::ContentMode::AspectFit, options,
        [weakCell, item](graphics::ImagePtr image, const foundation::UserInfo& info) {
            auto shown = weakCell.lock();
            if (!shown || shown->tag() != item || !image || info.count(photos::kImageErrorKey)) return;
            shown->img->setImage(image);
        });
}

}  // namespace

// Needs the controller to be owned by a shared_ptr already, so it cannot be used from a
// constructor. Callbacks that hold the result do not extend the screen's life.
std::weak_ptr<PhotoAlbumViewController> PhotoAlbumViewController::weakSelf() {
    return std::static_pointer_cast<PhotoAlbumViewController>(shared_from_this());
}

// Gives a square of side h unless the item is selected and its pixel size is known. A selected one
// gets its true proportions plus 40 of extra room: with h 72 and 4000 x 3000 pixels, 72 * 4000 /
// 3000 + 40 = 136. As h is a double and comes first, the division does not truncate.
double PhotoAlbumViewController::thumbnailWidth(double h, bool selected, int pixelWidth, int pixelHeight) {
    if (!selected || pixelWidth <= 0 || pixelHeight <= 0) return h;
    return h * pixelWidth / pixelHeight + 40;
}

// ---- Layout

void PhotoAlbumViewController::loadView() {
    auto size = ui::Window::defaultScreenSize();
    auto root = std::make_shared<ui::View>(foundation::Rect{{0, 0}, size});
    root->setBackgroundColor(graphics::Color::whiteColor());
    auto weak = weakSelf();
    // Turns a member function into a button action that does nothing once the screen is gone.
    auto call = [weak](void (PhotoAlbumViewController::*action)()) {
        return [weak, action] {
            if (auto self = weak.lock()) ((*self).*action)();
        };
    };

    auto pager = std::make_shared<ui::FlowLayout>();
    pager->setScrollDirection(ui::ScrollDirection::Horizontal);
    // Both spacings are zero so that each item is exactly one page wide; a gap would add up from
    // page to page and shift the pictures off the paging stops.
    pager->setMinimumLineSpacing(0);
    pager->setMinimumInteritemSpacing(0);
    cv = std::make_shared<ui::CollectionView>(foundation::Rect{}, pager);
    // The pager covers the whole view and is added before the bars, which lie over it. Fading them
    // out therefore uncovers the picture without any new layout.
    cv->setFrameRule([](foundation::Size s) { return foundation::Rect{{0, 0}, s}; });
    cv->setPagingEnabled(true);
    cv->setBackgroundColor(graphics::Color::clear());
    cv->registerCellClass<SlideCollectionViewCell>(SlideCollectionViewCell::kIdentifier);
    cv->setAccessibilityLabel("Photos");
    cv->addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>([weak](ui::GestureRecognizer&) {
        if (auto self = weak.lock()) self->tapOnCv();
    }));
    root->addSubview(cv);

    viewTop = std::make_shared<ui::View>();
    viewTop->setFrameRule([](foundation::Size s) { return foundation::Rect{0, 0, s.width, kTopHeight}; });
    viewTop->setBackgroundColor(graphics::Color::whiteColor());
    root->addSubview(viewTop);
    btnBack = makeButton(*viewTop, "Back", [](foundation::Size) { return foundation::Rect{8, 36, 64, 44}; },
                         call(&PhotoAlbumViewController::back));
    lblTitle = std::make_shared<ui::Label>();
    lblTitle->setFrameRule([](foundation::Size s) { return foundation::Rect{76, 36, s.width - 152, 44}; });
    lblTitle->setTextAlignment(graphics::TextAlignment::Center);
    viewTop->addSubview(lblTitle);
    btnStore = makeButton(*viewTop, "Share",
                          [](foundation::Size s) { return foundation::Rect{s.width - 72, 36, 64, 44}; },
                          call(&PhotoAlbumViewController::share));

    viewBottom = std::make_shared<ui::View>();
    viewBottom->setFrameRule(
        [](foundation::Size s) { return foundation::Rect{0, s.height - kBottomHeight, s.width, kBottomHeight}; });
    viewBottom->setBackgroundColor(graphics::Color::whiteColor());
    root->addSubview(viewBottom);
    auto strip = std::make_shared<ui::FlowLayout>();
    strip->setScrollDirection(ui::ScrollDirection::Horizontal);
    strip->setMinimumLineSpacing(4);
    strip->setSectionInset({0, 8, 0, 8});
    cvThumb = std::make_shared<ui::CollectionView>(foundation::Rect{}, strip);
    cvThumb->setFrameRule([](foundation::Size s) { return foundation::Rect{0, 12, s.width, kStripHeight}; });
    cvThumb->registerCellClass<SlideCollectionViewCell>(SlideCollectionViewCell::kIdentifier);
    cvThumb->setAccessibilityLabel("Thumbnails");
    viewBottom->addSubview(cvThumb);
    setView(root);
}

// ---- Life cycle

void PhotoAlbumViewController::viewDidLoad() {
    lblTitle->setText(kAlbumName);
    lblTitle->setFont(graphics::Font("CircularStd-Black", 32));
    cv->setDataSource(weakSelf());
    cv->setDelegate(weakSelf());
    cvThumb->setDataSource(weakSelf());
    cvThumb->setDelegate(weakSelf());
    // The collection views were created with empty frames; only after this layout do their bounds
    // give a usable page size.
    view()->layoutIfNeeded();
    if (auto layout = std::dynamic_pointer_cast<ui::FlowLayout>(cv->collectionViewLayout()))
        layout->setItemSize(cv->bounds().size);
    loadAlbum();
}

// Done at each appearance, not once at loading, so the style is set again on return from a pushed
// screen.
void PhotoAlbumViewController::viewWillAppear(bool) {
    sys::Application::shared().setStatusBarStyle(sys::StatusBarStyle::DarkContent, true);
}

// Refills the list and selects the first item. The index is 0 even when the list is empty, so code
// that uses it to reach a photo must check the size first.
void PhotoAlbumViewController::loadAlbum() {
    arrayPhotos.clear();
    auto library = photos::PhotoLibrary::shared();
    // The album may not exist yet (nothing saved so far): an empty pager.
    auto album = library ? library->fetchAlbumWithTitle(kAlbumName) : nullptr;
    if (album)
        arrayPhotos = library->fetchAssetsInAssetCollection(*album, photos::FetchOptions::newestFirst(photos::MediaType::Image));
    else
        foundation::logf("Photo album: no album \"%s\" yet", kAlbumName);
    selectedCategoryIndex = 0;
    cv->reloadData();
    cvThumb->reloadData();
}

// ---- Actions

void PhotoAlbumViewController::back() {
    if (auto* nav = navigationController()) nav->popViewController(true);
}

// Hands on the picture held by the visible page's cell instead of requesting it again, so nothing
// happens until that picture has loaded. The fields are set before the push, so the share screen
// has them when it loads its view.
void PhotoAlbumViewController::share() {
    auto visible = cv->indexPathsForVisibleItems();
    if (visible.empty()) return;  // no picture to share
    auto cell = std::dynamic_pointer_cast<SlideCollectionViewCell>(cv->cellForItem(visible.front()));
    if (!cell || !cell->img->image()) return;  // the picture has not arrived yet
    auto screen = std::dynamic_pointer_cast<ShareViewController>(
        ui::ScreenFactory::instantiate("Comman", "ShareViewController"));
    if (!screen) return;
    screen->videoThumbImage = cell->img->image();
    screen->isImage = true;
    screen->shouldStopAutoSave = true;  // it is in the album already
    if (auto* nav = navigationController()) nav->pushViewController(screen, true);
}

void PhotoAlbumViewController::tapOnCv() {
    // Bars that were faded out are also hidden, and must be unhidden before the animation or their
    // fade-in would not be seen.
    for (const auto& bar : {viewTop, viewBottom})
        if (bar->alpha() == 0) bar->setHidden(false);
    auto weak = weakSelf();
    ui::animate(
        kBarsSeconds,
        [weak] {
            auto self = weak.lock();
            if (!self) return;
            // Read once, before the loop changes any alpha; the top bar's state decides for both
            // bars and for the background.
            bool show = self->viewTop->alpha() == 0;
            for (const auto& bar : {self->viewTop, self->viewBottom}) bar->setAlpha(show ? 1 : 0);
            self->view()->setBackgroundColor(show ? graphics::Color::whiteColor() : graphics::Color::black());
        },
        [weak](bool) {
            auto self = weak.lock();
            if (!self) return;
            // Checks the alpha as it is now, not the direction this tap chose, so bars that a
            // later tap has set back to 1 stay visible.
            for (const auto& bar : {self->viewTop, self->viewBottom})
                if (bar->alpha() == 0) bar->setHidden(true);
        });
}

void PhotoAlbumViewController::selectPhoto(unsigned index) {
    if (index >= arrayPhotos.size()) return;
    unsigned previous = selectedCategoryIndex;
    // Must change before showSelection, because the reloaded thumbnails compare themselves with
    // this index to choose their width and content mode.
    selectedCategoryIndex = index;
    showSelection(previous, true);
}

// Expects selectedCategoryIndex to be new already and a valid item. scrollPager is false after a
// swipe, when the pager is on the right page by itself.
void PhotoAlbumViewController::showSelection(unsigned previous, bool scrollPager) {
    ui::IndexPath path{0, static_cast<int>(selectedCategoryIndex)};
    // The newly selected thumbnail widens; the one selected before narrows.
    std::vector<ui::IndexPath> changed{path};
    // Leaves out the old item when the same photo is chosen again, so no path is reloaded twice.
    if (previous != selectedCategoryIndex && previous < arrayPhotos.size())
        changed.push_back({0, static_cast<int>(previous)});
    // The block captures local variables by reference, so it has to run before this method
    // returns.
    cvThumb->performBatchUpdates([&] {
        if (scrollPager) cv->scrollToItem(path, ui::ScrollPositionCenteredHorizontally, false);
        cvThumb->scrollToItem(path, ui::ScrollPositionCenteredHorizontally, true);
        cvThumb->reloadItems(changed);
    });
}

// ---- Collection views

int PhotoAlbumViewController::numberOfItems(ui::CollectionView&, int) { return static_cast<int>(arrayPhotos.size()); }

std::shared_ptr<ui::CollectionViewCell> PhotoAlbumViewController::cellForItem(ui::CollectionView& view,
                                                                              ui::IndexPath path) {
    // Anything that is not the pager is treated as the strip.
    return &view == cv.get() ? pageCell(path) : thumbnailCell(path);
}

std::shared_ptr<ui::CollectionViewCell> PhotoAlbumViewController::pageCell(ui::IndexPath path) {
    auto cell = std::dynamic_pointer_cast<SlideCollectionViewCell>(
        cv->dequeueReusableCell(SlideCollectionViewCell::kIdentifier, path));
    // A path outside the list gets the cell back unfilled, which guards the array access below.
    if (!cell || path.item < 0 || path.item >= static_cast<int>(arrayPhotos.size())) return cell;
    // A reused cell still holds another photo. Clearing it avoids showing that one while loading
    // or after an error, and lets share() tell that the new picture has not arrived.
    cell->img->setImage(nullptr);
    cell->img->setContentMode(ui::ContentMode::ScaleAspectFit);
    cell->sv->setDelegate(weakSelf());
    cell->sv->setMinimumZoomScale(kMinimumZoom);
    cell->sv->setMaximumZoomScale(kMaximumZoom);
    // Undoes a zoom left over from the photo this cell showed before.
    cell->sv->setZoomScale(kMinimumZoom);
    loadPicture(cell, path.item, *arrayPhotos[static_cast<size_t>(path.item)], photos::kImageManagerMaximumSize);
    return cell;
}

std::shared_ptr<ui::CollectionViewCell> PhotoAlbumViewController::thumbnailCell(ui::IndexPath path) {
    auto cell = std::dynamic_pointer_cast<SlideCollectionViewCell>(
        cvThumb->dequeueReusableCell(SlideCollectionViewCell::kIdentifier, path));
    if (!cell || path.item < 0 || path.item >= static_cast<int>(arrayPhotos.size())) return cell;
    bool selected = path.item == static_cast<int>(selectedCategoryIndex);
    cell->img->setImage(nullptr);
    cell->img->setContentMode(selected ? ui::ContentMode::ScaleAspectFit : ui::ContentMode::ScaleAspectFill);
    // The cell's own scroll view would otherwise take the touches; in the strip a tap should
    // select the thumbnail.
    cell->sv->setUserInteractionEnabled(false);
    cell->setAccessibilityLabel("Thumbnail " + std::to_string(path.item + 1));
    const auto& asset = arrayPhotos[static_cast<size_t>(path.item)];
    double h = cvThumb->bounds().size.height;
    double scale = foundation::Device::current().scale;
    // The target is in pixels, so the sizes in points are multiplied by the screen scale: a
    // selected thumbnail of 136 x 72 at scale 2 asks for 272 x 144.
    loadPicture(cell, path.item, *asset,
                {thumbnailWidth(h, selected, asset->pixelWidth, asset->pixelHeight) * scale, h * scale});
    return cell;
}

std::optional<foundation::Size> PhotoAlbumViewController::sizeForItem(ui::CollectionView& view,
                                                                      ui::CollectionViewLayout&, ui::IndexPath path) {
    if (&view == cv.get()) return cv->bounds().size;
    double h = cvThumb->bounds().size.height;
    if (path.item < 0 || path.item >= static_cast<int>(arrayPhotos.size())) return foundation::Size{h, h};
    const auto& asset = arrayPhotos[static_cast<size_t>(path.item)];
    bool selected = path.item == static_cast<int>(selectedCategoryIndex);
    // Uses the same width rule and selection test as thumbnailCell, so the requested picture
    // matches the cell's size. Change both together.
    return foundation::Size{thumbnailWidth(h, selected, asset->pixelWidth, asset->pixelHeight), h};
}

void PhotoAlbumViewController::didSelectItem(ui::CollectionView& view, ui::IndexPath path) {
    // Taps on the pager are left to its gesture recognizer. A negative item is raised to 0, since
    // the cast would turn it into a huge index.
    if (&view == cvThumb.get()) selectPhoto(static_cast<unsigned>(std::max(0, path.item)));
}

void PhotoAlbumViewController::scrollViewDidEndDecelerating(ui::ScrollView& view) {
    // The pages' zoom views report to this controller too, so only the pager's own scrolling may
    // change the selection.
    if (&view != cv.get() || arrayPhotos.empty()) return;
    auto bounds = cv->bounds();
    // The bounds move with the scroll offset, so their middle is the visible centre in content
    // coordinates: at width 375 and offset 750, x is 937.5, which lies in item 2.
    auto page = cv->indexPathForItemAtPoint({bounds.midX(), bounds.midY()});
    if (!page) return;
    unsigned previous = selectedCategoryIndex;
    selectedCategoryIndex = static_cast<unsigned>(std::max(0, page->item));
    showSelection(previous, false);
}

std::shared_ptr<ui::View> PhotoAlbumViewController::viewForZooming(ui::ScrollView& view) {
    // Both collection views are scroll views with this same delegate, and returning null keeps
    // them from zooming. For a page's scroll view the first subview is zoomed.
    if (&view == cv.get() || &view == cvThumb.get() || view.subviews().empty()) return nullptr;
    return view.subviews().front();
}

}  // namespace velta
