// Packs the filter and background panels offer: the download card installs
// a listed pack through the one installer (filter and background packs
// only; a pack of any other kind is refused before anything is asked of
// the network), and each panel's "STORE" entry opens the store list of its
// kind.
//
// When an install ends, installed or not, the panel of the pack's kind
// shows that pack's category again, found by its name in the panel's list:
// its items once installed, the card again when it is not.

#include "editors/slideshow/SlideShowViewController.h"
#include "kit/BackgroundCategories.h"
#include "kit/DownloadRing.h"
#include "kit/EditorPackDownload.h"
#include "kit/FilterPackFiles.h"
#include "kit/StoreMatirialDownloadDelegate.h"
#include "model/StickerClass.h"
#include "platform/ui/NavigationController.h"
#include "store/StoreListViewController.h"

namespace velta {

void SlideShowViewController::manageDownloadOption(const std::shared_ptr<StickerClass>& pack) {
    if (!pack) return;
    if (!packDownload_) {
        std::weak_ptr<SlideShowViewController> weak = self();
        packDownload_ = EditorPackDownload::withOverlay(
            *view(), {FilterPackFiles::kItemType, BackgroundCategories::kItemType}, processingView, circleProgress,
            [weak](const std::shared_ptr<StickerClass>& done) {
                if (auto me = weak.lock()) me->packDownloadEnded(done);
            });
        styleDownloadRing(*circleProgress);
    }
    packDownload_->start(pack);
}

void SlideShowViewController::packDownloadEnded(const std::shared_ptr<StickerClass>& pack) {
    if (!pack) return;
    const std::string name = pack->strName.value_or("");
    if (pack->itemType == FilterPackFiles::kItemType) {
        if (auto row = PackCategoryStrip::position(arrayFilterCategory, name)) selectFilterCategory(*row);
    } else if (pack->itemType == BackgroundCategories::kItemType) {
        if (auto row = PackCategoryStrip::position(arrayBackgroundCategory, name)) selectBackgroundCategory(*row);
    }
}

void SlideShowViewController::goToStoreFilter() {
    StoreListViewController::pushSection(navigationController(), int64_t(FilterPackFiles::kItemType));
}

void SlideShowViewController::goToStoreBorder() {
    StoreListViewController::pushSection(navigationController(), int64_t(BackgroundCategories::kItemType));
}

}  // namespace velta
