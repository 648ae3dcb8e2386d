/*
 * Starts real programs through UrlLauncher and looks for the files they create, since spawn()
 * itself reports just whether the start succeeded. The environment decides whether a desktop
 * session exists, so each test sets it through a guard object.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

#include "platform/system/UrlLauncher.h"
#include "tests/support/TempDir.h"

namespace systemtest {
namespace {

namespace fs = std::filesystem;

// Sets or clears the desktop-session variables for one test.
class DesktopSession {
public:
    // A null display means no session at all. Both variables are saved before either is changed,
    // so the destructor can put back the original state.
    explicit DesktopSession(const char* display) {
        save("DISPLAY");
        save("WAYLAND_DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        if (display) setenv("DISPLAY", display, 1);
        else unsetenv("DISPLAY");
    }
    ~DesktopSession() {
        for (const auto& [name, value] : saved_) {
            // A variable that was unset must be removed again, because an empty value is not the
            // same as none.
            if (value) setenv(name.c_str(), value->c_str(), 1);
            else unsetenv(name.c_str());
        }
    }

private:
    void save(const char* name) {
        // The value is copied at once, since a later setenv may invalidate the pointer.
        const char* v = std::getenv(name);
        saved_.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST(UrlLauncherTest, StartsProgramsWithAnArgumentVectorNeverThroughAShell) {
    DesktopSession session(":99");
    testsupport::TempDir dir;
    // Shell syntax in an argument stays part of the one file name.
    fs::path odd = dir / "a; touch pwned $(touch pwned2) `x`";
    ASSERT_TRUE(sys::UrlLauncher::spawn({"touch", odd.string()}));
    // The program runs on its own, so the test polls for up to 200 times 10 ms, two seconds in
    // all.
    for (int i = 0; i < 200 && !fs::exists(odd); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(fs::exists(odd));
    EXPECT_FALSE(fs::exists("pwned"));
    EXPECT_FALSE(fs::exists(dir / "pwned"));
    EXPECT_FALSE(fs::exists("pwned2"));
    EXPECT_FALSE(sys::UrlLauncher::spawn({"velta-no-such-program-anywhere"}));
    EXPECT_FALSE(sys::UrlLauncher::spawn({}));
}

TEST(UrlLauncherTest, StartsNothingWithoutADesktopSession) {
    DesktopSession session(nullptr);
    testsupport::TempDir dir;
    EXPECT_FALSE(sys::UrlLauncher::hasDesktopSession());
    EXPECT_FALSE(sys::UrlLauncher::spawn({"touch", (dir / "started").string()}));
    // Gives a program started by mistake time to create its file.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(fs::exists(dir / "started"));
}

}  // namespace
}  // namespace systemtest
