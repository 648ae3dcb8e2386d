/*
 * Checks the GIF writer by encoding small generated pictures, decoding the bytes again and
 * comparing pixels, sizes and delays. Pictures are built from straight colours, stored
 * premultiplied, and read back as straight colours, so expectations can be written as plain RGB
 * and alpha. The encoded bytes are inspected directly only for the loop marker and for equality
 * between two runs. Everything else is judged through the decoder, so a failure can come from
 * either half of the trip.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "platform/graphics/ImageCodec.h"
#include "platform/graphics/PixelMath.h"
#include "tests/support/TempDir.h"

using namespace graphics;

namespace {

// A picture of straight 0xRRGGBB colours with alpha, from a function of (x, y).
template <typename Fn>
ImagePtr picture(int w, int h, Fn colourAt) {
    ImagePtr img = Image::create(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            auto [rgb, a] = colourAt(x, y);
            img->row(y)[x] = pixel::premultiply(rgb >> 16 & 0xff, rgb >> 8 & 0xff, rgb & 0xff, a);
        }
    img->markDirty();
    return img;
}

struct Rgba {
    uint32_t rgb, a;
};

// The straight colour and alpha of a decoded pixel.
Rgba at(const Image& img, int x, int y) {
    uint8_t r, g, b, a;
    pixel::unpremultiply(img.row(y)[x], r, g, b, a);
    return {uint32_t(r) << 16 | uint32_t(g) << 8 | b, a};
}

// A gtest ASSERT cannot be used in a function that returns a value, so failures here are recorded
// and execution goes on. The result may therefore be null, and callers check it before reading
// pixels.
ImagePtr roundTrip(const Image& img) {
    EncodeResult encoded = ImageCodec::encodeGIF(img);
    EXPECT_TRUE(encoded) << encoded.error;
    ImageResult decoded = ImageCodec::decode(encoded.bytes);
    EXPECT_TRUE(decoded) << decoded.error;
    return decoded.image;
}

// The 11-character application name must be followed by a sub-block of length 3, the id 1 and a
// 16-bit loop count of 0, which means endless. The explicit length 4 keeps the two zero bytes,
// which a plain C string would end at.
bool loopsForever(const std::vector<uint8_t>& bytes) {
    const std::string text(bytes.begin(), bytes.end());
    size_t at = text.find("NETSCAPE2.0");
    return at != std::string::npos && text.compare(at + 11, 4, std::string("\x03\x01\x00\x00", 4)) == 0;
}

}  // namespace

TEST(GifEncoder, AnimationRoundTripsFramesDelaysAndTransparency) {
    // Frame 1 is opaque red; frame 2 is blue with a transparent left half,
    // which must not show frame 1 through it; frame 3 green with one hole.
    auto red = picture(8, 6, [](int, int) { return Rgba{0xff0000, 255}; });
    auto halfBlue = picture(8, 6, [](int x, int) { return x < 4 ? Rgba{0, 0} : Rgba{0x0000ff, 255}; });
    auto holed = picture(8, 6, [](int x, int y) { return x == 2 && y == 3 ? Rgba{0xffffff, 0} : Rgba{0x00ff00, 255}; });
    // GIF keeps delays in whole hundredths of a second. These are 5, 20 and 150 of them, so the
    // test can ask for exact equality.
    ImagePtr animation = Image::animated({red, halfBlue, holed}, {0.05, 0.2, 1.5});
    EncodeResult encoded = ImageCodec::encodeGIF(*animation);
    ASSERT_TRUE(encoded) << encoded.error;
    EXPECT_TRUE(loopsForever(encoded.bytes));

    testsupport::TempDir dir;
    ASSERT_TRUE(ImageCodec::writeGIF(*animation, dir / "a.gif"));
    ImageResult decoded = ImageCodec::decodeFile(dir / "a.gif");
    ASSERT_TRUE(decoded) << decoded.error;
    const Image& out = *decoded.image;
    ASSERT_TRUE(out.isAnimated());
    ASSERT_EQ(out.frames().size(), 3u);
    EXPECT_EQ(out.delays(), (std::vector<double>{0.05, 0.2, 1.5}));
    struct Probe { size_t frame; int x, y; uint32_t rgb, alpha; };
    const Probe probes[] = {
        {0, 0, 0, 0xff0000, 255}, {0, 7, 5, 0xff0000, 255}, {1, 1, 1, 0, 0},     {1, 5, 1, 0x0000ff, 255},
        {2, 2, 3, 0, 0},          {2, 3, 3, 0x00ff00, 255}, {2, 0, 0, 0x00ff00, 255},
    };
    for (const Probe& p : probes) {
        Rgba got = at(*out.frames()[p.frame], p.x, p.y);
        EXPECT_EQ(got.a, p.alpha) << "frame " << p.frame << " at " << p.x << "," << p.y;
        // A fully transparent pixel has no colour left after premultiplying, so only its alpha is
        // compared.
        if (p.alpha) {
            EXPECT_EQ(got.rgb, p.rgb) << "frame " << p.frame << " at " << p.x << "," << p.y;
        }
    }
}

TEST(GifEncoder, StillPictureKeepsColoursAndCutsAlphaAtHalf) {
    auto still = picture(4, 2, [](int x, int y) {
        // The values 128 and 127 sit on either side of the cut: the first must come back opaque,
        // the second fully transparent.
        const Rgba row0[] = {{0x123456, 255}, {0xabcdef, 200}, {0x808080, 128}, {0xff00ff, 127}};
        return y == 0 ? row0[x] : Rgba{0x010203, 0};
    });
    EncodeResult encoded = ImageCodec::encodeGIF(*still);
    ASSERT_TRUE(encoded);
    EXPECT_FALSE(loopsForever(encoded.bytes));
    ImagePtr out = roundTrip(*still);
    ASSERT_TRUE(out);
    EXPECT_FALSE(out->isAnimated());
    struct Probe { int x, y; uint32_t rgb, alpha; };
    // Alpha 200 keeps its straight colour (within the premultiplied rounding).
    const Probe probes[] = {{0, 0, 0x123456, 255}, {2, 0, 0x808080, 255}, {3, 0, 0, 0}, {1, 1, 0, 0}};
    for (const Probe& p : probes) {
        Rgba got = at(*out, p.x, p.y);
        EXPECT_EQ(got.a, p.alpha) << p.x << "," << p.y;
        if (p.alpha) {
            EXPECT_EQ(got.rgb, p.rgb) << p.x << "," << p.y;
        }
    }
    Rgba soft = at(*out, 1, 0);
    EXPECT_EQ(soft.a, 255u);
    // Premultiplying loses fractions: 0xef is 239, and 239 * 200 / 255 is about 187.45. Kept as
    // 187, it returns as about 238.4, hence the tolerance of 2.
    EXPECT_NEAR(double(soft.rgb >> 16), 0xab, 2);
    EXPECT_NEAR(double(soft.rgb & 0xff), 0xef, 2);
}

TEST(GifEncoder, ManyColoursAreReducedCloselyAndTheSameEveryTime) {
    // 64 x 64 distinct colours: more than a GIF table holds.
    auto gradient = picture(64, 64, [](int x, int y) {
        return Rgba{uint32_t(x * 4) << 16 | uint32_t(y * 4) << 8 | uint32_t((x + y) * 2), 255};
    });
    EncodeResult first = ImageCodec::encodeGIF(*gradient), second = ImageCodec::encodeGIF(*gradient);
    ASSERT_TRUE(first);
    EXPECT_EQ(first.bytes, second.bytes);
    ImagePtr out = roundTrip(*gradient);
    ASSERT_TRUE(out);
    std::set<uint32_t> colours;
    // Largest error of any single channel over all pixels, not a sum or an average.
    int worst = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            Rgba got = at(*out, x, y), want = at(*gradient, x, y);
            colours.insert(got.rgb);
            for (int shift : {0, 8, 16})
                worst = std::max(worst, std::abs(int(got.rgb >> shift & 0xff) - int(want.rgb >> shift & 0xff)));
        }
    EXPECT_LE(colours.size(), 255u);
    // The lower bound catches a reduction that leaves much of the colour table unused.
    EXPECT_GT(colours.size(), 200u);
    EXPECT_LE(worst, 24);
}

TEST(GifEncoder, DelaysAndOrientation) {
    auto frame = picture(3, 2, [](int x, int) { return Rgba{x == 0 ? 0xff0000u : 0x0000ffu, 255}; });
    struct Case { double delay, want; };
    // Expected values cover encoding and decoding together: 0.001 is raised to 0.02, 0.126 is 12.6
    // hundredths and rounds to 13, and negative or NaN delays come back as 0.1.
    const Case cases[] = {{0.001, 0.02}, {0.024, 0.02}, {0.126, 0.13}, {-1, 0.1}, {NAN, 0.1}};
    for (const Case& c : cases) {
        // Two frames are needed because a GIF with one frame decodes as a still picture without
        // delays to check.
        ImagePtr out = roundTrip(*Image::animated({frame, frame}, {c.delay, 0.5}));
        ASSERT_TRUE(out && out->isAnimated()) << c.delay;
        EXPECT_NEAR(out->delays()[0], c.want, 1e-9) << c.delay;
    }
    // A picture turned a quarter is written as it shows.
    ImagePtr turned = frame->copy();
    turned->setOrientation(Orientation::Right);
    ImagePtr out = roundTrip(*turned);
    ASSERT_TRUE(out);
    EXPECT_EQ(out->pixelWidth(), 2);
    EXPECT_EQ(out->pixelHeight(), 3);
    // The stored red column at x = 0 becomes the top row after a clockwise quarter turn. A turn
    // the other way would put red in the bottom row, at y = 2.
    EXPECT_EQ(at(*out, 1, 0).rgb, 0xff0000u);
}
