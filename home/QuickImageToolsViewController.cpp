/*
 * Runs a bottom sheet of tool tiles that slides over a dimmed backdrop. A tapped tile goes through
 * tileTapped to the launcher, which returns the made screen through handOver; that passes it to
 * the delegate and closes the sheet. Opening, closing and dragging all move the sheet through
 * placeSheet, which keeps the sheet's frame, conViewBgTop and the backdrop in step. The heights
 * must be current before a position is worked out, so both viewWillAppear and the layout pass
 * refresh conViewBgHeight.
 */
#include "home/QuickImageToolsViewController.h"

#include <algorithm>

#include "app/AppDelegate.h"
#include "app/AppPictures.h"
#include "app/DeviceInterfaceIdiom.h"
#include "app/ScheduledPostStore.h"
#include "home/StoreHeaerCollectionReusableView.h"
#include "input/PickerDismissal.h"
#include "kit/BannerCollectionViewCell.h"
#include "platform/foundation/Device.h"
#include "platform/ui/Animation.h"
#include "platform/ui/FlowLayout.h"
#include "platform/ui/LayoutAttributes.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/ScreenFactory.h"
#include "platform/ui/Touch.h"
#include "platform/ui/Window.h"

namespace velta {

VELTA_REGISTER_SCREEN("Extra", "QuickImageToolsViewController", QuickImageToolsViewController);

namespace {

// kDragSpring is used when a drag is released, kSpring for the other slides. kBackdrop is the
// backdrop's alpha with the sheet fully open.
constexpr double kSpring = 0.5, kDragSpring = 0.3, kDamping = 1.0, kVelocity = 0.2, kBackdrop = 0.8;
constexpr double kQuickToolsInset = 15, kQuickToolsSpacing = 10;

// Needs a sheet already owned by a shared_ptr, so it must not be called from the constructor.
std::shared_ptr<QuickImageToolsViewController> self(QuickImageToolsViewController& sheet) {
    return std::static_pointer_cast<QuickImageToolsViewController>(sheet.shared_from_this());
}

}  // namespace

size_t QuickImageToolsViewController::upcomingPostCount() {
    const auto posts = ScheduledPostStore::loadPosts();
    if (!posts) return 0;
    // The time is taken once so that every post is compared with the same moment. Null posts and
    // posts without a date are skipped, and one dated exactly now no longer counts.
    const auto now = foundation::Date::now();
    return size_t(std::count_if(posts->begin(), posts->end(), [now](const auto& post) {
        return post && post->dateToSchedule && *post->dateToSchedule > now;
    }));
}

// ---- Layout and life cycle

void QuickImageToolsViewController::loadView() {
    const auto size = ui::Window::defaultScreenSize();
    auto root = std::make_shared<ui::View>(foundation::Rect{{0, 0}, size});
    root->setBackgroundColor(graphics::Color::black().withAlpha(0));
    viewDismiss = std::make_shared<ui::View>(foundation::Rect{0, 0, size.width, size.height * kOpenTop});
    viewDismiss->setAutoresizingMask(ui::FlexibleWidth);
    root->addSubview(viewDismiss);
    // Starts just below the screen's bottom edge, so nothing shows before the sheet is placed and
    // sprung up.
    viewBg = std::make_shared<ui::View>(foundation::Rect{0, size.height, size.width, size.height * (1 - kOpenTop)});
    viewBg->setBackgroundColor(graphics::Color::whiteColor());
    viewBg->setCornerRadius(10);
    viewBg->setClipsToBounds(true);
    root->addSubview(viewBg);
    lblTitle = std::make_shared<ui::Label>(foundation::Rect{20, 16, size.width - 120, 40});
    lblTitle->setText("More Tools");
    lblTitle->setFont(graphics::Font("CircularStd-Black", 32));
    viewBg->addSubview(lblTitle);
    btnBack = std::make_shared<ui::Button>(foundation::Rect{size.width - 90, 16, 70, 40});
    btnBack->setTitle("Back");
    btnBack->setAccessibilityLabel("Back");
    btnBack->setTitleColor(graphics::Color::white(0.1));
    btnBack->setAutoresizingMask(ui::FlexibleLeftMargin);
    viewBg->addSubview(btnBack);
    auto layout = std::make_shared<ui::FlowLayout>();
    layout->setSectionInset({0, kQuickToolsInset, 0, kQuickToolsInset});
    layout->setMinimumLineSpacing(kQuickToolsSpacing);
    layout->setMinimumInteritemSpacing(kQuickToolsSpacing);
    cv = std::make_shared<ui::CollectionView>(
        foundation::Rect{0, 64, size.width, viewBg->bounds().height() - 64}, layout);
    cv->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
    viewBg->addSubview(cv);
    setView(root);
}

void QuickImageToolsViewController::viewDidLoad() {
    auto me = self(*this);
    std::weak_ptr<QuickImageToolsViewController> weak = me;
    arrayCategoryName = {"Photo Tools", "Video Tools"};
    arrayImageTools = HomeToolRoutes::sheetPhotoTools();
    arrayVideoTools = HomeToolRoutes::sheetVideoTools();
    // Both callbacks hold the sheet weakly because the sheet owns the launcher; strong captures
    // would form a cycle. Once the sheet is gone, the first gives no navigation controller and the
    // second does nothing.
    launcher_ = HomeToolLauncher::create(
        [weak]() -> ui::NavigationController* {
            auto sheet = weak.lock();
            return sheet ? sheet->navigationController() : nullptr;
        },
        [weak](const std::shared_ptr<ui::ViewController>& picker, const std::shared_ptr<ui::ViewController>& screen) {
            if (auto sheet = weak.lock()) sheet->handOver(picker, screen);
        });
    cv->registerCellClass<BannerCollectionViewCell>(kCell);
    // The name "HeaderView" must match the one used in viewForSupplementaryElement.
    cv->registerSupplementaryView(ui::elementKindSectionHeader, "HeaderView", [] {
        return std::static_pointer_cast<ui::CollectionReusableView>(
            std::make_shared<StoreHeaerCollectionReusableView>());
    });
    cv->setDataSource(me);
    cv->setDelegate(me);
    btnBack->addTarget(ui::TouchUpInside, [weak](ui::Control&, ui::ControlEvent) {
        if (auto sheet = weak.lock()) sheet->dismissClicked();
    });
    auto pan = std::make_shared<ui::PanGestureRecognizer>([weak](ui::GestureRecognizer& recogniser) {
        auto sheet = weak.lock();
        auto* drag = dynamic_cast<ui::PanGestureRecognizer*>(&recogniser);
        if (!sheet || !drag) return;
        const auto state = drag->state();
        const bool ended = state == ui::GestureState::Ended || state == ui::GestureState::Cancelled ||
                           state == ui::GestureState::Failed;
        // The translation is measured in the superview, which stays still while the sheet moves
        // under the finger. A cancelled or failed drag counts as ended, so the sheet still settles
        // open or closed instead of stopping halfway.
        sheet->handlePan(drag->translationIn(sheet->view()->superview()).y,
                         state == ui::GestureState::Began, ended);
    });
    pan->setDelegate(me);
    viewBg->addGestureRecognizer(pan);
}

// For a view 800 high the open top is 0.23 * 800 = 184 and the sheet is 800 - 184 = 616 high, so
// the closed top is 616 + 184 = 800, the view's bottom edge.
double QuickImageToolsViewController::openTop() { return kOpenTop * view()->frame().height(); }
double QuickImageToolsViewController::closedTop() { return conViewBgHeight + openTop(); }

// A new view size changes the sheet's height but leaves its top where it was, so a layout pass
// does not undo a drag in progress.
void QuickImageToolsViewController::viewDidLayoutSubviews() {
    conViewBgHeight = view()->bounds().height() - openTop();
    placeSheet(conViewBgTop);
}

void QuickImageToolsViewController::placeSheet(double top) {
    conViewBgTop = top;
    viewBg->setFrame({0, top, view()->bounds().width(), conViewBgHeight});
    // The backdrop's alpha follows the part of the sheet in view. With height 800 and sheet 616,
    // top 184 gives 616 * 0.8 / 616 = 0.8, top 492 gives 0.4 and top 800 gives 0. The clamp covers
    // tops above the open position or below the view, and a sheet without height gets a clear
    // backdrop instead of a division by zero.
    const double visible = conViewBgHeight > 0 ? (view()->bounds().height() - top) * kBackdrop / conViewBgHeight : 0;
    view()->setBackgroundColor(graphics::Color::black().withAlpha(std::clamp(visible, 0.0, kBackdrop)));
}

void QuickImageToolsViewController::viewWillAppear(bool) {
    upcomingPosts_ = upcomingPostCount();  // read once per appearance, not per cell
    cv->reloadData();
    conViewBgHeight = view()->bounds().height() - openTop();
    // A sheet that is not open is put below the view, ready for viewDidAppear to spring it up. One
    // already open, as when a screen above it goes away, stays put and does not slide in again.
    if (conViewBgTop != openTop()) placeSheet(view()->bounds().height());
}

void QuickImageToolsViewController::viewDidAppear(bool) {
    std::weak_ptr<QuickImageToolsViewController> weak = self(*this);
    ui::animateSpring(kSpring, 0, kDamping, kVelocity, 0, [weak] {
        if (auto sheet = weak.lock()) sheet->placeSheet(sheet->openTop());
    });
}

// Slides the sheet down first and dismisses it only when the animation completes. The dismissal
// itself is not animated, since the sheet is already out of view by then.
void QuickImageToolsViewController::dismissClicked() {
    std::weak_ptr<QuickImageToolsViewController> weak = self(*this);
    ui::animateSpring(
        kSpring, 0, kDamping, kVelocity, 0,
        [weak] {
            if (auto sheet = weak.lock()) sheet->placeSheet(sheet->closedTop());
        },
        [weak](bool) {
            if (auto sheet = weak.lock()) sheet->dismiss(false);
        });
}

void QuickImageToolsViewController::handlePan(double dy, bool began, bool ended) {
    if (began) dragStartTop_ = conViewBgTop;
    // Positions count from where the drag began, not from the last move, because dy is the whole
    // translation. From an open top of 184, dy 100 gives 284, while dy -50 gives 134 and is held
    // at 184.
    if (!ended) return placeSheet(std::max(dragStartTop_ + dy, openTop()));
    std::weak_ptr<QuickImageToolsViewController> weak = self(*this);
    // Judged by the last placed top; the dy of the ending call is not used. In a view 800 high the
    // limit is 0.5 * 616 = 308, so a sheet opened at 184 closes after being dragged down 124 or
    // more.
    const bool close = conViewBgTop >= 0.5 * conViewBgHeight;
    ui::animateSpring(
        kDragSpring, 0, kDamping, kVelocity, 0,
        [weak, close] {
            if (auto sheet = weak.lock()) sheet->placeSheet(close ? sheet->closedTop() : sheet->openTop());
        },
        [weak, close](bool) {
            if (auto sheet = weak.lock(); sheet && close) sheet->dismiss(false);
        });
}

bool QuickImageToolsViewController::shouldReceiveTouch(ui::GestureRecognizer&, const ui::Touch& touch) {
    return touch.view() != viewDismiss;
}

// ---- Hand-over

void QuickImageToolsViewController::handOver(const std::shared_ptr<ui::ViewController>& picker,
                                             const std::shared_ptr<ui::ViewController>& screen) {
    // The strong reference keeps the sheet alive until the picker has gone, as the callback still
    // needs its delegate. A null screen is not passed on, but the sheet closes all the same.
    auto me = self(*this);
    if (!picker) {
        if (delegate && screen) delegate->pushToViewController(screen);
        return dismissClicked();
    }
    dismissMediaPicker(picker, [me, screen] {
        me->dismissClicked();
        if (me->delegate && screen) me->delegate->pushToViewController(screen);
    });
}

// ---- Grid

int QuickImageToolsViewController::numberOfItems(ui::CollectionView&, int section) {
    return int(section == 0 ? arrayImageTools.size() : section == 1 ? arrayVideoTools.size() : 0);
}

std::shared_ptr<ui::CollectionViewCell> QuickImageToolsViewController::cellForItem(ui::CollectionView& view,
                                                                                   ui::IndexPath path) {
    auto cell = std::dynamic_pointer_cast<BannerCollectionViewCell>(view.dequeueReusableCell(kCell, path));
    const auto& list = path.section == 0 ? arrayImageTools : arrayVideoTools;
    // An index outside the list returns the cell unfilled instead of reading past the end.
    if (!cell || path.item < 0 || size_t(path.item) >= list.size()) return cell;
    const auto& route = list[size_t(path.item)];
    cell->lblTitle->setText(route.tile);
    cell->lblTitle->setFont(graphics::Font("CircularStd-Bold", isPad() ? 20 : 12));
    // White on the tool's colour, shadowed so the lighter colours keep it legible.
    cell->lblTitle->setTextColor(graphics::Color::whiteColor());
    cell->lblTitle->setTextShadow(graphics::TextShadow{graphics::Color::rgba(0, 0, 0, 0.45), {0, 1}, 3});
    cell->setAccessibilityLabel(route.tile);
    cell->imageVwBg->setImage(AppPictures::named(route.image, foundation::Device::current().scale));
    cell->imageVwBg->setBackgroundColor(route.color);
    cell->imageVwBg->setCornerRadius(14);
    cell->imageVwBg->setClipsToBounds(true);
    cell->lblSubTitle->setHidden(true);
    // Cells are reused, so the count and its hidden state are set for every tile; otherwise a
    // badge could turn up on another tool.
    const size_t upcoming = route.identifier == kSchedulerScreen ? upcomingPosts_ : 0;
    cell->lblUpdateCount->setText(std::to_string(upcoming));
    cell->lblUpdateCount->setHidden(upcoming == 0);
    return cell;
}

std::shared_ptr<ui::CollectionReusableView> QuickImageToolsViewController::viewForSupplementaryElement(
    ui::CollectionView& view, const std::string& kind, ui::IndexPath path) {
    if (kind != ui::elementKindSectionHeader) return nullptr;
    auto header = std::dynamic_pointer_cast<StoreHeaerCollectionReusableView>(
        view.dequeueReusableSupplementaryView(kind, "HeaderView", path));
    if (!header || path.section < 0 || size_t(path.section) >= arrayCategoryName.size()) return header;
    header->lblTitle->setText(arrayCategoryName[size_t(path.section)]);
    header->lblTitle->setFont(graphics::Font("CircularStd-Black", isPad() ? 24 : 20));
    // The header class brings two buttons that this sheet gives no action, so they are hidden.
    header->btnStore->setHidden(true);
    header->btnSettings->setHidden(true);
    return header;
}

std::optional<foundation::Size> QuickImageToolsViewController::sizeForItem(ui::CollectionView& view,
                                                                           ui::CollectionViewLayout&, ui::IndexPath) {
    const double n = isPad() ? 6 : 4;
    // Takes both side insets and the gaps between columns off the width, then shares out the rest.
    // With four columns at width 390 that is (390 - 30 - 30) / 4 = 82.5, and the tile is 112.5
    // high.
    const double width = (view.bounds().width() - 2 * kQuickToolsInset - (n - 1) * kQuickToolsSpacing) / n;
    return foundation::Size{width, width + 30};
}

std::optional<foundation::Size> QuickImageToolsViewController::referenceSizeForHeader(ui::CollectionView& view,
                                                                                      ui::CollectionViewLayout&, int) {
    return foundation::Size{view.bounds().width(), 50};
}

// Builds its route by hand because it does not come from the tile lists. It goes straight to the
// launcher, so the event that tileTapped logs is not sent.
void QuickImageToolsViewController::hashManagerClick() {
    HomeToolRoute route;
    route.tile = "Hashtags";
    route.storyboard = "Comman";
    route.identifier = "HashTagViewController";
    launcher_->launch(route);
}

void QuickImageToolsViewController::TextOnPhotoClicked() { launcher_->launch(HomeToolRoutes::textOnPhoto()); }

void QuickImageToolsViewController::didSelectItem(ui::CollectionView&, ui::IndexPath path) { tileTapped(path); }

void QuickImageToolsViewController::tileTapped(ui::IndexPath path) {
    const auto& list = path.section == 0 ? arrayImageTools : arrayVideoTools;
    if (path.item < 0 || size_t(path.item) >= list.size()) return;
    const auto& route = list[size_t(path.item)];
    // Logged before the launch, so a tap is recorded even if no screen comes of it.
    AppDelegate::shared()->logEvent((path.section == 0 ? "Tools Image - " : "Tools Video - ") + route.tile);
    launcher_->launch(route);
}

}  // namespace velta
