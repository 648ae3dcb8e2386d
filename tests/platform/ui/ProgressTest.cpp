/*
 * Checks the progress bar, the progress ring and the spinner by setting values, moving the
 * driver's clock by hand and then reading screenshot pixels or the views' own getters. An animated
 * change splits in two: progress() takes the new value at once, while presentationProgress() and
 * the ring's text follow the clock, so time must be advanced before an animated result is read.
 * Probe points are worked out from the frame and the progress, so a changed frame or line width
 * needs new coordinates.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/CircularProgressView.h"
#include "platform/ui/ProgressView.h"
#include "tests/platform/ui/ControlTestSupport.h"
#include "tests/support/TestColors.h"

using foundation::Rect;
using graphics::Color;

namespace {

using testsupport::kGrey;
using testsupport::kRed;

class ProgressTest : public controltest::ScreenTest {};

TEST_F(ProgressTest, BarAnimatesOnTheClockAndClampsItsProgress) {
    auto bar = add(std::make_shared<ui::ProgressView>(Rect{0, 0, 200, 10}));
    bar->progressTintColor = kRed;
    bar->trackTintColor = kGrey;
    bar->setProgress(0.25);
    auto shot = ui->screenshot();
    // A quarter of 200 points is 50, so the probes at 45 and 55 sit on either side of the fill's
    // edge.
    controltest::expectColor(*shot, 45, 5, kRed);
    controltest::expectColor(*shot, 55, 5, kGrey);

    bar->setProgress(0.75, true);
    EXPECT_EQ(bar->progress(), 0.75);
    EXPECT_EQ(bar->presentationProgress(), 0.25);
    ui->advance(ui::ProgressView::kAnimationDuration / 2);
    double middle = bar->presentationProgress();
    EXPECT_GT(middle, 0.5);  // eases out: more than half the way at half the time
    EXPECT_LT(middle, 0.75);
    // With the first half this makes one and a half durations, past the end, so the shown value
    // must equal the target exactly.
    ui->advance(ui::ProgressView::kAnimationDuration);
    EXPECT_EQ(bar->presentationProgress(), 0.75);
    shot = ui->screenshot();
    controltest::expectColor(*shot, 145, 5, kRed);
    controltest::expectColor(*shot, 155, 5, kGrey);

    // NaN fails both comparisons below, so the bar has to turn it into a number from 0 to 1 and
    // may not store it.
    for (double bad : {-1.0, 3.0, std::nan("")}) {
        bar->setProgress(bad);
        EXPECT_GE(bar->progress(), 0);
        EXPECT_LE(bar->progress(), 1);
    }
}

TEST_F(ProgressTest, RingCoversItsProgressClockwiseFromTwelve) {
    auto ring = add(std::make_shared<ui::CircularProgressView>(Rect{0, 0, 100, 100}));
    ring->lineWidth = 10;
    ring->progressColor = kRed;
    ring->trackColor = kGrey;
    ring->setProgress(0.25);
    auto shot = ui->screenshot();
    // The ring's middle runs 45 points from the centre.
    controltest::expectColor(*shot, 50 + 32, 50 - 32, kRed);   // half past one: covered
    controltest::expectColor(*shot, 92, 65, kGrey);            // twenty degrees past three: not yet
    controltest::expectColor(*shot, 5, 50, kGrey);             // nine o'clock
    // 0.8 of a turn is 288 degrees: nine o'clock at 270 falls inside it and half past ten at 315
    // outside.
    ring->setProgress(0.8, true);
    ui->advance(1);
    shot = ui->screenshot();
    controltest::expectColor(*shot, 5, 50, kRed);
    controltest::expectColor(*shot, 50 - 32, 50 - 32, kGrey);  // half past ten lies beyond 0.8
}

TEST_F(ProgressTest, SpinnerTurnsWithTheClockAndHidesWhenStopped) {
    auto spinner = add(std::make_shared<ui::ActivityIndicatorView>());
    EXPECT_TRUE(spinner->isHidden());
    spinner->startAnimating();
    EXPECT_FALSE(spinner->isHidden());
    EXPECT_EQ(spinner->leadingSpoke(), 0);
    // A quarter of a second gives 3 spokes, which makes twelve in a turn; one more full second
    // must land on the same spoke.
    ui->advance(0.25);
    EXPECT_EQ(spinner->leadingSpoke(), 3);
    ui->advance(1.0);
    EXPECT_EQ(spinner->leadingSpoke(), 3);  // a whole turn a second
    spinner->stopAnimating();
    EXPECT_TRUE(spinner->isHidden());
    spinner->setHidesWhenStopped(false);
    EXPECT_FALSE(spinner->isHidden());
}

TEST_F(ProgressTest, RingStartsWhereTurnedTakesPercentValuesAndLabelsThem) {
    auto ring = add(std::make_shared<ui::CircularProgressView>(Rect{0, 0, 100, 100}));
    ring->lineWidth = 10;
    ring->progressColor = kRed;
    ring->trackColor = kGrey;
    ring->startRotation = 0.5;  // starts at six o'clock
    ring->setValue(25);
    EXPECT_DOUBLE_EQ(ring->progress(), 0.25);
    EXPECT_DOUBLE_EQ(ring->value(), 25);
    auto shot = ui->screenshot();
    controltest::expectColor(*shot, 50 - 32, 50 + 32, kRed);  // half past seven: covered from six
    controltest::expectColor(*shot, 50 + 32, 50 - 32, kGrey); // half past one: not
    controltest::expectColor(*shot, 95, 50, kGrey);          // three o'clock: not

    // No track when its width is 0; a thinner track than the arc.
    ring->trackLineWidth = 0;
    ring->setNeedsDisplay();
    shot = ui->screenshot();
    controltest::expectColor(*shot, 95, 50, Color::whiteColor());
    // The middle line has radius 45, so a track 2 wide covers x 94 to 96 on this side, while 98
    // would still be inside a track as wide as the arc.
    ring->trackLineWidth = 2;
    ring->setNeedsDisplay();
    shot = ui->screenshot();
    controltest::expectColor(*shot, 95, 50, kGrey);           // the ring's middle line
    controltest::expectColor(*shot, 98, 50, Color::whiteColor());  // outside the thin track

    struct Row {
        double value;
        const char* unit;
        const char* text;
        double progress;
    };
    const Row rows[] = {{0, "%", "0%", 0}, {37.4, "%", "37%", 0.374}, {37.5, "", "38", 0.375},
                        {100, "%", "100%", 1}, {250, "%", "100%", 1}, {-5, "%", "0%", 0}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.value);
        ring->unitString = row.unit;
        ring->setValue(row.value);
        EXPECT_DOUBLE_EQ(ring->progress(), row.progress);
        EXPECT_EQ(ring->valueText(), row.text);
    }
    // The last row left the ring at 0 with the unit %, so the text starts from 0% and reaches 40%
    // once the clock has run.
    ring->setValue(40, true);
    EXPECT_EQ(ring->valueText(), "0%");  // the text follows what is shown
    ui->advance(1);
    EXPECT_EQ(ring->valueText(), "40%");
}

TEST_F(ProgressTest, RingValueTextIsDrawnAtItsSizeAndColour) {
    auto ring = add(std::make_shared<ui::CircularProgressView>(Rect{0, 0, 100, 100}));
    ring->setValue(88);
    ring->showsText = true;
    ring->textColor = kRed;
    // With the track gone and the arc white, the text is the one red thing left for redPixels to
    // count.
    ring->trackLineWidth = 0;
    ring->progressColor = Color::whiteColor();
    auto redPixels = [&] {
        auto shot = ui->screenshot();
        int n = 0;
        for (int y = 20; y < 80; ++y)
            for (int x = 20; x < 80; ++x) n += controltest::near(shot->colorAt(x, y), kRed, 0.15);
        return n;
    };
    ring->valueFontSize = 10;
    ring->setNeedsDisplay();
    int small = redPixels();
    ring->valueFontSize = 24;
    ring->setNeedsDisplay();
    int large = redPixels();
    EXPECT_GT(small, 0);
    // Going from 10 to 24 multiplies the area by about 5.8, so a factor of 3 leaves room for
    // blended glyph edges.
    EXPECT_GT(large, 3 * small);
    ring->showsText = false;
    ring->setNeedsDisplay();
    EXPECT_EQ(redPixels(), 0);
}

}  // namespace
