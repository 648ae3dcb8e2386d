// The one-time hints and the home what's-new sheet: each hint shows
// "Let me try !", and the button sets its own flag so its owner shows it no
// more; animated hints play their GIF or, without it, show no picture and
// still close. The sheet sets "InstructionHome", follows a drag on its
// panel but not one that starts on its handle row, and closes when let go
// below half its height.

#include <memory>
#include <string>

#include "app/HomeInstructionViewController.h"
#include "app/InstructionViewController.h"
#include "platform/foundation/Container.h"
#include "platform/ui/ScreenFactory.h"
#include "platform/ui/TestDriver.h"
#include "tests/app/ShellTest.h"

namespace velta::shelltest {
namespace {

// A bare view controller that does nothing of its own. It serves only as the presenter, so
// whatever its presentedViewController() returns was put there by the hint or sheet under test.
class PlainScreen : public ui::ViewController {
public:
    const char* className() const override { return "PlainScreen"; }
};

// One row per hint. The storyboard and identifier pick the screen, flag is the defaults key its
// button must set, and animated tells whether the screen is expected to have an imgView at all.
struct HintCase {
    const char* storyboard;
    const char* identifier;
    const char* flag;
    bool animated;
};

const HintCase kHints[] = {
    {"FreeCollage", "FreeCollageInstructionViewController", "InstructionLayout", false},
    {"FreeCollage", "LayoutInstructionViewController", "nsudInstructionLayout2", false},
    {"Slideshow", "ImageOrderInstructionViewController", "InstructionImageOrder", false},
    {"Slideshow", "SlideshowInstructionViewController", "InstructionSlideshowZoomInOut", false},
    {"Image", "HeightAdjustInstructionViewController", "InstructionHeightAdjust", true},
    {"Image", "StickerCreatorInstructionViewController", "InstructionStickerCreator", true},
};

class InstructionScreensTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        driver_ = std::make_unique<ui::TestDriver>();
        owner_ = std::make_shared<PlainScreen>();
        driver_->show(owner_);
    }
    void TearDown() override {
        // The driver goes before the base teardown, so it never outlives what ShellTest::SetUp
        // prepared for it. owner_ lives a little longer, until the fixture itself is destroyed.
        driver_.reset();
        ShellTest::TearDown();
    }
    std::unique_ptr<ui::TestDriver> driver_;
    std::shared_ptr<PlainScreen> owner_;
};

TEST_F(InstructionScreensTest, EachHintShowsOnceUntilItsButtonSetsItsFlag) {
    for (const auto& hint : kHints) {
        SCOPED_TRACE(hint.identifier);
        ASSERT_TRUE(InstructionViewController::presentIfNeeded(hint.storyboard, hint.identifier, *owner_));
        driver_->advance(1);
        auto shown = std::dynamic_pointer_cast<InstructionViewController>(owner_->presentedViewController());
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->btn->currentTitle(), "Let me try !");
        EXPECT_EQ(shown->imgView != nullptr, hint.animated);
        if (shown->imgView) {
            EXPECT_EQ(shown->imgView->image(), nullptr) << "no GIF in this bundle: no picture";
        }
        for (const auto& other : kHints) {
            // This compares pointers, not text. That is enough here: a row compared with itself
            // has the same pointer, and no two rows share a flag literal.
            if (other.flag != hint.flag) {
                EXPECT_FALSE(defaults().boolForKey(other.flag)) << other.flag;
            }
        }

        driver_->tap(shown->btn);
        driver_->advance(1);
        EXPECT_EQ(owner_->presentedViewController(), nullptr) << "the button closed it";
        EXPECT_TRUE(defaults().boolForKey(hint.flag));
        // With the flag now set, asking again returns false, which is how an owner learns that
        // nothing was shown.
        EXPECT_FALSE(InstructionViewController::presentIfNeeded(hint.storyboard, hint.identifier, *owner_));
        // The flag is taken away again because the next round checks that every other hint's flag
        // is unset. Left in place, "InstructionLayout" from the first row would fail the second
        // row's check.
        defaults().removeObjectForKey(hint.flag);
    }
}

TEST_F(InstructionScreensTest, AnimatedHintsPlayTheirGIF) {
    for (const char* gif : {"gifHeightAdjust.gif", "gifStickerCreator.gif"}) {
        std::error_code ec;
        // copy_file with no options refuses to overwrite, so the error code also reports a GIF
        // that was already in the test's resources. The previous test relies on there being none.
        fs::copy_file(fs::path(VELTA_BINARY_DIR) / "resources" / gif, resources_ / gif, ec);
        ASSERT_FALSE(ec) << gif << ": " << ec.message();
    }
    for (const auto& hint : kHints) {
        if (!hint.animated) continue;
        auto shown = std::dynamic_pointer_cast<InstructionViewController>(
            ui::ScreenFactory::instantiate(hint.storyboard, hint.identifier));
        ASSERT_TRUE(shown);
        // The screen is made directly and never presented, so no flag or owner plays a part. Its
        // view must be loaded by hand before imgView is read.
        shown->loadViewIfNeeded();
        ASSERT_TRUE(shown->imgView->image()) << hint.identifier;
        // More than one frame is what tells a played animation from a still picture.
        EXPECT_GT(shown->imgView->image()->frames().size(), 1u) << hint.identifier;
    }
}

TEST_F(InstructionScreensTest, TheWhatsNewSheetDragsByItsPanelButNotItsHandleRow) {
    auto sheet = std::dynamic_pointer_cast<HomeInstructionViewController>(
        ui::ScreenFactory::instantiate("Extra", "HomeInstructionViewController"));
    ASSERT_TRUE(sheet);
    sheet->setModalPresentationStyle(ui::ModalPresentationStyle::OverCurrentContext);
    owner_->present(sheet, true);
    driver_->advance(1);
    EXPECT_TRUE(defaults().boolForKey("InstructionHome"));
    // The resting position is read from the sheet instead of being written as a number, so the
    // checks below do not depend on the screen's size.
    double rest = sheet->initialConViewBgTop;
    EXPECT_DOUBLE_EQ(sheet->conViewBgTop(), rest);

    // From the handle row: nothing moves.
    auto handle = driver_->centerOf(sheet->viewDismiss);
    handle.x = 40;
    driver_->drag(handle, {handle.x, handle.y + 300}, 0.3, 10);
    driver_->advance(1);
    EXPECT_DOUBLE_EQ(sheet->conViewBgTop(), rest);
    // A short drag on the panel springs back.
    auto panel = driver_->centerOf(sheet->web);
    driver_->drag(panel, {panel.x, panel.y + 100}, 0.3, 10);
    driver_->advance(1);
    // Back at rest also means that the panel point taken before this drag is still a valid start
    // for the long drag below.
    EXPECT_DOUBLE_EQ(sheet->conViewBgTop(), rest);
    EXPECT_EQ(owner_->presentedViewController(), sheet);
    // A long one closes it.
    driver_->drag(panel, {panel.x, panel.y + 500}, 0.3, 10);
    driver_->advance(1);
    EXPECT_EQ(owner_->presentedViewController(), nullptr);
}

}  // namespace
}  // namespace velta::shelltest
