/*
 * Checks the order in which controllers are loaded, shown and hidden in containers, navigation
 * stacks and presentations, along with the screen factory and the keyboard. Recorders made by the
 * fixture write their life-cycle calls into one shared journal; a test acts, takes the journal and
 * compares it with the exact order expected, so a call too many or out of place fails. Animations
 * run on the driver's clock, which lets a test look at their start, middle and end. Tests that
 * care about refusals swap the log sink for a local list and put the old one back afterwards.
 */
#include "platform/ui/ViewController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/NotificationNames.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenFactory.h"
#include "platform/ui/TestDriver.h"
#include "tests/support/AppTest.h"

using foundation::Rect;
using ui::NavigationController;
using ui::ViewController;

namespace {

using Journal = std::vector<std::string>;

// Writes each life-cycle call as "<name>.<call>".
class Recorder : public ViewController {
public:
    // The journal is borrowed, not owned, so it must outlive the recorder. In the fixture it is a
    // member, while the recorders are held by the test bodies.
    Recorder(std::string name, Journal* journal) : name_(std::move(name)), journal_(journal) {}
    const char* className() const override { return "Recorder"; }
    const std::string& name() const { return name_; }

protected:
    // The animated flag is dropped, so in the journal an animated change differs from a plain one
    // only by when its calls arrive.
    void viewDidLoad() override { note("load"); }
    void viewWillAppear(bool) override { note("willAppear"); }
    void viewDidAppear(bool) override { note("didAppear"); }
    void viewWillDisappear(bool) override { note("willDisappear"); }
    void viewDidDisappear(bool) override { note("didDisappear"); }

private:
    void note(const char* what) { journal_->push_back(name_ + "." + what); }
    std::string name_;
    Journal* journal_;
};

// Needs neither a name nor a journal, unlike the recorder, so the factory can make it from its
// registration alone.
class PlainScreen : public ViewController {
public:
    const char* className() const override { return "PlainScreen"; }
};

// Registered at namespace scope, so the factory tests can ask for it by storyboard and name
// without any set-up of their own.
VELTA_REGISTER_SCREEN("Tests", "PlainScreen", PlainScreen);
// The storyboard's initial controller: a navigation controller holding its
// plain screen, made through the factory as a caller would.
VELTA_REGISTER_INITIAL_SCREEN("Tests", [] {
    // The cast makes the function return a pointer to the base controller and not to the
    // navigation controller it builds. The screen inside is asked for at each call, so it is new
    // each time too.
    return std::static_pointer_cast<ViewController>(
        std::make_shared<ui::NavigationController>(ui::ScreenFactory::instantiate("Tests", "PlainScreen")));
});

class ControllerTest : public testsupport::AppTest {
protected:
    // All recorders of a test write to the same journal, which makes the order between different
    // controllers visible.
    std::shared_ptr<Recorder> make(const std::string& name) { return std::make_shared<Recorder>(name, &journal); }
    // The journal since the last call.
    Journal take() {
        // The swap leaves the member empty, so the next take starts from here. Some tests call it
        // just to drop the entries of their set-up.
        Journal j;
        j.swap(journal);
        return j;
    }
    Journal journal;
};

TEST_F(ControllerTest, RootAppearsWhenTheWindowShowsAndChildrenFollowTheirViews) {
    ui::TestDriver ui;
    auto root = make("root");
    auto child = make("child");
    // Embedding loads both views but makes neither appear, since the root is in no window yet.
    root->embed(child);
    EXPECT_EQ(take(), (Journal{"root.load", "child.load"}));
    ui.show(root);
    // Parent goes before child, and both "will" calls come before the first "did".
    EXPECT_EQ(take(), (Journal{"root.willAppear", "child.willAppear", "root.didAppear", "child.didAppear"}));

    auto late = make("late");
    // The root is on screen by now, so the newcomer loads and appears within the call, with no
    // time on the clock.
    root->embed(late);
    EXPECT_EQ(take(), (Journal{"late.load", "late.willAppear", "late.didAppear"}));
    EXPECT_EQ(late->parent(), root.get());
    // Only the late child leaves; the first one stays, hence the one child left at the end.
    late->removeEmbedded();
    EXPECT_EQ(take(), (Journal{"late.willDisappear", "late.didDisappear"}));
    EXPECT_EQ(late->parent(), nullptr);
    EXPECT_EQ(root->children().size(), 1u);
}

TEST_F(ControllerTest, NavigationCallsLifeCycleInOrderAndCompletesOnTheClock) {
    ui::TestDriver ui;
    auto a = make("a"), b = make("b"), c = make("c");
    auto nav = std::make_shared<NavigationController>(a);
    ui.show(nav);
    EXPECT_EQ(take(), (Journal{"a.load", "a.willAppear", "a.didAppear"}));

    // An animated push makes its "will" calls at the start, the leaving screen first, and keeps
    // the "did" calls and the completion for its end.
    nav->pushViewController(b, true, [&] { journal.push_back("pushed b"); });
    EXPECT_EQ(take(), (Journal{"b.load", "a.willDisappear", "b.willAppear"}));
    // Nothing more after 0.2 seconds and everything done by 0.4, so the animation ends between the
    // two.
    ui.advance(0.2);
    EXPECT_TRUE(take().empty());
    ui.advance(0.2);
    EXPECT_EQ(take(), (Journal{"a.didDisappear", "b.didAppear", "pushed b"}));
    EXPECT_EQ(nav->viewControllers(), (std::vector<ui::ViewControllerPtr>{a, b}));
    EXPECT_EQ(b->navigationController(), nav.get());
    EXPECT_TRUE(b->view()->window());
    // A covered screen stays on the stack, but its view leaves the window.
    EXPECT_FALSE(a->view()->window());

    // Without animation the whole sequence runs inside the call, with the completion last.
    nav->pushViewController(c, false, [&] { journal.push_back("pushed c"); });
    EXPECT_EQ(take(), (Journal{"c.load", "b.willDisappear", "c.willAppear", "b.didDisappear", "c.didAppear", "pushed c"}));

    // The popped controllers come back in stack order. b was covered by c, so it leaves without a
    // life-cycle call, and a appears without loading a second time.
    auto popped = nav->popToRootViewController(true, [&] { journal.push_back("at root"); });
    EXPECT_EQ(popped, (std::vector<ui::ViewControllerPtr>{b, c}));
    EXPECT_EQ(take(), (Journal{"c.willDisappear", "a.willAppear"}));
    ui.advance(0.4);
    EXPECT_EQ(take(), (Journal{"c.didDisappear", "a.didAppear", "at root"}));
    EXPECT_EQ(nav->children().size(), 1u);
    EXPECT_EQ(b->parent(), nullptr);
    // With only the root left there is nothing to pop, and the result is null.
    EXPECT_EQ(nav->popViewController(true), nullptr);
}

TEST_F(ControllerTest, NavigationPopToSetAndInterruptedPush) {
    ui::TestDriver ui;
    auto a = make("a"), b = make("b"), c = make("c"), d = make("d"), x = make("x");
    auto nav = std::make_shared<NavigationController>(a);
    ui.show(nav);
    nav->pushViewController(b, false);
    nav->pushViewController(c, false);
    nav->pushViewController(d, false);
    // Drops the calls of the set-up. Screens a to d are loaded by now, which is why no load is
    // expected of them below.
    take();
    // The stack goes from a, b, c, d back to a, b. Both c and d come off, but only d was on
    // screen, so c is silent.
    EXPECT_EQ(nav->popToViewController(b.get(), false), (std::vector<ui::ViewControllerPtr>{c, d}));
    EXPECT_EQ(take(), (Journal{"d.willDisappear", "b.willAppear", "d.didDisappear", "b.didAppear"}));
    EXPECT_TRUE(nav->popToViewController(x.get(), false).empty());  // not on the stack

    // The top changes from b to x, so the calls read like those of a push without animation; a
    // stays covered and hears nothing.
    nav->setViewControllers({a, x}, false);
    EXPECT_EQ(take(), (Journal{"x.load", "b.willDisappear", "x.willAppear", "b.didDisappear", "x.didAppear"}));
    EXPECT_EQ(nav->topViewController(), x);

    // A push while another is animating finishes the first at once.
    nav->pushViewController(c, true);
    // This push forces the one before to its end: x and c get their "did" calls before c starts to
    // leave. Only then do the "will" calls of the new push follow.
    nav->pushViewController(d, true, [&] { journal.push_back("pushed d"); });
    EXPECT_EQ(take(), (Journal{"x.willDisappear", "c.willAppear", "x.didDisappear", "c.didAppear", "c.willDisappear",
                               "d.willAppear"}));
    ui.advance(0.35);
    EXPECT_EQ(take(), (Journal{"c.didDisappear", "d.didAppear", "pushed d"}));

    // Pushing what is already on the stack does nothing.
    nav->pushViewController(a, false);
    // The four are a, x, c and d; a second a would make five.
    EXPECT_EQ(nav->viewControllers().size(), 4u);
}

TEST_F(ControllerTest, CustomTransitionsMoveTheRightView) {
    using T = ui::NavigationTransition;
    // Positions count in widths of the navigation view: 1 is one width to the right, -1 one to the
    // left. The new view runs from newStartX to 0, the old one from 0 to oldEndX.
    struct Case {
        T transition;
        double newStartX, oldEndX;  // in widths; the middle of the animation lies between
        bool newBelowOld;
    };
    // MoveIn slides the new view over a resting old one. Reveal slides the old view off a resting
    // new one, which therefore has to lie below it. Push moves both together.
    const Case cases[] = {
        {{T::Type::MoveIn, T::Subtype::FromRight, 0.5}, 1, 0, false},
        {{T::Type::MoveIn, T::Subtype::FromLeft, 0.5}, -1, 0, false},
        {{T::Type::Reveal, T::Subtype::FromRight, 0.5}, 0, -1, true},
        {{T::Type::Push, T::Subtype::FromRight, 0.5}, 1, -1, false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(int(k.transition.type) * 10 + int(k.transition.subtype));
        ui::TestDriver ui;
        auto a = make("a"), b = make("b");
        auto nav = std::make_shared<NavigationController>(a);
        ui.show(nav);
        // Has to be set before the push that is to use it.
        nav->setNextTransition(k.transition);
        nav->pushViewController(b, true);
        // Half of the 0.5 seconds each case asks for; the 0.3 added further down goes past the
        // end.
        ui.advance(0.25);
        double w = nav->view()->bounds().width();
        double newX = b->view()->presentationFrame().origin.x / w;
        double oldX = a->view()->presentationFrame().origin.x / w;
        auto between = [](double v, double from, double to) {
            // Asks for a place strictly between the ends, not for the exact middle, so the timing
            // curve is free: at 0.4 on the way from 1 to 0, (0.4 - 1) * (0.4 - 0) is negative.
            // Equal ends mean a resting view, which must not have moved.
            return from == to ? std::abs(v - from) < 1e-9 : (v - from) * (v - to) < 0;
        };
        EXPECT_TRUE(between(newX, k.newStartX, 0)) << newX;
        EXPECT_TRUE(between(oldX, 0, k.oldEndX)) << oldX;
        auto& subs = nav->view()->subviews();
        auto index = [&](const ui::ViewPtr& v) { return std::find(subs.begin(), subs.end(), v) - subs.begin(); };
        // Later subviews are drawn on top, so the smaller index is the view lying below.
        EXPECT_EQ(index(b->view()) < index(a->view()), k.newBelowOld);
        ui.advance(0.3);
        EXPECT_EQ(b->view()->presentationFrame().origin.x, 0);
        // The old view stays in the tree for the animation and is taken out once it is over.
        EXPECT_FALSE(a->view()->superview());
        take();
    }
}

TEST_F(ControllerTest, HiddenBarGivesTheScreenTheWholeHeight) {
    ui::TestDriver ui;
    auto a = make("a");
    auto nav = std::make_shared<NavigationController>(a);
    ui.show(nav);
    // With the bar shown the screen starts right below it; once the bar is hidden the screen takes
    // the full bounds.
    EXPECT_EQ(a->view()->frame().origin.y, NavigationController::barHeight);
    nav->setNavigationBarHidden(true);
    ui.settle();
    EXPECT_EQ(a->view()->frame(), nav->view()->bounds());
    EXPECT_TRUE(nav->navigationBar()->isHidden());
}

TEST_F(ControllerTest, FullScreenPresentationHidesThePresenterUntilDismissed) {
    ui::TestDriver ui;
    auto root = make("root"), p = make("p");
    ui.show(root);
    take();
    root->present(p, true, [&] { journal.push_back("presented"); });
    // Here the arriving screen is told first, the other way round from a navigation push.
    EXPECT_EQ(take(), (Journal{"p.load", "p.willAppear", "root.willDisappear"}));
    // Advancing by exactly one duration is enough to end the animation.
    ui.advance(ViewController::presentationDuration);
    EXPECT_EQ(take(), (Journal{"root.didDisappear", "p.didAppear", "presented"}));
    EXPECT_EQ(root->presentedViewController(), p);
    EXPECT_EQ(p->presentingViewController(), root.get());
    EXPECT_EQ(ui.topViewController(), p);
    // A full-screen presentation takes the presenter's view out of the window; the dismissal puts
    // it back.
    EXPECT_FALSE(root->view()->window());
    EXPECT_EQ(p->view()->frame(), ui.window()->bounds());

    // Called on the presenter, which takes away what it presents. Calling it on the presented
    // controller works as well, as later tests do.
    root->dismiss(true, [&] { journal.push_back("dismissed"); });
    EXPECT_EQ(take(), (Journal{"p.willDisappear", "root.willAppear"}));
    ui.advance(ViewController::presentationDuration);
    EXPECT_EQ(take(), (Journal{"p.didDisappear", "root.didAppear", "dismissed"}));
    EXPECT_EQ(root->presentedViewController(), nullptr);
    EXPECT_FALSE(p->view()->window());
    EXPECT_TRUE(root->view()->window());
}

// A screen that presents a sheet as it appears.
class SheetOnAppear : public ViewController {
public:
    const char* className() const override { return "SheetOnAppear"; }
    // Public, so that a test can compare it with what is being presented.
    std::shared_ptr<ViewController> sheet = std::make_shared<PlainScreen>();

protected:
    // Presents from inside the appearance call, at a moment when an older presentation may still
    // be on its way out.
    void viewDidAppear(bool) override { present(sheet, true); }
};

// A screen pushed under a presentation that is going away, before or as it
// starts to go: the sheet the screen presents as it appears is shown once
// the presentation has gone, never refused.
TEST_F(ControllerTest, AScreenPushedUnderAPresentationGoingAwayCanPresentAsItAppears) {
    // The push comes either before the dismissal or right after it has begun. OverFullScreen
    // leaves the presenter in the window, so there the pushed screen can appear with the picker
    // still up.
    const struct {
        ui::ModalPresentationStyle style;
        bool pushedFirst;
    } cases[] = {
        {ui::ModalPresentationStyle::FullScreen, true},
        {ui::ModalPresentationStyle::FullScreen, false},
        {ui::ModalPresentationStyle::OverFullScreen, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.style) << (c.pushedFirst ? " pushed first" : " dismissed first"));
        std::vector<std::string> logs;
        // A refused presentation writes a log line, so a list that is still empty at the end shows
        // that the sheet was not turned away.
        auto previous = foundation::setLogSink([&](std::string_view line) { logs.emplace_back(line); });
        ui::TestDriver ui;
        auto nav = std::make_shared<NavigationController>(make("root"));
        ui.show(nav);
        auto picker = make("picker");
        picker->setModalPresentationStyle(c.style);
        nav->present(picker, false);
        auto screen = std::make_shared<SheetOnAppear>();
        if (c.pushedFirst) nav->pushViewController(screen, false);
        // Animated, and the clock stands still until the advance below, so the picker is still in
        // place when the screen is pushed after it.
        picker->dismiss(true);
        if (!c.pushedFirst) nav->pushViewController(screen, false);
        EXPECT_EQ(nav->presentedViewController(), picker);  // still going
        ui.advance(ViewController::presentationDuration);
        // The pushed screen presents the sheet, but it is the navigation controller around it that
        // holds the presentation.
        EXPECT_EQ(nav->presentedViewController(), screen->sheet);
        EXPECT_EQ(picker->presentingViewController(), nullptr);
        ui.settle();
        EXPECT_EQ(ui.topViewController(), screen->sheet);
        EXPECT_EQ(nav->topViewController(), screen);
        // The message is built only when the check fails, so front() is not reached on an empty
        // list.
        EXPECT_TRUE(logs.empty()) << logs.front();
        // The sink writes into a list local to this round of the loop, so it has to be replaced
        // before that list goes away.
        foundation::setLogSink(previous);
    }
}

TEST_F(ControllerTest, PresentingOverAControllerThatAlreadyPresentsShowsNothingAndLogs) {
    std::vector<std::string> logs;
    auto previous = foundation::setLogSink([&](std::string_view line) { logs.emplace_back(line); });
    ui::TestDriver ui;
    auto root = make("root"), p = make("p"), q = make("q"), r = make("r");
    ui.show(root);
    root->present(p, false);
    take();
    bool called = false;
    // The root already holds p, so the whole call is refused: q is not loaded, no life-cycle call
    // is made and the completion is dropped. Advancing a full second rules out a presentation that
    // merely comes late.
    root->present(q, false, [&] { called = true; });
    ui.advance(1);
    EXPECT_FALSE(called);
    EXPECT_TRUE(take().empty());
    EXPECT_EQ(root->presentedViewController(), p);
    EXPECT_FALSE(q->isViewLoaded());
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_NE(logs[0].find("already presenting"), std::string::npos);

    // The presented controller may present in turn; dismissing from the root
    // takes both away.
    p->present(r, false);
    EXPECT_EQ(ui.topViewController(), r);
    root->dismiss(false, [&] { journal.push_back("dismissed"); });
    EXPECT_EQ(ui.topViewController(), root);
    // Only the last entry matters here: the completion comes after the life-cycle calls of the
    // controllers taken away.
    EXPECT_EQ(take().back(), "dismissed");
    EXPECT_FALSE(r->view()->window());
    foundation::setLogSink(previous);
}

// A controller whose view is in no window (never shown, or taken off the
// screen) cannot present: nothing is shown, the completion never runs, and
// the attempt is logged. Once on screen it presents as usual.
TEST_F(ControllerTest, PresentingFromAViewOutsideAWindowShowsNothingAndLogs) {
    std::vector<std::string> logs;
    auto previous = foundation::setLogSink([&](std::string_view line) { logs.emplace_back(line); });
    ui::TestDriver ui;
    auto root = make("root"), offscreen = make("offscreen"), removed = make("removed");
    ui.show(root);
    removed->view();  // loaded, then its view leaves the window
    root->view()->addSubview(removed->view());
    removed->view()->removeFromSuperview();
    struct Case {
        const char* name;
        std::shared_ptr<Recorder> presenter;
    };
    const Case cases[] = {{"never shown", offscreen}, {"taken off the screen", removed}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each presenter tries two styles and logs a line for each; clearing keeps the count of
        // two separate for every case.
        logs.clear();
        auto sheet = make("sheet");
        // The same sheet is offered twice, so the first refusal must leave it unloaded and without
        // a presenter.
        for (auto style : {ui::ModalPresentationStyle::FullScreen, ui::ModalPresentationStyle::OverCurrentContext}) {
            sheet->setModalPresentationStyle(style);
            bool completed = false;
            c.presenter->present(sheet, true, [&] { completed = true; });
            ui.advance(1);
            EXPECT_FALSE(completed);
            EXPECT_EQ(c.presenter->presentedViewController(), nullptr);
            EXPECT_EQ(sheet->presentingViewController(), nullptr);
            EXPECT_FALSE(sheet->isViewLoaded());
        }
        ASSERT_EQ(logs.size(), 2u);
        EXPECT_NE(logs[0].find("not in the window hierarchy"), std::string::npos);
        EXPECT_EQ(ui.topViewController(), root);
    }

    take();
    auto sheet = make("sheet");
    // The root is in the window, so a sheet made the same way goes up at once: the refusals above
    // came from where the presenter stood.
    root->present(sheet, false);
    EXPECT_EQ(root->presentedViewController(), sheet);
    EXPECT_TRUE(sheet->view()->window());
    foundation::setLogSink(previous);
}

TEST_F(ControllerTest, OverPresentationsKeepThePresenterAndItsContext) {
    ui::TestDriver ui;
    auto root = make("root"), overlay = make("overlay"), fade = make("fade");
    ui.show(root);
    take();

    overlay->setModalPresentationStyle(ui::ModalPresentationStyle::OverFullScreen);
    root->present(overlay, false);
    // The root has no entries: under this style it stays in the window and does not count as
    // disappearing.
    EXPECT_EQ(take(), (Journal{"overlay.load", "overlay.willAppear", "overlay.didAppear"}));
    EXPECT_TRUE(root->view()->window());
    overlay->dismiss(false);  // asks its presenter
    EXPECT_EQ(take(), (Journal{"overlay.willDisappear", "overlay.didDisappear"}));

    fade->setModalPresentationStyle(ui::ModalPresentationStyle::OverFullScreen);
    fade->setModalTransitionStyle(ui::ModalTransitionStyle::CrossDissolve);
    root->present(fade, true);
    // Halfway through, the view must be partly transparent. The wide bounds leave the curve open
    // and only rule out a jump to either end.
    ui.advance(ViewController::presentationDuration / 2);
    double midway = fade->view()->presentationAlpha();
    EXPECT_GT(midway, 0.05);
    EXPECT_LT(midway, 0.95);
    ui.advance(ViewController::presentationDuration);
    EXPECT_EQ(fade->view()->presentationAlpha(), 1);
    // Has to be gone before the next part, which checks that the root presents nothing.
    fade->dismiss(false);

    // Over the current context: the presented view covers the context only.
    auto context = make("context"), sheet = make("sheet");
    root->addChild(context);
    context->view()->setFrame({0, 100, 390, 300});
    root->view()->addSubview(context->view());
    // Makes this child the holder of the presentation: the sheet is recorded on it and not on the
    // root, and takes its frame, 100 points down and 300 high, instead of the window's.
    context->setDefinesPresentationContext(true);
    sheet->setModalPresentationStyle(ui::ModalPresentationStyle::OverCurrentContext);
    context->present(sheet, false);
    EXPECT_EQ(context->presentedViewController(), sheet);
    EXPECT_EQ(root->presentedViewController(), nullptr);
    EXPECT_EQ(sheet->view()->frame(), (Rect{0, 100, 390, 300}));
}

TEST_F(ControllerTest, FactoryMakesRegisteredScreensAndLogsUnknownOnes) {
    auto screen = ui::ScreenFactory::instantiate("Tests", "PlainScreen");
    ASSERT_TRUE(screen);
    EXPECT_STREQ(screen->className(), "PlainScreen");
    EXPECT_NE(screen, ui::ScreenFactory::instantiate("Tests", "PlainScreen"));  // a new one each time

    std::vector<std::string> logs;
    auto previous = foundation::setLogSink([&](std::string_view line) { logs.emplace_back(line); });
    EXPECT_EQ(ui::ScreenFactory::instantiate("Tests", "Missing"), nullptr);
    // The screen is registered under "Tests" alone, so the storyboard is part of the key. Each of
    // the two misses gives null and one log line.
    EXPECT_EQ(ui::ScreenFactory::instantiate("Other", "PlainScreen"), nullptr);
    foundation::setLogSink(previous);
    ASSERT_EQ(logs.size(), 2u);
    EXPECT_NE(logs[0].find("Missing"), std::string::npos);
}

TEST_F(ControllerTest, FactoryMakesANewInitialControllerOfAStoryboardEachTime) {
    // The cast gives null for any other kind of controller, which the assertion after it then
    // catches.
    auto first = std::dynamic_pointer_cast<ui::NavigationController>(ui::ScreenFactory::instantiateInitial("Tests"));
    ASSERT_TRUE(first);
    ASSERT_TRUE(first->topViewController());
    EXPECT_STREQ(first->topViewController()->className(), "PlainScreen");
    auto second = std::dynamic_pointer_cast<ui::NavigationController>(ui::ScreenFactory::instantiateInitial("Tests"));
    ASSERT_TRUE(second);
    EXPECT_NE(first, second);
    // The screen inside must be new as well, or two callers would share one controller in two
    // stacks.
    EXPECT_NE(first->topViewController(), second->topViewController());
    EXPECT_TRUE(ui::ScreenFactory::hasInitialScreen("Tests"));

    // A storyboard without one gives nothing, logged; registering replaces.
    std::vector<std::string> logs;
    auto previous = foundation::setLogSink([&](std::string_view line) { logs.emplace_back(line); });
    // Merely asking whether there is one writes no log; the single line expected below comes from
    // the attempt to make it.
    EXPECT_FALSE(ui::ScreenFactory::hasInitialScreen("NoInitial"));
    EXPECT_EQ(ui::ScreenFactory::instantiateInitial("NoInitial"), nullptr);
    foundation::setLogSink(previous);
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_NE(logs[0].find("NoInitial"), std::string::npos);

    ui::ScreenFactory::registerInitialScreen("Replaced", [] { return ui::ScreenFactory::instantiateInitial("Tests"); });
    // The function registered first would give the navigation controller and this one gives the
    // plain screen, so the class name tells which of them is in force.
    ui::ScreenFactory::registerInitialScreen("Replaced", [] { return ui::ScreenFactory::instantiate("Tests", "PlainScreen"); });
    auto made = ui::ScreenFactory::instantiateInitial("Replaced");
    ASSERT_TRUE(made);
    EXPECT_STREQ(made->className(), "PlainScreen");
}

// Takes typed text; "\b" in the driver deletes backwards.
class TextSink : public ui::View {
public:
    using View::View;
    std::string text;
    // A plain view turns the role down, as the end of the test shows, so without this the text
    // would not get here.
    bool canBecomeFirstResponder() const override { return true; }
    void insertText(const std::string& t) override { text += t; }
    void deleteBackward() override {
        // Removing from an empty string is undefined, so a delete with nothing typed is ignored.
        // One byte goes, which is one character for the ASCII text used here.
        if (!text.empty()) text.pop_back();
    }
};

TEST_F(ControllerTest, FirstResponderTakesTypingAndTheKeyboardAnnouncesItself) {
    ui::TestDriver ui;
    auto root = make("root");
    ui.show(root);
    auto field = std::make_shared<TextSink>(Rect{0, 0, 100, 40});
    root->view()->addSubview(field);

    // Holds the name and the end frame of each keyboard notification, in the order they arrive.
    std::vector<std::pair<std::string, Rect>> heard;
    auto& centre = foundation::NotificationCenter::defaultCenter();
    auto onShow = centre.addObserver(foundation::notifications::kKeyboardWillShow, [&](const foundation::Notification& n) {
        heard.push_back({n.name, *n.value<Rect>(foundation::notifications::kKeyboardFrameEndKey)});
    });
    auto onHide = centre.addObserver(foundation::notifications::kKeyboardWillHide, [&](const foundation::Notification& n) {
        heard.push_back({n.name, *n.value<Rect>(foundation::notifications::kKeyboardFrameEndKey)});
    });

    // If this were kept until a responder came, the field would read "lostHello" below.
    ui.typeText("lost");  // nobody listens yet
    ASSERT_TRUE(field->becomeFirstResponder());
    // The backspace turns "Helo" into "Hel", and "lo" completes it.
    ui.typeText("Helo\blo");
    EXPECT_EQ(field->text, "Hello");
    double h = ui.window()->bounds().height();
    // Becoming first responder announces the keyboard once, and the typing adds no further
    // notification.
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].first, foundation::notifications::kKeyboardWillShow);
    // Shown, the keyboard rests on the bottom edge of the window. Hidden, its end frame starts at
    // y = h, just below that edge.
    EXPECT_EQ(heard[0].second, (Rect{0, h - ui::Window::keyboardHeight, 390, ui::Window::keyboardHeight}));

    field->removeFromSuperview();  // leaving the window resigns
    EXPECT_FALSE(ui.window()->firstResponder());
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[1].first, foundation::notifications::kKeyboardWillHide);
    EXPECT_EQ(heard[1].second.origin.y, h);

    auto plain = std::make_shared<ui::View>();
    root->view()->addSubview(plain);
    EXPECT_FALSE(plain->becomeFirstResponder());
}

TEST_F(ControllerTest, PopoverPresentsLikeFullScreenAndRecordsItsAnchor) {
    std::vector<std::string> logs;
    auto previous = foundation::setLogSink([&](std::string_view line) { logs.emplace_back(line); });
    ui::TestDriver ui;
    auto root = make("root"), sheet = make("sheet"), other = make("other");
    ui.show(root);
    auto source = std::make_shared<ui::View>(Rect{20, 300, 100, 50});
    auto holder = std::make_shared<ui::View>(Rect{0, 200, 390, 400});
    holder->addSubview(source);
    root->view()->addSubview(holder);
    ui.settle();

    EXPECT_EQ(sheet->popoverPresentation(), nullptr);  // only the popover style has an anchor
    // The style comes first: until it is set there is no popover object to fill in.
    sheet->setModalPresentationStyle(ui::ModalPresentationStyle::Popover);
    ASSERT_NE(sheet->popoverPresentation(), nullptr);
    sheet->popoverPresentation()->sourceView = source;
    sheet->popoverPresentation()->sourceRect = {50, 50, 0, 0};  // the bottom middle of the source, zero-sized
    sheet->popoverPresentation()->permittedArrowDirections = ui::PopoverArrowAny;
    take();
    root->present(sheet, true);
    ui.advance(ViewController::presentationDuration);
    // The same calls in the same order as a full-screen presentation, with the presenter
    // disappearing.
    EXPECT_EQ(take(), (Journal{"sheet.load", "sheet.willAppear", "root.willDisappear", "root.didDisappear",
                               "sheet.didAppear"}));
    EXPECT_EQ(ui.topViewController(), sheet);
    EXPECT_EQ(sheet->view()->frame(), ui.window()->bounds());
    ASSERT_TRUE(sheet->popoverPresentation()->presentedAnchor);
    // The anchor is in window coordinates, so the holder's offset counts too: 0 + 20 + 50 = 70
    // across and 200 + 300 + 50 = 550 down.
    EXPECT_EQ(*sheet->popoverPresentation()->presentedAnchor, (Rect{70, 550, 0, 0}));
    sheet->dismiss(true);
    ui.advance(ViewController::presentationDuration);
    EXPECT_EQ(take(), (Journal{"sheet.willDisappear", "root.willAppear", "sheet.didDisappear", "root.didAppear"}));
    EXPECT_TRUE(logs.empty());

    // Without a source view in a window it still presents, and says so.
    other->setModalPresentationStyle(ui::ModalPresentationStyle::Popover);
    // This source view is in no window, so there is no place to work the anchor out from: it stays
    // empty and a line is logged, but the presentation goes ahead.
    other->popoverPresentation()->sourceView = std::make_shared<ui::View>(Rect{0, 0, 10, 10});
    root->present(other, false);
    EXPECT_EQ(ui.topViewController(), other);
    EXPECT_FALSE(other->popoverPresentation()->presentedAnchor);
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_NE(logs[0].find("popover"), std::string::npos);
    foundation::setLogSink(previous);
}

}  // namespace
