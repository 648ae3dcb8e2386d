// velta: starts the main run loop in the app's container.

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/foundation/Container.h"
#include "platform/foundation/RunLoop.h"

int main(int argc, char** argv) {
    std::filesystem::path container;
    for (int i = 1; i < argc; ++i) {
        // The i + 1 check keeps the read of the value inside argv; other arguments are passed
        // over.
        if (std::strcmp(argv[i], "--container") == 0 && i + 1 < argc) container = argv[++i];
    }
    if (!foundation::Container::configure(container.empty() ? foundation::Container::defaultRoot() : container))
        return 1;

    auto& loop = foundation::RunLoop::main();
    loop.bindToCurrentThread();
    // Queued before run() so that the loop finds it at once, prints the container's root and ends
    // through stop().
    loop.async([&] {
        std::printf("%s\n", foundation::Container::current().root().c_str());
        loop.stop();
    });
    loop.run();
    return 0;
}
