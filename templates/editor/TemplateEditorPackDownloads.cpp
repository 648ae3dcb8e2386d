// Filter and background packs downloaded from inside the template editor.
// The panels offer a listed pack that is not installed; its download runs
// through the store's one installer (confined unzip into the kind's
// folder, catalogue row, progress on the main queue) while the progress
// overlay covers the editor. The pack counts as installed only once all
// of that succeeded; the panel then selects its tab again, so the new
// items show without reopening it. A failure hides the overlay, leaves the
// pack at progress 0 and offered again, and shows "Fail to download.".
// A pack of a kind the installer does not know is refused before anything
// is requested or written.

#include "kit/PackInstaller.h"
#include "kit/PanelPackDownload.h"
#include "kit/StoreMatirialDownloadView.h"
#include "model/StickerClass.h"
#include "platform/ui/Toast.h"
#include "templates/editor/TemplateEditorViewController.h"

namespace velta {

void TemplateEditorViewController::storeMatirialDownloadClicked(const std::shared_ptr<StickerClass>& pack) {
    if (pack) manageDownloadOption(pack);
}

void TemplateEditorViewController::downloadFilter() {
    btnFilterDownload->setHidden(true);
    if (selectedFilterCategory < arrayFilterCategory.size()) manageDownloadOption(arrayFilterCategory[selectedFilterCategory]);
}

void TemplateEditorViewController::downloadBackground() {
    btnBackgroundDownload->setHidden(true);
    if (selectedBackgroundCategory < arrayBackgroundCategory.size())
        manageDownloadOption(arrayBackgroundCategory[selectedBackgroundCategory]);
}

void TemplateEditorViewController::manageDownloadOption(const std::shared_ptr<StickerClass>& pack) {
    if (!pack || !panelDownloadConnected()) return;
    showProgreeViewForDownloading();
    std::weak_ptr<TemplateEditorViewController> weak = self();
    auto start = startPanelPackInstall(
        pack, [weak](float percent) { if (auto me = weak.lock()) me->circleProgress->setValue(percent); },
        [weak, pack](bool installed) { if (auto me = weak.lock()) me->packInstalled(pack, installed); });
    // A refused pack's failure still comes through the completion.
    if (start == PackInstallStart::AlreadyRunning) hideProgressView();
    else downloadTask = pack;
}

// The overlay's "Cancel": the install stops (nothing is installed, the pack
// stays offered) and the editor is free at once.
void TemplateEditorViewController::stopDownload() {
    if (downloadTask) PackInstaller::shared().cancel(*downloadTask);
    downloadTask.reset();
    hideProgressView();
}

// The installer's end, on the main queue. Either way the tab in force is
// selected again: installed, it hides the offer and lists the items;
// failed, it offers the pack again. A download the user stopped ends
// without a failure message.
void TemplateEditorViewController::packInstalled(const std::shared_ptr<StickerClass>& pack, bool installed) {
    const bool stopped = downloadTask != pack;
    if (!stopped) downloadTask.reset();
    hideProgressView();
    if (!installed && !stopped) ui::Toast::show(kDownloadFailedText);
    if (pack->itemType == 2) selectFilterCategory(selectedFilterCategory);
    else if (pack->itemType == 3) selectBackgroundCategory(selectedBackgroundCategory);
}

}  // namespace velta
