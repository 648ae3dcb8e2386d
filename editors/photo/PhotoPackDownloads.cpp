// The photo editor's pack downloads and store links. The filter, overlay
// and background panels offer a listed pack that is not installed; its
// download button installs it through the store's one installer (confined
// unzip into the kind's folder with the pack's own top folder, catalogue
// row, progress written on the main queue) while the progress overlay
// shows the ring. The pack counts as installed only once all of that
// succeeded: the panel's category in force is then selected again, so the
// new items show at once. A failure hides the overlay, leaves the pack
// offered again (progress back to 0) and shows "Fail to download.". Packs
// of a kind the installer does not know are refused, never written.
//
// The panels' "STORE" entries push the shared store list at the section of
// their kind.

#include <algorithm>

#include "app/AppDelegate.h"
#include "editors/photo/ImageEditorViewController.h"
#include "kit/PackCategoryStrip.h"
#include "kit/EditorPackDownload.h"
#include "kit/StoreItem.h"
#include "kit/StoreMatirialDownloadView.h"
#include "model/StickerClass.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenFactory.h"
#include "platform/ui/Toast.h"
#include "store/StoreListViewController.h"

namespace velta {

void ImageEditorViewController::buildDownloadOffers() {
    btnFilterDownload = std::make_shared<StoreMatirialDownloadView>(foundation::Rect{0, 94, view()->bounds().width(), 122});
    btnFilterDownload->setHidden(true);
    viewFilter->addSubview(btnFilterDownload);
    // The offers sit in the lower part of their panels: name, count and
    // button, without the picture.
    for (const auto& offer : {btnFilterDownload, btnOverlayDownload, btnBackgroundDownload}) offer->useCompactLayout();
    btnFilterDownload->setDelegate(std::static_pointer_cast<StoreMatirialDownloadDelegate>(self()));
}

// ---- Download offers

void ImageEditorViewController::storeMatirialDownloadClicked(const std::shared_ptr<StickerClass>& pack) {
    if (!pack) return;
    for (const auto& offer : {btnFilterDownload, btnOverlayDownload, btnBackgroundDownload})
        if (offer && offer->sticker() == pack) offer->setHidden(true);
    manageDownloadOption(pack);
}

void ImageEditorViewController::downloadFilter() {
    btnFilterDownload->setHidden(true);
    if (selectedFilterCategory < arrayFilterCategory.size()) manageDownloadOption(arrayFilterCategory[selectedFilterCategory]);
}

void ImageEditorViewController::downloadOverlay() {
    btnOverlayDownload->setHidden(true);
    if (selectedOverlayCategory < arrayOverlayCategory.size()) manageDownloadOption(arrayOverlayCategory[selectedOverlayCategory]);
}

void ImageEditorViewController::downloadBackground() {
    btnBackgroundDownload->setHidden(true);
    if (selectedBackgroundCategory < arrayBackgroundCategory.size())
        manageDownloadOption(arrayBackgroundCategory[selectedBackgroundCategory]);
}

void ImageEditorViewController::manageDownloadOption(const std::shared_ptr<StickerClass>& pack) {
    packDownload->start(pack);
}

void ImageEditorViewController::stopDownload() { packDownload->stop(); }

// The panel of the pack's kind selects its category in force again (the
// pack is the same record, now at progress 1), which hides the offer and
// shows the items.
void ImageEditorViewController::packInstalled(const std::shared_ptr<StickerClass>& pack) {
    switch (pack->itemType) {
        case 2: selectFilterCategory(selectedFilterCategory); break;
        case 3: selectBackgroundCategory(selectedBackgroundCategory); break;
        case 5: selectOverlayCategory(selectedOverlayCategory); break;
        default: break;
    }
}

// ---- Store links

void ImageEditorViewController::goToStoreFilter() { goToStoreSection(2); }
void ImageEditorViewController::goToStoreBorder() { goToStoreSection(3); }
void ImageEditorViewController::goToStoreFont() { goToStoreSection(4); }
void ImageEditorViewController::goToStoreOverlay() { goToStoreSection(5); }

void ImageEditorViewController::goToStoreSection(uint64_t sectionType) {
    StoreListViewController::pushSection(navigationController(), int64_t(sectionType));
}

}  // namespace velta
