#pragma once
// The second store home (storyboard "Store", "NewStoreViewController"): a
// header with a strip of trending packs ("getNewMaterial") and a strip of
// the five content kinds, over a pager of five store listing pages, one per
// kind. Choosing a kind turns the pager to its page; swiping the pager
// moves the strip's choice. Nothing in the app opens it; pushed on the main
// stack it works, and its back button pops it.
//
// Kind strip items: max(width of the word in "CircularStd-Book" 18 + 10, 60)
// wide; the chosen word is black and underlined, the others grey (142, 142,
// 147). Trending items are the strip's height x 16/9 wide; while there are
// no trending packs the strip shows two empty items. A trending pack does
// nothing when tapped.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/ViewController.h"
#include "store/NewStorePageDelegate.h"

namespace velta {

class StickerClass;
class NewStorePageViewController;

class NewStoreViewController : public ui::ViewController,
                               public ui::CollectionViewDataSource,
                               public ui::CollectionViewDelegate,
                               public NewStorePageDelegate {
public:
    static constexpr double kHeaderHeight = 120, kPagerHeaderHeight = 150, kKindStripHeight = 50;
    static constexpr double kCategoryJumpDelay = 0.5;

    const char* className() const override { return "NewStoreViewController"; }

    std::shared_ptr<ui::CollectionView> collectionViewTrending, collectionViewType;
    std::vector<std::shared_ptr<StickerClass>> arrayTrending;
    std::vector<std::string> arrayType;
    std::shared_ptr<ui::View> viewHeader;
    double conViewHeaderHeight = 0;
    double conHeaderTop = 0;
    std::shared_ptr<ui::Button> btnBack;
    std::shared_ptr<NewStorePageViewController> pageViewController;
    uint64_t storeType = 0;

    static double kindItemWidth(const std::string& word);

    void getTrendingMaterial();
    void backClick();
    void chooseKind(uint64_t index);
    void pageChangedatIndex(uint64_t index) override;
    // type 2 to 6: when that kind's list holds the pack, 0.5 s later the
    // pager's page of the kind opens the pack's sheet.
    void goToCategoryWithId(const std::string& packId, int64_t storeType);

    int numberOfItems(ui::CollectionView&, int) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItem(ui::CollectionView&, ui::IndexPath path) override;
    std::optional<foundation::Size> sizeForItem(ui::CollectionView&, ui::CollectionViewLayout&, ui::IndexPath) override;
    void didSelectItem(ui::CollectionView&, ui::IndexPath path) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    std::weak_ptr<NewStoreViewController> weakSelf();
    void showKind(uint64_t index, bool animated);
};

}  // namespace velta
