/*
 * Runs one source and filter three times with changing settings and follows the captured pictures
 * by address and by pixels. The first capture stays held throughout and the second is dropped
 * before the third run, so that run may reuse the second's memory but not the first's. Each run
 * makes its own capture request before processImage.
 */
#include <gtest/gtest.h>

#include "platform/imaging/BrightnessFilter.h"
#include "platform/imaging/PictureSource.h"
#include "platform/imaging/SharpenFilter.h"
#include "tests/platform/imaging/TestPictures.h"

using namespace imaging;
using namespace imaging::test;

namespace {

// A captured picture belongs to the caller: re-runs never write into one
// the caller still holds, and reuse it once the caller has let go.
TEST(HandedOutPicture, IsNeverOverwrittenWhileHeldAndReusedOnceReleased) {
    struct Case {
        const char* name;
        std::shared_ptr<Filter> filter;
        std::function<void(double)> set;
    };
    auto bright = std::make_shared<BrightnessFilter>(0.1);
    auto sharpen = std::make_shared<SharpenFilter>(0.3);
    const Case cases[] = {
        {"per-pixel", bright, [&](double v) { bright->setBrightness(v); }},
        {"whole picture", sharpen, [&](double v) { sharpen->setSharpness(v); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto source = PictureSource::make(variedPicture());
        source->addTarget(c.filter);
        c.filter->useNextFrameForImageCapture();
        source->processImage();
        auto held = c.filter->imageFromCurrentFramebuffer();
        ASSERT_TRUE(held);
        // The copy is the reference for the later checks: comparing addresses alone would miss a
        // write into held.
        auto snapshot = held->copy();

        c.set(-0.2);
        c.filter->useNextFrameForImageCapture();
        source->processImage();
        auto second = c.filter->imageFromCurrentFramebuffer();
        ASSERT_TRUE(second);
        EXPECT_NE(second.get(), held.get());
        EXPECT_TRUE(samePixels(*held, *snapshot)) << "the held picture is untouched";

        // A raw pointer remembers the address without owning the picture, so the reset below drops
        // the test's last reference to it.
        const graphics::Image* released = second.get();
        second.reset();
        c.set(0.2);
        c.filter->useNextFrameForImageCapture();
        source->processImage();
        auto third = c.filter->imageFromCurrentFramebuffer();
        EXPECT_EQ(third.get(), released) << "a released picture is written again";
        EXPECT_TRUE(samePixels(*held, *snapshot));
    }
}

}  // namespace
