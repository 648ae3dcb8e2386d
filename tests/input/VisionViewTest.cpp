/*
 * Runs the person cut-out on drawn portraits. A photo is handed to a VisionView, applyFilter()
 * starts a run, and the result arrives both in the completion and through finalBackgroundRemove().
 * The photo must be set before the run starts, and the loop has to turn before an answer can
 * arrive. Much of the checking concerns the state kept between runs, so that an earlier photo's
 * cut-out never passes for the current one. The last test exercises the mask step alone, without a
 * run.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "input/VisionView.h"
#include "platform/graphics/Image.h"
#include "tests/support/AppTest.h"

namespace {

using graphics::Color;
using graphics::Image;
using graphics::ImagePtr;
using velta::VisionView;

// Packs a colour as alpha, red, green, blue from the top byte down, with the colours multiplied by
// alpha. Clamping keeps a level within its byte, so it cannot spill into the next one; 0.5 becomes
// 127.5 and rounds to 128.
uint32_t pack(Color c) {
    auto level = [](double v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
    return level(c.a) << 24 | level(c.r * c.a) << 16 | level(c.g * c.a) << 8 | level(c.b * c.a);
}

// A plain blue backdrop with a warm, person-like shape in the middle
// (head and shoulders from the centre down).
ImagePtr portrait(int w, int h) {
    auto img = Image::create(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The head is an ellipse scaled to the picture. At 120 x 160 its centre is (60, 56)
            // with radii 21.6 and 24, and the body fills the rows below 80 within 33.6 columns of
            // the middle.
            const double dx = (x - w / 2.0) / (w * 0.18), dy = (y - h * 0.35) / (h * 0.15);
            const bool head = dx * dx + dy * dy < 1;
            const bool body = y > h * 0.5 && std::abs(x - w / 2.0) < w * 0.28;
            // A repeating pattern of five steps from 0 to 0.04 gives both areas some texture while
            // every run sees the same pixels.
            const double noise = ((x * 7 + y * 13) % 5) * 0.01;
            img->row(y)[x] = pack(head || body ? Color::rgba(0.85 + noise, 0.6, 0.45) : Color::rgba(0.1, 0.3 + noise, 0.8));
        }
    // The pixels were written directly through row(), so the image has to be told that they
    // changed.
    img->markDirty();
    return img;
}

class VisionViewTest : public testsupport::AppTest {
protected:
    struct Answer {
        bool called = false;
        ImagePtr cutOut;
    };
    // Starts a run and returns where its answer lands.
    std::shared_ptr<Answer> start(const std::shared_ptr<VisionView>& vision) {
        // The completion holds its own share of the answer, so one that arrives after the test has
        // left still writes to live memory.
        auto answer = std::make_shared<Answer>();
        vision->applyFilter([answer](ImagePtr cutOut) {
            EXPECT_FALSE(answer->called) << "a run answers once";
            answer->called = true;
            answer->cutOut = std::move(cutOut);
        });
        return answer;
    }
    bool wait(const std::shared_ptr<Answer>& answer) {
        return loop().runUntil([&] { return answer->called; }, 60);
    }
};

TEST_F(VisionViewTest, TheSharedInstanceIsOneAndReadsEmptyBeforeAnyRun) {
    EXPECT_EQ(VisionView::shared(), VisionView::shared());
    auto vision = std::make_shared<VisionView>();
    // Before any run the result is an empty picture and not null, so callers can read its size
    // without a check.
    auto before = vision->finalBackgroundRemove();
    ASSERT_TRUE(before);
    EXPECT_EQ(before->pixelWidth(), 0);
    EXPECT_EQ(before->pixelHeight(), 0);
}

TEST_F(VisionViewTest, ARunCutsThePersonOutAndAnswersThroughItsCompletion) {
    auto vision = std::make_shared<VisionView>();
    vision->getImageAfterCropingWithTopCropImage(portrait(120, 160));
    auto answer = start(vision);
    EXPECT_TRUE(vision->isRunning());
    ASSERT_TRUE(wait(answer));
    ASSERT_TRUE(answer->cutOut);
    EXPECT_EQ(answer->cutOut, vision->finalBackgroundRemove());
    EXPECT_FALSE(vision->isRunning());
    EXPECT_EQ(answer->cutOut->pixelWidth(), 120);
    EXPECT_EQ(answer->cutOut->pixelHeight(), 160);
    EXPECT_LT(answer->cutOut->colorAt(3, 3).a, 0.05) << "the backdrop is transparent";
    // This point is in the body, below the half height of 80. The texture adds nothing here, since
    // (60 * 7 + 120 * 13) % 5 is 0, so red was drawn at 0.85.
    const Color person = answer->cutOut->colorAt(60, 120);
    EXPECT_GT(person.a, 0.9) << "the person is kept";
    EXPECT_NEAR(person.r, 0.85, 0.05);
}

TEST_F(VisionViewTest, ANewRunClearsThePreviousCutOutAtOnce) {
    auto vision = std::make_shared<VisionView>();
    vision->getImageAfterCropingWithTopCropImage(portrait(60, 80));
    ASSERT_TRUE(wait(start(vision)));
    ASSERT_GT(vision->finalBackgroundRemove()->pixelWidth(), 0);

    // The second photo has another shape, so a leftover from the first would show in the size.
    vision->getImageAfterCropingWithTopCropImage(portrait(90, 60));
    auto second = start(vision);
    EXPECT_EQ(vision->finalBackgroundRemove()->pixelWidth(), 0) << "no earlier photo's cut-out while running";
    ASSERT_TRUE(wait(second));
    ASSERT_TRUE(second->cutOut);
    EXPECT_EQ(second->cutOut->pixelWidth(), 90);
    EXPECT_EQ(second->cutOut->pixelHeight(), 60);
}

TEST_F(VisionViewTest, WithoutAPhotoTheRunAnswersNothingAndKeepsNoOldCutOut) {
    auto vision = std::make_shared<VisionView>();
    vision->getImageAfterCropingWithTopCropImage(portrait(60, 80));
    ASSERT_TRUE(wait(start(vision)));
    // A null photo and an empty picture must behave alike. The finished run above leaves a cut-out
    // behind, so the test can see it being cleared.
    for (ImagePtr photo : {ImagePtr(), Image::empty()}) {
        vision->getImageAfterCropingWithTopCropImage(photo);
        auto answer = start(vision);
        EXPECT_FALSE(answer->called) << "the completion comes on a later turn of the main queue";
        ASSERT_TRUE(wait(answer));
        EXPECT_FALSE(answer->cutOut);
        EXPECT_EQ(vision->finalBackgroundRemove()->pixelWidth(), 0);
        EXPECT_FALSE(vision->isRunning());
    }
}

TEST_F(VisionViewTest, AReplacedRunAnswersNothingAndTheLatestPhotoWins) {
    auto vision = std::make_shared<VisionView>();
    vision->getImageAfterCropingWithTopCropImage(portrait(60, 80));
    // The first run is not waited for, so the second replaces it while it is still pending.
    auto first = start(vision);
    vision->getImageAfterCropingWithTopCropImage(portrait(100, 50));
    auto second = start(vision);
    ASSERT_TRUE(wait(first));
    ASSERT_TRUE(wait(second));
    // The replaced run still calls its completion, with null, so whoever waits for it is not left
    // hanging.
    EXPECT_FALSE(first->cutOut);
    ASSERT_TRUE(second->cutOut);
    EXPECT_EQ(second->cutOut->pixelWidth(), 100);
    auto kept = vision->finalBackgroundRemove();
    EXPECT_EQ(kept, second->cutOut);
}

TEST(VisionViewCutOutTest, TheMaskIsStretchedOverThePhotoInEachDirection) {
    auto photo = Image::filled(8, 4, Color::rgba(0.2, 0.4, 0.6, 1));
    imaging::PersonMask mask;
    mask.width = 2;
    mask.height = 1;
    // One kept and one dropped mask pixel cover eight columns and four rows. The samples are taken
    // at the far left and far right, away from the middle, where stretching may blend the two.
    mask.pixels = {255, 0};
    auto cut = VisionView::cutOut(photo, &mask);
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->pixelWidth(), 8);
    EXPECT_EQ(cut->pixelHeight(), 4);
    EXPECT_NEAR(cut->colorAt(0, 3).a, 1, 0.01);
    EXPECT_NEAR(cut->colorAt(0, 3).b, 0.6, 0.01);
    EXPECT_NEAR(cut->colorAt(7, 0).a, 0, 0.01);
    EXPECT_FALSE(VisionView::cutOut(photo, nullptr));
    EXPECT_FALSE(VisionView::cutOut(nullptr, &mask));
}

}  // namespace
