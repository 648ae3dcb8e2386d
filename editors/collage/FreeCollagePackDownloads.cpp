// The collage's pack downloads and store links. A listed filter or
// background pack that is not installed is offered on its panel's card; its
// download goes through the store's one installer (name checks, confined
// unzip into the kind's folder, catalogue row) while the progress overlay
// covers the editor. The panels' "STORE" entries push the shared store
// list at their section.

#include "editors/collage/FreeCollageViewController.h"
#include "kit/EditorPackDownload.h"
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
    packDownload_->start(pack);
}

void FreeCollageViewController::stopDownload() {
    if (packDownload_) packDownload_->stop();
}

void FreeCollageViewController::buildDownloadOverlay() {
    std::weak_ptr<FreeCollageViewController> weak = self();
    // Selecting the category again shows the items, or offers the pack again.
    packDownload_ = EditorPackDownload::withOverlay(*view(), {2, 3}, processingView, circleProgress,
                                                    [weak](const std::shared_ptr<StickerClass>& pack) {
                                                        if (auto me = weak.lock()) me->packInstalled(pack);
                                                    });
}

void FreeCollageViewController::packInstalled(const std::shared_ptr<StickerClass>& pack) {
    if (pack->itemType == 2 && reselectFilterCategory) reselectFilterCategory();
    else if (pack->itemType == 3 && reselectBackgroundCategory) reselectBackgroundCategory();
}

void FreeCollageViewController::goToStoreFilter() { StoreListViewController::pushSection(navigationController(), 2); }
void FreeCollageViewController::goToStoreBorder() { StoreListViewController::pushSection(navigationController(), 3); }

}  // namespace velta
