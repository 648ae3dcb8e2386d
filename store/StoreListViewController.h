#pragma once
// The store list (storyboard "Store", "StoreListViewController"): the packs
// of one kind, or of one mixed section of the store catalogue, as a table
// of rows with the pack's picture, name, kind word (mixed sections only) and
// a button that downloads and installs it ("GET", a ring while it runs,
// "OPEN" once installed). A search field filters the rows; a tap on a row
// opens the pack detail sheet; in the sticker list a banner above the rows
// leads to the cut-out sticker maker.
//
// The app keeps one shared instance (AppDelegate::storeListViewController);
// editors set its `item` and push it. Downloads and installs go through the
// one pack installer; this screen only shows them. A row's look is always
// derived from its pack's `progress` and folder, and a running download
// redraws the row that shows its pack now, found by the record's identity
// in the current rows (a search or a new list moves positions).

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/StorePrefetching.h"
#include "app/StoreSectionChoosing.h"
#include "kit/StoreItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"
#include "store/StoreDetailDelegate.h"
#include "store/StoreLoadingStatus.h"

namespace velta {

class StickerClass;
class StoreListTableViewCell;

class StoreListViewController : public ui::ViewController,
                                public StorePrefetching,
                                public StoreSectionChoosing,
                                public ui::TableViewDataSource,
                                public ui::TableViewDelegate,
                                public ui::TextFieldDelegate,
                                public StoreDetailDelegate {
public:
    using Pack = std::shared_ptr<StickerClass>;

    ~StoreListViewController() override;
    const char* className() const override { return "StoreListViewController"; }

    // The section shown; set before the screen is shown.
    std::shared_ptr<StoreItem> item;
    void chooseStickerSectionIfUnset() override;
    void setItem(const std::shared_ptr<StoreItem>& section) override { item = section; }
    // The editors' "STORE" links: pushes the app's shared store list on
    // `nav` at the store's section of `sectionType` (none when the
    // catalogue has no such section). When the list cannot be made the
    // person is told "The store is not available." and nothing opens.
    static void pushSection(ui::NavigationController* nav, int64_t sectionType);
    // The "STORE" entry of every text panel's font packs: the font section.
    static constexpr int64_t kFontSection = 4;
    static void pushFontStore(ui::NavigationController* nav) { pushSection(nav, kFontSection); }
    std::vector<Pack> arrayData;    // the rows while the search field is empty
    std::vector<Pack> arraySearch;  // the rows while it holds text
    Pack stickerToDownload;         // the pack last tapped
    ui::IndexPath indexPathForDownload;

    // Outlets.
    std::shared_ptr<ui::TableView> tblView;
    std::shared_ptr<StoreLoadingStatus> loadingStatus;  // the message when the kind's list could not be loaded
    std::shared_ptr<ui::Label> lblTitle;
    std::shared_ptr<ui::TextField> tfSearch;
    std::shared_ptr<ui::View> viewTableHeader;
    std::shared_ptr<ui::Button> btnTableHeader;
    std::shared_ptr<ui::Button> btnBack;

    // ---- Pack lists
    void prefetchData() override;

    // ---- Actions
    void backClicked();
    void btnDownload(int tag);
    void tableHeaderClicked();
    void openStickerDetail();
    void manageDownloadOption();
    void manageTableHeader();
    // One second later, opens the detail sheet of the pack of that kind
    // whose identifier is `packId` (nothing when there is none).
    void goToCategoryWithId(const std::string& packId, int64_t storeType);

    // ---- Search
    void textFieldDidChange();
    void searchPhotosWithText(const std::string& text);
    bool textFieldShouldReturn(ui::TextField& field) override;
    bool textFieldShouldClear(ui::TextField& field) override;

    // ---- Downloads
    // Starts the pack's download and install; nothing when it is installed
    // or a download of it runs already.
    void startDownloadWithObject(const Pack& pack);
    // Redraws the row showing `pack` now, if it is on screen.
    void refreshRowOfPack(const StickerClass* pack);
    // The installer finished `pack`: its row shows the outcome; a failure
    // also says "Fail to download.".
    void downloadFinished(const StickerClass* pack, bool success);

    // ---- Rows
    const std::vector<Pack>& currentRows() const;
    // The position of `pack` in the current rows (by identity), if shown.
    std::optional<int> rowOfPack(const StickerClass* pack) const;
    // The row of that record, else of a record of the same kind and name
    // (a list answered during a download holds new records).
    std::optional<int> rowShowingPack(const StickerClass& pack) const;
    void configureCell(StoreListTableViewCell& cell, int row);

    // ---- Table
    int numberOfRows(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView&, ui::IndexPath path) override;
    void didSelectRow(ui::TableView&, ui::IndexPath path) override;
    std::optional<double> heightForRow(ui::TableView&, ui::IndexPath) override;

    // ---- Detail sheet
    void storeDetailDownloadClick(bool download) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    std::weak_ptr<StoreListViewController> weakSelf();
    void pickRows();
    void checkInstalled();
    void fetchKind(int64_t kind);
    void layoutTableHeader();
    void remember(const Pack& pack, int row);
    void listAnswered(uint64_t itemType);
    void observeInstalls();

    uint64_t installObserver_ = 0;
};

}  // namespace velta
