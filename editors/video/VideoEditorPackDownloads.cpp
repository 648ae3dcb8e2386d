// The video editor's pack downloads and store links. A listed filter or
// background pack that is not installed is offered on its panel; its
// download goes through the store's one installer (name checks, confined
// unzip into the kind's folder, catalogue row) while the progress overlay
// covers the screen. Installed: the panel's category in force is selected
// again, so the new items show at once. A failure hides the overlay,
// shows "Fail to download." and selects the category again, so its card
// offers the pack again.
//
// The panels' "STORE" entries push the shared store list at their section.

#include "app/AppDelegate.h"
#include "editors/video/VideoEditorViewController.h"
#include "kit/EditorPackDownload.h"
#include "kit/StoreItem.h"
#include "kit/StoreMatirialDownloadView.h"
#include "platform/foundation/Log.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenFactory.h"
#include "platform/ui/Toast.h"
#include "store/StoreListViewController.h"

namespace velta {

void VideoEditorViewController::storeMatirialDownloadClicked(const std::shared_ptr<StickerClass>& pack) {
    if (!pack) return;
    for (const auto& offer : {btnFilterDownload, btnBackgroundDownload})
        if (offer && offer->sticker() == pack) offer->setHidden(true);
    manageDownloadOption(pack);
}

void VideoEditorViewController::downloadFilter() {
    btnFilterDownload->setHidden(true);
    if (selectedFilterCategory < arrayFilterCategory.size()) manageDownloadOption(arrayFilterCategory[selectedFilterCategory]);
}

void VideoEditorViewController::manageDownloadOption(const std::shared_ptr<StickerClass>& pack) {
    if (!packDownload) {
        std::weak_ptr<VideoEditorViewController> weak = self();
        // Selecting the category again shows the items, or offers the pack again.
        packDownload = EditorPackDownload::withOverlay(*view(), {2, 3}, processingView, circleProgress,
                                                       [weak](const std::shared_ptr<StickerClass>& pack) {
                                                           if (auto me = weak.lock()) me->packInstalled(pack);
                                                       });
    }
    packDownload->start(pack);
}

void VideoEditorViewController::stopDownload() {
    if (packDownload) packDownload->stop();
}

// The panel of the pack's kind selects its category in force again.
void VideoEditorViewController::packInstalled(const std::shared_ptr<StickerClass>& pack) {
    if (pack->itemType == 2) selectFilterCategory(selectedFilterCategory);
    else if (pack->itemType == 3) selectBackgroundCategory(selectedBackgroundCategory);
}

void VideoEditorViewController::goToStoreFilter() { goToStoreSection(2); }
void VideoEditorViewController::goToStoreBorder() { goToStoreSection(3); }

void VideoEditorViewController::goToStoreSection(uint64_t sectionType) {
    StoreListViewController::pushSection(navigationController(), int64_t(sectionType));
}

}  // namespace velta
