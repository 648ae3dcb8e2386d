#include "platform/ui/Button.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/platform/ui/ControlTestSupport.h"

using foundation::EdgeInsets;
using foundation::Point;
using foundation::Rect;
using graphics::Color;
using graphics::Image;
using ui::Button;
using ui::ControlEvent;

namespace {

const Color red = Color::rgba(1, 0, 0), blue = Color::rgba(0, 0, 1), green = Color::rgba(0, 1, 0);

// Names the events a control sends, in order.
struct EventLog {
    std::vector<std::string> names;
    void attach(ui::Control& c, unsigned events = ui::AllEvents) {
        c.addTarget(events, [this](ui::Control&, ControlEvent e) { names.push_back(name(e)); });
    }
    static std::string name(ControlEvent e) {
        switch (e) {
            case ui::TouchDown: return "down";
            case ui::TouchDragInside: return "dragInside";
            case ui::TouchDragOutside: return "dragOutside";
            case ui::TouchDragEnter: return "enter";
            case ui::TouchDragExit: return "exit";
            case ui::TouchUpInside: return "upInside";
            case ui::TouchUpOutside: return "upOutside";
            case ui::TouchCancel: return "cancel";
            case ui::ValueChanged: return "valueChanged";
            default: return "other";
        }
    }
};

class ButtonTest : public controltest::ScreenTest {};

}  // namespace

TEST_F(ButtonTest, TapSendsDownThenUpInsideAndHighlightsOnlyWhileTouched) {
    auto button = add(std::make_shared<Button>(Rect{50, 100, 120, 44}));
    EventLog log;
    log.attach(*button);

    auto touch = ui->touchDown(ui->centerOf(button));
    EXPECT_TRUE(button->isHighlighted());
    EXPECT_TRUE(button->isTracking());
    ui->touchUp(touch);
    EXPECT_FALSE(button->isHighlighted());
    EXPECT_EQ(log.names, (std::vector<std::string>{"down", "upInside"}));
}

TEST_F(ButtonTest, DraggingFarOutsideLosesTheHighlightAndEndsOutside) {
    auto button = add(std::make_shared<Button>(Rect{50, 100, 120, 44}));
    EventLog log;
    log.attach(*button);
    int taps = 0;
    button->addTarget(ui::TouchUpInside, [&](ui::Control&, ControlEvent) { ++taps; });

    auto touch = ui->touchDown({110, 122});
    ui->touchMove(touch, {110, 130});  // still inside
    ui->touchMove(touch, {110, 400});  // far beyond the slop
    EXPECT_FALSE(button->isHighlighted());
    ui->touchMove(touch, {110, 125});  // back in
    EXPECT_TRUE(button->isHighlighted());
    ui->touchMove(touch, {110, 400});
    ui->touchUp(touch);
    EXPECT_EQ(taps, 0);
    EXPECT_EQ(log.names, (std::vector<std::string>{"down", "dragInside", "dragOutside", "exit", "dragInside",
                                                   "enter", "dragOutside", "exit", "upOutside"}));
}

TEST_F(ButtonTest, DisabledButtonIgnoresTapsAndLetsThemThroughToWhatIsBehind) {
    auto behind = add(std::make_shared<Button>(Rect{0, 80, 300, 100}));
    auto button = add(std::make_shared<Button>(Rect{50, 100, 120, 44}));
    int behindTaps = 0, taps = 0;
    behind->addTarget(ui::TouchUpInside, [&](ui::Control&, ControlEvent) { ++behindTaps; });
    button->addTarget(ui::TouchUpInside, [&](ui::Control&, ControlEvent) { ++taps; });

    button->setEnabled(false);
    ui->tap(ui->centerOf(button));
    EXPECT_EQ(taps, 0);
    EXPECT_EQ(behindTaps, 1);
    button->setEnabled(true);
    ui->tap(ui->centerOf(button));
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(behindTaps, 1);
}

TEST_F(ButtonTest, ActionsCanBeRemovedEvenWhileTheyAreBeingSent) {
    auto button = add(std::make_shared<Button>(Rect{50, 100, 120, 44}));
    std::vector<std::string> calls;
    ui::Control::TargetId second = 0;
    auto first = button->addTarget(ui::TouchUpInside, [&](ui::Control& c, ControlEvent) {
        calls.push_back("first");
        c.removeTarget(second);  // the later action must not run any more
    });
    second = button->addTarget(ui::TouchUpInside, [&](ui::Control&, ControlEvent) { calls.push_back("second"); });
    ui->tap(button);
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
    button->removeTarget(first);
    ui->tap(button);
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_EQ(button->allControlEvents(), 0u);
}

TEST_F(ButtonTest, TitlesFollowTheStateWithSelectedAndNormalFallbacks) {
    Button button(Rect{0, 0, 100, 40});
    button.setTitle("Normal");
    button.setTitle("Pressed", ui::StateHighlighted);
    button.setTitle("On", ui::StateSelected);
    button.setTitle("Off", ui::StateDisabled);
    struct Case {
        bool selected, highlighted, enabled;
        const char* want;
    } cases[] = {
        {false, false, true, "Normal"}, {false, true, true, "Pressed"}, {true, false, true, "On"},
        {true, true, true, "On"},       {false, false, false, "Off"},  {true, false, false, "Normal"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.want);
        button.setEnabled(c.enabled);
        button.setSelected(c.selected);
        button.setHighlighted(c.highlighted);
        EXPECT_EQ(button.title(), c.want);
    }
    graphics::AttributedString attributed("Fancy");
    button.setAttributedTitle(attributed, ui::StateNormal);
    button.setEnabled(true);
    button.setSelected(false);
    button.setHighlighted(false);
    EXPECT_EQ(button.title(), "Fancy");  // an attributed title wins over the plain one
}

TEST_F(ButtonTest, SnapshotShowsTheBackgroundOfTheStateAndTheImageInsideTheInsets) {
    auto button = add(std::make_shared<Button>(Rect{0, 0, 100, 40}));
    button->setBackgroundImage(Image::filled(10, 10, red));
    button->setBackgroundImage(Image::filled(10, 10, blue), ui::StateHighlighted);
    button->setImage(Image::filled(10, 10, green));
    button->setContentHorizontalAlignment(ui::ContentHorizontalAlignment::Left);
    button->setContentEdgeInsets({0, 20, 0, 0});

    auto shot = ui->screenshot();
    controltest::expectColor(*shot, 5, 5, red);
    controltest::expectColor(*shot, 24, 20, green);  // the image sits 20 points in
    controltest::expectColor(*shot, 15, 20, red);
    EXPECT_EQ(button->imageRect(), (Rect{20, 15, 10, 10}));

    auto touch = ui->touchDown({50, 20});
    shot = ui->screenshot();
    controltest::expectColor(*shot, 5, 5, blue);
    ui->touchUp(touch);
    shot = ui->screenshot();
    controltest::expectColor(*shot, 5, 5, red);
}

TEST_F(ButtonTest, TitleIsDrawnInTheColourOfItsState) {
    auto button = add(std::make_shared<Button>(Rect{0, 0, 200, 60}));
    button->setBackgroundColor(Color::whiteColor());
    button->setTitle("WWWWWW");
    button->setTitleFont(graphics::Font::boldSystemFont(30));
    button->setTitleColor(red);
    button->setTitleColor(blue, ui::StateSelected);
    auto count = [&](Color want) {
        auto shot = ui->screenshot();
        Rect t = button->titleRect();
        int n = 0;
        for (int y = int(t.minY()); y < int(t.maxY()); ++y)
            for (int x = int(t.minX()); x < int(t.maxX()); ++x) n += controltest::near(shot->colorAt(x, y), want, 0.1);
        return n;
    };
    EXPECT_GT(count(red), 50);
    EXPECT_EQ(count(blue), 0);
    button->setSelected(true);
    EXPECT_GT(count(blue), 50);
    EXPECT_EQ(count(red), 0);
    Rect t = button->titleRect();
    EXPECT_NEAR(t.midX(), 100, 1);  // centred
    EXPECT_NEAR(t.midY(), 30, 1);
}
