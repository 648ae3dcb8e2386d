#include <gtest/gtest.h>

#include "platform/ui/BlurView.h"
#include "platform/ui/GradientView.h"
#include "tests/platform/ui/ControlTestSupport.h"
#include "tests/support/TestColors.h"

using foundation::Rect;
using graphics::Color;

namespace {

using testsupport::kBlue;
using testsupport::kGreen;
using testsupport::kRed;

class EffectViewTest : public controltest::ScreenTest {};

TEST_F(EffectViewTest, BlurViewBlursOnlyWhatLiesBeneathIt) {
    // Red left half and blue right half under the blur; a green square above it.
    auto left = add(std::make_shared<ui::View>(Rect{0, 0, 100, 200}));
    left->setBackgroundColor(kRed);
    auto right = add(std::make_shared<ui::View>(Rect{100, 0, 100, 200}));
    right->setBackgroundColor(kBlue);
    auto blur = add(std::make_shared<ui::BlurView>(ui::BlurEffectStyle::Light, Rect{0, 0, 200, 200}));
    blur->blurRadius = 20;
    auto above = add(std::make_shared<ui::View>(Rect{90, 150, 20, 20}));
    above->setBackgroundColor(kGreen);

    auto shot = ui->screenshot();
    Color tint = blur->tintColor();
    auto over = [&](Color c) {  // the tint laid over a colour
        return Color::rgba(c.r * (1 - tint.a) + tint.r * tint.a, c.g * (1 - tint.a) + tint.g * tint.a,
                           c.b * (1 - tint.a) + tint.b * tint.a);
    };
    controltest::expectColor(*shot, 10, 50, over(kRed), 0.03);   // far from the edge: the colour itself
    controltest::expectColor(*shot, 190, 50, over(kBlue), 0.03);
    Color seam = shot->colorAt(100, 50);  // at the edge the halves run into each other
    EXPECT_NEAR(seam.r, seam.b, 0.08);
    EXPECT_GT(seam.r, over(kRed).r * 0.35);
    controltest::expectColor(*shot, 100, 160, kGreen);  // what lies above stays sharp
    // Nothing green leaks into the blur from above it.
    EXPECT_LT(shot->colorAt(100, 140).g, tint.a * tint.g + 0.02);
    EXPECT_FALSE(blur->isHidden());
    EXPECT_FALSE(above->isHidden());
}

TEST_F(EffectViewTest, BlurViewLooksBeneathItselfWithoutChangingTheTree) {
    auto under = add(std::make_shared<ui::View>(Rect{0, 0, 200, 200}));
    under->setBackgroundColor(kRed);
    auto blur = add(std::make_shared<ui::BlurView>(ui::BlurEffectStyle::Dark, Rect{20, 20, 100, 100}));
    blur->setNeedsDisplay();
    const uint64_t version = root()->contentVersion();
    auto shot = ui->screenshot();  // draws the blur view again
    // Nothing was hidden and shown again to take the picture beneath it:
    // the kept drawings of the views around it stay.
    EXPECT_EQ(root()->contentVersion(), version);
    Color tint = blur->tintColor();
    controltest::expectColor(*shot, 70, 70,
                             Color::rgba(1 - tint.a + tint.r * tint.a, tint.g * tint.a, tint.b * tint.a), 0.03);
}

TEST_F(EffectViewTest, GradientRunsBetweenItsPointsAndAnimatesItsColours) {
    auto gradient = add(std::make_shared<ui::GradientView>(Rect{0, 0, 100, 100}));
    gradient->setColors({kRed, kBlue});
    gradient->setStartPoint({0, 0.5});
    gradient->setEndPoint({1, 0.5});
    auto shot = ui->screenshot();
    controltest::expectColor(*shot, 0, 50, Color::rgba(0.995, 0, 0.005), 0.02);
    controltest::expectColor(*shot, 99, 50, Color::rgba(0.005, 0, 0.995), 0.02);
    controltest::expectColor(*shot, 50, 10, Color::rgba(0.495, 0, 0.505), 0.02);
    gradient->setLocations({0.5, 1});  // solid red up to the middle
    shot = ui->screenshot();
    controltest::expectColor(*shot, 40, 50, kRed, 0.02);

    gradient->setColors({kGreen, kGreen}, 1.0);
    ui->advance(0.5);
    auto middle = gradient->presentationColors();
    EXPECT_GT(middle[0].g, 0.5);
    EXPECT_GT(middle[0].r, 0.05);
    ui->advance(0.6);
    controltest::expectColor(*ui->screenshot(), 70, 50, kGreen, 0.02);
    gradient->setColors({kRed, kBlue, kGreen}, 1.0);  // another count of colours changes at once
    EXPECT_EQ(gradient->presentationColors().size(), 3u);
}

}  // namespace
