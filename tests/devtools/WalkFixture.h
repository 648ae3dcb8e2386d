#pragma once
// Runs the built velta-walk program on fresh containers, the way a person
// checking the app end to end would: each run gets a container and a home of
// its own (so the photo library is an empty temporary one).

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fcntl.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"

extern char** environ;

namespace walktest {

namespace fs = std::filesystem;

struct WalkRun {
    int status = -1;
    std::string errors;
};

class WalkFixture : public ::testing::Test {
protected:
    // Runs velta-walk with `args` and the script `text`, with a home of its
    // own (so the photo library is an empty temporary one). `settings`, when
    // given, is the container's Settings.json.
    WalkRun walk(std::vector<std::string> args, const std::string& text, const std::string& settings = "") {
        auto script = dir_ / "walk.txt";
        std::ofstream(script) << text;
        auto errors = dir_ / "errors.txt";
        auto container = dir_ / ("container" + std::to_string(++runs_));
        if (!settings.empty()) {
            fs::create_directories(container);
            std::ofstream(container / "Settings.json") << settings;
        }
        std::vector<std::string> argv = {VELTA_WALK_EXECUTABLE, "--container", container.string()};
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
    // The container of the last run.
    fs::path lastContainer() const { return dir_ / ("container" + std::to_string(runs_)); }

    testsupport::TempDir dir_;
    int runs_ = 0;  // each run starts on a fresh container
};

// A fresh start up to the home screen; the welcome pages turn with a finger
// dragged right to left.
inline const std::string kStartUp =
    "tap \"OK\"\n"
    "wait-for Main/OnboardingViewController\n"
    "drag 350 400 40 400\ndrag 350 400 40 400\ndrag 350 400 40 400\n"
    "drag 350 400 40 400\ndrag 350 400 40 400\n"
    "wait 8\n"
    "tap \"Skip For Now\"\n"
    "wait-for Home/HomeSelectionViewController\n";

}  // namespace walktest
