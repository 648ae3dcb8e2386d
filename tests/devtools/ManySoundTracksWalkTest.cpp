// A movie with hundreds of sound tracks picked into the video editor
// through the real program: a movie plays and exports only its first few
// sound tracks, read from one opening of the file, so the pick's memory
// follows the movie's length and not its streams.

#include <chrono>
#include <cstdlib>

#include "platform/media/Asset.h"
#include "tests/devtools/WalkFixture.h"
#include "tests/support/SoundFiles.h"

namespace {

namespace fs = std::filesystem;

using ManySoundTracksWalkTest = walktest::WalkFixture;

TEST_F(ManySoundTracksWalkTest, AMovieWithThreeHundredSoundTracksIsPickedInBoundedMemory) {
    const fs::path movie = dir_ / "home" / "Videos" / "tracks.mov";
    std::string error;
    ASSERT_TRUE(testsupport::writeManySoundTrackMovie(movie, 300, 1.0, &error)) << error;

    // AddressSanitizer keeps up to 256 MB of freed memory aside to catch late
    // uses; that is the sanitiser's memory, not the app's, so keep it small.
    const char* asan = std::getenv("ASAN_OPTIONS");
    environment_.push_back(std::string("ASAN_OPTIONS=") + (asan ? std::string(asan) + ":" : "") + "quarantine_size_mb=16");
    const auto started = std::chrono::steady_clock::now();
    auto run = walk({}, walktest::kStartUp + "tap \"Edit Video\"\nwait 2\npick " + movie.string() +
                            "\nwait-for Video/VideoLayoutSelectionViewController\nwait 1\n");
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    ASSERT_EQ(run.status, 0) << run.errors;
    // Before, each of the 300 tracks opened and probed the whole file once
    // more: 675 MB and half a minute.
    EXPECT_LT(run.peakKilobytes, 400L * 1024) << "peak resident memory of the walk";
    RecordProperty("peakKilobytes", std::to_string(run.peakKilobytes));
    RecordProperty("seconds", std::to_string(seconds));
    EXPECT_NE(run.errors.find("296 more sound tracks than the " + std::to_string(media::Asset::kMaxSoundTracks)),
              std::string::npos)
        << "the ignored tracks are logged";

    // The editor's copy plays the first sound tracks only.
    std::vector<fs::path> copies;
    for (const auto& entry : fs::directory_iterator(lastContainer() / "Documents" / "VIDEOS")) copies.push_back(entry);
    ASSERT_EQ(copies.size(), 1u);
    auto copy = media::Asset::open(copies.front().string(), &error);
    ASSERT_TRUE(copy) << error;
    EXPECT_TRUE(copy->hasVideoTrack());
    EXPECT_EQ(copy->tracksWithMediaType(media::MediaType::Audio).size(), 1u) << "the sound mixed into one track";
}

}  // namespace
