/*
 * Shows orders as banner cells in a collection view under a text back button. loadView builds the
 * page, the button and the list; viewDidLoad then registers the cell class, makes the screen the
 * list's data source and delegate, and fills arrayData before reloading. From there the collection
 * view pulls what it needs: cellForItem reads arrayData and sizeForItem works from the layout's
 * insets. The back button ends in dismissOrders, which pops the screen.
 */
#include "account/MarketPlaceOrderViewController.h"

#include "app/AppPictures.h"
#include "home/ProBannerCollectionViewCell.h"
#include "kit/PageBar.h"
#include "platform/foundation/Device.h"
#include "platform/ui/FlowLayout.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenFactory.h"
#include "platform/ui/Window.h"

namespace velta {

VELTA_REGISTER_SCREEN("Extra", "MarketPlaceOrderViewController", MarketPlaceOrderViewController);

namespace {
constexpr double kInset = 16;
}

// Fields not assigned here keep the struct's defaults: userId and notes stay empty and price stays
// 0.
MarketPlaceOrder MarketPlaceOrderViewController::sampleOrder() {
    MarketPlaceOrder order;
    order.orderId = "46831";
    order.name = "Beautify";
    order.detail = "Make you photo beatutiful by applying filter and making other adjusment.";
    order.status = 1;
    order.url = "AdImage2";
    order.date = "20 Aug 2019 8:00 PM";
    return order;
}

void MarketPlaceOrderViewController::loadView() {
    const double top = foundation::Device::current().safeAreaInsets.top;
    auto root = makeWhitePage();
    btnBack = addTextBackButton(*root, {8, top, 60, 44});
    auto layout = std::make_shared<ui::FlowLayout>();
    layout->setSectionInset({kInset, kInset, kInset, kInset});
    cv = std::make_shared<ui::CollectionView>(foundation::Rect{}, layout);
    // The list starts where the 44-high back button ends: with a top safe area of 47 that is y =
    // 91.
    fillBelow(*root, cv, top + 44);
    setView(root);
}

void MarketPlaceOrderViewController::viewDidLoad() {
    auto me = std::static_pointer_cast<MarketPlaceOrderViewController>(shared_from_this());
    std::weak_ptr<MarketPlaceOrderViewController> weak = me;
    cv->registerCellClass<ProBannerCollectionViewCell>("cell");
    cv->setDataSource(me);
    cv->setDelegate(me);
    arrayData = {sampleOrder()};
    cv->reloadData();
    // The handler holds the screen weakly, because the screen owns the button and the button keeps
    // the handler; a strong capture would close that ring and keep all three alive.
    btnBack->addTarget(ui::TouchUpInside, [weak](ui::Control&, ui::ControlEvent) {
        if (auto s = weak.lock()) s->dismissOrders();
    });
}

void MarketPlaceOrderViewController::dismissOrders() {
    if (auto* navigation = navigationController()) navigation->popViewController(true);
}

std::shared_ptr<ui::CollectionViewCell> MarketPlaceOrderViewController::cellForItem(ui::CollectionView& view,
                                                                                   ui::IndexPath path) {
    auto cell = std::dynamic_pointer_cast<ProBannerCollectionViewCell>(view.dequeueReusableCell("cell", path));
    // The sign is tested before the cast, since a negative item would turn into a huge size_t. An
    // item outside arrayData gets the cell back without new content.
    if (!cell || path.item < 0 || size_t(path.item) >= arrayData.size()) return cell;
    const auto& order = arrayData[size_t(path.item)];
    cell->indexPath = path;
    cell->viewContent->setCornerRadius(8);
    cell->viewContent->setShadow(ui::Shadow{graphics::Color::black(), 0.2, {0, 0}, 3});
    cell->lblTitle->setText(order.name);
    cell->lblSubTitle->setText(order.orderId);
    cell->lblUpdateCount->setText(order.date);
    // The date takes the corner the count badge would: as wide as it needs.
    cell->lblUpdateCount->setTextAlignment(graphics::TextAlignment::Right);
    // x + width is s.width - 8, so the right-aligned date ends 8 short of the edge at any cell
    // width: for 343 it spans 165 to 335.
    cell->lblUpdateCount->setFrameRule([](foundation::Size s) { return foundation::Rect{s.width - 178, 8, 170, 18}; });
    cell->imageVwBg->setImage(AppPictures::named(order.url, foundation::Device::current().scale));
    return cell;
}

std::optional<foundation::Size> MarketPlaceOrderViewController::sizeForItem(ui::CollectionView& view,
                                                                           ui::CollectionViewLayout& layout,
                                                                           ui::IndexPath) {
    auto* flow = dynamic_cast<ui::FlowLayout*>(&layout);
    // One order fills a row: a list 375 wide with insets of 16 on both sides gives cells 343 wide.
    // A layout that is not a FlowLayout counts as having no insets.
    const auto inset = flow ? flow->sectionInset() : foundation::EdgeInsets{};
    return foundation::Size{view.bounds().width() - inset.left - inset.right, 160};
}

}  // namespace velta
