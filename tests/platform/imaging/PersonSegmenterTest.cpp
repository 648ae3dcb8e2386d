/*
 * Checks person segmentation both as a direct call and as asynchronous requests. The direct test
 * draws a person, derives the true outline from the drawing and compares it with the mask, then
 * feeds the mask to the blend filter. The request test sends three pictures and runs the main loop
 * until the three callbacks have come, matching answers to requests by id.
 */
#include <gtest/gtest.h>

#include <map>

#include "platform/imaging/NamedFilter.h"
#include "platform/imaging/PersonSegmenter.h"
#include "tests/platform/imaging/TestFaces.h"
#include "tests/support/AppTest.h"

using namespace imaging;
using namespace imaging::test;

namespace {

class PersonSegmenterTest : public testsupport::AppTest {};

// A person (face, neck, red shirt) on a plain background; `truth` marks
// the pixels drawn for the person.
graphics::ImagePtr personPicture(int w, int h, cv::Mat& truth) {
    cv::Mat bgr = faceBackground(w, h);
    drawFace(bgr, {w / 2.0, h * 0.35}, w * 0.3, 0, true);
    cv::Mat diff;
    // A pixel counts as person when its grey difference from BGR (90, 120, 60) exceeds 25. That
    // colour has to match the painted background, or the background itself would end up in the
    // truth.
    cv::absdiff(bgr, cv::Scalar(90, 120, 60), diff);
    cv::Mat grey;
    cv::cvtColor(diff, grey, cv::COLOR_BGR2GRAY);
    truth = grey > 25;
    return imageFromBGR(bgr);
}

TEST_F(PersonSegmenterTest, MaskCoversThePersonAndNotTheBackground) {
    cv::Mat truth;
    auto picture = personPicture(600, 800, truth);
    auto mask = PersonSegmenter::segment(*picture);
    ASSERT_TRUE(mask);
    ASSERT_EQ(mask->width, 600);
    ASSERT_EQ(mask->height, 800);
    // This matrix wraps the mask's own bytes without copying, so the mask must outlive it. OpenCV
    // takes rows before columns.
    cv::Mat m(800, 600, CV_8UC1, mask->pixels.data());
    cv::Mat person = m > 127;
    double inter = cv::countNonZero(person & truth), uni = cv::countNonZero(person | truth);
    EXPECT_GT(inter / uni, 0.85) << "intersection over union with the drawn person";
    EXPECT_EQ(mask->at(10, 10), 0);
    // The face was drawn around (600 / 2, 800 x 0.35) = (300, 280).
    EXPECT_EQ(mask->at(300, 280), 255) << "face";
    EXPECT_EQ(mask->at(300, 700), 255) << "shirt";

    // The cut-out the callers make from it.
    auto f = NamedFilter::filterWithName("CIBlendWithMask");
    f->setValue("inputImage", picture);
    f->setValue("inputMaskImage", mask->toImage());
    auto cut = f->outputImage();
    EXPECT_EQ(cut->row(10)[10] >> 24, 0u);
    EXPECT_EQ(cut->row(700)[300], picture->row(700)[300]);
}

TEST_F(PersonSegmenterTest, EachRequestAnswersWithItsOwnPictureAndId) {
    cv::Mat truth;
    auto big = personPicture(300, 400, truth);
    auto small = graphics::Image::filled(40, 30, graphics::Color::rgba(0.2, 0.5, 0.3));
    PersonSegmenter segmenter;
    std::map<uint64_t, std::shared_ptr<const PersonMask>> answers;
    std::map<uint64_t, bool> answered;
    // The callback fills locals by reference, so the wait below must finish before they go out of
    // scope. A separate map records that an answer came, since a null mask is a valid answer.
    auto keep = [&](uint64_t id, std::shared_ptr<const PersonMask> mask) {
        EXPECT_TRUE(loop().isMainThread());
        answers[id] = mask;
        answered[id] = true;
    };
    uint64_t a = segmenter.requestMask(big, keep);
    uint64_t b = segmenter.requestMask(small, keep);
    // A request without a picture still gets its own id and a callback.
    uint64_t c = segmenter.requestMask(nullptr, keep);
    EXPECT_EQ(segmenter.latestRequestID(), c);
    EXPECT_NE(a, b);
    ASSERT_TRUE(loop().runUntil([&] { return answered.size() == 3; }, 60));
    ASSERT_TRUE(answers[a] && answers[b]);
    EXPECT_EQ(answers[a]->width, 300);
    EXPECT_EQ(answers[b]->width, 40);
    EXPECT_EQ(answers[c], nullptr) << "no picture: an explicit failure, not the previous mask";
}

}  // namespace
