// Saving a finished sticker: a PNG with its transparency under a fresh
// random name, and a checked write.

#include "tools/effects/CustomStickerFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <regex>
#include <set>

#include "platform/graphics/ImageCodec.h"
#include "tests/support/TempDir.h"

namespace velta {
namespace {

namespace fs = std::filesystem;

// An opaque red square covers 3 to 6 in both directions, and the border around it stays
// transparent. The tests rely on (0, 0) lying outside the square and (5, 5) inside it.
graphics::ImagePtr sticker() {
    auto picture = graphics::Image::create(10, 10);
    for (int y = 3; y < 7; ++y)
        for (int x = 3; x < 7; ++x) picture->row(y)[x] = 0xFFFF0000u;
    // The pixels were written straight through row(), so the picture has to be told that they
    // changed.
    picture->markDirty();
    return picture;
}

TEST(CustomStickerFileTest, WritesAPngWithTransparencyUnderANewRandomName) {
    testsupport::TempDir dir;
    const fs::path folder = dir.path() / "CUSTOM STICKER";
    fs::create_directories(folder);
    // A set drops duplicates, so three entries at the end mean that three different names were
    // given.
    std::set<fs::path> names;
    for (int i = 0; i < 3; ++i) {
        auto written = CustomStickerFile::save(*sticker(), folder);
        ASSERT_TRUE(written);
        EXPECT_EQ(written->parent_path(), folder);
        EXPECT_TRUE(std::regex_match(written->filename().string(), std::regex("customSticker_[a-zA-Z]{8}\\.png")))
            << *written;
        names.insert(*written);
        // Decoding the written file shows that the alpha survived the trip through PNG.
        auto back = graphics::ImageCodec::decodeFile(*written);
        ASSERT_TRUE(back) << back.error;
        EXPECT_EQ(back.image->colorAt(0, 0).a, 0);
        EXPECT_EQ(back.image->colorAt(5, 5), graphics::Color::rgba(1, 0, 0));
    }
    EXPECT_EQ(names.size(), 3u) << "every save is a new file";
}

TEST(CustomStickerFileTest, AFolderThatCannotBeWrittenGivesNothing) {
    testsupport::TempDir dir;
    // Read-only (when the rights of the runner honour it).
    const fs::path readOnly = dir.path() / "locked";
    fs::create_directories(readOnly);
    ::chmod(readOnly.c_str(), 0555);
    // A user such as root can write here despite the mode, so the check runs only where the folder
    // really refuses.
    if (::access(readOnly.c_str(), W_OK) != 0) {
        EXPECT_FALSE(CustomStickerFile::save(*sticker(), readOnly));
        // A failed save must not leave a partial file behind.
        EXPECT_TRUE(fs::is_empty(readOnly));
    }
    ::chmod(readOnly.c_str(), 0755);
    // A file where the folder should be, a missing folder, an empty picture.
    const fs::path file = dir.path() / "not a folder";
    std::ofstream(file) << "x";
    EXPECT_FALSE(CustomStickerFile::save(*sticker(), file));
    EXPECT_FALSE(CustomStickerFile::save(*sticker(), dir.path() / "missing"));
    EXPECT_FALSE(fs::exists(dir.path() / "missing"));
    // This folder can be written, so the refusal comes from the empty picture alone.
    EXPECT_FALSE(CustomStickerFile::save(*graphics::Image::empty(), dir.path()));
}

}  // namespace
}  // namespace velta
