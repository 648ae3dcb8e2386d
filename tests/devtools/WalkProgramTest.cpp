// Runs the built velta-walk program on fresh containers, the way a person
// checking the app end to end would.

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fcntl.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/ImageCodec.h"
#include "tests/support/TempDir.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct WalkRun {
    int status = -1;
    std::string errors;
};

class WalkProgramTest : public ::testing::Test {
protected:
    // Runs velta-walk with `args` and the script `text`, with a home of its
    // own (so the photo library is an empty temporary one).
    WalkRun walk(std::vector<std::string> args, const std::string& text) {
        auto script = dir_ / "walk.txt";
        std::ofstream(script) << text;
        auto errors = dir_ / "errors.txt";
        std::vector<std::string> argv = {VELTA_WALK_EXECUTABLE, "--container", (dir_ / ("container" + std::to_string(++runs_))).string()};
        argv.insert(argv.end(), args.begin(), args.end());
        argv.push_back(script.string());
        std::vector<std::string> env = {"HOME=" + (dir_ / "home").string(), "XDG_CONFIG_HOME=" + (dir_ / "config").string()};
        for (char** e = environ; *e; ++e) {
            std::string v = *e;
            if (v.rfind("HOME=", 0) != 0 && v.rfind("XDG_", 0) != 0 && v.rfind("DISPLAY=", 0) != 0) env.push_back(v);
        }
        WalkRun run;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        auto cargs = pointers(argv), cenv = pointers(env);
        pid_t pid = 0;
        if (posix_spawn(&pid, cargs[0], &actions, nullptr, cargs.data(), cenv.data()) == 0) {
            int status = 0;
            if (waitpid(pid, &status, 0) == pid && WIFEXITED(status)) run.status = WEXITSTATUS(status);
        }
        posix_spawn_file_actions_destroy(&actions);
        std::ifstream in(errors);
        run.errors.assign(std::istreambuf_iterator<char>(in), {});
        return run;
    }
    static std::vector<char*> pointers(std::vector<std::string>& strings) {
        std::vector<char*> p;
        for (auto& s : strings) p.push_back(s.data());
        p.push_back(nullptr);
        return p;
    }
    testsupport::TempDir dir_;
    int runs_ = 0;  // each run starts on a fresh container
};

// The welcome pages turn with a finger dragged right to left.
const std::string kStartUp =
    "tap \"OK\"\n"
    "wait-for Main/OnboardingViewController\n"
    "drag 350 400 40 400\ndrag 350 400 40 400\ndrag 350 400 40 400\n"
    "drag 350 400 40 400\ndrag 350 400 40 400\n"
    "wait 8\n"
    "tap \"Skip For Now\"\n"
    "wait-for Home/HomeSelectionViewController\n";

TEST_F(WalkProgramTest, WalksAFreshStartToTheHomeScreen) {
    auto shot = dir_ / "shots" / "home.png";
    auto run = walk({}, kStartUp + "screenshot " + shot.string() + "\n");
    EXPECT_EQ(run.status, 0) << run.errors;
    auto picture = graphics::ImageCodec::decodeFile(shot);
    ASSERT_TRUE(picture) << "no screenshot at " << shot << ": " << picture.error;
    EXPECT_GT(picture.image->pixelWidth(), 0);
}

TEST_F(WalkProgramTest, GrantedAccessSkipsTheQuestion) {
    auto run = walk({"--grant-photo-access"}, "wait-for Main/OnboardingViewController\n");
    EXPECT_EQ(run.status, 0) << run.errors;
}

TEST_F(WalkProgramTest, FailuresNameTheLineAndStopTheWalk) {
    struct Case {
        std::vector<std::string> args;
        const char* script;
        int status;
        const char* error;  // part of what it prints
    };
    const Case cases[] = {
        {{}, "tap \"OK\"\ntap \"No Such Button\"\n", 1, ":2: tap: nothing titled \"No Such Button\""},
        {{}, "wait-for Home/HomeSelectionViewController\n", 1, ":1: wait-for: Home/HomeSelectionViewController did not come"},
        {{}, "pick /tmp/a.jpg\n", 1, ":1: pick: no media picker is showing"},
        {{}, "tap OK\nwobble\n", 2, ":2: unknown step: wobble"},
        {{"--open", "Nowhere/NoSuchScreen"}, "wait 1\n", 2, "no screen is registered as Nowhere/NoSuchScreen"},
        {{"--frobnicate"}, "wait 1\n", 2, "unknown or incomplete option --frobnicate"},
    };
    for (const auto& c : cases) {
        auto run = walk(c.args, c.script);
        EXPECT_EQ(run.status, c.status) << c.script << run.errors;
        EXPECT_NE(run.errors.find(c.error), std::string::npos) << c.script << "\nprinted: " << run.errors;
    }
}

TEST_F(WalkProgramTest, OpensARegisteredScreenByName) {
    // The title of the welcome page is a label: tapping it is allowed and harmless.
    const std::pair<const char*, const char*> cases[] = {
        {"Main/OnboardingViewController", "tap \"Welcome\"\n"},
        {"Platform/CropScreen", "tap \"Done\"\n"},
        {"Platform/PlayerScreen", "wait 1\n"},
    };
    for (const auto& [screen, steps] : cases) {
        auto run = walk({"--grant-photo-access", "--open", screen},
                        std::string("wait-for ") + screen + "\n" + steps + "wait-for " + screen + "\n");
        EXPECT_EQ(run.status, 0) << screen << "\n" << run.errors;
    }
}

TEST_F(WalkProgramTest, PicksAStickerFromTheStickerPicker) {
    auto run = walk({"--grant-photo-access", "--open", "Sticker/NewStickerViewController"},
                    "wait-for Sticker/NewStickerViewController\n"
                    "wait 1\n"
                    "tap \"EMOJI\"\n"
                    "wait 1\n"
                    "tap \"EMOJI 2\"\n"
                    "tap \"Add Stickers\"\n"
                    "wait 1\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    // The pick is remembered among the recent stickers in the container's defaults.
    auto preferences = dir_ / ("container" + std::to_string(runs_)) / "Library" / "Preferences";
    std::vector<std::string> recent;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(preferences, ec)) {
        foundation::UserDefaults defaults(entry.path());
        if (auto list = defaults.arrayForKey("recentStickers"))
            for (const auto& value : *list)
                if (value.string()) recent.push_back(*value.string());
    }
    EXPECT_EQ(recent, std::vector<std::string>{"EMOJI|2"}) << run.errors;
}

}  // namespace
