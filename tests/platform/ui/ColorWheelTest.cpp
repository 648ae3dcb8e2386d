/*
 * Checks the conversion between HSB and RGB, and a colour wheel that picks by touch. On the wheel
 * the angle gives the hue, from 0 at three o'clock growing clockwise, and the distance from the
 * centre gives the saturation, up to 1 at the rim. The picking test uses this map to turn points
 * into expected colours; the drawing test reads pixels back to see that the wheel shows what it
 * picks.
 */
#include "platform/ui/ColorWheelView.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/platform/ui/ControlTestSupport.h"

using foundation::Point;
using foundation::Rect;
using graphics::Color;
using ui::HSBColor;

namespace {

class ColorWheelTest : public controltest::ScreenTest {};

TEST(HSBColorTest, ConvertsBothWays) {
    struct Case {
        HSBColor hsb;
        Color rgb;
    } cases[] = {
        {{0, 1, 1, 1}, Color::rgba(1, 0, 0)},       {{1.0 / 3, 1, 1, 1}, Color::rgba(0, 1, 0)},
        {{2.0 / 3, 1, 1, 1}, Color::rgba(0, 0, 1)}, {{0.5, 0.5, 0.8, 1}, Color::rgba(0.4, 0.8, 0.8)},
        {{0, 0, 0.25, 1}, Color::rgba(0.25, 0.25, 0.25)},
    };
    // Both directions start from the table, so two matching errors cannot cancel out. In the mixed
    // case the largest part is 0.8 and the smallest 0.8 * (1 - 0.5) = 0.4. Grey has no hue of its
    // own and must come back as 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hsb.hue);
        Color rgb = c.hsb.toColor();
        EXPECT_TRUE(controltest::near(rgb, c.rgb, 1e-9));
        HSBColor back = HSBColor::fromColor(c.rgb);
        EXPECT_NEAR(back.hue, c.hsb.hue, 1e-9);
        EXPECT_NEAR(back.saturation, c.hsb.saturation, 1e-9);
        EXPECT_NEAR(back.brightness, c.hsb.brightness, 1e-9);
    }
}

TEST_F(ColorWheelTest, EveryChangeOfColourReachesTheBlock) {
    auto wheel = add(std::make_shared<ui::ColorWheelView>(Rect{0, 100, 200, 200}));
    std::vector<Color> reported;
    wheel->onColorChange = [&](Color c) { reported.push_back(c); };
    // The centre is (100, 200) in the window; the rim 100 points out.
    ui->tap(Point{199, 200});  // three o'clock, the rim: red
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_TRUE(controltest::near(reported[0], Color::rgba(1, 0, 0), 0.02));
    ui->drag({100, 299}, {100, 250}, 0.3, 3);  // six o'clock: a quarter turn on, then halfway to the centre
    // One report from the tap and at least three from the drag. The drag's first comes from its
    // starting point, 99 of 100 points out: saturation 0.99.
    ASSERT_GE(reported.size(), 4u);
    EXPECT_TRUE(controltest::near(reported[1], HSBColor{0.25, 0.99, 1, 1}.toColor(), 0.02));
    EXPECT_NEAR(wheel->hsb().saturation, 0.5, 0.01);
    EXPECT_NEAR(wheel->hsb().hue, 0.25, 0.01);
    EXPECT_TRUE(controltest::near(reported.back(), HSBColor{0.25, 0.5, 1, 1}.toColor(), 0.02));

    size_t before = reported.size();
    ui->drag({300, 200}, {350, 200}, 0.3, 3);  // far outside the wheel: nothing to pick (not on the control)
    EXPECT_EQ(reported.size(), before);
    // Brightness set in code is reported, once, unlike the colour set below.
    wheel->setBrightness(0.5);
    ASSERT_EQ(reported.size(), before + 1);
    EXPECT_TRUE(controltest::near(reported.back(), HSBColor{0.25, 0.5, 0.5, 1}.toColor(), 0.02));
    wheel->setColor(Color::rgba(0, 0, 1));  // set in code: not reported
    EXPECT_EQ(reported.size(), before + 1);
    EXPECT_NEAR(wheel->hsb().hue, 2.0 / 3, 1e-9);
}

TEST_F(ColorWheelTest, WheelIsDrawnWithTheColourOfEachPoint) {
    auto wheel = add(std::make_shared<ui::ColorWheelView>(Rect{0, 0, 200, 200}));
    auto shot = ui->screenshot();
    struct Sample {
        int x, y;
        double hue, saturation;
    } samples[] = {{190, 100, 0, 0.9}, {100, 190, 0.25, 0.9}, {10, 100, 0.5, 0.9}, {100, 10, 0.75, 0.9}, {150, 100, 0, 0.5}};
    for (const Sample& s : samples) {
        SCOPED_TRACE(testing::Message() << s.x << "," << s.y);
        // Half a point on is the middle of the pixel: 190.5 lies 90.5 from the centre, a
        // saturation of about 0.905.
        HSBColor at = wheel->colorAt({s.x + 0.5, s.y + 0.5});
        EXPECT_NEAR(at.saturation, s.saturation, 0.02);
        controltest::expectColor(*shot, s.x, s.y, HSBColor{s.hue, s.saturation, 1, 1}.toColor(), 0.03);
    }
}

}  // namespace
