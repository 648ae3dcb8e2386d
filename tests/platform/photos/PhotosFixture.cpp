/*
 * Prepares the folders and media files for the photo tests and undoes the process-wide settings
 * afterwards. Set-up points the shared library at the temporary folders, the write helpers encode
 * real pictures and movies into them, and openLibrary() reads them through the default index file.
 * The helpers that return a path use EXPECT, since ASSERT needs a void function.
 */
#include "tests/platform/photos/PhotosFixture.h"

#include <sys/stat.h>
#include <utime.h>

#include <future>

#include "platform/graphics/Image.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/media/AssetWriter.h"
#include "platform/photos/Authorization.h"

namespace photostest {

namespace fs = std::filesystem;

void PhotosTest::SetUp() {
    AppTest::SetUp();
    fs::create_directories(pictures());
    fs::create_directories(videos());
    photos::PhotoLibrary::setSharedFolders(photos::LibraryFolders{pictures(), videos()});
}

void PhotosTest::TearDown() {
    // The shared folders and the prompter are static state that outlives the fixture, so both are
    // cleared or the next test would inherit them.
    photos::PhotoLibrary::setSharedFolders(std::nullopt);
    photos::Authorization::setPrompter(nullptr);
    AppTest::TearDown();
}

std::shared_ptr<photos::PhotoLibrary> PhotosTest::openLibrary() {
    // Repeated calls use the same folders and index file, which is what lets tests compare two
    // libraries over one index.
    return photos::PhotoLibrary::open({pictures(), videos()}, photos::PhotoLibrary::defaultIndexFile());
}

fs::path PhotosTest::writeJpeg(const fs::path& path, int w, int h, graphics::Color color) {
    fs::create_directories(path.parent_path());
    auto image = graphics::Image::filled(w, h, color);
    EXPECT_TRUE(graphics::ImageCodec::writeJPEG(*image, path, 0.9));
    return path;
}

fs::path PhotosTest::writePng(const fs::path& path, int w, int h, graphics::Color color) {
    fs::create_directories(path.parent_path());
    auto image = graphics::Image::filled(w, h, color);
    EXPECT_TRUE(graphics::ImageCodec::writePNG(*image, path));
    return path;
}

fs::path PhotosTest::writeMovie(const fs::path& path, int w, int h, int frames) {
    fs::create_directories(path.parent_path());
    auto writer = media::AssetWriter::create(path.string(), media::FileType::QuickTimeMovie);
    EXPECT_TRUE(writer);
    if (!writer) return path;
    media::VideoSettings settings;
    settings.width = w;
    settings.height = h;
    settings.preset = "ultrafast";
    writer->setVideoSettings(settings);
    media::PixelBufferAdaptor adaptor(writer);
    writer->startWriting();
    writer->startSessionAtSourceTime(media::Time::zero());
    auto frame = graphics::Image::filled(w, h, graphics::Color::rgba(0, 1, 0));
    // Frame i is stamped i/30 s, so 15 frames run from 0 to 14/30.
    for (int i = 0; i < frames; ++i) adaptor.appendImage(*frame, media::Time(i, 30));
    writer->markAsFinished();
    std::promise<void> done;
    writer->finishWriting([&] { done.set_value(); });
    // Completion arrives through a callback, so this blocks until the file is finished. It does
    // not pump the main loop, and the promise stays alive because the wait ends before the
    // function returns.
    done.get_future().wait();
    EXPECT_EQ(writer->status(), media::AssetWriterStatus::Completed) << writer->error();
    return path;
}

void PhotosTest::setModificationTime(const fs::path& path, double unixSeconds) {
    struct utimbuf times {};
    // utimbuf holds whole seconds, so fractions are cut off.
    times.actime = time_t(unixSeconds);
    times.modtime = time_t(unixSeconds);
    ASSERT_EQ(::utime(path.c_str(), &times), 0);
}

}  // namespace photostest
