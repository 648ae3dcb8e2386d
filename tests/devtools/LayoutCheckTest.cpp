// The walk's layout check on small screens built for each fault: a label
// shortened to fit, a text running over a neighbour's picture, a picture
// drawn over a text, text too faint for what is behind it (in part or
// whole), a button title running past its button; and the same screens
// mended report nothing.

#include "devtools/walk/LayoutCheck.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TestDriver.h"
#include "tests/support/AppTest.h"

namespace {

using foundation::Rect;
using graphics::Color;

// Checks walk::layoutFaults against real views rather than mock data. faultsOf builds a white 390
// x 844 screen, shows it in a TestDriver and returns the fault texts; the label and picture
// helpers fill that screen, and the order of their calls decides what is drawn over what. The
// table test runs a faulty and a mended build of each case through that path, while the contrast
// ratios are tested without a screen.
class LayoutCheckTest : public testsupport::AppTest {
protected:
    // The driver is a member, so without this reset it would outlive the base fixture's teardown
    // and be destroyed only with the test object.
    void TearDown() override {
        driver_.reset();
        AppTest::TearDown();
    }

    // The faults of a white screen holding what `build` adds.
    std::vector<std::string> faultsOf(const std::function<void(ui::View&)>& build) {
        // Kept in the member so that the window is still alive when the check reads it. A second
        // call replaces the driver, so the mended screen never shares a window with the faulty
        // one.
        driver_ = std::make_unique<ui::TestDriver>(foundation::Size{390, 844});
        auto screen = std::make_shared<ui::ViewController>();
        screen->view()->setBackgroundColor(Color::whiteColor());
        build(*screen->view());
        driver_->show(screen);
        return walk::layoutFaults(*driver_->window(), *screen->view());
    }

    // Returns the label already added to its parent, so a case can still change it, as the first
    // one does with the line break mode.
    static std::shared_ptr<ui::Label> label(ui::View& parent, Rect frame, const std::string& text,
                                            Color colour = Color::black()) {
        auto l = std::make_shared<ui::Label>(frame);
        l->setText(text);
        l->setTextColor(colour);
        parent.addSubview(l);
        return l;
    }
    static std::shared_ptr<ui::ImageView> picture(ui::View& parent, Rect frame, Color colour) {
        auto image = std::make_shared<ui::ImageView>(frame);
        // The image is as large as its frame, cut to whole numbers: a 60 x 60 frame gets a 60 x 60
        // image.
        image->setImage(graphics::Image::filled(int(frame.width()), int(frame.height()), colour));
        parent.addSubview(image);
        return image;
    }

    std::unique_ptr<ui::TestDriver> driver_;
};

// An empty list gives an empty string, so comparing with "" demands no faults and prints the
// unexpected ones on failure.
std::string joined(const std::vector<std::string>& faults) {
    std::string all;
    for (const auto& f : faults) all += f + "\n";
    return all;
}

TEST_F(LayoutCheckTest, EachFaultIsReportedAndItsMendedScreenIsNot) {
    struct Case {
        const char* name;
        std::function<void(ui::View&)> faulty, mended;
        const char* said;  // in the faulty screen's one report
    };
    // The two screens of a case differ only in what causes the fault: a width, a position, the
    // order of adding or a grey. On white, grey 0.7 has a contrast of about 2.1:1 and grey 0.35
    // about 7:1.
    const Case cases[] = {
        {"shortened",
         [](ui::View& v) {
             label(v, {20, 100, 60, 30}, "Watermark settings")->setLineBreakMode(ui::LineBreakMode::TruncatingTail);
         },
         [](ui::View& v) {
             label(v, {20, 100, 300, 30}, "Watermark settings")->setLineBreakMode(ui::LineBreakMode::TruncatingTail);
         },
         "cut short"},
        {"over a neighbour's picture",
         [](ui::View& v) {
             // The picture ends at x 80 and y 160, so a label starting at (40, 140) crosses its
             // corner; the mended one starts at y 165, five points below it.
             picture(v, {20, 100, 60, 60}, Color::rgba(0.2, 0.4, 0.9));
             label(v, {40, 140, 200, 30}, "Camera");
         },
         [](ui::View& v) {
             picture(v, {20, 100, 60, 60}, Color::rgba(0.2, 0.4, 0.9));
             label(v, {20, 165, 200, 30}, "Camera");
         },
         "runs over the picture of ImageView"},
        {"under a picture drawn later",
         [](ui::View& v) {
             label(v, {20, 100, 200, 30}, "Edit");
             picture(v, {0, 80, 390, 80}, Color::whiteColor());
         },
         [](ui::View& v) {
             // Same frames as the faulty screen, but the label is added last and so lies on top.
             picture(v, {0, 80, 390, 80}, Color::whiteColor());
             label(v, {20, 100, 200, 30}, "Edit");
         },
         "runs over the picture of ImageView"},
        {"faint on white",
         [](ui::View& v) { label(v, {20, 100, 200, 30}, "Trim", Color::white(0.7)); },
         [](ui::View& v) { label(v, {20, 100, 200, 30}, "Trim", Color::white(0.35)); },
         "contrast"},
        {"white over a half-white backdrop",
         [](ui::View& v) {
             // The black view ends at x 45 while the label reaches from 20 to 80, leaving its
             // right part white on white. At 200 wide it backs the whole label.
             auto dark = std::make_shared<ui::View>(Rect{0, 90, 45, 50});
             dark->setBackgroundColor(Color::black());
             v.addSubview(dark);
             label(v, {20, 100, 60, 30}, "Wide", Color::whiteColor());
         },
         [](ui::View& v) {
             auto dark = std::make_shared<ui::View>(Rect{0, 90, 200, 50});
             dark->setBackgroundColor(Color::black());
             v.addSubview(dark);
             label(v, {20, 100, 60, 30}, "Wide", Color::whiteColor());
         },
         "contrast"},
        {"button title past its edge",
         [](ui::View& v) {
             auto b = std::make_shared<ui::Button>(Rect{20, 100, 32, 32});
             b->setTitle("Watermark");
             b->setTitleColor(Color::black());
             v.addSubview(b);
         },
         [](ui::View& v) {
             auto b = std::make_shared<ui::Button>(Rect{20, 100, 120, 32});
             b->setTitle("Watermark");
             b->setTitleColor(Color::black());
             v.addSubview(b);
         },
         "runs past the button"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto faults = faultsOf(c.faulty);
        // Exactly one fault, so a second report about the same screen fails too. The assertion
        // also guards the faults[0] below.
        ASSERT_EQ(faults.size(), 1u) << joined(faults);
        EXPECT_NE(faults[0].find(c.said), std::string::npos) << faults[0];
        EXPECT_EQ(joined(faultsOf(c.mended)), "");
    }
}

TEST(LayoutCheckContrast, RatiosFollowRelativeLuminance) {
    // White has luminance 1 and black 0, so the ratio is (1 + 0.05) / (0 + 0.05) = 21, whichever
    // colour comes first.
    EXPECT_NEAR(walk::contrastRatio(Color::black(), Color::whiteColor()), 21, 1e-9);
    EXPECT_NEAR(walk::contrastRatio(Color::whiteColor(), Color::black()), 21, 1e-9);
    EXPECT_NEAR(walk::contrastRatio(Color::white(0.5), Color::white(0.5)), 1, 1e-9);
    // #767676 on white is the classic 4.5:1 grey.
    EXPECT_NEAR(walk::contrastRatio(Color::white(0x76 / 255.0), Color::whiteColor()), 4.54, 0.01);
}

}  // namespace
