// The layer canvas end to end: a fresh container with the built-in packs
// installed as at start-up, text and sticker layers added and edited with a
// finger, saved as a photo draft, the custom sticker's file deleted, and
// the draft reopened in a new canvas.

#include "kit/LayerCanvasViewController.h"

#include <cmath>

#include "app/BuiltInPacks.h"
#include "app/DocumentFolders.h"
#include "model/DBController.h"
#include "model/DraftArchive.h"
#include "model/StoragePaths.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/graphics/ImageOps.h"
#include "platform/ui/ScreenFactory.h"
#include "tests/kit/StickerTestSupport.h"
#include "tests/support/PictureDifference.h"

namespace velta::kittest {
namespace {

namespace fs = std::filesystem;
using foundation::Point;
using foundation::Rect;

using testsupport::comparePictures;

// The tests open the layer canvas by its screen name, tap its buttons and handles through a test
// driver, and check the layers and pixels that result. Database, document folders and built-in
// packs are set up before the driver exists, because the sticker layers take their pictures from
// the installed files. The long test saves a draft from one canvas and reopens it in a second one,
// keeping the first alive as the expected state. Layers are compared by position in layers(),
// which is also their drawing order.
class LayerCanvasTest : public testsupport::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        DBController::initWithDatabase();
        DocumentFolders::appDocumentDirectoryManagement();
        BuiltInPacks::chcekForDefaultItems();
        // A failure here skips the test body, so a missing pack is reported once at its source
        // instead of as missing layers later.
        ASSERT_TRUE(fs::is_regular_file(StoragePaths::stickerFolder() / "EMOJI" / "Main" / "1.png"));
        driver_ = std::make_unique<ui::TestDriver>();
    }
    void TearDown() override {
        // The driver and the window it shows go first, while what AppTest provides is still in
        // place.
        driver_.reset();
        AppTest::TearDown();
    }

    std::shared_ptr<LayerCanvasViewController> openCanvas() {
        auto screen = std::dynamic_pointer_cast<LayerCanvasViewController>(
            ui::ScreenFactory::instantiate("Kit", "LayerCanvas"));
        // ASSERT_TRUE cannot be used in a function that returns a value, so failure is recorded
        // here and callers must check for null.
        EXPECT_TRUE(screen);
        if (!screen) return nullptr;
        driver_->show(screen);
        return screen;
    }
    // Finds a button by its visible title, taps it and lets half a second pass on the driver. A
    // missing button ends only this helper and not the calling test, which goes on with the
    // failure recorded.
    void tapTitle(const std::string& title) {
        auto button = driver_->findByTitle(title);
        ASSERT_TRUE(button) << title;
        driver_->tap(button);
        driver_->advance(0.5);
    }
    graphics::ImagePtr windowCanvas(const LayerCanvasViewController& screen) {
        // At scale 1 a point is a pixel, so the canvas bounds converted to window coordinates can
        // serve directly as the crop rect.
        auto shot = driver_->screenshot(1);
        return graphics::ImageOps::crop(*shot, screen.canvas->convertRectTo(screen.canvas->bounds(), nullptr));
    }

    std::unique_ptr<ui::TestDriver> driver_;
};

TEST_F(LayerCanvasTest, LayersSurviveASavedDraftAndTheirFilesGoingAway) {
    auto first = openCanvas();
    ASSERT_TRUE(first);
    tapTitle("Sticker");
    tapTitle("Custom");
    ASSERT_EQ(first->layers().size(), 2u);
    auto pack = std::dynamic_pointer_cast<StickerView>(first->layers()[0]);
    auto custom = std::dynamic_pointer_cast<StickerView>(first->layers()[1]);
    ASSERT_TRUE(pack && custom);
    ASSERT_TRUE(custom->stickerPath());
    fs::path customFile = *custom->stickerPath();
    // The path is absolute while the sticker is unsaved; in the reopened draft it is a name inside
    // the draft's folder.
    EXPECT_TRUE(fs::path(customFile).is_absolute());

    // Mirror the pack sticker with its bottom handle and turn it to 93 degrees.
    driver_->tap(driver_->centerOf(pack));
    driver_->advance(0.5);
    // 93 degrees is close enough to snap to 90, where b = sin 90 = 1 and a = cos 90 = 0.
    // Unsnapped, a would be about -0.052, far outside the tolerance of 1e-6.
    turnWithCorner(*driver_, *pack, 93);
    driver_->tap(driver_->centerOf(pack->btnFlipV));
    driver_->advance(0.5);
    auto packFile = StoragePaths::stickerFolder() / "EMOJI" / "Main" / "1.png";
    // The expected picture is made from the installed file. Despite its name, btnFlipV mirrors
    // left to right, hence flipHorizontal.
    auto mirrored = graphics::ImageOps::flipHorizontal(*graphics::ImageCodec::decodeFile(packFile).image);
    EXPECT_LT(comparePictures(*pack->stickerImage(), *mirrored).max, 1);
    EXPECT_NEAR(pack->transform().b, 1, 1e-6);  // snapped onto 90 degrees
    EXPECT_NEAR(pack->transform().a, 0, 1e-6);
    // Move the custom sticker with a finger, clear of the pack sticker.
    Point from = driver_->centerOf(custom);
    // Dragging moves the layer without bringing it to the front, as the order checked below shows.
    driver_->drag(from, {from.x - 50, from.y + 180});
    driver_->advance(0.5);

    // A right-aligned, feathered "Hello" with line spacing 6, turned to 93 degrees.
    tapTitle("Text");
    ASSERT_EQ(first->layers().size(), 3u);
    auto text = std::dynamic_pointer_cast<FeaturedLabel>(first->layers()[2]);
    ASSERT_TRUE(text);
    text->setTextAlignment(2);
    text->setFeatherEnable(true);
    text->setTextLineSpacing(6);
    // Lets the changed text settle before its corner is used, since the handle's position follows
    // from the label's layout.
    driver_->settle();
    turnWithCorner(*driver_, *text, text->btnBottomRight(), 93);
    EXPECT_NEAR(text->transform().b, 1, 1e-6);
    EXPECT_NEAR(text->transform().a, 0, 1e-6);
    // Handles would show in the window but do not belong to the saved picture, so they are hidden
    // before the two are compared.
    first->hideAllHandles();
    driver_->settle();
    ASSERT_EQ(first->layers().size(), 3u);
    // Tapped last, the pack sticker is drawn over the custom one.
    EXPECT_EQ(first->layers()[0], custom);
    EXPECT_EQ(first->layers()[1], pack);

    tapTitle("Save");
    ASSERT_TRUE(first->draft());
    // Read back from storage rather than from the screen, so this proves that the draft was really
    // written.
    auto drafts = DraftArchive::loadDrafts();
    ASSERT_TRUE(drafts);
    ASSERT_EQ(drafts->size(), 1u);
    EXPECT_EQ((*drafts)[0]->draftType, Draft::kTypeImage);
    auto folder = *StoragePaths::draftFolder(*first->draft()->draftName);

    // What the window shows is what the draft's thumbnail shows.
    auto thumbnail = graphics::ImageCodec::decodeFile(folder / Draft::kThumbName);
    ASSERT_TRUE(thumbnail);
    auto shown = windowCanvas(*first);
    EXPECT_LE(comparePictures(*shown, *thumbnail.image).max, 2);

    // With the original gone, the custom sticker can only come back from the copy kept in the
    // draft's folder.
    fs::remove(customFile);
    // A new screen holds no layers of its own, so what it shows after the reopening comes from the
    // draft.
    auto second = openCanvas();
    ASSERT_TRUE(second);
    tapTitle("Reopen");
    ASSERT_EQ(second->layers().size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        auto before = first->layers()[i];
        auto after = second->layers()[i];
        // Compares the characters of the names, not the pointers. A match is also what makes the
        // static casts further down valid.
        ASSERT_STREQ(after->className(), before->className());
        EXPECT_EQ(after->bounds(), before->bounds()) << i;
        EXPECT_NEAR(after->center().x, before->center().x, 1e-4) << i;
        EXPECT_NEAR(after->center().y, before->center().y, 1e-4) << i;
        auto t = after->transform(), u = before->transform();
        // The four factors cover rotation, scale and mirroring; position is checked through the
        // centre above.
        for (auto [x, y] : {std::pair{t.a, u.a}, {t.b, u.b}, {t.c, u.c}, {t.d, u.d}}) EXPECT_NEAR(x, y, 1e-6) << i;
    }
    auto reopenedText = std::static_pointer_cast<FeaturedLabel>(second->layers()[2]);
    EXPECT_EQ(reopenedText->text(), "Hello");
    EXPECT_EQ(reopenedText->TextAlignment(), 2);
    EXPECT_TRUE(reopenedText->isFeatherEnable());
    EXPECT_EQ(reopenedText->TextLineSpacing(), 6);
    EXPECT_TRUE(reopenedText->btnTopLeft()->isHidden());
    auto reopenedPack = std::static_pointer_cast<StickerView>(second->layers()[1]);
    EXPECT_TRUE(reopenedPack->btnTopLeft->isHidden());
    // The mirroring has to survive the draft as well, so the picture is held against the flipped
    // file again.
    EXPECT_LT(comparePictures(*reopenedPack->stickerImage(), *mirrored).max, 1);
    auto reopenedCustom = std::static_pointer_cast<StickerView>(second->layers()[0]);
    ASSERT_TRUE(reopenedCustom->stickerPath());
    // rfind with start 0 can match only at the beginning, so a result of 0 means the name starts
    // with "Sticker-".
    EXPECT_EQ(reopenedCustom->stickerPath()->rfind("Sticker-", 0), 0u);
    EXPECT_TRUE(fs::is_regular_file(folder / *reopenedCustom->stickerPath()));

    // The reopened canvas looks like the saved one (the photo went through JPEG).
    auto reopened = second->canvasSnapshot(1);
    auto d = comparePictures(*reopened, *thumbnail.image);
    // JPEG can shift single pixels near sharp edges by a lot, so the mean is bounded here. The
    // check below compares two direct renderings and can bound the largest difference.
    EXPECT_LT(d.mean, 2.0);
    EXPECT_LE(comparePictures(*windowCanvas(*second), *reopened).max, 2);
}

TEST_F(LayerCanvasTest, ReopeningWithoutADraftSaysSo) {
    auto screen = openCanvas();
    ASSERT_TRUE(screen);
    tapTitle("Reopen");
    EXPECT_EQ(screen->lblStatus->text(), "There is no draft to reopen");
    EXPECT_TRUE(screen->layers().empty());
}

TEST_F(LayerCanvasTest, HandlesDeleteAndDuplicateLayers) {
    auto screen = openCanvas();
    ASSERT_TRUE(screen);
    tapTitle("Sticker");
    auto sticker = std::dynamic_pointer_cast<StickerView>(screen->layers().at(0));
    // The layer is tapped first so that its handles are out before one of them is used.
    driver_->tap(driver_->centerOf(sticker));
    driver_->advance(0.5);
    driver_->tap(driver_->centerOf(sticker->btnTopRight));
    ASSERT_EQ(screen->layers().size(), 2u);
    auto copy = std::dynamic_pointer_cast<StickerView>(screen->layers()[1]);
    // The duplicate refers to the same sticker file as its source and is appended after it.
    EXPECT_EQ(copy->stickerPath(), sticker->stickerPath());
    EXPECT_EQ(copy->superview(), screen->canvas.get());
    // The top left handle deletes the layer it belongs to: the original leaves both the list and
    // the canvas, while its duplicate stays.
    driver_->tap(driver_->centerOf(sticker->btnTopLeft));
    ASSERT_EQ(screen->layers().size(), 1u);
    EXPECT_EQ(screen->layers()[0], copy);
    EXPECT_EQ(sticker->superview(), nullptr);
}

TEST_F(LayerCanvasTest, ATapOnTheSelectedTextEditsItUntilDone) {
    auto screen = openCanvas();
    ASSERT_TRUE(screen);
    tapTitle("Text");
    auto label = std::dynamic_pointer_cast<FeaturedLabel>(screen->layers().at(0));
    ASSERT_TRUE(label);
    // One tap is enough to start editing, because a newly added text is already selected.
    driver_->tap(driver_->centerOf(label));
    driver_->advance(0.5);
    EXPECT_TRUE(label->textView()->isFirstResponder());
    driver_->typeText(" there");
    tapTitle("Done");
    EXPECT_FALSE(label->textView()->isFirstResponder());
    // Typing continues after the existing text, so "Hello" and " there" join into one line.
    EXPECT_EQ(label->text(), "Hello there");
    EXPECT_TRUE(label->btnTopLeft()->isHidden());
}

}  // namespace
}  // namespace velta::kittest
