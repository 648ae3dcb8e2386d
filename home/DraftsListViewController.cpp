/*
 * Carries drafts from the archive to grid cells and item sizes, and carries taps and long presses
 * back to the editor or the archive. A subclass calls buildGrid while loading its view, because
 * viewDidLoad wires the grid to this object. Each reload replaces arrayDraft whole, refreshes the
 * grid and then calls the subclass hook. Cells, sizes and gestures find their draft by position in
 * that array, so the grid must be reloaded whenever the array changes.
 */
#include "home/DraftsListViewController.h"

#include <algorithm>

#include "app/AppDelegate.h"
#include "app/BottomAction.h"
#include "home/DraftGrid.h"
#include "home/DraftOpening.h"
#include "kit/BottomAlertViewController.h"
#include "model/DraftArchive.h"
#include "platform/foundation/Log.h"
#include "platform/ui/LongPressGestureRecognizer.h"
#include "platform/ui/Toast.h"
#include "store/StoreCollectionViewCell.h"

namespace velta {

void DraftsListViewController::buildGrid(const ui::ViewPtr& root, foundation::Rect gridFrame) {
    layout_ = std::make_shared<ui::WaterfallLayout>();
    cvDraft = std::make_shared<ui::CollectionView>(gridFrame, layout_);
    cvDraft->setBackgroundColor(graphics::Color::whiteColor());
    cvDraft->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
    cvDraft->setAccessibilityLabel("Drafts");
    root->addSubview(cvDraft);

    // The button is 60 high and centred on the grid frame: with an origin at 0 and a height of 800
    // it starts at 370. It is a sibling of the grid, not a child, so it can show while the grid is
    // hidden.
    lblNoDraft = std::make_shared<ui::Button>(
        foundation::Rect{20, gridFrame.origin.y + gridFrame.height() / 2 - 30, gridFrame.width() - 40, 60});
    lblNoDraft->setTitle("No Drafts");
    lblNoDraft->setTitleFont(graphics::Font("CircularStd-Bold", 18));
    lblNoDraft->setTitleColor(graphics::Color::white(0.55));
    lblNoDraft->setAccessibilityLabel("No Drafts");
    lblNoDraft->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleTopMargin | ui::FlexibleBottomMargin);
    lblNoDraft->setHidden(true);
    root->addSubview(lblNoDraft);
}

void DraftsListViewController::viewDidLoad() {
    // shared_from_this needs this object to be owned by a shared_ptr already, so none of this can
    // move to the constructor.
    auto self = std::dynamic_pointer_cast<DraftsListViewController>(shared_from_this());
    cvDraft->registerCellClass<StoreCollectionViewCell>(kCellIdentifier);
    cvDraft->setDataSource(self);
    cvDraft->setDelegate(self);
    layout_->setDelegate(self);
    // The closures below are held by the grid and the notification centre. A strong pointer in
    // them would keep this screen alive through its own grid.
    std::weak_ptr<DraftsListViewController> weak = self;
    // One recogniser for the whole grid: a cell with recognisers of its own
    // would no longer take the taps that reopen it.
    cvDraft->addGestureRecognizer(std::make_shared<ui::LongPressGestureRecognizer>([weak](ui::GestureRecognizer& r) {
        if (auto list = weak.lock()) list->handleLongPresToDeleteCell(r);
    }));
    // The token is kept in a member so that the registration can last as long as the screen does.
    reloadObserver_ = foundation::NotificationCenter::defaultCenter().addObserver(kReloadDrafts, [weak](const auto&) {
        if (auto list = weak.lock()) list->reloadDrafts();
    });
}

void DraftsListViewController::viewWillAppear(bool) { reloadDrafts(); }

void DraftsListViewController::viewDidLayoutSubviews() {
    const double width = cvDraft->bounds().width();
    // Only a change of width recomputes the columns; laidOutWidth_ starts at -1, so the first pass
    // gets through even at width 0. gridInsets() is read only here, so a subclass must have its
    // insets ready before that pass.
    if (width == laidOutWidth_) return;
    laidOutWidth_ = width;
    itemWidth_ = DraftGrid::listItemWidth(width, DraftGrid::columnCount());
    layout_->setSectionInset(gridInsets());
    layout_->setItemWidth(itemWidth_);
}

void DraftsListViewController::reloadDrafts() {
    std::string error;
    // No value means the archive could not be read, which is logged; an empty list is a normal
    // answer. Both leave arrayDraft empty and lead to the same empty state.
    auto drafts = DraftArchive::draftsNewestFirst({}, &error);
    if (!drafts) foundation::logLine("Drafts: the stored list cannot be read (" + error + "); showing none");
    arrayDraft = drafts.value_or(DraftArchive::DraftList{});
    // Asked after the read, so a rebuild made by that read is announced in the same reload.
    if (DraftArchive::takeRebuiltNotice()) ui::Toast::show(kListRebuilt);
    if (isViewLoaded()) {
        cvDraft->reloadData();
        showEmptyState();
    }
    // Runs last and even without a loaded view, so an override sees the new array but must check
    // for the view itself.
    didReloadDrafts();
}

void DraftsListViewController::showEmptyState() {
    // The button's state is derived from the grid's, so exactly one of the two is visible.
    cvDraft->setHidden(arrayDraft.empty());
    lblNoDraft->setHidden(!cvDraft->isHidden());
}

std::shared_ptr<Draft> DraftsListViewController::draftAt(int index) const {
    // The negative test comes first because the cast would turn -1 into a huge size_t. Callers
    // take nullptr as "no such draft".
    if (index < 0 || static_cast<size_t>(index) >= arrayDraft.size()) return nullptr;
    return arrayDraft[static_cast<size_t>(index)];
}

int DraftsListViewController::numberOfItems(ui::CollectionView& view, int) {
    return &view == cvDraft.get() ? static_cast<int>(arrayDraft.size()) : 0;
}

std::shared_ptr<ui::CollectionViewCell> DraftsListViewController::cellForItem(ui::CollectionView& view,
                                                                              ui::IndexPath path) {
    auto draft = &view == cvDraft.get() ? draftAt(path.item) : nullptr;
    // The grid still needs a cell when the index is out of range or the view is another one, so a
    // plain empty cell is returned instead of null.
    if (!draft) return std::make_shared<ui::CollectionViewCell>();
    auto cell = std::dynamic_pointer_cast<StoreCollectionViewCell>(view.dequeueReusableCell(kCellIdentifier, path));
    if (!cell) return std::make_shared<ui::CollectionViewCell>();
    // The subclass style is applied first; clipping and the border width set after it are the same
    // for both screens and override it.
    styleCell(*cell);
    cell->setClipsToBounds(true);
    cell->setBorderWidth(0.5);
    cell->imgViewMain->setImage(DraftGrid::thumbnail(*draft));
    cell->tagNew->setHidden(draft->draftType != Draft::kTypeVideo);
    // The tag carries the array position to the long press handler. It is set on each use because
    // a reused cell still holds its earlier one.
    cell->setTag(path.item);
    cell->setAccessibilityLabel("Draft " + std::to_string(path.item + 1));
    return cell;
}

void DraftsListViewController::handleLongPresToDeleteCell(ui::GestureRecognizer& recognizer) {
    // The press reports again as the finger moves and lifts: ask once.
    if (recognizer.state() != ui::GestureState::Began) return;
    auto path = cvDraft->indexPathForItemAtPoint(recognizer.locationIn(cvDraft.get()));
    if (!path) return;
    auto cell = cvDraft->cellForItem(*path);
    // The tag is preferred when the cell is at hand, the path's item otherwise; draftAt rejects
    // either one if it is out of range.
    if (auto draft = draftAt(cell ? cell->tag() : path->item)) offerToDelete(draft, kDeleteQuestion);
}

void DraftsListViewController::offerToDelete(const std::shared_ptr<Draft>& draft, const char* question) {
    std::weak_ptr<DraftsListViewController> weak =
        std::dynamic_pointer_cast<DraftsListViewController>(shared_from_this());
    auto remove = std::make_shared<BottomAction>();
    remove->strTitle = "Delete";
    // The sheet stays open while the list may reload, so the block holds the draft and not its
    // index. std::find compares pointers: if this very object is no longer in arrayDraft, nothing
    // is deleted.
    remove->myBlock = [weak, draft](const std::string&) {
        auto list = weak.lock();
        if (!list) return;
        auto it = std::find(list->arrayDraft.begin(), list->arrayDraft.end(), draft);
        if (it != list->arrayDraft.end()) list->deleteDraftAt(static_cast<size_t>(it - list->arrayDraft.begin()));
    };
    auto keep = std::make_shared<BottomAction>();
    keep->strTitle = "No";
    keep->myBlock = [](const std::string&) {};
    auto presenter = AppDelegate::shared()->tabBarController;
    BottomAlertViewController::showAlertWithButtons({remove, keep}, std::string(question), std::nullopt,
                                                    presenter ? presenter : shared_from_this());
}

void DraftsListViewController::deleteDraftAt(size_t index) {
    if (index >= arrayDraft.size()) return;
    std::string error;
    // The archive goes first. If it refuses, the early return leaves array and grid as they were,
    // still showing the draft.
    if (!DraftArchive::deleteDraft(*arrayDraft[index], &error)) {
        foundation::logLine("Drafts: deleting a draft failed: " + error);
        ui::Toast::show(kDeleteFailed);
        return;
    }
    arrayDraft.erase(arrayDraft.begin() + static_cast<std::ptrdiff_t>(index));
    // Positions after the erased one have shifted down by one, so the cells need new tags and
    // labels.
    cvDraft->reloadData();
    showEmptyState();
}

void DraftsListViewController::didSelectItem(ui::CollectionView& view, ui::IndexPath path) {
    if (&view != cvDraft.get()) return;
    auto draft = draftAt(path.item);
    if (!draft) return;
    // The folder is checked before the state, so a draft with both troubles gets the "cannot be
    // opened" question. Either way the tap ends in an offer to delete.
    if (DraftArchive::folderIsMissing(*draft)) {
        foundation::logLine("Drafts: the folder of draft " + draft->draftName.value_or("?") + " is missing");
        offerToDelete(draft, kCannotOpen);
        return;
    }
    if (draft->draftType == Draft::kTypeVideo && !draft->draftVideo) {
        // Its record could not be read: nothing of it can open.
        foundation::logLine("Drafts: draft " + draft->draftName.value_or("?") + " has no readable state");
        offerToDelete(draft, DraftOpening::kDamagedToast);
        return;
    }
    DraftOpening::openDraft(draft);
}

std::optional<foundation::Size> DraftsListViewController::sizeForItem(ui::CollectionView& view,
                                                                      ui::CollectionViewLayout&, ui::IndexPath path) {
    auto draft = &view == cvDraft.get() ? draftAt(path.item) : nullptr;
    if (!draft) return foundation::Size{0, 0};
    // itemWidth_ is 0 until the first layout pass has set it.
    return foundation::Size{itemWidth_, DraftGrid::itemHeight(itemWidth_, *draft)};
}

double DraftsListViewController::heightForItem(ui::CollectionView& view, ui::WaterfallLayout& layout,
                                               ui::IndexPath path) {
    auto draft = &view == cvDraft.get() ? draftAt(path.item) : nullptr;
    // The width comes from the layout that asks, and viewDidLayoutSubviews gave it the same value
    // as itemWidth_.
    return draft ? DraftGrid::itemHeight(layout.itemWidth(), *draft) : 0;
}

}  // namespace velta
