/*
 * Drives the crop screen as a user would, with drags and button taps through a TestDriver, and
 * checks both the box it holds and what it tells its delegate. The fixture's show() connects an
 * Answers recorder to the screen and puts it up; Answers keeps the last rectangle, angle and
 * picture for the test to read. Fingers travel in window points while boxes are in picture pixels,
 * so tests convert with pointsPerPixel(). Most drags and taps are followed by settle() or
 * advance() before the result is read.
 */
#include "platform/ui/CropScreen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/AlertController.h"
#include "platform/ui/ScreenFactory.h"
#include "platform/ui/TestDriver.h"
#include "tests/platform/ui/ControlTestSupport.h"
#include "tests/platform/ui/ExpectRect.h"
#include "tests/support/AppTest.h"

using foundation::Point;
using foundation::Rect;
using foundation::Size;
using graphics::Color;
using graphics::Image;
using graphics::ImagePtr;
using ui::CropBox;
using ui::CropScreen;

namespace {

// What the screen answered.
struct Answers : ui::CropScreenDelegate {
    // Empty until a rectangle is answered, so a test can tell no answer from an empty box; the -1
    // below likewise is no angle a turn can give.
    std::optional<Rect> rect;
    int angle = -1;
    ImagePtr image;
    int images = 0, cancels = 0;
    bool wantsImage = true;
    void cropScreenDidCropToRect(CropScreen&, const Rect& r, int a) override { rect = r, angle = a; }
    // Counts calls, not pictures: an answer with a null image still adds one.
    void cropScreenDidCropToImage(CropScreen&, const ImagePtr& i, const Rect&, int) override { image = i, ++images; }
    bool wantsCroppedImage() const override { return wantsImage; }
    // Adds one only when the flag is true; finishing without a cancel is not counted.
    void cropScreenDidFinishCancelled(CropScreen&, bool cancelled) override { cancels += cancelled; }
};

// 1200 x 800: left half red, right half blue.
ImagePtr picture() {
    auto img = Image::filled(1200, 800, Color::rgba(1, 0, 0));
    // The two colours make the direction of a turn visible in the cut picture, and the red half
    // gives equal colours to compare inside and outside the box.
    for (int y = 0; y < 800; ++y)
        for (int x = 600; x < 1200; ++x) img->row(y)[x] = Color::rgba(0, 0, 1).premultipliedPixel();
    img->markDirty();
    return img;
}

using controltest::expectRect;

// Holds the driver and the only lasting owner of the recorder. The screen refers to its delegate
// weakly, so without this member the answers would be lost as soon as show() returned.
class CropScreenTest : public testsupport::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        driver = std::make_unique<ui::TestDriver>();
        answers = std::make_shared<Answers>();
    }
    void TearDown() override {
        // The driver goes before the base class takes down what it was built on, the reverse of
        // SetUp().
        driver.reset();
        AppTest::TearDown();
    }
    // Without an argument it shows a new screen with the two-coloured picture. Pass a screen in to
    // set it up before it is shown; the delegate is connected in both cases.
    std::shared_ptr<CropScreen> show(std::shared_ptr<CropScreen> screen = nullptr) {
        if (!screen) screen = std::make_shared<CropScreen>(picture());
        screen->delegate = answers;
        driver->show(screen);
        return screen;
    }
    // The box on screen, in window points.
    Rect boxOnScreen(const CropScreen& screen) const {
        return screen.cropView()->convertRectTo(screen.cropView()->boxRect(), nullptr);
    }
    void tapButton(const char* name) {
        // Looks for the accessibility value first and falls back to the title, so one helper
        // serves buttons with or without a text.
        auto button = driver->findByAccessibilityValue(name);
        if (!button) button = driver->findByTitle(name);
        // A failed ASSERT leaves only this helper, not the calling test, which runs on with the
        // failure recorded.
        ASSERT_TRUE(button) << name;
        driver->tap(button);
        driver->settle();
    }

    std::unique_ptr<ui::TestDriver> driver;
    std::shared_ptr<Answers> answers;
};

// A finger on a corner, an edge or inside the box drags it; the box moves by
// the finger's travel in picture pixels (points / points per pixel).
TEST_F(CropScreenTest, FingerDragsCornersEdgesAndTheBox) {
    // Here want is a change in points for origin and size, not a finished rectangle.
    struct Case { const char* name; Point grab; Point move; bool locked; Rect want; };
    // Grab points are fractions of the box on screen.
    for (const Case& c : std::vector<Case>{
             {"bottom-right corner", {1, 1}, {-60, -30}, false, {0, 0, -60, -30}},
             {"left edge", {0, 0.5}, {45, 10}, false, {45, 0, -45, 0}},
             {"top edge", {0.5, 0}, {5, 40}, false, {0, 40, 0, -40}},
             {"locked corner keeps 3:2", {1, 0}, {-90, 0}, true, {0, 60, -90, -60}},
         }) {
        SCOPED_TRACE(c.name);
        // Each case gets a new screen, so every drag starts from the whole picture.
        auto screen = show();
        // The box is still the whole 1200 x 800 picture when the lock goes on, hence 3:2. Pulling
        // the top-right corner 90 points left therefore takes 60 off the height, and with the
        // bottom-left corner fixed the top moves down by 60.
        screen->setAspectRatioLockEnabled(c.locked);
        const double k = screen->cropView()->pointsPerPixel();
        ASSERT_GT(k, 0);
        // Taken before the drag, since the grab point has to lie on the box as it is now.
        Rect b = boxOnScreen(*screen);
        Point from{b.minX() + b.width() * c.grab.x, b.minY() + b.height() * c.grab.y};
        driver->drag(from, {from.x + c.move.x, from.y + c.move.y});
        driver->settle();
        // Wanted change in points -> pixels, added to the whole picture.
        Rect want{c.want.origin.x / k, c.want.origin.y / k, 1200 + c.want.size.width / k, 800 + c.want.size.height / k};
        expectRect(screen->cropView()->box().rect(), want, 0.5);
        EXPECT_FALSE(screen->cropView()->isDragging());
    }
}

TEST_F(CropScreenTest, DraggingInsideMovesTheBoxAndOutsideDoesNothing) {
    auto screen = show();
    screen->setAspectRatioPreset(0);  // 800 x 800 in the middle
    driver->settle();
    const double k = screen->cropView()->pointsPerPixel();
    Rect b = boxOnScreen(*screen);
    // The square takes the full height, so the 30 points down have no room and y stays 0; only the
    // 30 points to the left count, divided by k.
    driver->drag({b.midX(), b.midY()}, {b.midX() - 30, b.midY() + 30});
    expectRect(screen->cropView()->box().rect(), {200 - 30 / k, 0, 800, 800}, 0.5);

    // The tight tolerance below asks for no movement at all, not just a small one.
    Rect before = screen->cropView()->box().rect();
    Rect area = screen->cropView()->convertRectTo(screen->cropView()->bounds(), nullptr);
    driver->drag({area.midX(), area.minY() + 2}, {area.midX() + 50, area.minY() + 60});  // far above the box
    expectRect(screen->cropView()->box().rect(), before, 1e-9);
}

// The bar's buttons: rotate turns the box and the answer, reset comes back,
// Done answers the box in whole pixels, the angle and the cut picture,
// Cancel answers the cancel; the screen stays where it is either way.
TEST_F(CropScreenTest, ToolbarButtonsAnswerTheDelegate) {
    auto screen = show();
    tapButton("RotateClockwise");
    EXPECT_EQ(screen->angle(), 90);
    tapButton("Done");
    ASSERT_TRUE(answers->rect);
    // A tolerance of 0 holds because the answer is in whole pixels.
    expectRect(*answers->rect, {0, 0, 800, 1200}, 0);
    EXPECT_EQ(answers->angle, 90);
    ASSERT_TRUE(answers->image);
    EXPECT_EQ(answers->image->pixelWidth(), 800);
    EXPECT_EQ(answers->image->pixelHeight(), 1200);
    // Turned clockwise, the red left half is now on top.
    EXPECT_TRUE(controltest::near(answers->image->colorAt(400, 100), Color::rgba(1, 0, 0)));
    EXPECT_TRUE(controltest::near(answers->image->colorAt(400, 1100), Color::rgba(0, 0, 1)));

    tapButton("RotateCounterclockwise");
    // Two turns back from 90 pass through 0 and end at 270.
    tapButton("RotateCounterclockwise");
    EXPECT_EQ(screen->angle(), 270);
    // Gives Reset both a turn and a smaller box to undo. The rectangle is set straight on the box,
    // in the turned 800 x 1200 picture.
    screen->cropView()->box().setRect({100, 100, 200, 300});
    tapButton("Reset");
    EXPECT_EQ(screen->angle(), 0);
    expectRect(screen->cropRect(), {0, 0, 1200, 800}, 0);

    // A delegate that does not want the picture gets none cut.
    answers->wantsImage = false;
    // The edges 600.4 and 900.2 round to 600 and 900, so the answered width is 300.
    screen->cropView()->box().setRect({600.4, 0, 299.8, 300});
    tapButton("Done");
    expectRect(*answers->rect, {600, 0, 300, 300}, 0);
    // Still the one picture from the first Done, so the second answered only the rectangle.
    EXPECT_EQ(answers->images, 1);

    driver->tap(driver->findByTitle("Cancel"));
    EXPECT_EQ(answers->cancels, 1);
    // Neither Done nor Cancel closes the screen; whoever showed it has to do that.
    EXPECT_EQ(driver->topViewController(), screen);
    EXPECT_EQ(screen->presentedViewController(), nullptr);
}

TEST_F(CropScreenTest, DelegateIsHeldWeakly) {
    auto screen = show();
    std::weak_ptr<Answers> gone = answers;
    // This drops the fixture's reference. If the screen held a strong one, the recorder would live
    // on and gone would not expire.
    answers.reset();
    EXPECT_TRUE(gone.expired());
    // Both buttons now have no one to answer and must still be harmless to tap.
    tapButton("Done");
    tapButton("Cancel");
    EXPECT_EQ(driver->topViewController(), screen);
}

// A square crop as a profile photo takes it: preset 0 set before showing,
// rotate and ratio buttons hidden, the lock on and reset keeping the shape.
TEST_F(CropScreenTest, FixedSquareSetBeforeShowingHoldsThroughDragsAndReset) {
    auto screen = std::make_shared<CropScreen>(picture());
    // All the settings are made before show(), so they have to last until the screen is up and
    // must not be replaced by its defaults.
    screen->setAspectRatioPreset(0);
    screen->setRotateButtonsHidden(true);
    screen->setAspectRatioPickerButtonHidden(true);
    screen->setAspectRatioLockEnabled(true);
    // Turned off, Reset goes back to the largest box of the present shape, the 800 x 800 square,
    // and not to the whole picture.
    screen->setResetAspectRatioEnabled(false);
    show(screen);
    expectRect(screen->cropRect(), {200, 0, 800, 800}, 0);
    for (const char* hidden : {"RotateClockwise", "RotateCounterclockwise", "AspectRatio"})
        EXPECT_EQ(driver->findByAccessibilityValue(hidden), nullptr) << hidden;
    ASSERT_TRUE(driver->findByAccessibilityValue("Reset"));

    Rect b = boxOnScreen(*screen);
    // The finger moves by unequal amounts on purpose: a free corner would give a box that is no
    // longer square.
    driver->drag({b.maxX(), b.maxY()}, {b.maxX() - 80, b.maxY() - 20});
    Rect r = screen->cropView()->box().rect();
    EXPECT_NEAR(r.size.width, r.size.height, 1e-6);
    EXPECT_LT(r.size.width, 800);
    tapButton("Reset");
    expectRect(screen->cropRect(), {200, 0, 800, 800}, 0);
    EXPECT_EQ(screen->aspectRatioPreset(), 0);
}

TEST_F(CropScreenTest, PresetIndexesAndTheRatioPicker) {
    auto screen = show();
    EXPECT_EQ(screen->aspectRatioPreset(), 1);
    EXPECT_FALSE(screen->aspectRatioLockEnabled());
    // The ratio is stored first, because preset 20 takes its shape from it: 1200 / 3 = 400 high,
    // with (800 - 400) / 2 = 200 above.
    screen->setCustomAspectRatio({3, 1});
    screen->setAspectRatioPreset(20, true);
    expectRect(screen->cropRect(), {0, 200, 1200, 400}, 0);
    // An index outside the presets reads back as 1, the picture's own proportions, not as the
    // number passed in.
    screen->setAspectRatioPreset(42, false);
    EXPECT_EQ(screen->aspectRatioPreset(), 1);
    expectRect(screen->cropRect(), {0, 0, 1200, 800}, 0);

    tapButton("AspectRatio");
    auto sheet = std::dynamic_pointer_cast<ui::AlertController>(screen->presentedViewController());
    ASSERT_TRUE(sheet);
    std::vector<std::string> titles;
    for (const auto& a : sheet->actions()) titles.push_back(a->title());
    // The order is checked too. For this wide picture none of the listed ratios is taller than
    // wide.
    EXPECT_EQ(titles, (std::vector<std::string>{"Original", "Square", "3:2", "5:3", "4:3", "5:4", "7:5", "16:9",
                                                "Custom", "Cancel"}));
    // Time is moved on so that the sheet is in place before the tap, and again afterwards so that
    // it is gone before the checks.
    driver->advance(1);
    driver->tap(driver->findByTitle("Square"));
    driver->advance(1);
    EXPECT_EQ(screen->presentedViewController(), nullptr);
    EXPECT_EQ(screen->aspectRatioPreset(), 0);
    // The lock was off at the start and the test never sets it, yet it is on after a ratio is
    // picked from the sheet.
    EXPECT_TRUE(screen->aspectRatioLockEnabled());
    expectRect(screen->cropRect(), {200, 0, 800, 800}, 0);
}

// The hook before the bar is added sees the bar placed but not yet added,
// so what it adds lies under the bar.
TEST_F(CropScreenTest, HookBeforeTheToolbarAddsViewsUnderIt) {
    struct StripScreen : CropScreen {
        using CropScreen::CropScreen;
        ui::ViewPtr strip;
        // Starts as true, so the check below fails as well if the hook is never called.
        bool barWasAdded = true;
        Rect barFrame;
        void willAddToolbar(ui::CropToolbar& bar) override {
            barWasAdded = bar.superview() != nullptr;
            // The bar's frame is already known at this point, which lets the strip be placed
            // directly above it.
            barFrame = toolbarFrame();
            strip = std::make_shared<ui::View>(Rect{0, barFrame.minY() - 84, barFrame.width(), 84});
            view()->addSubview(strip);
        }
    };
    auto screen = std::make_shared<StripScreen>(picture());
    show(screen);
    EXPECT_FALSE(screen->barWasAdded);
    const Rect bounds = screen->view()->bounds();
    EXPECT_EQ(screen->barFrame, (Rect{0, bounds.height() - ui::CropToolbar::height, bounds.width(),
                                      ui::CropToolbar::height}));
    const auto& subviews = screen->view()->subviews();
    auto at = [&](const ui::View* v) {
        return std::find_if(subviews.begin(), subviews.end(), [v](const ui::ViewPtr& s) { return s.get() == v; });
    };
    ASSERT_NE(at(screen->strip.get()), subviews.end());
    // Subviews are kept from back to front, so the earlier position is the one underneath.
    EXPECT_LT(at(screen->strip.get()), at(screen->toolbar().get()));
    EXPECT_EQ(screen->toolbar()->doneButton()->title(), "Done");
}

// On screen: the picture fills its rectangle, dimmed outside the box.
TEST_F(CropScreenTest, PictureIsDimmedOutsideTheBox) {
    auto screen = show();
    // The square covers x from 200 to 1000 and leaves a band of the red half outside it. Both
    // sample points are therefore red in the picture, and any difference between them comes from
    // the dimming.
    screen->setAspectRatioPreset(0);
    driver->settle();
    Rect box = boxOnScreen(*screen);
    Rect picture = screen->cropView()->convertRectTo(screen->cropView()->pictureRect(), nullptr);
    auto shot = driver->screenshot();
    Color inside = shot->colorAt(int(box.minX() + 30), int(box.midY()));
    Color outside = shot->colorAt(int(picture.minX() + 5), int(box.midY()));
    EXPECT_GT(inside.r, 0.95);
    EXPECT_LT(inside.b, 0.05);
    // The range asks for a red that is clearly darker but still visible, not black.
    EXPECT_GT(outside.r, 0.2);
    EXPECT_LT(outside.r, 0.6);
}

TEST_F(CropScreenTest, FactoryOpensTheSampleScreen) {
    // The factory finds the screen by names given as strings and returns a general pointer, so the
    // cast also checks that the right type was made.
    auto made = ui::ScreenFactory::instantiate("Platform", "CropScreen");
    auto screen = std::dynamic_pointer_cast<CropScreen>(made);
    ASSERT_TRUE(screen);
    ASSERT_TRUE(screen->image());
    EXPECT_EQ(screen->image()->pixelWidth(), 1200);
    // Shown directly and not through show(), so this screen has no delegate when Done is tapped.
    driver->show(screen);
    Rect b = screen->cropView()->convertRectTo(screen->cropView()->boxRect(), nullptr);
    driver->drag({b.minX(), b.minY()}, {b.minX() + 40, b.minY() + 40});
    EXPECT_GT(screen->cropRect().origin.x, 0);
    driver->tap(driver->findByTitle("Done"));
    EXPECT_EQ(driver->topViewController(), screen);
}

// A screen made without a picture shows nothing to crop and answers an
// empty box and no picture; fingers and buttons do no harm.
TEST_F(CropScreenTest, NoPictureGivesAnEmptyAnswerAndNoCrash) {
    // The pointer passed to show() is not null, only the picture is; show() would otherwise put in
    // a screen with the default picture.
    auto screen = show(std::make_shared<CropScreen>(nullptr));
    // There is no box to aim at, so the finger goes to the middle of the whole view.
    Rect area = screen->cropView()->convertRectTo(screen->cropView()->bounds(), nullptr);
    driver->drag({area.midX(), area.midY()}, {area.midX() + 40, area.midY() + 40});
    screen->setAspectRatioPreset(0);
    tapButton("RotateClockwise");
    tapButton("Reset");
    tapButton("Done");
    ASSERT_TRUE(answers->rect);
    EXPECT_TRUE(answers->rect->isEmpty());
    EXPECT_EQ(answers->image, nullptr);
    // The picture callback still comes once, with a null image, because the recorder asks for
    // pictures by default.
    EXPECT_EQ(answers->images, 1);
    EXPECT_TRUE(driver->screenshot());
}

}  // namespace
