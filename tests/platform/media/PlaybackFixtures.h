#pragma once
// Fixtures for the player, audio and camera tests: a movie whose every
// frame has its own colour, and an app test with the sound device off.

#include <string>

#include "platform/graphics/Image.h"
#include "tests/support/AppTest.h"
#include "tests/support/CountingMovie.h"
#include "tests/support/TempDir.h"

namespace mediatest {

using testsupport::countingColor;
using testsupport::countingFrameOf;
using testsupport::writeCountingMovie;

// An app test on the virtual clock with sound going to the null sink.
class PlaybackTest : public testsupport::AppTest {
protected:
    static void SetUpTestSuite();
};

}  // namespace mediatest
