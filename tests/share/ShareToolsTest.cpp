// The share screen running the single video tools on real movies: each
// result is a new file (never the source, never a kept movie), the preview
// shows its first frame, and every failure ends in "Fail" and the stopped
// state with the restart button.

#include <fstream>

#include "platform/foundation/FileUtil.h"
#include "platform/foundation/Random.h"
#include "tests/share/ExportMovies.h"
#include "tests/share/ShareScreenTest.h"

namespace velta::sharetest {
namespace {

// Runs the share screen's single tools on generated movies and checks the files that come out.
// SetUp makes the two output folders, source() writes an input movie, runTool() pushes a
// configured screen and pumps it until the export is over, and filesIn() lists what the runs left
// behind. The cases of a test share one navigation stack and one pair of folders, so each case
// pops its screen before the next one starts.
class ShareToolsTest : public ShareScreenTest {
protected:
    void SetUp() override {
        ShareScreenTest::SetUp();
        videos_ = container().documents() / "VIDEOS";
        trim_ = container().documents() / "TRIM";
        fs::create_directories(videos_);
        fs::create_directories(trim_);
    }
    // Returns the path so that the call can sit inside a case table. A failed write is recorded
    // with EXPECT, since gtest's ASSERT macros cannot be used in a function that returns a value.
    fs::path source(const fs::path& path, double length = 10) {
        QuadrantMovie movie;
        movie.seconds = length;
        EXPECT_TRUE(writeQuadrantMovie(path, movie));
        return path;
    }
    std::shared_ptr<ShareViewController> runTool(const std::function<void(ShareViewController&)>& configure) {
        auto screen = push([&](ShareViewController& s) {
            s.isTool = true;
            configure(s);
        });
        // Three things have to move for the export to end: the background work, the main loop and
        // the driver's clock. The predicate is never true, so each loop run lasts its full 0.02.
        // After 600 rounds a hung export is given up and the screen comes back still exporting,
        // which leaves the failure to the caller's checks.
        for (int i = 0; i < 600 && screen && screen->isExporting(); ++i) {
            foundation::waitForBackgroundIdle();
            loop().runUntil([] { return false; }, 0.02);
            driver_->advance(0.1);
        }
        return screen;
    }
    std::vector<fs::path> filesIn(const fs::path& folder) {
        std::vector<fs::path> files;
        // Looks at the folder itself, not at subfolders. The iterator throws when the folder does
        // not exist, so this relies on SetUp having made it.
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.is_regular_file()) files.push_back(entry.path());
        return files;
    }

    fs::path videos_, trim_;
};

TEST_F(ShareToolsTest, EachToolWritesANewMovieAndLeavesItsSource) {
    struct Case {
        const char* name;
        fs::path source;
        std::function<void(ShareViewController&)> configure;
        double length;
        std::function<bool(const fs::path&)> expectedPlace;
    };
    // A crop output kept from before, whose number the next draw names first.
    std::ofstream(videos_ / "CropVideo_5.mov") << "kept";
    // rfind with start 0 can match only at index 0, which makes it a test for the prefix.
    auto inVideos = [this](const fs::path& out) { return out.parent_path() == videos_ && out.stem().string().rfind("CropVideo_", 0) == 0; };
    // The order of the cases matters. The first one writes TRIM/clip.mov, which the next two read:
    // 10 s less 2-5 s gives 7 s, and cutting 2-5 s from that gives 4 s. The Trim case still finds
    // the 7 s clip because the second cut must not replace it, and keeps 3 s of it. Speed 2 turns
    // 10 s into 5 s.
    const Case cases[] = {
        // The cut of a clip in VIDEOS goes to TRIM under its own name.
        {"Cut", source(videos_ / "clip.mov"),
         [](ShareViewController& s) { s.toolType = "Cut", s.startTime = seconds(2), s.endTime = seconds(5); }, 7,
         [this](const fs::path& out) { return out == trim_ / "clip.mov"; }},
        // A clip already in TRIM is read, not deleted, and the result gets a
        // name of its own.
        // (the first cut's 7 s result, cut again: 4 s)
        {"Cut of a clip in TRIM", trim_ / "clip.mov",
         [](ShareViewController& s) { s.toolType = "Cut", s.startTime = seconds(2), s.endTime = seconds(5); }, 4,
         [this](const fs::path& out) { return out.parent_path() == trim_ && out != trim_ / "clip.mov"; }},
        {"Trim of a clip in TRIM", trim_ / "clip.mov",
         [](ShareViewController& s) { s.toolType = "Trim", s.startTime = seconds(2), s.endTime = seconds(5); }, 3,
         inVideos},
        {"Speed", source(tempDir_ / "speed.mov"), [](ShareViewController& s) { s.toolType = "Speed", s.speed = 2; }, 5,
         inVideos},
        {"Crop", source(tempDir_ / "crop.mov"),
         [](ShareViewController& s) { s.toolType = "Crop", s.cropRect = {16, 0, 32, 36}; }, 10, inVideos},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Read only now, not when the table is built, because TRIM/clip.mov exists only once the
        // first case has run.
        auto before = foundation::readFile(c.source);
        ASSERT_TRUE(before);
        // The script starts again at 5 for each case, so the number of the kept file is always the
        // first on offer and has to be passed over.
        foundation::ScopedRandomSource draws(std::make_shared<foundation::ScriptedRandomSource>(std::vector<uint32_t>{5, 6, 7, 8, 9}));
        auto screen = runTool([&](ShareViewController& s) {
            s.videoUrl = c.source;
            c.configure(s);
        });
        ASSERT_TRUE(screen);
        ASSERT_TRUE(screen->finalVideoURL) << ui::Toast::text();
        auto out = *screen->finalVideoURL;
        EXPECT_TRUE(c.expectedPlace(out)) << out;
        EXPECT_NEAR(probeDuration(out), c.length, 0.1);
        EXPECT_EQ(foundation::readFile(c.source), before) << "the source is untouched";
        EXPECT_EQ(foundation::readFile(videos_ / "CropVideo_5.mov"), "kept");
        ASSERT_TRUE(screen->imgPreview->image()) << "the preview shows the result";
        // The width tells the crop's result from its source, as the crop rect is only 32 wide.
        EXPECT_EQ(screen->imgPreview->image()->pixelWidth(), probeVideoSize(out).width);
        EXPECT_FALSE(screen->isStopped());
        nav_->popViewController(false);
        settle(0.5);
    }
}

TEST_F(ShareToolsTest, FailuresShowFailAndStop) {
    auto movie = source(tempDir_ / "movie.mov", 2);
    std::ofstream(tempDir_ / "broken.mov") << "not a movie";
    struct Case {
        const char* name;
        std::function<void(ShareViewController&)> configure;
    };
    // The lambdas hold movie by reference and run later, inside runTool(). The trim case asks for
    // 9 s of a 2 s movie, and the "no source" case leaves videoUrl unset.
    const Case cases[] = {
        {"speed 0", [&](ShareViewController& s) { s.toolType = "Speed", s.videoUrl = movie, s.speed = 0; }},
        {"speed below 0", [&](ShareViewController& s) { s.toolType = "Speed", s.videoUrl = movie, s.speed = -2; }},
        {"trim outside the movie",
         [&](ShareViewController& s) {
             s.toolType = "Trim", s.videoUrl = movie, s.startTime = seconds(1), s.endTime = seconds(9);
         }},
        {"crop of nothing", [&](ShareViewController& s) { s.toolType = "Crop", s.videoUrl = movie, s.cropRect = {}; }},
        {"unreadable source", [&](ShareViewController& s) { s.toolType = "Cut", s.videoUrl = tempDir_ / "broken.mov"; }},
        {"no source", [&](ShareViewController& s) { s.toolType = "Trim"; }},
        {"unknown tool", [&](ShareViewController& s) { s.toolType = "Rotate", s.videoUrl = movie; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto screen = runTool(c.configure);
        ASSERT_TRUE(screen);
        EXPECT_TRUE(screen->isStopped());
        EXPECT_FALSE(screen->finalVideoURL);
        EXPECT_EQ(ui::Toast::text(), "Fail");
        EXPECT_FALSE(screen->btnPlay->isHidden()) << "the restart button";
        nav_->popViewController(false);
        // Long enough for the toast to go. Otherwise the "Fail" of this case could still be
        // showing and satisfy the check of the next one.
        settle(2.5);
    }
    EXPECT_TRUE(filesIn(videos_).empty()) << "no output of a failed export is left";
    EXPECT_TRUE(filesIn(trim_).empty());
}

TEST_F(ShareToolsTest, TheRestartButtonRunsTheToolAgain) {
    auto movie = source(tempDir_ / "movie.mov", 2);
    auto screen = runTool([&](ShareViewController& s) { s.toolType = "Speed", s.videoUrl = movie, s.speed = 0; });
    ASSERT_TRUE(screen && screen->isStopped());
    // Only the field on the same screen changes, so the second run must read the speed afresh: 2 s
    // at speed 2 gives the 1 s checked below.
    screen->speed = 2;
    settle(2.5);  // the toast has gone
    driver_->tap(screen->btnPlay);
    // The same pumping as in runTool(), which cannot be used here because it pushes a screen of
    // its own.
    for (int i = 0; i < 600 && screen->isExporting(); ++i) {
        foundation::waitForBackgroundIdle();
        loop().runUntil([] { return false; }, 0.02);
        driver_->advance(0.1);
    }
    ASSERT_TRUE(screen->finalVideoURL);
    EXPECT_FALSE(screen->isStopped());
    EXPECT_NEAR(probeDuration(*screen->finalVideoURL), 1, 0.1);
}

TEST_F(ShareToolsTest, StoppingARunningExportCancelsIt) {
    auto movie = source(tempDir_ / "long.mov", 10);
    // Pushed directly, since runTool() would wait for the end. At speed 0.5 the 10 s become 20 s
    // of output, so there is plenty left to encode when Back is tapped.
    auto screen = push([&](ShareViewController& s) {
        s.isTool = true;
        s.toolType = "Speed";
        s.speed = 0.5;
        s.videoUrl = movie;
    });
    ASSERT_TRUE(screen);
    driver_->advance(0.3);  // the export has started
    driver_->tap(driver_->findByTitle("Back"));
    driver_->advance(1);
    driver_->tap(driver_->findByTitle("Yes"));
    driver_->advance(1);
    EXPECT_EQ(nav_->topViewController(), home_);
    // Lets leftover background work finish first, so that a late result would show up in the
    // checks below. The test's own pointer keeps the screen readable after it has left the stack.
    foundation::waitForBackgroundIdle();
    settle(1);
    EXPECT_FALSE(screen->finalVideoURL);
    EXPECT_TRUE(filesIn(videos_).empty()) << "the cancelled export leaves no movie";
    EXPECT_TRUE(albumFiles().empty());
}

}  // namespace
}  // namespace velta::sharetest
