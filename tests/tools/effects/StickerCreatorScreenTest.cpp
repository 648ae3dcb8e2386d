// The cut-out creator and its display step driven by a finger: the lasso's
// Save state, the shape cut, the outline, the checked save and the answer.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <vector>

#include "app/AppDelegate.h"
#include "app/DocumentFolders.h"
#include "input/TavorinMediaPickerController.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenFactory.h"
#include "platform/ui/TestDriver.h"
#include "platform/ui/Toast.h"
#include "tests/support/AppTest.h"
#include "tools/effects/CustomStickerFile.h"
#include "tools/effects/EffectCanvas.h"
#include "tools/effects/StickerCreatorOpening.h"
#include "tools/effects/StickerCreatorViewController.h"
#include "tools/effects/StickerDisplayViewController.h"

namespace velta {
namespace {

namespace fs = std::filesystem;
using foundation::Point;
using foundation::Rect;

// An empty root under the creator, so that leaving the creator has a screen to return to.
class HomeScreen : public ui::ViewController {};

// The two lists grow together: entry i of one belongs to entry i of the other. The controllers are
// plain pointers, good for comparing identity only while the test still holds the screen.
class RecordingReceiver : public StickerCreatorDelegate {
public:
    void stickerCreatedFromImage(const graphics::ImagePtr& sticker, ui::ViewController& controller) override {
        stickers.push_back(sticker);
        from.push_back(&controller);
    }
    std::vector<graphics::ImagePtr> stickers;
    std::vector<ui::ViewController*> from;
};

// Green photo with a blue square in the middle third.
graphics::ImagePtr photo(int w, int h) {
    auto picture = graphics::Image::create(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // For 600 x 900 the blue area covers x 200 to 399 and y 300 to 599, so the photo's
            // centre (300, 450) is blue and its borders are green.
            const bool middle = x >= w / 3 && x < 2 * w / 3 && y >= h / 3 && y < 2 * h / 3;
            picture->row(y)[x] = middle ? 0xFF0000FFu : 0xFF00FF00u;
        }
    picture->markDirty();
    return picture;
}

class StickerCreatorScreenTest : public testsupport::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        foundation::Device::reset();
        foundation::UserDefaults::resetStandard();
        AppDelegate::resetShared();
        DocumentFolders::appDocumentDirectoryManagement();
        // Set after resetStandard(), which would otherwise wipe it out again.
        foundation::UserDefaults::standard().setBool("InstructionStickerCreator", true);
        driver_ = std::make_unique<ui::TestDriver>();
        nav_ = std::make_shared<ui::NavigationController>(std::make_shared<HomeScreen>());
        driver_->show(nav_);
        // Has to follow resetShared() above, since it is stored on the shared delegate that the
        // reset replaces.
        AppDelegate::shared()->tabBarController = nav_;
    }
    void TearDown() override {
        // The tests read the toast's text through static calls, so a message left standing could
        // be taken for the next test's.
        ui::Toast::dismiss();
        driver_.reset();
        AppDelegate::resetShared();
        foundation::UserDefaults::resetStandard();
        AppTest::TearDown();
    }
    // Picture and receiver are set before the push, so the creator has both when it appears. A
    // null receiver is a case of its own: the display step then offers the share button, and its
    // Save returns to the creator.
    std::shared_ptr<StickerCreatorViewController> openCreator(graphics::ImagePtr picture,
                                                              std::shared_ptr<StickerCreatorDelegate> receiver) {
        auto creator = std::dynamic_pointer_cast<StickerCreatorViewController>(
            ui::ScreenFactory::instantiate("Image", "StickerCreatorViewController"));
        EXPECT_TRUE(creator);
        if (!creator) return nullptr;
        creator->setOriginalImage(picture, false);
        creator->delegate = std::move(receiver);
        nav_->pushViewController(creator, false);
        driver_->advance(0.5);
        return creator;
    }
    // One finger through `points` given in the lasso's own coordinates.
    void trace(const StickerCreatorViewController& creator, const std::vector<Point>& points) {
        auto* window = driver_->window().get();
        auto touch = driver_->touchDown(creator.freeHandView->convertPointTo(points.front(), window));
        for (size_t i = 1; i < points.size(); ++i) {
            // Time passes between the moves, so the points arrive as separate steps of one drag.
            driver_->advance(0.02);
            driver_->touchMove(touch, creator.freeHandView->convertPointTo(points[i], window));
        }
        driver_->touchUp(touch);
        driver_->settle();
    }
    // A loop around the lasso view's centre, a quarter of its size across.
    std::vector<Point> loopAroundCentre(const StickerCreatorViewController& creator) {
        const Rect b = creator.freeHandView->bounds();
        std::vector<Point> points;
        // Thirteen points in steps of 30 degrees; the last falls on the first, which closes the
        // loop. In a view 400 wide the horizontal radius is 50, so the loop is 100 across.
        for (int i = 0; i <= 12; ++i) {
            const double a = 2 * M_PI * i / 12;
            points.push_back({b.midX() + b.width() / 8 * std::cos(a), b.midY() + b.height() / 8 * std::sin(a)});
        }
        return points;
    }
    // Null as long as another kind of screen is on top, which lets a test poll it while a cut is
    // still under way.
    std::shared_ptr<StickerDisplayViewController> display() {
        return std::dynamic_pointer_cast<StickerDisplayViewController>(nav_->topViewController());
    }
    // A lasso around the centre, then Save: the display step it opens.
    std::shared_ptr<StickerDisplayViewController> saveLoopAroundCentre(const StickerCreatorViewController& creator) {
        trace(creator, loopAroundCentre(creator));
        driver_->tap(creator.btnSave);
        driver_->advance(1);
        return display();
    }
    // The directory iterator throws if the folder cannot be opened, so this is no use once a test
    // has replaced the folder with a file. The order of the paths is unspecified.
    std::vector<fs::path> customFiles() {
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(CustomStickerFile::folder())) files.push_back(entry.path());
        return files;
    }
    std::unique_ptr<ui::TestDriver> driver_;
    std::shared_ptr<ui::NavigationController> nav_;
};

TEST_F(StickerCreatorScreenTest, SaveWaitsForALassoThatEnclosesSomething) {
    auto creator = openCreator(photo(600, 900), nullptr);
    ASSERT_TRUE(creator);
    EXPECT_EQ(creator->array.size(), StickerCropPath::kEntryCount);
    EXPECT_EQ(creator->selectedIndex, 0u);
    EXPECT_FALSE(creator->viewFreeHandCrop->isHidden());
    EXPECT_TRUE(creator->viewShapeCrop->isHidden());
    EXPECT_FALSE(creator->btnSave->isEnabled()) << "nothing drawn yet";

    const Rect b = creator->freeHandView->bounds();
    trace(*creator, {{b.midX(), b.midY()}});
    EXPECT_FALSE(creator->btnSave->isEnabled()) << "a tap encloses nothing";
    // Tapping the disabled button as well shows that the state is really enforced: nothing may be
    // pushed.
    driver_->tap(creator->btnSave);
    EXPECT_EQ(nav_->topViewController(), creator);

    trace(*creator, loopAroundCentre(*creator));
    EXPECT_TRUE(creator->btnSave->isEnabled());
    EXPECT_TRUE(creator->imagMagnify->isHidden()) << "the magnifier goes on lift";

    // A shape entry and back: the lasso and its Save state stay.
    creator->didSelectItem(*creator->cv, {0, 5});
    EXPECT_TRUE(creator->btnSave->isEnabled());
    EXPECT_TRUE(creator->viewFreeHandCrop->isHidden());
    creator->didSelectItem(*creator->cv, {0, 0});
    EXPECT_TRUE(creator->btnSave->isEnabled());
    EXPECT_FALSE(creator->freeHandView->isPathEmpty());
}

TEST_F(StickerCreatorScreenTest, FreeHandSaveHandsTheCutOutAndItsPathToTheDisplayStep) {
    auto creator = openCreator(photo(600, 900), nullptr);
    ASSERT_TRUE(creator);
    auto shown = saveLoopAroundCentre(*creator);
    ASSERT_TRUE(shown);
    ASSERT_TRUE(shown->image);
    // This photo is expected to be cut at the full device scale, whereas the large photo in the
    // last test gets a smaller one.
    const double scale = foundation::Device::current().scale;
    const Rect box = creator->freeHandView->path().bounds();
    EXPECT_EQ(shown->path, creator->freeHandView->path());
    // The cut is as wide as the path's box in pixels, rounded up. Subtracting 1e-9 keeps a product
    // such as 300.0000000001 from becoming 301.
    EXPECT_EQ(shown->image->pixelWidth(), int(std::ceil(box.width() * scale - 1e-9)));
    // The box's corner lies outside the round loop, so it has to be clear although it belongs to
    // the picture.
    EXPECT_EQ(shown->image->colorAt(0, 0).a, 0) << "outside the loop";
    EXPECT_EQ(shown->image->colorAt(shown->image->pixelWidth() / 2, shown->image->pixelHeight() / 2),
              graphics::Color::rgba(0, 0, 1))
        << "the blue middle of the photo";
    EXPECT_FALSE(shown->btnHome->isHidden()) << "no receiver: the share screen is offered";
}

TEST_F(StickerCreatorScreenTest, HeartShapeCutsTheMaskedPhotoAndTheSavedStickerHasAWhiteRim) {
    auto receiver = std::make_shared<RecordingReceiver>();
    auto creator = openCreator(photo(900, 1200), receiver);
    ASSERT_TRUE(creator);
    creator->didSelectItem(*creator->cv, {0, 1});
    driver_->settle();
    EXPECT_TRUE(creator->btnSave->isEnabled());
    ASSERT_TRUE(creator->imageScrollView && creator->imageScrollView->zoomView());
    EXPECT_EQ(creator->imageScrollView->frame(), creator->array[1].maskRect);
    const Rect shown = creator->imageScrollView->zoomView()->frame();
    // The heart's mask is 300 x 300; a photo smaller than that on either side would leave part of
    // the shape empty. The 1e-9 absorbs rounding in the zoom.
    EXPECT_GE(shown.width(), 300 - 1e-9) << "the photo covers the mask";
    EXPECT_GE(shown.height(), 300 - 1e-9);
    EXPECT_FALSE(creator->maskLayer->path().isEmpty());

    driver_->tap(creator->btnSave);
    // The display step is awaited on the loop, up to a limit of 10, rather than expected right
    // after the tap.
    ASSERT_TRUE(loop().runUntil([&] { return display() != nullptr; }, 10));
    driver_->advance(1);
    auto step = display();
    ASSERT_TRUE(step);
    EXPECT_TRUE(step->btnHome->isHidden()) << "a receiver: no share button";
    auto outlined = step->imgView->image();
    ASSERT_TRUE(outlined);
    // Takes fractions of the width and height; they must stay below 1, since 1 would index one
    // past the last pixel.
    const auto at = [&](double fx, double fy) { return outlined->colorAt(int(fx * outlined->pixelWidth()),
                                                                          int(fy * outlined->pixelHeight())); };
    EXPECT_EQ(at(0.01, 0.01).a, 0);
    EXPECT_EQ(at(0.99, 0.99).a, 0);
    EXPECT_EQ(at(0.5, 0.5).a, 1) << "opaque centre";
    // The heart's lower tip lies on the bottom edge of its box: the rim is
    // white there, 20 points of canvas margin under the cut.
    const double scale = outlined->pixelWidth() / (step->image->size().width + 40);
    // Two pixels above the cut's bottom edge: at scale 3 and a height of 1020 that is 1020 - 60 -
    // 2 = 958. The stroke is centred on the path, so it covers the inner side of the edge too.
    EXPECT_EQ(outlined->colorAt(outlined->pixelWidth() / 2, int(outlined->pixelHeight() - 20 * scale - 2)),
              graphics::Color::whiteColor());

    driver_->tap(step->btnSave);
    driver_->settle();
    auto files = customFiles();
    // ASSERT rather than EXPECT, because files[0] is read below.
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(ui::Toast::text(), "Sticker Saved.");
    ASSERT_EQ(receiver->stickers.size(), 1u);
    // Compares pointers: the receiver gets the very image on display, not a copy or a decoded
    // file.
    EXPECT_EQ(receiver->stickers[0], outlined);
    EXPECT_EQ(receiver->from[0], step.get());
    auto written = graphics::ImageCodec::decodeFile(files[0]);
    ASSERT_TRUE(written) << written.error;
    // Reading the file back shows that the clear corner survives encoding.
    EXPECT_EQ(written.image->colorAt(0, 0).a, 0);
    EXPECT_EQ(written.image->pixelWidth(), outlined->pixelWidth());
}

TEST_F(StickerCreatorScreenTest, AFailedWriteShowsErrorAndAnswersNobody) {
    auto receiver = std::make_shared<RecordingReceiver>();
    auto creator = openCreator(photo(600, 900), receiver);
    ASSERT_TRUE(creator);
    auto step = saveLoopAroundCentre(*creator);
    ASSERT_TRUE(step);
    // A file where the folder was: no sticker can be written there, whoever
    // runs the test.
    fs::remove_all(CustomStickerFile::folder());
    // The temporary stream closes at the end of this statement, so the file is in place before
    // Save is tapped.
    std::ofstream(CustomStickerFile::folder()) << "in the way";
    driver_->tap(step->btnSave);
    driver_->settle();
    EXPECT_EQ(ui::Toast::text(), "Error!");
    EXPECT_TRUE(receiver->stickers.empty());
    // The save must not have removed the obstacle to make room for its folder.
    EXPECT_TRUE(fs::is_regular_file(CustomStickerFile::folder()));
    EXPECT_EQ(nav_->topViewController(), step) << "the step stays for another try";
}

TEST_F(StickerCreatorScreenTest, WithoutAReceiverSaveReturnsToTheCreatorAndColourAndWidthRedrawFromTheCut) {
    auto creator = openCreator(photo(600, 900), nullptr);
    ASSERT_TRUE(creator);
    auto step = saveLoopAroundCentre(*creator);
    ASSERT_TRUE(step);
    EXPECT_EQ(step->arrColor.size(), 254u);
    EXPECT_DOUBLE_EQ(step->slider->value(), 20);
    // Holding on to this image lets the first rim be compared after later redraws, which must
    // therefore produce new images instead of painting over this one.
    const auto white20 = step->imgView->image();
    ASSERT_TRUE(white20);
    const int px = white20->pixelWidth();

    step->slider->setValue(50);
    // Called by hand after each setValue(), so the redraw does not depend on the slider reporting
    // a change made in code.
    step->setBorderWidth();
    EXPECT_GT(step->imgView->image()->pixelWidth(), px);
    step->slider->setValue(20);
    step->setBorderWidth();
    // Each redraw starts from the bare cut. For a cut of 300 points, widths 20, 50 and 20 give
    // 340, 400 and 340; starting from the previous result would keep adding margins and end wider
    // than px.
    EXPECT_EQ(step->imgView->image()->pixelWidth(), px) << "widths never pile up";
    step->didSelectItem(*step->cv, {0, 3});
    EXPECT_EQ(step->selectedIndex, 3u);
    // The loop's top point lies on the cut's top edge, 20 points below the
    // canvas edge: the rim there takes the new colour.
    const int rimY = int(20 * px / (step->image->size().width + 40));
    EXPECT_EQ(white20->colorAt(px / 2, rimY), graphics::Color::whiteColor());
    EXPECT_EQ(step->imgView->image()->colorAt(px / 2, rimY), step->arrColor[3]) << "another rim colour";

    driver_->tap(step->btnSave);
    driver_->advance(1);
    // The sticker is written even though nobody is there to receive it.
    EXPECT_EQ(customFiles().size(), 1u);
    EXPECT_EQ(nav_->topViewController(), creator);
}

TEST_F(StickerCreatorScreenTest, APickWithoutAPictureShowsErrorAndOpensNothing) {
    auto receiver = std::make_shared<RecordingReceiver>();
    struct Case { const char* name; graphics::ImagePtr picture; bool opens; };
    // The case that opens a creator has to come last: the creator stays on top of the stack, so a
    // failing case after it would find that one and seem to have opened it.
    const Case cases[] = {
        {"no picture", nullptr, false},
        {"empty picture", graphics::Image::empty(), false},
        {"a photo", photo(300, 400), true},
    };
    for (const auto& c : cases) {
        // Clears the error of the case before, which would otherwise count for this one.
        ui::Toast::dismiss();
        ASSERT_TRUE(StickerCreatorOpening::start(*nav_, nav_.get(), receiver)) << c.name;
        driver_->advance(1);
        auto presented = std::dynamic_pointer_cast<ui::NavigationController>(nav_->presentedViewController());
        ASSERT_TRUE(presented) << c.name;
        auto picker = std::dynamic_pointer_cast<TavorinMediaPickerController>(presented->topViewController());
        ASSERT_TRUE(picker && picker->deletage) << c.name;
        EXPECT_EQ(picker->mediaType, 1) << c.name;
        // Answers through the picker's delegate directly, standing in for a choice in its list, so
        // a null or empty picture can be delivered.
        picker->deletage->imageSelectionDidFinishWithUIImage(c.picture, picker);
        driver_->advance(1);
        EXPECT_FALSE(nav_->presentedViewController()) << c.name << ": the picker is gone";
        auto creator = std::dynamic_pointer_cast<StickerCreatorViewController>(nav_->topViewController());
        EXPECT_EQ(creator != nullptr, c.opens) << c.name;
        // Holds both ways: the error must show when nothing opens and must not show when the
        // creator does.
        EXPECT_EQ(ui::Toast::isVisible() && ui::Toast::text() == "Error!", !c.opens) << c.name;
        if (creator) {
            EXPECT_EQ(creator->delegate, receiver);
            EXPECT_EQ(creator->originalImage->size(), c.picture->size());
        }
    }
}

TEST_F(StickerCreatorScreenTest, BackAsksBeforeLeaving) {
    auto creator = openCreator(photo(300, 300), nullptr);
    ASSERT_TRUE(creator);
    driver_->tap(creator->btnBack);
    driver_->advance(1);
    EXPECT_TRUE(driver_->findByTitle("Are you sure you want to end editing?"));
    auto no = driver_->findByTitle("No");
    ASSERT_TRUE(no);
    driver_->tap(no);
    driver_->advance(1);
    EXPECT_EQ(nav_->topViewController(), creator);
    // Asks a second time, which also shows that answering No leaves the Back button working.
    driver_->tap(creator->btnBack);
    driver_->advance(1);
    auto yes = driver_->findByTitle("Yes");
    ASSERT_TRUE(yes);
    driver_->tap(yes);
    driver_->advance(1);
    EXPECT_NE(nav_->topViewController(), creator);
    // Only the home screen is left, so the creator was popped and nothing was pushed in its place.
    EXPECT_EQ(nav_->viewControllers().size(), 1u);
}

TEST_F(StickerCreatorScreenTest, ALargePhotoWorksWithinThePixelBudget) {
    auto creator = openCreator(graphics::Image::filled(4000, 3000, graphics::Color::rgba(1, 0, 0)), nullptr);
    ASSERT_TRUE(creator);
    const double scale = creator->freeHandScale();
    EXPECT_LT(scale, foundation::Device::current().scale);
    // The scale applies to both sides, so the pixel count shrinks with its square: 12 million
    // pixels at scale 0.5 become 3 million. The 1 allows for rounding when the scale lands exactly
    // on the budget.
    EXPECT_LE(4000 * scale * 3000 * scale, double(kEffectPixelBudget) + 1);
    trace(*creator, loopAroundCentre(*creator));
    // Cuts directly at the reduced scale instead of going through Save. The photo has a single
    // colour, so the centre must be red wherever the loop falls on it.
    auto cut = creator->freeHandView->cutOut(*creator->croppingImageView, scale);
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->colorAt(cut->pixelWidth() / 2, cut->pixelHeight() / 2), graphics::Color::rgba(1, 0, 0));
}

}  // namespace
}  // namespace velta
