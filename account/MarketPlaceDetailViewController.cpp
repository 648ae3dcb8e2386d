/*
 * Shows one marketplace offer as a card that grows from originRect to the full screen and shrinks
 * back on closing. placeCard is the one place that sets the card's geometry: viewDidLoad calls it
 * for the starting frame, and viewWillAppear and dismissCard call it inside a spring animation.
 * marketPlace and originRect must therefore be set before the view loads. The picture is the
 * table's header and the details are the cell's text, so both scroll together under the fixed name
 * and close button.
 */
#include "account/MarketPlaceDetailViewController.h"

#include "app/AppPictures.h"
#include "platform/foundation/Device.h"
#include "platform/ui/Animation.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenFactory.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/Window.h"

namespace velta {

VELTA_REGISTER_SCREEN("Extra", "MarketPlaceDetailViewController", MarketPlaceDetailViewController);

namespace {

// Opening and closing use the same spring values and the same corner, so the card returns to the
// shape it started from.
constexpr double kSpring = 0.5, kDamping = 1.0, kVelocity = 1.0, kCardCorner = 20;
constexpr const char* kMarketDetailCell = "cell";
constexpr int kDetailTag = 501;

}  // namespace

void MarketPlaceDetailViewController::loadView() {
    const auto size = ui::Window::defaultScreenSize();
    auto root = std::make_shared<ui::View>(foundation::Rect{{0, 0}, size});
    // The root is clear, so that around the card, while it is smaller than the screen, nothing is
    // painted.
    root->setBackgroundColor(graphics::Color::clear());
    viewMain = std::make_shared<ui::View>(foundation::Rect{{0, 0}, size});
    viewMain->setBackgroundColor(graphics::Color::whiteColor());
    // Local copies let the frame rule capture the four constants without capturing the controller,
    // which owns the view that keeps the rule.
    auto left = conLeft, top = conTop, width = conWidth, height = conHeight;
    viewMain->setFrameRule([left, top, width, height](foundation::Size) {
        return foundation::Rect{left->constant(), top->constant(), width->constant(), height->constant()};
    });
    // Ties each constant to the card, whose frame rule reads all four. A constant added to the
    // rule needs to be listed here as well.
    for (const auto& constant : {conLeft, conTop, conWidth, conHeight}) constant->affects(viewMain);
    root->addSubview(viewMain);
    tblView = std::make_shared<ui::TableView>(foundation::Rect{{0, 0}, size});
    tblView->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
    viewMain->addSubview(tblView);
    lblName = std::make_shared<ui::Label>(foundation::Rect{16, 16, size.width - 110, 40});
    lblName->setAutoresizingMask(ui::FlexibleWidth);
    viewMain->addSubview(lblName);
    btnClose = std::make_shared<ui::Button>(foundation::Rect{size.width - 86, 16, 70, 40});
    btnClose->setTitle("Close");
    btnClose->setTitleColor(graphics::Color::black());
    btnClose->setAutoresizingMask(ui::FlexibleLeftMargin);
    viewMain->addSubview(btnClose);
    // This square frame is only a first value; placeCard sets the real one from the picture's
    // ratio before the card is shown.
    imageView = std::make_shared<ui::ImageView>(foundation::Rect{0, 0, size.width, size.width});
    setView(root);
}

void MarketPlaceDetailViewController::viewDidLoad() {
    std::weak_ptr<MarketPlaceDetailViewController> weak =
        std::static_pointer_cast<MarketPlaceDetailViewController>(shared_from_this());
    lblName->setText(marketPlace.name);
    // A card opened without an item's picture shows none rather than asking for a nameless one.
    imageView->setImage(marketPlace.strUrl.empty()
                            ? nullptr
                            : AppPictures::named(marketPlace.strUrl, foundation::Device::current().scale));
    tblView->registerCellClass<ui::TableViewCell>(kMarketDetailCell);
    tblView->setRowHeight(ui::TableView::automaticDimension);
    tblView->setDataSource(weak);
    tblView->setDelegate(weak);
    viewMain->setClipsToBounds(true);
    // Puts the card at its origin without animation, which gives the spring in viewWillAppear its
    // starting point.
    placeCard(originRect, kCardCorner);
    btnClose->addTarget(ui::TouchUpInside, [weak](ui::Control&, ui::ControlEvent) {
        if (auto s = weak.lock()) s->dismissCard();
    });
}

void MarketPlaceDetailViewController::placeCard(const foundation::Rect& frame, double cornerRadius) {
    conLeft->setConstant(frame.origin.x);
    conTop->setConstant(frame.origin.y);
    conWidth->setConstant(frame.width());
    conHeight->setConstant(frame.height());
    viewMain->setCornerRadius(cornerRadius);
    // The picture keeps its ratio at every card width: with a ratio of 1.5 it is 240 high on a
    // card 160 wide and 585 high on one 390 wide.
    imageView->setFrame({0, 0, frame.width(), frame.width() * marketPlace.imageRatio});
    // The header is set again after its frame has changed so that the table takes up the new
    // height and moves the row below it.
    tblView->setTableHeaderView(imageView);
    // Laying out here, within the caller's animation block, is what makes the new frame part of
    // the animation; left for later, the card would jump to its place.
    view()->layoutIfNeeded();
}

void MarketPlaceDetailViewController::viewWillAppear(bool) {
    std::weak_ptr<MarketPlaceDetailViewController> weak =
        std::static_pointer_cast<MarketPlaceDetailViewController>(shared_from_this());
    ui::animateSpring(kSpring, 0, kDamping, kVelocity, 0, [weak] {
        if (auto s = weak.lock()) s->placeCard(s->view()->bounds(), 0);
    });
}

void MarketPlaceDetailViewController::dismissCard() {
    // Scrolls back to the top first, so that the card shrinks with its picture in view rather than
    // with a part of the text.
    tblView->setContentOffset({0, 0});
    std::weak_ptr<MarketPlaceDetailViewController> weak =
        std::static_pointer_cast<MarketPlaceDetailViewController>(shared_from_this());
    ui::animateSpring(
        kSpring, 0, kDamping, kVelocity, 0,
        [weak] {
            if (auto s = weak.lock()) s->placeCard(s->originRect, kCardCorner);
        },
        [weak](bool) {
            auto s = weak.lock();
            if (!s) return;
            // The card is removed only once it has shrunk, and without animation, as the spring
            // was already the visible transition. When it sits in a navigation controller, that
            // whole controller is dismissed; otherwise the card dismisses itself.
            if (auto* navigation = s->navigationController()) navigation->dismiss(false);
            else s->dismiss(false);
        });
}

std::shared_ptr<ui::TableViewCell> MarketPlaceDetailViewController::cellForRow(ui::TableView& table,
                                                                               ui::IndexPath path) {
    auto cell = table.dequeueReusableCell(kMarketDetailCell, path);
    if (!cell) return cell;
    const auto& content = cell->contentView();
    std::shared_ptr<ui::Label> label;
    // A reused cell already has its label, found again by tag. Without this search each reuse
    // would lay another label over the old one.
    for (const auto& subview : content->subviews())
        if (subview->tag() == kDetailTag) label = std::dynamic_pointer_cast<ui::Label>(subview);
    if (!label) {
        const auto bounds = content->bounds();
        // Insets of 16 at the sides and 8 above and below: content of 320 by 44 gives a label of
        // 288 by 28. The flexible width and height keep these insets when the cell is resized.
        label = std::make_shared<ui::Label>(foundation::Rect{16, 8, bounds.width() - 32, bounds.height() - 16});
        label->setTag(kDetailTag);
        label->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
        content->addSubview(label);
    }
    label->setText(marketPlace.detail);
    label->setFont(graphics::Font("CircularStd-Book", 14));
    label->setNumberOfLines(0);
    return cell;
}

}  // namespace velta
