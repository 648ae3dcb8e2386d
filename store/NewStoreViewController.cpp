/*
 * Puts a strip of trending packs and a strip of five kinds above an embedded pager, and keeps the
 * chosen kind and the shown page in step. A tap on a kind goes through chooseKind, which marks the
 * kind and turns the pager; a swipe comes back through pageChangedatIndex, which only marks the
 * kind. Both strips use this object as data source and delegate, and the methods tell them apart
 * by address. The trending packs arrive later from a backend request, and the strip shows blank
 * banners until then.
 */
#include "kit/PageBar.h"
#include "store/NewStoreViewController.h"

#include <algorithm>

#include "app/SettingsActions.h"
#include "kit/BannerCollectionViewCell.h"
#include "kit/FilterCategoryCollectionViewCell.h"
#include "model/BackEndRequest.h"
#include "model/StickerClass.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NumberParsing.h"
#include "platform/foundation/PercentEncoding.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/TextLayout.h"
#include "platform/ui/FlowLayout.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenFactory.h"
#include "platform/ui/Window.h"
#include "store/NewStorePageViewController.h"
#include "store/StoreListingViewController.h"
#include "store/StorePackLists.h"

namespace velta {

VELTA_REGISTER_SCREEN("Store", "NewStoreViewController", NewStoreViewController);

namespace {

constexpr double kNewStoreBarHeight = 44;
const graphics::Color kUnchosen = graphics::Color::rgba(142 / 255.0, 142 / 255.0, 147 / 255.0);

// Accepts a field sent either as text or as a number, so "12" and 12 both give "12". A missing
// key, a null, a boolean or a nested value gives nullopt.
std::optional<std::string> bannerText(const foundation::Json& object, const char* key) {
    auto it = object.find(key);
    if (it == object.end()) return std::nullopt;
    if (it->is_string()) return it->get<std::string>();
    if (it->is_number()) return it->dump();
    return std::nullopt;
}

std::shared_ptr<StickerClass> trendingPack(const foundation::Json& item, const std::string& url) {
    if (!item.is_object()) return nullptr;
    auto pack = std::make_shared<StickerClass>();
    pack->strId = bannerText(item, "id");
    pack->strCategoryId = bannerText(item, "categoryId");
    auto type = foundation::intValue(bannerText(item, "categoryType").value_or(""));
    // A negative type would turn into a huge value in the unsigned field, so it is stored as 0.
    pack->itemType = type < 0 ? 0 : static_cast<uint64_t>(type);
    pack->strName = bannerText(item, "categoryName");
    pack->strDisplayName = bannerText(item, "categoryDetail");
    pack->strUrl = bannerText(item, "url");
    // The parts are joined without a separator, so `url` has to end with its own: "base/" and "p7"
    // give "base/p7.png".
    pack->strImage = url + bannerText(item, "categoryImage").value_or("") + ".png";
    return pack;
}

}  // namespace

std::weak_ptr<NewStoreViewController> NewStoreViewController::weakSelf() {
    return std::static_pointer_cast<NewStoreViewController>(shared_from_this());
}

// Adds 10 points of room and never goes below 60: a word measuring 70 gives 80, one measuring 42
// gives 60. The font has to stay the one cellForItem sets on the label, or the width no longer
// fits the word.
double NewStoreViewController::kindItemWidth(const std::string& word) {
    auto size = graphics::TextLayout::measure(
        graphics::AttributedString(word, graphics::TextAttributes(graphics::Font("CircularStd-Book", 18))));
    return std::max(size.width + 10, 60.0);
}

// ---- Life cycle

void NewStoreViewController::loadView() {
    using foundation::Rect;
    using foundation::Size;
    auto size = ui::Window::defaultScreenSize();
    double top = foundation::Device::current().safeAreaInsets.top;
    auto root = makeWhitePage();

    btnBack = addPageBackButton(*root, top);

    double headerTop = top + kNewStoreBarHeight;
    // The frame is given here as well as by the rule below, with the same numbers; viewDidLoad
    // takes the header's lower edge from it to place the pager.
    viewHeader = std::make_shared<ui::View>(Rect{0, headerTop, size.width, kHeaderHeight + kKindStripHeight});
    viewHeader->setFrameRule([headerTop](Size s) { return Rect{0, headerTop, s.width, kHeaderHeight + kKindStripHeight}; });
    auto trending = std::make_shared<ui::FlowLayout>();
    trending->setScrollDirection(ui::ScrollDirection::Horizontal);
    trending->setSectionInset({10, 15, 10, 15});
    trending->setMinimumLineSpacing(10);
    collectionViewTrending = std::make_shared<ui::CollectionView>(Rect{0, 0, size.width, kHeaderHeight}, trending);
    collectionViewTrending->setAutoresizingMask(ui::FlexibleWidth);
    collectionViewTrending->registerCellClass<BannerCollectionViewCell>("cell");
    viewHeader->addSubview(collectionViewTrending);
    auto kinds = std::make_shared<ui::FlowLayout>();
    kinds->setScrollDirection(ui::ScrollDirection::Horizontal);
    kinds->setSectionInset({5, 10, 5, 10});
    kinds->setMinimumLineSpacing(0);
    collectionViewType =
        std::make_shared<ui::CollectionView>(Rect{0, kHeaderHeight, size.width, kKindStripHeight}, kinds);
    // Sits directly under the trending strip, and the two heights add up to the header's, so a
    // change to either constant moves the pager too.
    collectionViewType->setAutoresizingMask(ui::FlexibleWidth);
    collectionViewType->registerCellClass<FilterCategoryCollectionViewCell>("cell");
    viewHeader->addSubview(collectionViewType);
    root->addSubview(viewHeader);
    setView(root);
}

void NewStoreViewController::viewDidLoad() {
    auto weak = weakSelf();
    auto self = weak.lock();
    for (const auto& strip : {collectionViewTrending, collectionViewType}) {
        strip->setDataSource(std::static_pointer_cast<ui::CollectionViewDataSource>(self));
        strip->setDelegate(std::static_pointer_cast<ui::CollectionViewDelegate>(self));
    }
    // The handler holds the controller weakly, since the controller itself owns the button.
    btnBack->addTarget(ui::TouchUpInside, [weak](ui::Control&, ui::ControlEvent) {
        if (auto s = weak.lock()) s->backClick();
    });
    storeType = 0;
    conViewHeaderHeight = kHeaderHeight;
    foundation::logf("**--**--**--%f", conViewHeaderHeight);
    // The order is a contract with the pager: a word's position is also the index of the page it
    // opens and the `type` that page gets. Moving or adding a word means changing the pages as
    // well.
    arrayType = {"Sticker", "Filter", "Background", "Font", "Overlay"};
    collectionViewTrending->reloadData();
    collectionViewType->reloadData();
    getTrendingMaterial();

    // The embedded pager fills what the header leaves.
    pageViewController = std::make_shared<NewStorePageViewController>();
    // Both values must be in place before view() is asked for below, because the pager copies them
    // into its pages when it loads.
    pageViewController->storeDelegate = std::static_pointer_cast<NewStorePageDelegate>(self);
    pageViewController->heightViewHeader = kPagerHeaderHeight;
    addChild(pageViewController);
    fillBelow(*view(), pageViewController->view(), viewHeader->frame().maxY());
}

void NewStoreViewController::viewWillAppear(bool) {
    auto navigation = SettingsActions::mainNavigation(this);
    // With a single controller on the stack there is nothing to go back to, so the button shows
    // only from two upwards.
    btnBack->setHidden(!navigation || navigation->viewControllers().size() <= 1);
    // Marks the remembered kind again without animation, so the strip is already in position when
    // the page appears.
    showKind(storeType, false);
}

void NewStoreViewController::backClick() {
    if (auto* nav = navigationController()) nav->popViewController(true);
}

// ---- Trending packs

void NewStoreViewController::getTrendingMaterial() {
    auto weak = weakSelf();
    BackEndRequest::send("getNewMaterial", foundation::Json::object(),
                         [weak](const net::HttpResponse& response, const std::optional<foundation::Json>& json) {
                             auto self = weak.lock();
                             // A failed request returns before the list is touched, so whatever
                             // the strip showed stays. The weak reference covers an answer that
                             // comes after the page is gone.
                             if (!self || !response.ok()) return;
                             // From here the answer replaces the old list as a whole; a body
                             // without a "Result" array leaves it empty, and the strip falls back
                             // to its blank banners.
                             self->arrayTrending.clear();
                             if (json && json->is_object()) {
                                 std::string url = bannerText(*json, "Url").value_or("");
                                 auto result = json->find("Result");
                                 // Entries that are not objects give no pack and are skipped, so
                                 // the strip can hold fewer packs than the answer has entries.
                                 if (result != json->end() && result->is_array())
                                     for (const auto& item : *result)
                                         if (auto pack = trendingPack(item, url)) self->arrayTrending.push_back(pack);
                             }
                             self->collectionViewTrending->reloadData();
                         });
}

// ---- Kinds and pages

void NewStoreViewController::showKind(uint64_t index, bool animated) {
    // Moves only the strip and never the pager, which is why a page change can call it without
    // starting another page turn. `storeType` has to be set before the reload, since cellForItem
    // compares against it to mark the chosen word.
    if (index >= arrayType.size()) return;
    collectionViewType->scrollToItem({0, static_cast<int>(index)}, ui::ScrollPositionCenteredHorizontally, animated);
    storeType = index;
    collectionViewType->reloadData();
}

void NewStoreViewController::chooseKind(uint64_t index) {
    // Checked here too, because showKind returns silently on a bad index and the pager would still
    // be asked to turn.
    if (index >= arrayType.size()) return;
    showKind(index, true);
    if (pageViewController) pageViewController->gotoIndex(index);
}

void NewStoreViewController::pageChangedatIndex(uint64_t index) { showKind(index, true); }

// Opens a pack by id if the app's list of that kind holds it. `type` runs from 2 to 6 and is
// shifted twice: type - 1 picks the list (1 to 5) and type - 2 the page (0 to 4), so type 4 reads
// list 3 and uses page 2. Other types, a missing list or an unknown id end the call without
// scheduling anything.
void NewStoreViewController::goToCategoryWithId(const std::string& packId, int64_t type) {
    if (type < 2 || type > 6) return;
    auto* list = StorePackLists::appList(static_cast<uint64_t>(type - 1));
    if (!list || !*list) return;
    // Ids are compared as numbers, not as text, so a difference in how the same number is written
    // does not matter; packs without an id are passed over.
    auto wanted = foundation::intValue(packId);
    bool found = std::any_of((*list)->begin(), (*list)->end(), [&](const auto& pack) {
        return pack && pack->strId && foundation::intValue(*pack->strId) == wanted;
    });
    if (!found) return;
    auto weak = weakSelf();
    // The jump runs later on the main loop, so the page and its pager are looked up again then,
    // and the index is checked against the pages that really exist.
    foundation::RunLoop::main().after(kCategoryJumpDelay, [weak, packId, type] {
        auto self = weak.lock();
        if (!self || !self->pageViewController) return;
        auto& pages = self->pageViewController->arrayController;
        size_t index = static_cast<size_t>(type - 2);
        if (index >= pages.size()) return;
        self->pageViewController->currentViewController = pages[index];
        pages[index]->openItemWithId(packId);
    });
}

// ---- Strips

int NewStoreViewController::numberOfItems(ui::CollectionView& strip, int) {
    if (&strip == collectionViewType.get()) return static_cast<int>(arrayType.size());
    // While no pack is known the strip still reports two items, which cellForItem leaves without a
    // picture as placeholders.
    return arrayTrending.empty() ? 2 : static_cast<int>(arrayTrending.size());
}

std::optional<foundation::Size> NewStoreViewController::sizeForItem(ui::CollectionView& strip,
                                                                   ui::CollectionViewLayout& layout, ui::IndexPath path) {
    auto* flow = dynamic_cast<ui::FlowLayout*>(&layout);
    auto inset = flow ? flow->sectionInset() : foundation::EdgeInsets{};
    // The item fills the strip's height inside the layout's insets, with 0 as the floor for a
    // strip that has no height yet.
    double height = std::max(0.0, strip.bounds().height() - inset.top - inset.bottom);
    if (&strip == collectionViewType.get()) {
        if (path.item < 0 || path.item >= static_cast<int>(arrayType.size())) return std::nullopt;
        return foundation::Size{kindItemWidth(arrayType[path.item]), height};
    }
    // Banners are 16:9 by height: a strip 210 high with insets of 15 above and below leaves 180,
    // which gives 320 by 180.
    return foundation::Size{height * 16 / 9, height};
}

std::shared_ptr<ui::CollectionViewCell> NewStoreViewController::cellForItem(ui::CollectionView& strip,
                                                                           ui::IndexPath path) {
    if (&strip == collectionViewType.get()) {
        auto cell = std::dynamic_pointer_cast<FilterCategoryCollectionViewCell>(strip.dequeueReusableCell("cell", path));
        if (!cell || path.item < 0 || path.item >= static_cast<int>(arrayType.size()))
            return cell ? cell : std::make_shared<ui::CollectionViewCell>();
        // The chosen state is worked out afresh for each cell, and both colour and underline are
        // set in either case, because a reused cell may come from the other state.
        bool chosen = static_cast<uint64_t>(path.item) == storeType;
        cell->lblCategoryName->setText(arrayType[path.item]);
        cell->lblCategoryName->setFont(graphics::Font("CircularStd-Book", 18));
        cell->lblCategoryName->setTextColor(chosen ? graphics::Color::black() : kUnchosen);
        cell->vwBottomCategory->setBackgroundColor(graphics::Color::black());
        cell->vwBottomCategory->setHidden(!chosen);
        cell->setAccessibilityLabel(arrayType[path.item]);
        return cell;
    }
    auto cell = std::dynamic_pointer_cast<BannerCollectionViewCell>(strip.dequeueReusableCell("cell", path));
    if (!cell) return std::make_shared<ui::CollectionViewCell>();
    cell->imageVwBg->setCornerRadius(14);
    cell->imageVwBg->setClipsToBounds(true);
    // Clears the picture a reused cell brings along, so a placeholder or a slow load does not show
    // another pack's banner.
    cell->imageVwBg->setImage(nullptr);
    // The banner cell has texts, a logo and a button that this strip does not use, so they are
    // hidden each time a cell is handed out.
    for (const auto& unused : {ui::ViewPtr(cell->imageLogo), ui::ViewPtr(cell->lblTitle), ui::ViewPtr(cell->lblSubTitle),
                               ui::ViewPtr(cell->lblUpdateCount), ui::ViewPtr(cell->btnGet)})
        unused->setHidden(true);
    // Positions without a pack, such as the two placeholders, skip the load. The address is
    // percent-encoded first because it is built from raw names in the answer.
    if (path.item >= 0 && path.item < static_cast<int>(arrayTrending.size()) && arrayTrending[path.item])
        cell->imageVwBg->setImageWithURL(foundation::percentEncodeQuery(arrayTrending[path.item]->strImage.value_or("")),
                                         nullptr);
    return cell;
}

void NewStoreViewController::didSelectItem(ui::CollectionView& strip, ui::IndexPath path) {
    // Taps on the trending strip are ignored here. A negative item is refused before the cast,
    // which would make it a huge index.
    if (&strip == collectionViewType.get() && path.item >= 0) chooseKind(static_cast<uint64_t>(path.item));
}

}  // namespace velta
