/*
 * Runs a grid of scheduled posts: reloadPosts reads the store, groups the result into sections_
 * and reloads the grid, whose callbacks then answer from that snapshot. A subclass calls buildList
 * while making its view, since viewDidLoad already needs the grid; viewWillAppear then triggers
 * the first load. Rows reuse a video cell restyled as picture, caption and time. Taps lead to the
 * post editor, on a stack the subclass may choose through postNavigation.
 */
#include "account/ScheduledPostsListViewController.h"

#include "account/NewInstagramPostViewController.h"
#include "app/AppPictures.h"
#include "home/StoreHeaerCollectionReusableView.h"
#include "input/VideoCollectionViewCell.h"
#include "platform/foundation/DateFormat.h"
#include "platform/foundation/Device.h"
#include "platform/photos/ImageManager.h"
#include "platform/photos/PhotoLibrary.h"
#include "platform/ui/FlowLayout.h"
#include "platform/ui/LayoutAttributes.h"
#include "platform/ui/ScreenFactory.h"

namespace velta {

namespace {

using foundation::Rect;
using foundation::Size;

// Null when the factory gives no screen or one of another type, so callers test the result before
// use.
std::shared_ptr<NewInstagramPostViewController> makeEditor() {
    return std::dynamic_pointer_cast<NewInstagramPostViewController>(
        ui::ScreenFactory::instantiate("Tools", "NewInstagramPostViewController"));
}

// Applied on each dequeue, as a recycled cell still carries its former post. The frame rules
// derive from the size they are given: at 350 by 70 the picture is a 70 point square and both
// labels start at x 82 with a width of 268.
void styleRow(VideoCollectionViewCell& cell, const InstagramPost& post) {
    cell.imgView->setFrameRule([](Size s) { return Rect{0, 0, s.height, s.height}; });
    cell.imgView->setCornerRadius(12);
    cell.imgView->setClipsToBounds(true);
    // The caption takes the cell's count label, which the cell keeps inside
    // its selection overlay (hidden here): it moves onto the row itself.
    if (cell.lblCount->superview() != cell.contentView().get()) cell.contentView()->addSubview(cell.lblCount);
    cell.lblCount->setFrameRule([](Size s) { return Rect{s.height + 12, 8, s.width - s.height - 12, 32}; });
    cell.lblCount->setFont(graphics::Font("CircularStd-Book", 14));
    cell.lblCount->setTextColor(graphics::Color::black());
    cell.lblCount->setTextAlignment(graphics::TextAlignment::Left);
    // The empty string matters too: it clears the caption of the post the cell showed before.
    cell.lblCount->setText(post.caption.value_or(""));
    cell.lblTime->setFrameRule([](Size s) { return Rect{s.height + 12, 42, s.width - s.height - 12, 18}; });
    cell.lblTime->setFont(graphics::Font("CircularStd-Black", 10));
    cell.lblTime->setTextColor(graphics::Color::white(0.35));
    cell.lblTime->setBackgroundColor(graphics::Color::clear());
    cell.lblTime->setTextAlignment(graphics::TextAlignment::Left);
    cell.lblTime->setHidden(false);
    cell.lblTime->setText(post.dateToSchedule
                              ? foundation::formatDate(*post.dateToSchedule,
                                                       ScheduledPostsListViewController::kTimeFormat)
                              : std::string());
}

void showPicture(ui::ImageView& view, const InstagramPost& post) {
    const double scale = foundation::Device::current().scale;
    // The placeholder goes in first, so each early return and a failed request leave it showing
    // instead of the recycled cell's old picture.
    view.setImage(AppPictures::named("TavorinThumb", scale));
    if (!post.assetIdentifier) return;
    auto found = photos::PhotoLibrary::shared()->fetchAssetsWithLocalIdentifiers({*post.assetIdentifier});
    if (found.empty()) return;
    photos::ImageRequestOptions options;
    // The result handler holds the image view by plain reference, which is good only while the
    // caller's cell lives; an asynchronous answer could come after that.
    options.synchronous = true;
    options.networkAccessAllowed = true;
    options.resizeMode = photos::ImageResizeMode::Fast;
    // The request is sized in pixels: a 70 point row at scale 3 asks for 210 by 210.
    auto side = ScheduledPostsListViewController::kRowHeight * scale;
    photos::ImageManager::defaultManager().requestImage(
        *found.front(), {side, side}, photos::ContentMode::AspectFit, options,
        [&view](graphics::ImagePtr image, const foundation::UserInfo& info) {
            // Only a final image without an error replaces the placeholder; a degraded preview is
            // ignored.
            if (image && photos::infoString(info, photos::kImageErrorKey).empty() &&
                !photos::infoFlag(info, photos::kImageResultIsDegradedKey))
                view.setImage(image);
        });
}

}  // namespace

// Needs a controller already owned by a shared_ptr, so it cannot be used in a constructor.
std::shared_ptr<ScheduledPostsListViewController> ScheduledPostsListViewController::self() {
    return std::static_pointer_cast<ScheduledPostsListViewController>(shared_from_this());
}

std::string ScheduledPostsListViewController::dateAtBeginningOfDayForDate(const std::optional<foundation::Date>& date) {
    return ScheduledPostSections::dateAtBeginningOfDayForDate(date, foundation::Date::now());
}

// Sets cv and lblNoData, which viewDidLoad and reloadPosts use unchecked. The buttons btnAdd and
// btnBack are not made here; a subclass that wants them has to set them before viewDidLoad runs.
void ScheduledPostsListViewController::buildList(const ui::ViewPtr& root, Rect gridFrame, ui::ViewPtr noData) {
    auto layout = std::make_shared<ui::FlowLayout>();
    layout->setMinimumLineSpacing(10);
    // The left and right insets of 20 are the 40 that sizeForItem takes off the row width; change
    // them together.
    layout->setSectionInset({0, 20, 10, 20});
    cv = std::make_shared<ui::CollectionView>(gridFrame, layout);
    cv->setBackgroundColor(graphics::Color::whiteColor());
    cv->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
    cv->setAccessibilityLabel("Scheduled Posts");
    root->addSubview(cv);
    lblNoData = std::move(noData);
    // Hidden until the first reload knows whether there are posts.
    lblNoData->setHidden(true);
    // Added after the grid so that it lies above it and can receive taps.
    root->addSubview(lblNoData);
}

void ScheduledPostsListViewController::viewDidLoad() {
    cv->registerCellClass<VideoCollectionViewCell>(kCell);
    cv->registerSupplementaryView(ui::elementKindSectionHeader, kHeader,
                                  [] { return std::make_shared<StoreHeaerCollectionReusableView>(); });
    cv->setDataSource(self());
    cv->setDelegate(self());
    std::weak_ptr<ScheduledPostsListViewController> weak = self();
    auto wire = [weak](const std::shared_ptr<ui::Button>& button, void (ScheduledPostsListViewController::*action)()) {
        // Both buttons are optional: a screen without one is simply not wired for it.
        if (!button) return;
        button->addTarget(ui::TouchUpInside, [weak, action](ui::Control&, ui::ControlEvent) {
            if (auto s = weak.lock()) ((*s).*action)();
        });
    };
    wire(btnBack, &ScheduledPostsListViewController::backClicked);
    wire(btnAdd, &ScheduledPostsListViewController::addClicked);
}

void ScheduledPostsListViewController::viewWillAppear(bool) { reloadPosts(); }

void ScheduledPostsListViewController::reloadPosts() {
    // A store that yields no list is treated as an empty one, which leads to the empty state.
    sections_ = ScheduledPostSections::group(ScheduledPostStore::loadPosts().value_or(ScheduledPostStore::PostList{}),
                                             foundation::Date::now());
    // The grid callbacks take counts and posts from sections_ but header titles from arrayDates,
    // so the copies must be renewed with it, before reloadData.
    arrayPosts = sections_.arrayPosts;
    arrayDates = sections_.arrayDates;
    dictionary = sections_.dictionary;
    // A reload may come before the view exists; the data is then kept and the grid reads it later.
    if (isViewLoaded()) {
        cv->reloadData();
        lblNoData->setHidden(!arrayPosts.empty());
    }
    // Runs after the grid has its new data, and also when no view is loaded, so an override has to
    // check for that itself.
    didReloadPosts();
}

void ScheduledPostsListViewController::backClicked() {
    if (auto* navigation = navigationController()) navigation->popViewController(true);
}

void ScheduledPostsListViewController::addClicked() {
    auto editor = makeEditor();
    // The add button pushes on this controller's own stack, not on the one from postNavigation.
    if (auto* navigation = navigationController(); editor && navigation) navigation->pushViewController(editor, true);
}

int ScheduledPostsListViewController::numberOfSections(ui::CollectionView&) { return sections_.sectionCount(); }

int ScheduledPostsListViewController::numberOfItems(ui::CollectionView&, int section) {
    return sections_.itemCount(section);
}

std::shared_ptr<ui::CollectionViewCell> ScheduledPostsListViewController::cellForItem(ui::CollectionView& view,
                                                                                     ui::IndexPath path) {
    auto post = sections_.postAt(path.section, path.item);
    auto cell = std::dynamic_pointer_cast<VideoCollectionViewCell>(view.dequeueReusableCell(kCell, path));
    // An index outside the current sections gets a blank cell instead of a null one.
    if (!post || !cell) return std::make_shared<ui::CollectionViewCell>();
    styleRow(*cell, *post);
    showPicture(*cell->imgView, *post);
    // A missing and an empty caption both read as "Post"; the dereference is reached only when a
    // caption is present.
    cell->setAccessibilityLabel(post->caption.value_or("").empty() ? "Post" : *post->caption);
    return cell;
}

std::shared_ptr<ui::CollectionReusableView> ScheduledPostsListViewController::viewForSupplementaryElement(
    ui::CollectionView& view, const std::string& kind, ui::IndexPath path) {
    // The section check also keeps the arrayDates index below in range, since both come from the
    // same grouping.
    if (kind != ui::elementKindSectionHeader || path.section >= sections_.sectionCount()) return nullptr;
    auto header = std::dynamic_pointer_cast<StoreHeaerCollectionReusableView>(
        view.dequeueReusableSupplementaryView(kind, kHeader, path));
    if (!header) return nullptr;
    header->lblTitle->setText(arrayDates[static_cast<size_t>(path.section)]);
    header->lblTitle->setFont(graphics::Font("CircularStd-Black", 22));
    // The reused header view brings two buttons of its own, which this list does not show.
    header->btnSettings->setHidden(true);
    header->btnStore->setHidden(true);
    return header;
}

void ScheduledPostsListViewController::didSelectItem(ui::CollectionView&, ui::IndexPath path) {
    auto post = sections_.postAt(path.section, path.item);
    auto editor = makeEditor();
    auto* navigation = postNavigation();
    // If the post, the editor or the stack is missing, the tap does nothing.
    if (!post || !editor || !navigation) return;
    // The post is handed over before the push, so the editor has it by the time it appears.
    editor->setPost(post);
    navigation->pushViewController(editor, true);
}

std::optional<Size> ScheduledPostsListViewController::sizeForItem(ui::CollectionView& view, ui::CollectionViewLayout&,
                                                                  ui::IndexPath) {
    // One row fills the width between the insets: a 390 point grid gives 350 by 70.
    return Size{view.bounds().width() - 40, kRowHeight};
}

std::optional<Size> ScheduledPostsListViewController::referenceSizeForHeader(ui::CollectionView& view,
                                                                             ui::CollectionViewLayout&, int section) {
    // Only the first header grows, leaving room above the list: with an extra of 200 it is 240
    // high, the others 40.
    return Size{view.bounds().width(), kHeaderHeight + (section == 0 ? firstHeaderExtra() : 0)};
}

}  // namespace velta
