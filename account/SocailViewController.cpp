/*
 * Shows a list of two sections, a sideways row of link tiles and a contest picture. One object
 * serves as data source and delegate of both the outer list and the inner row, and the tag of the
 * asking view tells them apart. viewDidLoad fills the arrays and registers the cells before the
 * list gets its data source. linkRowCell then gives the inner row its tag, layout and data source,
 * after which tileCell supplies the tiles. Taps end in openTile or openContest.
 */
#include "account/SocailViewController.h"

#include "account/ContestDetailViewController.h"
#include "account/SocialLinks.h"
#include "account/SocialPageLayout.h"
#include "app/AppPictures.h"
#include "app/DeviceInterfaceIdiom.h"
#include "home/HomeCollectionViewCell.h"
#include "home/StoreHeaerCollectionReusableView.h"
#include "kit/BannerCollectionViewCell.h"
#include "kit/PageBar.h"
#include "platform/foundation/Device.h"
#include "platform/system/Application.h"
#include "platform/ui/FlowLayout.h"
#include "platform/ui/LayoutAttributes.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenFactory.h"
#include "platform/ui/Window.h"
#include "store/StoreFooterCollectionReusableView.h"

namespace velta {

VELTA_REGISTER_SCREEN("Settings", "SocailViewController", SocailViewController);

namespace {

constexpr const char* kRowCell = "cell";
constexpr const char* kContestCell = "cellContest";
constexpr const char* kTileCell = "cell12";

// The fixed texts, picture name and colour of one link tile.
struct TileLook {
    const char* title;
    const char* image;
    const char* subtitle;
    graphics::Color color;
};

// The order must match the Tile enum: texts and colours are read by index here, while openTile
// switches on the enum. Row 1, for example, has to be YouTube in both, or a tile would open
// another tile's address.
const TileLook kTiles[SocailViewController::kTileCount] = {
    {"Instagram", "socailInstagram", "Follow us on", graphics::Color::rgba(0.8, 0.2, 0.6)},
    {"YouTube", "socialYoutube", "Subscribe", graphics::Color::rgba(1.0, 0, 0)},
    {"Facebook", "socailFacebook", "Like us on", graphics::Color::rgba(0.32, 0.45, 0.7)},
    {"Twitter", "socialTwitter", "Follow us on", graphics::Color::rgba(0.13, 0.67, 0.96)},
    {"Ridud Uvudar", "socailTavorin", "Inspiration", graphics::Color::black()},
};

}  // namespace

// ---- Layout and life cycle

void SocailViewController::loadView() {
    const auto size = ui::Window::defaultScreenSize();
    const double top = foundation::Device::current().safeAreaInsets.top;
    auto root = makeWhitePage();
    btnBack = addTextBackButton(*root, {8, top, 60, 44});
    // The same 70 points are left free on both sides, so the centred text sits in the middle of
    // the page: at width 390 the label runs from 70 to 320, around 195.
    lblTitle = std::make_shared<ui::Label>(foundation::Rect{70, top, size.width - 140, 44});
    lblTitle->setTextAlignment(graphics::TextAlignment::Center);
    root->addSubview(lblTitle);
    btnLogin = std::make_shared<ui::Button>(foundation::Rect{size.width - 130, top, 122, 44});
    btnLogin->setTitleColor(graphics::Color::black());
    // Keeps the gap of 8 points to the right edge (130 - 122) when the page changes its width.
    btnLogin->setAutoresizingMask(ui::FlexibleLeftMargin);
    root->addSubview(btnLogin);
    auto layout = std::make_shared<ui::FlowLayout>();
    layout->setMinimumLineSpacing(0);
    layout->setMinimumInteritemSpacing(0);
    cv = std::make_shared<ui::CollectionView>(foundation::Rect{}, layout);
    fillBelow(*root, cv, top + 44);
    setView(root);
}

void SocailViewController::viewDidLoad() {
    auto me = std::static_pointer_cast<SocailViewController>(shared_from_this());
    std::weak_ptr<SocailViewController> weak = me;
    lblTitle->setText("Store");
    lblTitle->setFont(graphics::Font("CircularStd-Book", 21));
    arrayCategoryName = {"Get Social", "Contest"};
    // Emptied first so that a repeated load does not add the tiles twice. The row count, the tile
    // sizes and the row heights all follow from the length of this array.
    arrayStore.clear();
    for (const auto& tile : kTiles) arrayStore.push_back(EditFeatures::editFeatureWithMainTitle("", tile.title, tile.image));
    cv->registerCellClass<HomeCollectionViewCell>(kRowCell);
    // BannerCollectionViewCell serves both the contest picture and the tiles. Each use has its own
    // reuse identifier and registers it on its own collection view, the tiles on the inner row in
    // linkRowCell.
    cv->registerCellClass<BannerCollectionViewCell>(kContestCell);
    cv->registerSupplementaryView(ui::elementKindSectionHeader, "HeaderView", [] {
        return std::static_pointer_cast<ui::CollectionReusableView>(std::make_shared<StoreHeaerCollectionReusableView>());
    });
    cv->registerSupplementaryView(ui::elementKindSectionFooter, "FooterView", [] {
        return std::static_pointer_cast<ui::CollectionReusableView>(std::make_shared<StoreFooterCollectionReusableView>());
    });
    cv->setDataSource(me);
    cv->setDelegate(me);
    if (auto* navigation = navigationController()) navigation->setNavigationBarHidden(true);
    auto* navigation = navigationController();
    // Back is hidden when there is nothing to go back to: no navigation, or this screen at the
    // bottom of the stack. The empty test has to come before front(), which is undefined on an
    // empty vector.
    btnBack->setHidden(!navigation || navigation->viewControllers().empty() ||
                       navigation->viewControllers().front().get() == this);
    btnBack->addTarget(ui::TouchUpInside, [weak](ui::Control&, ui::ControlEvent) {
        if (auto s = weak.lock()) s->backClick();
    });
}

void SocailViewController::viewWillAppear(bool) {
    // Asks for the cells again at each appearance, so linkRowCell also sets up and reloads the
    // inner row again.
    cv->reloadData();
    btnLogin->setTitle("Login/SignUp");
}

// ---- Actions

void SocailViewController::backClick() {
    if (auto* navigation = navigationController()) navigation->popViewController(true);
}

// A row outside the table gives an empty text instead of reading past its end; tileColor answers
// clear in the same case.
std::string SocailViewController::tileSubtitle(size_t row) { return row < kTileCount ? kTiles[row].subtitle : ""; }

graphics::Color SocailViewController::tileColor(size_t row) {
    return row < kTileCount ? kTiles[row].color : graphics::Color::clear();
}

// didSelectItem casts the item index to size_t, so a negative index becomes a huge row and falls
// to the default, which does nothing.
void SocailViewController::openTile(size_t row) {
    switch (row) {
    case Instagram: SocialLinks::openOrTell(SocialLinks::instagramAccount(), SocialLinks::kInstagramMissing); break;
    case YouTube: SocialLinks::openOrTell(SocialLinks::videoChannelPage(), ""); break;
    case Facebook: SocialLinks::openOrTell(SocialLinks::facebookPage(), SocialLinks::kFacebookMissing); break;
    case Twitter: sys::Application::shared().openURL(SocialLinks::twitterFollowPage()); break;
    case HashTag: SocialLinks::openOrTell(SocialLinks::instagramHashTag(), SocialLinks::kInstagramMissing); break;
    default: break;
    }
}

void SocailViewController::openContest() {
    // The cast gives null when the factory returns nothing or a screen of another type; the check
    // below then ends the tap without a push.
    auto detail = std::dynamic_pointer_cast<ContestDetailViewController>(
        ui::ScreenFactory::instantiate("Settings", "ContestDetailViewController"));
    auto* navigation = navigationController();
    if (!detail || !navigation) return;
    // Set before the push, so that the page already has its title when it comes on screen.
    detail->strTitle = kContestTitle;
    navigation->pushViewController(detail, true);
}

// ---- Page and tiles

int SocailViewController::numberOfSections(ui::CollectionView& view) {
    // The outer list has one section for each category name, two here, with a single item in each.
    // The inner row has one section with an item for each tile, five here.
    return view.tag() == kRowTag ? 1 : int(arrayCategoryName.size());
}

int SocailViewController::numberOfItems(ui::CollectionView& view, int) {
    return view.tag() == kRowTag ? int(arrayStore.size()) : 1;
}

std::shared_ptr<ui::CollectionViewCell> SocailViewController::cellForItem(ui::CollectionView& view,
                                                                          ui::IndexPath path) {
    // The tag has to be tested first: the inner row's only section is 0 too, so its tiles would
    // otherwise be answered with another link row.
    if (view.tag() == kRowTag) return tileCell(view, path);
    return path.section == 0 ? linkRowCell(view, path) : contestCell(view, path);
}

// Configures the outer cell that holds the sideways row. It runs again whenever the cell is
// reused, so it sets everything the row needs each time.
std::shared_ptr<ui::CollectionViewCell> SocailViewController::linkRowCell(ui::CollectionView& view,
                                                                          ui::IndexPath path) {
    auto cell = std::dynamic_pointer_cast<HomeCollectionViewCell>(view.dequeueReusableCell(kRowCell, path));
    if (!cell) return cell;
    auto row = cell->cvSub;
    // Must come before the data source and the reload, because the callbacks recognise the row by
    // this tag. They compare with exactly kRowTag, which holds since only section 0 gets here (100
    // + 0); a row tagged 101 would be treated as the outer list.
    row->setTag(kRowTag + path.section);
    row->setAccessibilityValue(std::to_string(1000 + path.section));
    auto layout = std::make_shared<ui::FlowLayout>();
    layout->setScrollDirection(ui::ScrollDirection::Horizontal);
    layout->setMinimumInteritemSpacing(0);
    // In a layout that scrolls sideways the lines are columns, so the line spacing is the gap
    // between neighbouring tiles. sizeForItem reads this value and the insets back from the
    // layout.
    layout->setMinimumLineSpacing(SocialPageLayout::kLineSpacing);
    layout->setSectionInset({0, SocialPageLayout::kRowInset, 0, SocialPageLayout::kRowInset});
    row->setCollectionViewLayout(layout);
    // tileCell dequeues by this identifier, so the class has to be registered before the reload
    // below asks for tiles.
    row->registerCellClass<BannerCollectionViewCell>(kTileCell);
    auto me = std::static_pointer_cast<SocailViewController>(shared_from_this());
    row->setDataSource(me);
    row->setDelegate(me);
    row->reloadData();
    // Only a weak reference: the cell owns the row, and linkRow() answers null once the row is
    // gone.
    linkRow_ = row;
    return cell;
}

std::shared_ptr<ui::CollectionViewCell> SocailViewController::contestCell(ui::CollectionView& view,
                                                                          ui::IndexPath path) {
    auto cell = std::dynamic_pointer_cast<BannerCollectionViewCell>(view.dequeueReusableCell(kContestCell, path));
    if (!cell) return cell;
    // The frames below are worked out from the same size the list uses for this item. sizeForItem
    // gives a value on both of its paths, so the fallback only satisfies the optional.
    const auto size = sizeForItem(view, *view.collectionViewLayout(), path).value_or(foundation::Size{390, 76});
    const double inset = SocialPageLayout::kRowInset;
    // The contest shows just imageLogo and lblTitle, so the other parts of the shared cell class
    // are hidden.
    cell->imageVwBg->setHidden(true);
    cell->btnGet->setHidden(true);
    cell->lblSubTitle->setHidden(true);
    cell->lblUpdateCount->setHidden(true);
    cell->imageLogo->setFrame({inset, 0, size.width - 2 * inset, size.height});
    // Placed for the item's size here: the cell's own resizing moves nothing.
    cell->lblTitle->setAutoresizingMask(ui::FlexibleNone);
    // Lies over the lower edge of the picture, 16 points in from its sides and 8 above its bottom
    // (40 - 32). An item 390 wide gives a title 318 wide, starting at x 36.
    cell->lblTitle->setFrame({inset + 16, size.height - 40, size.width - 2 * inset - 32, 32});
    cell->lblTitle->setTextColor(graphics::Color::whiteColor());
    cell->lblTitle->setTextShadow(graphics::TextShadow{graphics::Color::rgba(0, 0, 0, 0.6), {0, 1}, 4});  // on the photo
    cell->imageLogo->setCornerRadius(20);
    cell->imageLogo->setClipsToBounds(true);
    cell->imageLogo->setImage(AppPictures::named("contest", foundation::Device::current().scale));
    cell->lblTitle->setText(kContestTitle);
    cell->lblTitle->setFont(graphics::Font("CircularStd-Bold", 22));
    cell->setAccessibilityLabel(kContestTitle);
    return cell;
}

std::shared_ptr<ui::CollectionViewCell> SocailViewController::tileCell(ui::CollectionView& view, ui::IndexPath path) {
    auto cell = std::dynamic_pointer_cast<BannerCollectionViewCell>(view.dequeueReusableCell(kTileCell, path));
    // An item outside arrayStore gets the cell back unconfigured. The lower bound is tested before
    // the cast, which would turn a negative index into a huge one.
    if (!cell || path.item < 0 || size_t(path.item) >= arrayStore.size()) return cell;
    const auto& tile = *arrayStore[size_t(path.item)];
    cell->imageVwBg->setCornerRadius(20);
    cell->imageVwBg->setClipsToBounds(true);
    cell->viewSelect->setCornerRadius(10);
    cell->viewSelect->setClipsToBounds(true);
    // Settles pending layout first, so that it does not run after the frames below and move the
    // parts again.
    cell->layoutIfNeeded();
    // Picture on top, subtitle and title in the 40 points under it.
    const auto size = sizeForItem(view, *view.collectionViewLayout(), path).value_or(foundation::Size{76, 116});
    const double w = size.width;
    for (const ui::ViewPtr& part : {ui::ViewPtr(cell->imageVwBg), ui::ViewPtr(cell->lblSubTitle), ui::ViewPtr(cell->lblTitle)})
        part->setAutoresizingMask(ui::FlexibleNone);
    // The picture is a square as wide as the tile. With w = 76 it ends at 76, the subtitle runs
    // from 78 to 94 and the title from 94 to 114, which leaves 2 points in the item's height of
    // 116.
    cell->imageVwBg->setFrame({0, 0, w, w});
    cell->lblSubTitle->setFrame({2, w + 2, w - 4, 16});
    cell->lblTitle->setFrame({2, w + 18, w - 4, 20});
    // Subtitle and colour come from kTiles, title and picture from arrayStore, all by the same
    // index. Reordering only one of the two would mix up the tiles.
    cell->lblSubTitle->setText(tileSubtitle(size_t(path.item)));
    cell->imageVwBg->setBackgroundColor(tileColor(size_t(path.item)));
    cell->imageVwBg->setImage(AppPictures::named(tile.strEditFeatureImage.value_or(""), foundation::Device::current().scale));
    cell->lblSubTitle->setFont(graphics::Font("CircularStd-Book", 12));
    cell->lblTitle->setFont(graphics::Font("CircularStd-Bold", 14));
    cell->lblTitle->setAdjustsFontSizeToFitWidth(true);  // the longer names shrink to the tile's width
    cell->lblTitle->setMinimumScaleFactor(0.6);
    cell->lblTitle->setText(tile.strEditFeatureTitle.value_or(""));
    cell->setAccessibilityLabel(tile.strEditFeatureTitle.value_or(""));
    // The "new" badge and its count.
    cell->viewSelect->setHidden(tile.updateCount == 0);
    cell->lblUpdateCount->setHidden(tile.updateCount == 0);
    cell->lblUpdateCount->setText(std::to_string(tile.updateCount));
    // The reverse of contestCell: the tile's picture is in imageVwBg, so imageLogo stays hidden.
    cell->imageLogo->setHidden(true);
    cell->btnGet->setHidden(true);
    return cell;
}

std::shared_ptr<ui::CollectionReusableView> SocailViewController::viewForSupplementaryElement(
    ui::CollectionView& view, const std::string& kind, ui::IndexPath path) {
    // The inner row has no headers or footers; the two reference size methods give it empty sizes
    // to match.
    if (view.tag() == kRowTag) return nullptr;
    if (kind == ui::elementKindSectionFooter) {
        auto footer = std::dynamic_pointer_cast<StoreFooterCollectionReusableView>(
            view.dequeueReusableSupplementaryView(kind, "FooterView", path));
        if (footer) footer->pc->setHidden(true);
        return footer;
    }
    // Each kind other than the footer is answered with a header.
    auto header = std::dynamic_pointer_cast<StoreHeaerCollectionReusableView>(
        view.dequeueReusableSupplementaryView(kind, "HeaderView", path));
    if (!header || path.section < 0 || size_t(path.section) >= arrayCategoryName.size()) return header;
    header->lblTitle->setText(arrayCategoryName[size_t(path.section)]);
    header->lblTitle->setFont(graphics::Font("CircularStd-Black", 32));
    // The first section has no dividing line and gets 10 points of space above its title; later
    // ones have the line and no extra space. Both are set each time because headers are reused.
    header->viewLine->setHidden(path.section == 0);
    header->topSpacing->setConstant(path.section == 0 ? 10 : 0);
    header->btnStore->setHidden(true);
    header->btnSettings->setHidden(true);
    return header;
}

void SocailViewController::didSelectItem(ui::CollectionView& view, ui::IndexPath path) {
    if (view.tag() == kRowTag) return openTile(size_t(path.item));
    // A tap on the outer cell of section 0 does nothing, since only the tiles inside it lead
    // anywhere.
    if (path.section == 1) openContest();
}

std::optional<foundation::Size> SocailViewController::sizeForItem(ui::CollectionView& view,
                                                                  ui::CollectionViewLayout& layout,
                                                                  ui::IndexPath path) {
    // The tile count enters the outer rows' sizes too, which keeps the link row as high as its
    // tiles. On a phone page 390 wide with five tiles, a tile is (390 - 40 - 60) / 3.8 = 76.3 wide
    // and 116.3 high, and the link row is 116.3 high as well when the inner row is as wide as the
    // page.
    const int tiles = int(arrayStore.size());
    if (view.tag() == kRowTag) {
        // Uses the insets and spacing the row really has. With a layout of another type the insets
        // count as zero and the spacing is the page's constant.
        auto* flow = dynamic_cast<ui::FlowLayout*>(&layout);
        const auto inset = flow ? flow->sectionInset() : foundation::EdgeInsets{};
        const double spacing = flow ? flow->minimumLineSpacing() : SocialPageLayout::kLineSpacing;
        return SocialPageLayout::tileSize(view.bounds().width(), inset.left, inset.right, spacing, tiles, isPad());
    }
    const double width = view.bounds().width();
    return path.section == 0 ? SocialPageLayout::linkRowSize(width, tiles, isPad())
                             : SocialPageLayout::contestRowSize(width, tiles, isPad());
}

std::optional<foundation::Size> SocailViewController::referenceSizeForHeader(ui::CollectionView& view,
                                                                             ui::CollectionViewLayout&, int) {
    // An empty size reserves no room for a header in the inner row, so the tiles get its full
    // height.
    if (view.tag() == kRowTag) return foundation::Size{};
    return SocialPageLayout::headerSize(view.bounds().width());
}

std::optional<foundation::Size> SocailViewController::referenceSizeForFooter(ui::CollectionView& view,
                                                                             ui::CollectionViewLayout&, int) {
    if (view.tag() == kRowTag) return foundation::Size{};
    return SocialPageLayout::footerSize(view.bounds().width(), isPad());
}

}  // namespace velta
