// The posting screen: loading and cutting, the tile list, posting a tile,
// the credit links, and Back, Done, hashtags and preview.

#include "tools/gridsplit/ImageCutShareViewController.h"

#include <cmath>

#include "app/AppDelegate.h"
#include "app/NotBuiltYet.h"
#include "kit/BottomAlertViewController.h"
#include "tools/gridsplit/GridSplitBar.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/Log.h"
#include "platform/system/Application.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/FlowLayout.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenFactory.h"
#include "platform/ui/Toast.h"
#include "platform/ui/Window.h"
#include "share/ShareLinks.h"
#include "share/ShareCaption.h"
#include "share/ShareViewController.h"
#include "tools/gridsplit/GridTiles.h"
#include "tools/gridsplit/ImageCutDisplayViewController.h"

namespace velta {

// Cuts a finished canvas picture into tiles, lists them in posting order, and saves a tapped tile
// to the album before opening Instagram on it. `originalImage` and `imagCutObject` must be set
// before the view loads, because viewDidLoad cuts the picture and the list then reads its tiles
// from `array`. A tap runs through didSelectItem and postTile, and once the album save has
// answered, tileSaved moves `sharedIndex` and reloads the list so that the ticks follow. Buttons,
// the save answer and the closing question hold the screen weakly, so an answer that arrives after
// the screen is gone does nothing.
VELTA_REGISTER_SCREEN("Tools", "ImageCutShareViewController", ImageCutShareViewController);

using foundation::Rect;
using foundation::Size;
using graphics::Color;

namespace {

using gridsplit::kBarHeight;

// Cells are reused, so cellForItem finds the subviews it built earlier by these tags. They must
// differ from each other, or viewWithTag could return the wrong view.
constexpr int kPostTileTag = 51, kPostFrameTag = 52, kPostTitleTag = 53;

ui::ButtonPtr blackButton(const std::string& title, Rect frame, std::function<void()> action) {
    return gridsplit::barButton(title, frame, std::move(action), Color::black());
}

}  // namespace

// Works once a shared_ptr owns the screen, so it can't be called from a constructor.
std::shared_ptr<ImageCutShareViewController> ImageCutShareViewController::self() {
    return std::static_pointer_cast<ImageCutShareViewController>(shared_from_this());
}

// ---- Views

void ImageCutShareViewController::loadView() {
    const Size screen = ui::Window::defaultScreenSize();
    auto root = std::make_shared<ui::View>(Rect{{0, 0}, screen});
    root->setBackgroundColor(Color::whiteColor());
    setView(root);
    const double top = foundation::Device::current().safeAreaInsets.top;
    std::weak_ptr<ImageCutShareViewController> weak = self();
    // Turns a member function into a button action. The screen owns its buttons, so a strong
    // pointer in the action would form a cycle that keeps both alive.
    auto act = [weak](void (ImageCutShareViewController::*step)()) {
        return [weak, step] {
            if (auto me = weak.lock()) ((*me).*step)();
        };
    };
    // Back and Done are 64 wide and sit 8 from their edge, which is where the 72 comes from.
    btnBack = blackButton("Back", {8, top, 64, kBarHeight}, act(&ImageCutShareViewController::backClicked));
    btnDone = blackButton("Done", {screen.width - 72, top, 64, kBarHeight}, act(&ImageCutShareViewController::doneClicked));
    // The two middle buttons are 76 wide and stand 4 either side of the centre. On a 375 wide
    // screen they cover 107.5 to 183.5 and 191.5 to 267.5, clear of Back, which ends at 72, and
    // Done, which starts at 303.
    btnHashTag = blackButton("#Tags", {screen.width / 2 - 80, top, 76, kBarHeight},
                           act(&ImageCutShareViewController::hashManager));
    btnPreview = blackButton("Preview", {screen.width / 2 + 4, top, 76, kBarHeight},
                           act(&ImageCutShareViewController::previewClicked));
    lblInstruction = std::make_shared<ui::Label>(Rect{kSideInset, top + kBarHeight, screen.width - 2 * kSideInset, 40});
    lblInstruction->setText("Post the tiles in their numbered order.");
    lblInstruction->setTextAlignment(graphics::TextAlignment::Center);
    root->addSubview(lblInstruction);
    auto layout = std::make_shared<ui::FlowLayout>();
    layout->setMinimumLineSpacing(kLineSpacing);
    layout->setMinimumInteritemSpacing(kLineSpacing);
    layout->setSectionInset({0, kSideInset, 0, kSideInset});
    // The 44 is the 40 high instruction label plus a gap of 4.
    const double cvTop = top + kBarHeight + 44;
    const double tvHeight = 170;
    // The list takes the height that is left over: its bottom edge lands at screen.height -
    // tvHeight - 20, exactly where the credit text starts. Change the two frames together.
    cv = std::make_shared<ui::CollectionView>(Rect{0, cvTop, screen.width, screen.height - cvTop - tvHeight - 20}, layout);
    cv->setBackgroundColor(Color::clear());
    cv->registerCellClass<ui::CollectionViewCell>("cellEdit");
    root->addSubview(cv);
    tv = std::make_shared<ui::TextView>(Rect{kSideInset, screen.height - tvHeight - 20, screen.width - 2 * kSideInset, tvHeight});
    tv->setEditable(false);
    tv->setAccessibilityLabel("tv");
    root->addSubview(tv);
    for (const auto& button : {btnBack, btnDone, btnHashTag, btnPreview}) root->addSubview(button);
}

void ImageCutShareViewController::viewDidLoad() {
    sharedIndex = 0;
    lblInstruction->setFont(graphics::Font("CircularStd-Book", 14));
    // A missing layout counts as ratio 1, and a missing picture gives an empty list instead of a
    // failure.
    const double ratio = imagCutObject ? imagCutObject->ratio : 1;
    // The cut comes in grid order and is turned round here. With nine tiles, `array[0]` is grid
    // tile 8 and `array[8]` is tile 0, so the top-left tile is posted last; Instagram puts the
    // newest post first.
    array = originalImage ? GridTiles::postingOrder(GridTiles::cut(*originalImage, ratio))
                          : std::vector<graphics::ImagePtr>{};
    auto me = self();
    cv->setDataSource(std::static_pointer_cast<ui::CollectionViewDataSource>(me));
    cv->setDelegate(std::static_pointer_cast<ui::CollectionViewDelegate>(me));
    cv->reloadData();
    const double width = ui::Window::defaultScreenSize().width;
    // The text size follows the screen width: 14 at 414 points, about 12.7 at 375.
    tv->setAttributedText(creditText(width / 414 * 14));
    tv->setDelegate(std::static_pointer_cast<ui::TextViewDelegate>(me));
}

// Builds the whole text first and then looks up the two link ranges in it, so the wording can
// change without counting offsets. A phrase that isn't found simply gets no link.
graphics::AttributedString ImageCutShareViewController::creditText(double fontSize) {
    const std::string mention = "@" + ShareCaption::accountName();
    const std::string text =
        "Tap on Photo #1 To Post on Instagram and come back again to post Photo #2 and follow same Instructions.\n\n"
        "Always use \u201cEdited with " + mention +
        " and our hashtag #velta\u201c while sharing your photo on social media to get more likes and get featured "
        "on our page.";
    graphics::ParagraphStyle centred;
    centred.alignment = graphics::TextAlignment::Center;
    graphics::AttributedString out(text, graphics::TextAttributes(graphics::Font(graphics::Font::kSystemFontName, fontSize)),
                                   centred);
    // The two schemes are private markers, not real addresses. shouldInteractWithURL turns them
    // into Instagram addresses, so both places must use the same names.
    if (auto range = out.find(mention)) out.setLink(*range, "tag2://");
    if (auto range = out.find("#velta")) out.setLink(*range, "tag1://");
    return out;
}

graphics::ImagePtr ImageCutShareViewController::imageAfterProceeingsWithRectCropped(const Rect& rect) const {
    if (!originalImage) return nullptr;
    // Rounds outwards, so a partly covered pixel is kept: a span from 10.4 to 20.2 becomes 10 to
    // 21, a width of 11. The width is taken from the rounded edges, since rounding it separately
    // could lose the last column.
    const int x0 = int(std::floor(rect.minX())), y0 = int(std::floor(rect.minY()));
    const int x1 = int(std::ceil(rect.maxX())), y1 = int(std::ceil(rect.maxY()));
    return GridTiles::crop(*originalImage, {x0, y0, x1 - x0, y1 - y0});
}

// ---- Tile list

std::string ImageCutShareViewController::cellTitle(size_t position) const {
    // `position` counts from 0 and `sharedIndex` is the number of tiles ticked. With `sharedIndex`
    // 3, positions 0 to 2 show the tick and position 3 shows "4".
    return position < sharedIndex ? kTick : std::to_string(position + 1);
}

std::shared_ptr<ui::CollectionViewCell> ImageCutShareViewController::cellForItem(ui::CollectionView& view,
                                                                                ui::IndexPath path) {
    auto cell = view.dequeueReusableCell("cellEdit", path);
    // The list may ask for a row outside `array`; it then gets the cell as dequeued, with no tile
    // set.
    if (!cell || path.item < 0 || size_t(path.item) >= array.size()) return cell;
    auto imageVw = std::dynamic_pointer_cast<ui::ImageView>(cell->contentView()->viewWithTag(kPostTileTag));
    auto lblTitle = std::dynamic_pointer_cast<ui::Label>(cell->contentView()->viewWithTag(kPostTitleTag));
    // Builds the subviews the first time a cell is used. A reused cell already has them, and
    // adding them again would stack copies on top of each other.
    if (!imageVw || !lblTitle) {
        imageVw = std::make_shared<ui::ImageView>();
        imageVw->setTag(kPostTileTag);
        imageVw->setFrameRule([](Size s) { return Rect{0, 0, s.width, s.height}; });
        imageVw->setContentMode(ui::ContentMode::ScaleToFill);
        cell->contentView()->addSubview(imageVw);
        auto viewImageSuper = std::make_shared<ui::View>();
        viewImageSuper->setTag(kPostFrameTag);
        // A circle in the middle of the tile: 36 wide, so 18 is both the offset from the centre
        // and the corner radius. The label below uses the same frame and must be added after it to
        // be drawn on top.
        viewImageSuper->setFrameRule([](Size s) { return Rect{s.width / 2 - 18, s.height / 2 - 18, 36, 36}; });
        viewImageSuper->setBackgroundColor(Color::white(0, 0.55));
        viewImageSuper->setCornerRadius(18);
        // The circle takes no touches, so a tap on the number still selects the cell.
        viewImageSuper->setUserInteractionEnabled(false);
        cell->contentView()->addSubview(viewImageSuper);
        lblTitle = std::make_shared<ui::Label>();
        lblTitle->setTag(kPostTitleTag);
        lblTitle->setFrameRule([](Size s) { return Rect{s.width / 2 - 18, s.height / 2 - 18, 36, 36}; });
        lblTitle->setTextAlignment(graphics::TextAlignment::Center);
        lblTitle->setTextColor(Color::whiteColor());
        lblTitle->setFont(graphics::Font("CircularStd-Book", 18));
        cell->contentView()->addSubview(lblTitle);
    }
    const size_t position = size_t(path.item);
    // The picture, the title and the accessibility label are set on every call, because a reused
    // cell still carries those of its previous tile.
    imageVw->setImage(array[position]);
    if (auto frame = cell->contentView()->viewWithTag(kPostFrameTag)) frame->setHidden(false);
    lblTitle->setText(cellTitle(position));
    // The spoken name keeps the tile's number even after the tick has replaced it on screen.
    cell->setAccessibilityLabel("tile " + std::to_string(position + 1));
    return cell;
}

std::optional<Size> ImageCutShareViewController::sizeForItem(ui::CollectionView& view, ui::CollectionViewLayout&,
                                                            ui::IndexPath) {
    // Three columns fill the width between the side insets with two gaps: at 375 that is (375 - 32
    // - 16) / 3 = 109. The constants are the ones loadView gives the layout; if they drift apart,
    // the third tile may wrap to the next row.
    const double side = (view.bounds().width() - 2 * kSideInset - 2 * kLineSpacing) / 3;
    return Size{side, side};
}

void ImageCutShareViewController::didSelectItem(ui::CollectionView&, ui::IndexPath path) {
    // The sign is checked before the cast, because -1 as a size_t would be a huge number. The
    // upper bound is checked in postTile.
    if (path.item >= 0) postTile(size_t(path.item));
}

// ---- Posting

void ImageCutShareViewController::postTile(size_t position) {
    // A position past the end or a tile without a picture is ignored.
    if (position >= array.size() || !array[position]) return;
    std::weak_ptr<ImageCutShareViewController> weak = self();
    // The outcome arrives in the callback, so `sharedIndex` stays as it is until then. `position`
    // is captured by value because the answer may come after this call has returned.
    AppDelegate::shared()->saveMediaToAlbumWithComplection(
        array[position], ShareViewController::kAlbumName,
        [weak, position](std::optional<std::filesystem::path> file, const std::string& localIdentifier,
                         photos::AssetPtr asset) {
            auto me = weak.lock();
            if (!me) return;
            // An empty answer is a save that did not happen: no tick, no Instagram.
            if (!file || localIdentifier.empty() || !asset) {
                foundation::logLine("Grid split: the tile was not saved to the album");
                ui::Toast::show(ShareViewController::kSaveFailed);
                return;
            }
            me->tileSaved(position, localIdentifier);
        });
}

void ImageCutShareViewController::tileSaved(size_t position, const std::string& localIdentifier) {
    // Takes the tapped position, not a running count: posting position 4 first ticks tiles 1 to 5,
    // and posting position 1 afterwards leaves ticks on 1 and 2. The reload must follow, since
    // cellTitle reads this value.
    sharedIndex = position + 1;
    cv->reloadData();
    // The tile is in the album either way; Instagram opens on it where it is.
    auto& app = sys::Application::shared();
    // Asks with the app's plain address whether Instagram is there, then opens a different one
    // that carries the saved item's identifier.
    if (app.canOpenURL(ShareLinks::appAddress(ShareLinks::instagramApp(), "app")))
        app.openURL(ShareLinks::instagramLibrary(localIdentifier));
    else
        ui::Toast::show(kNotInstalled);
}

// Returns false on every path, so the text view never tries to open the private schemes itself;
// known ones are opened here instead.
bool ImageCutShareViewController::shouldInteractWithURL(ui::TextView&, const std::string& url, graphics::TextRange) {
    const std::string scheme = sys::Application::schemeOf(url);
    std::string address;
    if (scheme == "tag1") address = ShareLinks::instagramHashTag();
    else if (scheme == "tag2") address = ShareLinks::instagramAccount();
    else return false;
    auto& app = sys::Application::shared();
    if (app.canOpenURL(address)) app.openURL(address);
    else ui::Toast::show(kNotInstalled);
    return false;
}

// ---- Other actions

void ImageCutShareViewController::hashManager() {
    auto screen = ui::ScreenFactory::instantiate("Comman", "HashTagViewController");
    auto* nav = navigationController();
    // Reports the missing screen by name when the factory has none; the same message appears when
    // there is no navigation controller to push on.
    if (!screen || !nav) return sayNotBuiltYet("Grid split", "Comman/HashTagViewController");
    nav->pushViewController(screen, true);
}

void ImageCutShareViewController::previewClicked() {
    // The cast gives null both for a missing screen and for one of another type, and the preview
    // is then skipped.
    auto preview = std::dynamic_pointer_cast<ImageCutDisplayViewController>(
        ui::ScreenFactory::instantiate(ImageCutDisplayViewController::kStoryboard,
                                       ImageCutDisplayViewController::kIdentifier));
    if (!preview) return;
    // The posting order is a reversal, so applying it a second time restores the grid: tile 8 goes
    // to place 0 and back to place 8. `array` itself keeps its posting order.
    preview->setArray(GridTiles::postingOrder(array));  // back to grid order
    present(preview, true);
}

void ImageCutShareViewController::backClicked() {
    if (auto* nav = navigationController()) nav->popViewController(true);
}

void ImageCutShareViewController::doneClicked() {
    std::weak_ptr<ImageCutShareViewController> weak = self();
    auto yes = std::make_shared<BottomAction>();
    yes->strTitle = "Yes";
    // Yes goes back to the root screen, past the editor, while Back leaves by one screen. No gets
    // no block, so it runs nothing here.
    yes->myBlock = [weak](const std::string&) {
        if (auto me = weak.lock())
            if (auto* nav = me->navigationController()) nav->popToRootViewController(true);
    };
    auto no = std::make_shared<BottomAction>();
    no->strTitle = "No";
    BottomAlertViewController::showAlertWithButtons({yes, no}, std::string(kEndQuestion), std::nullopt, self());
}

}  // namespace velta
