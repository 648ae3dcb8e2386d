/*
 * Shows one store section as a searchable list and starts the download of a pack chosen from it.
 * pickRows fills arrayData from the app's list of a kind or from the section's own packs, a search
 * narrows that into arraySearch, and currentRows picks between the two for the code that works by
 * row number. A tap goes through remember first, because the download and the detail sheet both
 * read stickerToDownload. The shared PackInstaller does the installing, and its reports redraw the
 * row from the pack's own progress. Set item before the screen appears: viewWillAppear takes
 * title, rows and fetch from it.
 */
#include "kit/PageBar.h"
#include "store/StoreListViewController.h"

#include <algorithm>

#include "app/AppDelegate.h"
#include "app/AppPictures.h"
#include "kit/PackInstaller.h"
#include "kit/PackKind.h"
#include "kit/StickerCreatorCallback.h"
#include "kit/StickerCreatorStarting.h"
#include "model/StickerClass.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NumberParsing.h"
#include "platform/foundation/PercentEncoding.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/TextCase.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/ScreenFactory.h"
#include "platform/ui/Toast.h"
#include "platform/ui/Window.h"
#include "store/StoreDetailViewController.h"
#include "store/StoreListTableViewCell.h"
#include "store/StorePackLists.h"

namespace velta {

// pushSection asks ScreenFactory for the screen by these same two names, so they have to change
// together.
VELTA_REGISTER_SCREEN("Store", "StoreListViewController", StoreListViewController);

namespace {

constexpr const char* kCellIdentifier = "cell";
constexpr double kListBarHeight = 44, kSearchHeight = 40;
constexpr double kCategoryJumpDelay = 1.0;

bool isKind(int64_t sectionType) { return sectionType >= 1 && sectionType <= 5; }

// The AppDelegate list of a pack kind (nullptr for other types).
std::optional<std::vector<std::shared_ptr<StickerClass>>>* kindList(int64_t kind) {
    // The check comes before the cast, so a mixed, banner or negative type gives nullptr and is
    // not looked up as a kind.
    return isKind(kind) ? StorePackLists::appList(static_cast<uint64_t>(kind)) : nullptr;
}

bool isDownloading(const StickerClass& pack) {
    // Progress of exactly 0 or 1 does not count as downloading by itself; asking the installer
    // covers an install that has begun while progress still reads 0.
    return (pack.progress > 0 && pack.progress < 1) || PackInstaller::shared().isInstalling(pack);
}

bool samePack(const StickerClass& a, const StickerClass& b) {
    // Records from two answers are different objects, so type and name decide as well. A pack
    // without a name equals only itself; two nameless packs are not taken for the same one.
    return &a == &b || (a.itemType == b.itemType && a.strName && a.strName == b.strName);
}

const char* fetchingText(int64_t kind) {
    switch (kind) {
        case 1: return "Fetching Sticker..";
        case 2: return "Fetching Filters..";
        case 3: return "Fetching Background..";
        case 4: return "Fetching Fonts..";
        default: return "Fetching Overlays..";
    }
}

}  // namespace

std::weak_ptr<StoreListViewController> StoreListViewController::weakSelf() {
    // Needs a shared_ptr that already owns the screen, so it cannot be used in the constructor or
    // the destructor.
    return std::static_pointer_cast<StoreListViewController>(shared_from_this());
}

// ---- Layout

void StoreListViewController::loadView() {
    using foundation::Rect;
    using foundation::Size;
    auto size = ui::Window::defaultScreenSize();
    double top = foundation::Device::current().safeAreaInsets.top;
    auto root = makeWhitePage();

    btnBack = addPageBackButton(*root, top, "StoreListBack");

    lblTitle = addPageTitle(*root, top);

    tfSearch = std::make_shared<ui::TextField>();
    tfSearch->setFrameRule([top](Size s) { return Rect{15, top + kListBarHeight + 6, s.width - 30, kSearchHeight}; });
    tfSearch->setBackgroundColor(graphics::Color::white(0.94));
    tfSearch->setCornerRadius(kSearchHeight / 2);
    // An empty view 16 points wide, which keeps the text clear of the field's rounded end.
    tfSearch->setLeftView(std::make_shared<ui::View>(Rect{0, 0, 16, kSearchHeight}));
    tfSearch->setLeftViewMode(ui::TextFieldViewMode::Always);
    tfSearch->setClearButtonMode(ui::TextFieldViewMode::WhileEditing);
    tfSearch->setReturnKeyType(ui::ReturnKeyType::Search);
    tfSearch->setFont(graphics::Font("CircularStd-Book", 15));
    tfSearch->setPlaceholderColor(graphics::Color::white(0.6));
    tfSearch->setPlaceholder("Search");
    tfSearch->setAccessibilityLabel("Search");
    root->addSubview(tfSearch);

    tblView = std::make_shared<ui::TableView>(Rect{});
    tblView->setRowHeight(StoreListTableViewCell::kRowHeight);
    tblView->registerCellClass<StoreListTableViewCell>(kCellIdentifier);
    // The list and the loading status get the same area, 44 + 40 + 12 = 96 points below the top
    // inset. The search field ends at 90, which leaves a gap of 6.
    fillBelow(*root, tblView, top + kListBarHeight + kSearchHeight + 12);
    loadingStatus = std::make_shared<StoreLoadingStatus>();
    fillBelow(*root, loadingStatus, top + kListBarHeight + kSearchHeight + 12);

    // Starts with no height; layoutTableHeader gives it one once the table's width is known.
    viewTableHeader = std::make_shared<ui::View>(Rect{0, 0, size.width, 0});
    btnTableHeader = std::make_shared<ui::Button>();
    // At the header's first height of 0 the subtraction would give -40, hence the floor at 0.
    btnTableHeader->setFrameRule([](Size s) { return Rect{20, 20, s.width - 40, std::max(0.0, s.height - 40)}; });
    btnTableHeader->setCornerRadius(10);
    btnTableHeader->setClipsToBounds(true);
    btnTableHeader->setAccessibilityValue("CreateStickerBanner");
    viewTableHeader->addSubview(btnTableHeader);
    setView(root);
}

void StoreListViewController::viewDidLoad() {
    // The control handlers hold the screen weakly. The screen owns these controls, so a strong
    // capture would form a cycle and keep it alive for good.
    auto weak = weakSelf();
    auto self = weak.lock();
    tblView->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
    tblView->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
    tfSearch->setDelegate(std::static_pointer_cast<ui::TextFieldDelegate>(self));
    tfSearch->addTarget(ui::EditingChanged, [weak](ui::Control&, ui::ControlEvent) {
        if (auto s = weak.lock()) s->textFieldDidChange();
    });
    btnBack->addTarget(ui::TouchUpInside, [weak](ui::Control&, ui::ControlEvent) {
        if (auto s = weak.lock()) s->backClicked();
    });
    btnTableHeader->addTarget(ui::TouchUpInside, [weak](ui::Control&, ui::ControlEvent) {
        if (auto s = weak.lock()) s->tableHeaderClicked();
    });
    manageTableHeader();
    observeInstalls();
}

// The sticker banner heads the sticker list only.
void StoreListViewController::manageTableHeader() {
    if (item && item->sectionType == 1) {
        btnTableHeader->setBackgroundImage(
            AppPictures::named("CreateStickerBanner", foundation::Device::current().scale));
        btnTableHeader->setBackgroundColor(graphics::Color::rgba(221 / 255.0, 29 / 255.0, 91 / 255.0));
        // The header gets its height before the table receives it, as it was created 0 high.
        layoutTableHeader();
        tblView->setTableHeaderView(viewTableHeader);
    } else {
        tblView->setTableHeaderView(nullptr);
    }
}

// The banner keeps the 18:5 shape of its picture inside 20-point margins.
void StoreListViewController::layoutTableHeader() {
    double width = tblView->bounds().width();
    auto frame = viewTableHeader->frame();
    // At a width of 400 the header is 360 * 5 / 18 + 40 = 140 high, which leaves the button 360 x
    // 100.
    viewTableHeader->setFrame({frame.origin.x, frame.origin.y, width, (width - 40) * 5 / 18 + 40});
}

void StoreListViewController::viewWillAppear(bool) {
    // Repeated on each appearance, because the table's width may differ from the one seen in
    // viewDidLoad.
    layoutTableHeader();
    tblView->setNeedsLayout();
    lblTitle->setText(item ? item->sectionName.value_or("") : "");
    pickRows();
    // Rows already at hand are shown at once after their installed state is checked; only an empty
    // kind list leads to a fetch. A mixed section has no list of its own to fetch.
    if (!arrayData.empty()) {
        checkInstalled();
        tblView->reloadData();
        return;
    }
    if (item && isKind(item->sectionType)) fetchKind(item->sectionType);
    tblView->reloadData();
}

// The rows of the section: a kind's AppDelegate list, a mixed section's own
// packs; without a section the rows stay as they were.
void StoreListViewController::pickRows() {
    if (!item) return;
    if (isKind(item->sectionType)) {
        auto* list = kindList(item->sectionType);
        // Copies the pointers, not the packs: the rows and the app's list share the same records,
        // so a progress change shows in both. A list not yet fetched gives no rows.
        arrayData = (list && *list) ? **list : std::vector<Pack>{};
    } else if (item->sectionType == StoreItem::kMixedSection) {
        arrayData = item->arrayItems;
    }
    // arraySearch still holds hits from the previous rows, so a search in progress is run again
    // over the new ones.
    if (tfSearch && !tfSearch->text().empty()) searchPhotosWithText(tfSearch->text());
}

void StoreListViewController::checkInstalled() {
    if (item && isKind(item->sectionType)) StorePackLists::checkForAlredyDownloded(item->sectionType);
    else StorePackLists::checkForCollection(arrayData);
}

// The kind's list is empty: fetch it behind a blocking message, which goes
// when the answer has been handled (whatever it was).
void StoreListViewController::fetchKind(int64_t kind) {
    ui::ProgressHUD::show(fetchingText(kind), true);
    auto weak = weakSelf();
    StorePackLists::fetch(static_cast<uint64_t>(kind), [weak](uint64_t itemType, bool) {
        // Comes before the check that the screen still exists; otherwise a screen closed during
        // the fetch would leave the blocking message up.
        ui::ProgressHUD::dismiss();
        auto self = weak.lock();
        if (!self) return;
        // The rows must be refreshed first, because the test below judges the outcome by whether
        // there are rows now, not by the success flag.
        self->listAnswered(itemType);
        if (self->arrayData.empty()) self->loadingStatus->showFailure();
        else self->loadingStatus->clear();
    });
}

void StoreListViewController::prefetchData() {
    auto weak = weakSelf();
    // Handles answers as fetchKind does, but without a blocking message or a failure notice.
    StorePackLists::prefetchData([weak](uint64_t itemType, bool) {
        if (auto self = weak.lock()) self->listAnswered(itemType);
    });
}

// A pack list was answered. A screen showing a kind shows that kind's list
// again (another kind's answer never replaces its rows); one without a
// section takes the list that arrived.
void StoreListViewController::listAnswered(uint64_t itemType) {
    if (item && isKind(item->sectionType)) {
        pickRows();
    } else if (!item) {
        auto* list = kindList(static_cast<int64_t>(itemType));
        // An answer that left no list behind keeps the rows as they are.
        if (!list || !*list) return;
        arrayData = **list;
        if (tfSearch && !tfSearch->text().empty()) searchPhotosWithText(tfSearch->text());
    }
    // A prefetch may be answered before the view is loaded, when there is no table yet;
    // viewWillAppear reloads it later.
    if (isViewLoaded()) tblView->reloadData();
}

void StoreListViewController::chooseStickerSectionIfUnset() {
    if (item) return;
    auto app = AppDelegate::shared();
    if (app->arrayStore) item = StoreItem::sectionOfType(*app->arrayStore, 1);
    if (item) return;
    // The catalogue has no sticker section to offer, so a bare one stands in. Its type is enough
    // for pickRows and fetchKind to work.
    item = std::make_shared<StoreItem>();
    item->sectionType = 1;
}

// ---- Rows

const std::vector<StoreListViewController::Pack>& StoreListViewController::currentRows() const {
    // Row numbers have a meaning only in this list: row 2 during a search is a different pack from
    // row 2 without one. Before the view is loaded there is no search field and arrayData is used.
    return tfSearch && !tfSearch->text().empty() ? arraySearch : arrayData;
}

std::optional<int> StoreListViewController::rowOfPack(const StickerClass* pack) const {
    const auto& rows = currentRows();
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].get() == pack) return static_cast<int>(i);
    return std::nullopt;
}

std::optional<int> StoreListViewController::rowShowingPack(const StickerClass& pack) const {
    // The very same record wins over one that merely has the same type and name, even if that one
    // stands higher up.
    if (auto row = rowOfPack(&pack)) return row;
    const auto& rows = currentRows();
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i] && samePack(*rows[i], pack)) return static_cast<int>(i);
    return std::nullopt;
}

int StoreListViewController::numberOfRows(ui::TableView&, int) { return static_cast<int>(currentRows().size()); }

std::optional<double> StoreListViewController::heightForRow(ui::TableView&, ui::IndexPath) {
    return StoreListTableViewCell::kRowHeight;
}

std::shared_ptr<ui::TableViewCell> StoreListViewController::cellForRow(ui::TableView& table, ui::IndexPath path) {
    // The cast relies on loadView having registered StoreListTableViewCell under this identifier.
    auto cell = std::static_pointer_cast<StoreListTableViewCell>(table.dequeueReusableCell(kCellIdentifier, path));
    configureCell(*cell, path.item);
    return cell;
}

// A row's whole look, from its pack's progress and folder.
void StoreListViewController::configureCell(StoreListTableViewCell& cell, int row) {
    // Called for new and reused cells and for cells refreshed in place, so anything an earlier
    // state may have changed has to be set again here.
    const auto& rows = currentRows();
    if (row < 0 || row >= static_cast<int>(rows.size()) || !rows[row]) return;
    const auto& pack = *rows[row];

    cell.imgView->setImage(nullptr);
    cell.imgView->setImageWithURL(foundation::percentEncodeQuery(pack.strImage.value_or("")),
                                  AppPictures::named("TavorinThumb", foundation::Device::current().scale));
    cell.lblName->setText(pack.strDisplayName.value_or(""));
    const auto* kind = PackKind::forItemType(pack.itemType);
    std::string word = kind ? kind->word : "";
    bool mixed = item && item->sectionType == StoreItem::kMixedSection;
    cell.lblType->setText(word);
    cell.lblType->setHidden(!mixed || word.empty());

    auto& button = *cell.btnDownload;
    button.setTitle("GET");
    // The tap handler reads the row back from this tag.
    button.setTag(row);
    // refreshRowOfPack configures a cell again without a reuse in between; without this line
    // handlers would pile up and one tap would call btnDownload several times.
    button.removeAllTargets();
    auto weak = weakSelf();
    button.addTarget(ui::TouchUpInside, [weak](ui::Control& sender, ui::ControlEvent) {
        if (auto self = weak.lock()) self->btnDownload(sender.tag());
    });
    // The ring counts in percent: a progress of 0.25 becomes 25.
    cell.circleProgress->setValue(pack.progress * 100);

    if (PackKind::isInstalled(pack)) {
        button.setTitle("OPEN");
        // An installed pack's button takes no touches itself; the sheet is opened by selecting the
        // row.
        button.setUserInteractionEnabled(false);
        button.setHidden(false);
        cell.circleProgress->setHidden(true);
        return;
    }
    // Undoes the installed state, which a reused cell may still carry.
    button.setUserInteractionEnabled(true);
    button.setTitleFont(graphics::Font("CircularStd-Bold", 14));
    button.setTintColor(graphics::Color::whiteColor());
    // One flag drives both, so either the button or the ring is visible, not both.
    bool downloading = isDownloading(pack);
    button.setHidden(downloading);
    cell.circleProgress->setHidden(!downloading);
}

void StoreListViewController::refreshRowOfPack(const StickerClass* pack) {
    if (!pack || !tblView) return;
    auto row = rowShowingPack(*pack);
    if (!row) return;
    // A list answered meanwhile holds a new record of the same pack: it
    // takes the download's state, which lives in the record.
    const auto& shown = currentRows()[*row];
    // Has to happen before configureCell, which reads the progress from the record in the rows and
    // not from the one being downloaded.
    if (shown.get() != pack) shown->progress = pack->progress;
    auto cell = std::dynamic_pointer_cast<StoreListTableViewCell>(tblView->cellForRow({0, *row}));
    // Without a cell for the row nothing is drawn now; cellForRow will read the same state when
    // the table next asks for it.
    if (cell) configureCell(*cell, *row);
}

// ---- Actions

void StoreListViewController::backClicked() {
    if (auto* nav = navigationController()) nav->popViewController(true);
}

void StoreListViewController::didSelectRow(ui::TableView&, ui::IndexPath path) {
    const auto& rows = currentRows();
    if (path.item < 0 || path.item >= static_cast<int>(rows.size())) return;
    // openStickerDetail takes its pack from stickerToDownload, so the choice must be stored first.
    remember(rows[path.item], path.item);
    openStickerDetail();
}

void StoreListViewController::remember(const Pack& pack, int row) {
    stickerToDownload = pack;
    indexPathForDownload = {0, row};
}

void StoreListViewController::openStickerDetail() {
    // The sheet keeps this screen only as a weak delegate; its download button comes back through
    // storeDetailDownloadClick.
    StoreDetailViewController::presentFrom(*this, stickerToDownload,
                                           std::static_pointer_cast<StoreDetailDelegate>(weakSelf().lock()));
}

void StoreListViewController::btnDownload(int tag) {
    AppDelegate::shared()->haptikFeedback();
    const auto& rows = currentRows();
    // The tag dates from when the cell was configured, and the rows may have become fewer since,
    // so the range is checked again.
    if (tag < 0 || tag >= static_cast<int>(rows.size()) || !rows[tag]) return;
    remember(rows[tag], tag);
    if (PackKind::isInstalled(*stickerToDownload)) openStickerDetail();
    else manageDownloadOption();
}

void StoreListViewController::manageDownloadOption() {
    // A second request for a pack on its way ends here, before its ring would be set back to 0.
    if (!stickerToDownload || isDownloading(*stickerToDownload)) return;
    // Swaps the button for an empty ring at once, before the installer has anything to report. A
    // pack outside the current rows skips this and is still downloaded.
    if (auto row = rowOfPack(stickerToDownload.get())) {
        if (auto cell = std::dynamic_pointer_cast<StoreListTableViewCell>(tblView->cellForRow({0, *row}))) {
            cell->circleProgress->setValue(0);
            cell->btnDownload->setHidden(true);
            cell->circleProgress->setHidden(false);
        }
    }
    startDownloadWithObject(stickerToDownload);
}

void StoreListViewController::storeDetailDownloadClick(bool download) {
    // Both ways end in startDownloadWithObject; false also swaps the row's button for the ring
    // first.
    if (download) startDownloadWithObject(stickerToDownload);
    else manageDownloadOption();
}

// The sticker banner: a picked photo opens the cut-out creator; a saved
// sticker brings the stack back to this list.
void StoreListViewController::tableHeaderClicked() {
    if (!item || item->sectionType != 1) return;
    auto weak = weakSelf();
    // The receiver holds the list weakly, so a creator left open does not keep it alive.
    auto receiver = std::make_shared<StickerCreatorCallback>([weak](const graphics::ImagePtr&, ui::ViewController&) {
        if (auto list = weak.lock())
            if (auto* nav = list->navigationController()) nav->popToViewController(list.get(), true);
    });
    StickerCreatorStarting::startFrom(*this, receiver);
}

void StoreListViewController::goToCategoryWithId(const std::string& packId, int64_t storeType) {
    auto weak = weakSelf();
    // The list is looked up when the delay is over, not when the call is made, so one that arrives
    // within that second is still found. With no list or no matching id, nothing opens.
    foundation::RunLoop::main().after(kCategoryJumpDelay, [weak, packId, storeType] {
        auto self = weak.lock();
        auto* list = kindList(storeType);
        if (!self || !list || !*list) return;
        // Ids are compared by integer value, not as text.
        auto wanted = foundation::intValue(packId);
        for (const auto& pack : **list) {
            if (pack && pack->strId && foundation::intValue(*pack->strId) == wanted) {
                // The pack itself is remembered, wherever the rows put it.
                self->remember(pack, self->rowOfPack(pack.get()).value_or(0));
                self->openStickerDetail();
                return;
            }
        }
    });
}

// ---- Search

void StoreListViewController::textFieldDidChange() {
    if (!tfSearch->text().empty()) {
        // The banner makes way for the hits and returns through manageTableHeader once the field
        // is empty.
        tblView->setTableHeaderView(nullptr);
        searchPhotosWithText(tfSearch->text());
        return;
    }
    // With the field empty, currentRows already answers with arrayData; clearing just lets go of
    // the old hits.
    arraySearch.clear();
    tblView->reloadData();
    manageTableHeader();
}

void StoreListViewController::searchPhotosWithText(const std::string& text) {
    arraySearch.clear();
    for (const auto& pack : arrayData) {
        if (!pack) continue;
        // strName counts too, so a pack can be a hit although the name shown in its row does not
        // contain the text. Hits keep the order of arrayData.
        if (foundation::containsIgnoringCase(pack->strDisplayName.value_or(""), text) ||
            foundation::containsIgnoringCase(pack->strName.value_or(""), text))
            arraySearch.push_back(pack);
    }
    if (!tblView) return;
    // The hits may be far fewer than the rows before, so the list goes back to the top.
    tblView->setContentOffset({0, 0});
    tblView->reloadData();
}

bool StoreListViewController::textFieldShouldReturn(ui::TextField& field) {
    arraySearch.clear();
    searchPhotosWithText(field.text());
    field.resignFirstResponder();
    return true;
}

bool StoreListViewController::textFieldShouldClear(ui::TextField& field) {
    // Must come before the reload, since currentRows chooses its list by the field's text.
    field.setText("");
    arraySearch.clear();
    tblView->reloadData();
    manageTableHeader();
    field.resignFirstResponder();
    // The field has been emptied above and the rows and banner restored, so the default clearing
    // is declined.
    return false;
}

// ---- Downloads

// The one installer downloads and installs; the rows follow its reports
// (observeInstalls), and a failure of this screen's install says so.
void StoreListViewController::startDownloadWithObject(const Pack& pack) {
    // Makes repeated calls harmless: a pack that is under way or installed is not handed to the
    // installer again.
    if (!pack || isDownloading(*pack) || PackKind::isInstalled(*pack)) return;
    auto weak = weakSelf();
    // Held weakly, so the callback does not prolong the pack's life.
    std::weak_ptr<StickerClass> weakPack = pack;
    PackInstallCallbacks callbacks;
    callbacks.completion = [weak, weakPack](bool installed) {
        auto self = weak.lock();
        auto finished = weakPack.lock();
        // With the screen and the pack still there, downloadFinished reports the failure;
        // otherwise the message is shown from here. Either way it appears once.
        if (self && finished) self->downloadFinished(finished.get(), installed);
        else if (!installed) ui::Toast::show("Fail to download.", ui::Toast::kDefaultDuration, false);
    };
    PackInstaller::shared().install(pack, std::move(callbacks));
    // Comes after install(), so the row is drawn with the pack already known to the installer.
    refreshRowOfPack(pack.get());
}

// Installs started anywhere (this list, the detail sheet, an editor's panel)
// redraw the row that shows their pack now.
void StoreListViewController::observeInstalls() {
    auto weak = weakSelf();
    // The reported progress and flag are ignored: the row is redrawn from the record itself, which
    // keeps configureCell the one place that decides its look.
    installObserver_ = PackInstaller::shared().addObserver(
        [weak](const std::shared_ptr<StickerClass>& pack, float, bool) {
            if (auto self = weak.lock()) self->refreshRowOfPack(pack.get());
        });
}

StoreListViewController::~StoreListViewController() {
    // The installer is shared and outlives the screen, so the observer would stay registered
    // there. The id is unset if the view was never loaded.
    if (installObserver_) PackInstaller::shared().removeObserver(installObserver_);
}

void StoreListViewController::downloadFinished(const StickerClass* pack, bool success) {
    if (!success) ui::Toast::show("Fail to download.", ui::Toast::kDefaultDuration, false);
    // Runs after a failure too, so that the row is drawn again from the pack's state at the end of
    // the download.
    refreshRowOfPack(pack);
}

void StoreListViewController::pushSection(ui::NavigationController* nav, int64_t sectionType) {
    auto app = AppDelegate::shared();
    // One list screen is made on first use, kept by the AppDelegate and used again for later
    // sections.
    if (!app->storeListViewController)
        app->storeListViewController = ui::ScreenFactory::instantiate("Store", "StoreListViewController");
    auto store = std::dynamic_pointer_cast<StoreListViewController>(app->storeListViewController);
    if (!store) {
        foundation::logLine("Store: the store list is not available");
        ui::Toast::show("The store is not available.");
        return;
    }
    // Set before the push, because viewWillAppear reads it. A catalogue not yet loaded is searched
    // as an empty one.
    store->item = StoreItem::sectionOfType(app->arrayStore.value_or(std::vector<std::shared_ptr<StoreItem>>{}),
                                           sectionType);
    if (nav) nav->pushViewController(store, true);
}

}  // namespace velta
