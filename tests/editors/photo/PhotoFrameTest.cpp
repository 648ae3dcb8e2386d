#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "editors/photo/PhotoFrame.h"
#include "platform/graphics/Context.h"
#include "tests/kit/PipelinePictures.h"

namespace {

using graphics::Color;
using graphics::Image;
using graphics::ImagePtr;
using velta::FrameGeometry;
using velta::PhotoFrame;
using pipelinetest::maxDifference;

ImagePtr ramp(int w, int h) {
    auto img = Image::create(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img->row(y)[x] = 0xff000000u | static_cast<uint32_t>(x * 255 / w) << 16 |
                             static_cast<uint32_t>(y * 255 / h) << 8 | static_cast<uint32_t>((x ^ y) & 0xff);
    img->markDirty();
    return img;
}

// A frame picture: a coloured band of `band` pixels round a middle that is
// clear or a translucent tint.
ImagePtr framePicture(int side, int band, bool clearMiddle) {
    auto img = Image::create(side, side);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const bool edge = x < band || y < band || x >= side - band || y >= side - band;
            img->row(y)[x] = edge ? 0xffc03020u : clearMiddle ? 0u : 0x40102040u;
        }
    img->markDirty();
    return img;
}

// The same frame drawn the plain way, through the drawing context.
ImagePtr reference(const Image& picture, const Image& frame, foundation::Size mainImageSize) {
    const auto g = FrameGeometry::forPhoto(mainImageSize, frame.size());
    const double w = picture.pixelWidth(), h = picture.pixelHeight();
    const foundation::Rect whole{0, 0, w + 2 * g.border, h + 2 * g.border};
    auto context = graphics::Context::create(whole.size, 1.0);
    context->drawImage(picture, {g.border, g.border, w, h});
    auto scaling = graphics::Context::create(g.scaledFrame, 1.0);
    scaling->drawImage(frame, {0, 0, g.scaledFrame.width, g.scaledFrame.height});
    context->drawStretchableImage(*scaling->makeImage(), whole, {g.inset, g.inset, g.inset, g.inset});
    return context->makeImage();
}

TEST(PhotoFrameTest, MatchesThePlainDrawingForWholeAndHalfBorders) {
    struct Case {
        int width, height, frameSide;
        bool clearMiddle;
    };
    const std::vector<Case> cases = {
        {200, 150, 100, true},   // side 30, inset 13, border 6.5: a half-pixel placement
        {200, 150, 100, false},  // a tinted middle is drawn over the photo
        {230, 170, 80, true},    // side 34, inset 15, border 7.5
        {250, 120, 60, true},    // side 24, inset 10, border 5: whole pixels
    };
    for (const auto& c : cases) {
        auto picture = ramp(c.width, c.height);
        auto frame = framePicture(c.frameSide, c.frameSide / 4, c.clearMiddle);
        const foundation::Size size{static_cast<double>(c.width), static_cast<double>(c.height)};
        auto ours = PhotoFrame::framed(*picture, *frame, size);
        auto plain = reference(*picture, *frame, size);
        ASSERT_TRUE(ours);
        ASSERT_EQ(ours->pixelWidth(), plain->pixelWidth());
        ASSERT_EQ(ours->pixelHeight(), plain->pixelHeight());
        EXPECT_LE(maxDifference(*ours, *plain), 2) << c.width << "x" << c.height << " middle clear " << c.clearMiddle;
    }
}

// A canvas drawn into again must come out exactly as a new one: whatever it
// held before (here an opaque colour, or an earlier, different photo) is
// gone, at whole and half borders, with a clear or a tinted middle, under
// a half-transparent frame band that lets the canvas show through.
TEST(PhotoFrameTest, AReusedCanvasGivesTheSamePictureAsANewOne) {
    struct Case {
        int width, height, frameSide;
        bool clearMiddle;
    };
    const std::vector<Case> cases = {
        {200, 150, 100, true}, {200, 150, 100, false}, {230, 170, 80, true}, {250, 120, 60, true}, {250, 120, 60, false}};
    for (const auto& c : cases) {
        const std::string name = std::to_string(c.width) + "x" + std::to_string(c.height) + " middle clear " +
                                 std::to_string(c.clearMiddle);
        auto picture = ramp(c.width, c.height);
        auto frame = framePicture(c.frameSide, c.frameSide / 4, c.clearMiddle);
        for (int y = 0; y < c.frameSide; ++y)
            for (int x = 0; x < c.frameSide; ++x)
                if (frame->row(y)[x] >> 24 == 0xff) frame->row(y)[x] = 0x80602010u;
        frame->markDirty();
        const foundation::Size size{static_cast<double>(c.width), static_cast<double>(c.height)};
        auto fresh = PhotoFrame::framed(*picture, *frame, size);
        ASSERT_TRUE(fresh) << name;
        // An earlier photo (its colours turned about) framed into the canvas first.
        auto earlier = ramp(c.width, c.height);
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) earlier->row(y)[x] ^= 0x00ffffffu;
        earlier->markDirty();
        std::vector<ImagePtr> canvases = {
            Image::filled(fresh->pixelWidth(), fresh->pixelHeight(), Color::rgba(0.2, 0.9, 0.4, 1)),
            PhotoFrame::framed(*earlier, *frame, size)};
        for (auto& canvas : canvases) {
            const Image* raw = canvas.get();
            auto again = PhotoFrame::framed(*picture, *frame, size, std::move(canvas));
            ASSERT_TRUE(again) << name;
            EXPECT_EQ(again.get(), raw) << name << ": the canvas was not drawn into again";
            EXPECT_EQ(maxDifference(*again, *fresh), 0) << name;
        }
    }
}

TEST(PhotoFrameTest, AFrameTooSmallForAnInsetFramesNothing) {
    auto picture = ramp(10, 10);  // side 2: inset -1
    auto frame = framePicture(40, 10, true);
    EXPECT_FALSE(PhotoFrame::framed(*picture, *frame, {10, 10}));
}

}  // namespace
