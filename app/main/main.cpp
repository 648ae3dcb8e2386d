// velta: starts the app in its container and shows it in a phone-shaped
// window, or headless (--headless, or when no display is available).
//
//   velta [--container DIR] [--headless] [--screenshot FILE]

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "app/AppDelegate.h"
#include "app/AppLaunch.h"
#include "app/PhotoAccessPrompt.h"
#include "platform/foundation/Container.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Host.h"

int main(int argc, char** argv) {
    std::filesystem::path container;
    ui::HostOptions options;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--container") == 0 && i + 1 < argc) container = argv[++i];
        else if (std::strcmp(argv[i], "--headless") == 0) options.headless = true;
        else if (std::strcmp(argv[i], "--screenshot") == 0 && i + 1 < argc) options.screenshot = argv[++i];
    }
    if (!foundation::Container::configure(container.empty() ? foundation::Container::defaultRoot() : container))
        return 1;

    auto& loop = foundation::RunLoop::main();
    loop.bindToCurrentThread();
    std::printf("%s\n", foundation::Container::current().root().c_str());

    ui::Host host(options);
    if (!host.open() && !options.headless) {
        // No display: run headless and leave a picture of the screen behind.
        if (options.screenshot.empty()) options.screenshot = foundation::Container::current().tmp() / "screenshot.png";
        host.setScreenshot(options.screenshot);
        std::printf("No display available: running headless; the screen goes to %s\n", options.screenshot.c_str());
        std::fflush(stdout);
    }
    if (!host.isHeadless()) velta::PhotoAccessPrompt::installFor(host.window());

    velta::launchApp(host.window());

    int status = host.run();
    if (!options.screenshot.empty() && status == 0) std::printf("Screenshot written to %s\n", options.screenshot.c_str());
    std::fflush(stdout);
    velta::AppDelegate::resetShared();
    return status;
}
