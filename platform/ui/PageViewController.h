#pragma once
// Pages of content controllers swiped sideways: a paging scroll view that
// holds the shown page with its neighbours (asked of the data source) on
// either side. A swipe that comes to rest on a neighbour makes it the shown
// page and tells the delegate (completed = true); one that falls back tells
// it too (completed = false). setViewControllers() shows a page directly,
// sliding it in when animated.

#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/ViewController.h"

namespace ui {

class PageViewController;
class ScrollView;

enum class PageViewControllerNavigationDirection { Forward, Reverse };
enum class PageViewControllerTransitionStyle { Scroll };
enum class PageViewControllerNavigationOrientation { Horizontal };

class PageViewControllerDataSource {
public:
    virtual ~PageViewControllerDataSource() = default;
    // The page before / after `page` (nullptr: none).
    virtual ViewControllerPtr viewControllerBefore(PageViewController&, ViewController& page) = 0;
    virtual ViewControllerPtr viewControllerAfter(PageViewController&, ViewController& page) = 0;
};

class PageViewControllerDelegate {
public:
    virtual ~PageViewControllerDelegate() = default;
    virtual void willTransitionTo(PageViewController&, const std::vector<ViewControllerPtr>&) {}
    virtual void didFinishAnimating(PageViewController&, bool /*finished*/,
                                    const std::vector<ViewControllerPtr>& /*previous*/, bool /*completed*/) {}
};

class PageViewController : public ViewController {
public:
    explicit PageViewController(
        PageViewControllerTransitionStyle style = PageViewControllerTransitionStyle::Scroll,
        PageViewControllerNavigationOrientation orientation = PageViewControllerNavigationOrientation::Horizontal);
    ~PageViewController() override;
    const char* className() const override { return "PageViewController"; }

    PageViewControllerTransitionStyle transitionStyle() const { return style_; }
    PageViewControllerNavigationOrientation navigationOrientation() const { return orientation_; }
    std::shared_ptr<PageViewControllerDataSource> dataSource() const { return dataSource_.lock(); }
    void setDataSource(std::weak_ptr<PageViewControllerDataSource> source);
    std::shared_ptr<PageViewControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<PageViewControllerDelegate> d) { delegate_ = std::move(d); }

    // The page shown (one controller, or none).
    std::vector<ViewControllerPtr> viewControllers() const;
    void setViewControllers(std::vector<ViewControllerPtr> controllers, PageViewControllerNavigationDirection direction,
                            bool animated, std::function<void(bool finished)> completion = {});
    // The paging scroll view (for tests and screens that follow its offset).
    const std::shared_ptr<ScrollView>& scrollView();

protected:
    void loadView() override;
    void viewDidLayoutSubviews() override;
    std::vector<ViewControllerPtr> appearanceChildren() const override;

private:
    class Pager;
    // Lays out the shown page between its neighbours and centres on it.
    void arrange();
    // Places `pages` side by side and shows pages[currentIndex].
    void layoutPages(std::vector<ViewControllerPtr> pages, size_t currentIndex);
    // The scroll came to rest: the page under it becomes the shown one.
    void settle();
    void makeCurrent(const ViewControllerPtr& page);

    PageViewControllerTransitionStyle style_;
    PageViewControllerNavigationOrientation orientation_;
    std::weak_ptr<PageViewControllerDataSource> dataSource_;
    std::weak_ptr<PageViewControllerDelegate> delegate_;
    std::shared_ptr<Pager> pager_;
    std::shared_ptr<ScrollView> scroll_;
    ViewControllerPtr current_;
    std::vector<ViewControllerPtr> pages_;  // side by side, current_ among them
    std::function<void(bool)> pendingCompletion_;
    bool programmatic_ = false;
};

}  // namespace ui
