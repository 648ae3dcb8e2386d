#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/CircularProgressView.h"
#include "platform/ui/ProgressView.h"
#include "tests/platform/ui/ControlTestSupport.h"

using foundation::Rect;
using graphics::Color;

namespace {

const Color red = Color::rgba(1, 0, 0), grey = Color::white(0.5);

class ProgressTest : public controltest::ScreenTest {};

}  // namespace

TEST_F(ProgressTest, BarAnimatesOnTheClockAndClampsItsProgress) {
    auto bar = add(std::make_shared<ui::ProgressView>(Rect{0, 0, 200, 10}));
    bar->progressTintColor = red;
    bar->trackTintColor = grey;
    bar->setProgress(0.25);
    auto shot = ui->screenshot();
    controltest::expectColor(*shot, 45, 5, red);
    controltest::expectColor(*shot, 55, 5, grey);

    bar->setProgress(0.75, true);
    EXPECT_EQ(bar->progress(), 0.75);
    EXPECT_EQ(bar->presentationProgress(), 0.25);
    ui->advance(ui::ProgressView::kAnimationDuration / 2);
    double middle = bar->presentationProgress();
    EXPECT_GT(middle, 0.5);  // eases out: more than half the way at half the time
    EXPECT_LT(middle, 0.75);
    ui->advance(ui::ProgressView::kAnimationDuration);
    EXPECT_EQ(bar->presentationProgress(), 0.75);
    shot = ui->screenshot();
    controltest::expectColor(*shot, 145, 5, red);
    controltest::expectColor(*shot, 155, 5, grey);

    for (double bad : {-1.0, 3.0, std::nan("")}) {
        bar->setProgress(bad);
        EXPECT_GE(bar->progress(), 0);
        EXPECT_LE(bar->progress(), 1);
    }
}

TEST_F(ProgressTest, RingCoversItsProgressClockwiseFromTwelve) {
    auto ring = add(std::make_shared<ui::CircularProgressView>(Rect{0, 0, 100, 100}));
    ring->lineWidth = 10;
    ring->progressColor = red;
    ring->trackColor = grey;
    ring->setProgress(0.25);
    auto shot = ui->screenshot();
    // The ring's middle runs 45 points from the centre.
    controltest::expectColor(*shot, 50 + 32, 50 - 32, red);   // half past one: covered
    controltest::expectColor(*shot, 92, 65, grey);            // twenty degrees past three: not yet
    controltest::expectColor(*shot, 5, 50, grey);             // nine o'clock
    ring->setProgress(0.8, true);
    ui->advance(1);
    shot = ui->screenshot();
    controltest::expectColor(*shot, 5, 50, red);
    controltest::expectColor(*shot, 50 - 32, 50 - 32, grey);  // half past ten lies beyond 0.8
}

TEST_F(ProgressTest, SpinnerTurnsWithTheClockAndHidesWhenStopped) {
    auto spinner = add(std::make_shared<ui::ActivityIndicatorView>());
    EXPECT_TRUE(spinner->isHidden());
    spinner->startAnimating();
    EXPECT_FALSE(spinner->isHidden());
    EXPECT_EQ(spinner->leadingSpoke(), 0);
    ui->advance(0.25);
    EXPECT_EQ(spinner->leadingSpoke(), 3);
    ui->advance(1.0);
    EXPECT_EQ(spinner->leadingSpoke(), 3);  // a whole turn a second
    spinner->stopAnimating();
    EXPECT_TRUE(spinner->isHidden());
    spinner->setHidesWhenStopped(false);
    EXPECT_FALSE(spinner->isHidden());
}
