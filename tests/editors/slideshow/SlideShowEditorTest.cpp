// The slideshow editor: slide controls, the speed panel, Save into a real
// movie and the share screen, and a slide whose photo is gone.

#include <gtest/gtest.h>

#include "editors/slideshow/SlideshowMovieWriter.h"
#include "share/SlideCollectionViewCell.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/GeometryStrings.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/Toast.h"
#include "platform/ui/ViewRenderer.h"
#include "share/ShareViewController.h"
#include "tests/editors/slideshow/SlideshowFixture.h"
#include "tests/share/ExportMovies.h"
#include "tests/support/TestColors.h"

namespace velta::slideshowtest {
namespace {

using graphics::Color;
using testsupport::kBlue;
using testsupport::kGreen;
using testsupport::kRed;

// Works the editor through its buttons, panels and a few direct calls, then checks the labels, the
// slide records and the movie on disk. Each test opens its own editor with openEditor, lets the
// loop run with pass or waitUntil so that pending work is handled, and only then reads the state.
// The slides start in the order red, green, blue unless a test reorders them, so a colour tells
// which photo is shown. The Save tests follow the movie from the writer to either the share screen
// or the error notice.
class SlideShowEditorTest : public SlideshowTest {
protected:
    void save(SlideShowViewController& editor) {
        // Writing has ended only when the writer is idle and the progress display is gone, so both
        // are awaited. A timeout after 30 s is not reported here: it shows in what the caller
        // checks next. The last half second lets the next screen arrive before the caller reads
        // the top of the navigation stack.
        driver_->tap(editor.btnSave);
        waitUntil([&] { return !editor.isWriting() && !ui::ProgressHUD::isVisible(); }, 30);
        pass(0.5);
    }
};

TEST_F(SlideShowEditorTest, ControlsFollowTheCurrentSlide) {
    auto editor = openEditor(threeColours(), false, 0);
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->lblCurrentSlide->text(), "1 / 3");
    EXPECT_FALSE(editor->btnPreviousSlide->isEnabled());
    EXPECT_TRUE(editor->btnDeleteSlide->isEnabled());
    driver_->tap(editor->btnNextSlide);
    driver_->tap(editor->btnNextSlide);
    pass(0.3);
    EXPECT_EQ(editor->lblCurrentSlide->text(), "3 / 3");
    EXPECT_FALSE(editor->btnNextSlide->isEnabled());
    // Deleting the last slide makes the new last one current; two always stay.
    driver_->tap(editor->btnDeleteSlide);
    pass(0.3);
    EXPECT_EQ(editor->lblCurrentSlide->text(), "2 / 2");
    EXPECT_FALSE(editor->btnNextSlide->isEnabled());
    EXPECT_FALSE(editor->btnDeleteSlide->isEnabled());
    // The button is disabled by now, so the method is called directly to show that it keeps the
    // limit of two by itself. Both arrays are counted because they must stay the same length: a
    // slide and its image share an index.
    editor->deleteSlide();
    EXPECT_EQ(editor->arraySlide.size(), 2u);
    EXPECT_EQ(editor->arrayImages.size(), 2u);
}

TEST_F(SlideShowEditorTest, TheSpeedPanelKeepsOneDecimalAndTotalsTheSlideshow) {
    auto editor = openEditor(threeColours(), false, 0);
    ASSERT_TRUE(editor);
    editor->showOptionsForFeatureAtIndexPath(0);
    pass(0.5);
    EXPECT_TRUE(editor->isPanelShown(editor->viewSpeed));
    EXPECT_TRUE(editor->btnSave->isHidden());
    // The slider value is rounded to one decimal before it is multiplied by the three slides. 1.24
    // becomes 1.2 and totals 3.6, where the raw value would give 3.72 and show 3.7. 0.01 would
    // round to zero, but the shortest time is 0.1, which totals 0.3.
    const std::pair<double, const char*> cases[] = {
        {2.96, "Total Time : 9.0 [ 3.0 / Slide ]"},
        {0.01, "Total Time : 0.3 [ 0.1 / Slide ]"},
        {1.24, "Total Time : 3.6 [ 1.2 / Slide ]"},
    };
    for (const auto& [value, title] : cases) {
        editor->sliderSpeed->setValue(value);
        editor->sliderSpeedValueChanged();
        EXPECT_EQ(editor->lblSpeedTitle->text(), title) << value;
    }
    editor->doneSpeedClick();
    pass(0.5);
    EXPECT_FALSE(editor->btnSave->isHidden());
    EXPECT_EQ(editor->lblTitle->text(), "Edit");
}

TEST_F(SlideShowEditorTest, ThePreviewShowsEverySlideForOneIntervalThenReturnsToTheFirst) {
    auto editor = openEditor(threeColours(), false, 0);
    ASSERT_TRUE(editor);
    editor->sliderSpeed->setValue(1.0);
    driver_->tap(editor->btnPlayStop);
    EXPECT_TRUE(editor->btnPlayStop->isSelected());
    // With one second per slide the checks fall at 0.5, 1.5 and 2.5 s, the middle of each
    // interval, so a timer that is a little early or late does not change the result.
    const std::pair<double, const char*> steps[] = {{0.5, "1 / 3"}, {1.0, "2 / 3"}, {1.0, "3 / 3"}};
    for (const auto& [seconds, shown] : steps) {
        pass(seconds);
        EXPECT_EQ(editor->lblCurrentSlide->text(), shown);
        EXPECT_TRUE(editor->btnPlayStop->isSelected()) << shown;
    }
    // This is 3.5 s after the start, half a second past the end of the third interval.
    pass(1.0);  // the last slide had its interval too
    EXPECT_FALSE(editor->btnPlayStop->isSelected());
    EXPECT_EQ(editor->currentSlideIndex, 0u);
    EXPECT_EQ(editor->lblCurrentSlide->text(), "1 / 3");
    // A second tap while playing stops at once.
    driver_->tap(editor->btnPlayStop);
    // After 1.2 s the preview has left the first slide, so index 0 after the second tap shows that
    // stopping goes back to the start and not merely that nothing had moved yet.
    pass(1.2);
    driver_->tap(editor->btnPlayStop);
    EXPECT_FALSE(editor->btnPlayStop->isSelected());
    EXPECT_EQ(editor->currentSlideIndex, 0u);
}

TEST_F(SlideShowEditorTest, SaveWritesEverySlideForItsTimeThenOpensTheShareScreen) {
    auto photos = threeColours();
    // The order blue, red, green differs from the order in which the photos were made, so the
    // movie's frames prove that it follows the order given to the editor.
    auto editor = openEditor({photos[2], photos[0], photos[1]}, true, 0);
    ASSERT_TRUE(editor);
    editor->sliderSpeed->setValue(2.0);
    save(*editor);
    auto share = std::dynamic_pointer_cast<ShareViewController>(nav_->topViewController());
    ASSERT_TRUE(share) << "no share screen; toast: " << ui::Toast::text();
    EXPECT_TRUE(share->isSlideshow);
    EXPECT_FALSE(share->isImage);
    ASSERT_TRUE(share->videoThumbImage);
    EXPECT_TRUE(sharetest::near(sharetest::colorAt(*share->videoThumbImage, 0.5, 0.5), kBlue));
    // The whole answer is compared, so a second stream, such as a sound track, would fail here as
    // well as a wrong codec.
    EXPECT_EQ(probeStreams(movie()), "h264,video\n");
    // Three slides of 2 s make 6 s, give or take a thirtieth of a second.
    EXPECT_NEAR(sharetest::probeDuration(movie()), 6.0, 1.0 / 30);
    // The slides fill 0 to 2, 2 to 4 and 4 to 6 s, and each is sampled in its middle, away from
    // the changes between slides.
    const std::pair<double, Color> frames[] = {{1, kBlue}, {3, kRed}, {5, kGreen}};
    for (const auto& [second, colour] : frames) {
        auto frame = sharetest::uprightFrame(movie(), second);
        ASSERT_TRUE(frame) << second;
        EXPECT_TRUE(sharetest::near(sharetest::colorAt(*frame, 0.5, 0.5), colour)) << "frame at " << second << " s";
    }
    // Fitted photos show the white background around them: the red photo
    // is wider than tall, so the top edge of its frame is white.
    auto red = sharetest::uprightFrame(movie(), 3);
    ASSERT_TRUE(red);
    EXPECT_TRUE(sharetest::near(sharetest::colorAt(*red, 0.5, 0.02), testsupport::kWhite));
    // The movie is as large as the slide area in pixels (even sides).
    auto size = sharetest::probeVideoSize(movie());
    double pixels = editor->cv->bounds().size.width * foundation::Device::current().scale;
    // Making a side even can move it by one pixel, for example from 751 to 750 or 752, hence a
    // tolerance just above 1.
    EXPECT_NEAR(size.width, pixels, 1.01);
}

TEST_F(SlideShowEditorTest, ASlideWhosePhotoIsGoneEndsTheSaveWithAnErrorAndKeepsTheEditor) {
    auto photos = threeColours();
    // The green photo leaves the library after it was ordered.
    fs::remove(photos[1]->filePath);
    auto editor = openEditor(photos, false, 0);
    ASSERT_TRUE(editor);
    double started = loop().now();
    driver_->tap(editor->btnSave);
    pass(0.2);
    // Shortly after the tap the save must still be running, because the writer gives a missing
    // picture time to arrive before it gives up.
    EXPECT_TRUE(editor->isWriting());
    EXPECT_FALSE(editor->viewProcessing->isHidden());
    ASSERT_TRUE(waitUntil([&] { return !editor->isWriting(); }, 15));
    pass(0.2);
    // The wait is bounded by the writer's own limit, with 1.5 s added for the rest of the save and
    // for the passes in this test.
    EXPECT_LE(loop().now() - started, SlideshowMovieWriter::kPictureWaitLimit + 1.5);
    EXPECT_EQ(ui::Toast::text(), SlideShowViewController::kErrorText);
    EXPECT_EQ(nav_->topViewController(), editor);
    EXPECT_FALSE(ui::ProgressHUD::isVisible());
    EXPECT_TRUE(editor->viewProcessing->isHidden());
    // A failed save must leave no partly written movie behind.
    EXPECT_FALSE(fs::exists(movie()));
    // Still usable once the notice has gone: the slides step on.
    pass(ui::Toast::kDefaultDuration + 0.5);
    driver_->tap(editor->btnNextSlide);
    pass(0.3);
    EXPECT_EQ(editor->lblCurrentSlide->text(), "2 / 3");
}

TEST_F(SlideShowEditorTest, AFilledSlideOpensCentredAndRemembersAPanWhenTheUserComesBack) {
    auto photos = threeColours();
    auto editor = openEditor({photos[0], photos[1]}, false, 0);  // red is wider than tall
    ASSERT_TRUE(editor);
    auto scroll = editor->getCurrentScrollView();
    ASSERT_TRUE(scroll);
    // This is a reference to the editor's own record, so reading offsetString again after the drag
    // gives the new value.
    const auto& slide = *editor->arraySlide[0];
    const auto centred = foundation::pointFromString(slide.offsetString);
    EXPECT_GT(centred.x, 0) << "a wide photo filling a square opens on its middle";
    EXPECT_EQ(scroll->contentOffset(), centred);
    // The slide takes touches only while the edit panel is open.
    editor->showOptionsForFeatureAtIndexPath(2);
    pass(0.5);
    auto middle = driver_->centerOf(editor->viewSlideShow);
    driver_->drag(middle, {middle.x + 60, middle.y}, 0.4, 12);
    // Time for the scroll view to come to rest, so that the recorded offset and the shown one can
    // be compared.
    pass(2.0);
    const auto panned = foundation::pointFromString(slide.offsetString);
    EXPECT_NEAR(editor->getCurrentScrollView()->contentOffset().x, panned.x, 0.5) << "recorded as shown";
    // The content follows the finger, so a drag of 60 to the right lowers the horizontal offset. A
    // drop of more than 10 rules out rounding.
    EXPECT_LT(panned.x, centred.x - 10) << "dragging right shows more of the left side";
    editor->nextSlide();
    pass(0.3);
    editor->previousSlide();
    pass(0.3);
    // The view is fetched again because going to another slide and back may have put a different
    // scroll view in place. The offset must then come from the slide's record.
    scroll = editor->getCurrentScrollView();
    ASSERT_TRUE(scroll);
    EXPECT_NEAR(scroll->contentOffset().x, panned.x, 0.5);
}

TEST_F(SlideShowEditorTest, RotateTurnsTheShownSlideAQuarterTurn) {
    auto photos = threeColours();
    auto editor = openEditor({photos[0], photos[1]}, true, 0);
    ASSERT_TRUE(editor);
    // The second slide's picture may arrive later than the first, and its size is read just below,
    // where a null picture would crash the test.
    ASSERT_TRUE(waitUntil([&] { return editor->arraySlide[1]->displayImage != nullptr; }));
    auto before = editor->arraySlide[0]->displayImage->size();
    auto other = editor->arraySlide[1]->displayImage->size();
    editor->showOptionsForFeatureAtIndexPath(2);
    pass(0.5);
    editor->showOptionsForEditAtIndexPath(0);
    pass(0.3);
    auto after = editor->arraySlide[0]->displayImage->size();
    // Swapped sides prove a quarter turn only for a picture that is not square; the red photo is
    // wider than tall.
    EXPECT_EQ(after.width, before.height);
    EXPECT_EQ(after.height, before.width);
    // The unfiltered picture has to turn too, because filters start from it: a filter chosen later
    // would otherwise bring back the old orientation.
    EXPECT_EQ(editor->arraySlide[0]->originalImage->size(), after);
    EXPECT_EQ(editor->arraySlide[1]->displayImage->size(), other) << "only the shown slide turns";
}

TEST_F(SlideShowEditorTest, APictureAnswerFillsOnlyTheSlideItWasAskedFor) {
    auto photos = threeColours();
    auto editor = openEditor(photos, false, 0);
    ASSERT_TRUE(editor);
    // Step to the last slide before any other answer has been handled.
    editor->nextSlide();
    editor->nextSlide();
    pass(1.0);
    ASSERT_TRUE(waitUntil([&] { return editor->arraySlide[2]->displayImage != nullptr; }));
    pass(0.5);
    auto shown = editor->getImageforSlide(2);
    ASSERT_TRUE(shown);
    EXPECT_TRUE(sharetest::near(sharetest::colorAt(*shown, 0.5, 0.5), kBlue));
    const std::pair<size_t, Color> records[] = {{0, kRed}, {1, kGreen}, {2, kBlue}};
    for (const auto& [index, colour] : records) {
        auto picture = editor->arraySlide[index]->displayImage;
        if (!picture) continue;  // not asked for: nothing to check
        EXPECT_TRUE(sharetest::near(sharetest::colorAt(*picture, 0.5, 0.5), colour)) << "slide " << index;
    }
}

}  // namespace
}  // namespace velta::slideshowtest
