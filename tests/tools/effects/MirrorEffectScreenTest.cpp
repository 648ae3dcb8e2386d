// The mirror screen driven like a finger would: opened alone and from the
// photo editor, the parts following each other, Done ending on the share
// screen or back in the editor, the first-use hint, sideways and tiny
// photos.

#include <cmath>

#include "tests/tools/effects/EffectScreenFixture.h"
#include "tools/effects/MirrorEffectInstructionViewController.h"
#include "tools/effects/MirrorEffectViewController.h"

namespace velta::effectstest {
namespace {

using foundation::Point;

// Opens the mirror screen on its own and picks modes from its strip. The hint counts as already
// seen unless a test clears the flag, so it does not cover the screen.
class MirrorEffectScreenTest : public EffectScreenTest {
protected:
    // The base has to set up first; the flag is then written into the defaults that the test will
    // use.
    void SetUp() override {
        EffectScreenTest::SetUp();
        foundation::UserDefaults::standard().setBool(MirrorEffectInstructionViewController::kFlag, true);
    }
    // The photo is handed over while the screen is being configured, before the push, so it is
    // there when the view first appears. The result is null if the screen could not be made.
    std::shared_ptr<MirrorEffectViewController> openAlone(graphics::ImagePtr photo) {
        return push<MirrorEffectViewController>("Image", "MirrorEffectViewController", [&](auto& s) {
            s.setOriginalImage(photo, true);
        });
    }
    // A cell exists only while it is near the visible part of the strip, so the strip is scrolled
    // and settled before the cell is looked up. The ASSERT leaves only this helper, not the
    // calling test, which runs on after a failure.
    void tapMode(MirrorEffectViewController& screen, size_t mode) {
        screen.cv->scrollToItem({0, int(mode)}, ui::ScrollPositionCenteredHorizontally, false);
        driver_->settle();
        auto cell = screen.cv->cellForItem({0, int(mode)});
        ASSERT_TRUE(cell) << mode;
        driver_->tap(cell);
        driver_->advance(1);
    }
};

TEST_F(MirrorEffectScreenTest, OpensOnTheFirstModeWithTheCanvasAtThePhotosAspect) {
    auto screen = openAlone(gradientPhoto(600, 400));
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->selectedIndex, 0u);
    ASSERT_EQ(screen->array.size(), 7u);
    EXPECT_EQ(screen->array[2], "LeftMirror");
    EXPECT_NEAR(screen->viewMain->bounds().width() / screen->viewMain->bounds().height(), 1.5, 1e-6);
    auto parts = screen->parts();
    ASSERT_EQ(parts.size(), 2u);
    // The canvas is W wide and W / 1.5 high, so each half is W x W / 3. Filling it from 600 x 400
    // needs W / 600 by width but only W / 1200 by height, so the width sets the zoom expected
    // below.
    const double h = screen->viewMain->bounds().height();
    EXPECT_NEAR(parts[0]->frame().height(), h / 2, 1e-9);
    EXPECT_NEAR(parts[1]->frame().minY(), h / 2, 1e-9);
    // The picture just overfills its part, and the maximum allows it.
    EXPECT_NEAR(parts[0]->zoomScale(), parts[0]->bounds().width() * 1.0001 / 600, 1e-9);
    EXPECT_GE(parts[0]->maximumZoomScale(), parts[0]->minimumZoomScale());
    EXPECT_EQ(foundation::UserDefaults::standard().integerForKey("WatermarkIndex"), 0);
    // The strip marks the selected mode.
    EXPECT_EQ(screen->cv->cellForItem({0, 0})->borderColor(), graphics::Color::whiteColor());
}

TEST_F(MirrorEffectScreenTest, MovingOnePartMovesTheOthersAsItsMirror) {
    auto screen = openAlone(gradientPhoto(800, 800));
    ASSERT_TRUE(screen);
    struct Case { size_t mode; size_t moved; };
    // Each pair names a mode and the part that is moved. Moving the second part as well shows that
    // following works both ways, and mode 6 is tried from all four quadrants.
    const Case cases[] = {{0, 0}, {0, 1}, {2, 1}, {4, 0}, {5, 1}, {6, 0}, {6, 1}, {6, 2}, {6, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " moved " << c.moved);
        tapMode(*screen, c.mode);
        auto parts = screen->parts();
        ASSERT_GT(parts.size(), c.moved);
        auto& source = *parts[c.moved];
        // Zoom in first: the others take the same scale.
        source.setZoomScale(source.minimumZoomScale() * 1.0);
        // Every part gets the same maximum of twice the minimum. With a lower limit, the zoom to
        // 1.5 times the minimum could be held back in the source or in a follower, and the scales
        // would differ.
        source.setMaximumZoomScale(source.minimumZoomScale() * 2);
        for (auto& p : parts) p->setMaximumZoomScale(source.maximumZoomScale());
        source.setZoomScale(source.minimumZoomScale() * 1.5);
        for (auto& p : parts) EXPECT_DOUBLE_EQ(p->zoomScale(), source.zoomScale());
        // Setting the offset is what makes the other parts follow; the expected places are worked
        // out from where the source ends up.
        source.setContentOffset({37, 23});
        const auto place = [](const ui::ScrollView& s) {
            return ScrollPlace{s.contentOffset(), s.contentSize(), s.bounds().size};
        };
        // The mirrored offset is content size minus offset minus view size. With a content height
        // of 600 and a view of 200, an offset of 23 becomes 377.
        auto v = [&](const ui::ScrollView& s) { return *MirrorComposition::invertedVertically(place(s)); };
        auto h = [&](const ui::ScrollView& s) { return MirrorComposition::invertedHorizontally(place(s)); };
        if (c.mode == 0 || c.mode == 2) {
            auto& other = *parts[1 - c.moved];
            EXPECT_EQ(other.contentOffset(), c.mode == 0 ? v(source) : h(source));
            // Panning one half down moves the other up by the same amount.
            const Point before = other.contentOffset();
            // Going from 23 to 33 takes the mirrored offset from 377 to 367, hence -10 in mode 0.
            // Mode 2 mirrors only x, so y follows unchanged by +10.
            source.setContentOffset({37, 33});
            EXPECT_NEAR(other.contentOffset().y - before.y, c.mode == 0 ? -10 : 10, 1e-9);
        } else if (c.mode == 4 || c.mode == 5) {
            EXPECT_EQ(parts[1 - c.moved]->contentOffset(), source.contentOffset());
        } else {
            // The parts come in reading order: top left, top right, bottom left, bottom right.
            auto& tl = *parts[0];
            auto& tr = *parts[1];
            auto& bl = *parts[2];
            auto& br = *parts[3];
            // Every quadrant mirrors its neighbours, whichever one moved.
            EXPECT_EQ(tr.contentOffset(), h(tl));
            EXPECT_EQ(bl.contentOffset(), v(tl));
            // The bottom right is compared with the top right, which is itself the mirror of the
            // top left, so it ends up mirrored in both directions.
            EXPECT_EQ(br.contentOffset(), v(tr));
        }
    }
}

TEST_F(MirrorEffectScreenTest, LeftMirrorDoneEndsOnTheShareScreenWithTheMirroredPhoto) {
    auto photo = gradientPhoto(300, 200);
    auto screen = openAlone(photo);
    ASSERT_TRUE(screen);
    // In mode 2 the right half shows the picture as it is and the left half shows it flipped.
    tapMode(*screen, 2);
    EXPECT_EQ(screen->selectedIndex, 2u);
    tapIn(screen->view(), "Done");
    auto share = shareOnTop();
    ASSERT_TRUE(share);
    EXPECT_TRUE(share->isImage);
    auto result = share->videoThumbImage;
    ASSERT_TRUE(result);
    EXPECT_EQ(result->pixelWidth(), 300);
    EXPECT_EQ(result->pixelHeight(), 200);
    // The left half mirrors the right half, pixel for pixel (give or take
    // the resampling of the cut).
    int worst = 0;
    for (int y = 5; y < 200; y += 13)
        for (int x = 3; x < 150; x += 11) {
            // Columns x and 299 - x are partners across the middle, for example 3 and 296, or 146
            // and 153.
            const uint32_t a = result->row(y)[x], b = result->row(y)[299 - x];
            // The three shifts take the colour channels one by one and leave alpha out; the
            // largest difference found anywhere decides.
            for (int shift : {0, 8, 16}) worst = std::max(worst, std::abs(int(a >> shift & 255) - int(b >> shift & 255)));
        }
    EXPECT_LE(worst, 3);
    // And it is the photo: red grows to the right on the right half.
    EXPECT_GT(int(result->row(100)[290] >> 16 & 255), int(result->row(100)[160] >> 16 & 255));
}

TEST_F(MirrorEffectScreenTest, FromThePhotoEditorDoneHandsThePictureBackAndBackAsksNothing) {
    auto editor = openEditor(gradientPhoto(900, 600));
    ASSERT_TRUE(editor);
    // Holding the old picture keeps it alive, so a new one cannot take over its address and look
    // unchanged.
    const auto before = editor->subImage;
    tapTool(*editor, "Mirror");
    auto screen = std::dynamic_pointer_cast<MirrorEffectViewController>(nav_->topViewController());
    ASSERT_TRUE(screen);
    // The editor opens the screen as a part of its own flow, so Done goes back to the editor
    // rather than on to the share screen.
    EXPECT_FALSE(screen->isSeprateComponent);
    EXPECT_TRUE(screen->delegate.lock());
    tapIn(screen->view(), "Done");
    EXPECT_EQ(nav_->topViewController(), editor);
    ASSERT_TRUE(editor->subImage);
    EXPECT_NE(editor->subImage, before);
    // 900 x 600 has the aspect 1.5, which the picture handed back keeps, give or take the rounding
    // to whole pixels.
    EXPECT_NEAR(editor->subImage->size().width / editor->subImage->size().height, 1.5, 0.01);

    // The first visit ended with Done, so the screen is opened again to try Back.
    tapTool(*editor, "Mirror");
    screen = std::dynamic_pointer_cast<MirrorEffectViewController>(nav_->topViewController());
    ASSERT_TRUE(screen);
    tapIn(screen->view(), "Back");
    EXPECT_EQ(nav_->topViewController(), editor);
    EXPECT_FALSE(leavingSheet());
}

TEST_F(MirrorEffectScreenTest, AloneBackAsksBeforeLeaving) {
    auto screen = openAlone(gradientPhoto(300, 200));
    ASSERT_TRUE(screen);
    // "No" has to come first: it leaves the screen in place for the second round, while "Yes"
    // takes it away.
    for (const char* answer : {"No", "Yes"}) {
        SCOPED_TRACE(answer);
        tapIn(screen->view(), "Back");
        auto sheet = leavingSheet();
        ASSERT_TRUE(sheet);
        tapIn(sheet->view(), answer);
        driver_->advance(1);
        // Both sides are truth values: the screen is still on top exactly when the answer was
        // "No".
        EXPECT_EQ(nav_->topViewController() == screen, std::string(answer) == "No");
    }
}

TEST_F(MirrorEffectScreenTest, TheHintShowsUntilLetMeTry) {
    // This undoes what SetUp did, and it must happen before the screen opens.
    foundation::UserDefaults::standard().setBool(MirrorEffectInstructionViewController::kFlag, false);
    auto screen = openAlone(gradientPhoto(300, 200));
    ASSERT_TRUE(screen);
    auto hint = std::dynamic_pointer_cast<MirrorEffectInstructionViewController>(nav_->presentedViewController());
    ASSERT_TRUE(hint);
    tapIn(hint->view(), "Let me try !");
    // The key is spelled out rather than taken from kFlag, so a renamed key fails here instead of
    // bringing the hint back for people who have already seen it.
    EXPECT_TRUE(foundation::UserDefaults::standard().boolForKey("InstructionMirrorEffect"));
    EXPECT_FALSE(nav_->presentedViewController());
    nav_->popViewController(false);
    driver_->advance(1);
    // A new screen is needed, because the first one had already shown its hint.
    auto again = openAlone(gradientPhoto(300, 200));
    ASSERT_TRUE(again);
    EXPECT_FALSE(nav_->presentedViewController());
}

TEST_F(MirrorEffectScreenTest, ASidewaysOrTinyPhotoIsTakenUprightAndStillZooms) {
    // Stored 300 x 200, shown turned a quarter: 200 x 300 upright.
    auto sideways = gradientPhoto(300, 200);
    sideways->setOrientation(graphics::Orientation::Right);
    sideways->setScale(2);
    auto screen = openAlone(sideways);
    ASSERT_TRUE(screen);
    ASSERT_TRUE(screen->originalImage);
    EXPECT_EQ(screen->originalImage->scale(), 1);
    EXPECT_EQ(screen->originalImage->orientation(), graphics::Orientation::Up);
    // The quarter turn swaps the stored sides, and the size is counted in pixels, so the scale of
    // 2 does not halve it.
    EXPECT_EQ(screen->originalImage->pixelWidth(), 200);
    EXPECT_EQ(screen->originalImage->pixelHeight(), 300);
    tapIn(screen->view(), "Done");
    auto share = shareOnTop();
    ASSERT_TRUE(share && share->videoThumbImage);
    EXPECT_EQ(share->videoThumbImage->pixelWidth(), 200);
    EXPECT_EQ(share->videoThumbImage->pixelHeight(), 300);

    // A photo smaller than its part: the zoom range still holds it.
    nav_->popToViewController(home_.get(), false);
    driver_->advance(1);
    // A picture 12 wide has to be enlarged far past 1 to fill its part: a part 300 wide needs
    // 300.03 / 12, about 25. The maximum has to rise with the minimum, or the picture would not
    // fill its part.
    auto tiny = openAlone(gradientPhoto(12, 8));
    ASSERT_TRUE(tiny);
    for (const auto& part : tiny->parts()) {
        EXPECT_GE(part->maximumZoomScale(), part->minimumZoomScale());
        EXPECT_NEAR(part->zoomScale(), part->minimumZoomScale(), 1e-9);
        EXPECT_GE(part->contentSize().width, part->bounds().width());
    }
}

}  // namespace
}  // namespace velta::effectstest
