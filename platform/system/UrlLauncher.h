#pragma once
// Starts the desktop's opener for an address: `xdg-open <address>`, run
// directly with an argument vector (never through a shell), only when a
// desktop session exists (DISPLAY or WAYLAND_DISPLAY). Tests install their
// own launcher so that nothing is started.

#include <functional>
#include <string>
#include <vector>

namespace sys {

class UrlLauncher {
public:
    // Runs argv[0] with the arguments; true when it was started.
    using Launcher = std::function<bool(const std::vector<std::string>& argv)>;

    static bool launch(const std::vector<std::string>& argv);
    // nullptr restores the real launcher.
    static void setLauncher(Launcher launcher);

    static bool hasDesktopSession();
    // The real launcher: posix_spawnp, the child reaped in the background.
    static bool spawn(const std::vector<std::string>& argv);
};

}  // namespace sys
