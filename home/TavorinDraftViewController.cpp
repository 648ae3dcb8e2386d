/*
 * Shows drafts in a waterfall grid and turns a tap into either a resume or a delete. loadView
 * builds the views and viewDidLoad connects them, after which the grid reads arrayDraft, so the
 * presenter has to fill it beforehand. The isEditing flag, flipped by the Edit button, decides
 * what a tap means and whether cells show their overlay. Resuming goes out through the weak
 * deletage, while deleting changes the archive first and arrayDraft after it.
 */
#include "home/TavorinDraftViewController.h"

#include <algorithm>

#include "home/DraftGrid.h"
#include "input/TavorinMediaPickerDelegate.h"
#include "model/DraftArchive.h"
#include "platform/foundation/Log.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenFactory.h"
#include "platform/ui/Toast.h"
#include "platform/ui/Window.h"
#include "store/StoreCollectionViewCell.h"

namespace velta {

VELTA_REGISTER_SCREEN("TavorinMediaPicker", "TavorinDraftViewController", TavorinDraftViewController);

namespace {
constexpr double kBarHeight = 110;
constexpr const char* kCellIdentifier = "cellStore";
const graphics::Color kSystemRed = graphics::Color::rgba(1, 59 / 255.0, 48 / 255.0);
const graphics::Color kSystemGrey = graphics::Color::rgba(142 / 255.0, 142 / 255.0, 147 / 255.0);
}  // namespace

void TavorinDraftViewController::loadView() {
    const auto size = ui::Window::defaultScreenSize();
    auto root = std::make_shared<ui::View>(foundation::Rect{{0, 0}, size});
    root->setBackgroundColor(graphics::Color::whiteColor());
    // The button handlers hold the controller weakly. It owns the buttons, so a strong capture
    // would form a cycle and it would never be destroyed.
    std::weak_ptr<TavorinDraftViewController> weak =
        std::static_pointer_cast<TavorinDraftViewController>(shared_from_this());

    layout_ = std::make_shared<ui::WaterfallLayout>();
    cvDraft = std::make_shared<ui::CollectionView>(
        foundation::Rect{0, kBarHeight, size.width, size.height - kBarHeight}, layout_);
    cvDraft->setBackgroundColor(graphics::Color::whiteColor());
    cvDraft->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
    root->addSubview(cvDraft);

    imgTopShadow = std::make_shared<ui::ImageView>(foundation::Rect{0, kBarHeight, size.width, 6});
    imgTopShadow->setBackgroundColor(graphics::Color::rgba(0, 0, 0, 0.08));
    imgTopShadow->setAutoresizingMask(ui::FlexibleWidth);
    imgTopShadow->setHidden(true);
    root->addSubview(imgTopShadow);

    btnBack = std::make_shared<ui::Button>(foundation::Rect{8, 44, 60, 36});
    btnBack->setTitle("Back");
    btnBack->setTitleColor(graphics::Color::black());
    btnBack->setAccessibilityLabel("Back");
    btnBack->addTarget(ui::TouchUpInside, [weak](ui::Control&, ui::ControlEvent) {
        if (auto self = weak.lock()) self->backClicked();
    });
    root->addSubview(btnBack);

    lblTitle = std::make_shared<ui::Label>(foundation::Rect{20, 70, size.width - 120, 40});
    lblTitle->setTextColor(graphics::Color::black());
    root->addSubview(lblTitle);

    btnDelete = std::make_shared<ui::Button>(foundation::Rect{size.width - 90, 70, 80, 40});
    btnDelete->setAutoresizingMask(ui::FlexibleLeftMargin);
    btnDelete->addTarget(ui::TouchUpInside, [weak](ui::Control&, ui::ControlEvent) {
        if (auto self = weak.lock()) self->deleteClicked();
    });
    root->addSubview(btnDelete);
    setView(root);
}

void TavorinDraftViewController::viewDidLoad() {
    auto self = std::static_pointer_cast<TavorinDraftViewController>(shared_from_this());
    lblTitle->setFont(graphics::Font("CircularStd-Black", 32));
    lblTitle->setText("Project");
    isEditing = false;
    btnDelete->setTitle("Edit");
    btnDelete->setAccessibilityLabel("Edit");
    btnDelete->setTintColor(kSystemRed);
    btnDelete->setTitleColor(kSystemRed);
    cvDraft->registerCellClass<StoreCollectionViewCell>(kCellIdentifier);
    cvDraft->setDataSource(self);
    cvDraft->setDelegate(self);
    layout_->setDelegate(self);
    layout_->setSectionInset({0, 0, 0, 0});
}

// Derives the item width from the grid's real width. laidOutWidth_ starts at -1, which no real
// width equals, so the first pass goes through; later passes with the same width return at once,
// and only a change such as a rotation recomputes.
void TavorinDraftViewController::viewDidLayoutSubviews() {
    const double width = cvDraft->bounds().width();
    if (width == laidOutWidth_) return;
    laidOutWidth_ = width;
    layout_->setItemWidth(DraftGrid::sheetItemWidth(width, DraftGrid::columnCount()));
}

// Flips the mode first, because the reload and the button's look below both read the new value.
// The reload is what shows or hides the overlay on visible cells.
void TavorinDraftViewController::deleteClicked() {
    isEditing = !isEditing;
    cvDraft->reloadData();
    const auto color = isEditing ? graphics::Color::black() : kSystemRed;
    const char* title = isEditing ? "Done" : "Edit";
    btnDelete->setTitle(title);
    btnDelete->setAccessibilityLabel(title);
    btnDelete->setTintColor(color);
    btnDelete->setTitleColor(color);
}

// With a navigation stack the sheet is only popped and the delegate hears nothing; the cancel
// message is for a sheet without one.
void TavorinDraftViewController::backClicked() {
    if (auto* navigation = navigationController()) {
        navigation->popViewController(true);
        return;
    }
    if (auto delegate = deletage.lock()) delegate->imageSelectionDidCancelByController(nullptr);
    // Without a stack the sheet was presented; its presenter's delegate
    // cannot be handed the sheet as a picker, so the sheet closes itself.
    if (presentingViewController()) dismiss(true);
}

int TavorinDraftViewController::numberOfItems(ui::CollectionView& view, int) {
    return &view == cvDraft.get() ? static_cast<int>(arrayDraft.size()) : 0;
}

std::shared_ptr<ui::CollectionViewCell> TavorinDraftViewController::cellForItem(ui::CollectionView& view,
                                                                                ui::IndexPath path) {
    // A foreign view, a negative index or one past the end gets a plain cell, so the array is not
    // read out of range.
    if (&view != cvDraft.get() || path.item < 0 || static_cast<size_t>(path.item) >= arrayDraft.size())
        return std::make_shared<ui::CollectionViewCell>();
    auto cell = std::dynamic_pointer_cast<StoreCollectionViewCell>(view.dequeueReusableCell(kCellIdentifier, path));
    if (!cell) return std::make_shared<ui::CollectionViewCell>();
    const auto& draft = arrayDraft[static_cast<size_t>(path.item)];
    // Cells are reused, so what can differ between drafts or modes is set on each call; a value
    // left out would show what the cell held before.
    cell->imgViewMain->setCornerRadius(4);
    cell->imgViewMain->setClipsToBounds(true);
    cell->imgViewMain->setImage(draft ? DraftGrid::thumbnail(*draft) : nullptr);
    cell->imgBackground->setCornerRadius(4);
    ui::Shadow shadow;
    shadow.color = kSystemGrey;
    shadow.offset = {0, 0};
    shadow.radius = 3;
    shadow.opacity = 0.5;
    cell->imgBackground->setShadow(shadow);
    // The shadow is drawn outside the view's bounds, so clipping has to stay off here.
    cell->imgBackground->setClipsToBounds(false);
    cell->viewBg->setCornerRadius(4);
    cell->viewBg->setClipsToBounds(true);
    cell->viewBg->setBackgroundColor(graphics::Color::rgba(0, 0, 0, 0.35));  // the delete mark
    cell->viewBg->setHidden(!isEditing);
    cell->tagNew->setCornerRadius(4);
    cell->tagNew->setClipsToBounds(true);
    cell->tagNew->setHidden(false);
    cell->setAccessibilityLabel("Draft " + std::to_string(path.item + 1));
    return cell;
}

// Uses the layout's current item width, so the width set in viewDidLayoutSubviews decides the
// heights too. A null draft gets a square cell, for example 120 high at a width of 120.
double TavorinDraftViewController::heightForItem(ui::CollectionView& view, ui::WaterfallLayout& layout,
                                                 ui::IndexPath path) {
    if (&view != cvDraft.get() || path.item < 0 || static_cast<size_t>(path.item) >= arrayDraft.size()) return 0;
    const auto& draft = arrayDraft[static_cast<size_t>(path.item)];
    return draft ? DraftGrid::itemHeight(layout.itemWidth(), *draft) : layout.itemWidth();
}

void TavorinDraftViewController::scrollViewDidScroll(ui::ScrollView& scrollView) {
    // The strip appears once the content has moved up by 8 points: at 7.5 it is hidden, at 8 it
    // shows.
    if (&scrollView == cvDraft.get()) imgTopShadow->setHidden(scrollView.contentOffset().y < 8);
}

void TavorinDraftViewController::didSelectItem(ui::CollectionView& view, ui::IndexPath path) {
    if (&view != cvDraft.get() || path.item < 0 || static_cast<size_t>(path.item) >= arrayDraft.size()) return;
    if (isEditing)
        deleteDraftAt(static_cast<size_t>(path.item));
    else
        resumeDraftAt(static_cast<size_t>(path.item));
}

// Deletes from the archive first and from the grid only on success, so a failed delete leaves the
// draft visible. A null entry takes the same failure path without reaching the archive. The index
// must be valid; didSelectItem checks it.
void TavorinDraftViewController::deleteDraftAt(size_t index) {
    const auto draft = arrayDraft[index];
    std::string error;
    if (!draft || !DraftArchive::deleteDraft(*draft, &error)) {
        foundation::logLine("Drafts sheet: deleting a draft failed: " + error);
        ui::Toast::show("Could not delete the project.");
        return;
    }
    // Later drafts move down one place: after removing index 1 of 3, the former index 2 is at 1.
    // The reload makes the cells match.
    arrayDraft.erase(arrayDraft.begin() + static_cast<std::ptrdiff_t>(index));
    cvDraft->reloadData();
}

void TavorinDraftViewController::resumeDraftAt(size_t index) {
    auto delegate = deletage.lock();
    if (!delegate || !arrayDraft[index]) return;
    if (DraftArchive::folderIsMissing(*arrayDraft[index])) {
        // Only "Edit" can take it away now.
        ui::Toast::show("This draft cannot be opened.");
        return;
    }
    // The sender starts as the sheet itself and is replaced by the controller right below it. With
    // a stack of home, picker, sheet the search finds position 2 and the sender becomes position
    // 1, the picker. At position 0 nothing lies below, and the begin() test keeps the iterator
    // inside the list.
    std::shared_ptr<ui::ViewController> sender = shared_from_this();
    if (auto* navigation = navigationController()) {
        const auto& stack = navigation->viewControllers();
        auto it = std::find(stack.begin(), stack.end(), sender);
        if (it != stack.end() && it != stack.begin()) sender = *(it - 1);
    }
    delegate->editingResumeForDraft(arrayDraft[index], sender);
}

}  // namespace velta
