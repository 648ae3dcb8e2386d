// The selfie camera in the real app, opened by name through velta-walk,
// its camera reading a test movie (the "cameraSource" setting): with save
// mode on, "layout_2" chosen from the options bar and two captures, the
// album gets one picture holding both shots side by side.

#include <future>
#include <string>

#include "platform/media/AssetWriter.h"
#include "tests/devtools/WalkFixture.h"

namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 180, kHeight = 320;

// Blue on the left, yellow on the right, for half a second.
fs::path writeMovie(const fs::path& path) {
    auto writer = media::AssetWriter::create(path.string(), media::FileType::QuickTimeMovie);
    if (!writer) return path;
    media::VideoSettings settings;
    settings.width = kWidth;
    settings.height = kHeight;
    settings.preset = "ultrafast";
    writer->setVideoSettings(settings);
    media::PixelBufferAdaptor adaptor(writer);
    writer->startWriting();
    auto frame = graphics::Image::filled(kWidth, kHeight, graphics::Color::rgba(1, 1, 0));
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth / 2; ++x) frame->row(y)[x] = 0xff0000ffu;
    frame->markDirty();
    for (int i = 0; i < 15; ++i) adaptor.appendImage(*frame, media::Time(i, 30));
    writer->markAsFinished();
    std::promise<void> done;
    writer->finishWriting([&] { done.set_value(); });
    done.get_future().wait();
    return path;
}

class SelfieCameraWalkTest : public walktest::WalkFixture {};

TEST_F(SelfieCameraWalkTest, TwoShotsOfTheSideBySideLayoutMakeOneAlbumPicture) {
    auto movie = writeMovie(dir_ / "camera.mov");
    ASSERT_TRUE(fs::exists(movie));
    fs::create_directories(preferences(1).parent_path());
    {
        foundation::UserDefaults defaults(preferences(1));
        ASSERT_TRUE(defaults.setBool("saveImageToGalleryStatus", true));
        ASSERT_TRUE(defaults.setBool("InstructionSelfieCam", true));
        ASSERT_TRUE(defaults.synchronize());
    }
    auto run = walk({"--grant-photo-access", "--open", "Camera/NewCameraViewController"},
                    "wait 1\n"
                    "tap \"Settings\"\nwait 1\n"
                    "tap \"ic1\"\nwait 1\n"
                    "tap \"layout_2\"\nwait 1\n"
                    "tap \"Close Layouts\"\nwait 1\n"
                    "tap \"Capture\"\nwait 1\n"
                    "tap \"Capture\"\nwait 2\n",
                    "{\"cameraSource\": \"" + movie.string() + "\"}");
    ASSERT_EQ(run.status, 0) << run.errors;
    auto files = albumFiles();
    ASSERT_EQ(files.size(), 1u) << "one picture for the two shots";
    auto picture = decode(files[0]);
    ASSERT_TRUE(picture);
    // Each shot is the frame cut to 3:4 (180 x 240), two side by side.
    EXPECT_EQ(picture->pixelWidth(), 2 * kWidth);
    EXPECT_EQ(picture->pixelHeight(), kWidth * 4 / 3);
    const int y = picture->pixelHeight() / 2;
    for (int x : {20, kWidth - 20}) {
        SCOPED_TRACE(x);
        EXPECT_EQ(picture->row(y)[x] & 0xf0f0f0, picture->row(y)[x + kWidth] & 0xf0f0f0) << "both halves show a shot";
    }
    EXPECT_NE(picture->row(y)[20] & 0xf0f0f0, picture->row(y)[kWidth - 20] & 0xf0f0f0);
}

}  // namespace
