/*
 * Shows one current page in a paging scroll view, with the neighbours the data source names laid
 * out beside it. When scrolling comes to rest, settle() works out the page landed on, makes it
 * current and has arrange() rebuild the row around it. An animated setViewControllers() lays out
 * just the old and new pages, scrolls, and leaves the change of current page to settle(). Until
 * then programmatic_ keeps layout passes from rebuilding the row.
 */
#include "platform/ui/PageViewController.h"

#include <algorithm>
#include <cmath>

#include "platform/foundation/Log.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Window.h"

namespace ui {

using foundation::Point;

// Hears the paging scroll view.
class PageViewController::Pager : public ScrollViewDelegate {
public:
    explicit Pager(PageViewController& owner) : owner_(owner) {}
    void scrollViewWillEndDragging(ScrollView& s, Point, Point& target) override {
        double w = s.bounds().size.width;
        if (w <= 0) return;
        // Rounds the resting offset to a page: with a width of 320, a target of 640 is index 2.
        // The delegate hears of it only if that page exists and isn't the current one.
        size_t index = size_t(std::max(0.0, std::round(target.x / w)));
        if (index >= owner_.pages_.size() || owner_.pages_[index] == owner_.current_) return;
        if (auto d = owner_.delegate()) d->willTransitionTo(owner_, {owner_.pages_[index]});
    }
    void scrollViewDidEndDragging(ScrollView&, bool decelerate) override {
        // When the scroll view goes on decelerating, settling waits for
        // scrollViewDidEndDecelerating().
        if (!decelerate) owner_.settle();
    }
    void scrollViewDidEndDecelerating(ScrollView&) override { owner_.settle(); }
    void scrollViewDidEndScrollingAnimation(ScrollView&) override { owner_.settle(); }

private:
    PageViewController& owner_;
};

PageViewController::PageViewController(PageViewControllerTransitionStyle style,
                                       PageViewControllerNavigationOrientation orientation)
    : style_(style), orientation_(orientation) {
    pager_ = std::make_shared<Pager>(*this);
}

PageViewController::~PageViewController() = default;

void PageViewController::loadView() {
    auto root = std::make_shared<View>(foundation::Rect{{0, 0}, Window::defaultScreenSize()});
    scroll_ = std::make_shared<ScrollView>(root->bounds());
    scroll_->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    scroll_->setPagingEnabled(true);
    scroll_->setShowsHorizontalScrollIndicator(false);
    scroll_->setShowsVerticalScrollIndicator(false);
    scroll_->setDelegate(pager_);
    root->addSubview(scroll_);
    setView(root);
}

const std::shared_ptr<ScrollView>& PageViewController::scrollView() {
    // scroll_ is made in loadView(), so the view has to be loaded before it is handed out.
    loadViewIfNeeded();
    return scroll_;
}

void PageViewController::viewDidLayoutSubviews() {
    // arrange() sets the content offset, which would cut short a drag, a deceleration or an
    // animated page change.
    if (!scroll_->isDragging() && !scroll_->isDecelerating() && !programmatic_) arrange();
}

std::vector<ViewControllerPtr> PageViewController::appearanceChildren() const {
    // Neighbours are children too, but only the current page is reported here.
    if (!current_) return {};
    return {current_};
}

void PageViewController::setDataSource(std::weak_ptr<PageViewControllerDataSource> source) {
    dataSource_ = std::move(source);
    if (isViewLoaded()) arrange();
}

std::vector<ViewControllerPtr> PageViewController::viewControllers() const {
    if (!current_) return {};
    return {current_};
}

// The page joins the children when it is laid out (arrange follows).
void PageViewController::makeCurrent(const ViewControllerPtr& page) {
    if (page == current_) return;
    ViewControllerPtr old = current_;
    // Appearance calls go out only while this controller itself has appeared. Both begin calls
    // come before current_ changes and both end calls after it.
    bool shown = appearance() == Appearance::Appeared;
    if (shown) {
        if (old) old->beginAppearanceTransition(false, true);
        page->beginAppearanceTransition(true, true);
    }
    current_ = page;
    if (shown) {
        if (old) old->endAppearanceTransition();
        page->endAppearanceTransition();
    }
}

void PageViewController::layoutPages(std::vector<ViewControllerPtr> pages, size_t currentIndex) {
    auto size = scroll_->bounds().size;
    // Pages no longer beside the shown one leave.
    for (auto& child : std::vector<ViewControllerPtr>(children())) {
        // The loop runs over a copy of the children, so removing one here can't disturb it.
        if (std::find(pages.begin(), pages.end(), child) != pages.end()) continue;
        if (child->isViewLoaded()) child->view()->removeFromSuperview();
        child->removeFromParent();
    }
    for (size_t i = 0; i < pages.size(); ++i) {
        auto& page = pages[i];
        const auto& v = page->view();
        if (page->parent() != this) {
            // Taken in as a child in the scroll view, and told it has moved in.
            const auto mask = v->autoresizingMask();
            // The page's own autoresizing mask is put back once it has been embedded.
            embed(page, scroll_.get());
            v->setAutoresizingMask(mask);
        }
        v->setFrame({double(i) * size.width, 0, size.width, size.height});
        // Catches a page that is already a child but whose view sits elsewhere.
        if (v->superview() != scroll_.get()) scroll_->addSubview(v);
    }
    pages_ = std::move(pages);
    scroll_->setContentSize({double(pages_.size()) * size.width, size.height});
    // Brings the current page into view without animation: index 1 at a width of 320 gives an
    // offset of 320.
    scroll_->setContentOffset({double(currentIndex) * size.width, 0});
}

void PageViewController::arrange() {
    if (!current_ || !scroll_) return;
    auto ds = dataSource();
    std::vector<ViewControllerPtr> pages;
    auto before = ds ? ds->viewControllerBefore(*this, *current_) : nullptr;
    auto after = ds ? ds->viewControllerAfter(*this, *current_) : nullptr;
    // A neighbour equal to the current page is dropped, and one named on both sides is kept only
    // as the page before. With two pages in a cycle, A current and B on both sides, the row is B,
    // A and the index is 1.
    if (before && before != current_) pages.push_back(before);
    pages.push_back(current_);
    if (after && after != current_ && after != before) pages.push_back(after);
    layoutPages(std::move(pages), before && before != current_ ? 1 : 0);
}

void PageViewController::setViewControllers(std::vector<ViewControllerPtr> controllers,
                                            PageViewControllerNavigationDirection direction, bool animated,
                                            std::function<void(bool)> completion) {
    // Only the first controller is used; if it is missing or null, the shown page stays and the
    // completion isn't run.
    if (controllers.empty() || !controllers.front()) {
        foundation::logLine("PageViewController: no page to show");
        return;
    }
    loadViewIfNeeded();
    auto page = controllers.front();
    // With nothing to slide from or to, the change is made at once and the completion runs before
    // this returns.
    if (!animated || !current_ || page == current_) {
        makeCurrent(page);
        arrange();
        if (completion) completion(true);
        return;
    }
    bool forward = direction == PageViewControllerNavigationDirection::Forward;
    // Going forward, the row is current, new and the offset runs from 0 to one width; going back,
    // it is new, current and the offset runs from one width to 0.
    if (forward) layoutPages({current_, page}, 0);
    else layoutPages({page, current_}, 1);
    // Set before the scroll starts, so that a layout pass during it doesn't call arrange() and
    // drop the arriving page.
    programmatic_ = true;
    pendingCompletion_ = std::move(completion);
    scroll_->setContentOffset({forward ? scroll_->bounds().size.width : 0, 0}, true);
}

void PageViewController::settle() {
    // Holds this controller through the callbacks below, which might release its last other owner.
    auto keep = shared_from_this();
    double w = scroll_->bounds().size.width;
    // An offset of 310 at a width of 320 rounds to page 1; a view without width counts as page 0.
    size_t index = w > 0 ? size_t(std::max(0.0, std::round(scroll_->contentOffset().x / w))) : 0;
    if (index >= pages_.size()) index = pages_.empty() ? 0 : pages_.size() - 1;
    // Taken before makeCurrent(), as the delegate is told which page was shown before.
    std::vector<ViewControllerPtr> previous = viewControllers();
    ViewControllerPtr landed = pages_.empty() ? current_ : pages_[index];
    bool completed = landed && landed != current_;
    if (completed) makeCurrent(landed);
    // Runs even if the page didn't change, to fetch the neighbours afresh and line up the offset.
    arrange();
    if (programmatic_) {
        programmatic_ = false;
        // The flag and the stored completion are cleared before the call, so the completion can
        // start another page change. A programmatic change ends here, without
        // didFinishAnimating().
        auto done = std::move(pendingCompletion_);
        pendingCompletion_ = nullptr;
        if (done) done(true);
        return;
    }
    // After a drag that falls back to the same page, completed is false.
    if (auto d = delegate()) d->didFinishAnimating(*this, true, previous, completed);
}

}  // namespace ui
