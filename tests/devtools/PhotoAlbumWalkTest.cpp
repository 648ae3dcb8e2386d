// The photo album screen opened by name in the real app: it pages the
// pictures of the album folder Pictures/"Ridud Uvudar", and its Share
// opens the share screen on the shown picture without saving a copy.

#include <chrono>

#include "platform/foundation/FileUtil.h"
#include "platform/graphics/ImageCodec.h"
#include "tests/devtools/WalkFixture.h"

namespace {

namespace fs = std::filesystem;

// Runs the album screen on solid-colour pictures, so one pixel from the middle of a screenshot
// tells which picture is shown. Each test prepares the album folder first, then runs its whole
// script in one walk, and only afterwards decodes the screenshots that the script left in dir_.
class PhotoAlbumWalkTest : public walktest::WalkFixture {
protected:
    fs::path album() const { return dir_ / "home" / "Pictures" / "Ridud Uvudar"; }
    // A larger age, in seconds, makes an older photo. The ASSERTs here return from this helper
    // only, so the calling test runs on after a failure.
    void addPhoto(const std::string& name, graphics::Color color, int age) {
        fs::create_directories(album());
        auto png = graphics::ImageCodec::encodePNG(*graphics::Image::filled(600, 400, color));
        ASSERT_TRUE(png);
        ASSERT_TRUE(foundation::writeFileAtomically(
            album() / name, std::string_view(reinterpret_cast<const char*>(png.bytes.data()), png.bytes.size())));
        // Set after the write, because writing the file stamps it with the current time.
        fs::last_write_time(album() / name, fs::file_time_type::clock::now() - std::chrono::seconds(age));
    }
    // With the error code, a folder that can't be opened gives an empty iteration and a count of 0
    // instead of an exception. Subfolders add nothing.
    size_t albumCount() const {
        size_t n = 0;
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(album(), ec)) n += entry.is_regular_file();
        return n;
    }
    // Gives null when the file can't be decoded, so callers check the result before reading
    // pixels.
    graphics::ImagePtr shot(const fs::path& file) { return graphics::ImageCodec::decodeFile(file).image; }
    // The colour in the middle of a screenshot.
    static graphics::Color middle(const graphics::Image& image) {
        return image.colorAt(image.pixelWidth() / 2, image.pixelHeight() / 2);
    }
};

TEST_F(PhotoAlbumWalkTest, PagesTheAlbumAndSharesTheShownPicture) {
    // Green is 300 seconds old and blue 100, so newest first puts blue on the opening page and
    // green at "Thumbnail 2".
    addPhoto("older.png", graphics::Color::rgba(0, 1, 0), 300);
    addPhoto("newer.png", graphics::Color::rgba(0, 0, 1), 100);
    auto first = dir_ / "first.png", second = dir_ / "second.png", shared = dir_ / "shared.png";
    auto run = walk({"--grant-photo-access", "--open", "Comman/PhotoAlbumViewController"},
                    "wait-for Comman/PhotoAlbumViewController\n"
                    "wait 3\n"
                    "screenshot " + first.string() + "\n"
                    "tap \"Thumbnail 2\"\n"
                    "wait 3\n"
                    "screenshot " + second.string() + "\n"
                    "tap \"Share\"\n"
                    "wait-for Comman/ShareViewController\n"
                    "wait 3\n"  // longer than the automatic save's delay
                    "screenshot " + shared.string() + "\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    auto a = shot(first), b = shot(second), c = shot(shared);
    // The share screenshot only has to decode; its colours aren't compared.
    ASSERT_TRUE(a && b && c) << run.errors;
    EXPECT_EQ(middle(*a), graphics::Color::rgba(0, 0, 1)) << "the newest photo first";
    EXPECT_EQ(middle(*b), graphics::Color::rgba(0, 1, 0)) << "the thumbnail's photo";
    // Two files were written above, so a third would mean that sharing stored a copy.
    EXPECT_EQ(albumCount(), 2u) << "the shared picture is not saved again";
}

// addPhoto is not called here, so the test itself never creates the album folder.
TEST_F(PhotoAlbumWalkTest, WithoutTheAlbumTheScreenOpensEmpty) {
    auto empty = dir_ / "empty.png";
    auto run = walk({"--grant-photo-access", "--open", "Comman/PhotoAlbumViewController"},
                    "wait-for Comman/PhotoAlbumViewController\n"
                    "wait 2\n"
                    "tap \"Share\"\n"  // nothing to share: the screen stays
                    "wait 1\n"
                    "wait-for Comman/PhotoAlbumViewController\n"
                    "screenshot " + empty.string() + "\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    auto image = shot(empty);
    ASSERT_TRUE(image) << run.errors;
    // White in the middle means no picture is drawn there.
    EXPECT_EQ(middle(*image), graphics::Color::whiteColor());
}

}  // namespace
