// The song screens as a person reaches them: velta-walk opens "Select
// Track" against the local back end, goes into a category and downloads a
// song into the container's Documents/MUSIC; "Trending" lists the back end's
// top songs with nothing set but the back end.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/foundation/Json.h"
#include "tests/devtools/WalkFixture.h"
#include "tests/support/BackendProcess.h"

namespace {

class SongScreensWalkTest : public walktest::WalkFixture {};

TEST_F(SongScreensWalkTest, ACategorySongIsDownloadedFromTheLocalBackEnd) {
    testsupport::BackendProcess backend;
    auto run = walk({"--grant-photo-access", "--open", "Video/SongCategoryViewController"},
                    "wait-for Video/SongCategoryViewController\nwait 2\n"
                    "expect \"Select Track\" \"Trending\" \"100 Songs\" \"Happy\" \"3 Songs\"\n"
                    "tap \"Happy\"\nwait 1\n"
                    "expect \"Sunny Steps\" \"Bright Morning\" \"Skip Along\"\n"
                    "tap \"Sunny Steps\"\nwait 3\n",
                    foundation::Json{{"backEnd", backend.origin()}, {"topSongsFeedURL", backend.topSongsFeed()}}.dump());
    EXPECT_EQ(run.status, 0) << run.errors << backend.log();
    EXPECT_NE(backend.log().find("getVideoMusicList -> 200"), std::string::npos) << backend.log();
    EXPECT_NE(backend.log().find("Happy_Sunny_Steps.m4a -> 200"), std::string::npos) << backend.log();
    EXPECT_TRUE(std::filesystem::is_regular_file(dir_ / "container1" / "Documents" / "MUSIC" / "Happy_Sunny_Steps.m4a"));
}

TEST_F(SongScreensWalkTest, TrendingListsTheTopSongsOfTheBackEndAlone) {
    testsupport::BackendProcess backend;
    auto run = walk({"--grant-photo-access", "--open", "Video/SongCategoryViewController"},
                    "wait-for Video/SongCategoryViewController\nwait 2\n"
                    "tap \"Trending\"\n"
                    "wait-for Video/TrendingSongViewController\nwait 2\n"
                    "expect \"Summer Lights\"\n"
                    "expect \"3 Songs\"\n",
                    foundation::Json{{"backEnd", backend.origin()}}.dump());
    EXPECT_EQ(run.status, 0) << run.errors << backend.log();
    EXPECT_NE(backend.log().find("/rss/topsongs/limit=100/json -> 200"), std::string::npos)
        << backend.log();
}

}  // namespace
