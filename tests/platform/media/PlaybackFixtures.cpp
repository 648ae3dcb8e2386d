/*
 * Selects SDL's dummy sound driver before a suite's first test.
 */
#include "tests/platform/media/PlaybackFixtures.h"

#include <cstdlib>

namespace mediatest {

void PlaybackTest::SetUpTestSuite() { setenv("SDL_AUDIODRIVER", "dummy", 1); }

}  // namespace mediatest
