/*
 * Follows touches that no view takes as they climb from the touched view through its superviews to
 * the view controllers that own them. Two controllers, one embedded in the other, write the
 * touches they hear into one shared log, and the tests compare that log word by word, so the order
 * between the two counts as well. The fixture builds the tree once for each test, and drag() plays
 * a whole touch on a view and returns what was logged.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "tests/platform/ui/ControlTestSupport.h"

using foundation::Rect;

namespace {

using Log = std::vector<std::string>;

// A screen noting the touches that reach its hooks: "<name> began" ...
class HookScreen : public ui::ViewController {
public:
    HookScreen(std::string name, Log& log) : name_(std::move(name)), log_(log) {}
    // The note comes before the base call, and the base call is what passes the touch on up the
    // chain. That is why inner is logged ahead of outer; without the base call outer would hear
    // nothing from inner's views.
    void touchesBegan(const ui::TouchSet& t, const ui::Event& e) override { note("began"); ViewController::touchesBegan(t, e); }
    void touchesMoved(const ui::TouchSet& t, const ui::Event& e) override { note("moved"); ViewController::touchesMoved(t, e); }
    void touchesEnded(const ui::TouchSet& t, const ui::Event& e) override { note("ended"); ViewController::touchesEnded(t, e); }
    void touchesCancelled(const ui::TouchSet& t, const ui::Event& e) override { note("cancelled"); ViewController::touchesCancelled(t, e); }

private:
    void note(const char* what) { log_.push_back(name_ + " " + what); }
    std::string name_;
    Log& log_;
};

// A view that keeps the touches it gets.
class Handler : public ui::View {
public:
    using View::View;
    // Leaving out the base call ends the climb for this phase. The other phases aren't overridden,
    // so they still go up to the controller.
    void touchesBegan(const ui::TouchSet&, const ui::Event&) override { ++handled; }
    int handled = 0;
};

class ResponderChainTest : public testsupport::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        ui = std::make_unique<ui::TestDriver>();
        outer = std::make_shared<HookScreen>("outer", log);
        inner = std::make_shared<HookScreen>("inner", log);
        ui->show(outer);
        // outer's view > box (plain) > leaf (plain); outer's view > panel
        // holding inner's view > innerLeaf (plain); a handler; a button.
        box = add(outer->view(), std::make_shared<ui::View>(Rect{0, 0, 200, 200}));
        leaf = add(box, std::make_shared<ui::View>(Rect{50, 50, 50, 50}));
        auto panel = add(outer->view(), std::make_shared<ui::View>(Rect{0, 300, 200, 200}));
        outer->embed(inner, panel.get());
        innerLeaf = add(inner->view(), std::make_shared<ui::View>(Rect{10, 10, 50, 50}));
        handler = add(outer->view(), std::make_shared<Handler>(Rect{250, 0, 100, 100}));
        button = add(outer->view(), std::make_shared<ui::Button>(Rect{250, 300, 100, 50}));
        // Lets the new tree come to rest first, because drag() asks for the centres of its views.
        ui->settle();
    }
    template <typename T>
    std::shared_ptr<T> add(const ui::ViewPtr& parent, std::shared_ptr<T> view) {
        parent->addSubview(view);
        return view;
    }
    Log drag(const ui::ViewPtr& on) {
        // Starts from an empty log, so the result holds the words of this one drag.
        log.clear();
        auto p = ui->centerOf(on);
        auto finger = ui->touchDown(p);
        ui->touchMove(finger, {p.x + 3, p.y + 3});
        ui->touchUp(finger);
        return log;
    }

    // Declared before the screens, which keep a reference to it: members are destroyed in reverse
    // order, so the log outlives the fixture's own hold on them.
    Log log;
    std::unique_ptr<ui::TestDriver> ui;
    std::shared_ptr<HookScreen> outer, inner;
    ui::ViewPtr box, leaf, innerLeaf;
    std::shared_ptr<Handler> handler;
    std::shared_ptr<ui::Button> button;
};

TEST_F(ResponderChainTest, UnhandledTouchesClimbToTheOwningControllers) {
    const Log outerOnly{"outer began", "outer moved", "outer ended"};
    EXPECT_EQ(drag(leaf), outerOnly);
    EXPECT_EQ(drag(box), outerOnly);
    // A child screen hears them first, then its parent through the view tree.
    EXPECT_EQ(drag(innerLeaf), (Log{"inner began", "outer began", "inner moved", "outer moved", "inner ended",
                                    "outer ended"}));
}

TEST_F(ResponderChainTest, AViewOrControlThatHandlesTouchesKeepsThem) {
    EXPECT_EQ(drag(handler), (Log{"outer moved", "outer ended"}));  // it took only the beginning
    EXPECT_EQ(handler->handled, 1);
    // The button takes all the phases, so not even the move or the lift reaches outer.
    EXPECT_EQ(drag(button), Log{});
}

TEST_F(ResponderChainTest, ACancelledTouchReachesTheControllerToo) {
    log.clear();
    auto finger = ui->touchDown(ui->centerOf(leaf));
    ui->touchCancel(finger);
    // A cancelled touch ends with its own call in place of the ended one.
    EXPECT_EQ(log, (Log{"outer began", "outer cancelled"}));
}

}  // namespace
