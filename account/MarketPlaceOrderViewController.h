/*
 * Declares a screen that serves as both data source and delegate of its own collection view. The
 * vector of orders is the single state behind the item count and the cells, so a change to it has
 * to be followed by a reload of the list.
 */
#pragma once
// The marketplace's order list ("Extra", "MarketPlaceOrderViewController"):
// always the one sample order; choosing it does nothing.

#include <memory>
#include <vector>

#include "account/MarketPlaceOrder.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewDataSource.h"
#include "platform/ui/CollectionViewDelegate.h"
#include "platform/ui/ViewController.h"

namespace velta {

class MarketPlaceOrderViewController : public ui::ViewController,
                                       public ui::CollectionViewDataSource,
                                       public ui::CollectionViewDelegate {
public:
    const char* className() const override { return "MarketPlaceOrderViewController"; }

    // Null until loadView has run; viewDidLoad uses both the list and the button without a check.
    std::shared_ptr<ui::CollectionView> cv;
    std::shared_ptr<ui::Button> btnBack;
    std::vector<MarketPlaceOrder> arrayData;

    static MarketPlaceOrder sampleOrder();
    void dismissOrders();

    // The section is ignored, so every section asked about would report the whole vector.
    int numberOfItems(ui::CollectionView&, int) override { return int(arrayData.size()); }
    std::shared_ptr<ui::CollectionViewCell> cellForItem(ui::CollectionView& view, ui::IndexPath path) override;
    std::optional<foundation::Size> sizeForItem(ui::CollectionView& view, ui::CollectionViewLayout& layout,
                                                ui::IndexPath path) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
};

}  // namespace velta
