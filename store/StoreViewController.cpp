/*
 * Runs the store's front screen: a table with one section per catalogue section, each with a
 * single row whose horizontal collection shows that section's tiles. The sections are read from
 * AppDelegate's arrayStore on every call, so the table is reloaded after StoreCatalogue has loaded
 * its cache and again when a fetch replaces the catalogue. A row's collection carries its section
 * index in its tag, which is how the tile callbacks find their section. Taps lead to a pack's
 * detail screen, a section's list or a web page, and a timer moves the banner rows on between
 * appearing and disappearing.
 */
#include "kit/PageBar.h"
#include "store/StoreViewController.h"

#include <algorithm>

#include "app/AppDelegate.h"
#include "app/AppPictures.h"
#include "app/DeviceInterfaceIdiom.h"
#include "app/SettingsActions.h"
#include "kit/BannerCollectionViewCell.h"
#include "kit/HomeTableViewCell.h"
#include "kit/PackInstaller.h"
#include "kit/PackKind.h"
#include "model/StickerClass.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NumberParsing.h"
#include "platform/foundation/PercentEncoding.h"
#include "platform/foundation/TextCase.h"
#include "platform/system/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenFactory.h"
#include "platform/ui/Window.h"
#include "store/PagingCollectionViewLayout.h"
#include "store/StoreCatalogue.h"
#include "store/StoreDetailViewController.h"
#include "store/StoreHomeLayout.h"
#include "store/StoreListViewController.h"
#include "store/StorePackLists.h"

namespace velta {

VELTA_REGISTER_SCREEN("Store", "StoreViewController", StoreViewController);

namespace {

constexpr double kStoreBarHeight = 44;
constexpr double kInset = 15, kBannerSpacing = 15, kPackSpacing = 10;
const graphics::Color kStoreDarkGrey = graphics::Color::white(0.33);
// Used by both frame rules in fillTile, so that the picture ends exactly where the title line
// begins.
constexpr double kTileTitleHeight = 24;

graphics::ImagePtr picture(const char* name) { return AppPictures::named(name, foundation::Device::current().scale); }

// Asks for "://" as well as the scheme, so text such as "https:page" is refused along with other
// schemes.
bool isWebAddress(const std::string& address) {
    auto scheme = sys::Application::schemeOf(address);
    return (scheme == "http" || scheme == "https") && address.find("://") != std::string::npos;
}

}  // namespace

// Needs a shared_ptr to own the screen already: shared_from_this throws otherwise, so this cannot
// be called from the constructor or the destructor.
std::weak_ptr<StoreViewController> StoreViewController::weakSelf() {
    return std::static_pointer_cast<StoreViewController>(shared_from_this());
}

// The timer holds the screen only weakly and would end itself at its next tick; stopping it here
// ends it at once.
StoreViewController::~StoreViewController() { stopBannerTimer(); }

// ---- Life cycle

void StoreViewController::loadView() {
    using foundation::Rect;
    double top = foundation::Device::current().safeAreaInsets.top;
    auto root = makeWhitePage();

    backButton = addPageBackButton(*root, top, "StoreBack");

    lblTitle = addPageTitle(*root, top, "Store");

    tablView = std::make_shared<ui::TableView>(Rect{});
    tablView->registerCellClass<HomeTableViewCell>("cell");
    fillBelow(*root, tablView, top + kStoreBarHeight);
    // Starts at the same top as the table, so both cover the area under the bar. getData decides
    // when it shows something.
    loadingStatus = std::make_shared<StoreLoadingStatus>();
    fillBelow(*root, loadingStatus, top + kStoreBarHeight);
    setView(root);
}

void StoreViewController::viewDidLoad() {
    auto weak = weakSelf();
    auto self = weak.lock();
    tablView->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
    tablView->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
    // The button belongs to this screen, so a strong capture would make the two keep each other
    // alive.
    backButton->addTarget(ui::TouchUpInside, [weak](ui::Control&, ui::ControlEvent) {
        if (auto s = weak.lock()) s->backAction();
    });
    // The cache has to be loaded before getData, which shows the fetching state only if there are
    // no sections yet.
    StoreCatalogue::loadCache();
    tablView->reloadData();
    getData();
}

void StoreViewController::viewWillAppear(bool) { startBannerTimer(); }

void StoreViewController::viewWillDisappear(bool) { stopBannerTimer(); }

void StoreViewController::getData() {
    auto weak = weakSelf();
    // With cached sections on screen the fetch runs quietly, so the rows stay readable.
    if (loadingStatus && sections().empty()) loadingStatus->showFetching();
    StoreCatalogue::fetch([weak](bool replaced) {
        auto self = weak.lock();
        // The answer may arrive after the screen was closed; then there is nothing left to update.
        if (!self) return;
        if (replaced && self->tablView) self->tablView->reloadData();
        if (!self->loadingStatus) return;
        // Failure is shown only when there is nothing else to show. If the fetch fails while three
        // cached sections are listed, the status is cleared and those rows stay.
        if (replaced || !self->sections().empty()) self->loadingStatus->clear();
        else self->loadingStatus->showFailure();
    });
}

void StoreViewController::backAction() {
    if (auto* nav = navigationController()) nav->popViewController(true);
}

// ---- Catalogue

const std::vector<std::shared_ptr<StoreItem>>& StoreViewController::sections() const {
    // Gives the returned reference something lasting to point at while no catalogue is loaded.
    // Otherwise it refers to the AppDelegate's own list, so it must not be kept across a change of
    // that list.
    static const std::vector<std::shared_ptr<StoreItem>> none;
    const auto& store = AppDelegate::shared()->arrayStore;
    return store ? *store : none;
}

// Null for an index outside the list: with three sections 0 to 2 are accepted, -1 and 3 are not.
// The shared pointer keeps the section alive for the caller even if the catalogue is replaced
// meanwhile.
std::shared_ptr<StoreItem> StoreViewController::sectionAt(long section) const {
    const auto& all = sections();
    if (section < 0 || static_cast<size_t>(section) >= all.size()) return nullptr;
    return all[static_cast<size_t>(section)];
}

// Undoes the tag set in cellForRow: the row of section 2 has the tag kRowTagBase + 2, which gives
// 2 again. Both places must use the same base.
std::shared_ptr<StoreItem> StoreViewController::sectionOfRow(const ui::CollectionView& row) const {
    return sectionAt(row.tag() - kRowTagBase);
}

// Row 0 is the only row of a section. The result is null when the table has no cell of the
// expected type for it, so callers have to check.
std::shared_ptr<ui::CollectionView> StoreViewController::rowCollection(int section) const {
    if (!tablView) return nullptr;
    auto cell = std::dynamic_pointer_cast<HomeTableViewCell>(tablView->cellForRow({section, 0}));
    return cell ? cell->cvSub : nullptr;
}

// ---- Banner timer

void StoreViewController::startBannerTimer() {
    // Ends a timer that may still run, so appearing twice in a row does not leave two timers
    // moving the banners.
    stopBannerTimer();
    auto weak = weakSelf();
    // The run loop's callback must not keep the screen alive. Once the screen is gone, the next
    // tick ends the timer itself.
    timer = foundation::RunLoop::main().schedule(kBannerInterval, true, [weak](foundation::Timer& t) {
        auto self = weak.lock();
        if (!self) return t.invalidate();
        self->changeBanner();
    });
}

void StoreViewController::stopBannerTimer() {
    // Invalidated before it is released, because dropping this pointer alone need not stop a timer
    // the run loop still holds. Calling this with no timer does nothing.
    if (timer) timer->invalidate();
    timer.reset();
}

// Every banner row on screen scrolls to the furthest tile it shows, so with
// one tile and part of the next in view it moves on by one tile a tick.
void StoreViewController::changeBanner() {
    const auto& all = sections();
    for (size_t i = 0; i < all.size(); ++i) {
        if (!all[i] || !StoreHomeLayout::isBannerRow(all[i]->sectionType)) continue;
        auto row = rowCollection(static_cast<int>(i));
        if (!row) continue;
        auto visible = row->indexPathsForVisibleItems();
        if (visible.empty()) continue;
        // Compares item numbers rather than taking the last entry, so the order in which the paths
        // are returned does not matter. With tiles 0 and 1 in view the result is 1.
        int furthest = std::max_element(visible.begin(), visible.end(), [](auto a, auto b) {
                           return a.item < b.item;
                       })->item;
        foundation::logf("AutoScroll To : %lu", static_cast<unsigned long>(furthest));
        auto attributes = row->layoutAttributesForItem({0, furthest});
        if (!attributes) continue;
        double left = 0;
        if (auto flow = std::dynamic_pointer_cast<ui::FlowLayout>(row->collectionViewLayout())) left = flow->sectionInset().left;
        // Takes the section's left inset off, so the tile stops with the same margin the first
        // tile has. A tile at x 345 with an inset of 15 gives the offset 330; the first tile, at x
        // 15, gives 0. The lower bound keeps the row from being pushed past its start.
        row->setContentOffset({std::max(attributes->frame.origin.x - left, 0.0), attributes->frame.origin.y}, true);
    }
}

// ---- Table

int StoreViewController::numberOfSections(ui::TableView&) { return static_cast<int>(sections().size()); }

// The catalogue is mapped to table sections, not rows, so that each can have its own header; the
// tiles are inside the single row.
int StoreViewController::numberOfRows(ui::TableView&, int) { return 1; }

// A section that is no longer in the catalogue takes no height.
std::optional<double> StoreViewController::heightForRow(ui::TableView& table, ui::IndexPath path) {
    auto section = sectionAt(path.section);
    return section ? StoreHomeLayout::rowHeight(section->sectionType, table.bounds().width()) : 0.0;
}

// A banner row has no header view, only a gap of 1. The 60 is also the height of the frame built
// in viewForHeader, so change the two together.
std::optional<double> StoreViewController::heightForHeader(ui::TableView&, int index) {
    auto section = sectionAt(index);
    return section && StoreHomeLayout::isBannerRow(section->sectionType) ? 1.0 : 60.0;
}

std::optional<double> StoreViewController::heightForFooter(ui::TableView&, int) { return 1.0; }

std::shared_ptr<ui::View> StoreViewController::viewForHeader(ui::TableView& table, int index) {
    auto section = sectionAt(index);
    if (!section || StoreHomeLayout::isBannerRow(section->sectionType)) return nullptr;
    auto header = std::make_shared<HomeHeaderFooterView>(foundation::Rect{0, 0, table.bounds().width(), 60});
    // The index comes back in sectionHeaderView, which opens that section's list. It belongs to
    // the catalogue as it is now, so the headers have to be rebuilt when the catalogue changes.
    header->section = index;
    header->delegate = std::static_pointer_cast<HomeHeaderFooterViewDelegate>(weakSelf().lock());
    std::string name = foundation::capitalized(section->sectionName.value_or(""));
    std::string more = foundation::capitalized(section->sectionMoreTitle.value_or(""));
    header->lblTitle->setText(name);
    header->lblTitle->setFont(graphics::Font("CircularStd-Black", isPad() ? 20 : 15));
    header->lblTitle->setTextColor(kStoreDarkGrey);
    header->btnSettings->setTitle(more);
    header->btnSettings->setTitleFont(graphics::Font("CircularStd-Book", isPad() ? 22 : 14));
    header->btnSettings->setTitleColor(graphics::Color::white(HomeHeaderFooterView::kMoreTitleGrey));
    header->btnSettings->setBackgroundColor(graphics::Color::clear());
    // Puts the section's name after the button's title, so that buttons with equal titles can be
    // told apart when read aloud: "See All" over "Cats" becomes "See All Cats".
    header->btnSettings->setAccessibilityLabel(more + " " + name);
    header->setBackgroundColor(graphics::Color::whiteColor());
    return header;
}

std::shared_ptr<ui::TableViewCell> StoreViewController::cellForRow(ui::TableView& table, ui::IndexPath path) {
    auto cell = std::dynamic_pointer_cast<HomeTableViewCell>(table.dequeueReusableCell("cell", path));
    auto section = sectionAt(path.section);
    // The table must get some cell in any case, so a missing section yields the cell unfilled and
    // a missing cell a plain one.
    if (!cell || !section) return cell ? cell : std::make_shared<ui::TableViewCell>();
    bool banner = StoreHomeLayout::isBannerRow(section->sectionType);
    cell->conMarginTop->setConstant(0);
    cell->conMarginBottom->setConstant(banner ? 20 : 10);
    cell->conMarginLeft->setConstant(0);
    cell->conMarginRight->setConstant(0);
    auto& row = *cell->cvSub;
    // Set before the reload below, because the data source finds its section through the tag. A
    // reused cell still carries the tag of the section it showed before.
    row.setTag(path.section + kRowTagBase);
    auto self = weakSelf().lock();
    row.setDataSource(std::static_pointer_cast<ui::CollectionViewDataSource>(self));
    row.setDelegate(std::static_pointer_cast<ui::CollectionViewDelegate>(self));
    // The three identifiers share one class but keep separate reuse pools, so placeholder, banner
    // and pack tiles are not handed out for each other.
    for (const char* identifier : {"cell", "cell4", "cellBanner"}) row.registerCellClass<BannerCollectionViewCell>(identifier);
    configureRow(row, *section);
    // Lays the cell out with the new margins before the reload, so the tiles are asked for at the
    // row's final width.
    cell->layoutIfNeeded();
    row.reloadData();
    return cell;
}

// A banner row pages (a fresh page-snapping layout, fast deceleration); a
// pack row keeps one plain horizontal line.
void StoreViewController::configureRow(ui::CollectionView& row, const StoreItem& section) {
    // Builds a new layout on each call, since a reused row may still have the layout of the other
    // sort of section.
    bool banner = StoreHomeLayout::isBannerRow(section.sectionType);
    std::shared_ptr<ui::FlowLayout> layout;
    if (banner) {
        layout = std::make_shared<PagingCollectionViewLayout>();
        layout->setMinimumLineSpacing(kBannerSpacing);
    } else {
        layout = std::make_shared<ui::FlowLayout>();
        layout->setMinimumLineSpacing(kPackSpacing);
        layout->setMinimumInteritemSpacing(kPackSpacing);
    }
    layout->setScrollDirection(ui::ScrollDirection::Horizontal);
    layout->setSectionInset({0, kInset, 0, kInset});
    // Works with the width the row has now, which may still change when cellForRow lays the cell
    // out. sizeForItem repeats the calculation with the width at the time it is asked.
    auto size = StoreHomeLayout::tileSize(section.sectionType, row.bounds().width(), kInset, kInset,
                                          layout->minimumLineSpacing());
    layout->setItemSize(size);
    row.setCollectionViewLayout(layout);
    row.setDecelerationRate(banner ? ui::ScrollView::decelerationRateFast : ui::ScrollView::decelerationRateNormal);
}

void StoreViewController::willDisplayCell(ui::TableView&, ui::TableViewCell& cell, ui::IndexPath) {
    auto* row = dynamic_cast<HomeTableViewCell*>(&cell);
    // A reused row may still be scrolled to where another section left it, so it starts again at
    // its first tile. The count is checked because an empty row has no item 0 to scroll to.
    if (row && row->cvSub->numberOfItems(0) > 0)
        row->cvSub->scrollToItem({0, 0}, ui::ScrollPositionCenteredHorizontally, false);
}

// ---- Row collections

int StoreViewController::numberOfItems(ui::CollectionView& row, int) {
    auto section = sectionOfRow(row);
    return section ? StoreHomeLayout::tileCount(*section) : 0;
}

// Takes insets and spacing from the layout itself, so the size stays in step with what
// configureRow set. Without a section or a flow layout no size is given.
std::optional<foundation::Size> StoreViewController::sizeForItem(ui::CollectionView& row,
                                                                ui::CollectionViewLayout& layout, ui::IndexPath) {
    auto section = sectionOfRow(row);
    auto* flow = dynamic_cast<ui::FlowLayout*>(&layout);
    if (!section || !flow) return std::nullopt;
    auto inset = flow->sectionInset();
    return StoreHomeLayout::tileSize(section->sectionType, row.bounds().width(), inset.left, inset.right,
                                     flow->minimumLineSpacing());
}

std::shared_ptr<ui::CollectionViewCell> StoreViewController::cellForItem(ui::CollectionView& row, ui::IndexPath path) {
    auto section = sectionOfRow(row);
    // A missing section is tested first, which keeps the later tests from reading through a null
    // pointer. A section without items gets the placeholder tile even if it is a banner.
    const char* identifier = !section || section->arrayItems.empty()            ? "cell4"
                             : StoreHomeLayout::isBannerRow(section->sectionType) ? "cellBanner"
                                                                                  : "cell";
    auto cell = std::dynamic_pointer_cast<BannerCollectionViewCell>(row.dequeueReusableCell(identifier, path));
    if (!cell) return std::make_shared<ui::CollectionViewCell>();
    if (section) fillTile(*cell, *section, path.item);
    return cell;
}

void StoreViewController::fillTile(BannerCollectionViewCell& cell, const StoreItem& section, int tile) {
    cell.imageVwBg->setCornerRadius(16);
    cell.imageVwBg->setClipsToBounds(true);
    // Cells are reused, so the former tile's picture is removed before a new one is loaded;
    // otherwise it could show under the wrong title.
    cell.imageVwBg->setImage(nullptr);
    cell.lblTitle->setFont(graphics::Font("CircularStd-Book", isPad() ? 20 : 13));
    // This screen's tiles use only the picture and the title of the cell class; its other views
    // stay hidden.
    for (const auto& unused : {ui::ViewPtr(cell.imageLogo), ui::ViewPtr(cell.lblSubTitle),
                               ui::ViewPtr(cell.lblUpdateCount), ui::ViewPtr(cell.btnGet)})
        unused->setHidden(true);
    auto placeholder = picture("TavorinThumb");
    auto pack = StoreHomeLayout::packAt(section, tile);
    bool banner = StoreHomeLayout::isBannerRow(section.sectionType);
    std::string title;
    // Tested before the missing pack, because packAt has no pack for an empty section either and
    // its tile would then be labelled "More".
    if (section.arrayItems.empty()) {
        cell.imageVwBg->setImage(placeholder);
    } else if (!pack) {  // the "More" tile
        title = "More";
        cell.imageVwBg->setImage(picture("View More"));
    } else {
        title = banner ? pack->strDisplayName.value_or("") : foundation::capitalized(pack->strName.value_or(""));
        cell.imageVwBg->setContentMode(banner ? ui::ContentMode::ScaleAspectFill : ui::ContentMode::ScaleAspectFit);
        // The address is encoded only for loading, and the record keeps its own text. The
        // placeholder stands in until the picture arrives.
        cell.imageVwBg->setImageWithURL(foundation::percentEncodeQuery(pack->strImage.value_or("")), placeholder);
    }
    cell.lblTitle->setText(title);
    cell.lblTitle->setTextColor(banner ? graphics::Color::whiteColor() : kStoreDarkGrey);
    // A banner's title lies on its photo, shadowed to read on any; a pack's
    // title sits on a line of its own under the pack's picture.
    cell.lblTitle->setTextShadow(banner ? std::optional<graphics::TextShadow>(
                                              graphics::TextShadow{graphics::Color::rgba(0, 0, 0, 0.6), {0, 1}, 3})
                                        : std::nullopt);
    // Only a pack tile with a title gives up height for it. In a tile 120 high the picture is then
    // 96 high and the title starts at 96; a banner or an untitled tile gives the picture all 120.
    const bool below = !banner && !title.empty();
    // The rule is kept and run later with the cell's size, so it captures the flag by value rather
    // than referring to this call's variables.
    cell.imageVwBg->setFrameRule([below](foundation::Size s) {
        return foundation::Rect{0, 0, s.width, below ? s.height - kTileTitleHeight : s.height};
    });
    cell.lblTitle->setFrameRule([](foundation::Size s) {
        return foundation::Rect{8, s.height - kTileTitleHeight, s.width - 16, kTileTitleHeight};
    });
    cell.setAccessibilityLabel(title);
}

// Banner rows have their own targets. In a pack row a tile with a pack opens its detail, and a
// tile without one, such as "More", opens the whole section. Rows of other types ignore the tap.
void StoreViewController::didSelectItem(ui::CollectionView& row, ui::IndexPath path) {
    auto section = sectionOfRow(row);
    if (!section) return;
    long index = row.tag() - kRowTagBase;
    if (StoreHomeLayout::isBannerRow(section->sectionType)) return selectBanner(*section, path.item);
    if (!StoreHomeLayout::isPackRow(section->sectionType)) return;
    if (auto pack = StoreHomeLayout::packAt(*section, path.item)) presentDetail(pack, {static_cast<int>(index), path.item});
    else openSection(index);
}

// A banner tile leads to a web page (101), another section (102) or a pack
// of a kind (1 to 5), found in that kind's pack list by its identifier.
void StoreViewController::selectBanner(const StoreItem& section, int tile) {
    auto pack = StoreHomeLayout::packAt(section, tile);
    if (!pack) return;
    const auto& all = sections();
    // Compares addresses, not contents, as the section passed in is the very object from the
    // catalogue. The index only goes into the path kept by presentDetail.
    int sectionIndex = static_cast<int>(std::find_if(all.begin(), all.end(), [&](const auto& s) {
                                            return s.get() == &section;
                                        }) - all.begin());
    if (pack->itemType == 101) {
        std::string address = pack->strUrl.value_or("");
        // The address comes from the catalogue data, so only web addresses are passed to the
        // system; others are logged and dropped.
        if (isWebAddress(address)) sys::Application::shared().openURL(address);
        else foundation::logLine("Store: a banner's address that is not http(s) was not opened");
        return;
    }
    if (pack->itemType == static_cast<uint64_t>(StoreItem::kBannerSection)) {
        // The pack's category identifier is text while sectionId is a number, so it is converted
        // first. The first section with that number is opened, and without a match the tap has no
        // effect.
        auto wanted = foundation::intValue(pack->strCategoryId.value_or(""));
        for (size_t i = 0; i < all.size(); ++i)
            if (all[i] && all[i]->sectionId == wanted) return openSection(static_cast<long>(i));
        return;
    }
    auto* list = StorePackLists::appList(pack->itemType);
    // The list is missing for an unknown kind and empty before its first load. The identifier must
    // be present too: two absent optionals compare equal, so without this check a pack lacking an
    // identifier would match.
    if (!list || !*list || !pack->strCategoryId) return;
    for (const auto& candidate : **list)
        if (candidate && candidate->strId == pack->strCategoryId) return presentDetail(candidate, {sectionIndex, tile});
}

void StoreViewController::presentDetail(const std::shared_ptr<StickerClass>& pack, ui::IndexPath path) {
    // Has to be set before the detail screen is shown: storeDetailDownloadClick reports only a yes
    // or no, and the pack to download is taken from this field.
    stickerToDownload = pack;
    indexPathForDownload = path;
    StoreDetailViewController::presentFrom(*this, pack, std::static_pointer_cast<StoreDetailDelegate>(weakSelf().lock()));
}

// ---- Store lists

void StoreViewController::sectionHeaderView(HomeHeaderFooterView&, long section) { openSection(section); }

// Also reached with indexes from headers and "More" tiles, so an index outside the catalogue
// simply opens nothing.
void StoreViewController::openSection(long index) {
    auto section = sectionAt(index);
    auto list = std::dynamic_pointer_cast<StoreListViewController>(
        ui::ScreenFactory::instantiate("Store", "StoreListViewController"));
    if (!section || !list) return;
    // Assigned before the push, so the list screen already has its section when it loads its view.
    list->item = section;
    pushList(list);
}

void StoreViewController::goToCategoryWithId(const std::string& packId, int64_t storeType) {
    // storeType counts from 1 and the section types from 0: storeType 1 looks for type 0. The list
    // screen gets the same lowered number below.
    auto section = StoreItem::sectionOfType(sections(), storeType - 1);
    if (!section) return;
    auto list = std::dynamic_pointer_cast<StoreListViewController>(
        ui::ScreenFactory::instantiate("Store", "StoreListViewController"));
    if (!list) return;
    list->item = section;
    list->goToCategoryWithId(packId, storeType - 1);
    pushList(list);
}

void StoreViewController::pushList(const std::shared_ptr<ui::ViewController>& list) {
    // Without a main navigation controller the list is dropped and this screen stays.
    if (auto navigation = SettingsActions::mainNavigation(this)) navigation->pushViewController(list, true);
}

// ---- Downloads

void StoreViewController::storeDetailDownloadClick(bool download) {
    if (download) startDownloadWithObject(stickerToDownload);
}

void StoreViewController::startDownloadWithObject(const std::shared_ptr<StickerClass>& pack) {
    // Stops a second install of a pack that is already there, whichever way the request came in.
    if (!pack || PackKind::isInstalled(*pack)) return;
    std::string name = pack->strName.value_or("");
    PackInstallCallbacks callbacks;
    // Captures only the name, by value, so an install that outlasts this screen can still report
    // its failure without keeping the screen alive.
    callbacks.completion = [name](bool installed) {
        if (!installed) foundation::logLine("Error: the pack " + name + " was not installed");
    };
    PackInstaller::shared().install(pack, std::move(callbacks));
}

}  // namespace velta
