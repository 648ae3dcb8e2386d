// The collage's pack downloads and store links. A listed filter or
// background pack that is not installed is offered on its panel's card; its
// download goes through the store's one installer (name checks, confined
// unzip into the kind's folder, catalogue row) while the progress overlay
// covers the editor. The panels' "STORE" entries push the shared store
// list at their section.

#include "editors/collage/FreeCollageViewController.h"
#include "kit/EditorPackDownload.h"
#include "kit/ProcessingOverlay.h"
#include "kit/StoreMatirialDownloadView.h"
#include "model/StickerClass.h"
#include "store/StoreListViewController.h"

namespace velta {

void FreeCollageViewController::storeMatirialDownloadClicked(const std::shared_ptr<StickerClass>& pack) {
    if (!pack) return;
    for (const auto& offer : {btnFilterDownload, btnBackgroundDownload})
        if (offer && offer->sticker() == pack) offer->setHidden(true);
    manageDownloadOption(pack);
}

void FreeCollageViewController::manageDownloadOption(const std::shared_ptr<StickerClass>& pack) {
    if (!packDownload_) buildDownloadOverlay();
    packDownload_->start(pack);
}

void FreeCollageViewController::stopDownload() {
    if (packDownload_) packDownload_->stop();
}

void FreeCollageViewController::buildDownloadOverlay() {
    std::weak_ptr<FreeCollageViewController> weak = self();
    addProcessingOverlay(*view(), processingView, circleProgress, [weak] {
        if (auto me = weak.lock()) me->stopDownload();
    });
    packDownload_ = std::make_shared<EditorPackDownload>(EditorPackDownload::Host{
        [weak](bool shown) {
            auto me = weak.lock();
            if (!me) return;
            if (shown) showProcessingOverlay(*me->view(), me->processingView, *me->circleProgress);
            else hideProcessingOverlay(*me->view(), me->processingView);
        },
        [weak](float percent) { if (auto me = weak.lock()) me->circleProgress->setValue(percent); },
        [weak](const std::shared_ptr<StickerClass>& pack) { if (auto me = weak.lock()) me->packInstalled(pack); },
        // Selecting the category again offers the pack again.
        [weak](const std::shared_ptr<StickerClass>& pack) { if (auto me = weak.lock()) me->packInstalled(pack); }});
}

void FreeCollageViewController::packInstalled(const std::shared_ptr<StickerClass>& pack) {
    if (pack->itemType == 2 && reselectFilterCategory) reselectFilterCategory();
    else if (pack->itemType == 3 && reselectBackgroundCategory) reselectBackgroundCategory();
}

void FreeCollageViewController::goToStoreFilter() { StoreListViewController::pushSection(navigationController(), 2); }
void FreeCollageViewController::goToStoreBorder() { StoreListViewController::pushSection(navigationController(), 3); }

}  // namespace velta
