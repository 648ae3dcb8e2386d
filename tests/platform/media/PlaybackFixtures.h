#pragma once
// Fixtures for the player, audio and camera tests: a movie whose every
// frame has its own colour, and an app test with the sound device off.

#include <string>

#include "platform/graphics/Image.h"
#include "tests/support/AppTest.h"
#include "tests/support/TempDir.h"

namespace mediatest {

// The colour of frame i of a counting movie: red 8 * i, green 255 - 8 * i.
graphics::Color countingColor(int i);
// Writes `frames` frames of 64x48 at 30 a second with the layer's writer.
std::string writeCountingMovie(const testsupport::TempDir& dir, const std::string& name, int frames);
// The frame number a picture of a counting movie shows (-1 when none matches).
int countingFrameOf(const graphics::Image& image);

// An app test on the virtual clock with sound going to the null sink.
class PlaybackTest : public testsupport::AppTest {
protected:
    static void SetUpTestSuite();
};

}  // namespace mediatest
