// The music picker as a person reaches it: velta-walk opens the platform's
// sample screen, which presents the picker over the home's Music folder.

#include <gtest/gtest.h>

#include <string>

#include "tests/devtools/WalkFixture.h"
#include "tests/support/SoundFiles.h"

namespace {

// One walk opens the picker three times, ending in a cloud-only song, a picked file and Cancel,
// and checks the sample screen's text after each.
class MusicPickerWalkTest : public walktest::WalkFixture {};

TEST_F(MusicPickerWalkTest, TheSampleScreenTellsWhichSongWasPickedOrThatNoneWas) {
    // The tone lasts 4 seconds, which the script expects back as "0:04". No file is written for
    // "Cloud Song".
    const auto song = dir_ / "home" / "Music" / "walk-tone.m4a";
    std::string error;
    ASSERT_TRUE(testsupport::writeToneFile(song, 4, "Walk Tone", &error)) << error;
    // The last expect-absent shows that "Cancelled" replaced the earlier "Picked: Walk Tone
    // (0:04)" instead of joining it.
    auto run = walk({"--grant-photo-access", "--open", "Platform/MusicPicker"},
                    "wait-for Platform/MusicPicker\n"
                    "tap \"Choose a Song\"\nwait 1\n"
                    "expect \"Walk Tone\" \"0:04\" \"Cloud Song\" \"3:20\"\n"
                    "tap \"Cloud Song\"\nwait 1\n"
                    "expect \"Only in the cloud: Cloud Song (3:20)\"\n"
                    "tap \"Choose a Song\"\nwait 1\n"
                    "pick " + song.string() + "\nwait 1\n"
                    "expect \"Picked: Walk Tone (0:04)\"\n"
                    "tap \"Choose a Song\"\nwait 1\ntap \"Cancel\"\nwait 1\n"
                    "expect \"Cancelled\"\nexpect-absent \"Walk Tone\"\n");
    EXPECT_EQ(run.status, 0) << run.errors;
}

}  // namespace
