#include "share/ShareViewController.h"

#include "model/EditFeatures.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/ScreenFactory.h"

namespace velta {

VELTA_REGISTER_SCREEN("Comman", "ShareViewController", ShareViewController);

struct ShareViewController::State {};

ShareViewController::ShareViewController() : state_(std::make_unique<State>()) {}
ShareViewController::~ShareViewController() = default;

void ShareViewController::loadView() { ui::ViewController::loadView(); }
void ShareViewController::viewDidLoad() {}
void ShareViewController::viewWillAppear(bool) {}
void ShareViewController::viewWillDisappear(bool) {}

void ShareViewController::videoExportingCompleteWithURL(const Path& url) { finalVideoURL = url; }
void ShareViewController::videoExportingFailWithError(const std::optional<std::string>&) {}
void ShareViewController::animateToProgress(double) {}
void ShareViewController::startExport() {}
void ShareViewController::stopExport() {}
void ShareViewController::startExpoertingVideoCollage() {}
void ShareViewController::addCustomAudioToVideoWithURL(const Path&) {}
void ShareViewController::appDidEnterbackground() {}
void ShareViewController::backClick() {}
void ShareViewController::homeClicked() {}
void ShareViewController::dismissClicked() {}
void ShareViewController::saveCicked() {}
void ShareViewController::scheduleClick() {}
void ShareViewController::showGrid() {}
void ShareViewController::instaClick() {}
void ShareViewController::facebookClick() {}
void ShareViewController::whatsAppClick() {}
void ShareViewController::messangerClick() {}
void ShareViewController::moreClick() {}
void ShareViewController::editCicked() {}
void ShareViewController::playVideoClick() {}
void ShareViewController::HastManagerTag() {}
void ShareViewController::copyHastTag() {}
void ShareViewController::showRatingPopupIfConditionsatisfied() {}
bool ShareViewController::isExporting() const { return false; }
std::string ShareViewController::saveRowTitle() const { return "Save"; }
std::string ShareViewController::captionText() const { return ""; }

int ShareViewController::numberOfItems(ui::CollectionView&, int) { return 0; }
std::shared_ptr<ui::CollectionViewCell> ShareViewController::cellForItem(ui::CollectionView&, ui::IndexPath) {
    return std::make_shared<ui::CollectionViewCell>();
}
std::optional<foundation::Size> ShareViewController::sizeForItem(ui::CollectionView&, ui::CollectionViewLayout&,
                                                                 ui::IndexPath) {
    return std::nullopt;
}
void ShareViewController::didSelectItem(ui::CollectionView&, ui::IndexPath) {}
void ShareViewController::textViewDidBeginEditing(ui::TextView&) {}
void ShareViewController::textViewDidEndEditing(ui::TextView&) {}
bool ShareViewController::shouldChangeTextInRange(ui::TextView&, graphics::TextRange, const std::string&) {
    return true;
}
bool ShareViewController::shouldInteractWithURL(ui::TextView&, const std::string&, graphics::TextRange) {
    return false;
}

}  // namespace velta
