// The layer canvas driven through the real app by velta-walk: a sticker and
// a text are added with taps, the sticker is dragged with a finger and the
// canvas saved as a draft; a second start of the app on the same container
// reopens the draft and shows the layers where they were left.

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fcntl.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "platform/graphics/ImageCodec.h"
#include "platform/graphics/ImageOps.h"
#include "tests/devtools/WalkFixture.h"
#include "tests/support/PictureDifference.h"
#include "tests/support/TempDir.h"

extern char** environ;

namespace {

using testsupport::meanDifference;

namespace fs = std::filesystem;

// The canvas on the default screen (390 x 844 points at scale 3): the
// whole width, 70 points from the top.
constexpr double kCanvasTop = 70, kCanvasSide = 390;
using walktest::kScale;

class LayerCanvasWalkTest : public ::testing::Test {
protected:
    // Runs velta-walk on the test's one container; returns its exit status.
    int walk(const std::string& text, std::string& errors) {
        auto script = dir_ / "walk.txt";
        std::ofstream(script) << text;
        auto errorFile = dir_ / "errors.txt";
        std::vector<std::string> argv = {VELTA_WALK_EXECUTABLE, "--container", (dir_ / "container").string(),
                                         "--grant-photo-access", "--open", "Kit/LayerCanvas", script.string()};
        std::vector<std::string> env = {"HOME=" + (dir_ / "home").string(),
                                        "XDG_CONFIG_HOME=" + (dir_ / "config").string()};
        for (char** e = environ; *e; ++e) {
            std::string v = *e;
            if (v.rfind("HOME=", 0) != 0 && v.rfind("XDG_", 0) != 0 && v.rfind("DISPLAY=", 0) != 0) env.push_back(v);
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 2, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        auto cargs = pointers(argv), cenv = pointers(env);
        int status = -1;
        pid_t pid = 0;
        if (posix_spawn(&pid, cargs[0], &actions, nullptr, cargs.data(), cenv.data()) == 0) {
            int raw = 0;
            if (waitpid(pid, &raw, 0) == pid && WIFEXITED(raw)) status = WEXITSTATUS(raw);
        }
        posix_spawn_file_actions_destroy(&actions);
        std::ifstream in(errorFile);
        errors.assign(std::istreambuf_iterator<char>(in), {});
        return status;
    }
    static std::vector<char*> pointers(std::vector<std::string>& strings) {
        std::vector<char*> p;
        for (auto& s : strings) p.push_back(s.data());
        p.push_back(nullptr);
        return p;
    }
    // The canvas part of a screenshot.
    graphics::ImagePtr canvasOf(const fs::path& shot) {
        auto picture = graphics::ImageCodec::decodeFile(shot);
        EXPECT_TRUE(picture) << shot << ": " << picture.error;
        if (!picture) return nullptr;
        picture.image->setScale(kScale);
        return graphics::ImageOps::crop(*picture.image, {0, kCanvasTop, kCanvasSide, kCanvasSide});
    }

    testsupport::TempDir dir_;
};

TEST_F(LayerCanvasWalkTest, ADraggedStickerComesBackWhereItWasLeft) {
    auto added = dir_ / "added.png", moved = dir_ / "moved.png", reopened = dir_ / "reopened.png";
    std::string errors;
    // The sticker lands in the middle of the canvas, at (195, 265) in the window.
    int status = walk("wait-for Kit/LayerCanvas\n"
                      "tap \"Sticker\"\nwait 1\ntap \"Text\"\nwait 1\n"
                      "screenshot " + added.string() + "\n"
                      "drag 195 265 95 165\nwait 1\n"
                      "tap-at 20 100\nwait 1\n"  // on the photo: every handle hides
                      "tap \"Save\"\nwait 1\n"
                      "screenshot " + moved.string() + "\n",
                      errors);
    ASSERT_EQ(status, 0) << errors;
    EXPECT_NE(errors.find("Saved 2 layers"), std::string::npos) << errors;
    bool hasDraft = false;
    for (const auto& entry : fs::directory_iterator(dir_ / "container" / "Documents" / "DRAFT")) {
        hasDraft = hasDraft || fs::is_regular_file(entry.path() / "DraftThumb.png");
    }
    EXPECT_TRUE(hasDraft);

    status = walk("wait-for Kit/LayerCanvas\ntap \"Reopen\"\nwait 1\nscreenshot " + reopened.string() + "\n", errors);
    ASSERT_EQ(status, 0) << errors;
    EXPECT_NE(errors.find("Reopened 2 layers"), std::string::npos) << errors;

    auto before = canvasOf(added), after = canvasOf(moved), again = canvasOf(reopened);
    ASSERT_TRUE(before && after && again);
    // The drag changed the canvas; the reopened canvas shows the moved sticker
    // (the photo itself went through JPEG, hence the small tolerance).
    EXPECT_GT(meanDifference(*before, *after), 4);
    EXPECT_LT(meanDifference(*after, *again), 1.5);
    EXPECT_GT(meanDifference(*before, *again), 4);
}

}  // namespace
