/*
 * Swipes through a pager of six numbered pages and checks which page shows, what the delegate
 * hears and when pages are told of moving in or out. One object is both data source and delegate:
 * it finds a page's neighbours by number and writes each reported turn into a journal. Tests start
 * on page 1, which has a neighbour on both sides. Pages come to rest over time, so the driver's
 * clock is advanced after a gesture before results are read.
 */
#include "platform/ui/PageViewController.h"

#include <gtest/gtest.h>

#include "platform/ui/ScrollView.h"
#include "platform/ui/TestDriver.h"
#include "tests/support/AppTest.h"

using foundation::Size;
using ui::ViewControllerPtr;

namespace {

class Page : public ui::ViewController {
public:
    explicit Page(int n) : number(n) {}
    // Equals the page's index in Pages::list; the neighbour lookups depend on that.
    int number;
    int appeared = 0;
    // Null before the first call as well as after leaving; moves tells the two apart, as it counts
    // calls in both directions.
    ui::ViewController* movedTo = nullptr;  // the last didMoveToParent's parent
    int moves = 0;

    void didMoveToParent(ui::ViewController* parent) override {
        movedTo = parent;
        ++moves;
    }

protected:
    void viewDidAppear(bool) override { ++appeared; }
};

// Six pages, no wrapping; records what the pager reports.
class Pages : public ui::PageViewControllerDataSource, public ui::PageViewControllerDelegate {
public:
    Pages() {
        for (int i = 0; i < 6; ++i) list.push_back(std::make_shared<Page>(i));
    }
    std::vector<std::shared_ptr<Page>> list;
    std::vector<std::string> journal;
    int currentIndex = 0;

    // An unchecked cast: the controllers given to the pager in these tests must all be Page
    // objects.
    int indexOf(ui::ViewController& page) { return static_cast<Page&>(page).number; }
    ViewControllerPtr viewControllerBefore(ui::PageViewController&, ui::ViewController& page) override {
        int i = indexOf(page);
        // Null says there is no page on this side, which is how the pager learns where the row
        // ends.
        return i > 0 ? list[size_t(i - 1)] : nullptr;
    }
    ViewControllerPtr viewControllerAfter(ui::PageViewController&, ui::ViewController& page) override {
        int i = indexOf(page);
        return i + 1 < int(list.size()) ? list[size_t(i + 1)] : nullptr;
    }
    void didFinishAnimating(ui::PageViewController& pager, bool finished, const std::vector<ViewControllerPtr>& previous,
                            bool completed) override {
        journal.push_back(std::string(finished ? "finished" : "unfinished") + " from " +
                          std::to_string(indexOf(*previous.at(0))) + (completed ? " completed" : " not completed"));
        // A turn that falls back leaves the index alone. After a completed one the pager already
        // reports the new page, while previous holds the old one.
        if (completed) currentIndex = indexOf(*pager.viewControllers().at(0));
    }
};

class PageViewControllerTest : public testsupport::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        driver = std::make_unique<ui::TestDriver>(Size{400, 800});
        pages = std::make_shared<Pages>();
        pager = std::make_shared<ui::PageViewController>();
        pager->setDataSource(pages);
        pager->setDelegate(pages);
        // Set after the data source, so the pager can ask for pages 0 and 2 as neighbours of page
        // 1.
        pager->setViewControllers({pages->list[1]}, ui::PageViewControllerNavigationDirection::Forward, false);
        driver->show(pager);
    }
    void TearDown() override {
        driver.reset();
        AppTest::TearDown();
    }
    // at(0) throws when the pager has no page, which fails the test instead of reading past the
    // end.
    int shown() { return static_cast<Page&>(*pager->viewControllers().at(0)).number; }

    std::unique_ptr<ui::TestDriver> driver;
    std::shared_ptr<Pages> pages;
    std::shared_ptr<ui::PageViewController> pager;
};

TEST_F(PageViewControllerTest, SwipesTurnPagesAndTellTheDelegate) {
    EXPECT_EQ(shown(), 1);
    EXPECT_TRUE(pages->list[1]->isVisible());
    // 200 points to the left, half of the 400-point screen.
    driver->swipe({350, 400}, {150, 400});  // to the next page
    driver->advance(2);
    EXPECT_EQ(shown(), 2);
    EXPECT_EQ(pages->currentIndex, 2);
    EXPECT_EQ(pages->journal, std::vector<std::string>{"finished from 1 completed"});
    EXPECT_TRUE(pages->list[2]->isVisible());
    EXPECT_FALSE(pages->list[1]->isVisible());
    EXPECT_EQ(pages->list[2]->appeared, 1);
    // The page rests where the screen shows it.
    EXPECT_EQ(driver->centerOf(pages->list[2]->view()).x, 200);

    // A short slow drag falls back: not completed, nothing changes.
    pages->journal.clear();
    auto t = driver->touchDown({300, 400});
    // Five steps of 15 points make 75, ending at 225. The finger then rests there for 0.3 seconds,
    // so it lifts with no speed and the short distance alone decides.
    for (int i = 1; i <= 5; ++i) {
        driver->advance(0.05);
        driver->touchMove(t, {300.0 - 15 * i, 400});
    }
    driver->advance(0.3);
    driver->touchMove(t, {225, 400});
    driver->touchUp(t);
    driver->advance(2);
    EXPECT_EQ(shown(), 2);
    EXPECT_EQ(pages->journal, std::vector<std::string>{"finished from 2 not completed"});
}

// A page taken in (shown or beside the shown one) is told once it has moved
// into the pager, and told again with no parent when it leaves: pages that
// paint on arrival rely on it.
TEST_F(PageViewControllerTest, PagesAreToldWhenTheyMoveInAndOut) {
    EXPECT_EQ(pages->list[1]->movedTo, pager.get());
    EXPECT_EQ(pages->list[1]->moves, 1);
    driver->swipe({350, 400}, {150, 400});
    driver->advance(2);
    driver->swipe({350, 400}, {150, 400});
    driver->advance(2);
    // Two swipes from page 1 lead to 3. Pages 2 and 4 lie beside it, so 4 has moved in, 1 has left
    // and 5 has not been touched.
    EXPECT_EQ(shown(), 3);
    EXPECT_EQ(pages->list[3]->movedTo, pager.get());
    EXPECT_EQ(pages->list[4]->movedTo, pager.get());
    EXPECT_EQ(pages->list[1]->movedTo, nullptr);  // two pages away: gone
    EXPECT_EQ(pages->list[5]->moves, 0);
}

TEST_F(PageViewControllerTest, NoPageBeforeTheFirst) {
    pager->setViewControllers({pages->list[0]}, ui::PageViewControllerNavigationDirection::Reverse, false);
    driver->settle();
    driver->swipe({50, 400}, {350, 400});
    driver->advance(2);
    EXPECT_EQ(shown(), 0);
    // With no page before it, page 0 rests at offset 0 even after a long pull to the right.
    EXPECT_EQ(pager->scrollView()->contentOffset().x, 0);
}

TEST_F(PageViewControllerTest, SetViewControllersAnimatedSlidesThenCompletes) {
    bool done = false;
    pager->setViewControllers({pages->list[4]}, ui::PageViewControllerNavigationDirection::Forward, true,
                              [&](bool finished) { done = finished; });
    // Until the slide ends the pager still reports the old page, so code that reads the current
    // page during an animated change gets page 1.
    EXPECT_EQ(shown(), 1);
    driver->advance(0.15);
    EXPECT_FALSE(done);
    // 0.65 seconds in all; the completion has run by now and page 4 is the current one.
    driver->advance(0.5);
    EXPECT_TRUE(done);
    EXPECT_EQ(shown(), 4);
    EXPECT_TRUE(pages->journal.empty());  // programmatic turns do not tell the delegate
    // Its neighbours are the data source's again: a swipe back reaches page 3.
    driver->swipe({50, 400}, {350, 400});
    driver->advance(2);
    EXPECT_EQ(shown(), 3);
}

}  // namespace
