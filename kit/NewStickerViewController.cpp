/*
 * Slides a panel up from the foot of the screen, lets the user choose a category and pick
 * stickers, and hands the picks to a delegate before sliding out again. Choosing goes through
 * chooseCategory, whether from a strip tap, a pager swipe or the remembered index, so strip,
 * title, pager and download panel stay in step. The strip, the pager and the grid inside each page
 * share one data source, told apart by pointer and, for grids, by a tag holding the category row.
 * Grids, selection and delivery index the same snapshots of the recent and custom lists, so those
 * must be reloaded before the views are. Leaving runs from dismissClicked or a downward drag to
 * endSheet, with ended_ blocking late taps and answered_ deciding whether a cancel is sent.
 */
#include "kit/NewStickerViewController.h"

#include <algorithm>
#include <cmath>

#include "app/AppDelegate.h"
#include "app/AppPictures.h"
#include "app/StoreSectionChoosing.h"
#include "kit/DownloadRing.h"
#include "kit/FilterCollectionViewCell.h"
#include "kit/StickerCategoryList.h"
#include "kit/StickerCreatorCallback.h"
#include "kit/StickerCreatorStarting.h"
#include "kit/StickerGridCell.h"
#include "kit/StickerPageCell.h"
#include "kit/StickerPictures.h"
#include "kit/StoreItem.h"
#include "kit/StoreMatirialDownloadView.h"
#include "model/DBController.h"
#include "model/StickerClass.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PercentEncoding.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/TextCase.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/system/Application.h"
#include "platform/ui/Animation.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenFactory.h"
#include "platform/ui/ViewMask.h"
#include "platform/ui/Window.h"

namespace velta {

VELTA_REGISTER_SCREEN("Sticker", "NewStickerViewController", NewStickerViewController);

namespace {

using foundation::Point;
using foundation::Rect;
using foundation::Size;

constexpr double kHeaderHeight = 70;
constexpr double kPickerStripHeight = 70;
constexpr double kOfferHeight = 180;  // the download panel below a pack's preview
const graphics::Color kSelectedFrame = graphics::Color::rgba(221 / 255.0, 29 / 255.0, 91 / 255.0);
const graphics::Color kPickerGroupedBackground = graphics::Color::rgba(242 / 255.0, 242 / 255.0, 247 / 255.0);

bool isTablet() { return foundation::Device::current().idiom == foundation::DeviceIdiom::Tablet; }

std::string number(int n) { return std::to_string(n); }

}  // namespace

// Needs the controller to be owned by a shared_ptr already, since shared_from_this fails
// otherwise; it cannot be used from a constructor.
std::shared_ptr<NewStickerViewController> NewStickerViewController::self() {
    return std::static_pointer_cast<NewStickerViewController>(shared_from_this());
}

double NewStickerViewController::topInset() const { return foundation::Device::current().safeAreaInsets.top; }

// ---- Life cycle

void NewStickerViewController::loadView() {
    auto size = ui::Window::defaultScreenSize();
    auto root = std::make_shared<ui::View>(Rect{{0, 0}, size});
    setView(root);
    buildLayout(size);
}

// Builds the views once at fixed frames taken from the screen size. Within one parent a later
// subview lies over an earlier one, so the order of the addSubview calls matters here.
void NewStickerViewController::buildLayout(Size size) {
    const auto& root = view();
    // The panel rests at topInset() + kPanelGap, so its foot runs past the screen by the inset.
    // With a screen of 800 and an inset of 40 it is 770 high, rests at 70 and ends at 840.
    conViewBgHeight = size.height - kPanelGap;
    // Starts just below the screen; viewDidAppear slides it up.
    viewBg = std::make_shared<ui::View>(Rect{0, size.height, size.width, conViewBgHeight});
    viewBg->setBackgroundColor(graphics::Color::whiteColor());
    root->addSubview(viewBg);

    // With a screen of 800 and an inset of 40 this gives 770 - 40 - 30 = 700, which leaves 700 -
    // 70 - 70 - 10 = 550 for the page area below the header and strip.
    double visible = conViewBgHeight - topInset() - kPanelGap;  // what shows above the screen's foot
    lblTitle = std::make_shared<ui::Label>(Rect{20, 14, size.width - 200, 44});
    viewBg->addSubview(lblTitle);
    btnStore = std::make_shared<ui::Button>(Rect{size.width - 176, 16, 76, 40});
    btnStore->setTitle("Store");
    btnStore->setTitleColor(graphics::Color::black());
    viewBg->addSubview(btnStore);
    viewDismiss = std::make_shared<ui::Button>(Rect{size.width - 92, 16, 76, 40});
    viewDismiss->setTitle("Close");
    viewDismiss->setTitleColor(graphics::Color::black());
    viewBg->addSubview(viewDismiss);

    auto stripLayout = std::make_shared<ui::FlowLayout>();
    stripLayout->setScrollDirection(ui::ScrollDirection::Horizontal);
    stripLayout->setMinimumLineSpacing(6);
    stripLayout->setSectionInset({0, 12, 0, 12});
    collectionViewCategoryName =
        std::make_shared<ui::CollectionView>(Rect{0, kHeaderHeight, size.width, kPickerStripHeight}, stripLayout);
    collectionViewCategoryName->registerCell("cell", [] {
        // The strip's squares: the picture inset in its selection frame, no title.
        auto cell = std::make_shared<FilterCollectionViewCell>();
        // Frames are rules, not fixed rects, because the cell gets its size later from
        // sizeForItem. In a strip 70 high the selection frame becomes 66 square and the picture 58
        // square, leaving a 4 point ring between them.
        cell->viewImageSelected->setFrameRule([](Size s) { return Rect{2, 2, s.width - 4, s.height - 4}; });
        cell->viewImageSelected->setHidden(false);
        cell->viewImageSelected->setBackgroundColor(graphics::Color::clear());
        cell->imageVw->setFrameRule([](Size s) { return Rect{6, 6, s.width - 12, s.height - 12}; });
        cell->lblTitle->setHidden(true);
        return cell;
    });
    collectionViewCategoryName->setShowsHorizontalScrollIndicator(false);
    viewBg->addSubview(collectionViewCategoryName);

    // A pack that is not installed shows its preview above the download
    // panel; the pager, shown for installed categories, covers both.
    Rect pageArea{0, kHeaderHeight + kPickerStripHeight + 10, size.width, visible - kHeaderHeight - kPickerStripHeight - 10};
    // Aligned to the foot of the page area, so that it meets the preview, which is shortened by
    // the same kOfferHeight.
    btnFilterDownload = std::make_shared<StoreMatirialDownloadView>(
        Rect{0, pageArea.maxY() - kOfferHeight, size.width, kOfferHeight});
    viewBg->addSubview(btnFilterDownload);

    auto pagerLayout = std::make_shared<ui::FlowLayout>();
    pagerLayout->setScrollDirection(ui::ScrollDirection::Horizontal);
    // No spacing, so that each page is exactly as wide as the pager and paging stops on whole
    // categories.
    pagerLayout->setMinimumLineSpacing(0);
    pagerLayout->setMinimumInteritemSpacing(0);
    collectionViewCategory = std::make_shared<ui::CollectionView>(pageArea, pagerLayout);
    collectionViewCategory->setBackgroundColor(graphics::Color::whiteColor());
    collectionViewCategory->setPagingEnabled(true);
    collectionViewCategory->setShowsHorizontalScrollIndicator(false);
    collectionViewCategory->registerCellClass<StickerPageCell>("cell");
    viewBg->addSubview(collectionViewCategory);

    Rect previewArea = pageArea;
    previewArea.size.height -= kOfferHeight;
    // Lies over the upper part of the pager, so the two must not be visible together; manageLook
    // shows one and hides the other.
    tblView = std::make_shared<ui::ScrollView>(previewArea);
    tblView->setHidden(true);
    // Has no height until manageLook has loaded a picture and knows its proportions.
    imageThumb = std::make_shared<ui::ImageView>(Rect{0, 0, previewArea.size.width, 0});
    tblView->addSubview(imageThumb);
    viewBg->addSubview(tblView);

    // A child of the root and not of the panel, so it keeps its place while the panel is dragged.
    // It starts below the screen and updateCount moves it in.
    btnSelectedStickerCount = std::make_shared<ui::Button>(Rect{size.width - 90, size.height, 70, 70});
    btnSelectedStickerCount->setAccessibilityLabel("Add Stickers");
    root->addSubview(btnSelectedStickerCount);

    // Covers the whole sheet, so while it is shown the views beneath it cannot be tapped and its
    // Cancel button is what remains in reach.
    processingView = std::make_shared<ui::View>(Rect{{0, 0}, size});
    processingView->setBackgroundColor(graphics::Color::white(0, 0.6));
    processingView->setHidden(true);
    circleProgress = std::make_shared<ui::CircularProgressView>(Rect{(size.width - 120) / 2, (size.height - 120) / 2, 120, 120});
    processingView->addSubview(circleProgress);
    btnStopDownload = std::make_shared<ui::Button>(Rect{(size.width - 120) / 2, (size.height + 120) / 2 + 20, 120, 44});
    btnStopDownload->setTitle("Cancel");
    btnStopDownload->setTitleColor(graphics::Color::whiteColor());
    processingView->addSubview(btnStopDownload);
    root->addSubview(processingView);
}

void NewStickerViewController::viewDidLoad() {
    // The handlers below are stored in views this controller owns. Capturing it strongly would
    // form a cycle and keep the sheet alive after it was dismissed.
    auto weak = std::weak_ptr<NewStickerViewController>(self());
    setPanelTop(view()->bounds().size.height, 0);
    pan_ = std::make_shared<ui::PanGestureRecognizer>();
    pan_->addTarget([weak](ui::GestureRecognizer& g) {
        if (auto s = weak.lock()) s->handlePan(static_cast<ui::PanGestureRecognizer&>(g));
    });
    // Makes shouldReceiveTouch decide which touches may start a drag.
    pan_->setDelegate(weak);
    viewBg->addGestureRecognizer(pan_);

    lblTitle->setFont(graphics::Font("CircularStd-Black", 32));
    lblTitle->setText("Sticker");
    btnSelectedStickerCount->setCornerRadius(35);
    btnSelectedStickerCount->setClipsToBounds(true);
    btnSelectedStickerCount->setTitleFont(graphics::Font("CircularStd-Book", 35));
    btnSelectedStickerCount->setBackgroundColor(kSelectedFrame);
    btnSelectedStickerCount->setTitleColor(graphics::Color::whiteColor());

    // The last chosen row is kept on the app delegate, so a new sheet opens on the category the
    // previous one left. It is only checked against the list in viewWillAppear, once the list
    // exists.
    selectedCategoryIndex = AppDelegate::shared()->stickerStoreIndex;
    if (auto* nav = navigationController()) nav->setNavigationBarHidden(true);

    // Turns a member function without arguments into a control handler that does nothing once the
    // sheet is gone.
    auto on = [weak](void (NewStickerViewController::*action)()) {
        return [weak, action](ui::Control&, ui::ControlEvent) {
            if (auto s = weak.lock()) ((*s).*action)();
        };
    };
    btnStore->addTarget(ui::TouchUpInside, on(&NewStickerViewController::storeClick));
    viewDismiss->addTarget(ui::TouchUpInside, on(&NewStickerViewController::dismissClicked));
    btnSelectedStickerCount->addTarget(ui::TouchUpInside, on(&NewStickerViewController::finishStickerSelection));
    btnStopDownload->addTarget(ui::TouchUpInside, on(&NewStickerViewController::stopDownload));

    for (const auto& cv : {collectionViewCategoryName, collectionViewCategory}) {
        cv->setDataSource(weak);
        cv->setDelegate(weak);
    }
    setUpDownloadPanel();

    styleDownloadRing(*circleProgress);
}

// Reloads whatever may have changed since the sheet was last shown, such as installed packs and
// recent stickers, and starts with an empty selection.
void NewStickerViewController::viewWillAppear(bool) {
    sys::Application::shared().setStatusBarHidden(true, true);
    view()->setBackgroundColor(graphics::Color::white(0, 0));
    viewBg->setMask(ui::ViewMask::roundedRect(Rect{{0, 0}, viewBg->bounds().size}, 10,
                                              ui::CornerTopLeft | ui::CornerTopRight));
    // Must come before any reloadData, because the item counts and cells are read from the lists
    // it fills.
    reloadCategories();
    collectionViewCategoryName->reloadData();
    // Picks are stored as rows, and the reload above may have moved the recent and custom stickers
    // to other rows, so old picks could point at different stickers.
    dictSelectedStickerIndex.clear();
    updateCount();
    // Undoes the scale left by the pulse below, in case the list was empty the last time and has
    // entries now.
    btnStore->setTransform(foundation::AffineTransform::identity());
    if (!arrayCategoryName.empty()) {
        collectionViewCategory->reloadData();
        // The remembered category may lie beyond a list that shrank since.
        chooseCategory(std::min<uint64_t>(selectedCategoryIndex, arrayCategoryName.size() - 1));
    } else {
        // With no categories to show, the Store button pulses between its normal size and 1.1
        // times that size. AllowUserInteraction keeps it tappable meanwhile, and the closure holds
        // the button alone, so an endless animation does not keep the controller alive.
        auto store = btnStore;
        ui::animate(0.25, 0, ui::AllowUserInteraction | ui::Repeat | ui::Autoreverse, [store] {
            ui::setAnimationRepeatCount(INFINITY);
            store->setTransform(foundation::AffineTransform::scale(1.1, 1.1));
        });
    }
}

void NewStickerViewController::viewDidAppear(bool) {
    auto weak = std::weak_ptr<NewStickerViewController>(self());
    // Moves the panel to its resting place and fades in the dimmed background together, since
    // setPanelTop changes both inside the animation.
    ui::animateSpring(0.5, 0, 1.0, 0.2, ui::AnimationNone, [weak] {
        if (auto s = weak.lock()) s->setPanelTop(s->topInset() + kPanelGap, 0.8);
    });
}

// Refreshes only the number used for the drag threshold, the dimming and the slide-out distance;
// the panel's frame keeps the height it was built with.
void NewStickerViewController::viewDidLayoutSubviews() { conViewBgHeight = view()->bounds().size.height - kPanelGap; }

// Moves the panel and dims the sheet behind it in one step. Moving the frame elsewhere would leave
// conViewBgTop stale, and handlePan starts from that value and tests it on release.
void NewStickerViewController::setPanelTop(double top, double backgroundAlpha) {
    conViewBgTop = top;
    auto frame = viewBg->frame();
    frame.origin.y = top;
    viewBg->setFrame(frame);
    view()->setBackgroundColor(graphics::Color::white(0, backgroundAlpha));
}

void NewStickerViewController::reloadCategories() {
    auto app = AppDelegate::shared();
    arrayCategoryName = StickerCategoryList::build(app->arrStickers.value_or(std::vector<std::shared_ptr<StickerClass>>{}),
                                                   app->arrayDefaultSticker);
    // These two lists are snapshots. Delivering a pack sticker adds to the stored recent list, but
    // recentShown_ stays as it is, so rows picked from it still name the same stickers until the
    // next reload.
    recentShown_ = StickerPickerFiles::getAllRecentSticker();
    customShown_ = StickerPickerFiles::getAllCustomSticker();
}

// Gives null for a row outside the list. The pointer leads into arrayCategoryName and is valid
// only until that vector is rebuilt.
const std::shared_ptr<StickerClass>* NewStickerViewController::categoryAt(int row) const {
    if (row < 0 || static_cast<size_t>(row) >= arrayCategoryName.size()) return nullptr;
    return &arrayCategoryName[static_cast<size_t>(row)];
}

// An empty result covers a bad row, a null entry and an entry without a name; callers treat it as
// nothing to show or pick.
std::string NewStickerViewController::categoryName(int row) const {
    auto* item = categoryAt(row);
    return item && *item ? (*item)->strName.value_or("") : "";
}

// ---- Choosing a category

void NewStickerViewController::chooseCategory(uint64_t row) {
    // A row beyond the list, or any row of an empty list, is ignored before any state changes.
    if (row >= arrayCategoryName.size()) return;
    AppDelegate::shared()->haptikFeedback();
    AppDelegate::shared()->stickerStoreIndex = row;
    ui::IndexPath path{0, static_cast<int>(row)};
    collectionViewCategoryName->scrollToItem(path, ui::ScrollPositionCenteredHorizontally, true);
    // Must be set before the strip reloads, because configureStripCell compares each row with it
    // to draw the selection border.
    selectedCategoryIndex = row;
    collectionViewCategoryName->reloadData();
    const auto& item = arrayCategoryName[row];
    bindDownloadPanel(item);
    manageLook(item);
    lblTitle->setText(foundation::capitalized(item->strName.value_or("")));
    // After a swipe the pager is already on this page; after a strip tap this is what brings it
    // there.
    collectionViewCategory->scrollToItem(path, ui::ScrollPositionCenteredHorizontally, true);
}

// Switches between the pager and the preview with the download panel. Only a progress of exactly 1
// counts as installed, so a pack at 0.5 still shows its preview.
void NewStickerViewController::manageLook(const std::shared_ptr<StickerClass>& item) {
    if (!item) return;
    bool installed = item->progress == 1.0f;
    collectionViewCategory->setHidden(!installed);
    tblView->setHidden(installed);
    showDownloadOffer(!installed);
    if (installed) return;
    // Clears the previous pack's preview, which would otherwise stay visible while the new one
    // loads, or for good when this pack has no web address.
    imageThumb->setImage(nullptr);
    std::string url = item->strThumbImageUrl.value_or("");
    if (!isWebAddress(url)) return;
    // The load may finish after the sheet has gone, so it holds the views weakly and gives up if
    // either is missing.
    std::weak_ptr<ui::ScrollView> table = tblView;
    std::weak_ptr<ui::ImageView> thumb = imageThumb;
    imageThumb->setImageWithURL(foundation::percentEncodeQuery(url), nullptr,
                                [table, thumb](const graphics::ImagePtr& image, const std::string&) {
                                    auto t = table.lock();
                                    auto v = thumb.lock();
                                    if (!t || !v) return;
                                    // A failed load gives no image, and a width of zero would
                                    // divide by zero below.
                                    if (!image || image->size().width <= 0) {
                                        v->setImage(nullptr);
                                        return;
                                    }
                                    double width = t->bounds().size.width;
                                    // Fits the picture to the table's width and keeps its
                                    // proportions: a table 400 wide and a picture of 800 by 1200
                                    // give a height of 600. The content height is set to match, so
                                    // a tall preview can be scrolled.
                                    double height = width * image->size().height / image->size().width;
                                    t->setContentSize({t->contentSize().width, height});
                                    v->setFrame({0, 0, width, height});
                                });
}

void NewStickerViewController::scrollViewDidEndDecelerating(ui::ScrollView& scroll) {
    // The grids inside the pages use this same delegate, and their scrolling must not change the
    // category.
    if (&scroll != collectionViewCategory.get()) return;
    auto bounds = scroll.bounds();
    // Looks up the page under the middle of the visible area, so a small offset error at either
    // edge does not matter. With pages 400 wide and an offset of 800 the point is at 1000, which
    // lies in row 2.
    auto path = collectionViewCategory->indexPathForItemAtPoint(
        {bounds.origin.x + bounds.size.width / 2, bounds.origin.y + bounds.size.height / 2});
    if (path) chooseCategory(static_cast<uint64_t>(path->item));
}

// ---- Collection views

int NewStickerViewController::numberOfItems(ui::CollectionView& cv, int) {
    if (&cv == collectionViewCategoryName.get() || &cv == collectionViewCategory.get())
        return static_cast<int>(arrayCategoryName.size());
    // Anything else is a grid inside a page, whose tag is its category row.
    return gridItemCount(cv.tag());
}

int NewStickerViewController::gridItemCount(int row) const {
    std::string name = categoryName(row);
    if (name.empty()) return 0;
    if (name == StickerPickerFiles::kRecent) return static_cast<int>(recentShown_.size());
    // One more than the saved stickers, for the add tile in front: 3 saved stickers give 4 items,
    // and none still gives 1.
    if (name == StickerPickerFiles::kCustom) return static_cast<int>(customShown_.size()) + 1;
    return static_cast<int>(StickerPickerFiles::stickerCount(name));
}

// Strip items are squares as high as the strip and pager items fill the pager. Grid items are
// squares that fit 4 columns, or 6 on a tablet, and a layout that is not a FlowLayout gets no size
// from here.
std::optional<Size> NewStickerViewController::sizeForItem(ui::CollectionView& cv, ui::CollectionViewLayout& layout,
                                                          ui::IndexPath) {
    if (&cv == collectionViewCategoryName.get()) {
        double side = cv.bounds().size.height;
        return Size{side, side};
    }
    if (&cv == collectionViewCategory.get()) return cv.bounds().size;
    auto* flow = dynamic_cast<ui::FlowLayout*>(&layout);
    if (!flow) return std::nullopt;
    int columns = isTablet() ? 6 : 4;
    auto insets = flow->sectionInset();
    double width = view()->bounds().size.width - insets.left - insets.right -
                   flow->minimumInteritemSpacing() * (columns - 1);
    // Rounding down keeps a full row from being wider than the space, which would push the last
    // column onto the next line. With 400 across, insets of 16 on each side and a spacing of 16,
    // 400 - 32 - 48 = 320 gives 80 per sticker.
    double side = static_cast<float>(std::floor(width / columns));
    return Size{side, side};
}

std::shared_ptr<ui::CollectionViewCell> NewStickerViewController::cellForItem(ui::CollectionView& cv,
                                                                             ui::IndexPath path) {
    auto cell = cv.dequeueReusableCell("cell", path);
    if (&cv == collectionViewCategoryName.get()) {
        configureStripCell(cell, path.item);
    } else if (&cv == collectionViewCategory.get()) {
        if (auto page = std::dynamic_pointer_cast<StickerPageCell>(cell)) {
            // Pages are reused for other categories, so the tag has to be set before reloadData;
            // the grid's counts, cells and taps are all resolved through it.
            page->cvSub->setTag(path.item);
            double spacing = isTablet() ? 32 : 16;
            page->layout->setMinimumInteritemSpacing(spacing);
            page->layout->setMinimumLineSpacing(spacing);
            auto weak = std::weak_ptr<NewStickerViewController>(self());
            page->cvSub->setDataSource(weak);
            page->cvSub->setDelegate(weak);
            page->cvSub->reloadData();
        }
    } else if (auto grid = std::dynamic_pointer_cast<StickerGridCell>(cell)) {
        configureGridCell(grid, cv.tag(), path.item);
    }
    return cell;
}

// Fills one square of the strip. The picture is the first recent sticker, the first custom
// sticker, the pack's thumbnail on disk or, failing that, one loaded from the web over a
// placeholder.
void NewStickerViewController::configureStripCell(const std::shared_ptr<ui::CollectionViewCell>& cell, int row) {
    auto strip = std::dynamic_pointer_cast<FilterCollectionViewCell>(cell);
    if (!strip) return;
    double scale = foundation::Device::current().scale;
    auto& image = strip->imageVw;
    // The cell may have been used for another category, and the recent and custom branches set no
    // picture when their lists are empty.
    image->setImage(nullptr);
    image->setRenderingMode(ui::ImageRenderingMode::Original);
    const auto& item = arrayCategoryName[static_cast<size_t>(row)];
    std::string name = item->strName.value_or("");
    strip->setAccessibilityLabel(name);
    if (name == StickerPickerFiles::kRecent) {
        if (!recentShown_.empty()) {
            const auto& newest = recentShown_.front();
            if (auto path = StickerPickerFiles::thumbPath(newest.category, newest.item, false))
                image->setImage(decodeSticker(*path, false, DBController::colorForStickerCategory(newest.category) == "0", scale));
            image->setTintColor(graphics::Color::black());
        }
    } else if (name == StickerPickerFiles::kCustom) {
        if (!customShown_.empty())
            if (auto path = StickerPickerFiles::customPath(customShown_.front()))
                image->setImage(decodeSticker(*path, false, false, scale));
    } else if (auto local = StickerPickerFiles::categoryThumbnail(name); local && std::filesystem::exists(*local)) {
        image->setImage(decodeSticker(*local, false, false, scale));
    } else {
        auto placeholder = AppPictures::named("TavorinThumb", scale);
        std::string url = smallThumbnailAddress(item->strThumbImageUrl.value_or(""));
        if (isWebAddress(url)) image->setImageWithURL(foundation::percentEncodeQuery(url), placeholder);
        else if (placeholder) image->setImage(placeholder);  // setImage would also cancel a load
    }
    image->setCornerRadius(12);
    image->setClipsToBounds(true);
    strip->viewImageSelected->setBorderColor(kSelectedFrame);
    strip->viewImageSelected->setBorderWidth(static_cast<uint64_t>(row) == selectedCategoryIndex ? 2 : 0);
    strip->viewImageSelected->setCornerRadius(16);
}

// Shows one sticker of a grid. The file to show is worked out at once, but decoded in the
// background so that scrolling does not wait for it.
void NewStickerViewController::configureGridCell(const std::shared_ptr<StickerGridCell>& cell, int row, int item) {
    std::string name = categoryName(row);
    auto& image = cell->imageVwBg;
    image->setContentMode(ui::ContentMode::ScaleAspectFit);
    image->setRenderingMode(ui::ImageRenderingMode::Original);
    cell->setBackgroundColor(graphics::Color::clear());
    // Taken before any of the early returns, so a reused cell starts a new load even when it ends
    // up with nothing to decode. The ticket goes along with the decode and comes back in
    // finishLoad, which ties the picture to this use of the cell.
    uint64_t ticket = cell->beginLoad();
    image->setImage(nullptr);

    std::optional<std::filesystem::path> path;
    bool gif = false;
    std::string pack = name;
    if (name == StickerPickerFiles::kRecent) {
        if (static_cast<size_t>(item) >= recentShown_.size()) return;
        const auto& entry = recentShown_[static_cast<size_t>(item)];
        // "RECENT" is not a pack itself, so the GIF and colour lookups below must ask about the
        // pack the sticker came from.
        pack = entry.category;
        gif = DBController::isGIFStickerCategory(pack) == "1";
        path = StickerPickerFiles::thumbPath(pack, entry.item, gif);
        cell->setAccessibilityLabel(name + " " + number(item + 1));
    } else if (name == StickerPickerFiles::kCustom) {
        // Item 0 is the add tile, so saved stickers are shifted by one: item 3 shows
        // customShown_[2]. The tile returns early because it has no file to load.
        if (item == 0) {
            cell->setAccessibilityLabel("Add Custom Sticker");
            image->setImage(AppPictures::named("addvideo", foundation::Device::current().scale));
            image->setRenderingMode(ui::ImageRenderingMode::Template);
            image->setTintColor(graphics::Color::black());
            image->setContentMode(ui::ContentMode::Center);
            cell->setBackgroundColor(kPickerGroupedBackground);
            return;
        }
        if (static_cast<size_t>(item - 1) >= customShown_.size()) return;
        path = StickerPickerFiles::customPath(customShown_[static_cast<size_t>(item - 1)]);
        cell->setAccessibilityLabel(name + " " + number(item));
    } else {
        gif = DBController::isGIFStickerCategory(pack) == "1";
        // Stickers in a pack are numbered from 1 while items count from 0, so item 0 is sticker
        // "1". stickerToDeliver uses the same numbering, and the two must agree.
        path = StickerPickerFiles::thumbPath(pack, number(item + 1), gif);
        cell->setAccessibilityLabel(name + " " + number(item + 1));
    }
    bool oneColour = name != StickerPickerFiles::kCustom && DBController::colorForStickerCategory(pack) == "0";
    if (oneColour) image->setTintColor(graphics::Color::black());
    if (isSelected(name, {0, item})) cell->setBackgroundColor(graphics::Color::white(0, 0.2));
    cell->setCornerRadius(4);
    cell->setClipsToBounds(true);
    // Without a file the cell stays empty, but it already has its label and selection shade.
    if (!path) return;

    std::weak_ptr<StickerGridCell> weak = cell;
    double scale = foundation::Device::current().scale;
    // The background work takes copies and holds the cell weakly. The picture is handed over on
    // the main thread, where views may be changed.
    foundation::dispatchBackground([weak, ticket, file = *path, gif, oneColour, scale] {
        auto picture = decodeSticker(file, gif, oneColour, scale);
        foundation::dispatchMain([weak, ticket, picture] {
            if (auto c = weak.lock()) c->finishLoad(ticket, picture);
        });
    });
}

// ---- Picking

void NewStickerViewController::didSelectItem(ui::CollectionView& cv, ui::IndexPath path) {
    // The collection view's own selection is not used; dictSelectedStickerIndex records the picks
    // and the cell's background shows them.
    cv.deselectItem(path, false);
    if (&cv == collectionViewCategoryName.get()) {
        chooseCategory(static_cast<uint64_t>(path.item));
        return;
    }
    if (&cv == collectionViewCategory.get()) return;
    tapSticker(cv.tag(), path.item);
}

// In single mode a tap delivers the sticker and closes the sheet; otherwise it toggles the sticker
// and waits for the count button. The add tile opens the creator and is not recorded as a pick.
void NewStickerViewController::tapSticker(int row, int item) {
    // The sheet is still on screen while it slides out, and a tap then could deliver a second
    // answer.
    if (ended_) return;
    std::string name = categoryName(row);
    if (name.empty()) return;
    bool addTile = name == StickerPickerFiles::kCustom && item == 0;
    if (isSingleSelection) {
        // Without a delegate that takes a single sticker, a tap simply closes the sheet. If
        // finishSingle finds nothing to deliver, answered_ stays false and endSheet reports a
        // cancel.
        if (deletage && deletage->respondsToDidFinishPickingSticker()) {
            if (addTile) {
                openMediaPicker();
                return;
            }
            finishSingle(row, item);
        }
        dismissClicked();
        return;
    }
    if (addTile) {
        openMediaPicker();
        return;
    }
    toggleSelection(name, {0, item});
    // Only pages on screen need the redraw; a page shown later reloads its grid in cellForItem and
    // reads the selection then.
    for (const auto& page : collectionViewCategory->visibleCells())
        if (auto p = std::dynamic_pointer_cast<StickerPageCell>(page); p && p->cvSub->tag() == row)
            p->cvSub->reloadItems({{0, item}});
    updateCount();
}

// Relies on tapSticker having checked that deletage is set.
void NewStickerViewController::finishSingle(int row, int item) {
    auto sticker = stickerToDeliver(categoryName(row), item, true);
    if (!sticker) return;
    answered_ = true;
    deletage->stickerViewControllerDidFinishPickingSticker(sticker);
}

// Turns a category and an item into the sticker to hand over, or null when the row is out of range
// or no sticker could be made. The animated form is asked for only in multiple selection, with
// isGifSupported set and a pack marked as GIF.
std::shared_ptr<StickerClass> NewStickerViewController::stickerToDeliver(const std::string& category, int item,
                                                                        bool single) {
    if (category == StickerPickerFiles::kRecent) {
        if (item < 0 || static_cast<size_t>(item) >= recentShown_.size()) return nullptr;
        const auto& entry = recentShown_[static_cast<size_t>(item)];
        bool gif = !single && isGifSupported && DBController::isGIFStickerCategory(entry.category) == "1";
        return StickerPickerFiles::packSticker(entry.category, entry.item, gif);
    }
    if (category == StickerPickerFiles::kCustom) {
        // Item 0 is the add tile and has no sticker; item 1 is customShown_[0].
        if (item < 1 || static_cast<size_t>(item - 1) >= customShown_.size()) return nullptr;
        return StickerPickerFiles::customSticker(customShown_[static_cast<size_t>(item - 1)]);
    }
    bool gif = !single && isGifSupported && DBController::isGIFStickerCategory(category) == "1";
    auto sticker = StickerPickerFiles::packSticker(category, number(item + 1), gif);
    // Only picks made from a pack's own page are added to the recent list; picks from the recent
    // or custom page return before this.
    if (sticker) StickerPickerFiles::addToRecentSticker(number(item + 1), category);
    return sticker;
}

// Adds the sticker, or removes it if already picked. Tapping items 3, 5 and 3 again leaves only 5.
// A category whose last pick is removed keeps its empty entry, and so its place in the delivery
// order.
void NewStickerViewController::toggleSelection(const std::string& category, ui::IndexPath path) {
    auto list = std::find_if(dictSelectedStickerIndex.begin(), dictSelectedStickerIndex.end(),
                             [&](const auto& entry) { return entry.first == category; });
    if (list == dictSelectedStickerIndex.end()) {
        dictSelectedStickerIndex.push_back({category, {path}});
        return;
    }
    auto& paths = list->second;
    auto found = std::find(paths.begin(), paths.end(), path);
    if (found != paths.end()) paths.erase(found);
    else paths.push_back(path);
}

bool NewStickerViewController::isSelected(const std::string& category, ui::IndexPath path) const {
    for (const auto& [name, paths] : dictSelectedStickerIndex)
        if (name == category) return std::find(paths.begin(), paths.end(), path) != paths.end();
    return false;
}

size_t NewStickerViewController::selectedCount() const {
    size_t total = 0;
    for (const auto& entry : dictSelectedStickerIndex) total += entry.second.size();
    return total;
}

// Shows the number of picks and slides the count button in or out. Call it after every change to
// the selection.
void NewStickerViewController::updateCount() {
    size_t total = selectedCount();
    btnSelectedStickerCount->setTitle(std::to_string(total));
    // The order matters: the progress overlay is raised last, so it still covers the count button
    // during a download.
    view()->bringSubviewToFront(btnSelectedStickerCount.get());
    view()->bringSubviewToFront(processingView.get());
    conBtnSelectedStickerCountBottom = total == 0 ? kHiddenCountBottom : (isTablet() ? 30 : 20);
    auto button = btnSelectedStickerCount;
    // On a phone with a sheet 800 high, a button 70 high and a bottom gap of 20, y is 710. With
    // nothing picked the gap is -200, so y is 930 and the button lies below the screen.
    double y = view()->bounds().size.height - button->frame().size.height - conBtnSelectedStickerCountBottom;
    ui::animateSpring(0.25, 0, 0.6, 0.8, ui::CurveEaseIn, [button, y] {
        auto frame = button->frame();
        frame.origin.y = y;
        button->setFrame(frame);
    });
}

// Delivers the picks by category in the order first used, and within each by the order tapped.
// Picks that yield no sticker are left out, so the delegate may get fewer than the count showed.
void NewStickerViewController::finishStickerSelection() {
    if (ended_) return;
    std::vector<std::shared_ptr<StickerClass>> picked;
    for (const auto& [category, paths] : dictSelectedStickerIndex)
        for (const auto& path : paths)
            if (auto sticker = stickerToDeliver(category, path.item, false)) picked.push_back(sticker);
    dictSelectedStickerIndex.clear();
    if (deletage && deletage->respondsToDidFinishPickingStickersWithArray()) {
        // Tells endSheet that the delegate has had its answer and must not also be told of a
        // cancel.
        answered_ = true;
        deletage->stickerViewControllerDidFinishPickingStickersWithArray(picked);
    }
    dismissClicked();
}

// ---- Leaving

void NewStickerViewController::dismissClicked() {
    if (ended_) return;
    // Set before the animation starts, so a second tap on Close or on a sticker during the slide
    // has no effect.
    ended_ = true;
    auto weak = std::weak_ptr<NewStickerViewController>(self());
    // The gap taken off the panel's height is added back, so this is the screen height plus the
    // inset. A screen of 800 with an inset of 40 gives 840, fully below the edge.
    double out = conViewBgHeight + topInset() + kPanelGap;
    ui::animateSpring(
        0.5, 0, 1.0, 0.2, ui::AnimationNone,
        [weak, out] {
            if (auto s = weak.lock()) s->setPanelTop(out, 0);
        },
        [weak](bool) {
            if (auto s = weak.lock()) s->endSheet();
        });
}

// Sends a cancel if no answer was given, lets go of the delegate and removes the sheet. Both ways
// out call it once their slide-out animation completes.
void NewStickerViewController::endSheet() {
    ended_ = true;
    // The exchange empties deletage before the call, so a repeated or nested call finds no
    // delegate to answer, while the local pointer keeps the delegate alive until its method
    // returns.
    if (auto answered = std::exchange(deletage, nullptr); answered && !answered_) answered->stickerViewControllerDidCancel();
    answered_ = true;
    // When the sheet sits in a navigation controller, that is what was presented and must be
    // dismissed. No animation is asked for because the panel has already slid out.
    ui::ViewController* presented = navigationController() ? static_cast<ui::ViewController*>(navigationController()) : this;
    if (presented->presentingViewController()) presented->dismiss(false);
}

void NewStickerViewController::handlePan(ui::PanGestureRecognizer& recognizer) {
    double minimumTop = topInset() + kPanelGap;
    switch (recognizer.state()) {
    case ui::GestureState::Began:
        initialTouchPoint = recognizer.locationIn(recognizer.view().get());
        initialConViewBgTop = conViewBgTop;
        break;
    case ui::GestureState::Changed: {
        const ui::View* superview = recognizer.view() ? recognizer.view()->superview() : nullptr;
        // Counts from where the drag began and stops at the resting place. With a start and
        // minimum of 70, dragging down 100 gives 170, and dragging up stays at 70.
        double top = std::max(minimumTop, initialConViewBgTop + recognizer.translationIn(superview).y);
        // The background clears as the panel goes down. With a sheet 800 high and a panel height
        // of 770, a top of 400 gives 400 * 0.8 / 770, about 0.42.
        double alpha = (view()->bounds().size.height - top) * 0.8 / conViewBgHeight;
        foundation::logf("%f", alpha);
        setPanelTop(top, alpha);
        view()->layoutIfNeeded();
        break;
    }
    case ui::GestureState::Ended:
    // A drag that is interrupted is settled like one that was released, so the panel does not stay
    // halfway.
    case ui::GestureState::Cancelled:
    case ui::GestureState::Failed: {
        auto weak = std::weak_ptr<NewStickerViewController>(self());
        // The limit is half the panel's height: with 770 that is 385, so a panel released at 300
        // springs back and one released at 385 or lower down the screen leaves.
        if (conViewBgTop < conViewBgHeight / 2) {
            ui::animateSpring(0.3, 0, 1.0, 0.2, ui::AnimationNone, [weak, minimumTop] {
                if (auto s = weak.lock()) s->setPanelTop(minimumTop, 0.8);
            });
        } else {
            // Stops taps on stickers and buttons from delivering or dismissing again while the
            // panel slides out; endSheet then reports the cancel.
            ended_ = true;
            double out = conViewBgHeight + minimumTop;
            ui::animateSpring(
                0.3, 0, 1.0, 0.2, ui::AnimationNone,
                [weak, out] {
                    if (auto s = weak.lock()) s->setPanelTop(out, 0);
                },
                [weak](bool) {
                    if (auto s = weak.lock()) s->endSheet();
                });
        }
        break;
    }
    default:
        break;
    }
}

bool NewStickerViewController::shouldReceiveTouch(ui::GestureRecognizer&, const ui::Touch& touch) {
    auto touched = touch.view();
    // A touch may land on a view inside the Close button, so its parents are checked up to the
    // root.
    for (const ui::View* v = touched.get(); v; v = v->superview())
        if (v == viewDismiss.get()) return false;
    return true;
}

// ---- Store and custom stickers

void NewStickerViewController::storeClick() {
    auto app = AppDelegate::shared();
    // The store screen is kept on the app delegate and reused, so it is created only the first
    // time. It is pushed only if it could be made and this sheet has a navigation controller.
    if (!app->storeListViewController)
        app->storeListViewController = ui::ScreenFactory::instantiate("Store", "StoreListViewController");
    auto* nav = navigationController();
    if (!app->storeListViewController || !nav) return;
    // The reused screen may still hold an earlier section, so it is set on each visit, and to null
    // when the store's list has not been loaded.
    if (auto list = std::dynamic_pointer_cast<StoreSectionChoosing>(app->storeListViewController))
        list->setItem(app->arrayStore ? StoreItem::sectionOfType(*app->arrayStore, 1) : nullptr);
    nav->pushViewController(app->storeListViewController, true);
}

// The add tile of "CUSTOM": a picked photo opens the cut-out creator inside
// this picker's navigation controller; a saved sticker brings the picker
// back to its root with the new sticker listed.
void NewStickerViewController::openMediaPicker() {
    // The creator may outlast the picker, so the receiver holds it weakly and does nothing once it
    // is gone.
    std::weak_ptr<NewStickerViewController> weak = self();
    auto receiver = std::make_shared<StickerCreatorCallback>([weak](const graphics::ImagePtr&, ui::ViewController&) {
        auto picker = weak.lock();
        if (!picker) return;
        if (auto* nav = picker->navigationController()) nav->popToRootViewController(true);
        // Fetches the custom list again before the views reload; otherwise the grid would count
        // and draw from the old snapshot, without the new sticker.
        picker->reloadCategories();
        picker->collectionViewCategoryName->reloadData();
        picker->collectionViewCategory->reloadData();
    });
    StickerCreatorStarting::startFrom(*this, receiver);
}

}  // namespace velta
