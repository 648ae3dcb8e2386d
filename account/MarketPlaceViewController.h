#pragma once
// The marketplace's "Discover" page ("Extra", "MarketPlaceViewController"):
// the what's-new web page (SocialLinks::whatsNewPage) over a list of
// offers. Nothing fills the list, so only its header shows. An offer opens
// its card, grown from the tapped cell; the header's button opens the
// what's-new sheet (its badge removed first) and settings the marketplace
// profile.

#include <memory>
#include <vector>

#include "account/MarketPlace.h"
#include "home/ProBannerCollectionViewCell.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewDataSource.h"
#include "platform/ui/CollectionViewDelegate.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/WebView.h"

namespace velta {

class MarketPlaceViewController : public ui::ViewController,
                                  public ui::CollectionViewDataSource,
                                  public ui::CollectionViewDelegate,
                                  public ProBannerDelegate {
public:
    const char* className() const override { return "MarketPlaceViewController"; }

    std::shared_ptr<ui::CollectionView> cv;
    std::shared_ptr<ui::WebView> web;
    std::vector<MarketPlace> arrayData;

    void notificationClick(ui::Button& sender);
    void settingsClicked();
    // Opens the card of the offer at `index`, from its cell's frame.
    void openItem(size_t index);
    void btnGetClickedAtIndexPath(ui::IndexPath) override {}

    int numberOfItems(ui::CollectionView&, int) override { return int(arrayData.size()); }
    std::shared_ptr<ui::CollectionViewCell> cellForItem(ui::CollectionView& view, ui::IndexPath path) override;
    std::shared_ptr<ui::CollectionReusableView> viewForSupplementaryElement(ui::CollectionView& view,
                                                                            const std::string& kind,
                                                                            ui::IndexPath path) override;
    void didSelectItem(ui::CollectionView&, ui::IndexPath path) override { openItem(size_t(path.item)); }
    std::optional<foundation::Size> sizeForItem(ui::CollectionView& view, ui::CollectionViewLayout& layout,
                                                ui::IndexPath path) override;
    std::optional<foundation::Size> referenceSizeForHeader(ui::CollectionView& view, ui::CollectionViewLayout& layout,
                                                           int section) override;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    double rowWidth(ui::CollectionView& view, ui::CollectionViewLayout& layout) const;
};

}  // namespace velta
