#include "home/TavorinDraftViewController.h"

#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/ScreenFactory.h"

namespace velta {

VELTA_REGISTER_SCREEN("TavorinMediaPicker", "TavorinDraftViewController", TavorinDraftViewController);

void TavorinDraftViewController::loadView() { ui::ViewController::loadView(); }
void TavorinDraftViewController::viewDidLoad() {}
void TavorinDraftViewController::viewDidLayoutSubviews() {}
void TavorinDraftViewController::deleteClicked() {}
void TavorinDraftViewController::backClicked() {}
int TavorinDraftViewController::numberOfItems(ui::CollectionView&, int) { return 0; }
std::shared_ptr<ui::CollectionViewCell> TavorinDraftViewController::cellForItem(ui::CollectionView&, ui::IndexPath) {
    return nullptr;
}
void TavorinDraftViewController::didSelectItem(ui::CollectionView&, ui::IndexPath) {}
void TavorinDraftViewController::scrollViewDidScroll(ui::ScrollView&) {}
double TavorinDraftViewController::heightForItem(ui::CollectionView&, ui::WaterfallLayout&, ui::IndexPath) {
    return 0;
}
void TavorinDraftViewController::deleteDraftAt(size_t) {}
void TavorinDraftViewController::resumeDraftAt(size_t) {}

}  // namespace velta
