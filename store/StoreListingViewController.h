#pragma once
// One page of the second store home's pager (storyboard "Extra",
// "StickerStoreViewController"): the packs of one kind as a grid of cards
// with picture, name, a "FREE" button and a progress ring; "✓" once
// installed. `type` is the kind counted from 0 (0 stickers .. 4 overlays);
// the page reads that kind's AppDelegate list afresh for every count and
// card, and fetches it behind a blocking message when it is empty. A card
// opens the pack detail sheet; its button installs through the one
// installer, and every install redraws the card that shows its pack now.
//
// Cards: 2 across (4 on a tablet), width = (grid width - insets - spacing x
// (columns - 1)) / columns in single precision, height = width + 30. The
// header above the pager collapses with the grid (CollapsingHeader); each
// new offset goes to the pager's delegate.

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/CollectionView.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/ViewController.h"
#include "store/CollapsingHeader.h"
#include "store/NewStorePageDelegate.h"
#include "store/StoreDetailDelegate.h"
#include "store/StoreLoadingStatus.h"

namespace velta {

class StickerClass;
class StoreCollectionViewCell;

class StoreListingViewController : public ui::ViewController,
                                   public ui::CollectionViewDataSource,
                                   public ui::CollectionViewDelegate,
                                   public StoreDetailDelegate {
public:
    using Pack = std::shared_ptr<StickerClass>;
    static constexpr double kInset = 15, kSpacing = 15;

    ~StoreListingViewController() override;
    const char* className() const override { return "StoreListingViewController"; }
    static constexpr double kEntranceScale = 0.6, kEntranceSeconds = 0.5;

    int type = 0;
    double heightViewHeader = 0;
    std::weak_ptr<NewStorePageDelegate> storeDelegate;  // the pager's owner
    std::shared_ptr<ui::CollectionView> collectionView;
    std::shared_ptr<StoreLoadingStatus> loadingStatus;  // the message when the list could not be loaded
    Pack stickerToDownload;
    ui::IndexPath indexPathForDownload;
    CollapsingHeader header;

    static float cardWidth(double gridWidth, double left, double right, double spacing, int columns);

    // The kind's AppDelegate list (empty when there is none).
    const std::vector<Pack>& packs() const;
    // On the next turn of the main queue, opens the sheet of the pack whose
    // identifier is `packId` (nothing when none is).
    void openItemWithId(const std::string& packId);
    void btnDownload(int tag);
    void storeDetailDownloadClick(bool download) override;
    void startDownloadWithObject(const Pack& pack);

    int numberOfItems(ui::CollectionView&, int) override { return static_cast<int>(packs().size()); }
    std::shared_ptr<ui::CollectionViewCell> cellForItem(ui::CollectionView&, ui::IndexPath path) override;
    std::optional<foundation::Size> sizeForItem(ui::CollectionView&, ui::CollectionViewLayout&, ui::IndexPath) override;
    void didSelectItem(ui::CollectionView&, ui::IndexPath path) override;
    void willDisplayCell(ui::CollectionView&, ui::CollectionViewCell& cell, ui::IndexPath) override;
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    std::weak_ptr<StoreListingViewController> weakSelf();
    void configureCard(StoreCollectionViewCell& cell, int item);
    void refreshCardOfPack(const StickerClass* pack);
    void present(const Pack& pack, int item);

    uint64_t installObserver_ = 0;
};

}  // namespace velta
