#pragma once
// A photo library over temporary Pictures and Videos folders, with real
// JPEG/PNG pictures and tiny H.264 movies written by the project's own
// encoders.

#include <filesystem>
#include <memory>
#include <string>

#include "platform/graphics/Color.h"
#include "platform/photos/PhotoLibrary.h"
#include "tests/support/AppTest.h"

namespace photostest {

class PhotosTest : public testsupport::AppTest {
protected:
    void SetUp() override;
    void TearDown() override;

    std::shared_ptr<photos::PhotoLibrary> openLibrary();

    std::filesystem::path pictures() const { return tempDir_ / "Pictures"; }
    std::filesystem::path videos() const { return tempDir_ / "Videos"; }

    // Writes a picture of one colour; returns its path.
    std::filesystem::path writeJpeg(const std::filesystem::path& path, int w, int h,
                                    graphics::Color color = graphics::Color::rgba(1, 0, 0));
    std::filesystem::path writePng(const std::filesystem::path& path, int w, int h,
                                   graphics::Color color = graphics::Color::rgba(0, 0, 1));
    // A movie of `frames` frames at 30 a second.
    std::filesystem::path writeMovie(const std::filesystem::path& path, int w = 64, int h = 48, int frames = 15);
    // Sets the file's modification time (seconds since 1970).
    static void setModificationTime(const std::filesystem::path& path, double unixSeconds);

    // Pumps the main loop until `flag` holds (background work answers meanwhile).
    bool waitFor(const std::function<bool()>& flag) { return loop().runUntil(flag, 20); }
};

}  // namespace photostest
