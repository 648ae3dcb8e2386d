// The mirror screen, the text card and the pattern maker reached the way a
// person reaches them in the real program, each ending on the share screen,
// which saves the finished picture into the album folder.

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/graphics/Image.h"
#include "platform/graphics/ImageCodec.h"
#include "tests/devtools/WalkFixture.h"

namespace {

namespace fs = std::filesystem;

class EffectsWalkTest : public walktest::WalkFixture {
protected:
    // A photo whose colour changes along both axes, so any mirror shows.
    fs::path writePhoto(int w, int h) {
        auto photo = graphics::Image::create(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                photo->row(y)[x] = 0xFF000000u | uint32_t(30 + 200 * x / w) << 16 | uint32_t(30 + 200 * y / h) << 8 | 90;
        photo->markDirty();
        fs::create_directories(pictures());
        auto file = pictures() / "photo.png";
        EXPECT_TRUE(graphics::ImageCodec::writePNG(*photo, file));
        return file;
    }
    graphics::ImagePtr onlyAlbumPicture() {
        auto files = albumFiles();
        EXPECT_EQ(files.size(), 1u);
        if (files.size() != 1) return nullptr;
        return graphics::ImageCodec::decodeFile(files.front()).image;
    }
};

using walktest::kToMoreTools;

TEST_F(EffectsWalkTest, LeftMirrorFromTheMoreToolsScreenSavesTheMirroredPhoto) {
    const int w = 480, h = 320;
    auto photo = writePhoto(w, h);
    auto run = walk({},
                    kToMoreTools + "tap \"Mirror\"\nwait 2\ntap \"Let's try\"\nwait 2\n"
                                   "pick " + photo.string() + "\n"
                                   // the one-time hint shows once the picker has gone
                                   "wait-for Image/MirrorEffectInstructionViewController\nwait 2\n"
                                   "tap \"Let me try !\"\n"
                                   "wait-for Image/MirrorEffectViewController\nwait 2\n"
                                   "tap \"LeftMirror\"\nwait 1\n"
                                   "tap \"Done\"\n"
                                   "wait-for Comman/ShareViewController\n"
                                   "wait 10\n");  // the library writes on its own thread
    ASSERT_EQ(run.status, 0) << run.errors;
    auto saved = onlyAlbumPicture();
    ASSERT_TRUE(saved) << run.errors;
    EXPECT_EQ(saved->pixelWidth(), w);
    EXPECT_EQ(saved->pixelHeight(), h);
    // Left half mirrors right half (the album keeps a JPEG: allow its noise).
    double sum = 0;
    int samples = 0;
    for (int y = 4; y < saved->pixelHeight(); y += 9)
        for (int x = 2; x < saved->pixelWidth() / 2; x += 7) {
            const uint32_t a = saved->row(y)[x], b = saved->row(y)[saved->pixelWidth() - 1 - x];
            for (int shift : {0, 8, 16}) sum += std::abs(int(a >> shift & 255) - int(b >> shift & 255));
            samples += 3;
        }
    EXPECT_LT(sum / samples, 4.0);
    // It is the photo, not a blank: red rises towards the right edge.
    EXPECT_GT(int(saved->row(h / 2)[w - 5] >> 16 & 255), int(saved->row(h / 2)[w / 2 + 5] >> 16 & 255) + 40);
}

TEST_F(EffectsWalkTest, ThePatternMakerSavesAtTheQualitySize) {
    auto run = walk({},
                    kToMoreTools + "drag 330 300 60 300\nwait 2\n"
                                   "tap \"Pattern\"\nwait 2\ntap \"Let's try\"\n"
                                   "wait-for Tools/CustomBgViewController\nwait 2\n"
                                   "tap \"Ratio\"\nwait 2\ntap \"2:1\"\nwait 2\n"
                                   "tap \"Save\"\n"
                                   "wait-for Comman/ShareViewController\n"
                                   "wait 10\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    auto saved = onlyAlbumPicture();
    ASSERT_TRUE(saved) << run.errors;
    // The default quality is 2: 2048 pixels on the longer side, at 2:1.
    EXPECT_NEAR(std::max(saved->pixelWidth(), saved->pixelHeight()), 2048, 1);
    EXPECT_NEAR(double(saved->pixelWidth()) / saved->pixelHeight(), 2.0, 0.01);
}

TEST_F(EffectsWalkTest, TheTextCardSavesThreeTimesItsLabelWithThePhotoInTheLetters) {
    auto run = walk({"--grant-photo-access", "--open", "Tools/PhotoTextViewController"},
                    "wait-for Tools/PhotoTextViewController\nwait 2\n"
                    "type \"HELLO\"\nwait 1\n"
                    "tap \"Save\"\n"
                    "wait-for Comman/ShareViewController\nwait 2\n"
                    "tap \"Save\"\n"  // the share screen's own Save
                    "wait 10\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    auto saved = onlyAlbumPicture();
    ASSERT_TRUE(saved) << run.errors;
    // The label is 350 x 195 points on the default 390-point screen.
    EXPECT_EQ(saved->pixelWidth(), 1050);
    EXPECT_EQ(saved->pixelHeight(), 585);
    // A white band, and letters where the sample photo shows through.
    int band = 0, letters = 0;
    for (int y = 0; y < saved->pixelHeight(); y += 5)
        for (int x = 0; x < saved->pixelWidth(); x += 5) {
            const uint32_t p = saved->row(y)[x];
            const int r = p >> 16 & 255, g = p >> 8 & 255, b = p & 255;
            if (r > 245 && g > 245 && b > 245) ++band;
            else if (std::min({r, g, b}) < 200) ++letters;
        }
    EXPECT_GT(band, letters);
    EXPECT_GT(letters, 50);
}

}  // namespace
