/*
 * Supplies what SongTableScreen leaves open for a single category: the file location, a download
 * that starts without asking, and the header picture.
 */
#include "editors/videotools/SongListViewController.h"

#include "app/AppPictures.h"
#include "platform/foundation/Device.h"
#include "platform/ui/ScreenFactory.h"

namespace velta {

VELTA_REGISTER_SCREEN("Video", "SongListViewController", SongListViewController);

std::optional<std::filesystem::path> SongListViewController::localFile(const StickerClass& song) const {
    return songs::songFile(song);
}

void SongListViewController::offerDownload(const std::shared_ptr<StickerClass>& song, ui::IndexPath path) {
    startDownloadWithObject(song, path);
}

void SongListViewController::showHeaderPicture() {
    auto placeholder = AppPictures::named("TavorinThumb", foundation::Device::current().scale);
    // Any address that is not a web address is never requested; the placeholder stands in for it.
    if (songs::isWebAddress(imageURL)) imgTop->setImageWithURL(imageURL, placeholder);
    else imgTop->setImage(placeholder);
}

}  // namespace velta
