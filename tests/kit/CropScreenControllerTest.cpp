/*
 * Presents the crop screen over the home screen, works it by touch, and checks both what it shows
 * and what it answers. Each test goes through present(), which builds the controller on a sample
 * picture, attaches a recording delegate and waits for the presentation to end. Taps on the strip
 * or the bar then change the crop box, which is read from the crop view, while the final picture,
 * rectangle and angle are read from the recorder. Choices that must hold from the start are set
 * before the screen is presented.
 */
#include "kit/CropScreenController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/CropScreenDemoViewController.h"
#include "platform/foundation/Device.h"
#include "platform/system/Application.h"
#include "platform/ui/Label.h"
#include "tests/kit/KitScreenTest.h"

namespace velta {
namespace {

using foundation::Rect;
using foundation::Size;

// What the crop screen answered.
struct CropAnswers : CropScreenControllerDelegate {
    // Image and rectangle stay empty until a crop is answered, so a test can tell "no answer" from
    // an empty result.
    graphics::ImagePtr image;
    std::optional<Rect> rect;
    // Starts at -1 because 0 is a real answer, the one for an unturned picture.
    int angle = -1;
    // Counted rather than flagged, so that a repeated answer shows up too.
    int crops = 0, cancels = 0;
    void cropViewControllerDidCropToImage(CropScreenController&, const graphics::ImagePtr& i, const Rect& r,
                                          int a) override {
        image = i, rect = r, angle = a, ++crops;
    }
    // Adds one only when the flag is true; an end reported as not cancelled leaves the count
    // alone.
    void cropViewControllerDidFinishCancelled(CropScreenController&, bool cancelled) override { cancels += cancelled; }
};

// The trace prints the whole rectangle with any failing field, since a single wrong coordinate
// says little about how the box went wrong.
void expectNear(const Rect& got, const Rect& want, double tolerance) {
    SCOPED_TRACE(testing::Message() << "got {" << got.origin.x << ", " << got.origin.y << ", " << got.size.width
                                    << ", " << got.size.height << "}");
    EXPECT_NEAR(got.origin.x, want.origin.x, tolerance);
    EXPECT_NEAR(got.origin.y, want.origin.y, tolerance);
    EXPECT_NEAR(got.size.width, want.size.width, tolerance);
    EXPECT_NEAR(got.size.height, want.size.height, tolerance);
}

class CropScreenControllerTest : public kittest::KitScreenTest {
protected:
    void SetUp() override {
        KitScreenTest::SetUp();
        // The application object is shared by the whole process and holds the status bar state, so
        // it is reset before and after each test.
        sys::Application::shared().reset();
        answers_ = std::make_shared<CropAnswers>();
    }
    void TearDown() override {
        // Lets go of the screen before the base fixture is taken down.
        crop_.reset();
        sys::Application::shared().reset();
        KitScreenTest::TearDown();
    }

    // The screen on the 3000 x 2000 sample, presented over the home screen.
    std::shared_ptr<CropScreenController> present(bool hideStrip = false,
                                                  const std::function<void(CropScreenController&)>& prepare = {}) {
        // The picture is made once per test and kept, so that pixels of a result can be compared
        // with the very picture that was cropped.
        if (!picture_) picture_ = CropScreenDemoViewController::samplePicture();
        crop_ = std::make_shared<CropScreenController>(picture_);
        // The recorder is picked up here. A test that wants fresh answers has to replace answers_
        // before calling present.
        crop_->delegate = answers_;
        crop_->shouldCvHidden = hideStrip;
        // Runs before the presentation, so that presets, locks and hidden buttons are already in
        // place when the screen appears.
        if (prepare) prepare(*crop_);
        home_->present(crop_, true);
        // The presentation is animated, and one second lets it finish before anything is tapped.
        driver_->advance(1);
        EXPECT_EQ(home_->presentedViewController(), crop_);
        return crop_;
    }
    // Scrolls the strip to the preset named `name` and taps it.
    void tapRatio(const std::string& name) {
        ASSERT_TRUE(crop_ && crop_->cv);
        int row = -1;
        // Finds the row by name, so the tests do not depend on positions in the strip; an unknown
        // name leaves -1 and fails below.
        for (size_t i = 0; i < crop_->arrayRatio.size(); ++i)
            if (crop_->arrayRatio[i].name == name) row = int(i);
        ASSERT_GE(row, 0) << name;
        // A collection view has cells only for the items in sight, so the row must be scrolled in
        // and settled before its label can be found.
        crop_->cv->scrollToItem({0, row}, ui::ScrollPositionCenteredHorizontally, false);
        driver_->settle();
        auto label = driver_->findByTitle(name);
        ASSERT_TRUE(label) << name;
        driver_->tap(label);
        driver_->advance(0.5);
    }
    void tapButton(const std::string& name) {
        // Looks for the accessibility value first and then for the title, so that one helper
        // serves buttons with and without text.
        auto button = driver_->findByAccessibilityValue(name);
        if (!button) button = driver_->findByTitle(name);
        ASSERT_TRUE(button) << name;
        driver_->tap(button);
        driver_->advance(0.5);
    }
    // The icon border of every strip cell shown: white only for `row`.
    void expectHighlighted(size_t row) {
        // Checks only the cells now in sight. Passing kNoRatio matches no row, so then every one
        // of them must have the faint border.
        for (const auto& cell : crop_->cv->visibleCells()) {
            auto path = crop_->cv->indexPathForCell(*cell);
            ASSERT_TRUE(path);
            auto icon = cell->contentView()->viewWithTag(CropScreenController::kIconTag);
            ASSERT_TRUE(icon);
            EXPECT_EQ(icon->borderColor(), size_t(path->item) == row ? graphics::Color::whiteColor()
                                                                      : graphics::Color::white(0.2))
                << path->item;
        }
    }
    // The box in pixels of the picture, not in screen points: the full picture reads {0, 0, 3000,
    // 2000}.
    Rect box() const { return crop_->cropView()->box().rect(); }

    graphics::ImagePtr picture_;
    std::shared_ptr<CropScreenController> crop_;
    std::shared_ptr<CropAnswers> answers_;
};

// ---- The result

// A preset or a quarter turn and then Done: the delegate gets the picture
// cut to the box, the box in whole pixels and the angle; a 4:5 box on the
// 3000 x 2000 picture is 1600 x 2000 in its middle, a turn swaps width and
// height.
TEST_F(CropScreenControllerTest, DoneDeliversThePictureCutToTheBoxWithItsRectangleAndAngle) {
    // For 4:5 the full height 2000 gives a width of 1600, placed at (3000 - 1600) / 2 = 700. For
    // 5:3 the full width 3000 gives a height of 1800, placed at 100. The turn carries the box
    // along and does not fit it to 4:5 again: 1600 x 2000 becomes 2000 x 1600, at y = 700 of the
    // turned 2000 x 3000 picture.
    struct Case {
        const char* name;
        std::vector<std::string> ratios;
        bool turnRight;
        Rect want;
        int angle;
    } cases[] = {
        {"4:5", {"4:5"}, false, {700, 0, 1600, 2000}, 0},
        {"5:3", {"5:3"}, false, {0, 100, 3000, 1800}, 0},
        {"turned right", {}, true, {0, 0, 2000, 3000}, 90},
        {"4:5 turned right", {"4:5"}, true, {0, 700, 2000, 1600}, 90},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new recorder per case, so that the crop count starts from zero.
        answers_ = std::make_shared<CropAnswers>();
        present();
        // The preset comes before the turn; the last case depends on this order.
        for (const auto& ratio : c.ratios) tapRatio(ratio);
        if (c.turnRight) tapButton("RotateClockwise");
        tapButton("Done");
        ASSERT_EQ(answers_->crops, 1);
        ASSERT_TRUE(answers_->rect && answers_->image);
        // One pixel of tolerance leaves room for rounding the box to whole pixels.
        expectNear(*answers_->rect, c.want, 1);
        EXPECT_EQ(answers_->angle, c.angle);
        EXPECT_NEAR(answers_->image->pixelWidth(), c.want.width(), 1);
        EXPECT_NEAR(answers_->image->pixelHeight(), c.want.height(), 1);
        // Only without a turn do the rows and columns of the result run the same way as those of
        // the source.
        if (c.angle == 0) {
            // The cut comes from the box's place in the picture.
            const Rect& r = *answers_->rect;
            // Samples one point near the top left and one near the right edge at half height. In
            // the 4:5 case, (60, 60) must equal the source at (760, 60), and (1540, 1000) the
            // source at (2240, 1000).
            for (auto [x, y] : {std::pair{60, 60}, std::pair{int(r.width()) - 60, int(r.height()) / 2}}) {
                EXPECT_EQ(answers_->image->row(y)[x], picture_->row(int(r.origin.y) + y)[int(r.origin.x) + x])
                    << x << ", " << y;
            }
        }
        // Clears the home screen so that the next case can present again.
        home_->dismiss(false);
        driver_->advance(1);
    }
}

TEST_F(CropScreenControllerTest, CancelAnswersTheCancelTheRatioButtonIgnoresTouchesAndTheStatusBarComesBack) {
    present();
    EXPECT_TRUE(sys::Application::shared().isStatusBarHidden());
    // The button has to be visible, or the tap below would prove nothing about ignored touches.
    ASSERT_FALSE(crop_->toolbar()->aspectRatioButton()->isHidden());
    tapButton("AspectRatio");
    EXPECT_FALSE(crop_->presentedViewController()) << "the ratio sheet opened";
    tapButton("Cancel");
    EXPECT_EQ(answers_->cancels, 1);
    EXPECT_EQ(answers_->crops, 0);
    // Dismissed, the screen gives the status bar back.
    home_->dismiss(true);
    driver_->advance(1);
    EXPECT_FALSE(sys::Application::shared().isStatusBarHidden());
}

// ---- The strip

// The strip lies directly above the bar, which sits above the bottom safe
// area; the picture keeps to the space above the strip.
TEST_F(CropScreenControllerTest, StripAndHairlineSitDirectlyAboveTheBar) {
    for (double inset : {0.0, 34.0}) {
        SCOPED_TRACE(inset);
        auto facts = foundation::Device::current();
        facts.safeAreaInsets.bottom = inset;
        // The inset is set before the screen is made, so the first layout already uses it.
        foundation::Device::set(facts);
        present();
        const Size screen = crop_->view()->bounds().size;
        ASSERT_TRUE(crop_->cv && crop_->hairline());
        // 128 is the 44 point bar plus the 84 point strip, so the strip ends exactly where the bar
        // begins, with or without the inset.
        EXPECT_EQ(crop_->cv->frame(), (Rect{0, screen.height - 128 - inset, screen.width, 84}));
        // The hairline covers the last half point of the strip: from 44.5 to 44 points above the
        // safe area.
        EXPECT_EQ(crop_->hairline()->frame(), (Rect{0, screen.height - 44.5 - inset, screen.width, 0.5}));
        EXPECT_EQ(crop_->toolbarFrame(), (Rect{0, screen.height - 44 - inset, screen.width, 44}));
        EXPECT_EQ(crop_->cropView()->frame().maxY(), crop_->cv->frame().minY());
        const auto grey = graphics::Color::rgba(25 / 255.0, 25 / 255.0, 25 / 255.0);
        EXPECT_EQ(crop_->cv->backgroundColor(), grey);
        EXPECT_EQ(crop_->hairline()->backgroundColor(), grey);
        // Under the bar in the view order, so the bar lies above it.
        const auto& views = crop_->view()->subviews();
        // Gives the position in the subview list, where later views are drawn over earlier ones.
        auto at = [&](const ui::View* v) {
            return std::find_if(views.begin(), views.end(), [&](const ui::ViewPtr& p) { return p.get() == v; }) -
                   views.begin();
        };
        EXPECT_LT(at(crop_->cv.get()), at(crop_->toolbar().get()));
        home_->dismiss(false);
        driver_->advance(1);
    }
}

TEST_F(CropScreenControllerTest, StripShowsTheTwentyPresetsInCircles) {
    present();
    std::vector<std::string> names, images;
    for (const auto& r : crop_->arrayRatio) names.push_back(r.name), images.push_back(r.image);
    // The order matters as well as the names: the other tests expect "No Frame" in row 1, "4:5" in
    // row 2 and "16:9" in row 6.
    EXPECT_EQ(names, (std::vector<std::string>{"1:1", "No Frame", "4:5", "4:3", "2:1", "2:3", "16:9", "5:4", "3:4",
                                               "1:2", "3:2", "9:16", "5:7", "7:5", "3:5", "5:3", "10:16", "16:10",
                                               "9:21", "21:9"}));
    EXPECT_EQ(images[1], "ratio_original");
    EXPECT_EQ(images[16], "ratio_10x16");
    EXPECT_EQ(crop_->cv->numberOfItems(0), 20);

    auto first = crop_->cv->layoutAttributesForItem({0, 0});
    ASSERT_TRUE(first);
    // 74 is the 54 point circle plus the 20 point label below it.
    EXPECT_EQ(first->frame.size, (Size{54, 74}));
    EXPECT_EQ(first->frame.origin.x, 8);
    auto second = crop_->cv->layoutAttributesForItem({0, 1});
    ASSERT_TRUE(second);
    // Left margin, first cell and gap: the second cell starts at 70.
    EXPECT_EQ(second->frame.origin.x, 8 + 54 + 8);

    // Row 2 starts at 8 + 2 * 62 = 132 points, in sight without scrolling, so its cell exists.
    auto cell = crop_->cv->cellForItem({0, 2});
    ASSERT_TRUE(cell);
    auto icon = cell->contentView()->viewWithTag(CropScreenController::kIconTag);
    auto label = std::dynamic_pointer_cast<ui::Label>(cell->contentView()->viewWithTag(CropScreenController::kLabelTag));
    ASSERT_TRUE(icon && label);
    EXPECT_EQ(icon->frame(), (Rect{0, 0, 54, 54}));
    // Half of the 54 point side, which makes the square icon a circle.
    EXPECT_EQ(icon->cornerRadius(), 27);
    EXPECT_EQ(label->frame(), (Rect{0, 54, 54, 20}));
    EXPECT_EQ(label->text(), "4:5");
    // Reloading reuses cells without piling up icons and labels.
    crop_->cv->reloadData();
    driver_->settle();
    for (const auto& shown : crop_->cv->visibleCells()) EXPECT_EQ(shown->contentView()->subviews().size(), 2u);
}

// Tapping highlights a preset, shapes the box to it and locks it; tapping
// the highlighted one again frees the box where it is; "No Frame" is the
// picture's own proportions.
TEST_F(CropScreenControllerTest, TappingPresetsHighlightsShapesLocksAndFrees) {
    present();
    EXPECT_EQ(crop_->selectedRatio, CropScreenController::kNoRatio);
    // At first the preset reads 1, the picture's own proportions, yet nothing is locked and no
    // cell is highlighted.
    EXPECT_FALSE(crop_->aspectRatioLockEnabled());
    EXPECT_EQ(crop_->aspectRatioPreset(), 1);
    expectHighlighted(CropScreenController::kNoRatio);

    tapRatio("4:5");
    EXPECT_EQ(crop_->selectedRatio, 2u);
    EXPECT_EQ(crop_->aspectRatioPreset(), 2);
    EXPECT_TRUE(crop_->aspectRatioLockEnabled());
    EXPECT_NEAR(box().width() / box().height(), 0.8, 1e-9);
    expectHighlighted(2);

    // Kept to show that the second tap removes the lock without moving or resizing the box.
    const Rect shaped = box();
    tapRatio("4:5");
    EXPECT_EQ(crop_->selectedRatio, CropScreenController::kNoRatio);
    EXPECT_FALSE(crop_->aspectRatioLockEnabled());
    EXPECT_EQ(box(), shaped);
    expectHighlighted(CropScreenController::kNoRatio);

    // Going straight from one preset to another must reshape the box despite the lock, and move
    // the highlight along.
    tapRatio("1:1");
    tapRatio("16:9");
    EXPECT_EQ(crop_->selectedRatio, 6u);
    EXPECT_NEAR(box().width() / box().height(), 16.0 / 9.0, 1e-9);
    expectHighlighted(6);

    tapRatio("No Frame");
    EXPECT_EQ(crop_->selectedRatio, 1u);
    // The picture's own proportions give back the whole picture, whatever the box was before.
    expectNear(box(), {0, 0, 3000, 2000}, 1e-6);
    EXPECT_TRUE(crop_->aspectRatioLockEnabled());
    tapRatio("No Frame");
    EXPECT_FALSE(crop_->aspectRatioLockEnabled());
    expectNear(box(), {0, 0, 3000, 2000}, 1e-6);
}

// The profile-photo form: square preset, lock on, no reset of the ratio,
// rotate and ratio buttons hidden and no strip: a plain crop screen whose
// box is square from the start.
TEST_F(CropScreenControllerTest, HiddenStripLeavesThePlainCropScreen) {
    present(true, [](CropScreenController& c) {
        // Preset 0 is the square one, as the box below confirms.
        c.setAspectRatioPreset(0);
        c.setRotateButtonsHidden(true);
        c.setAspectRatioPickerButtonHidden(true);
        c.setResetAspectRatioEnabled(false);
        c.setAspectRatioLockEnabled(true);
    });
    EXPECT_FALSE(crop_->cv);
    EXPECT_FALSE(crop_->hairline());
    EXPECT_FALSE(driver_->findByTitle("4:5", false));
    EXPECT_FALSE(driver_->findByClass("CollectionView", false));
    // Without the strip the picture reaches down to the bar.
    EXPECT_EQ(crop_->cropView()->frame().maxY(), crop_->toolbarFrame().minY());
    // The largest centred square: side 2000, with (3000 - 2000) / 2 = 500 left on each side.
    expectNear(box(), {500, 0, 2000, 2000}, 1e-6);

    // With the reset of the ratio turned off, Reset returns to the square and not to the whole
    // picture.
    tapButton("Reset");
    expectNear(box(), {500, 0, 2000, 2000}, 1e-6);
    tapButton("Done");
    ASSERT_TRUE(answers_->rect);
    expectNear(*answers_->rect, {500, 0, 2000, 2000}, 1);
    EXPECT_EQ(answers_->angle, 0);
}

}  // namespace
}  // namespace velta
