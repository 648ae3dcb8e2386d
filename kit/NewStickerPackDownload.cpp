// The sticker picker's download panel and pack download.
#include "kit/NewStickerViewController.h"

#include "model/StickerClass.h"

namespace velta {

std::shared_ptr<ui::View> NewStickerViewController::makeDownloadPanel(foundation::Rect frame) {
    return std::make_shared<ui::View>(frame);
}

void NewStickerViewController::setUpDownloadPanel() {}

void NewStickerViewController::bindDownloadPanel(const std::shared_ptr<StickerClass>&) {}

void NewStickerViewController::showDownloadOffer(bool offered) { btnFilterDownload->setHidden(!offered); }

}  // namespace velta
