/*
 * Puts a web page above a collection view of offers and opens further screens from it. loadView
 * lays out the two parts, and viewDidLoad starts the web request and connects the list to this
 * screen. Cells, sizes and the opened card all take their data from arrayData by item index, each
 * checking the index first. A tapped offer goes through openItem, which hands the card a copy of
 * the offer and the cell's rectangle before presenting it. The list's header is set up anew each
 * time it is dequeued, its button leading to notificationClick.
 */
#include "account/MarketPlaceViewController.h"

#include "account/MarketPlaceDetailViewController.h"
#include "account/SocialLinks.h"
#include "app/AppDelegate.h"
#include "app/AppPictures.h"
#include "kit/PageBar.h"
#include "home/StoreHeaerCollectionReusableView.h"
#include "platform/foundation/Device.h"
#include "platform/ui/FlowLayout.h"
#include "platform/ui/LayoutAttributes.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenFactory.h"
#include "platform/ui/Window.h"

namespace velta {

VELTA_REGISTER_SCREEN("Extra", "MarketPlaceViewController", MarketPlaceViewController);

namespace {

// kMarketInset is the side and bottom margin of the list and also the gap between rows, so
// changing it moves both.
constexpr double kMarketInset = 20, kWebHeight = 220;

// The home screen presents what the marketplace opens; without one, the
// marketplace itself does.
ui::ViewController* presenterFor(ui::ViewController* screen) {
    // The raw pointer is not owned by the caller; it is meant for an immediate present call, not
    // for keeping.
    const auto& home = AppDelegate::shared()->tabBarController;
    return home ? home.get() : screen;
}

}  // namespace

void MarketPlaceViewController::loadView() {
    const auto size = ui::Window::defaultScreenSize();
    const double top = foundation::Device::current().safeAreaInsets.top;
    auto root = makeWhitePage();
    web = std::make_shared<ui::WebView>(foundation::Rect{0, top, size.width, kWebHeight});
    web->setAutoresizingMask(ui::FlexibleWidth);
    root->addSubview(web);
    auto layout = std::make_shared<ui::FlowLayout>();
    // The top inset is 0, so the first row follows the section header without a gap.
    layout->setSectionInset({0, kMarketInset, kMarketInset, kMarketInset});
    layout->setMinimumLineSpacing(kMarketInset);
    cv = std::make_shared<ui::CollectionView>(foundation::Rect{}, layout);
    // The list begins at the web view's lower edge, top + 220; both lines have to use the same
    // height or the two would overlap or part.
    fillBelow(*root, cv, top + kWebHeight);
    setView(root);
}

void MarketPlaceViewController::viewDidLoad() {
    auto me = std::static_pointer_cast<MarketPlaceViewController>(shared_from_this());
    web->loadRequest(SocialLinks::whatsNewPage());
    arrayData.clear();
    cv->registerCellClass<ProBannerCollectionViewCell>("cell");
    // The cast gives the lambda the base class as its return type. "HeaderView" must match the
    // identifier used in viewForSupplementaryElement, which casts the view back to the concrete
    // header.
    cv->registerSupplementaryView(ui::elementKindSectionHeader, "HeaderView", [] {
        return std::static_pointer_cast<ui::CollectionReusableView>(std::make_shared<StoreHeaerCollectionReusableView>());
    });
    cv->setDataSource(me);
    cv->setDelegate(me);
}

// ---- Actions

void MarketPlaceViewController::notificationClick(ui::Button& sender) {
    const auto& subviews = sender.subviews();
    // Only the last subview is looked at, and only a Label is removed, so a button whose last
    // subview is something else keeps it. The empty test has to come first because back() on an
    // empty list is undefined.
    if (!subviews.empty() && std::dynamic_pointer_cast<ui::Label>(subviews.back())) subviews.back()->removeFromSuperview();
    auto sheet = ui::ScreenFactory::instantiate("Extra", "HomeInstructionViewController");
    if (!sheet) return;
    sheet->setModalPresentationStyle(ui::ModalPresentationStyle::OverCurrentContext);
    presenterFor(this)->present(sheet, true);
}

void MarketPlaceViewController::settingsClicked() {
    auto profile = ui::ScreenFactory::instantiate("Extra", "MarketProfileViewController");
    if (!profile) return;
    // The wrapper gives the profile a navigation controller, which its dismissProfile looks for
    // and dismisses as a whole.
    auto navigation = std::make_shared<ui::NavigationController>(profile);
    navigation->setNavigationBarHidden(true);
    present(navigation, true);
}

void MarketPlaceViewController::openItem(size_t index) {
    // didSelectItem casts a signed item to size_t, so an item of -1 arrives as the largest value
    // and is turned away here too.
    if (index >= arrayData.size()) return;
    auto card = std::dynamic_pointer_cast<MarketPlaceDetailViewController>(
        ui::ScreenFactory::instantiate("Extra", "MarketPlaceDetailViewController"));
    // The cell's frame comes from the layout rather than from a cell object. Without attributes
    // there is no rectangle to grow from, and the card is not opened.
    auto attributes = cv->layoutAttributesForItem({0, int(index)});
    if (!card || !attributes) return;
    // The frame is in the list's coordinates, and the list sits below the web view, so it is
    // converted to this screen's view. Both fields are set before presenting, so that the card has
    // them when it appears.
    card->originRect = cv->convertRectTo(attributes->frame, view().get());
    card->marketPlace = arrayData[index];
    auto navigation = std::make_shared<ui::NavigationController>(card);
    navigation->setNavigationBarHidden(true);
    navigation->setModalPresentationStyle(ui::ModalPresentationStyle::OverCurrentContext);
    // Presented without animation because the card does its own growing from originRect; a
    // transition here would run on top of it. The over-current-context style leaves the list
    // visible behind the card meanwhile.
    presenterFor(this)->present(navigation, false);
}

// ---- List

std::shared_ptr<ui::CollectionViewCell> MarketPlaceViewController::cellForItem(ui::CollectionView& view,
                                                                              ui::IndexPath path) {
    auto cell = std::dynamic_pointer_cast<ProBannerCollectionViewCell>(view.dequeueReusableCell("cell", path));
    if (!cell || path.item < 0 || size_t(path.item) >= arrayData.size()) return cell;
    const auto& item = arrayData[size_t(path.item)];
    cell->indexPath = path;
    // Cells are reused, so index, delegate, text and picture are set on every pass, not just when
    // a cell is first made.
    cell->delegate = std::static_pointer_cast<MarketPlaceViewController>(shared_from_this());
    cell->viewContent->setCornerRadius(20);
    // Clipping is split between two views: viewContent cuts the picture to the rounded corners,
    // while the cell itself stays unclipped, as its shadow is drawn outside its bounds and would
    // be cut off.
    cell->viewContent->setClipsToBounds(true);
    cell->setCornerRadius(20);
    cell->setShadow(ui::Shadow{graphics::Color::black(), 0.2, {0, 0}, 16});
    cell->setClipsToBounds(false);
    cell->lblTitle->setText(item.name);
    cell->imageVwBg->setImage(AppPictures::named(item.strUrl, foundation::Device::current().scale));
    return cell;
}

std::shared_ptr<ui::CollectionReusableView> MarketPlaceViewController::viewForSupplementaryElement(
    ui::CollectionView& view, const std::string& kind, ui::IndexPath path) {
    if (kind != ui::elementKindSectionHeader) return nullptr;
    auto header = std::dynamic_pointer_cast<StoreHeaerCollectionReusableView>(
        view.dequeueReusableSupplementaryView(kind, "HeaderView", path));
    if (!header) return header;
    header->lblTitle->setText("Discover");
    header->lblTitle->setFont(graphics::Font("CircularStd-Black", 32));
    header->btnStore->setHidden(true);
    std::weak_ptr<MarketPlaceViewController> weak =
        std::static_pointer_cast<MarketPlaceViewController>(shared_from_this());
    // A dequeued header may already carry a handler from an earlier pass; without this, one tap
    // would call notificationClick once per pass.
    header->btnSettings->removeAllTargets();
    header->btnSettings->addTarget(ui::TouchUpInside, [weak](ui::Control& control, ui::ControlEvent) {
        auto s = weak.lock();
        // notificationClick needs a Button for its subviews, so the tap is dropped if the control
        // is of another type or the screen is gone.
        if (auto* button = dynamic_cast<ui::Button*>(&control); s && button) s->notificationClick(*button);
    });
    return header;
}

// Shared by cells and header so that both use the same width: a 375-wide list with insets of 20
// gives 335.
double MarketPlaceViewController::rowWidth(ui::CollectionView& view, ui::CollectionViewLayout& layout) const {
    auto* flow = dynamic_cast<ui::FlowLayout*>(&layout);
    const auto inset = flow ? flow->sectionInset() : foundation::EdgeInsets{};
    return view.bounds().width() - inset.left - inset.right;
}

std::optional<foundation::Size> MarketPlaceViewController::sizeForItem(ui::CollectionView& view,
                                                                      ui::CollectionViewLayout& layout,
                                                                      ui::IndexPath path) {
    const double width = rowWidth(view, layout);
    // imageRatio is height over width: at 335 wide, a ratio of 1.2 gives a height of 402. An item
    // outside arrayData falls back to 1, a square.
    const double ratio = path.item >= 0 && size_t(path.item) < arrayData.size() ? arrayData[size_t(path.item)].imageRatio : 1;
    return foundation::Size{width, width * ratio};
}

std::optional<foundation::Size> MarketPlaceViewController::referenceSizeForHeader(ui::CollectionView& view,
                                                                                 ui::CollectionViewLayout& layout, int) {
    return foundation::Size{rowWidth(view, layout), 90};
}

}  // namespace velta
