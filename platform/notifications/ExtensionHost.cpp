#include "platform/notifications/ExtensionHost.h"

#include <dlfcn.h>

#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"

namespace notifications {

ExtensionHost::~ExtensionHost() {
    if (handle_) dlclose(handle_);
}

bool ExtensionHost::load(const std::filesystem::path& path) {
    // A plug-in may leave threads of its own running (its shared HTTP
    // client's), so its code stays mapped after the host lets it go.
    handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!handle_) {
        const char* why = dlerror();
        error_ = why ? why : "cannot load plug-in";
        return false;
    }
    factory_ = reinterpret_cast<ExtensionFactory>(dlsym(handle_, kExtensionEntryPoint));
    if (!factory_) {
        error_ = std::string("plug-in has no entry point ") + kExtensionEntryPoint;
        return false;
    }
    return true;
}

ExtensionRun ExtensionHost::run(const NotificationRequest& request, double budgetSeconds, double graceSeconds) {
    ExtensionRun result;
    if (!factory_) {
        result.error = error_.empty() ? "plug-in not loaded" : error_;
        return result;
    }
    std::unique_ptr<NotificationServiceExtension> extension(factory_());
    if (!extension) {
        result.error = "plug-in returned no extension";
        return result;
    }
    result.loaded = true;

    auto& loop = foundation::RunLoop::main();
    loop.bindToCurrentThread();
    auto deliveries = std::make_shared<std::vector<NotificationContent>>();
    // The handler may be called from any thread; deliveries are kept on this one.
    ContentHandler handler = [deliveries, &loop](const NotificationContent& content) {
        if (loop.isMainThread()) deliveries->push_back(content);
        else loop.async([deliveries, content] { deliveries->push_back(content); });
    };

    extension->didReceiveNotificationRequest(request, handler);
    bool delivered = loop.runUntil([&] { return !deliveries->empty(); }, budgetSeconds);
    if (!delivered) {
        result.timedOut = true;
        extension->serviceExtensionTimeWillExpire();
        loop.runUntil([&] { return !deliveries->empty(); }, 1.0);
    }
    // Watch for late deliveries for a moment before tearing the extension down.
    loop.runUntil([] { return false; }, graceSeconds);
    extension.reset();
    loop.drain();
    result.deliveries = *deliveries;
    if (result.deliveries.empty()) foundation::logLine("Notification extension delivered no content");
    return result;
}

}  // namespace notifications
