/*
 * Runs a pack install for an editor panel and reports it through the Host callbacks. start turns
 * away a missing pack, an unoffered kind and a lost connection, in that order, then shows the
 * overlay and hands the pack to the installer with callbacks that hold this object weakly. `task_`
 * is the pack this editor still waits for; stop clears it, and finished compares against it to
 * tell a failure from a stopped download.
 */
#include "kit/EditorPackDownload.h"

#include <algorithm>

#include "kit/PackInstaller.h"
#include "kit/PanelPackDownload.h"
#include "kit/ProcessingOverlay.h"
#include "model/StickerClass.h"
#include "platform/foundation/Log.h"
#include "platform/ui/Toast.h"

namespace velta {

std::shared_ptr<EditorPackDownload> EditorPackDownload::withOverlay(
    ui::View& root, std::vector<uint64_t> kinds, ui::ViewPtr& overlay, std::shared_ptr<ui::CircularProgressView>& circle,
    std::function<void(const std::shared_ptr<StickerClass>&)> reselect) {
    // Made with an empty Host that is filled in below, because the overlay's Cancel needs a
    // pointer to the download before the overlay and circle exist to be captured.
    auto download = std::make_shared<EditorPackDownload>(Host{});
    std::weak_ptr<EditorPackDownload> weakDownload = download;
    addProcessingOverlay(root, overlay, circle, [weakDownload] {
        if (auto me = weakDownload.lock()) me->stop();
    });
    std::weak_ptr<ui::View> weakRoot = root.weak_from_this(), weakOverlay = overlay;
    std::weak_ptr<ui::CircularProgressView> weakCircle = circle;
    Host& host = download->host_;
    host.overlay = [weakRoot, weakOverlay, weakCircle](bool shown) {
        auto r = weakRoot.lock();
        auto o = weakOverlay.lock();
        auto c = weakCircle.lock();
        if (!r || !o || !c) return;
        if (shown) showProcessingOverlay(*r, o, *c);
        else hideProcessingOverlay(*r, o);
    };
    host.progress = [weakCircle](float percent) {
        if (auto c = weakCircle.lock()) c->setValue(percent);
    };
    // Copied here and moved on the next line; in the other order `installed` would copy a
    // moved-from function.
    host.installed = reselect;
    host.notInstalled = std::move(reselect);
    host.kinds = std::move(kinds);
    return download;
}

bool EditorPackDownload::offers(uint64_t itemType) const {
    return std::find(host_.kinds.begin(), host_.kinds.end(), itemType) != host_.kinds.end();
}

void EditorPackDownload::start(const std::shared_ptr<StickerClass>& pack) {
    if (!pack) return;
    if (!offers(pack->itemType)) {
        foundation::logf("Error: %s is a pack of kind %llu, which this panel does not offer",
                         pack->strName.value_or("").c_str(), static_cast<unsigned long long>(pack->itemType));
        ui::Toast::show(kFailedText);
        return;
    }
    if (!panelDownloadConnected()) return;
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
    // The cancel comes first since it needs the pack that the reset lets go of.
    if (task_) PackInstaller::shared().cancel(*task_);
    task_.reset();
    showOverlay(false);
}

// On the main queue.
void EditorPackDownload::finished(const std::shared_ptr<StickerClass>& pack, bool installed) {
    // After stop `task_` is empty, so a late completion counts as stopped: no failure message, but
    // `notInstalled` still gets the pack.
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
