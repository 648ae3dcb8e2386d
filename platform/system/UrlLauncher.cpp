/*
 * Starts a program through a replaceable launcher. launch() uses the installed launcher if there
 * is one and otherwise spawn(), which checks for a desktop session, starts the child and returns
 * without waiting for it.
 */
#include "platform/system/UrlLauncher.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <mutex>
#include <thread>

#include "platform/foundation/Log.h"

extern char** environ;

namespace sys {
namespace {

std::mutex gLauncherMutex;
UrlLauncher::Launcher gLauncher;

}  // namespace

void UrlLauncher::setLauncher(Launcher launcher) {
    std::lock_guard lock(gLauncherMutex);
    gLauncher = std::move(launcher);
}

bool UrlLauncher::hasDesktopSession() {
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // A variable that is set but empty counts as no session.
    return (x && *x) || (wayland && *wayland);
}

bool UrlLauncher::launch(const std::vector<std::string>& argv) {
    Launcher launcher;
    {
        std::lock_guard lock(gLauncherMutex);
        // Copied so that the launcher runs without the lock held.
        launcher = gLauncher;
    }
    if (argv.empty()) return false;
    return launcher ? launcher(argv) : spawn(argv);
}

bool UrlLauncher::spawn(const std::vector<std::string>& argv) {
    if (argv.empty()) return false;
    if (!hasDesktopSession()) {
        foundation::logf("No desktop session: %s not started", argv[0].c_str());
        return false;
    }
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    // posix_spawnp needs a null pointer at the end of the list. The other entries point into argv,
    // which outlives the call.
    args.push_back(nullptr);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
    if (rc != 0) {
        foundation::logf("%s could not be started (error %d)", argv[0].c_str(), rc);
        return false;
    }
    // Without a wait the ended child would stay a zombie.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}

}  // namespace sys
