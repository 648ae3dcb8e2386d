// The cut-out creator as a person reaches it in the real program: from the
// more-tools tile with a picked photo, a heart cut saved into the custom
// stickers (and refused with an error when that folder cannot be written),
// and the lasso's Save, enabled by a loop and not by a tap.

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <string>

#include "platform/graphics/Image.h"
#include "platform/graphics/ImageCodec.h"
#include "tests/devtools/WalkFixture.h"

namespace {

using StickerCreatorWalkTest = walktest::WalkFixture;
namespace fs = std::filesystem;

// From a fresh start to the creator on `photo`, its one-time hint closed.
std::string creatorOn(const fs::path& photo) {
    return walktest::kStartUp + "tap \"More Tools\"\nwait-for Home/HomeViewController\nwait 2\n"
           "tap \"Cutout Tool\"\nwait 2\ntap \"Let's try\"\nwait 2\n"
           "pick " + photo.string() + "\n"
           // the one-time hint shows once the picker has gone
           "wait-for Image/StickerCreatorInstructionViewController\nwait 2\n"
           "tap \"Let me try !\"\n"
           "wait-for Image/StickerCreatorViewController\nwait 2\n";
}

// A loop of twelve points around the middle of the lasso area.
std::string loopAroundCentre() {
    std::string step = "trace";
    for (int i = 0; i <= 12; ++i) {
        const double a = 2 * M_PI * i / 12;
        step += " " + std::to_string(195 + 70 * std::cos(a)) + " " + std::to_string(405 + 70 * std::sin(a));
    }
    return step + "\n";
}

class StickerCreatorWalk : public StickerCreatorWalkTest {
protected:
    fs::path writePhoto() {
        fs::create_directories(pictures());
        const fs::path file = pictures() / "flower.jpg";
        auto picture = graphics::Image::create(600, 800);
        for (int y = 0; y < 800; ++y)
            for (int x = 0; x < 600; ++x) picture->row(y)[x] = 0xFF000000u | uint32_t(x * 255 / 600) << 16 | 0x80u;
        picture->markDirty();
        EXPECT_TRUE(graphics::ImageCodec::writeJPEG(*picture, file, 0.95));
        return file;
    }
    std::vector<fs::path> customStickers(int run) const {
        std::vector<fs::path> files;
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(container(run) / "Documents" / "CUSTOM STICKER", ec))
            files.push_back(entry.path());
        return files;
    }
};

TEST_F(StickerCreatorWalk, AHeartCutIsSavedAsACustomStickerWithAWhiteRim) {
    const std::string script = creatorOn(writePhoto()) +
                               "tap \"NewClipping12\"\nwait 2\n"
                               "tap \"Save\"\nwait-for Image/StickerDisplayViewController\nwait 2\n"
                               "expect \"Outline Width\"\n"
                               "tap \"Save\"\nwait-for-title \"Sticker Saved.\"\n"
                               "wait-for Image/StickerCreatorViewController\n";
    auto run = walk({}, script);
    ASSERT_EQ(run.status, 0) << run.errors;
    auto files = customStickers(1);
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].extension(), ".png");
    auto sticker = decode(files[0]);
    ASSERT_TRUE(sticker);
    for (auto [fx, fy] : {std::pair{0.0, 0.0}, {0.999, 0.0}, {0.0, 0.999}, {0.999, 0.999}})
        EXPECT_EQ(at(*sticker, fx, fy).a, 0) << fx << "," << fy;
    EXPECT_EQ(at(*sticker, 0.5, 0.5).a, 1) << "opaque centre";
    // Up from the bottom edge in the middle, the first thing drawn is the
    // rim around the heart's tip: white.
    const int x = sticker->pixelWidth() / 2;
    int y = sticker->pixelHeight() - 1;
    while (y > 0 && sticker->colorAt(x, y).a < 0.5) --y;
    ASSERT_GT(y, sticker->pixelHeight() / 2);
    EXPECT_EQ(distance(sticker->colorAt(x, y), graphics::Color::whiteColor()), 0);
    EXPECT_EQ(distance(sticker->colorAt(x, y - 3), graphics::Color::whiteColor()), 0);
}

TEST_F(StickerCreatorWalk, AFolderThatCannotBeWrittenGivesAnErrorAndNoSavedText) {
    // The folder read-only; where the runner's rights ignore that, a file
    // in its place, which no sticker can be written into either.
    const fs::path locked = container(1) / "Documents" / "CUSTOM STICKER";
    fs::create_directories(locked);
    ::chmod(locked.c_str(), 0555);
    if (::access(locked.c_str(), W_OK) == 0) {
        fs::remove_all(locked);
        std::ofstream(locked) << "in the way";
    }
    const std::string script = creatorOn(writePhoto()) +
                               "tap \"NewClipping12\"\nwait 2\n"
                               "tap \"Save\"\nwait-for Image/StickerDisplayViewController\nwait 2\n"
                               "tap \"Save\"\nwait-for-title \"Error!\"\n"
                               "expect-absent \"Sticker Saved.\"\n"
                               "wait-for Image/StickerDisplayViewController\n";
    auto run = walk({}, script);
    ::chmod(locked.c_str(), 0755);
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_TRUE(customStickers(1).empty());
}

TEST_F(StickerCreatorWalk, ALoopEnablesSaveAndATapDoesNot) {
    const fs::path photo = writePhoto();
    // A tap: Save stays disabled, the creator stays.
    auto tapRun = walk({}, creatorOn(photo) + "tap-at 195 405\nwait 1\ntap \"Save\"\nwait 2\n"
                                              "expect \"free hand cut\"\nexpect-absent \"Outline Width\"\n"
                                              "wait-for Image/StickerCreatorViewController\n");
    ASSERT_EQ(tapRun.status, 0) << tapRun.errors;
    // A loop around the centre: Save leads on to the display step.
    auto loopRun = walk({}, creatorOn(photo) + loopAroundCentre() + "wait 1\ntap \"Save\"\n"
                                               "wait-for Image/StickerDisplayViewController\nwait 1\n"
                                               "expect \"Outline Width\"\n");
    ASSERT_EQ(loopRun.status, 0) << loopRun.errors;
}

}  // namespace
