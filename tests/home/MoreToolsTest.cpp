// The more-tools screen and the tools sheet: every tool tile, as a table,
// opens its picker or screen when that screen is in the build and is
// otherwise inert with a log line; the one-time sheets; a tool screen
// receiving its picture; background removal ending in the photo editor or
// in the error text; the video path never leaving "Processing.." up; the
// colour rows; the free-photo row against the local back end; the button
// row of further actions; the pictures gathered for the free collage; and
// the store button's what's-new sheet, shared with the second home.

#include <cmath>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "app/NotBuiltYet.h"
#include "platform/ui/Toast.h"
#include "input/SelfieCamInstructionViewController.h"
#include "app/HomeInstructionViewController.h"
#include "editors/collage/FreeCollageViewController.h"
#include "home/BackgroundRemoval.h"
#include "home/HomeViewController.h"
#include "home/QuickImageToolsViewController.h"
#include "home/WhatsNewSheet.h"
#include "input/NewCameraViewController.h"
#include "input/PickedPhoto.h"
#include "input/TavorinMediaPickerController.h"
#include "kit/CropScreenController.h"
#include "kit/ToolScreenInput.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Settings.h"
#include "platform/ui/CollectionView.h"
#include "tests/home/HomeTest.h"
#include "tests/support/BackendProcess.h"
#include "tools/gridsplit/MultiCutViewController.h"

namespace velta::hometest {
namespace {

using foundation::Json;

// The client identifier the local back end's sample service accepts.
constexpr const char* kFreePhotoKey = "5a3c1e0f9b7d2468ace13579bdf02468ace13579bdf02468ace13579bdf0246a";

// A tool screen of another subsystem as far as home needs it.
class FakeToolScreen : public ui::ViewController, public ToolScreenInput {
public:
    // A test compares this name to see that the fake, and not a real screen, was pushed.
    const char* className() const override { return "FakeToolScreen"; }
    // The setters store what they are given and do nothing more, so a test can tell from the
    // fields which way of handing over the launcher chose and with which flag.
    void setOriginalImage(const graphics::ImagePtr& image, bool separate) override {
        originalImage = image;
        isSeprateComponent = separate;
    }
    void setMainURL(const fs::path& file, bool tool) override {
        mainURL = file;
        isTool = tool;
    }
    void setImages(const std::vector<graphics::ImagePtr>& list, bool freeCollage) override {
        images = list;
        isFreeCollage = freeCollage;
    }
    void setArrayVideo(const std::vector<fs::path>& files, int ratioRow) override {
        arrayVideo = files;
        indexPathRatio = ratioRow;
    }
    graphics::ImagePtr originalImage;
    bool isSeprateComponent = false, isTool = false, isFreeCollage = false;
    fs::path mainURL;
    std::vector<graphics::ImagePtr> images;
    std::vector<fs::path> arrayVideo;
    // Starts at a row no test expects, so finding 1 later shows that the setter ran.
    int indexPathRatio = -1;
};

// A blue backdrop with a warm head and shoulders in the middle.
graphics::ImagePtr portrait(int w, int h) {
    auto img = graphics::Image::create(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The head is an ellipse. At 240 by 300 its centre is (120, 105) and its half axes are
            // 43.2 and 45 pixels.
            const double dx = (x - w / 2.0) / (w * 0.18), dy = (y - h * 0.35) / (h * 0.15);
            // The shoulders are a block below half the height: at 240 by 300, rows under 150 and
            // columns less than 67.2 from the middle. It overlaps nothing of the corners, which
            // stay backdrop.
            const bool person = dx * dx + dy * dy < 1 || (y > h * 0.5 && std::abs(x - w / 2.0) < w * 0.28);
            // A small repeating texture of 0 to 12 in steps of 3. It is added to red on the person
            // and to green on the backdrop, and neither sum passes 255, so it never carries into
            // the next channel.
            const uint32_t grain = uint32_t((x * 7 + y * 13) % 5) * 3;
            img->row(y)[x] = person ? 0xFFD89A73u + (grain << 16) : 0xFF1A4DCCu + (grain << 8);
        }
    // The pixels were written straight through row(), so the image is told afterwards that they
    // changed.
    img->markDirty();
    return img;
}

// One tile and what a tap on it should lead to. Whether the screen is in the build is not part of
// the row: the checks ask the factory at run time, so the same row serves both outcomes.
struct TileCase {
    const char* label;
    int64_t mediaType;       // -1: no picker
    const char* purpose;
    const char* storyboard;  // the screen it ends on
    const char* identifier;
};

class MoreToolsTest : public HomeTest {
protected:
    // Undone from the last fake to the first. If a screen were faked twice, the second entry would
    // remember the first fake, and only going backwards ends on the maker that was there before
    // both.
    void TearDown() override {
        // The screens the fakes stood in for come back (or stay unregistered).
        for (auto fake = fakes_.rbegin(); fake != fakes_.rend(); ++fake)
            ui::ScreenFactory::registerScreen(fake->storyboard, fake->identifier, fake->previous);
        // The sink set by captureLog() holds this fixture, so it has to go before the fixture
        // does.
        foundation::setLogSink(nullptr);
        // Drops the settings a test put in, so the local back end's address does not reach the
        // next test.
        foundation::Settings::setForTesting(nullptr);
        HomeTest::TearDown();
    }
    std::shared_ptr<HomeViewController> showMoreTools() {
        auto screen = std::dynamic_pointer_cast<HomeViewController>(
            ui::ScreenFactory::instantiate("Home", "HomeViewController"));
        EXPECT_NE(screen, nullptr);
        // A new stack on each call, with the screen alone on it. Tests that call this in a loop
        // therefore start each pass at a height of one.
        navigation_ = std::make_shared<ui::NavigationController>(screen);
        AppDelegate::shared()->tabBarController = screen;
        driver_->show(navigation_);
        return screen;
    }
    void registerFake(const std::string& storyboard, const std::string& identifier) {
        // The current maker is saved before it is replaced; after the registration below it could
        // no longer be read.
        fakes_.push_back({storyboard, identifier, ui::ScreenFactory::makerFor(storyboard, identifier)});
        ui::ScreenFactory::registerScreen(storyboard, identifier, [] {
            return std::static_pointer_cast<ui::ViewController>(std::make_shared<FakeToolScreen>());
        });
    }
    // Marks the one-time sheets of all photo and video tools as seen, so a tap leads directly to
    // the tool. The keys come from the routes themselves, and a route with an empty key has no
    // sheet to mark.
    static void allSheetsSeen() {
        auto& defaults = foundation::UserDefaults::standard();
        for (const auto& list : {HomeToolRoutes::morePhotoTools(), HomeToolRoutes::moreVideoTools()})
            for (const auto& route : list)
                if (!route.sheetKey.empty()) defaults.setBool(route.sheetKey, true);
        // The camera's own first-use overlay too, so its tile ends on the camera.
        defaults.setBool(velta::SelfieCamInstructionViewController::kFlag, true);
    }
    // Brings the tile into view and taps it.
    void tapTile(ui::TableView* table, ui::CollectionView& strip, int section, int item) {
        // The table scrolls first to bring the row with the strip into view, then the strip
        // scrolls sideways to the tile. Cells are asked for only after settle(), when the layout
        // has caught up with both moves. A null table skips the first step.
        if (table) table->scrollToItem({section, 0}, ui::ScrollPositionTop, false);
        strip.scrollToItem({0, item}, ui::ScrollPositionCenteredHorizontally, false);
        driver_->settle();
        auto cell = strip.cellForItem({0, item});
        // A fatal check in a helper leaves the helper, not the test, so a missing cell is reported
        // here and the caller's own checks still run.
        ASSERT_NE(cell, nullptr);
        driver_->tap(cell);
        driver_->advance(1);
    }
    // Finds the picker inside the navigation controller it is presented in. The presenter is
    // passed in because it differs: the main stack for the more-tools screen, the sheet's own
    // wrapper for the tools sheet.
    std::shared_ptr<TavorinMediaPickerController> presentedPicker(ui::ViewController& from) {
        auto presented = std::dynamic_pointer_cast<ui::NavigationController>(from.presentedViewController());
        return presented ? std::dynamic_pointer_cast<TavorinMediaPickerController>(presented->topViewController())
                         : nullptr;
    }
    // Starts a new capture. Earlier lines are dropped, so that what logged() finds afterwards
    // belongs to the tap under test and not to the tile before it.
    void captureLog() {
        std::lock_guard lock(logMutex_);
        log_.clear();
        foundation::setLogSink([this](std::string_view line) {
            // Taken for each line as well as for the clearing and the search, because lines can
            // arrive from another thread.
            std::lock_guard lock(logMutex_);
            log_.emplace_back(line);
        });
    }
    // Looks for the text anywhere in a line, so whatever the log puts before or after it does not
    // matter.
    bool logged(const std::string& text) {
        std::lock_guard lock(logMutex_);
        for (const auto& line : log_)
            if (line.find(text) != std::string::npos) return true;
        return false;
    }
    // Checks what one tap did against the case.
    void expectOutcome(const TileCase& c, ui::ViewController& presenter, size_t stackBefore) {
        SCOPED_TRACE(c.label);
        // Decides which of three outcomes is due: an unregistered screen must leave a log line and
        // a toast, a tile without a picker must push one screen, and the rest must present a
        // picker with the right type and purpose.
        const bool built = ui::ScreenFactory::isRegistered(c.storyboard, c.identifier);
        const std::string screen = std::string(c.storyboard) + "/" + c.identifier;
        auto picker = presentedPicker(presenter);
        if (!built) {
            EXPECT_TRUE(logged(screen + " is not built yet"));
            EXPECT_EQ(ui::Toast::text(), kScreenNotAvailableText) << "said on screen, not only logged";
            // A missing screen is noticed before the picker is shown, so nobody picks media for a
            // tool that cannot open.
            EXPECT_EQ(presenter.presentedViewController(), nullptr);
            EXPECT_EQ(navigation_->viewControllers().size(), stackBefore);
            EXPECT_FALSE(ui::ProgressHUD::isVisible());
            return;
        }
        if (c.mediaType < 0) {
            EXPECT_EQ(navigation_->viewControllers().size(), stackBefore + 1);
            return;
        }
        ASSERT_NE(picker, nullptr);
        EXPECT_EQ(picker->mediaType, c.mediaType);
        EXPECT_EQ(picker->accessibilityValue, c.purpose);
        // Closes the picker the way its back button does, so the next tile starts with nothing
        // presented.
        picker->backClick();
        driver_->advance(1);
        EXPECT_EQ(presenter.presentedViewController(), nullptr);
    }

    // `colors.size()` solid JPEGs in the library, returned in that order.
    std::vector<photos::AssetPtr> libraryPhotos(const std::vector<graphics::Color>& colors) {
        // The widths differ along with the colours: 60, 70 and 80 pixels for the first three. A
        // test can thus recognise a photo by its size even where JPEG has shifted the colour.
        for (size_t i = 0; i < colors.size(); ++i)
            EXPECT_TRUE(graphics::ImageCodec::writeJPEG(*graphics::Image::filled(60 + 10 * int(i), 40, colors[i]),
                                                        tempDir_ / "Pictures" / ("photo" + std::to_string(i) + ".jpg"), 0.95));
        auto all = photos::PhotoLibrary::shared()->fetchAssetsWithMediaType(photos::MediaType::Image);
        std::vector<photos::AssetPtr> ordered(colors.size());
        for (const auto& asset : all) {
            // Assets are matched by file name and put at the index in that name, so the result
            // does not depend on the order in which the library lists them.
            for (size_t k = 0; k < colors.size(); ++k)
                if (asset->filePath.filename() == "photo" + std::to_string(k) + ".jpg") ordered[k] = asset;
        }
        for (const auto& asset : ordered) EXPECT_NE(asset, nullptr);
        return ordered;
    }
    static graphics::Color middleColor(const graphics::Image& image) {
        // The centre pixel stands for the whole picture, which is enough for the solid colours
        // used here.
        return graphics::Color::fromPremultipliedPixel(image.row(image.pixelHeight() / 2)[image.pixelWidth() / 2]);
    }

    struct Fake {
        std::string storyboard, identifier;
        ui::ScreenFactory::Maker previous;
    };
    std::vector<Fake> fakes_;
    std::vector<std::string> log_;
    std::mutex logMutex_;  // the network layer may log from its own thread
};

// The order is that of the strip, and the position is the item tapped. Other tests here tap by
// number: 1 is Square Fit, 2 Freestyle, 7 Mirror, 9 Multiedit and 11 Pattern. Moving or inserting
// a tile means changing those numbers too.
const TileCase kMorePhotoTiles[] = {
    {"Camera", -1, "", "Camera", "NewCameraViewController"},
    {"Square Fit", 0, "SquareFIT", "Image", "ImageEditorViewController"},
    {"Freestyle", 1, "FreeCollage", "FreeCollage", "FreeCollageViewController"},
    {"Bg Remove", 1, "BgRemove", "Image", "ImageEditorViewController"},
    {"Slide Show", 1, "", "Slideshow", "ImageOrderViewController"},
    {"Grids Tool", 1, "ImageCut", "Tools", "ImageCutViewController"},
    {"Re Touch", 1, "Beauty", "Image", "BeautyViewController"},
    {"Mirror", 1, "Mirror", "Image", "MirrorEffectViewController"},
    {"Cutout Tool", 1, "Clip", "Image", "StickerCreatorViewController"},
    {"Multiedit", 1, "MultiEdit", "Tools", "MultiCutViewController"},
    {"Scheduler", -1, "", "Tools", "InstagramSchedularViewController"},
    {"Pattern", -1, "", "Tools", "CustomBgViewController"},
};
// Shared by the more-tools screen and the second section of the tools sheet, which must show the
// same four tiles in the same order. Trim, item 0, is also tapped by number below.
const TileCase kVideoTiles[] = {
    {"Trim", 2, "Trim", "Tools", "TrimVideoToolViewController"},
    {"Crop", 2, "Crop", "Video", "CropVideoViewController"},
    {"Speed", 2, "Speed", "Tools", "SpeedVideoToolViewController"},
    {"Add Music", 2, "Add Music", "Tools", "AddMusicToVideoToolViewController"},
};
// The sheet has its own labels and order, such as Grid for Grids Tool, but these tiles lead to the
// same screens with the same purposes as their counterparts in the larger table.
const TileCase kSheetPhotoTiles[] = {
    {"Grid", 1, "ImageCut", "Tools", "ImageCutViewController"},
    {"Retouch", 1, "Beauty", "Image", "BeautyViewController"},
    {"Mirror", 1, "Mirror", "Image", "MirrorEffectViewController"},
    {"MultiEdit", 1, "MultiEdit", "Tools", "MultiCutViewController"},
    {"Cutout", 1, "Clip", "Image", "StickerCreatorViewController"},
    {"Pattern", -1, "", "Tools", "CustomBgViewController"},
    {"Scheduler", -1, "", "Tools", "InstagramSchedularViewController"},
};

TEST_F(MoreToolsTest, EveryToolTileOpensItsScreenOrStaysInertWithALogLine) {
    // Without this, the first tap on a tool with a one-time sheet would bring up the sheet and not
    // the tool.
    allSheetsSeen();
    auto screen = showMoreTools();
    struct Row {
        HomeViewController::Section section;
        const TileCase* tiles;
        size_t count;
    };
    for (const Row& row : {Row{HomeViewController::PhotoTools, kMorePhotoTiles, std::size(kMorePhotoTiles)},
                           Row{HomeViewController::VideoTools, kVideoTiles, std::size(kVideoTiles)}}) {
        auto strip = screen->strip(row.section);
        ASSERT_NE(strip, nullptr);
        // Stops here when the strip and the table differ in length, so a tile added to the screen
        // cannot go untested unnoticed.
        ASSERT_EQ(strip->numberOfItems(0), int(row.count));
        for (size_t i = 0; i < row.count; ++i) {
            const auto& c = row.tiles[i];
            SCOPED_TRACE(c.label);
            captureLog();
            // The height is taken before each tap, and the outcome is judged by how it changed.
            const size_t before = navigation_->viewControllers().size();
            tapTile(screen->tblView.get(), *strip, row.section, int(i));
            // Ties the row to the cell that was really tapped, so a strip in another order fails
            // on the label.
            EXPECT_EQ(strip->cellForItem({0, int(i)})->accessibilityLabel(), c.label);
            expectOutcome(c, *navigation_, before);
            // A pushed screen is taken off again without animation, because the tiles of the next
            // pass are on the screen below it.
            if (navigation_->viewControllers().size() > before) navigation_->popToViewController(screen.get(), false);
            // Progress left by this tile would otherwise count against the next one, whose check
            // may expect none.
            ui::ProgressHUD::dismiss();
            driver_->advance(1);
        }
    }
    // Still usable: the screen is on top and answers the next tap.
    EXPECT_EQ(navigation_->topViewController(), screen);
}

TEST_F(MoreToolsTest, EveryTileOfTheToolsSheetOpensItsScreenOrStaysInert) {
    // The sheet sits in a navigation controller presented over a plain root. That gives two places
    // to look: a picker comes up over the wrapper, while the closing of the sheet itself shows on
    // the main stack.
    auto root = std::make_shared<ui::ViewController>();
    navigation_ = std::make_shared<ui::NavigationController>(root);
    driver_->show(navigation_);
    auto sheet = std::dynamic_pointer_cast<QuickImageToolsViewController>(
        ui::ScreenFactory::instantiate("Extra", "QuickImageToolsViewController"));
    ASSERT_NE(sheet, nullptr);
    auto wrapper = std::make_shared<ui::NavigationController>(sheet);
    navigation_->present(wrapper, false);
    driver_->advance(1);
    // Section 0 holds the photo tools and section 1 the video tools; both lengths are checked
    // before the loop relies on them.
    ASSERT_EQ(sheet->numberOfItems(*sheet->cv, 0), int(std::size(kSheetPhotoTiles)));
    ASSERT_EQ(sheet->numberOfItems(*sheet->cv, 1), int(std::size(kVideoTiles)));
    for (int section = 0; section < 2; ++section) {
        const TileCase* tiles = section == 0 ? kSheetPhotoTiles : kVideoTiles;
        const size_t count = section == 0 ? std::size(kSheetPhotoTiles) : std::size(kVideoTiles);
        for (size_t i = 0; i < count; ++i) {
            const auto& c = tiles[i];
            SCOPED_TRACE(c.label);
            captureLog();
            sheet->cv->scrollToItem({section, int(i)}, ui::ScrollPositionCenteredVertically, false);
            driver_->settle();
            auto cell = sheet->cv->cellForItem({section, int(i)});
            ASSERT_NE(cell, nullptr);
            EXPECT_EQ(cell->accessibilityLabel(), c.label);
            driver_->tap(cell);
            driver_->advance(1);
            // Same three outcomes as expectOutcome(), written out here because the sheet adds its
            // own rule: it stays open for a missing screen or a picker, and closes for a screen
            // without one.
            const bool built = ui::ScreenFactory::isRegistered(c.storyboard, c.identifier);
            if (!built) {
                EXPECT_TRUE(logged(std::string(c.storyboard) + "/" + c.identifier + " is not built yet"));
                EXPECT_EQ(wrapper->presentedViewController(), nullptr);
                EXPECT_EQ(navigation_->presentedViewController(), wrapper);  // the sheet stays open
            } else if (c.mediaType >= 0) {
                auto picker = presentedPicker(*wrapper);
                ASSERT_NE(picker, nullptr);
                EXPECT_EQ(picker->accessibilityValue, c.purpose);
                EXPECT_EQ(picker->mediaType, c.mediaType);
                EXPECT_TRUE(picker->isForEdit);
                picker->backClick();
                driver_->advance(1);
            } else {
                // A screen without a picker: the sheet closes and hands the
                // screen to its delegate (home, not part of this test); the
                // sheet comes back for the next tile.
                EXPECT_EQ(navigation_->presentedViewController(), nullptr);
                EXPECT_FALSE(ui::ProgressHUD::isVisible());
                navigation_->popToViewController(root.get(), false);
                // The same wrapper and sheet are presented again, so the pointers held by this
                // loop remain the ones on screen.
                navigation_->present(wrapper, false);
                driver_->advance(1);
            }
        }
    }
}

TEST_F(MoreToolsTest, AOneTimeSheetComesUntilLetsTryAndThenTheToolRuns) {
    registerFake("Tools", "CustomBgViewController");
    auto screen = showMoreTools();
    auto strip = screen->strip(HomeViewController::PhotoTools);
    // The first attempt closes the sheet without agreeing and the second agrees. That the sheet
    // appears again on the second shows that merely having been shown does not count.
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        // Item 11 is the Pattern tile.
        tapTile(screen->tblView.get(), *strip, HomeViewController::PhotoTools, 11);
        auto tryIt = driver_->findByTitle("Let's try");
        ASSERT_NE(tryIt, nullptr);
        // Still false while the sheet is up: showing it does not set the key, tapping the button
        // does.
        EXPECT_FALSE(foundation::UserDefaults::standard().boolForKey("HomeInstructionBackPattern"));
        EXPECT_EQ(navigation_->topViewController(), screen);
        if (attempt == 0) {
            // Closing the sheet another way leaves the key NO.
            driver_->topViewController()->dismiss(false);
            driver_->advance(2);
            continue;
        }
        driver_->tap(tryIt);
        driver_->advance(2);
    }
    EXPECT_TRUE(foundation::UserDefaults::standard().boolForKey("HomeInstructionBackPattern"));
    // Both sides are C strings, so the text has to be compared and not the pointers.
    EXPECT_STREQ(navigation_->topViewController()->className(), "FakeToolScreen");
}

TEST_F(MoreToolsTest, APictureToolGetsThePickedPictureAndThePickerSlidesAwayOntoIt) {
    allSheetsSeen();
    registerFake("Image", "MirrorEffectViewController");
    auto screen = showMoreTools();
    // Item 7 is the Mirror tile. Tapping through the method skips the scrolling, which this test
    // is not about.
    screen->photoToolTapped(7);
    driver_->advance(1);
    auto picker = presentedPicker(*navigation_);
    ASSERT_NE(picker, nullptr);
    auto picture = graphics::Image::filled(40, 30, graphics::Color::rgba(0, 1, 0));
    screen->launcher()->imageSelectionDidFinishWithUIImage(picture, picker);
    // The tool is under the picker before it goes: the more-tools screen
    // never shows in between.
    EXPECT_EQ(navigation_->viewControllers().size(), 2u);
    ASSERT_TRUE(settleUntil([&] { return navigation_->presentedViewController() == nullptr; }));
    EXPECT_EQ(navigation_->viewControllers().size(), 2u);
    auto tool = std::dynamic_pointer_cast<FakeToolScreen>(navigation_->topViewController());
    ASSERT_NE(tool, nullptr);
    // The tool receives the very picture the picker answered with, not a copy.
    EXPECT_EQ(tool->originalImage, picture);
    EXPECT_TRUE(tool->isSeprateComponent);
}

TEST_F(MoreToolsTest, AVideoThatGivesNoFileLeavesNothingUp) {
    allSheetsSeen();
    registerFake("Tools", "TrimVideoToolViewController");
    auto screen = showMoreTools();
    // Item 0 is the Trim tile.
    screen->videoToolTapped(0);
    driver_->advance(1);
    auto picker = presentedPicker(*navigation_);
    ASSERT_NE(picker, nullptr);
    // An item the library cannot hand over as a movie.
    screen->launcher()->imageSelectionDidFinishWithImage(PickedMedia(photos::AssetPtr()), picker);
    // Shown at once, before the failure is known, so the steps below must prove that it goes away
    // again.
    EXPECT_EQ(ui::ProgressHUD::text(), HomeToolLauncher::kProcessing);
    ASSERT_TRUE(settleUntil([&] { return !ui::ProgressHUD::isVisible(); }));
    EXPECT_EQ(ui::Toast::text(), HomeToolLauncher::kError);
    // Waited for separately, because the progress can be gone while the picker is still sliding
    // out.
    ASSERT_TRUE(settleUntil([&] { return navigation_->presentedViewController() == nullptr; }));
    EXPECT_EQ(navigation_->topViewController(), screen);

    // A file goes straight to the tool.
    screen->videoToolTapped(0);
    driver_->advance(1);
    picker = presentedPicker(*navigation_);
    ASSERT_NE(picker, nullptr);
    // The file need not exist: a movie that already has a path is passed on by that path and is
    // not opened here.
    screen->launcher()->imageSelectionDidFinishWithImage(PickedMedia(fs::path("/tmp/clip.mov")), picker);
    // A height of two means that the tool has been pushed above the more-tools screen.
    ASSERT_TRUE(settleUntil([&] { return navigation_->viewControllers().size() == 2; }));
    auto tool = std::dynamic_pointer_cast<FakeToolScreen>(navigation_->topViewController());
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool->mainURL, fs::path("/tmp/clip.mov"));
    EXPECT_FALSE(tool->isTool);
    EXPECT_FALSE(ui::ProgressHUD::isVisible());
}

TEST_F(MoreToolsTest, BackgroundRemovalHandsATransparentCutOutToTheFreeCollageOrShowsTheErrorText) {
    struct Case {
        const char* name;
        graphics::ImagePtr picture;
        bool cutOut;
    };
    // The portrait gives the removal a shape to find. The even grey picture has the same size but
    // nothing to separate, so it must end in the error text.
    const Case cases[] = {
        {"a person", portrait(240, 300), true},
        {"nobody", graphics::Image::filled(240, 300, graphics::Color::rgba(0.5, 0.5, 0.5)), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto screen = showMoreTools();
        auto removal = screen->launcher()->backgroundRemoval();
        // Starting pushes the crop screen straight away, which is why it can be read from the top
        // of the stack before the clock moves.
        ASSERT_TRUE(removal->start(c.picture, false));
        auto crop = std::dynamic_pointer_cast<CropScreenController>(navigation_->topViewController());
        ASSERT_NE(crop, nullptr);
        driver_->advance(1);
        // The crop confirmed as it stands (the walk test taps "Done").
        removal->cropViewControllerDidCropToImage(*crop, c.picture, {}, 0);
        EXPECT_EQ(ui::ProgressHUD::text(), BackgroundRemoval::kRemoving);
        // Waits for the removing text to go, not for the progress to close. On failure the same
        // overlay stays up with the error text, so waiting for it to disappear would miss that
        // ending.
        ASSERT_TRUE(settleUntil([&] {
            return !(ui::ProgressHUD::isVisible() && ui::ProgressHUD::text() == BackgroundRemoval::kRemoving);
        }));
        if (c.cutOut) {
            // Three screens: more tools, the crop screen and the free collage above it.
            ASSERT_TRUE(settleUntil([&] { return navigation_->viewControllers().size() == 3; }));
            auto editor = std::dynamic_pointer_cast<FreeCollageViewController>(navigation_->topViewController());
            ASSERT_TRUE(editor);
            // No photos; the cut-out is the one sticker layer.
            EXPECT_TRUE(editor->arrayImagesOnMainView.empty());
            ASSERT_EQ(editor->arraySticker.size(), 1u);
            ASSERT_EQ(editor->arrayStickers.size(), 1u);
            ASSERT_TRUE(editor->arraySticker[0]);
            // Transparent at a corner of the backdrop, opaque inside the person.
            const auto& cut = *editor->arraySticker[0];
            // The top byte of a pixel is its alpha. At 240 by 300 the first point, (2, 2), is
            // backdrop and must be 0, and the second, (120, 225), lies in the shoulders and must
            // be fully opaque.
            EXPECT_EQ(cut.row(2)[2] >> 24, 0u);
            EXPECT_EQ(cut.row(cut.pixelHeight() * 3 / 4)[cut.pixelWidth() / 2] >> 24, 0xFFu);
            EXPECT_EQ(navigation_->viewControllers()[1], crop);  // the crop screen stays below
        } else {
            EXPECT_TRUE(ui::ProgressHUD::isShowingError());
            EXPECT_EQ(ui::ProgressHUD::text(), BackgroundRemoval::kNoResult);
            EXPECT_EQ(navigation_->topViewController(), crop);
        }
        // The error text of the second case would otherwise stay up after the loop.
        ui::ProgressHUD::dismiss();
    }
}

TEST_F(MoreToolsTest, ColourTilesOpenTheFreeCollageOnAnEmptyCanvasOfThatColour) {
    auto screen = showMoreTools();
    ASSERT_FALSE(screen->arrayColors.empty());
    const size_t last = screen->arrayColors.size() - 1;
    // The first and last colours are the two ends of the valid range, where a row that is off by
    // one would show.
    for (size_t row : {size_t(0), last}) {
        SCOPED_TRACE(row);
        screen->colorTapped(row);
        driver_->advance(1);
        auto editor = std::dynamic_pointer_cast<FreeCollageViewController>(navigation_->topViewController());
        ASSERT_TRUE(editor);
        EXPECT_TRUE(editor->arrayImagesOnMainView.empty());
        const auto expected = screen->arrayColors[row];
        // The canvas is drawn into a picture and read back, so the test checks the colour a person
        // would see and not just a stored value.
        const auto canvas = editor->getVideoThumbWithScale(1);
        ASSERT_TRUE(canvas);
        const auto pixel = graphics::Color::fromPremultipliedPixel(canvas->row(10)[10]);
        // One step of an 8-bit channel is about 0.004, so 0.01 allows for rounding but not for a
        // different colour.
        EXPECT_NEAR(pixel.r, expected.r, 0.01);
        EXPECT_NEAR(pixel.g, expected.g, 0.01);
        EXPECT_NEAR(pixel.b, expected.b, 0.01);
        ASSERT_TRUE(editor->backgroundColor);
        navigation_->popToViewController(screen.get(), false);
        driver_->advance(1);
    }
}

TEST_F(MoreToolsTest, FreePhotosComeFromTheFeedAndATapDownloadsOnceThenOpensTheEditor) {
    // Declared first so that the back end is running before the settings below need its address,
    // and still runs while the screen makes its requests.
    testsupport::BackendProcess backend;
    // Has to be in place before the screen is shown, since the feed is requested without any tap.
    foundation::Settings::setForTesting(Json{{"backEnd", backend.origin()},
                                             {"freePhotoServiceURL", backend.origin() + "/unsplash"},
                                             {"freePhotoAccessKey", kFreePhotoKey}});
    auto screen = showMoreTools();
    ASSERT_TRUE(settleUntil([&] { return !screen->arrayFreePhotos.empty(); }));
    auto latest = backend.recorded("freePhotos");
    ASSERT_FALSE(latest.empty());
    // The request must carry no page parameter at all, which is different from carrying an empty
    // one.
    EXPECT_EQ(latest[0].count("page"), 0u);  // the service's own paging
    EXPECT_EQ(screen->arrayFreePhotos[0]->name, "sample-portrait");
    EXPECT_EQ(screen->arrayFreePhotos[0]->progress, 0.f);

    screen->freePhotoTapped(2);
    // Above zero as soon as the tap returns, before any data could have come through the loop.
    // This is what lets the second tap see that a download is under way.
    EXPECT_GT(screen->arrayFreePhotos[2]->progress, 0.f);
    screen->freePhotoTapped(2);  // while it downloads: nothing more
    ASSERT_TRUE(settleUntil([&] { return navigation_->viewControllers().size() == 2; }));
    EXPECT_EQ(screen->arrayFreePhotos[2]->progress, 1.f);
    // The photo is kept under its own name in the UNSPLASH folder of the documents, so it is still
    // there after the editor has opened.
    EXPECT_TRUE(fs::exists(container().documents() / "UNSPLASH" / screen->arrayFreePhotos[2]->name));
    // The back end keeps a record of the pictures it served; each comparison adds 1 for this
    // photo's file and 0 for another. Two taps must still add up to one.
    size_t downloads = 0;
    for (const auto& r : backend.recorded("freePhotoPicture"))
        downloads += r.value("file", "") == screen->arrayFreePhotos[2]->name + "-regular.jpg";
    EXPECT_EQ(downloads, 1u);
}

// The button row under the title bar, with what each picker is set to.
struct ActionCase {
    // Wraps the tile row so that expectOutcome() can be used for the buttons too. The extra fields
    // are compared only where a picker comes up, so for the camera and layout rows they have no
    // effect.
    TileCase tile;
    uint64_t maximum;
    bool isForEdit, isDraftAvailable;
};
const ActionCase kActionButtons[] = {
    {{"Sticker Camera", -1, "", "Camera", "NewCameraViewController"}, 0, false, false},
    {{"Layout", -1, "", "FreeCollage", "CollageImageSelectionViewController"}, 0, false, false},
    {{"Text On Photo", 1, "TextOnPhoto", "Tools", "PhotoTextViewController"}, 0, true, false},
    {{"Video Editor", 2, "VideoEditor", "Video", "VideoEditorViewController"}, 10, false, true},
};

TEST_F(MoreToolsTest, EveryButtonOfTheActionRowOpensItsPickerOrScreenOrStaysInert) {
    allSheetsSeen();
    // The video editor is not in this build; a stand-in lets its picker show.
    registerFake("Video", "VideoEditorViewController");
    auto screen = showMoreTools();
    // A button added to the routes but not to this table stops the test here.
    ASSERT_EQ(HomeToolRoutes::moreActions().size(), std::size(kActionButtons));
    for (const auto& c : kActionButtons) {
        SCOPED_TRACE(c.tile.label);
        captureLog();
        const size_t before = navigation_->viewControllers().size();
        // Buttons are found by label, so unlike the tile tables this one does not depend on the
        // order on screen.
        auto button = findByLabel(c.tile.label);
        ASSERT_NE(button, nullptr);
        driver_->tap(button);
        driver_->advance(1);
        // Read before expectOutcome(), which closes the picker. A picker that is missing when it
        // should be there is not reported here but by that check.
        if (auto picker = presentedPicker(*navigation_)) {
            EXPECT_EQ(picker->maximumNoOfImages, c.maximum);
            EXPECT_EQ(picker->isForEdit, c.isForEdit);
            EXPECT_EQ(picker->isDraftAvailable, c.isDraftAvailable);
        }
        expectOutcome(c.tile, *navigation_, before);
        if (navigation_->viewControllers().size() > before) navigation_->popToViewController(screen.get(), false);
        ui::ProgressHUD::dismiss();
        driver_->advance(2);
    }
    EXPECT_EQ(navigation_->topViewController(), screen);
}

TEST_F(MoreToolsTest, TheStickerCameraOpensItsStickerStripASecondAfterItIsPushedThePlainCameraDoesNot) {
    allSheetsSeen();
    struct Case {
        const char* name;
        // Each case opens the camera by its own route, and the expected result follows from the
        // route alone: the screen class is the same for both.
        std::function<void(HomeViewController&)> open;
        bool strip;
    };
    const Case cases[] = {
        {"sticker camera", [](HomeViewController& s) { s.cameraClickWithSticker(); }, true},
        {"camera tile", [](HomeViewController& s) { s.photoToolTapped(0); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto screen = showMoreTools();
        c.open(*screen);
        // Half a second in, the camera is on the stack but the strip is not due yet.
        driver_->advance(0.5);
        auto camera = std::dynamic_pointer_cast<NewCameraViewController>(navigation_->topViewController());
        ASSERT_NE(camera, nullptr);
        EXPECT_FALSE(camera->viewBottomContainer->isHidden());  // not yet
        // Now 1.5 seconds since the tap, past the one-second delay. For the plain camera this wait
        // proves that nothing opens late.
        driver_->advance(1);
        // The bottom container gives way to the sticker strip, so hidden means that the strip is
        // open.
        EXPECT_EQ(camera->viewBottomContainer->isHidden(), c.strip);
    }
}

TEST_F(MoreToolsTest, TheVideoEditorPickerFollowsTheLastSquareFitOrFreestyleTap) {
    allSheetsSeen();
    // One screen for all the cases, as the choice under test is remembered between taps. The rows
    // depend on their order: the last one shows that Square Fit undoes what Freestyle set.
    auto screen = showMoreTools();
    struct Case {
        const char* name;
        int tileFirst;  // -1: none
        bool isForEdit;
        const char* screen;
    };
    const Case cases[] = {
        {"at first", -1, false, "Video/VideoEditorViewController"},
        {"after Freestyle", 2, true, "Video/VideoLayoutSelectionViewController"},
        {"after Square Fit", 1, false, "Video/VideoEditorViewController"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.tileFirst >= 0) {
            screen->photoToolTapped(size_t(c.tileFirst));
            driver_->advance(1);
            // The tile shows a picker only if its screen can be opened; the tap sets isForEdit in
            // either case, so a missing picker is no failure here.
            if (auto picker = presentedPicker(*navigation_)) picker->backClick();
            driver_->advance(1);
        }
        EXPECT_EQ(screen->isForEdit, c.isForEdit);
        captureLog();
        screen->videoEditorClick();
        driver_->advance(1);
        const std::string name = c.screen;
        // Splits the name into the factory's two keys: "Video/VideoEditorViewController" becomes
        // "Video" and "VideoEditorViewController".
        const auto slash = name.find('/');
        if (ui::ScreenFactory::isRegistered(name.substr(0, slash), name.substr(slash + 1))) {
            // A built screen: the picker comes up for it.
            auto picker = presentedPicker(*navigation_);
            ASSERT_NE(picker, nullptr);
            ASSERT_TRUE(screen->launcher()->current().has_value());
            // The picker looks alike for both editors, so the launcher's current route is what
            // tells where the picked videos would go.
            EXPECT_EQ(HomeToolRoutes::screenName(*screen->launcher()->current()), name);
            picker->backClick();
            driver_->advance(1);
        } else {
            EXPECT_TRUE(logged(name + " is not built yet"));
        }
        EXPECT_EQ(navigation_->presentedViewController(), nullptr);
    }
}

TEST_F(MoreToolsTest, VideosPickedForTheVideoEditorReachItInPickOrderOnTheSquareCanvas) {
    registerFake("Video", "VideoEditorViewController");
    auto screen = showMoreTools();
    screen->videoEditorClick();
    driver_->advance(1);
    auto picker = presentedPicker(*navigation_);
    ASSERT_NE(picker, nullptr);
    // Not in alphabetical order, so sorting would show in the comparison below.
    const std::vector<fs::path> files = {"/tmp/b.mov", "/tmp/a.mov"};
    screen->launcher()->imageSelectionDidFinishWithImages({PickedMedia(files[0]), PickedMedia(files[1])}, picker);
    // Waits for both the push and the end of the picker's slide, since either can be the last to
    // finish.
    ASSERT_TRUE(settleUntil([&] {
        return navigation_->viewControllers().size() == 2 && !navigation_->presentedViewController();
    }));
    auto editor = std::dynamic_pointer_cast<FakeToolScreen>(navigation_->topViewController());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->arrayVideo, files);
    // Row 1 is the ratio handed to the editor together with the files; the fake's initial value is
    // -1.
    EXPECT_EQ(editor->indexPathRatio, 1);
    EXPECT_FALSE(ui::ProgressHUD::isVisible());
    EXPECT_EQ(navigation_->presentedViewController(), nullptr);
}

// A movie picked for Square Fit opens the video editor on it; without an
// editor the person is told and the picker goes.
TEST_F(MoreToolsTest, AMoviePickedForSquareFitOpensTheVideoEditorOnIt) {
    allSheetsSeen();
    auto screen = showMoreTools();
    // The order matters for the clean-up. The first pass saves the maker found at the start
    // through registerFake(); the second registers an empty maker directly, and TearDown still
    // puts the saved one back.
    for (bool built : {true, false}) {
        SCOPED_TRACE(built ? "editor built" : "no editor");
        if (built)
            registerFake("Video", "VideoEditorViewController");
        else
            ui::ScreenFactory::registerScreen("Video", "VideoEditorViewController", nullptr);
        // Item 1 is the Square Fit tile, whose picker takes movies as well as photos.
        screen->photoToolTapped(1);
        driver_->advance(1);
        auto picker = presentedPicker(*navigation_);
        ASSERT_NE(picker, nullptr);
        screen->launcher()->imageSelectionDidFinishWithImage(PickedMedia(fs::path("/tmp/square.mov")), picker);
        ASSERT_TRUE(settleUntil([&] { return navigation_->presentedViewController() == nullptr; }));
        EXPECT_FALSE(ui::ProgressHUD::isVisible());
        if (!built) {
            EXPECT_EQ(ui::Toast::text(), "The video editor is not available.");
            EXPECT_EQ(navigation_->topViewController(), screen);
            continue;
        }
        auto editor = std::dynamic_pointer_cast<FakeToolScreen>(navigation_->topViewController());
        ASSERT_NE(editor, nullptr);
        // A single movie arrives through setMainURL() and not through the list that the video
        // editor button uses.
        EXPECT_EQ(editor->mainURL, fs::path("/tmp/square.mov"));
        EXPECT_FALSE(editor->isTool);
        navigation_->popToViewController(screen.get(), false);
        driver_->advance(1);
    }
}

TEST_F(MoreToolsTest, MultieditOpensBatchEditingOnUpToTwelvePhotosInPickOrder) {
    allSheetsSeen();
    auto assets = libraryPhotos({graphics::Color::rgba(1, 0, 0), graphics::Color::rgba(0, 1, 0)});
    auto screen = showMoreTools();
    // Item 9 is the Multiedit tile.
    screen->photoToolTapped(9);
    driver_->advance(1);
    auto picker = presentedPicker(*navigation_);
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->mediaType, 1);
    EXPECT_EQ(picker->minimumNoOfImages, 1u);
    // Compared with the batch screen's own limit, so the picker cannot allow more photos than that
    // screen takes.
    EXPECT_EQ(picker->maximumNoOfImages, MultiCutViewController::kAddLimit);
    // The second photo is handed over first, so a result in library or file order would fail.
    screen->launcher()->imageSelectionDidFinishWithImages({PickedMedia(assets[1]), PickedMedia(assets[0])}, picker);
    driver_->advance(2);
    auto batch = std::dynamic_pointer_cast<MultiCutViewController>(navigation_->topViewController());
    ASSERT_NE(batch, nullptr);
    // The batch screen is given the assets themselves, not loaded pictures, which is why pointers
    // can be compared.
    EXPECT_EQ(batch->arrayImages, (std::vector<photos::AssetPtr>{assets[1], assets[0]}));
}

TEST_F(MoreToolsTest, FreestyleGathersThePicturesInPickOrderForTheFreeCollage) {
    allSheetsSeen();
    registerFake("FreeCollage", "FreeCollageViewController");
    const std::vector<graphics::Color> colors = {graphics::Color::rgba(1, 0, 0), graphics::Color::rgba(0, 1, 0),
                                                 graphics::Color::rgba(0, 0, 1)};
    auto assets = libraryPhotos(colors);
    auto screen = showMoreTools();
    screen->photoToolTapped(2);
    driver_->advance(1);
    auto picker = presentedPicker(*navigation_);
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->minimumNoOfImages, 1u);
    EXPECT_EQ(picker->maximumNoOfImages, 9u);
    // Blue, red, green, with widths of 80, 60 and 70. The order matches neither the file names nor
    // its reverse.
    const size_t order[] = {2, 0, 1};
    std::vector<PickedMedia> picked;
    for (size_t k : order) picked.emplace_back(assets[k]);
    screen->launcher()->imageSelectionDidFinishWithImages(picked, picker);
    EXPECT_TRUE(ui::ProgressHUD::isVisible());
    EXPECT_EQ(ui::ProgressHUD::text(), HomeToolLauncher::kProcessing);
    // The pictures are fetched before the collage is pushed, so a height of two also means that
    // the gathering is over.
    ASSERT_TRUE(settleUntil([&] { return navigation_->viewControllers().size() == 2; }));
    auto collage = std::dynamic_pointer_cast<FakeToolScreen>(navigation_->topViewController());
    ASSERT_NE(collage, nullptr);
    EXPECT_TRUE(collage->isFreeCollage);
    ASSERT_EQ(collage->images.size(), std::size(order));
    for (size_t i = 0; i < std::size(order); ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(collage->images[i], nullptr);
        // The width names the photo exactly, while the colours below can only be compared roughly.
        // For the first place it is 60 + 10 * 2 = 80.
        EXPECT_EQ(collage->images[i]->pixelWidth(), 60 + 10 * int(order[i]));
        const auto got = middleColor(*collage->images[i]);
        const auto& want = colors[order[i]];
        // The tolerance is wider than for the canvas colours because these pictures have been
        // through JPEG, which does not keep colours exactly.
        EXPECT_NEAR(got.r, want.r, 0.05);
        EXPECT_NEAR(got.g, want.g, 0.05);
        EXPECT_NEAR(got.b, want.b, 0.05);
    }
    EXPECT_FALSE(ui::ProgressHUD::isVisible());
    driver_->advance(1);  // the picker's slide out, begun before the fetches
    EXPECT_EQ(navigation_->presentedViewController(), nullptr);
}

// A photo that gives no picture is left out: the free collage opens with the
// others and the toast names the one that could not be read; with none
// readable nothing opens.
TEST_F(MoreToolsTest, FreestylePhotosThatGiveNoPictureAreNamedAndTheOthersOpen) {
    allSheetsSeen();
    registerFake("FreeCollage", "FreeCollageViewController");
    // A row says how a photo is damaged and which of the two it happens to; the expected outcome
    // is worked out from the number of damaged ones.
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> spoil;
        std::vector<size_t> spoiled;
    };
    auto remove = [](const fs::path& file) { fs::remove(file); };
    // Keeps the file in place but replaces its content, so the photo can be found and opened yet
    // not decoded.
    auto garble = [](const fs::path& file) { std::ofstream(file, std::ios::trunc) << "not a picture"; };
    const Case cases[] = {
        {"deleted", remove, {1}},
        {"unreadable", garble, {1}},
        {"none readable", garble, {0, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both files are written again on each pass, which also repairs what the previous pass
        // deleted or garbled.
        auto assets = libraryPhotos({graphics::Color::rgba(1, 0, 0), graphics::Color::rgba(0, 1, 0)});
        auto screen = showMoreTools();
        screen->photoToolTapped(2);
        driver_->advance(1);
        auto picker = presentedPicker(*navigation_);
        ASSERT_NE(picker, nullptr);
        std::vector<std::string> names;
        for (size_t i : c.spoiled) {
            // The names are taken from the assets in the order they will be picked, the order in
            // which the toast has to list them.
            names.push_back(assets[i]->filePath.filename().string());
            // Damaged after the fetch, while the assets are already in hand: the picker can still
            // offer a photo whose file has since gone bad.
            c.spoil(assets[i]->filePath);
        }
        screen->launcher()->imageSelectionDidFinishWithImages({PickedMedia(assets[0]), PickedMedia(assets[1])},
                                                              picker);
        ASSERT_TRUE(settleUntil([&] { return !ui::ProgressHUD::isVisible(); }));
        // The expected text is built by the same function the app has for it, so the test fixes
        // which photos are named and not the wording.
        EXPECT_EQ(ui::Toast::text(), PickedPhoto::unreadableText(names));
        driver_->advance(1);
        EXPECT_EQ(navigation_->presentedViewController(), nullptr);
        // Two photos are picked, so fewer than two damaged ones leaves at least one to open with.
        const bool opened = c.spoiled.size() < 2;
        ASSERT_EQ(navigation_->viewControllers().size(), opened ? 2u : 1u);
        if (opened) {
            auto collage = std::dynamic_pointer_cast<FakeToolScreen>(navigation_->topViewController());
            ASSERT_NE(collage, nullptr);
            // The unreadable photo leaves no empty place in the list: the collage gets one
            // picture, not two with one null.
            ASSERT_EQ(collage->images.size(), 1u) << "the readable photo";
            navigation_->popToRootViewController(false);
            driver_->advance(1);
        }
        // A toast left up would let the next pass read the old names.
        ui::Toast::dismiss();
    }
}

}  // namespace
}  // namespace velta::hometest
