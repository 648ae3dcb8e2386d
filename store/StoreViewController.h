#pragma once
// The store home (storyboard "Store", "StoreViewController"): a vertical
// list of the catalogue's sections (StoreCatalogue), each one horizontal
// row of pack tiles, and banner rows that page and advance by themselves.
// A tile opens the pack detail sheet, whose download button installs the
// pack through the one installer; a section's "more" button, its "More"
// tile or its placeholder opens a new store list screen for that section.
//
// The catalogue comes from the "StoreCache" defaults when the screen loads,
// then from "getStore"; only a well-formed answer replaces it. Row and tile
// sizes are StoreHomeLayout's. While there is no catalogue to show, a
// spinner stands in for it during the fetch, and a message when the fetch
// failed (StoreLoadingStatus).
//
// The banner timer (4 s) runs while the screen is shown: it is made when
// the screen is about to be shown (an earlier one stopped first), stopped
// when it disappears, and it holds the screen weakly, so it never keeps a
// closed screen alive. A banner tile of type 101 opens its address only
// when that is an http(s) address.

#include <memory>
#include <string>

#include "kit/HomeHeaderFooterView.h"
#include "kit/StoreItem.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "store/StoreDetailDelegate.h"
#include "store/StoreLoadingStatus.h"

namespace velta {

class StickerClass;
class BannerCollectionViewCell;

class StoreViewController : public ui::ViewController,
                            public ui::TableViewDataSource,
                            public ui::TableViewDelegate,
                            public ui::CollectionViewDataSource,
                            public ui::CollectionViewDelegate,
                            public HomeHeaderFooterViewDelegate,
                            public StoreDetailDelegate {
public:
    static constexpr int kRowTagBase = 100;
    static constexpr double kBannerInterval = 4.0;

    ~StoreViewController() override;
    const char* className() const override { return "StoreViewController"; }

    // Outlets and state.
    std::shared_ptr<ui::TableView> tablView;
    std::shared_ptr<ui::Button> backButton;
    std::shared_ptr<ui::Label> lblTitle;
    std::shared_ptr<StoreLoadingStatus> loadingStatus;
    std::shared_ptr<foundation::Timer> timer;
    std::shared_ptr<StickerClass> stickerToDownload;
    ui::IndexPath indexPathForDownload;

    // Fetches the catalogue and shows it when it changed.
    void getData();
    // One tick of the banner timer: every banner row on screen moves on by a tile.
    void changeBanner();
    void backAction();
    // Opens a new store list for the section at `section` on the main stack.
    void sectionHeaderView(HomeHeaderFooterView& header, long section) override;
    void openSection(long section);
    // type 2 to 6: the first section of kind type - 1 opens in a new store
    // list, which then opens the pack with that identifier.
    void goToCategoryWithId(const std::string& packId, int64_t storeType);
    void storeDetailDownloadClick(bool download) override;
    // Installs the pack through the one installer; nothing shows on this screen.
    void startDownloadWithObject(const std::shared_ptr<StickerClass>& pack);

    // The section a row collection shows (by its tag); nullptr when none.
    std::shared_ptr<StoreItem> sectionOfRow(const ui::CollectionView& row) const;
    // The row collection of a section, when its row is on screen.
    std::shared_ptr<ui::CollectionView> rowCollection(int section) const;
    bool isBannerTimerRunning() const { return timer && timer->isValid(); }

    // ---- Table
    // The row collections' overloads of the same names stay callable.
    using ui::CollectionViewDataSource::numberOfSections;
    using ui::CollectionViewDelegate::willDisplayCell;
    int numberOfSections(ui::TableView&) override;
    int numberOfRows(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView&, ui::IndexPath path) override;
    std::optional<double> heightForRow(ui::TableView&, ui::IndexPath path) override;
    std::optional<double> heightForHeader(ui::TableView&, int section) override;
    std::optional<double> heightForFooter(ui::TableView&, int section) override;
    std::shared_ptr<ui::View> viewForHeader(ui::TableView&, int section) override;
    void willDisplayCell(ui::TableView&, ui::TableViewCell& cell, ui::IndexPath path) override;

    // ---- Row collections
    int numberOfItems(ui::CollectionView&, int section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItem(ui::CollectionView&, ui::IndexPath path) override;
    std::optional<foundation::Size> sizeForItem(ui::CollectionView&, ui::CollectionViewLayout&, ui::IndexPath) override;
    void didSelectItem(ui::CollectionView&, ui::IndexPath path) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    std::weak_ptr<StoreViewController> weakSelf();
    const std::vector<std::shared_ptr<StoreItem>>& sections() const;
    std::shared_ptr<StoreItem> sectionAt(long section) const;
    void startBannerTimer();
    void stopBannerTimer();
    void configureRow(ui::CollectionView& row, const StoreItem& section);
    void fillTile(BannerCollectionViewCell& cell, const StoreItem& section, int tile);
    void selectBanner(const StoreItem& section, int tile);
    void presentDetail(const std::shared_ptr<StickerClass>& pack, ui::IndexPath path);
    void pushList(const std::shared_ptr<ui::ViewController>& list);
};

}  // namespace velta
