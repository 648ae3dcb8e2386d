// The media picker's Drafts tab: the drafts of the picker's editor, newest
// first, in a waterfall of their thumbnails; a tap resumes one, a long
// press offers to delete it.

#include <algorithm>

#include "input/PickerDraftsShowing.h"
#include "input/TavorinMediaPickerController.h"
#include "kit/BottomAlertViewController.h"
#include "model/DraftArchive.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/Log.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/ui/LongPressGestureRecognizer.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenFactory.h"
#include "store/StoreCollectionViewCell.h"

namespace velta {

namespace {

// Fills the drafts grid from the archive and handles resuming and deleting drafts. loadDrafts puts
// the drafts of one type into arrayDraft, and the grid's cells, item heights, long press and tab
// button all work from that list by index. Whoever changes the list must therefore reload the grid
// and refresh the tab button, as deleteDraftAt does. Resuming a draft goes to the delegate, either
// directly or through a pushed sheet that is given the same delegate.
constexpr const char* kDeleteQuestion = "Are you sure you want to Delete this Project?";

// Decodes the file anew on each call and keeps no cache, so a shown draft is decoded for its
// height and again for its cell.
graphics::ImagePtr draftThumbnail(const Draft& draft) {
    auto path = DraftArchive::thumbnailPath(draft);
    if (!path) return nullptr;
    return graphics::ImageCodec::decodeFile(*path).image;
}

int draftColumns() { return foundation::Device::current().idiom == foundation::DeviceIdiom::Tablet ? 4 : 2; }

}  // namespace

uint64_t TavorinMediaPickerController::draftTypeForMediaType() const {
    if (mediaType == 1) return Draft::kTypeImage;
    if (mediaType == 2) return Draft::kTypeVideo;
    return 99;
}

void TavorinMediaPickerController::loadDrafts() {
    std::string error;
    auto drafts = DraftArchive::draftsNewestFirst({draftTypeForMediaType()}, &error);
    if (!drafts) foundation::logLine("Media picker: the drafts cannot be read: " + error);
    // A failed read is logged and then treated as no drafts, which makes updateDraftTabButton hide
    // the tab.
    arrayDraft = drafts ? *drafts : DraftArchive::DraftList{};
    // The recognizer is added once, however often the drafts are loaded; a second one would ask
    // the delete question twice. It holds the picker weakly because the picker owns it.
    if (!longPress_) {
        auto weak = std::weak_ptr<TavorinMediaPickerController>(self());
        longPress_ = std::make_shared<ui::LongPressGestureRecognizer>();
        longPress_->addTarget([weak](ui::GestureRecognizer& recognizer) {
            if (auto s = weak.lock()) s->draftLongPressed(recognizer);
        });
        collectionViewDraft->addGestureRecognizer(longPress_);
    }
}

void TavorinMediaPickerController::updateDraftTabButton() {
    bool shown = isDraftAvailable && !arrayDraft.empty();
    btnDrafts->setHidden(!shown);
    double width = viewTabs->bounds().width();
    // The album tab takes the room of a hidden Drafts tab: with 400 points it is 200 wide beside
    // Drafts and 400 alone.
    btnAlbum->setFrame({0, 0, shown ? width / 2 : width, viewTabs->bounds().height()});
}

std::shared_ptr<ui::CollectionViewCell> TavorinMediaPickerController::draftCell(ui::IndexPath path) {
    auto cell = std::static_pointer_cast<StoreCollectionViewCell>(
        collectionViewDraft->dequeueReusableCell("cellStore", path));
    // An index past the end of the list gets the dequeued cell back unfilled instead of reading
    // out of range.
    if (size_t(path.item) >= arrayDraft.size()) return cell;
    const auto& draft = arrayDraft[size_t(path.item)];
    cell->imgViewMain->setImage(draftThumbnail(*draft));
    cell->imgViewMain->setCornerRadius(4);
    cell->imgBackground->setImage(nullptr);
    cell->viewBg->setCornerRadius(4);
    cell->viewBg->setClipsToBounds(false);
    cell->viewBg->setShadow(ui::Shadow{graphics::Color::black(), 1, {0, 0}, 3});
    cell->tagNew->setCornerRadius(4);
    cell->setAccessibilityLabel("Draft " + draft->draftName.value_or(""));
    return cell;
}

double TavorinMediaPickerController::heightForItem(ui::CollectionView& view, ui::WaterfallLayout&,
                                                   ui::IndexPath path) {
    double width = (view.bounds().width() - 60) / draftColumns();
    if (size_t(path.item) >= arrayDraft.size()) return width;
    auto thumb = draftThumbnail(*arrayDraft[size_t(path.item)]);
    // A draft without a readable thumbnail still gets a (square) item.
    if (!thumb || thumb->pixelWidth() <= 0) return width;
    // Keeps the thumbnail's proportions. With two columns in a 420 point wide grid, width is (420
    // - 60) / 2 = 180, so a 400 x 600 thumbnail gives 180 * 600 / 400 = 270.
    return width * thumb->pixelHeight() / thumb->pixelWidth();
}

void TavorinMediaPickerController::draftLongPressed(ui::GestureRecognizer& recognizer) {
    if (recognizer.state() != ui::GestureState::Began) return;  // one question per press
    auto path = collectionViewDraft->indexPathForItemAtPoint(recognizer.locationIn(collectionViewDraft.get()));
    if (!path || size_t(path->item) >= arrayDraft.size()) return;
    // The question stays open while the list may be reloaded, so the draft itself is remembered,
    // not its index. Yes looks it up again and does nothing if the draft or the picker is gone.
    std::weak_ptr<Draft> chosen = arrayDraft[size_t(path->item)];
    auto weak = std::weak_ptr<TavorinMediaPickerController>(self());
    auto yes = std::make_shared<BottomAction>();
    yes->strTitle = "Yes";
    yes->myBlock = [weak, chosen](const std::string&) {
        auto s = weak.lock();
        auto draft = chosen.lock();
        if (!s || !draft) return;
        auto at = std::find(s->arrayDraft.begin(), s->arrayDraft.end(), draft);
        if (at != s->arrayDraft.end()) s->deleteDraftAt(size_t(at - s->arrayDraft.begin()));
    };
    auto no = std::make_shared<BottomAction>();
    no->strTitle = "No";
    no->myBlock = [](const std::string&) {};
    BottomAlertViewController::showAlertWithButtons({yes, no}, std::string(kDeleteQuestion), std::nullopt, self());
}

void TavorinMediaPickerController::deleteDraftAt(size_t index) {
    if (index >= arrayDraft.size()) return;
    auto draft = arrayDraft[index];
    std::string error;
    // The archive goes first: if it fails, the list and grid still show the draft.
    if (!DraftArchive::deleteDraft(*draft, &error)) {
        foundation::logLine("Media picker: the draft could not be deleted: " + error);
        return;
    }
    // The list must shrink before reloadData, since the grid reads its items from it. Once the
    // last draft is gone the tab button is hidden, so the picker returns to the album tab.
    arrayDraft.erase(arrayDraft.begin() + long(index));
    collectionViewDraft->reloadData();
    updateDraftTabButton();
    if (arrayDraft.empty()) selectTab(false);
}

void TavorinMediaPickerController::gotoDraftViewController() {
    auto screen = ui::ScreenFactory::instantiate(kStoryboard, "TavorinDraftViewController");
    // screen and sheet are the same object; the cast fails if the storyboard's screen does not
    // implement PickerDraftsShowing, and then nothing is pushed.
    auto sheet = std::dynamic_pointer_cast<PickerDraftsShowing>(screen);
    auto* nav = navigationController();
    if (!sheet || !nav) {
        foundation::logLine("Media picker: the drafts sheet is not available");
        return;
    }
    sheet->setArrayDraft(arrayDraft);  // its own copy
    sheet->setDeletage(deletage);
    nav->pushViewController(screen, true);
}

void TavorinMediaPickerController::resumeEditingWithLastSavedDraft() {
    if (arrayDraft.empty() || !deletage) return;
    deletage->editingResumeForDraft(arrayDraft.back(), self());
}

}  // namespace velta
