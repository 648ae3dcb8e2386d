#pragma once
// Tiny movies and a lookup table for the movie, camera and writer tests.

#include <functional>
#include <string>

#include "platform/graphics/Image.h"
#include "tests/support/AppTest.h"
#include "tests/support/TempDir.h"

namespace imaging::test {

// Frame i of a counting movie: red 8 i, green 255 - 8 i, blue 0.
graphics::Color countingColor(int i);
// Writes `frames` frames of w x h at 30 a second with the media layer's
// writer; picture(i) gives frame i (the counting colours by default).
std::string writeMovie(const testsupport::TempDir& dir, const std::string& name, int frames, int w = 64, int h = 48,
                       std::function<graphics::ImagePtr(int)> picture = {});
// A movie with a 440 Hz tone, made by the ffmpeg command ("" on failure).
std::string writeMovieWithSound(const testsupport::TempDir& dir, const std::string& name, double seconds);

// A 512 x 512 lookup table that moves blue into red, red into green and
// green into blue.
graphics::ImagePtr channelRotatingTable();

// Whether `c` is within `tolerance` levels (0..255) of (r, g, b).
bool nearLevels(const graphics::Color& c, int r, int g, int b, int tolerance = 6);

// An app test on the virtual clock with sound going to the null sink.
class MovieTest : public testsupport::AppTest {
protected:
    static void SetUpTestSuite();
};

}  // namespace imaging::test
