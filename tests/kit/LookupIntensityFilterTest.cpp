/*
 * Checks recolouring by lookup picture on still pictures, on the frames of a playing movie and as
 * colour cubes. The lookup pictures and the small fixture are drawn pixel by pixel here, so the
 * result wanted for a colour can be computed with a plain function. Still results go through
 * expectPixels, which applies that function to the input and compares straight colours. The movie
 * test writes its own clip, sends it through the filter into a frame log and compares the logged
 * colours afterwards. Tests that expect log lines swap the global log sink and put the old one
 * back before they end.
 */
#include <gtest/gtest.h>

#include <cairo.h>

#include <cmath>
#include <functional>
#include <future>
#include <string>
#include <vector>

#include "kit/CIFilterLUT.h"
#include "kit/LookupIntensityFilter.h"
#include "platform/foundation/Log.h"
#include "platform/graphics/Image.h"
#include "platform/imaging/MovieSource.h"
#include "platform/media/AssetWriter.h"
#include "tests/support/AppTest.h"
#include "tests/support/TestColors.h"

namespace {

using graphics::Color;
using graphics::Image;
using graphics::ImagePtr;
using velta::CIFilterLUT;
using velta::LookupIntensityFilter;

using testsupport::level;

// A 512 x 512 lookup picture: tile q holds blue level q, red across, green
// down; `map` gives the stored colour for (r, g, b) in 0..1.
ImagePtr lookupPicture(const std::function<Color(double, double, double)>& map) {
    auto img = Image::create(512, 512);
    // Cairo wants a flush before its pixels are written directly and a dirty mark afterwards;
    // without the mark it may go on using what it had cached.
    cairo_surface_flush(img->surface());
    for (int py = 0; py < 512; ++py)
        for (int px = 0; px < 512; ++px) {
            // Tiles count left to right, then down, eight to a row. Pixel (70, 130) lies in tile 2
            // * 8 + 1 = 17, at red step 6 and green step 2 of 63.
            const int q = (py / 64) * 8 + px / 64;
            Color c = map((px % 64) / 63.0, (py % 64) / 63.0, q / 63.0);
            // Alpha is written as opaque whatever the map returns, so a table can change only red,
            // green and blue.
            img->row(py)[px] = 0xff000000u | uint32_t(level(c.r)) << 16 | uint32_t(level(c.g)) << 8 | uint32_t(level(c.b));
        }
    img->markDirty();
    return img;
}

ImagePtr identityTable() { return lookupPicture([](double r, double g, double b) { return Color::rgba(r, g, b); }); }
ImagePtr invertingTable() {
    return lookupPicture([](double r, double g, double b) { return Color::rgba(1 - r, 1 - g, 1 - b); });
}

// Eight colours, half of them partly transparent, in a 4 x 2 picture.
ImagePtr fixture() {
    const Color colours[8] = {Color::rgba(0.9, 0.1, 0.2),       Color::rgba(0.2, 0.8, 0.4),
                              Color::rgba(0.1, 0.3, 0.95),      Color::rgba(0.5, 0.5, 0.5),
                              Color::rgba(1, 1, 0, 0.5),        Color::rgba(0.3, 0.6, 0.9, 0.8),
                              Color::rgba(0.05, 0.05, 0.05, 1), Color::rgba(0.7, 0.2, 0.6, 0.6)};
    auto img = Image::create(4, 2);
    for (int i = 0; i < 8; ++i) {
        const Color& c = colours[i];
        // Pixels are stored with the colour already multiplied by alpha, so half-transparent
        // yellow has its red and green at about half range. Entry 5 goes to row 1, column 1.
        img->row(i / 4)[i % 4] = uint32_t(level(c.a)) << 24 | uint32_t(level(c.r * c.a)) << 16 |
                                 uint32_t(level(c.g * c.a)) << 8 | uint32_t(level(c.b * c.a));
    }
    img->markDirty();
    return img;
}

// Compares straight colours pixel by pixel; `expected` maps an input colour.
void expectPixels(const Image& out, const Image& in, const std::function<Color(Color)>& expected, int tolerance) {
    // A size mismatch ends this helper before it reads outside the smaller picture. It does not
    // end the calling test, which goes on after the call.
    ASSERT_EQ(out.pixelWidth(), in.pixelWidth());
    ASSERT_EQ(out.pixelHeight(), in.pixelHeight());
    for (int y = 0; y < in.pixelHeight(); ++y)
        for (int x = 0; x < in.pixelWidth(); ++x) {
            // The wanted colour is worked out from the input's own stored pixel, so the rounding
            // made when the input was drawn is on both sides and cancels out.
            const Color want = expected(in.colorAt(x, y)), got = out.colorAt(x, y);
            // Straight colours of a half-transparent pixel carry the 8-bit rounding doubled.
            const int slack = want.a < 0.99 ? tolerance + 2 : tolerance;
            EXPECT_NEAR(level(got.r), level(want.r), slack) << "red at " << x << "," << y;
            EXPECT_NEAR(level(got.g), level(want.g), slack) << "green at " << x << "," << y;
            EXPECT_NEAR(level(got.b), level(want.b), slack) << "blue at " << x << "," << y;
            // Alpha gets no tolerance at all: recolouring must leave it exactly as it was.
            EXPECT_EQ(level(got.a), level(want.a)) << "alpha at " << x << "," << y;
        }
}

// Runs each table and strength over the same fixture. Intensity 0 is held to tolerance 0, while
// cases that go through the table may differ by one level of rounding; translucent pixels get the
// extra slack of expectPixels on top.
TEST(LookupIntensityFilterTest, IntensityMixesTheInputWithItsLookedUpColour) {
    const auto input = fixture();
    struct Case {
        const char* name;
        ImagePtr table;
        double intensity;
        std::function<Color(Color)> expected;
        int tolerance;
    };
    const Case cases[] = {
        {"identity lookup, full", identityTable(), 1, [](Color c) { return c; }, 1},
        {"inverting lookup, none", invertingTable(), 0, [](Color c) { return c; }, 0},
        {"inverting lookup, full", invertingTable(), 1, [](Color c) { return Color::rgba(1 - c.r, 1 - c.g, 1 - c.b, c.a); }, 1},
        {"inverting lookup, quarter", invertingTable(), 0.25,
         [](Color c) {
             // A quarter of the way from v to its inverse 1 - v. For v = 0.9 this is 0.9 + (0.1 -
             // 0.9) * 0.25 = 0.7.
             auto mix = [](double v) { return v + (1 - v - v) * 0.25; };
             return Color::rgba(mix(c.r), mix(c.g), mix(c.b), c.a);
         },
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto filter = LookupIntensityFilter::initWithImage(c.table, c.intensity);
        ASSERT_TRUE(filter);
        // The table has to be accepted first; a refused one passes pictures through unchanged,
        // which would satisfy the identity and zero-intensity cases for the wrong reason.
        EXPECT_TRUE(filter->hasUsableLookupImage());
        auto out = filter->imageByFilteringImage(input);
        ASSERT_TRUE(out);
        EXPECT_NE(out, input) << "a new picture, never the input itself";
        expectPixels(*out, *input, c.expected, c.tolerance);
    }
}

// Uses one filter throughout, so each picture shows the intensity set just before it and nothing
// kept from an earlier call.
TEST(LookupIntensityFilterTest, IntensityChangesTakeEffectOnTheNextPicture) {
    const auto input = fixture();
    auto filter = LookupIntensityFilter::initWithImage(invertingTable(), 1);
    // Kept as the reference for full strength; the clamped value at the end has to reproduce it
    // exactly.
    auto full = filter->imageByFilteringImage(input);
    filter->changeFilterIntensity(0);
    EXPECT_EQ(filter->intensity(), 0);
    expectPixels(*filter->imageByFilteringImage(input), *input, [](Color c) { return c; }, 0);
    filter->changeFilterIntensity(std::nan(""));
    EXPECT_EQ(filter->intensity(), 0) << "a value that is not a number leaves the intensity as it was";
    filter->changeFilterIntensity(7);
    EXPECT_EQ(filter->intensity(), 1) << "clamped to 0..1";
    // Here the earlier full-strength result takes the place of the input, and the identity
    // function asks for equal pixels.
    expectPixels(*filter->imageByFilteringImage(input), *full, [](Color c) { return c; }, 0);
}

TEST(LookupIntensityFilterTest, ALookupPictureOfTheWrongSizeIsRefusedAndPicturesPassUnchanged) {
    std::vector<std::string> lines;
    // The sink writes into a local vector, so it must be taken out again before this function can
    // return.
    auto previous = foundation::setLogSink([&](std::string_view line) { lines.emplace_back(line); });
    auto filter = LookupIntensityFilter::initWithImage(Image::filled(100, 100, Color::rgba(1, 0, 0)), 1);
    const auto input = fixture();
    // The null check replaces an assertion, because an assertion failing here would leave the test
    // with its sink still installed.
    auto out = filter ? filter->imageByFilteringImage(input) : nullptr;
    // From here on assertions may end the test early, since the log no longer points at the local
    // vector.
    foundation::setLogSink(previous);
    ASSERT_TRUE(filter);
    EXPECT_FALSE(filter->hasUsableLookupImage());
    ASSERT_TRUE(out);
    expectPixels(*out, *input, [](Color c) { return c; }, 0);
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.front().find("refused"), std::string::npos) << lines.front();
    EXPECT_FALSE(LookupIntensityFilter::initWithImage(nullptr, 1)) << "no lookup picture, no filter";
}

// ---- As a stage of a movie chain

class FrameLog : public imaging::Input {
public:
    // Keeps one colour per frame, taken from the middle of the picture, away from the edges. A
    // frame that gives no picture records a failure and adds no entry, so the count then falls
    // behind.
    void receiveFrame(const imaging::Frame& frame, int) override {
        auto picture = frame.materialize();
        ASSERT_TRUE(picture);
        colours.push_back(picture->colorAt(picture->pixelWidth() / 2, picture->pixelHeight() / 2));
        // Called after the colour is stored, so the count includes this frame and the first call
        // gets 1.
        if (onFrame) onFrame(static_cast<int>(colours.size()));
    }
    std::vector<Color> colours;
    std::function<void(int count)> onFrame;
};

// Adds to the app fixture a writer for short clips whose frames can be told apart by colour. Only
// red changes with the frame number, so a frame out of place shows as a wrong red level.
class LookupIntensityMovieTest : public testsupport::AppTest {
protected:
    // Frame i is red 20 i, green 200, blue 40.
    static Color frameColour(int i) { return Color::rgba(20 * i / 255.0, 200 / 255.0, 40 / 255.0); }
    std::string writeMovie(int frames) {
        auto path = (tempDir_ / "frames.mov").string();
        auto writer = media::AssetWriter::create(path, media::FileType::QuickTimeMovie);
        // Without a writer the path comes back with no finished movie behind it, and the caller
        // has to notice that when it starts the source.
        if (!writer) return path;
        media::VideoSettings settings;
        settings.width = 32;
        settings.height = 32;
        settings.preset = "ultrafast";
        writer->setVideoSettings(settings);
        media::PixelBufferAdaptor adaptor(writer);
        writer->startWriting();
        // Frame i is stamped i/30 of a second, so eight frames are stamped from 0 to 7/30.
        for (int i = 0; i < frames; ++i) adaptor.appendImage(*Image::filled(32, 32, frameColour(i)), media::Time(i, 30));
        writer->markAsFinished();
        std::promise<void> done;
        writer->finishWriting([&] { done.set_value(); });
        // Blocks until the file is complete, so the returned path can be opened at once. The
        // callback refers to the local promise, which must therefore outlive it. As this thread is
        // blocked, the callback has to come inline or from another thread.
        done.get_future().wait();
        return path;
    }
};

// Frames travel from the source through the filter to the log, and the log's callback changes the
// filter in the middle of playback.
TEST_F(LookupIntensityMovieTest, RecoloursEveryFrameAndTakesALiveIntensityChange) {
    auto source = imaging::MovieSource::createWithPath(writeMovie(8));
    auto filter = LookupIntensityFilter::initWithImage(invertingTable(), 1);
    auto log = std::make_shared<FrameLog>();
    source->addTarget(filter);
    filter->addTarget(log);
    // The editor's slider moves to 0 while the movie plays, after frame 4.
    log->onFrame = [&](int count) {
        // The fourth logged frame has index 3, so indexes 0 to 3 are inverted and index 4 is the
        // first one left alone. This relies on each frame reaching the log before the filter takes
        // the next.
        if (count == 4) filter->changeFilterIntensity(0);
    };
    bool finished = false;
    source->completionBlock = [&](bool) { finished = true; };
    ASSERT_TRUE(source->startProcessing()) << source->error();
    // The source reports its end through the completion block, so the loop is run until that flag
    // is set.
    ASSERT_TRUE(loop().runUntil([&] { return finished; }));
    ASSERT_EQ(log->colours.size(), 8u);
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        const Color in = frameColour(i), got = log->colours[i];
        // Frame 2 goes in as levels 40, 200, 40 and is wanted as 215, 55, 215. From index 4 on the
        // input colour itself is wanted.
        const Color want = i < 4 ? Color::rgba(1 - in.r, 1 - in.g, 1 - in.b) : in;
        // The movie's own compression moves colours by a few levels.
        EXPECT_NEAR(level(got.r), level(want.r), 6);
        EXPECT_NEAR(level(got.g), level(want.g), 6);
        EXPECT_NEAR(level(got.b), level(want.b), 6);
    }
}

// ---- Colour cubes from lookup pictures

TEST(CIFilterLUTTest, CubeEntriesFollowTheTileLayout) {
    // d = 2: two tiles side by side (2 columns x 1 row = 2 tiles), 4 x 2 pixels.
    auto picture = Image::create(4, 2);
    // Red is ten times the pixel's number, from 0 to 70, so each cube entry tells which pixel it
    // came from. Green is 2 and blue is 3 throughout, which shows up swapped channels.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) picture->row(y)[x] = 0xff000000u | uint32_t(10 * (y * 4 + x)) << 16 | 0x0203u;
    picture->markDirty();
    auto cube = CIFilterLUT::cubeDataWithLUTImage(*picture, 2);
    ASSERT_TRUE(cube);
    // Two steps for each of the three colours make eight entries of four floats, 32 in all.
    ASSERT_EQ(cube->size(), 2u * 2 * 2 * 4);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) {
            const int tile = x / 2, red = x % 2, green = y;
            // Red runs fastest, then green, and the tile, which is blue, slowest. Pixel (3, 1) is
            // tile 1, red 1, green 1 and goes to entry (1 * 2 + 1) * 2 + 1 = 7; pixel (2, 0) goes
            // to entry 4.
            const size_t entry = (static_cast<size_t>(tile) * 2 + green) * 2 + red;
            SCOPED_TRACE(entry);
            EXPECT_FLOAT_EQ((*cube)[entry * 4], 10 * (y * 4 + x) / 255.0f);
            EXPECT_FLOAT_EQ((*cube)[entry * 4 + 1], 2 / 255.0f);
            EXPECT_FLOAT_EQ((*cube)[entry * 4 + 2], 3 / 255.0f);
            EXPECT_FLOAT_EQ((*cube)[entry * 4 + 3], 1.0f);
        }
}

// Takes the same identity table through the cube path at its full dimension of 64; one level of
// rounding is allowed.
TEST(CIFilterLUTTest, AnIdentityTableMakesACubeThatKeepsColours) {
    auto filter = CIFilterLUT::filterWithLUTImage(*identityTable(), 64);
    ASSERT_TRUE(filter);
    EXPECT_EQ(filter->name(), "CIColorCube");
    const auto input = fixture();
    filter->setValue("inputImage", input);
    auto out = filter->outputImage();
    ASSERT_TRUE(out);
    expectPixels(*out, *input, [](Color c) { return c; }, 1);
}

TEST(CIFilterLUTTest, SizesThatDoNotFitTheDimensionAreInvalid) {
    std::vector<std::string> lines;
    auto previous = foundation::setLogSink([&](std::string_view line) { lines.emplace_back(line); });
    // The cases below hold bare pointers, so both pictures are kept alive by these locals until
    // the loop is over.
    const auto table = identityTable();
    const auto odd = Image::filled(100, 64, Color::black());
    struct Case {
        const Image* picture;
        int dimension;
    };
    // 512 / 32 = 16 columns x 16 rows is not 32 tiles; 100 is not a multiple
    // of 64; a dimension of 0 or less fits nothing.
    const Case cases[] = {{table.get(), 32}, {odd.get(), 64}, {table.get(), 0}, {table.get(), -8}};
    for (const auto& c : cases) {
        lines.clear();
        EXPECT_FALSE(CIFilterLUT::filterWithLUTImage(*c.picture, c.dimension)) << c.dimension;
        // Comparing the whole vector asks for exactly one line per refusal, which is why it is
        // emptied before each case.
        EXPECT_EQ(lines, std::vector<std::string>{"Invalid colorLUT"}) << c.dimension;
    }
    foundation::setLogSink(previous);
    EXPECT_FALSE(CIFilterLUT::filterWithLUT("NoSuchLookupPicture", 64)) << "no picture of that name";
}

}  // namespace
