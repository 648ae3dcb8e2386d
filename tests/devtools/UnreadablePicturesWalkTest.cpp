// Pictures the app cannot read, picked as a person would: a truncated JPEG,
// a PNG whose header claims 30000 x 30000 and a JPEG whose header claims
// 65500 x 65500. "Edit Photo" and the grid split name the picture and stay
// on the picker until a readable one is picked; a photo collage with one
// broken photo opens with the others, says which one failed and saves.

#include "platform/graphics/Image.h"
#include "platform/graphics/ImageCodec.h"
#include "tests/devtools/WalkFixture.h"
#include "tests/support/HostilePictures.h"

namespace {

namespace fs = std::filesystem;
using graphics::Color;

// Each test runs on the same five files: three broken pictures and two readable ones, red and
// blue. The path helpers only build names; SetUp puts the files there before a walk starts.
class UnreadablePicturesWalkTest : public walktest::WalkFixture {
protected:
    void SetUp() override {
        fs::create_directories(pictures());
        const auto jpeg = graphics::ImageCodec::encodeJPEG(*graphics::Image::filled(400, 300, kRed), 0.9).bytes;
        const auto png = graphics::ImageCodec::encodePNG(*graphics::Image::filled(40, 30, kRed)).bytes;
        const std::string jpegBytes(jpeg.begin(), jpeg.end()), pngBytes(png.begin(), png.end());
        // Half of the bytes keeps the start of a valid JPEG and loses its end.
        write(truncated(), jpegBytes.substr(0, jpegBytes.size() / 2));
        // The data is that of a 40 x 30 picture, while the claimed size is 900 million pixels,
        // about 3.6 GB at four bytes each.
        write(huge(), testsupport::pngClaiming(pngBytes, 30000, 30000));
        // 65500 x 65500 is 4,290,250,000 pixels, just below 2^32, and each side still fits the
        // 16-bit size field of a JPEG.
        write(giant(), testsupport::jpegClaiming(jpegBytes, 65500, 65500));
        write(red(), jpegBytes);
        const auto blueJpeg = graphics::ImageCodec::encodeJPEG(*graphics::Image::filled(400, 300, kBlue), 0.9).bytes;
        write(blue(), std::string(blueJpeg.begin(), blueJpeg.end()));
    }
    // The stream is a temporary, so the file is flushed and closed by the end of the statement,
    // before the program under test can open it.
    static void write(const fs::path& file, const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }
    fs::path truncated() const { return pictures() / "truncated.jpg"; }
    fs::path huge() const { return pictures() / "huge.png"; }
    fs::path giant() const { return pictures() / "giant.jpg"; }
    fs::path red() const { return pictures() / "red.jpg"; }
    fs::path blue() const { return pictures() / "blue.jpg"; }
    // A broken pick: the picture is named and the picker stays.
    static std::string pickUnreadable(const fs::path& file, const std::string& picker) {
        // The pick takes the whole path but the message is matched on the file name alone. The
        // doubled escapes leave \" in the script, which puts quotation marks around the name
        // inside a quoted title.
        return "pick " + file.string() + "\n"
               "wait-for-title \"The picture \\\"" + file.filename().string() + "\\\" could not be read.\"\n"
               "wait-for " + picker + "\nwait 4\n";
    }

    const Color kRed = Color::rgba(1, 0, 0), kBlue = Color::rgba(0, 0, 1);
    const std::string kPicker = "TavorinMediaPicker/TavorinMediaPickerController";
};

// All three broken files are picked in one run, so the picker has to stay usable after each
// refusal before red.jpg opens the editor. The script's waits carry the checks; the test itself
// looks only at the exit status.
TEST_F(UnreadablePicturesWalkTest, EditPhotoNamesEachUnreadablePickAndOpensTheReadableOne) {
    auto run = walk({}, walktest::kStartUp + "tap \"Edit Photo\"\nwait 2\n" + pickUnreadable(truncated(), kPicker) +
                            pickUnreadable(huge(), kPicker) + pickUnreadable(giant(), kPicker) +
                            "pick " + red().string() + "\nwait-for Image/ImageEditorViewController\n");
    ASSERT_EQ(run.status, 0) << run.errors;
}

TEST_F(UnreadablePicturesWalkTest, TheGridSplitNamesAnUnreadablePickAndOpensTheReadableOne) {
    auto run = walk({}, walktest::kToMoreTools + "tap \"Grids Tool\"\nwait 2\ntap \"Let's try\"\nwait 2\n" +
                            pickUnreadable(truncated(), kPicker) + "pick " + red().string() +
                            "\nwait-for Tools/ImageCutViewController\n");
    ASSERT_EQ(run.status, 0) << run.errors;
}

// The broken photo is picked between the two good ones, so the blue one after it shows that
// loading goes on past a failure. Three picks with one unreadable must give Cell 1 and Cell 2 but
// no Cell 3.
TEST_F(UnreadablePicturesWalkTest, APhotoCollageOpensWithTheReadablePhotosNamesTheBrokenOneAndSaves) {
    auto run = walk({}, walktest::kStartUp +
                            "tap \"Collage\"\n"
                            "wait-for FreeCollage/CollageImageSelectionViewController\nwait 1\n"
                            "pick " + red().string() + " " + truncated().string() + " " + blue().string() + "\n"
                            "wait 1\n"
                            "tap \"Layout 2\"\n"
                            "wait-for FreeCollage/VideoCollageViewController\n"
                            "wait-for-title \"The picture \\\"truncated.jpg\\\" could not be read.\"\n"
                            "wait 4\n"
                            "expect \"Cell 1\"\nexpect \"Cell 2\"\nexpect-absent \"Cell 3\"\n"
                            "tap \"Save\"\n"
                            "wait-for Comman/ShareViewController\n"
                            "wait 3\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    auto files = albumFiles();
    ASSERT_EQ(files.size(), 1u) << run.errors;
    auto saved = decode(files[0]);
    ASSERT_TRUE(saved);
    // From here on these counters hide the fixture's red() and blue() paths.
    int red = 0, blue = 0;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            // Samples the middle of each square in an 8 x 8 grid, from 0.0625 to 0.9375 of each
            // side, so the test needn't know where the layout puts its cells.
            const Color c = at(*saved, (x + 0.5) / 8, (y + 0.5) / 8);
            // Adds 1 for a sample close to the colour; the margin allows for JPEG loss in the
            // source photos.
            red += distance(c, kRed) < 40;
            blue += distance(c, kBlue) < 40;
        }
    EXPECT_GT(red, 0) << "the first photo is in the collage";
    EXPECT_GT(blue, 0) << "the third photo is in the collage";
}

}  // namespace
