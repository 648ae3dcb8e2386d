/*
 * Shows a list of pages in a bottom panel and moves through them by swipe or button.
 * showAlertWithButtons stores the pages before presenting, since viewDidLoad reads their number.
 * viewWillAppear puts the panel below the screen and viewDidAppear springs it up. After that,
 * nextClicked and showPage keep the indicator and the button title in step with the pager. Every
 * way of closing runs through dismissWithCompletion, where closing_ lets the first call through
 * and stops later ones.
 */
#include "app/NewUpdateViewController.h"

#include <algorithm>

#include "app/NewUpdateCollectionViewCell.h"
#include "app/WhatsNewPages.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/Log.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Control.h"
#include "platform/ui/FlowLayout.h"
#include "platform/ui/ScreenFactory.h"
#include "platform/ui/SwipeGestureRecognizer.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/Window.h"

namespace velta {

VELTA_REGISTER_SCREEN("Tools", "NewUpdateViewController", NewUpdateViewController);

namespace {

constexpr double kUpdateMargin = 20, kUpdateButtonHeight = 50, kIndicatorHeight = 20;

}  // namespace

std::shared_ptr<NewUpdateViewController> NewUpdateViewController::self() {
    return std::static_pointer_cast<NewUpdateViewController>(shared_from_this());
}

// ---- Showing

void NewUpdateViewController::showAlertWithButtons(const foundation::PropertyList::Array& pages,
                                                   const std::shared_ptr<ui::ViewController>& controller) {
    if (pages.empty() || !controller) return;
    auto pager = std::dynamic_pointer_cast<NewUpdateViewController>(
        ui::ScreenFactory::instantiate(kStoryboard, kIdentifier));
    if (!pager) return;
    // Must come before present: once the view loads, the page count and first button title are
    // taken from this array.
    pager->array = pages;
    pager->setModalPresentationStyle(ui::ModalPresentationStyle::OverCurrentContext);
    controller->present(pager, false);
}

// Comparing page + 1 with count avoids count - 1, which would wrap round for a count of 0. Of 3
// pages, page 0 gives "Next" and page 2 gives "Got it"; a single page gives "Got it" at once.
std::string NewUpdateViewController::buttonTitle(size_t page, size_t count) {
    return page + 1 >= count ? "Got it" : "Next";
}

// ---- Life cycle

void NewUpdateViewController::loadView() {
    auto size = ui::Window::defaultScreenSize();
    auto root = std::make_shared<ui::View>(foundation::Rect{{0, 0}, size});
    root->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
    double bottomInset = foundation::Device::current().safeAreaInsets.bottom;
    // The panel grows by the bottom safe area, but its contents are placed within the first
    // kPanelHeight points, so the button stays clear of that area.
    double height = kPanelHeight + bottomInset;
    viewBottom = std::make_shared<ui::View>(foundation::Rect{0, size.height - height, size.width, height});
    viewBottom->setBackgroundColor(graphics::Color::whiteColor());
    viewBottom->setCornerRadius(20);
    root->addSubview(viewBottom);

    // This gives 470 - 50 - 20 - 60 = 340. From the panel's top, the pager spans 20 to 360, the
    // indicator 370 to 390 and the button 400 to 450, with 20 left beneath it.
    double pagerHeight = kPanelHeight - kUpdateButtonHeight - kIndicatorHeight - 3 * kUpdateMargin;
    auto layout = std::make_shared<ui::FlowLayout>();
    layout->setScrollDirection(ui::ScrollDirection::Horizontal);
    // With no spacing and items as wide as the pager, each paging stop falls exactly on one page;
    // any gap would add up from page to page.
    layout->setMinimumLineSpacing(0);
    layout->setMinimumInteritemSpacing(0);
    layout->setItemSize({size.width, pagerHeight});
    collectionVw = std::make_shared<ui::CollectionView>(foundation::Rect{0, kUpdateMargin, size.width, pagerHeight}, layout);
    collectionVw->setPagingEnabled(true);
    collectionVw->setBackgroundColor(graphics::Color::clear());
    collectionVw->registerCellClass<NewUpdateCollectionViewCell>("cell");
    viewBottom->addSubview(collectionVw);

    pc = std::make_shared<ui::PageControl>(
        foundation::Rect{0, collectionVw->frame().maxY() + kUpdateMargin / 2, size.width, kIndicatorHeight});
    pc->currentPageIndicatorTintColor = graphics::Color::black();
    pc->pageIndicatorTintColor = graphics::Color::white(0, 0.2);
    pc->setUserInteractionEnabled(false);
    viewBottom->addSubview(pc);

    btnNext = std::make_shared<ui::Button>(
        foundation::Rect{2 * kUpdateMargin, kPanelHeight - kUpdateMargin - kUpdateButtonHeight, size.width - 4 * kUpdateMargin, kUpdateButtonHeight});
    btnNext->setBackgroundColor(graphics::Color::black());
    btnNext->setTitleColor(graphics::Color::whiteColor());
    btnNext->setTitleFont(graphics::Font("CircularStd-Bold", 17));
    btnNext->setCornerRadius(kUpdateButtonHeight / 2);
    viewBottom->addSubview(btnNext);
    setView(root);
}

void NewUpdateViewController::viewDidLoad() {
    // The view and the button hold these handlers and the screen holds both, so a weak reference
    // avoids an ownership cycle.
    std::weak_ptr<NewUpdateViewController> weak = self();
    auto close = [weak](ui::GestureRecognizer& g) {
        if (g.state() != ui::GestureRecognized) return;
        if (auto me = weak.lock()) me->dismiss();
    };
    auto tap = std::make_shared<ui::TapGestureRecognizer>(close);
    auto swipe = std::make_shared<ui::SwipeGestureRecognizer>(close);
    swipe->setDirection(ui::SwipeUp | ui::SwipeDown);
    for (const std::shared_ptr<ui::GestureRecognizer>& g :
         {std::shared_ptr<ui::GestureRecognizer>(tap), std::shared_ptr<ui::GestureRecognizer>(swipe)}) {
        // Both recognizers ask shouldReceiveTouch first, which keeps touches on the button from
        // closing the panel.
        g->setDelegate(std::static_pointer_cast<ui::GestureRecognizerDelegate>(self()));
        view()->addGestureRecognizer(g);
    }
    btnNext->addTarget(ui::TouchUpInside, [weak](ui::Control&, ui::ControlEvent) {
        if (auto me = weak.lock()) me->nextClicked();
    });

    btnNext->setTitle(buttonTitle(0, array.size()));
    pc->setNumberOfPages(int(array.size()));
    pc->setCurrentPage(0);
    collectionVw->setDataSource(std::static_pointer_cast<ui::CollectionViewDataSource>(self()));
    collectionVw->setDelegate(std::static_pointer_cast<ui::CollectionViewDelegate>(self()));
}

// The panel has to be out of sight before the first frame, because the presentation itself is not
// animated. Otherwise it would show in place and then jump down.
void NewUpdateViewController::viewWillAppear(bool) {
    ui::performWithoutAnimation([&] {
        view()->setBackgroundColor(graphics::Color::clear());
        hidePanel();
    });
}

void NewUpdateViewController::viewDidAppear(bool) {
    collectionVw->reloadData();
    auto me = self();
    ui::animateSpring(kShowDuration, 0, kShowDamping, kShowVelocity, ui::AnimationNone, [me] {
        me->view()->setBackgroundColor(graphics::Color::rgba(0, 0, 0, kDimAlpha));
        me->viewBottom->setTransform(foundation::AffineTransform::identity());
    });
}

// Sets the whole transform rather than adding to it, so repeated calls give the same position.
// With a bottom inset of 34 the panel moves down by 504 + 70 = 574.
void NewUpdateViewController::hidePanel() {
    viewBottom->setTransform(foundation::AffineTransform::translation(0, viewBottom->bounds().height() + kHiddenExtra));
}

// ---- Actions

void NewUpdateViewController::nextClicked() {
    // A negative page is raised to 0 before the cast, as it would otherwise become a huge size_t.
    size_t current = size_t(std::max(0, pc->currentPage()));
    auto visible = collectionVw->indexPathsForVisibleItems();
    if (!visible.empty()) current = size_t(std::max(0, visible.back().item));
    // On the last page, or with no pages, the button closes the panel. With 3 pages, a click on
    // page 1 scrolls to page 2 and sets "Got it"; the next click finds 2 + 1 >= 3 and closes.
    if (current + 1 >= array.size()) {
        dismissWithCompletion([] {});
        return;
    }
    size_t next = current + 1;
    pc->setCurrentPage(int(next));
    collectionVw->scrollToItem({0, int(next)}, ui::ScrollPositionCenteredHorizontally, true);
    btnNext->setTitle(buttonTitle(next, array.size()));
}

void NewUpdateViewController::showPage(size_t page) {
    // Also stops a negative item index, which the caller's cast to size_t has turned into a very
    // large number.
    if (page >= array.size()) return;
    pc->setCurrentPage(int(page));
    btnNext->setTitle(buttonTitle(page, array.size()));
}

// A second call during the slide-out returns at once and its completion is not run. The qualified
// ViewController::dismiss at the end reaches the base class; this class's own dismiss() would come
// back here and stop at closing_. Holding me keeps the screen alive until the spring has finished.
void NewUpdateViewController::dismissWithCompletion(std::function<void()> completion) {
    if (closing_) return;
    closing_ = true;
    auto me = self();
    ui::animateSpring(
        kHideDuration, 0, kHideDamping, kHideVelocity, ui::AnimationNone,
        [me] {
            me->view()->setBackgroundColor(graphics::Color::clear());
            me->hidePanel();
        },
        [me, completion = std::move(completion)](bool) { me->ViewController::dismiss(false, completion); });
}

bool NewUpdateViewController::shouldReceiveTouch(ui::GestureRecognizer&, const ui::Touch& touch) {
    // The touch may land on a view inside the button, so the walk goes up through the superviews
    // instead of comparing just the touched view.
    for (ui::View* v = touch.view().get(); v; v = v->superview())
        if (v == btnNext.get()) return false;
    return true;
}

// ---- Pager

int NewUpdateViewController::numberOfItems(ui::CollectionView&, int) { return int(array.size()); }

std::shared_ptr<ui::CollectionViewCell> NewUpdateViewController::cellForItem(ui::CollectionView& view,
                                                                             ui::IndexPath path) {
    // The static cast relies on loadView having registered NewUpdateCollectionViewCell under
    // "cell".
    auto cell = std::static_pointer_cast<NewUpdateCollectionViewCell>(view.dequeueReusableCell("cell", path));
    if (path.item >= 0 && size_t(path.item) < array.size())
        cell->showPage(WhatsNewPage::fromDictionary(array[size_t(path.item)]));
    return cell;
}

std::optional<foundation::Size> NewUpdateViewController::sizeForItem(ui::CollectionView& view,
                                                                     ui::CollectionViewLayout&, ui::IndexPath) {
    // Takes the pager's current size instead of the item size fixed in loadView, so a page still
    // fills the pager if its bounds change.
    return view.bounds().size;
}

// A swipe between pages came to rest: the page at the middle of the pager.
void NewUpdateViewController::scrollViewDidEndDecelerating(ui::ScrollView&) {
    // A scroll view's bounds move with its content offset, so their middle is a point in the
    // content. At a width of 390, page 2 has bounds from 780 and a middle of 975, inside item 2.
    auto bounds = collectionVw->bounds();
    if (auto path = collectionVw->indexPathForItemAtPoint({bounds.midX(), bounds.midY()})) showPage(size_t(path->item));
}

}  // namespace velta
