#include "kit/EditorPackDownload.h"

#include "kit/PackInstaller.h"
#include "kit/PanelPackDownload.h"
#include "platform/ui/Toast.h"

namespace velta {

void EditorPackDownload::start(const std::shared_ptr<StickerClass>& pack) {
    if (!pack || !panelDownloadConnected()) return;
    showOverlay(true);
    std::weak_ptr<EditorPackDownload> weak = weak_from_this();
    auto begun = startPanelPackInstall(
        pack,
        [weak](float percent) {
            if (auto me = weak.lock(); me && me->host_.progress) me->host_.progress(percent);
        },
        [weak, pack](bool installed) {
            if (auto me = weak.lock()) me->finished(pack, installed);
        });
    // A refused pack's failure still comes through the completion.
    if (begun == PackInstallStart::AlreadyRunning) showOverlay(false);
    else task_ = pack;
}

void EditorPackDownload::stop() {
    if (task_) PackInstaller::shared().cancel(*task_);
    task_.reset();
    showOverlay(false);
}

// On the main queue.
void EditorPackDownload::finished(const std::shared_ptr<StickerClass>& pack, bool installed) {
    const bool stopped = task_ != pack;
    if (!stopped) task_.reset();
    showOverlay(false);
    if (!installed) {
        if (!stopped) ui::Toast::show(kFailedText);
        if (host_.notInstalled) host_.notInstalled(pack);
        return;
    }
    if (host_.installed) host_.installed(pack);
}

void EditorPackDownload::showOverlay(bool shown) const {
    if (host_.overlay) host_.overlay(shown);
}

}  // namespace velta
