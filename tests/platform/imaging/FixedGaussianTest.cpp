#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include <opencv2/imgproc.hpp>

#include "platform/imaging/FixedGaussian.h"
#include "platform/imaging/Kernels.h"
#include "tests/platform/imaging/TestPictures.h"

using namespace imaging;
using namespace imaging::test;

namespace {

// The focus blur's Gaussian was OpenCV's float one over the whole picture;
// the fixed-point rows must give its levels within one, for whole rows and
// for parts of rows (the focus blur asks for the parts outside its sharp
// circle), at either edge and with lengths that leave the vector steps a
// remainder.
TEST(FixedGaussian, RowPartsMatchOpenCvsFloatBlurWithinALevel) {
    struct Case {
        double sigma;
        int x0, x1;
    };
    const Case cases[] = {
        {5, 0, 160},    // the selfie camera's focus blur, whole rows
        {5, 37, 101},   // a part inside the picture
        {5, 0, 13},     // touching the left edge, not a whole vector step
        {5, 141, 160},  // touching the right edge
        {2, 3, 157},
        {12, 0, 160},   // a radius of 36: taps beyond both edges on every row
        {0.6, 1, 158},  // three taps, a centre weight above one half
        {40, 50, 60},   // taps far beyond every edge
    };
    const auto frame = cameraFrame(160, 90);
    const cv::Mat src = premultipliedMat(*frame);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "sigma " << c.sigma << ", pixels " << c.x0 << ".." << c.x1);
        cv::Mat want;
        cv::GaussianBlur(src, want, cv::Size(0, 0), c.sigma, c.sigma, cv::BORDER_REPLICATE);
        const FixedGaussian gaussian(c.sigma);
        FixedGaussian::Scratch scratch;
        std::vector<uint8_t> got(4 * static_cast<size_t>(c.x1 - c.x0));
        int worst = 0;
        long differing = 0;
        for (int y = 0; y < frame->pixelHeight(); ++y) {
            gaussian.blurRow(*frame, y, c.x0, c.x1, got.data(), scratch);
            const uint8_t* row = want.ptr<uint8_t>(y) + 4 * c.x0;
            for (size_t i = 0; i < got.size(); ++i) {
                const int d = std::abs(int(got[i]) - int(row[i]));
                worst = std::max(worst, d);
                differing += d != 0;
            }
        }
        EXPECT_LE(worst, 1);
        // Off by one only where the exact value lies near a half level
        // (under a tenth of the bytes here); rounding half a level the
        // wrong way would move about half of them.
        EXPECT_LT(differing, static_cast<long>(got.size()) * frame->pixelHeight() / 8);
    }
}

TEST(FixedGaussian, ASigmaTooSmallForATapLeavesThePixels) {
    const auto frame = cameraFrame(40, 12);
    const FixedGaussian gaussian(0.05);
    EXPECT_EQ(gaussian.radius(), 0);
    FixedGaussian::Scratch scratch;
    std::vector<uint32_t> got(30);
    gaussian.blurRow(*frame, 5, 7, 37, reinterpret_cast<uint8_t*>(got.data()), scratch);
    for (int x = 7; x < 37; ++x) EXPECT_EQ(got[static_cast<size_t>(x - 7)], frame->row(5)[x]) << x;
}

}  // namespace
