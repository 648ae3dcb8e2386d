/*
 * Draws faces with known geometry into BGR pictures and checks what the detector reports against
 * the coordinates returned by the drawing helper. Single pictures cover position, angles, the
 * orientation hint and the size limit. The tracking test instead passes two frames in order to one
 * detector, since ids are compared between its calls.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/imaging/FaceDetector.h"
#include "tests/platform/imaging/TestFaces.h"

using namespace imaging;
using namespace imaging::test;

namespace {

double distance(foundation::Point a, cv::Point2d b) { return std::hypot(a.x - b.x, a.y - b.y); }

TEST(FaceDetector, FindsADrawnFaceWithItsEyesMouthAndAngles) {
    FaceDetector detector;
    ASSERT_TRUE(detector.isAvailable());
    struct Case {
        double roll;
    };
    // Both signs are tried because the tolerance on roll is 6 degrees: a reading of 12 for a face
    // drawn at -12 is 24 off and fails.
    for (Case c : {Case{0}, Case{12}, Case{-12}}) {
        cv::Mat bgr = faceBackground(480, 480);
        DrawnFace drawn = drawFace(bgr, {240, 240}, 190, c.roll);
        auto faces = detector.detect(*imageFromBGR(bgr));
        ASSERT_EQ(faces.size(), 1u) << "roll " << c.roll;
        const Face& f = faces[0];
        EXPECT_TRUE(f.bounds.contains({240, 240}));
        EXPECT_GT(f.bounds.width(), 150);
        EXPECT_LT(f.bounds.width(), 330);
        ASSERT_TRUE(f.hasLeftEyePosition && f.hasRightEyePosition && f.hasMouthPosition);
        EXPECT_TRUE(f.eyesDetected) << "roll " << c.roll;
        EXPECT_LT(distance(f.leftEyePosition, drawn.leftEye), 15) << "roll " << c.roll;
        EXPECT_LT(distance(f.rightEyePosition, drawn.rightEye), 15) << "roll " << c.roll;
        EXPECT_NEAR(f.roll, c.roll, 6) << "roll " << c.roll;
        EXPECT_NEAR(f.yaw, 0, 20);
        EXPECT_GT(f.mouthPosition.y, f.leftEyePosition.y + 50) << "the mouth is below the eyes";
        EXPECT_FALSE(f.hasTrackingID);
    }
}

TEST(FaceDetector, HonoursTheOrientationHintAndTheMinimumSize) {
    cv::Mat bgr = faceBackground(480, 480);
    drawFace(bgr, {240, 240}, 190);
    cv::Mat turned;
    cv::rotate(bgr, turned, cv::ROTATE_90_COUNTERCLOCKWISE);  // stored on its side
    FaceDetector detector;
    EXPECT_EQ(detector.detect(*imageFromBGR(turned), graphics::Orientation::Right).size(), 1u);

    // 0.9 of the 480-pixel side is 432, well above the face drawn at size 190, so nothing may be
    // reported.
    FaceDetector large({.minFaceSize = 0.9});
    EXPECT_TRUE(large.detect(*imageFromBGR(bgr)).empty()) << "the face is smaller than 90 % of the picture";
    EXPECT_TRUE(detector.detect(*imageFromBGR(faceBackground(300, 300))).empty());
}

TEST(FaceDetector, TrackingKeepsIdsAcrossFrames) {
    FaceDetector detector({.minFaceSize = 0.1, .tracking = true});
    auto frame = [](std::vector<cv::Point2d> centres) {
        cv::Mat bgr = faceBackground(960, 480);
        for (auto c : centres) drawFace(bgr, c, 150);
        return imageFromBGR(bgr);
    };
    auto first = detector.detect(*frame({{240, 240}}));
    ASSERT_EQ(first.size(), 1u);
    ASSERT_TRUE(first[0].hasTrackingID);
    auto second = detector.detect(*frame({{250, 244}, {700, 240}}));
    ASSERT_EQ(second.size(), 2u);
    // The order of the results is not relied on. The first face moved from (240, 240) to (250,
    // 244) and the new one is at x 700, so the middle of the 960-pixel frame tells them apart.
    auto moved = second[0].bounds.midX() < 480 ? second[0] : second[1];
    auto newcomer = second[0].bounds.midX() < 480 ? second[1] : second[0];
    EXPECT_EQ(moved.trackingID, first[0].trackingID);
    EXPECT_NE(newcomer.trackingID, first[0].trackingID);
}

}  // namespace
