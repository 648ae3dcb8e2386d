// velta: starts the app in its container and shows it in a phone-shaped
// window, or headless (--headless, or when no display is available).
//
//   velta [--container DIR] [--headless] [--screenshot FILE] [--grant-photo-access]
//   velta --help

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "app/AppDelegate.h"
#include "app/AppLaunch.h"
#include "app/PhotoAccessPrompt.h"
#include "kit/PackInstaller.h"
#include "platform/foundation/Container.h"
#include "platform/foundation/RunLoop.h"
#include "platform/photos/Authorization.h"
#include "platform/ui/Host.h"

namespace {

constexpr const char* kUsage =
    "Usage: velta [--container DIR] [--headless] [--screenshot FILE] [--grant-photo-access]\n"
    "\n"
    "  --container DIR        keep the app's data in DIR (default: $VELTA_CONTAINER,\n"
    "                         else $XDG_DATA_HOME/velta)\n"
    "  --headless             run without a window; exit once start-up has settled\n"
    "  --screenshot FILE      write what the screen shows after start-up as PNG\n"
    "  --grant-photo-access   answer the photo-access question with Allow\n"
    "  --help                 print this and exit\n";

struct Arguments {
    std::filesystem::path container;
    ui::HostOptions host;
    bool grantPhotoAccess = false;
    bool help = false;
    std::string error;  // set when the command line is refused
};

// Reads from left to right and stops at the first error or at --help, so "--help --bad" prints the
// help while "--bad --help" is refused.
Arguments parseArguments(int argc, char** argv) {
    Arguments args;
    for (int i = 1; i < argc && args.error.empty() && !args.help; ++i) {
        std::string option = argv[i];
        bool takesValue = option == "--container" || option == "--screenshot";
        // An empty value is refused here because an empty path later means that the option was not
        // given. The check also keeps the argv[++i] below in range.
        if (takesValue && (i + 1 >= argc || argv[i + 1][0] == '\0')) {
            args.error = option + " needs a value";
            break;
        }
        if (option == "--help" || option == "-h") args.help = true;
        else if (option == "--container") args.container = argv[++i];
        else if (option == "--screenshot") args.host.screenshot = argv[++i];
        else if (option == "--headless") args.host.headless = true;
        else if (option == "--grant-photo-access") args.grantPhotoAccess = true;
        else args.error = "unknown option \"" + option + "\"";
    }
    return args;
}

}  // namespace

int main(int argc, char** argv) {
    Arguments args = parseArguments(argc, argv);
    if (args.help) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (!args.error.empty()) {
        std::fprintf(stderr, "velta: %s\n%s", args.error.c_str(), kUsage);
        // Exit status 2 marks a refused command line, 1 a container that could not be set up;
        // otherwise the host's own status is returned.
        return 2;
    }
    std::filesystem::path container = args.container;
    ui::HostOptions options = args.host;
    // Must succeed before the container is used below, for the printed root and for the default
    // screenshot path.
    if (!foundation::Container::configure(container.empty() ? foundation::Container::defaultRoot() : container))
        return 1;

    auto& loop = foundation::RunLoop::main();
    loop.bindToCurrentThread();
    std::printf("%s\n", foundation::Container::current().root().c_str());

    ui::Host host(options);
    // open() is tried in either mode, but its failure matters here only when a window was wanted;
    // the run then goes on without one.
    if (!host.open() && !options.headless) {
        // No display: run headless and leave a picture of the screen behind.
        if (options.screenshot.empty()) options.screenshot = foundation::Container::current().tmp() / "screenshot.png";
        // The host was built before this path was chosen, so it has to be told separately.
        host.setScreenshot(options.screenshot);
        std::printf("No display available: running headless; the screen goes to %s\n", options.screenshot.c_str());
        // Flushed so that the notice is seen before start-up even when the output goes to a pipe.
        std::fflush(stdout);
    }
    // The option wins over the prompt, which needs a window to appear in; a headless run without
    // the option gets neither.
    if (args.grantPhotoAccess) photos::Authorization::grantWhenAsked();
    else if (!host.isHeadless()) velta::PhotoAccessPrompt::installFor(host.window());

    // Comes after the photo-access set-up, so a question asked during start-up finds its answer or
    // prompt in place.
    velta::launchApp(host.window());

    int status = host.run();
    // Reported only when a path was set and the run ended with status 0.
    if (!options.screenshot.empty() && status == 0) std::printf("Screenshot written to %s\n", options.screenshot.c_str());
    std::fflush(stdout);
    // Waits for pack unpacking before the shared app delegate is let go and the process ends.
    velta::PackInstaller::shared().waitForUnpacking();
    velta::AppDelegate::resetShared();
    return status;
}
