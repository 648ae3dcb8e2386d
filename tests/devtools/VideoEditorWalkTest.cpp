// The video editor's main road through the real velta-walk program: two
// library movies picked from home's "Edit Video", the 9:16 layout chosen,
// the project saved to the album (the movie checked with ffprobe and by its
// frames), then saved as a draft, reopened from the drafts list and saved
// again.

#include <gtest/gtest.h>

#include <filesystem>

#include "model/VideoEditor.h"
#include "tests/devtools/WalkFixture.h"
#include "tests/share/ChainMovies.h"

namespace {

namespace fs = std::filesystem;
using graphics::Color;
using velta::chaintest::ClipSpec;

class VideoEditorWalkTest : public walktest::WalkFixture {
protected:
    fs::path videos() const { return dir_ / "home" / "Videos"; }
    // Movie A: 3.4 s, 640 x 360, red over blue. Movie B: 2 s, recorded
    // turned a quarter turn, green over yellow.
    std::pair<fs::path, fs::path> libraryMovies() {
        fs::create_directories(videos());
        auto a = videos() / "a.mov", b = videos() / "b.mov";
        EXPECT_TRUE(velta::chaintest::writeClip(a, {.width = 640, .height = 360, .seconds = 3.4}));
        EXPECT_TRUE(velta::chaintest::writeClip(b, {.width = 180, .height = 320, .seconds = 2,
                                                    .top = Color::rgba(0, 1, 0), .bottom = Color::rgba(1, 1, 0),
                                                    .orientation = 1}));
        return {a, b};
    }
    static std::string toEditor(const fs::path& a, const fs::path& b) {
        return walktest::kStartUp + "tap \"Edit Video\"\nwait 2\npick " + a.string() + " " + b.string() +
               "\nwait-for Video/VideoLayoutSelectionViewController\nwait 1\n"
               "tap \"9:16 (Story)\"\nwait-for Video/VideoEditorViewController\nwait 3\n";
    }
};

TEST_F(VideoEditorWalkTest, TwoClipsAtNineBySixteenReachTheAlbumAsOneMovie) {
    auto [a, b] = libraryMovies();
    turnAutoSaveOff();
    std::string script = toEditor(a, b) +
                         "expect \"00:05.4\"\n"
                         "tap \"Seek strip\"\nwait 1\n"
                         "expect \"Cross Fade\"\nexpect \"Add Clip\"\n"
                         "tap \"Manage video Done\"\nwait 1\n"
                         "tap \"Save\"\nwait-for Comman/ShareViewController\nwait 1\n"
                         "wait-for-title \"Instagram\"\n"  // the targets show once the movie is ready
                         "tap \"Save\"\nwait 5\n";
    auto run = walk({}, script);
    ASSERT_EQ(run.status, 0) << run.errors;
    auto movies = albumMovies();
    ASSERT_EQ(movies.size(), 1u) << run.errors;
    const auto& movie = movies.front();
    EXPECT_EQ(velta::chaintest::probe(movie, "v:0", "codec_name"), "h264");
    EXPECT_EQ(velta::chaintest::probe(movie, "v:0", "width"), "720");
    EXPECT_EQ(velta::chaintest::probe(movie, "v:0", "height"), "1280");
    // At 1 s clip A shows, fitted across the width and centred: red above
    // the middle, blue below, the canvas above and below it.
    auto frame = velta::chaintest::frameAt(movie, 1.0);
    ASSERT_TRUE(frame);
    EXPECT_TRUE(velta::chaintest::near(velta::chaintest::colorAt(*frame, 0.5, 0.45), Color::rgba(1, 0, 0)));
    EXPECT_TRUE(velta::chaintest::near(velta::chaintest::colorAt(*frame, 0.5, 0.55), Color::rgba(0, 0, 1)));
    EXPECT_FALSE(velta::chaintest::near(velta::chaintest::colorAt(*frame, 0.5, 0.1), Color::rgba(1, 0, 0)));
}

TEST_F(VideoEditorWalkTest, TheProjectIsSavedOnceAndReopensFromTheDrafts) {
    auto [a, b] = libraryMovies();
    std::string script = toEditor(a, b) +
                         "tap \"Back\"\nwait 1\ntap \"Save Project\"\nwait 2\n"
                         "wait-for Home/HomeSelectionViewController\n"
                         "tap \"Drafts\"\nwait-for Projects/ProjectsViewController\nwait 1\n"
                         "tap \"Draft 1\"\nwait-for Video/VideoEditorViewController\nwait 3\n"
                         "expect \"00:05.4\"\n"
                         "tap \"Back\"\nwait 1\ntap \"Save Project\"\nwait 2\n"
                         "wait-for Home/HomeSelectionViewController\n";
    auto run = walk({}, script);
    ASSERT_EQ(run.status, 0) << run.errors;
    auto drafts = storedDrafts();
    ASSERT_EQ(drafts.size(), 1u) << "the second save replaced the draft";
    const auto& draft = *drafts.front();
    EXPECT_EQ(draft.draftType, 1u);
    ASSERT_TRUE(draft.draftVideo);
    EXPECT_EQ(draft.draftVideo->arrayVideos.size(), 2u);
    EXPECT_EQ(draft.draftVideo->arrayTransitions, (std::vector<int64_t>{1}));
    ASSERT_TRUE(draft.draftVideo->dictRatio);
    EXPECT_EQ(draft.draftVideo->dictRatio->at("name"), "Story");
    EXPECT_TRUE(fs::is_regular_file(container(1) / "Documents" / "DRAFT" / draft.draftName.value_or("") /
                                    "DraftThumb.png"));
}

// A restored backup or a container moved elsewhere: the video draft
// finds its clips in the container it is now in.
TEST_F(VideoEditorWalkTest, ADraftReopensWithItsClipsInACopiedContainerOnceTheOriginalIsGone) {
    auto [a, b] = libraryMovies();
    auto saved = walk({}, toEditor(a, b) + "tap \"Back\"\nwait 1\ntap \"Save Project\"\nwait 2\n"
                                           "wait-for Home/HomeSelectionViewController\n");
    ASSERT_EQ(saved.status, 0) << saved.errors;
    ASSERT_EQ(storedDrafts(1).size(), 1u);
    fs::copy(container(1), container(2), fs::copy_options::recursive);
    fs::remove_all(container(1));

    auto reopened = walk({}, "wait-for Home/HomeSelectionViewController\n"
                             "tap \"Drafts\"\nwait-for Projects/ProjectsViewController\nwait 1\n"
                             "tap \"Draft 1\"\nwait-for Video/VideoEditorViewController\nwait 3\n"
                             "expect-absent \"Opps! Project is Damaged.\"\n"
                             "expect \"00:05.4\"\n");
    ASSERT_EQ(reopened.status, 0) << reopened.errors;
    auto drafts = storedDrafts(2);
    ASSERT_EQ(drafts.size(), 1u);
    ASSERT_TRUE(drafts.front()->draftVideo);
    for (const auto& clip : drafts.front()->draftVideo->arrayVideos) {
        ASSERT_TRUE(clip && clip->originalURL);
        EXPECT_TRUE(fs::is_regular_file(*clip->originalURL)) << *clip->originalURL;
    }
}

}  // namespace
