/*
 * Shows toasts and the progress indicator above a button and checks with taps, the test clock and
 * pixels when they block, how they look and when they go. Both are reached through static calls,
 * so their state outlives a test: TearDown dismisses them and puts the dark style back. Taps on
 * the button are counted in the fixture and add up over a test, so an expected count includes the
 * earlier ones.
 */
#include <gtest/gtest.h>

#include <thread>

#include "platform/ui/Button.h"
#include "platform/ui/Overlay.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/Toast.h"
#include "tests/platform/ui/ControlTestSupport.h"

using foundation::Rect;
using graphics::Color;

namespace {

class OverlayTest : public controltest::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        button = add(std::make_shared<ui::Button>(Rect{100, 400, 190, 44}));
        button->addTarget(ui::TouchUpInside, [this](ui::Control&, ui::ControlEvent) { ++taps; });
    }
    void TearDown() override {
        ui::Toast::dismiss();
        ui::ProgressHUD::dismiss();
        // Time for the fades to end, so that no overlay is left for the next test. It needs the
        // driver and so comes before the base's own tear-down.
        ui->advance(1);
        ui::Overlay::setDefaultStyle(ui::OverlayStyle::Dark);
        ScreenTest::TearDown();
    }
    // The overlay on screen showing `text`.
    std::shared_ptr<ui::Overlay> overlayShowing(const std::string& text) {
        auto found = ui->findAll(
            [&](const ui::View& v) { return std::string(v.className()) == "Overlay" && v.title() == text; });
        // Gives null for no match and also for several, so a doubled overlay fails the caller's
        // check. The cast relies on the class name tested above.
        return found.size() == 1 ? std::static_pointer_cast<ui::Overlay>(found.front()) : nullptr;
    }
    std::shared_ptr<ui::Button> button;
    int taps = 0;
};

// Searches depth first below the view, not the view itself. The cast is unchecked, so T must fit
// the class name asked for, and the pointer returned owns nothing.
template <typename T>
T* descendantOf(ui::View& view, const std::string& className) {
    for (auto& sub : view.subviews()) {
        if (sub->className() == className) return static_cast<T*>(sub.get());
        if (T* found = descendantOf<T>(*sub, className)) return found;
    }
    return nullptr;
}

// How many pixels of a snapshot within `area` are close to `color`.
int pixelsNear(const graphics::Image& shot, const Rect& area, Color color) {
    // Positions on screen are used as pixel positions without scaling, so the snapshot must hold
    // one pixel to a point. Fractions are cut off, and the right and bottom edges are left out.
    int n = 0;
    for (int y = int(area.minY()); y < int(area.maxY()); ++y)
        for (int x = int(area.minX()); x < int(area.maxX()); ++x)
            n += controltest::near(shot.colorAt(x, y), color, 0.1);
    return n;
}

TEST_F(OverlayTest, ToastBlocksTouchesThenGoesAwayOnTheClock) {
    ui::Toast::show("Sticker Saved.", 2.0);
    ui->settle();
    EXPECT_TRUE(ui::Toast::isVisible());
    EXPECT_EQ(ui::Toast::text(), "Sticker Saved.");
    EXPECT_TRUE(ui->findByTitle("Sticker Saved."));
    ui->tap(button);
    EXPECT_EQ(taps, 0);
    // 1.9 seconds are just short of the toast's 2.0; the 0.2 that follow take it past them.
    ui->advance(1.9);
    EXPECT_TRUE(ui::Toast::isVisible());
    ui->advance(0.2);
    EXPECT_FALSE(ui::Toast::isVisible());
    ui->tap(button);  // no longer blocked, even while it fades
    EXPECT_EQ(taps, 1);
    ui->advance(1);
    EXPECT_FALSE(ui->findByTitle("Sticker Saved.", false));

    // The last argument turns blocking off: the tap reaches the button while the toast is still
    // up.
    ui::Toast::show("Passing", 1.0, false);
    ui->settle();
    ui->tap(button);
    EXPECT_EQ(taps, 2);
}

TEST_F(OverlayTest, ANewToastReplacesTheOldOneAndKeepsItsOwnTime) {
    ui::Toast::show("First", 1.0);
    ui->advance(0.8);
    ui::Toast::show("Second", 1.0);
    ui->advance(0.5);  // past the first one's time
    EXPECT_EQ(ui::Toast::text(), "Second");
    // The second toast is now 1.1 seconds old, past its own 1.0, counted from when it was shown
    // and not from the first.
    ui->advance(0.6);
    EXPECT_FALSE(ui::Toast::isVisible());
    ui->advance(1);
    EXPECT_TRUE(ui->findAll([](const ui::View& v) { return std::string(v.className()) == "Overlay"; }, false).empty());
}

TEST_F(OverlayTest, ProgressIndicatorBlocksUntilDismissedFromAnyThread) {
    // The thread is joined at once, so the call has returned before the test goes on; settling
    // then lets the indicator come up.
    std::thread([] { ui::ProgressHUD::show("Processing.."); }).join();
    ui->settle();
    EXPECT_TRUE(ui::ProgressHUD::isVisible());
    EXPECT_EQ(ui::ProgressHUD::text(), "Processing..");
    ui->tap(button);
    EXPECT_EQ(taps, 0);

    ui::ProgressHUD::showProgress(0.4, "Downloading..");  // the same indicator, updated
    ui->settle();
    EXPECT_EQ(ui::ProgressHUD::progress(), 0.4);
    EXPECT_EQ(ui->findAll([](const ui::View& v) { return std::string(v.className()) == "Overlay"; }).size(), 1u);

    ui::ProgressHUD::dismissAfter(0.5);
    // 0.4 seconds are short of the 0.5 asked for; 0.2 more make 0.6 and the indicator is gone.
    ui->advance(0.4);
    EXPECT_TRUE(ui::ProgressHUD::isVisible());
    ui->advance(0.2);
    EXPECT_FALSE(ui::ProgressHUD::isVisible());
    ui->tap(button);
    EXPECT_EQ(taps, 1);

    ui::ProgressHUD::show("Loading..", false);  // a non-blocking one lets taps through
    ui->settle();
    ui->tap(button);
    EXPECT_EQ(taps, 2);
    std::thread([] { ui::ProgressHUD::dismiss(); }).join();
    ui->settle();
    EXPECT_FALSE(ui::ProgressHUD::isVisible());
}

TEST_F(OverlayTest, ToastsAndTheIndicatorShowInTheStyleSetBeforeTheyAreShown) {
    // Holds only because TearDown restores the dark style after tests that change it.
    EXPECT_EQ(ui::Overlay::defaultStyle(), ui::OverlayStyle::Dark);
    struct Case {
        const char* name;
        // A plain function pointer lets a case go through either class's setter. Both overlays are
        // checked each time, so a style set through one must reach the other.
        void (*setStyle)(ui::OverlayStyle);
        ui::OverlayStyle style;
        Color box;  // over the white screen
        Color text;
        bool darkSpinner;
    };
    const auto light = ui::OverlayStyle::Light, dark = ui::OverlayStyle::Dark;
    const Color lightBox = Color::white(0.95), darkBox = Color::white(0.2), black = Color::black(),
                white = Color::whiteColor();
    // The order matters: every case changes the style left by the one before, starting from dark,
    // so the live indicator has to change both ways.
    const Case cases[] = {
        {"light, set for toasts", ui::Toast::setDefaultStyle, light, lightBox, black, true},
        {"dark, set for the indicator", ui::ProgressHUD::setDefaultStyle, dark, darkBox, white, false},
        {"light again", ui::ProgressHUD::setDefaultStyle, light, lightBox, black, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.setStyle(c.style);
        // The indicator stays from the case before: showing it again restyles it.
        ui::ProgressHUD::show("Processing..");
        ui::Toast::show("Sticker Saved.", 10);
        ui->advance(0.5);
        auto shot = ui->screenshot();
        for (const char* text : {"Sticker Saved.", "Processing.."}) {
            SCOPED_TRACE(text);
            auto overlay = overlayShowing(text);
            ASSERT_TRUE(overlay);
            EXPECT_EQ(overlay->style(), c.style);
            auto* label = descendantOf<ui::Label>(*overlay, "Label");
            ASSERT_TRUE(label && label->superview());
            // The label's superview is the coloured box; converting to a null view gives its place
            // in the window, where the snapshot is read.
            Rect box = label->superview()->convertRectTo(label->superview()->bounds(), nullptr);
            controltest::expectColor(*shot, int(box.minX()) + 6, int(box.midY()), c.box);
            // Letters are thin and have soft edges, so some pixels near the text colour are
            // counted instead of testing one spot.
            EXPECT_GT(pixelsNear(*shot, label->convertRectTo(label->bounds(), nullptr), c.text), 10);
        }
        auto hud = overlayShowing("Processing..");
        ASSERT_TRUE(hud);
        auto* spinner = descendantOf<ui::ActivityIndicatorView>(*hud, "ActivityIndicatorView");
        ASSERT_TRUE(spinner);
        // The spinner is grey, so its red part alone tells dark from light.
        EXPECT_EQ(spinner->color.r < 0.5, c.darkSpinner);
        ui::Toast::dismiss();
        // Lets the toast fade out fully. The next case shows the same text, and overlayShowing
        // gives null when it finds two.
        ui->advance(0.5);
    }
}

TEST_F(OverlayTest, AnErrorTakesThePlaceOfTheIndicatorUnblocksAndGoesByItself) {
    const std::string message = "Please select different image to remove backgroud.";
    ui::ProgressHUD::show("Removing Background..");
    ui->settle();
    ui->tap(button);
    ASSERT_EQ(taps, 0);  // blocked while working

    std::thread([&] { ui::ProgressHUD::showError(message); }).join();
    ui->settle();
    EXPECT_TRUE(ui::ProgressHUD::isShowingError());
    EXPECT_EQ(ui::ProgressHUD::text(), message);
    auto overlay = overlayShowing(message);
    ASSERT_TRUE(overlay);
    // The old text must be gone, since an error replaces the indicator's content and does not sit
    // beside it.
    EXPECT_FALSE(overlayShowing("Removing Background.."));
    auto* mark = descendantOf<ui::View>(*overlay, "ErrorMarkView");
    ASSERT_NE(mark, nullptr);
    EXPECT_FALSE(mark->isHidden());
    auto* spinner = descendantOf<ui::ActivityIndicatorView>(*overlay, "ActivityIndicatorView");
    ASSERT_NE(spinner, nullptr);
    EXPECT_FALSE(spinner->isAnimating());
    ui->advance(0.3);
    auto shot = ui->screenshot();
    // The mark is drawn in the style's ink (white on the dark box).
    EXPECT_GT(pixelsNear(*shot, mark->convertRectTo(mark->bounds(), nullptr), Color::whiteColor()), 20);

    ui->tap(button);
    EXPECT_EQ(taps, 1);  // an error blocks nothing

    double stays = ui::ProgressHUD::errorDisplayDuration(message);
    // The message has 50 characters, so it stays 0.5 + 0.06 * 50 = 3.5 seconds. The plain formula
    // holds here because that lies between the limits of two and five.
    EXPECT_NEAR(stays, 0.5 + 0.06 * double(message.size()), 1e-9);
    // 3.0 seconds on top of the 0.3 above: the error is near its end but still up. The next step
    // goes past the end and the fade.
    ui->advance(stays - 0.5);
    EXPECT_TRUE(ui::ProgressHUD::isShowingError());
    ui->advance(0.5 + ui::Overlay::kFadeDuration + 0.1);
    EXPECT_FALSE(ui::ProgressHUD::isVisible());
    EXPECT_FALSE(ui::ProgressHUD::isShowingError());

    // Short and long messages stay between two and five seconds.
    EXPECT_EQ(ui::ProgressHUD::errorDisplayDuration("No"), 2.0);
    EXPECT_EQ(ui::ProgressHUD::errorDisplayDuration(std::string(400, 'x')), 5.0);

    // Showing the indicator again after an error brings back the spinner and no mark.
    ui::ProgressHUD::showError("Failed");
    ui::ProgressHUD::show("Loading..");
    ui->settle();
    EXPECT_FALSE(ui::ProgressHUD::isShowingError());
    // Longer than the five seconds an error can stay, so a timer left from "Failed" would have
    // taken the new indicator away.
    ui->advance(6);
    EXPECT_TRUE(ui::ProgressHUD::isVisible());  // the error's own timer went with it
    EXPECT_EQ(ui::ProgressHUD::text(), "Loading..");
}

}  // namespace
