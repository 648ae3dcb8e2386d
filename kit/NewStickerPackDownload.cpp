// The sticker picker's download panel and its pack download: the panel
// offers a store pack that is not installed; its button installs the pack
// through the store's one installer while the processing view shows the
// progress, and the category switches to its grid 0.1 s after the install
// succeeded.
#include "kit/NewStickerViewController.h"
#include "kit/ProcessingOverlay.h"

#include "app/AppDelegate.h"
#include "kit/PackInstaller.h"
#include "kit/PanelPackDownload.h"
#include "kit/StoreMatirialDownloadView.h"
#include "model/StickerClass.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Toast.h"

namespace velta {

namespace {
const graphics::Color kDownloadGroupedBackground = graphics::Color::rgba(242 / 255.0, 242 / 255.0, 247 / 255.0);
}  // namespace

void NewStickerViewController::setUpDownloadPanel() {
    btnFilterDownload->setDelegate(std::static_pointer_cast<NewStickerViewController>(shared_from_this()));
    btnFilterDownload->contentView->setBackgroundColor(graphics::Color::clear());
    btnFilterDownload->lblName->setTextColor(graphics::Color::black());
    btnFilterDownload->lblCount->setTextColor(graphics::Color::white(0.3));
    btnFilterDownload->viewDownload->setBackgroundColor(kDownloadGroupedBackground);
    btnFilterDownload->lblDownload->setTextColor(graphics::Color::black());
}

void NewStickerViewController::bindDownloadPanel(const std::shared_ptr<StickerClass>& item) {
    btnFilterDownload->setHidden(false);
    btnFilterDownload->viewDownload->setHidden(false);
    btnFilterDownload->setSticker(item);
}

void NewStickerViewController::showDownloadOffer(bool offered) {
    btnFilterDownload->imageView->setHidden(false);
    btnFilterDownload->lblDownload->setText("Download");
    btnFilterDownload->viewDownload->setHidden(!offered);
}

void NewStickerViewController::storeMatirialDownloadClicked(const std::shared_ptr<StickerClass>& sticker) {
    if (!sticker) return;
    AppDelegate::shared()->haptikFeedback();
    if (sticker->progress < 1) manageDownloadOption(sticker);
}

// The installer writes the pack's progress (0.01, the transfer's fraction,
// then 1 only once the pack is unzipped and registered, or 0 on failure);
// the ring follows it. The install outlives the sheet.
void NewStickerViewController::manageDownloadOption(const std::shared_ptr<StickerClass>& sticker) {
    if (!sticker || !panelDownloadConnected()) return;
    showProgreeViewForDownloading();
    auto weak = std::weak_ptr<NewStickerViewController>(std::static_pointer_cast<NewStickerViewController>(shared_from_this()));
    auto start = startPanelPackInstall(
        sticker, [weak](float percent) { if (auto self = weak.lock()) self->circleProgress->setValue(percent); },
        [weak, sticker](bool installed) { if (auto self = weak.lock()) self->packInstalled(sticker, installed); });
    if (start == PackInstallStart::AlreadyRunning) hideProgressView();
    else if (start == PackInstallStart::Started) downloadTask = sticker;
}

void NewStickerViewController::stopDownload() {
    if (downloadTask) PackInstaller::shared().cancel(*downloadTask);
    downloadTask.reset();
}

void NewStickerViewController::packInstalled(const std::shared_ptr<StickerClass>& pack, bool installed) {
    if (downloadTask == pack) downloadTask.reset();
    hideProgressView();
    if (!installed) return;
    auto weak = std::weak_ptr<NewStickerViewController>(std::static_pointer_cast<NewStickerViewController>(shared_from_this()));
    foundation::RunLoop::main().after(kReselectDelay, [weak, pack] {
        auto self = weak.lock();
        if (!self || self->selectedCategoryIndex >= self->arrayCategoryName.size()) return;
        // The user may have moved to another category meanwhile: that one keeps its look.
        if (self->arrayCategoryName[self->selectedCategoryIndex] != pack) return;
        self->manageLook(pack);
        self->collectionViewCategory->reloadItems({{0, static_cast<int>(self->selectedCategoryIndex)}});
    });
}

void NewStickerViewController::showProgreeViewForDownloading() {
    showProcessingOverlay(*view(), processingView, *circleProgress);
}

void NewStickerViewController::hideProgressView() {
    hideProcessingOverlay(*view(), processingView);
}

}  // namespace velta
