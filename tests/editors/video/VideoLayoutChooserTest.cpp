// The video layout chooser: its project name, the ratio grid and what a
// tap, Skip and Back open, driven by a finger through the ui test driver.
// A small editor standing in for the video editor records what it was
// handed through ToolScreenInput.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "editors/video/VideoLayoutSelectionViewController.h"
#include "editors/video/VideoRatioCollectionViewCell.h"
#include "kit/ToolScreenInput.h"
#include "platform/foundation/DateFormat.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/PictureCatalogue.h"
#include "platform/system/Application.h"
#include "platform/system/EventRecorder.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenFactory.h"
#include "platform/ui/TestDriver.h"
#include "platform/ui/Toast.h"
#include "tests/support/AppTest.h"

namespace velta {
namespace {

namespace fs = std::filesystem;

// The pair kStoryboard and kEditorName is the key under which the screen factory makes the editor,
// so registering a maker under it decides what the chooser opens.
constexpr const char* kStoryboard = "Video";
constexpr const char* kEditorName = "VideoEditorViewController";
constexpr const char* kUnavailable = "The video editor is not available.";

// Both bases matter: the view controller lets it be pushed, and ToolScreenInput is how the chooser
// hands over clips and a shape. A plain view controller, as the last test uses, gets the toast
// instead.
class FakeVideoEditor : public ui::ViewController, public ToolScreenInput {
public:
    const char* className() const override { return "FakeVideoEditor"; }
    void setArrayVideo(const std::vector<fs::path>& files, int ratioRow) override {
        arrayVideo = files;
        indexPathRatio = ratioRow;
    }
    std::vector<fs::path> arrayVideo;
    // No grid row is -1, so reading 0 for "Original" proves that setArrayVideo was really called.
    int indexPathRatio = -1;
};

// A text that doesn't parse fails the test but still yields a default Date, so the caller carries
// on instead of throwing on an empty optional.
foundation::Date localDate(const char* text) {
    auto date = foundation::parseDate(text, "dd-MM-yyyy HH:mm");
    EXPECT_TRUE(date.has_value()) << text;
    return date.value_or(foundation::Date{});
}

// Each test runs with fresh defaults, device facts and app delegate, a fixed clock, and an editor
// maker that records what it makes. All of this is process-wide state, so TearDown has to undo it
// for the tests that follow.
class VideoLayoutChooserTest : public testsupport::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // The picture catalogue is shared by the whole process, so the static initialiser adds the
        // folder once, however many tests run this SetUp.
        static const bool pictures = [] {
            graphics::PictureCatalogue::shared().addFolder(fs::path(VELTA_BINARY_DIR) / "resources" / "Pictures");
            return true;
        }();
        (void)pictures;
        foundation::UserDefaults::resetStandard();
        foundation::Device::reset();
        AppDelegate::resetShared();
        // Fixes today for the default project name. Day 13 can't be a month, so a name with day
        // and month swapped would show up.
        foundation::Date::setClockForTesting([] { return localDate("13-12-2026 12:00"); });
        // The current maker must be fetched before the next statement replaces it, or TearDown
        // would have nothing to put back.
        editorMaker_ = ui::ScreenFactory::makerFor(kStoryboard, kEditorName);
        ui::ScreenFactory::registerScreen(kStoryboard, kEditorName, [this] {
            auto editor = std::make_shared<FakeVideoEditor>();
            // Keeping a reference here lets a test count the editors made and inspect one even
            // after it has left the navigation stack.
            editors_.push_back(editor);
            return editor;
        });
        driver_ = std::make_unique<ui::TestDriver>();
    }
    void TearDown() override {
        // The fake's maker captures this fixture, so it must not stay registered once the fixture
        // is gone.
        ui::ScreenFactory::registerScreen(kStoryboard, kEditorName, editorMaker_);
        ui::Toast::dismiss();
        driver_.reset();
        editors_.clear();
        foundation::Date::setClockForTesting(nullptr);
        AppDelegate::resetShared();
        foundation::Device::reset();
        AppTest::TearDown();
    }

    // The chooser pushed over a plain screen, as home leaves it.
    std::shared_ptr<VideoLayoutSelectionViewController> showChooser() {
        auto chooser = std::dynamic_pointer_cast<VideoLayoutSelectionViewController>(
            ui::ScreenFactory::instantiate(kStoryboard, "VideoLayoutSelectionViewController"));
        // ASSERT_NE can't be used in a function that returns a value, so this records the failure
        // and returns null; callers assert on the result before going on.
        EXPECT_NE(chooser, nullptr);
        if (!chooser) return nullptr;
        chooser->setArrayVideo(files_);
        // Every call builds a new root and stack, so a test that calls this in a loop starts each
        // pass with just the root and the chooser.
        root_ = std::make_shared<ui::ViewController>();
        navigation_ = std::make_shared<ui::NavigationController>(root_);
        driver_->show(navigation_);
        navigation_->pushViewController(chooser, false);
        driver_->advance(1);
        return chooser;
    }
    // Matches the label and the cell type together, so another view with the same label isn't
    // taken for the tile. Gives null when no such cell is in the view tree.
    ui::ViewPtr cellNamed(const std::string& name) {
        auto found = driver_->findAll([&name](const ui::View& view) {
            return view.accessibilityLabel() == name &&
                   dynamic_cast<const VideoRatioCollectionViewCell*>(&view) != nullptr;
        });
        return found.empty() ? nullptr : found.front();
    }
    // Null when the top screen is anything but the fake, for instance when the chooser is still
    // showing.
    std::shared_ptr<FakeVideoEditor> topEditor() const {
        return std::dynamic_pointer_cast<FakeVideoEditor>(navigation_->topViewController());
    }

    // Deliberately out of alphabetical order: comparing against this list fails if the chooser
    // sorts or reorders the clips. The fake only stores the paths, so no such files need to exist.
    const std::vector<fs::path> files_ = {"/clips/c.mov", "/clips/a.mov", "/clips/b.mov"};
    std::unique_ptr<ui::TestDriver> driver_;
    std::shared_ptr<ui::ViewController> root_;
    std::shared_ptr<ui::NavigationController> navigation_;
    std::vector<std::shared_ptr<FakeVideoEditor>> editors_;
    ui::ScreenFactory::Maker editorMaker_;
};

TEST_F(VideoLayoutChooserTest, TheNameIsProjectAndTodaysDateWithTwoDigitDayAndMonth) {
    auto chooser = showChooser();
    ASSERT_NE(chooser, nullptr);
    auto field = std::dynamic_pointer_cast<ui::TextField>(driver_->findByClass("TextField"));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->text(), "Project 13-12-2026");
    struct Case {
        const char* date;
        const char* name;
    };
    // The cases cover zero padding (05-01), the last minute of a year, which must still count as
    // that day, and a leap day.
    for (const auto& c : {Case{"05-01-2027 00:00", "Project 05-01-2027"}, Case{"31-12-2026 23:59", "Project 31-12-2026"},
                          Case{"29-02-2028 08:30", "Project 29-02-2028"}})
        EXPECT_EQ(VideoLayoutSelectionViewController::projectName(localDate(c.date)), c.name) << c.date;
}

TEST_F(VideoLayoutChooserTest, TheGridShowsTheTwelveShapesAsWhiteTemplatePicturesWithTheirNames) {
    auto chooser = showChooser();
    ASSERT_NE(chooser, nullptr);
    // The order is part of the contract, because the row number is what the editor receives:
    // "Original" is 0 and "9:16 (Story)" is 3.
    const char* names[] = {"Original",       "1:1 (Instagram)", "4:5 (Instagram)", "9:16 (Story)",
                           "16:9 (Youtube)", "4:3 (Facebook)",  "2:1 (Twitter)",   "2:3 (Pinterest)",
                           "3:4",            "1:2",             "3:2",             "Wallpaper"};
    ASSERT_EQ(chooser->arrayRatio.size(), 12u);
    for (int row = 0; row < 12; ++row) {
        SCOPED_TRACE(names[row]);
        EXPECT_EQ(chooser->arrayRatio[size_t(row)].at("name"), names[row]);
        // Rows low in the grid may have no cell until they are scrolled into view, and cellForItem
        // is asked for one straight after.
        chooser->cv->scrollToItem({0, row}, ui::ScrollPositionCenteredVertically, false);
        driver_->settle();
        auto cell = std::dynamic_pointer_cast<VideoRatioCollectionViewCell>(chooser->cv->cellForItem({0, row}));
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->lblName->text(), names[row]);
        ASSERT_NE(cell->imgRatio->image(), nullptr);
        EXPECT_TRUE(cell->imgRatio->image()->isTemplate());
        EXPECT_EQ(cell->imgRatio->tintColor(), graphics::Color::whiteColor());
        EXPECT_DOUBLE_EQ(cell->imgRatio->cornerRadius(), cell->bounds().width() / 2);
        EXPECT_DOUBLE_EQ(cell->imgRatio->borderWidth(), 2);
    }
}

// Three columns on a phone and four on a tablet; a tile is as wide as its
// column (rounded down) and 40 points taller.
TEST_F(VideoLayoutChooserTest, TheGridHasThreeColumnsOnAPhoneAndFourOnATablet) {
    const foundation::EdgeInsets inset{15, 15, 15, 15};
    struct SizeCase {
        double width;
        bool tablet;
        double side;
    };
    // Side = (width - 30 of insets - 10 per gap) / columns, rounded down. Phone 390: (390 - 30 -
    // 20) / 3 = 113.3, so 113. Tablet 390: (390 - 30 - 30) / 4 = 82.5, so 82. 768 and 320 divide
    // evenly to 177 and 90.
    for (const auto& c : {SizeCase{390, false, 113}, SizeCase{390, true, 82}, SizeCase{768, true, 177},
                          SizeCase{320, false, 90}}) {
        auto size = VideoLayoutSelectionViewController::cellSize(c.width, inset, 10, c.tablet);
        EXPECT_DOUBLE_EQ(size.width, c.side) << c.width << (c.tablet ? " tablet" : " phone");
        EXPECT_DOUBLE_EQ(size.height, c.side + 40) << c.width;
    }
    for (bool tablet : {false, true}) {
        SCOPED_TRACE(tablet ? "tablet" : "phone");
        // Starts from the current facts and changes only the idiom, before the chooser is built,
        // so that its layout sees the right device.
        auto facts = foundation::Device::current();
        facts.idiom = tablet ? foundation::DeviceIdiom::Tablet : foundation::DeviceIdiom::Phone;
        foundation::Device::set(facts);
        auto chooser = showChooser();
        ASSERT_NE(chooser, nullptr);
        // Uses the grid's actual width, so the check holds whatever the size of the test window.
        const auto expected = VideoLayoutSelectionViewController::cellSize(
            chooser->cv->bounds().width(), inset, VideoLayoutSelectionViewController::kSpacing, tablet);
        const int columns = tablet ? 4 : 3;
        auto first = chooser->cv->cellForItem({0, 0});
        ASSERT_NE(first, nullptr);
        // Runs one past the row on purpose: items 0 to 3 on a phone, 0 to 4 on a tablet, the last
        // being the first tile of the second row.
        for (int item = 0; item <= columns; ++item) {
            auto cell = chooser->cv->cellForItem({0, item});
            ASSERT_NE(cell, nullptr) << item;
            EXPECT_DOUBLE_EQ(cell->frame().width(), expected.width) << item;
            EXPECT_DOUBLE_EQ(cell->frame().height(), expected.height) << item;
            // The row is full after `columns` tiles: the next one starts a new row.
            if (item < columns)
                EXPECT_DOUBLE_EQ(cell->frame().minY(), first->frame().minY()) << item;
            else
                EXPECT_GT(cell->frame().minY(), first->frame().minY()) << item;
        }
    }
}

TEST_F(VideoLayoutChooserTest, ATapBouncesThePictureThenOpensTheEditorWithTheClipsAndThatShape) {
    foundation::UserDefaults::standard().setBool("VibrateEffect", true);
    // The recorder is shared, so it is emptied here; the single haptic expected below then belongs
    // to this tap, and the ignored second tap must add none.
    sys::EventRecorder::shared().clear();
    auto chooser = showChooser();
    ASSERT_NE(chooser, nullptr);
    EXPECT_TRUE(sys::Application::shared().isStatusBarHidden());
    auto cell = cellNamed("9:16 (Story)");
    ASSERT_NE(cell, nullptr);
    driver_->tap(cell);
    // Another tap while the picture bounces opens nothing more.
    chooser->ratioTapped(3);
    // The editor isn't even made until the bounce is over, which takes the clock moving on in the
    // next line.
    EXPECT_TRUE(editors_.empty());
    driver_->advance(1);
    ASSERT_EQ(editors_.size(), 1u);
    auto editor = topEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->arrayVideo, files_);
    EXPECT_EQ(editor->indexPathRatio, 3);
    // A tapped shape passes no project name on; only Skip titles the editor.
    EXPECT_EQ(editor->title(), "");
    // The root, the chooser and one editor; a second push from the extra tap would make it four.
    EXPECT_EQ(navigation_->viewControllers().size(), 3u);
    EXPECT_EQ(sys::EventRecorder::shared().eventsOfKind("haptic").size(), 1u);
    // The picture is back to its size, and the status bar shows again.
    auto tile = std::dynamic_pointer_cast<VideoRatioCollectionViewCell>(chooser->cv->cellForItem({0, 3}));
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->imgRatio->transform(), foundation::AffineTransform::identity());
    EXPECT_FALSE(sys::Application::shared().isStatusBarHidden());

    // Back on the chooser, a tap opens again.
    navigation_->popViewController(false);
    driver_->advance(1);
    driver_->tap(cellNamed("Original"));
    driver_->advance(1);
    // Two because editors_ still holds the first one, though it was popped.
    ASSERT_EQ(editors_.size(), 2u);
    EXPECT_EQ(topEditor()->indexPathRatio, 0);
}

TEST_F(VideoLayoutChooserTest, SkipOpensTheOriginalShapeTitledWithTheEditedName) {
    auto chooser = showChooser();
    ASSERT_NE(chooser, nullptr);
    driver_->tap(chooser->tfTitle);
    // Sends one backspace per character of the old name, 18 for "Project 13-12-2026", then types
    // the new one. Counting with size() works because the name is plain ASCII.
    driver_->typeText(std::string(chooser->tfTitle->text().size(), '\b') + "Holiday 2026");
    EXPECT_EQ(chooser->tfTitle->text(), "Holiday 2026");
    driver_->tap(driver_->findByTitle("Skip"));
    driver_->advance(1);
    auto editor = topEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->indexPathRatio, 0);
    EXPECT_EQ(editor->arrayVideo, files_);
    EXPECT_EQ(editor->title(), "Holiday 2026");
}

TEST_F(VideoLayoutChooserTest, BackPopsTheChooser) {
    auto chooser = showChooser();
    ASSERT_NE(chooser, nullptr);
    driver_->tap(driver_->findByTitle("Back"));
    driver_->advance(1);
    EXPECT_EQ(navigation_->topViewController(), root_);
    EXPECT_TRUE(editors_.empty());
}

// No editor to open, or one that takes no clips: the toast says so and
// the chooser stays, ready for another tap.
TEST_F(VideoLayoutChooserTest, WithoutAVideoEditorTheToastSaysSoAndTheChooserStays) {
    struct Case {
        const char* name;
        ui::ScreenFactory::Maker maker;
    };
    // An empty maker stands for a missing screen, while the second makes a screen without
    // ToolScreenInput. Both replace the recording fake for the rest of this test.
    const Case cases[] = {
        {"not registered", nullptr},
        {"takes no clips", [] { return std::make_shared<ui::ViewController>(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ui::ScreenFactory::registerScreen(kStoryboard, kEditorName, c.maker);
        auto chooser = showChooser();
        ASSERT_NE(chooser, nullptr);
        // The second attempt shows that a failed opening doesn't leave the chooser ignoring taps,
        // as it does during a bounce.
        for (int attempt = 0; attempt < 2; ++attempt) {
            driver_->tap(cellNamed("4:5 (Instagram)"));
            driver_->advance(1);
            EXPECT_EQ(ui::Toast::text(), kUnavailable);
            EXPECT_EQ(navigation_->topViewController(), chooser) << attempt;
            // Cleared so that the next check can't pass on the toast left by this attempt.
            ui::Toast::dismiss();
        }
        driver_->tap(driver_->findByTitle("Skip"));
        driver_->advance(1);
        EXPECT_EQ(ui::Toast::text(), kUnavailable);
        EXPECT_EQ(navigation_->topViewController(), chooser);
        ui::Toast::dismiss();
    }
}

}  // namespace
}  // namespace velta
