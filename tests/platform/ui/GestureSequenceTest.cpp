// A recogniser that lost to another during one finger's sequence, and was
// reset when that other one ended, hears nothing more of that sequence:
// the next tap is recognised (a tap after dragging a scroll view selects).

#include <gtest/gtest.h>

#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/TestDriver.h"
#include "tests/support/AppTest.h"

namespace {

using foundation::Rect;

class GestureSequenceTest : public testsupport::AppTest {};

TEST_F(GestureSequenceTest, ATapAfterADragThatAPanTookIsRecognised) {
    ui::TestDriver driver(foundation::Size{400, 800});
    auto screen = std::make_shared<ui::ViewController>();
    driver.show(screen);
    auto target = std::make_shared<ui::View>(Rect{50, 50, 300, 300});
    screen->view()->addSubview(target);
    int pans = 0, taps = 0;
    // The pan joins first, as a scroll view's own pan does.
    target->addGestureRecognizer(std::make_shared<ui::PanGestureRecognizer>([&](ui::GestureRecognizer& r) {
        if (r.state() == ui::GestureState::Ended) ++pans;
    }));
    target->addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>([&](ui::GestureRecognizer& r) {
        if (r.state() == ui::GestureState::Ended) ++taps;
    }));

    for (int round = 1; round <= 2; ++round) {
        driver.drag({300, 200}, {100, 200}, 0.3, 10);
        driver.advance(1);
        EXPECT_EQ(pans, round);
        driver.tap({200, 200});
        driver.advance(1);
        EXPECT_EQ(taps, round) << "the tap after drag " << round;
    }
}

}  // namespace
