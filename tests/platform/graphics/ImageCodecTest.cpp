#include "platform/graphics/ImageCodec.h"

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "platform/graphics/GifCodec.h"
#include "tests/support/HostilePictures.h"
#include "tests/support/TempDir.h"

using namespace graphics;

namespace {

using Bytes = std::vector<uint8_t>;

void expectNear(Color got, Color want, double tol, const std::string& where) {
    EXPECT_NEAR(got.r, want.r, tol) << where;
    EXPECT_NEAR(got.g, want.g, tol) << where;
    EXPECT_NEAR(got.b, want.b, tol) << where;
    EXPECT_NEAR(got.a, want.a, tol) << where;
}

// Four flat quadrants: the shape every orientation check reads back.
const Color kQuadrants[4] = {Color::rgba(1, 0, 0), Color::rgba(0, 1, 0), Color::rgba(0, 0, 1), Color::rgba(1, 1, 0)};
Color quadrantAt(double x, double y, double w, double h) { return kQuadrants[(y >= h / 2) * 2 + (x >= w / 2)]; }

// An EXIF APP1 segment (little-endian TIFF) holding one orientation entry
// after an unrelated entry, spliced right after the JPEG's SOI marker.
Bytes withExifOrientation(const Bytes& jpeg, int orientation) {
    Bytes payload = {'E', 'x', 'i', 'f', 0, 0, 'I', 'I', 42, 0, 8, 0, 0, 0,
                     2, 0,
                     0x0f, 0x01, 2, 0, 1, 0, 0, 0, 'A', 0, 0, 0,  // Make: "A"
                     0x12, 0x01, 3, 0, 1, 0, 0, 0, static_cast<uint8_t>(orientation), 0, 0, 0,
                     0, 0, 0, 0};
    size_t len = payload.size() + 2;
    const Bytes marker = {0xff, 0xe1, static_cast<uint8_t>(len >> 8), static_cast<uint8_t>(len & 0xff)};
    // Built in one pass into reserved room: GCC 12's optimiser misreads
    // repeated inserts into a small vector as overflowing it.
    Bytes out;
    out.reserve(jpeg.size() + marker.size() + payload.size());
    out.assign(jpeg.begin(), jpeg.begin() + 2);
    std::copy(marker.begin(), marker.end(), std::back_inserter(out));
    std::copy(payload.begin(), payload.end(), std::back_inserter(out));
    std::copy(jpeg.begin() + 2, jpeg.end(), std::back_inserter(out));
    return out;
}

int writeToVector(GifFileType* gif, const GifByteType* data, int n) {
    auto* out = static_cast<Bytes*>(gif->UserData);
    out->insert(out->end(), data, data + n);
    return n;
}

struct GifFrame {
    int left, top, width, height;
    std::vector<uint8_t> indices;
    int delayHundredths;
    int disposal;
    int transparent;
    bool interlaced = false;  // rows then come in the four passes' order
};

// A GIF89a written with giflib's encoder, palette red, green, blue, black.
Bytes makeGif(int w, int h, const std::vector<GifFrame>& frames) {
    Bytes out;
    int err = 0;
    GifFileType* gif = EGifOpen(&out, writeToVector, &err);
    EXPECT_NE(gif, nullptr);
    GifColorType colors[4] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {0, 0, 0}};
    ColorMapObject* map = GifMakeMapObject(4, colors);
    EGifSetGifVersion(gif, true);
    EXPECT_EQ(EGifPutScreenDesc(gif, w, h, 8, 3, map), GIF_OK);
    for (const GifFrame& f : frames) {
        GraphicsControlBlock gcb{f.disposal, false, f.delayHundredths, f.transparent};
        GifByteType ext[4];
        size_t n = EGifGCBToExtension(&gcb, ext);
        EXPECT_EQ(EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(n), ext), GIF_OK);
        EXPECT_EQ(EGifPutImageDesc(gif, f.left, f.top, f.width, f.height, f.interlaced, nullptr), GIF_OK);
        std::vector<GifPixelType> line(f.indices.begin(), f.indices.end());
        static constexpr int kFirst[] = {0, 4, 2, 1}, kStep[] = {8, 8, 4, 2};
        std::vector<int> rows;
        for (int pass = 0; pass < (f.interlaced ? 4 : 1); ++pass)
            for (int y = f.interlaced ? kFirst[pass] : 0; y < f.height; y += f.interlaced ? kStep[pass] : 1)
                rows.push_back(y);
        for (int y : rows) EGifPutLine(gif, line.data() + y * f.width, f.width);
    }
    EGifCloseFile(gif, &err);
    GifFreeMapObject(map);
    return out;
}

ImagePtr quadrantPicture(int w, int h) {
    ImagePtr img = Image::create(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img->row(y)[x] = quadrantAt(x + 0.5, y + 0.5, w, h).premultipliedPixel();
    img->markDirty();
    return img;
}

}  // namespace

TEST(ImageCodec, PngRoundTripKeepsPremultipliedPixelsExactly) {
    ImagePtr img = Image::create(64, 3, 2.0);
    for (int x = 0; x < 64; ++x) {
        img->row(0)[x] = Color::rgba(x / 63.0, 0.3, 1 - x / 63.0, x / 63.0).premultipliedPixel();
        img->row(1)[x] = Color::rgba(0.9, 0.5, 0.1, 1.0 / 255 * (x % 4 + 1)).premultipliedPixel();
        img->row(2)[x] = Color::rgba(0.2, 0.4, 0.6, 1).premultipliedPixel();
    }
    img->markDirty();
    EncodeResult png = ImageCodec::encodePNG(*img);
    ASSERT_TRUE(png) << png.error;
    ImageResult back = ImageCodec::decode(png.bytes, 2.0);
    ASSERT_TRUE(back) << back.error;
    ASSERT_EQ(back.image->pixelWidth(), 64);
    EXPECT_EQ(back.image->size(), (foundation::Size{32, 1.5}));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 64; ++x) ASSERT_EQ(back.image->row(y)[x], img->row(y)[x]) << x << "," << y;
}

TEST(ImageCodec, ContentDecidesTheFormatNotTheName) {
    testsupport::TempDir dir;
    ImagePtr img = Image::filled(5, 4, Color::rgba(0, 0, 1, 0.5));
    ASSERT_TRUE(ImageCodec::writePNG(*img, dir / "photo.jpg"));
    ASSERT_TRUE(ImageCodec::writeJPEG(*img, dir / "photo.png", 0.9));
    std::ifstream in(dir / "photo.jpg", std::ios::binary);
    Bytes bytes((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(ImageCodec::sniff(bytes.data(), bytes.size()), ImageFormat::PNG);

    ImageResult png = ImageCodec::decodeFile(dir / "photo.jpg");
    ASSERT_TRUE(png) << png.error;
    EXPECT_NEAR(png.image->colorAt(2, 2).a, 0.5, 0.01);  // alpha survives: it really was PNG
    ImageResult jpg = ImageCodec::decodeFile(dir / "photo.png");
    ASSERT_TRUE(jpg) << jpg.error;
    EXPECT_EQ(jpg.image->colorAt(2, 2).a, 1.0);
    EXPECT_FALSE(ImageCodec::decodeFile(dir / "missing.png"));
}

TEST(ImageCodec, JpegRoundTripWithinToleranceAndQualityMatters) {
    ImagePtr img = quadrantPicture(64, 48);
    EncodeResult best = ImageCodec::encodeJPEG(*img, 1.0);
    EncodeResult worst = ImageCodec::encodeJPEG(*img, 0.0);
    ASSERT_TRUE(best) << best.error;
    ASSERT_TRUE(worst) << worst.error;
    EXPECT_LT(worst.bytes.size(), best.bytes.size());
    ImageResult back = ImageCodec::decode(best.bytes);
    ASSERT_TRUE(back) << back.error;
    EXPECT_EQ(back.image->orientation(), Orientation::Up);
    for (auto [x, y] : {std::pair{10, 10}, {50, 10}, {10, 40}, {50, 40}})
        expectNear(back.image->colorAt(x, y), quadrantAt(x, y, 64, 48), 4.0 / 255, "quadrant");
}

// The stored picture has red at its top-left quadrant and green at its
// top-right; each orientation shows them at the corners EXIF defines.
TEST(ImageCodec, AllEightExifOrientationsReadAndApply) {
    enum Corner { TL, TR, BL, BR };
    struct Case { int orientation; Corner red, green; };
    const Case cases[] = {{1, TL, TR}, {2, TR, TL}, {3, BR, BL}, {4, BL, BR},
                          {5, TL, BL}, {6, TR, BR}, {7, BR, TR}, {8, BL, TL}};
    const int W = 32, H = 16;  // displayed size
    for (const Case& c : cases) {
        SCOPED_TRACE("orientation " + std::to_string(c.orientation));
        bool turned = c.orientation >= 5;
        ImagePtr stored = quadrantPicture(turned ? H : W, turned ? W : H);
        EncodeResult plain = ImageCodec::encodeJPEG(*stored, 1.0);
        ASSERT_TRUE(plain);
        ImageResult r = ImageCodec::decode(withExifOrientation(plain.bytes, c.orientation));
        ASSERT_TRUE(r) << r.error;
        EXPECT_EQ(static_cast<int>(r.image->orientation()), c.orientation);
        EXPECT_EQ(r.image->pixelWidth(), stored->pixelWidth());
        EXPECT_EQ(r.image->size(), (foundation::Size{double(W), double(H)}));
        ImagePtr up = r.image->normalizedOrientation();
        ASSERT_EQ(up->pixelWidth(), W);
        ASSERT_EQ(up->pixelHeight(), H);
        ASSERT_EQ(up->orientation(), Orientation::Up);
        auto at = [&](Corner k) { return up->colorAt(k == TL || k == BL ? 2 : W - 3, k == TL || k == TR ? 2 : H - 3); };
        expectNear(at(c.red), kQuadrants[0], 6.0 / 255, "red corner");
        expectNear(at(c.green), kQuadrants[1], 6.0 / 255, "green corner");

        // Our own writer keeps the orientation too.
        ImageResult reread = ImageCodec::decode(ImageCodec::encodeJPEG(*r.image, 0.9).bytes);
        ASSERT_TRUE(reread);
        EXPECT_EQ(static_cast<int>(reread.image->orientation()), c.orientation);
    }
}

TEST(ImageCodec, PngWriteAppliesTheOrientation) {
    ImagePtr img = quadrantPicture(4, 2);
    img->setOrientation(Orientation::Right);
    ImageResult r = ImageCodec::decode(ImageCodec::encodePNG(*img).bytes);
    ASSERT_TRUE(r);
    EXPECT_EQ(r.image->pixelWidth(), 2);
    EXPECT_EQ(r.image->pixelHeight(), 4);
    EXPECT_EQ(r.image->orientation(), Orientation::Up);
    // Turned right: the stored top-left (red) shows at the top right.
    EXPECT_EQ(r.image->colorAt(1, 0), kQuadrants[0]);
}

TEST(ImageCodec, AnimatedGifFramesDisposalAndDelays) {
    // Frame 1: all red. Frame 2: green 4x4 top-left, cleared afterwards.
    // Frame 3: blue 2x2 at (6,6) whose first pixel is transparent.
    Bytes gif = makeGif(8, 8, {
        {0, 0, 8, 8, std::vector<uint8_t>(64, 0), 20, DISPOSE_DO_NOT, NO_TRANSPARENT_COLOR},
        {0, 0, 4, 4, std::vector<uint8_t>(16, 1), 0, DISPOSE_BACKGROUND, NO_TRANSPARENT_COLOR},
        {6, 6, 2, 2, {3, 2, 2, 2}, 50, DISPOSE_DO_NOT, 3},
    });
    ImageResult r = ImageCodec::decode(gif);
    ASSERT_TRUE(r) << r.error;
    const Image& img = *r.image;
    ASSERT_TRUE(img.isAnimated());
    ASSERT_EQ(img.frames().size(), 3u);
    EXPECT_EQ(img.delays(), (std::vector<double>{0.2, 0.1, 0.5}));
    EXPECT_DOUBLE_EQ(img.duration(), 0.8);
    const Color red = Color::rgba(1, 0, 0), green = Color::rgba(0, 1, 0), blue = Color::rgba(0, 0, 1);
    struct Probe { int frame, x, y; Color want; };
    for (const Probe& p : std::vector<Probe>{
             {0, 1, 1, red}, {0, 7, 7, red},
             {1, 1, 1, green}, {1, 6, 6, red},
             {2, 1, 1, Color::clear()},  // frame 2's area went back to the background
             {2, 5, 5, red}, {2, 7, 7, blue},
             {2, 6, 6, red},  // transparent index shows what was there
         })
        EXPECT_EQ(img.frames()[p.frame]->colorAt(p.x, p.y), p.want) << "frame " << p.frame << " at " << p.x << "," << p.y;
    EXPECT_EQ(img.colorAt(1, 1), red);  // the picture itself shows the first frame
}

TEST(ImageCodec, SingleFrameGifIsAStillPicture) {
    ImageResult r = ImageCodec::decode(makeGif(2, 2, {{0, 0, 2, 2, {0, 1, 2, 3}, 0, DISPOSE_DO_NOT, NO_TRANSPARENT_COLOR}}));
    ASSERT_TRUE(r) << r.error;
    EXPECT_FALSE(r.image->isAnimated());
    EXPECT_EQ(r.image->colorAt(1, 0), Color::rgba(0, 1, 0));
}

TEST(ImageCodec, CorruptAndTruncatedInputsFailCleanly) {
    Bytes png = ImageCodec::encodePNG(*quadrantPicture(40, 40)).bytes;
    Bytes jpg = ImageCodec::encodeJPEG(*quadrantPicture(40, 40), 0.8).bytes;
    Bytes gif = makeGif(8, 8, {{0, 0, 8, 8, std::vector<uint8_t>(64, 2), 10, DISPOSE_DO_NOT, NO_TRANSPARENT_COLOR},
                               {0, 0, 8, 8, std::vector<uint8_t>(64, 1), 10, DISPOSE_DO_NOT, NO_TRANSPARENT_COLOR}});
    auto cut = [](Bytes b, size_t keep) { b.resize(keep); return b; };
    auto flip = [](Bytes b, size_t at) { b[at] ^= 0x5a; return b; };
    Bytes pngBadSize = png;
    pngBadSize[16] = 0xff;  // width 0xff000028: over the limit
    struct Case { const char* name; Bytes bytes; };
    for (const Case& c : std::vector<Case>{
             {"empty", {}},
             {"unknown bytes", {1, 2, 3, 4, 5, 6, 7, 8, 9}},
             {"png signature only", cut(png, 8)},
             {"png truncated", cut(png, png.size() / 2)},
             {"png damaged data", flip(png, png.size() - 20)},
             {"png absurd size", pngBadSize},
             {"jpeg header only", cut(jpg, 3)},
             {"jpeg truncated", cut(jpg, jpg.size() / 2)},
             {"jpeg damaged header", flip(flip(jpg, 20), 21)},
             {"gif signature only", cut(gif, 6)},
             {"gif truncated", cut(gif, gif.size() - 12)},
         }) {
        ImageResult r = ImageCodec::decode(c.bytes);
        EXPECT_FALSE(r) << c.name;
        EXPECT_EQ(r.image, nullptr) << c.name;
        EXPECT_FALSE(r.error.empty()) << c.name;
    }
}

TEST(ImageCodec, InterlacedGifRowsLandInTheirPlaces) {
    // Ten rows of one pixel: row y has colour y % 4, sent in pass order.
    std::vector<uint8_t> column;
    for (int y = 0; y < 10; ++y) column.push_back(static_cast<uint8_t>(y % 4));
    ImageResult r = ImageCodec::decode(makeGif(1, 10, {{0, 0, 1, 10, column, 0, DISPOSE_DO_NOT, NO_TRANSPARENT_COLOR, true}}));
    ASSERT_TRUE(r) << r.error;
    const Color palette[4] = {Color::rgba(1, 0, 0), Color::rgba(0, 1, 0), Color::rgba(0, 0, 1), Color::rgba(0, 0, 0)};
    for (int y = 0; y < 10; ++y) EXPECT_EQ(r.image->colorAt(0, y), palette[y % 4]) << "row " << y;
}

// Hostile GIFs are refused by their declared sizes, before the rest is
// decoded: each file past a limit is cut inside its last frame, so reading
// on would fail with a decoding error instead of the refusal.
TEST(ImageCodec, GifsPastTheirLimitsAreRefusedBeforeDecoding) {
    auto pixel = [](int index) { return GifFrame{0, 0, 1, 1, {static_cast<uint8_t>(index)}, 10, DISPOSE_DO_NOT, NO_TRANSPARENT_COLOR}; };
    auto frames = [&](int n) { return std::vector<GifFrame>(static_cast<size_t>(n), pixel(1)); };
    auto cutLast = [](Bytes b) { b.resize(b.size() - 3); return b; };  // trailer, terminator, one data byte
    // One pixel frame whose descriptor then claims 20000 x 20000.
    Bytes vastFrame = makeGif(8, 8, {pixel(2)});
    const size_t descriptor = 6 + 7 + 4 * 3 + 8;  // header, screen, palette, control block
    EXPECT_EQ(vastFrame[descriptor], 0x2c);
    for (size_t at : {descriptor + 5, descriptor + 7}) { vastFrame[at] = 20000 & 0xff; vastFrame[at + 1] = 20000 >> 8; }

    const gif::Limits defaults;
    const int64_t screen = 16 * 16;
    struct Case {
        const char* name;
        Bytes bytes;
        gif::Limits limits;
        size_t frames;  // 0: refused as too large
    };
    const Case cases[] = {
        {"a vast logical screen", makeGif(65535, 65535, {pixel(0)}), defaults, 0},
        {"a frame far larger than its screen", vastFrame, defaults, 0},
        {"frames at the pixel limit", makeGif(16, 16, frames(4)), {4 * screen, 100}, 4},
        {"one frame past the pixel limit", cutLast(makeGif(16, 16, frames(5))), {4 * screen, 100}, 0},
        {"frames at the frame limit", makeGif(1, 1, frames(4)), {defaults.pixels, 4}, 4},
        {"one frame past the frame limit", cutLast(makeGif(1, 1, frames(5))), {defaults.pixels, 4}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ImageResult r = gif::decode(c.bytes.data(), c.bytes.size(), 1, c.limits);
        if (c.frames == 0) {
            EXPECT_FALSE(r);
            EXPECT_EQ(r.error, "GIF picture too large");
            continue;
        }
        ASSERT_TRUE(r) << r.error;
        EXPECT_EQ(r.image->frames().size(), c.frames);
    }
    // The default frame limit holds too: a sticker-sized screen with endless frames.
    Bytes endless = cutLast(makeGif(1, 1, frames(static_cast<int>(defaults.frames) + 1)));
    EXPECT_EQ(ImageCodec::decode(endless).error, "GIF picture too large");
}

// A JPEG read for a smaller size is decoded at the smallest n/8 of its size
// that still reaches that size whichever way it is later turned; the
// quadrants stay where they were and other formats decode in full.
TEST(ImageCodec, JpegReadForASmallerSizeDecodesNoLargerThanItNeeds) {
    struct Case { DecodeLimit limit; int width, height; };
    const Case cases[] = {
        {{}, 800, 600},                       // no limit
        {{100, 100, false}, 100, 75},         // fit: 1/8 reaches 100 either way
        {{100, 100, true}, 200, 150},         // cover: 100/600 is above 1/8 → 2/8
        {{300, 400, false}, 400, 300},        // fit, turned: 400/800 → 4/8
        {{2000, 2000, true}, 800, 600},       // larger than the picture: full size
        {{0, 500, false}, 800, 600},          // half-empty limit reduces nothing
    };
    ImagePtr picture = quadrantPicture(800, 600);
    EncodeResult jpeg = ImageCodec::encodeJPEG(*picture, 0.95);
    ASSERT_TRUE(jpeg);
    testsupport::TempDir dir;
    auto path = dir.path() / "photo.jpg";
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(jpeg.bytes.data()), std::streamsize(jpeg.bytes.size()));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.limit.width) + "x" + std::to_string(c.limit.height) + (c.limit.cover ? " cover" : " fit"));
        ImageResult r = ImageCodec::decodeFile(path, c.limit);
        ASSERT_TRUE(r) << r.error;
        EXPECT_EQ(r.image->pixelWidth(), c.width);
        EXPECT_EQ(r.image->pixelHeight(), c.height);
        const double w = r.image->pixelWidth(), h = r.image->pixelHeight();
        for (auto [fx, fy] : {std::pair{0.25, 0.25}, {0.75, 0.25}, {0.25, 0.75}, {0.75, 0.75}})
            expectNear(r.image->colorAt(int(fx * w), int(fy * h)), quadrantAt(fx * w, fy * h, w, h), 6.0 / 255, "quadrant");
    }
    ImagePtr png = quadrantPicture(80, 60);
    auto pngPath = dir.path() / "photo.png";
    ASSERT_TRUE(ImageCodec::writePNG(*png, pngPath));
    ImageResult full = ImageCodec::decodeFile(pngPath, DecodeLimit{10, 10, false});
    ASSERT_TRUE(full) << full.error;
    EXPECT_EQ(full.image->pixelWidth(), 80);
}

// A GIF read for a smaller size keeps every step-th pixel of every step-th
// row of its screen, the largest step that still reaches the size either
// way: each kept pixel of each frame is the full decode's pixel there, with
// frames at offsets off the step, interlaced rows, transparency and both
// kinds of disposal.
TEST(ImageCodec, GifReadForASmallerSizeKeepsTheFullPicturesPixelsAtItsStep) {
    auto pattern = [](int w, int h, int seed) {
        std::vector<uint8_t> v(static_cast<size_t>(w * h));
        for (size_t i = 0; i < v.size(); ++i) v[i] = static_cast<uint8_t>((i * 7 + i / 5 + seed) % 4);
        return v;
    };
    const Bytes gif = makeGif(41, 29, {
        {0, 0, 41, 29, pattern(41, 29, 0), 10, DISPOSE_DO_NOT, NO_TRANSPARENT_COLOR},
        {3, 5, 17, 11, pattern(17, 11, 1), 10, DISPOSE_BACKGROUND, 3, true},
        {7, 2, 30, 20, pattern(30, 20, 2), 10, DISPOSE_PREVIOUS, 2},
        {11, 13, 30, 16, pattern(30, 16, 3), 10, DISPOSE_DO_NOT, NO_TRANSPARENT_COLOR},
    });
    ImageResult full = ImageCodec::decode(gif);
    ASSERT_TRUE(full) << full.error;
    const int64_t most = kMaxPicturePixels;
    struct Case { DecodeLimit limit; int step, width, height; };
    const Case cases[] = {
        {{}, 1, 41, 29},                              // no limit
        {{10, 10, false, most, true}, 4, 11, 8},      // fit: 10/41 either way → every 4th pixel
        {{10, 10, true, most, true}, 2, 21, 15},      // cover: 10/29 → every 2nd
        {{3, 3, false, most, true}, 13, 4, 3},        // fit, tiny
        {{100, 100, true, most, true}, 1, 41, 29},    // larger than the picture: full size
        {{0, 10, false, most, true}, 1, 41, 29},      // half-empty limit reduces nothing
        {{10, 10, false, most, false}, 1, 41, 29},    // not asked to sample: full size
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.limit.width) + "x" + std::to_string(c.limit.height) + (c.limit.cover ? " cover" : " fit"));
        if (c.limit.sampleGif) {
            EXPECT_EQ(gif::decodeStep(41, 29, &c.limit), c.step);
        }
        ImageResult r = ImageCodec::decode(gif.data(), gif.size(), c.limit);
        ASSERT_TRUE(r) << r.error;
        EXPECT_EQ(r.image->pixelWidth(), c.width);
        EXPECT_EQ(r.image->pixelHeight(), c.height);
        ASSERT_EQ(r.image->frames().size(), 4u);
        for (size_t f = 0; f < 4; ++f)
            for (int y = 0; y < c.height; ++y)
                for (int x = 0; x < c.width; ++x)
                    ASSERT_EQ(r.image->frames()[f]->colorAt(x, y), full.image->frames()[f]->colorAt(x * c.step, y * c.step))
                        << "frame " << f << " at " << x << "," << y;
    }
}

// A vast screen read for a small size costs that size; what is past the
// limit even so is refused before its pixels are made: many frames of the
// reduced size, or frames declaring more pixels than may be read.
TEST(ImageCodec, GifBombsReadSmallCostTheSizeShownOrAreRefused) {
    auto dot = [](int w, int h) { return GifFrame{0, 0, w, h, std::vector<uint8_t>(static_cast<size_t>(w * h), 2), 10,
                                                  DISPOSE_DO_NOT, NO_TRANSPARENT_COLOR}; };
    auto cutLast = [](Bytes b) { b.resize(b.size() - 3); return b; };
    // One 1 x 1 frame whose descriptor then claims 65535 x 65535 pixels,
    // most of them off the screen but every one to be read.
    Bytes vastFrame = makeGif(16392, 2062, {dot(1, 1)});
    const size_t descriptor = 6 + 7 + 4 * 3 + 8;
    ASSERT_EQ(vastFrame[descriptor], 0x2c);
    for (size_t at = descriptor + 5; at < descriptor + 9; ++at) vastFrame[at] = 0xff;
    vastFrame = cutLast(vastFrame);
    const DecodeLimit tile{100, 100, true, kMaxPreviewPixels, true};
    struct Case {
        const char* name;
        Bytes bytes;
        DecodeLimit limit;
        int width, height;  // 0: refused as too large
    };
    const Case cases[] = {
        {"a vast screen with one dot, shown as a tile", makeGif(16392, 2062, {dot(1, 1)}), tile, 820, 104},
        {"the same read in full for a preview", makeGif(16392, 2062, {dot(1, 1)}), {0, 0, false, kMaxPreviewPixels, true}, 0, 0},
        {"the same for a tile, not asked to sample", makeGif(16392, 2062, {dot(1, 1)}), {100, 100, true, kMaxPreviewPixels}, 0, 0},
        {"a vast screen shown as a tile, frames past the limit there", cutLast(makeGif(16392, 2062, std::vector<GifFrame>(3, dot(1, 1)))),
         {100, 100, true, 2 * 820 * 104, true}, 0, 0},
        {"a vast frame declared, more pixels than may be read", vastFrame, tile, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_LT(c.bytes.size(), 1000u);
        ImageResult r = ImageCodec::decode(c.bytes.data(), c.bytes.size(), c.limit);
        if (c.width == 0) {
            EXPECT_FALSE(r);
            EXPECT_EQ(r.error, "GIF picture too large");
            continue;
        }
        ASSERT_TRUE(r) << r.error;
        EXPECT_EQ(r.image->pixelWidth(), c.width);
        EXPECT_EQ(r.image->pixelHeight(), c.height);
        EXPECT_EQ(r.image->colorAt(0, 0), Color::rgba(0, 0, 1));
        EXPECT_EQ(r.image->colorAt(1, 0), Color::clear());
    }
}

// Every format is held to the limit's pixels, all frames of an animation
// counted, and a JPEG read for a smaller size is held to it at that size.
TEST(ImageCodec, PicturesPastTheLimitsPixelsAreRefusedInEveryFormat) {
    auto still = [](int index) { return GifFrame{0, 0, 16, 16, std::vector<uint8_t>(256, static_cast<uint8_t>(index)), 10,
                                                 DISPOSE_DO_NOT, NO_TRANSPARENT_COLOR}; };
    const Bytes png = ImageCodec::encodePNG(*quadrantPicture(100, 80)).bytes;
    const Bytes jpeg = ImageCodec::encodeJPEG(*quadrantPicture(800, 600), 0.9).bytes;
    const Bytes gif = makeGif(16, 16, {still(0), still(1), still(2)});
    struct Case {
        const char* name;
        const Bytes& bytes;
        DecodeLimit limit;
        bool ok;
    };
    const Case cases[] = {
        {"png at the limit", png, {0, 0, false, 100 * 80}, true},
        {"png one pixel past", png, {0, 0, false, 100 * 80 - 1}, false},
        {"jpeg at the limit", jpeg, {0, 0, false, 800 * 600}, true},
        {"jpeg one pixel past", jpeg, {0, 0, false, 800 * 600 - 1}, false},
        {"jpeg read at an eighth, within the limit there", jpeg, {100, 100, false, 100 * 75}, true},
        {"jpeg read at an eighth, past the limit there", jpeg, {100, 100, false, 100 * 75 - 1}, false},
        {"gif frames at the limit", gif, {0, 0, false, 3 * 256}, true},
        {"gif frames one pixel past", gif, {0, 0, false, 3 * 256 - 1}, false},
        {"gif at the preview limit", gif, {0, 0, false, kMaxPreviewPixels}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ImageResult r = ImageCodec::decode(c.bytes.data(), c.bytes.size(), c.limit);
        EXPECT_EQ(bool(r), c.ok) << r.error;
        if (!c.ok) {
            EXPECT_NE(r.error.find("too large"), std::string::npos) << r.error;
        }
    }
    // A few hundred bytes declaring a 16392 x 2062 screen (33.8 million
    // pixels) are no preview, and decoding stops at the declared size.
    const Bytes bomb = makeGif(16392, 2062, {GifFrame{0, 0, 1, 1, {0}, 10, DISPOSE_DO_NOT, NO_TRANSPARENT_COLOR}});
    ASSERT_LT(bomb.size(), 1000u);
    ImageResult preview = ImageCodec::decode(bomb.data(), bomb.size(), DecodeLimit{0, 0, false, kMaxPreviewPixels});
    EXPECT_EQ(preview.error, "GIF picture too large");
}

// A JPEG's header is held to the picture budget at its full size, whatever
// smaller size it is read for: 65500 x 65500 would otherwise be decoded at
// an eighth (8188 x 8188, within the budget) for seconds.
TEST(ImageCodec, JpegHeadersClaimingPastTheBudgetAreRefusedBeforeDecoding) {
    const Bytes real = ImageCodec::encodeJPEG(*quadrantPicture(64, 48), 0.9).bytes;
    auto claiming = [&](int w, int h) {
        std::string patched = testsupport::jpegClaiming(std::string(real.begin(), real.end()), w, h);
        return Bytes(patched.begin(), patched.end());
    };
    struct Case {
        const char* name;
        Bytes bytes;
        DecodeLimit limit;
    };
    const Case cases[] = {
        {"65500 x 65500 for the screen", claiming(65500, 65500), {2560, 2560}},
        {"65500 x 65500 in full", claiming(65500, 65500), {}},
        {"one row past the budget, for a tile", claiming(8192, 8193), {100, 100}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ImageResult r = ImageCodec::decode(c.bytes.data(), c.bytes.size(), c.limit);
        EXPECT_FALSE(r);
        EXPECT_EQ(r.error, "JPEG picture too large");
    }
    // The real picture, and a header at the budget, still pass the check.
    EXPECT_TRUE(ImageCodec::decode(real.data(), real.size(), DecodeLimit{100, 100}));
    const Bytes budget = claiming(8192, 8192);
    ImageResult atBudget = ImageCodec::decode(budget.data(), budget.size(), DecodeLimit{64, 64});
    EXPECT_NE(atBudget.error, "JPEG picture too large");
}
