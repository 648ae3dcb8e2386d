/*
 * Runs a pack install for a download panel by wrapping the panel's two callbacks, either of which
 * may be empty, and handing them to the shared PackInstaller. The connection check is a separate
 * step that startPanelPackInstall doesn't make, so a panel that wants it calls
 * panelDownloadConnected first.
 */
#include "kit/PanelPackDownload.h"

#include "kit/PackKind.h"
#include "model/StickerClass.h"
#include "platform/foundation/Log.h"
#include "platform/net/Reachability.h"
#include "platform/ui/Toast.h"

namespace velta {

bool panelDownloadConnected() {
    if (net::Reachability::connected()) return true;
    ui::Toast::show("Internet connection is unavailable.");
    return false;
}

PackInstallStart startPanelPackInstall(const std::shared_ptr<StickerClass>& pack,
                                       std::function<void(float percent)> percent,
                                       std::function<void(bool installed)> finished) {
    PackInstallCallbacks callbacks;
    callbacks.progress = [percent = std::move(percent)](float progress) {
        // Turns the installer's fraction into a percentage: 0.01 becomes 1, 0.5 becomes 50, and a
        // failure's 0 stays 0.
        if (percent) percent(progress * 100);
    };
    // Holding the shared pointer keeps the pack alive until the install ends, even if the panel
    // has let go of it.
    callbacks.completion = [pack, finished = std::move(finished)](bool installed) {
        const std::string name = pack->strName.value_or("");
        if (installed) {
            const auto* kind = PackKind::forItemType(pack->itemType);
            foundation::logf("%s Downloaded : %s", kind ? kind->word : "Pack", name.c_str());
        } else {
            foundation::logf("Error: %s was not installed", name.c_str());
        }
        if (finished) finished(installed);
    };
    auto start = PackInstaller::shared().install(pack, std::move(callbacks));
    // The callbacks of this call are never heard in this case, so the caller must look at the
    // returned value instead of waiting for finished. A refused pack does reach finished, with
    // false.
    if (start == PackInstallStart::AlreadyRunning)
        foundation::logf("%s is being installed already", pack->strName.value_or("").c_str());
    return start;
}

}  // namespace velta
