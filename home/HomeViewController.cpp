/*
 * Shows the tools home: a back button, a row of action buttons and a table whose four sections
 * each hold one strip of tiles. The screen is data source and delegate for the table and for the
 * strips, and tells the strips apart by a tag that carries the section number. Tool taps pass
 * through runTool() to the launcher, while free photos and colours open an editor directly.
 * loadView() must have made the views before viewDidLoad() wires them up. Callbacks that may come
 * late hold the screen weakly and do nothing to it once it is gone.
 */
#include "home/HomeViewController.h"

#include <cmath>
#include <iterator>

#include "app/AppDelegate.h"
#include "app/AppPictures.h"
#include "app/DeviceInterfaceIdiom.h"
#include "home/HomeEditorOpening.h"
#include "kit/CollageEditorEntry.h"
#include "home/TrendingTemplates.h"
#include "home/WhatsNewSheet.h"
#include "input/FreePhotoService.h"
#include "input/PickerDismissal.h"
#include "kit/BannerCollectionViewCell.h"
#include "kit/BottomAlertViewController.h"
#include "kit/ColorPickerViewController.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PercentEncoding.h"
#include "platform/foundation/TextCase.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/CircularProgressView.h"
#include "platform/ui/FlowLayout.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenFactory.h"
#include "platform/ui/Toast.h"
#include "platform/ui/Window.h"
#include "store/StoreCollectionViewCell.h"

namespace velta {

// The two strings are the storyboard and identifier pair, the same form in which ScreenFactory is
// asked for a screen.
VELTA_REGISTER_SCREEN("Home", "HomeViewController", HomeViewController);

namespace {

// These two values feed the strip layout as well as the tile and row sizes, so a change moves them
// all together.
constexpr double kInset = 15, kSpacing = 10;
constexpr double kActionRowHeight = 36;
// The button row's titles, in HomeToolRoutes::moreActions() order, then the store's.
constexpr const char* kActionTitles[] = {"Stickers", "Layout", "Text", "Video"};
// Reuse names, one for each way a tile is set up. Tool, placeholder and colour tiles share a class
// but not a name, so a colour tile with its picture hidden does not come back as a tool tile.
constexpr const char* kToolCell = "cell4";
constexpr const char* kPlaceholderCell = "cell5";
constexpr const char* kColorCell = "cellColor";
constexpr const char* kFreePhotoCell = "cellStore";

// shared_from_this() needs the screen to be owned by a shared_ptr already, so this must not be
// called from a constructor.
std::shared_ptr<HomeViewController> self(HomeViewController& screen) {
    return std::static_pointer_cast<HomeViewController>(screen.shared_from_this());
}

// A tool tile: its picture square on top, its title on a line under it.
// Three and a half tiles show across the strip, so the next one peeks in.
constexpr double kToolTitleHeight = 26;
// Used for the height of the photo tools row. The tiles themselves are sized by toolTileSize(),
// and three of them plus gaps must fit that height.
constexpr int kPhotoToolRows = 3;
// For a strip 390 wide: 390 - 8 - 15 - 25 = 342, divided by 3.5 and rounded down is 97, so the
// tile is 97 x 123 with its title line. Rounding down keeps the tiles from growing past the space
// they were given.
foundation::Size toolTileSize(double stripWidth) {
    const double w = std::floor((stripWidth - 8 - kInset - 2.5 * kSpacing) / 3.5);
    return {w, w + kToolTitleHeight};
}

// "Photo Tools" -> "Photo Tools", "MultiEdit" -> "Multiedit".
std::string shown(const std::string& text) { return foundation::capitalized(text); }

}  // namespace

// ---- Layout and life cycle

void HomeViewController::loadView() {
    // The parts are stacked by hand from the top inset: 44 for the back button, 36 for the action
    // row and the rest for the table. With an inset of 47 on a screen 844 high, the table starts
    // at 127 and is 717 high.
    const auto size = ui::Window::defaultScreenSize();
    const auto insets = foundation::Device::current().safeAreaInsets;
    auto root = std::make_shared<ui::View>(foundation::Rect{{0, 0}, size});
    root->setBackgroundColor(graphics::Color::whiteColor());
    backButton = std::make_shared<ui::Button>(foundation::Rect{10, insets.top, 60, 44});
    backButton->setTitle("Back");
    backButton->setAccessibilityLabel("Back");
    backButton->setTitleColor(graphics::Color::white(0.1));
    root->addSubview(backButton);
    addActionRow(*root, insets.top + 44);
    const double top = insets.top + 44 + kActionRowHeight;
    tblView = std::make_shared<ui::TableView>(foundation::Rect{0, top, size.width, size.height - top});
    // Lets the table follow later size changes of the root view; the frame above fits the size
    // known at this moment.
    tblView->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
    tblView->setBackgroundColor(graphics::Color::whiteColor());
    root->addSubview(tblView);
    setView(root);
}

// Divides the width between the insets into one slot for each action plus one for the store. With
// four actions on a width of 390 a slot is 360 / 5 = 72, and each button is 68 wide, which leaves
// a gap of 4.
void HomeViewController::addActionRow(ui::View& root, double top) {
    const double width = root.bounds().width();
    viewActions = std::make_shared<ui::View>(foundation::Rect{0, top, width, kActionRowHeight});
    viewActions->setAutoresizingMask(ui::FlexibleWidth);
    const auto& actions = HomeToolRoutes::moreActions();
    const double w = (width - 2 * kInset) / double(actions.size() + 1);
    auto button = [&](size_t i, const std::string& title, const std::string& label) {
        auto b = std::make_shared<ui::Button>(foundation::Rect{kInset + w * double(i), 4, w - 4, kActionRowHeight - 8});
        b->setTitle(title);
        b->setAccessibilityLabel(label);
        b->setTitleFont(graphics::Font("CircularStd-Book", isPad() ? 18 : 12));
        b->setTitleColor(graphics::Color::white(0.25));
        b->setBackgroundColor(graphics::Color::white(0.94));
        b->setCornerRadius(6);
        viewActions->addSubview(b);
        return b;
    };
    // A button's place in actionButtons becomes its Action in viewDidLoad(). If kActionTitles is
    // shorter than the table, the tile's own label is shown; the accessibility label is the tile's
    // label in either case.
    for (size_t i = 0; i < actions.size(); ++i)
        actionButtons.push_back(button(i, i < std::size(kActionTitles) ? kActionTitles[i] : actions[i].tile, actions[i].tile));
    // Takes the last slot but stays out of actionButtons, since its index would not stand for an
    // entry of moreActions().
    btnStore = button(actions.size(), "Store", "Store");
    btnStore->setTag(WhatsNewSheet::kLatestUpdate);
    WhatsNewSheet::showBadgeIfUnseen(*btnStore);
    root.addSubview(viewActions);
}

void HomeViewController::viewDidLoad() {
    auto me = self(*this);
    // The buttons and the launcher belong to this screen, so a strong reference inside their
    // closures would keep the screen alive in a cycle.
    std::weak_ptr<HomeViewController> weak = me;
    backButton->addTarget(ui::TouchUpInside, [weak](ui::Control&, ui::ControlEvent) {
        if (auto screen = weak.lock()) screen->closeHome();
    });
    // The index is captured by value, so each closure keeps its own number after the loop has
    // moved on.
    for (size_t i = 0; i < actionButtons.size(); ++i)
        actionButtons[i]->addTarget(ui::TouchUpInside, [weak, i](ui::Control&, ui::ControlEvent) {
            if (auto screen = weak.lock()) screen->actionTapped(Action(i));
        });
    btnStore->addTarget(ui::TouchUpInside, [weak](ui::Control& sender, ui::ControlEvent) {
        if (auto screen = weak.lock()) screen->storeClick(sender);
    });
    // The launcher gets functions instead of a fixed navigation controller, so the current one is
    // looked up on each call. The answer is null when this screen is gone or has no navigation
    // around it.
    launcher_ = HomeToolLauncher::create(
        [weak]() -> ui::NavigationController* {
            auto screen = weak.lock();
            return screen ? screen->mainNavigation() : nullptr;
        },
        // The picker slides away onto the screen: this one never shows in between.
        [weak](const std::shared_ptr<ui::ViewController>& picker, const std::shared_ptr<ui::ViewController>& screen) {
            auto home = weak.lock();
            pushUnderMediaPicker(picker, home ? home->mainNavigation() : nullptr, screen);
        });
    // The titles are read by section number, so their order must follow the Section values.
    arraySection = {"Photo Tools", "Video Tools", "Free Photos", "Color Backgrounds"};
    arrayMain = HomeToolRoutes::morePhotoTools();
    arrayVideoTools = HomeToolRoutes::moreVideoTools();
    arrayColors = AppDelegate::shared()->getAllColor();
    // The four rows and headers are made once and kept, not dequeued by the table. Their position
    // in rows_ and headers_ is the section number, which strip(), cellForRow() and viewForHeader()
    // rely on.
    for (int section = 0; section < kSectionCount; ++section) {
        auto row = std::make_shared<HomeTableViewCell>(foundation::Rect{0, 0, tblView->bounds().width(), 120});
        row->setBackgroundColor(graphics::Color::whiteColor());
        // This tag is how the shared data source and delegate methods know which strip is asking;
        // they subtract kStripTag to get the section back.
        row->cvSub->setTag(kStripTag + section);
        row->cvSub->registerCellClass<BannerCollectionViewCell>(kToolCell);
        row->cvSub->registerCellClass<BannerCollectionViewCell>(kPlaceholderCell);
        row->cvSub->registerCellClass<BannerCollectionViewCell>(kColorCell);
        row->cvSub->registerCellClass<StoreCollectionViewCell>(kFreePhotoCell);
        // The spacing can only be set on a flow layout, so a strip with another kind of layout
        // keeps that layout's own values.
        if (auto layout = std::dynamic_pointer_cast<ui::FlowLayout>(row->cvSub->collectionViewLayout())) {
            layout->setSectionInset({0, kInset, 0, kInset});
            layout->setMinimumLineSpacing(kSpacing);
            layout->setMinimumInteritemSpacing(kSpacing);
        }
        row->cvSub->setDataSource(me);
        row->cvSub->setDelegate(me);
        rows_.push_back(row);
        auto header = std::make_shared<HomeHeaderFooterView>(foundation::Rect{0, 0, tblView->bounds().width(), 60});
        header->section = section;
        header->delegate = me;
        header->lblTitle->setText(shown(arraySection[size_t(section)]));
        header->lblTitle->setFont(graphics::Font("CircularStd-Black", isPad() ? 20 : 15));
        // Only these two sections get a button title, matching the two cases that
        // sectionHeaderView() handles.
        const char* button = section == FreePhotos ? "See All" : section == ColorBackgrounds ? "Picker" : "";
        header->btnSettings->setTitle(button);
        header->btnSettings->setAccessibilityLabel(button);
        header->btnSettings->setTitleFont(graphics::Font("CircularStd-Book", isPad() ? 22 : 14));
        header->btnSettings->setTitleColor(graphics::Color::white(HomeHeaderFooterView::kMoreTitleGrey));
        // The first section has nothing above it to be separated from.
        header->seperatorLine->setHidden(section == PhotoTools);
        headers_.push_back(header);
    }
    // Set after rows_ and headers_ are filled, because cellForRow() and viewForHeader() return
    // null for a section they cannot find there.
    tblView->setDataSource(me);
    tblView->setDelegate(me);
    if (arrTemplate.empty()) getTrendingTemplate();
    // The test matters because getFreePhotos() appends to the list: a second load over a filled
    // list would show each photo twice.
    if (arrayFreePhotos.empty()) getFreePhotos();
}

// Prefers the navigation controller around the tab bar controller and falls back to this screen's
// own. The result can be null, so callers here either test it before pushing or pass it on.
ui::NavigationController* HomeViewController::mainNavigation() {
    if (auto home = AppDelegate::shared()->tabBarController)
        if (auto* navigation = home->navigationController()) return navigation;
    return navigationController();
}

void HomeViewController::actionTapped(Action action) {
    const auto& actions = HomeToolRoutes::moreActions();
    // Checked before the table is indexed, as the value comes from a cast of a button index.
    if (size_t(action) >= actions.size()) return;
    // The table's video editor entry was built with the flag false. A fresh route is made here so
    // that the current isForEdit decides between the layout chooser and the editor.
    launcher_->launch(action == VideoEditor ? HomeToolRoutes::videoEditor(isForEdit) : actions[size_t(action)]);
}

void HomeViewController::storeClick(ui::View& sender) { WhatsNewSheet::open(sender, mainNavigation()); }

void HomeViewController::closeHome() {
    // Uses the screen's own navigation controller, not mainNavigation(), because this screen has
    // to be popped from the stack it is on.
    if (auto* navigation = navigationController()) navigation->popViewController(true);
}

// Returns null until viewDidLoad() has built the rows, so callers test the result.
std::shared_ptr<ui::CollectionView> HomeViewController::strip(Section section) const {
    return size_t(section) < rows_.size() ? rows_[size_t(section)]->cvSub : nullptr;
}

// ---- Table

std::shared_ptr<ui::TableViewCell> HomeViewController::cellForRow(ui::TableView&, ui::IndexPath path) {
    if (path.section < 0 || size_t(path.section) >= rows_.size()) return nullptr;
    auto row = rows_[size_t(path.section)];
    // The row object is kept for the life of the screen, so its strip is reloaded here to pick up
    // data that has changed since it was last shown.
    row->cvSub->reloadData();
    return row;
}

std::optional<double> HomeViewController::heightForRow(ui::TableView& table, ui::IndexPath path) {
    // The side of the square photo and colour tiles. At a table width of 390 it is (390 - 30 - 25)
    // / 3.5, about 95.7, and sizeForItem() uses the same formula on the strip's width.
    const double t = (table.bounds().width() - 2 * kInset - 2.5 * kSpacing) / 3.5;
    const double tile = toolTileSize(table.bounds().width()).height;
    switch (path.section) {
        // Three tiles, the two gaps between them and one more gap as space below. At a width of
        // 390 that is 3 * 123 + 20 + 10 = 399, while the single video row is 123 + 10 = 133.
        case PhotoTools: return kPhotoToolRows * tile + (kPhotoToolRows - 1) * kSpacing + kSpacing;
        case VideoTools: return tile + kSpacing;
        default: return t;
    }
}

std::shared_ptr<ui::View> HomeViewController::viewForHeader(ui::TableView&, int section) {
    return section >= 0 && size_t(section) < headers_.size() ? headers_[size_t(section)] : nullptr;
}

// ---- Strips

int HomeViewController::numberOfItems(ui::CollectionView& view, int) {
    // Any tag outside the four sections counts as an empty strip.
    switch (view.tag() - kStripTag) {
        case PhotoTools: return int(arrayMain.size());
        case VideoTools: return int(arrayVideoTools.size());
        // An empty list is shown as a fixed number of placeholder tiles. cellForItem() tests the
        // same lists, so both agree on when the tiles are placeholders.
        case FreePhotos: return arrayFreePhotos.empty() ? kPlaceholders : int(arrayFreePhotos.size());
        case ColorBackgrounds: return arrayColors.empty() ? kPlaceholders : int(arrayColors.size());
        default: return 0;
    }
}

// Fills a tile for either tool strip; the flag selects the list and the title's font weight. An
// item past the end of the list gets its cell back without content.
std::shared_ptr<ui::CollectionViewCell> HomeViewController::toolCell(ui::CollectionView& view, ui::IndexPath path,
                                                                     bool video) {
    auto cell = std::dynamic_pointer_cast<BannerCollectionViewCell>(view.dequeueReusableCell(kToolCell, path));
    const auto& list = video ? arrayVideoTools : arrayMain;
    if (!cell || size_t(path.item) >= list.size()) return cell;
    const auto& route = list[size_t(path.item)];
    const double scale = foundation::Device::current().scale;
    cell->lblTitle->setText(shown(route.tile));
    cell->lblTitle->setFont(graphics::Font(video ? "CircularStd-Book" : "CircularStd-Bold", isPad() ? 24 : 13));
    cell->lblTitle->setTextColor(graphics::Color::white(0.2));
    cell->lblTitle->setTextAlignment(graphics::TextAlignment::Center);
    cell->lblTitle->setAdjustsFontSizeToFitWidth(true);
    cell->lblTitle->setMinimumScaleFactor(0.7);
    // Frame rules work from the cell's size: in a tile of 97 x 123 the title gets the 26 points
    // below the square, and the picture's rule further down takes the 97 x 97 above it.
    cell->lblTitle->setFrameRule([](foundation::Size s) {
        return foundation::Rect{0, s.width, s.width, s.height - s.width};
    });
    cell->setAccessibilityLabel(shown(route.tile));
    cell->btnGet->setHidden(true);  // a tap anywhere on the tile, its title too, opens the tool
    cell->imageVwBg->setImage(AppPictures::named(route.image, scale));
    cell->imageVwBg->setFrameRule([](foundation::Size s) { return foundation::Rect{0, 0, s.width, s.width}; });
    cell->imageVwBg->setBackgroundColor(graphics::Color::white(0.94));
    cell->imageVwBg->setContentMode(ui::ContentMode::ScaleAspectFill);
    cell->imageVwBg->setCornerRadius(10);
    cell->imageVwBg->setClipsToBounds(true);
    return cell;
}

// Sends tool sections to toolCell() first, then handles loaded photos and loaded colours. What is
// left, a photo or colour strip whose list is still empty, ends at the placeholder cell at the
// bottom.
std::shared_ptr<ui::CollectionViewCell> HomeViewController::cellForItem(ui::CollectionView& view, ui::IndexPath path) {
    const int section = view.tag() - kStripTag;
    const double scale = foundation::Device::current().scale;
    if (section == PhotoTools || section == VideoTools) return toolCell(view, path, section == VideoTools);
    if (section == FreePhotos && !arrayFreePhotos.empty()) {
        auto cell = std::dynamic_pointer_cast<StoreCollectionViewCell>(view.dequeueReusableCell(kFreePhotoCell, path));
        if (!cell || size_t(path.item) >= arrayFreePhotos.size()) return cell;
        const auto& photo = arrayFreePhotos[size_t(path.item)];
        cell->setAccessibilityLabel(photo->name);
        cell->setCornerRadius(10);
        cell->setClipsToBounds(true);
        cell->imgViewMain->setContentMode(ui::ContentMode::ScaleAspectFill);
        // A photo without a thumbnail address passes an empty string on. The picture given with it
        // is the one the placeholder tiles use.
        cell->imgViewMain->setImageWithURL(foundation::percentEncodeQuery(photo->thumbURL.value_or("")),
                                           AppPictures::named("TavorinThumb", scale));
        // Cells are reused, so the badge, button and ring are set each time and not left as the
        // previous photo had them.
        cell->tagNew->setHidden(true);
        cell->btnGet->setHidden(true);
        cell->btnGet->setUserInteractionEnabled(false);
        cell->circleProgress->progressColor = graphics::Color::whiteColor();
        cell->circleProgress->lineWidth = 2;
        // Progress is kept from 0 to 1 while the ring counts to 100. It shows strictly between the
        // ends: 0.01 gives a ring at 1, while 0 and 1 hide it.
        cell->circleProgress->setValue(photo->progress * 100);
        cell->circleProgress->setHidden(photo->progress <= 0 || photo->progress >= 1);
        return cell;
    }
    if (section == ColorBackgrounds && !arrayColors.empty()) {
        auto cell = std::dynamic_pointer_cast<BannerCollectionViewCell>(view.dequeueReusableCell(kColorCell, path));
        if (!cell || size_t(path.item) >= arrayColors.size()) return cell;
        cell->setBackgroundColor(arrayColors[size_t(path.item)]);
        cell->setAccessibilityLabel("Color " + std::to_string(path.item));
        // The colour is the cell's own background, so the picture view on top must not cover it.
        cell->imageVwBg->setHidden(true);
        cell->setCornerRadius(10);
        cell->setClipsToBounds(true);
        return cell;
    }
    auto cell = std::dynamic_pointer_cast<BannerCollectionViewCell>(view.dequeueReusableCell(kPlaceholderCell, path));
    if (!cell) return cell;
    cell->imageVwBg->setImage(AppPictures::named("TavorinThumb", scale));
    cell->imageVwBg->setContentMode(ui::ContentMode::ScaleAspectFill);
    cell->setCornerRadius(10);
    cell->setClipsToBounds(true);
    return cell;
}

std::optional<foundation::Size> HomeViewController::sizeForItem(ui::CollectionView& view, ui::CollectionViewLayout&,
                                                                ui::IndexPath) {
    const int section = view.tag() - kStripTag;
    const double c = view.bounds().width();
    if (section == PhotoTools || section == VideoTools) return toolTileSize(c);
    // Photo and colour tiles have no title line, so they are square and about as high as the row
    // that heightForRow() gives them.
    const double w = (c - 2 * kInset - 2.5 * kSpacing) / 3.5;
    return foundation::Size{w, w};
}

void HomeViewController::didSelectItem(ui::CollectionView& view, ui::IndexPath path) {
    // Tested before the casts below, which would turn -1 into a huge unsigned index. The upper end
    // is checked by each handler, so a tap on a placeholder tile, whose list is empty, does
    // nothing.
    if (path.item < 0) return;
    switch (view.tag() - kStripTag) {
        case PhotoTools: return photoToolTapped(size_t(path.item));
        case VideoTools: return videoToolTapped(size_t(path.item));
        case FreePhotos: return freePhotoTapped(size_t(path.item));
        case ColorBackgrounds: return colorTapped(size_t(path.item));
        default: return;
    }
}

// ---- Tool tiles

void HomeViewController::photoToolTapped(size_t row) {
    if (row >= arrayMain.size()) return;
    // Square Fit clears the edit flag and Freestyle sets it; other tools leave it alone. The value
    // outlasts the tap and later decides which screen the Video action button opens.
    if (arrayMain[row].takes == ToolTakes::SquareFit) isForEdit = false;
    if (arrayMain[row].takes == ToolTakes::FreeCollage) isForEdit = true;
    runTool(arrayMain[row], "Tools Image - ");
}

void HomeViewController::videoToolTapped(size_t row) {
    // Unlike the photo tools, these leave isForEdit untouched.
    if (row < arrayVideoTools.size()) runTool(arrayVideoTools[row], "Tools Video - ");
}

void HomeViewController::runTool(const HomeToolRoute& route, const std::string& eventPrefix) {
    // Logged on each tap, before it is known whether the tool will run. The name uses the title,
    // not the label, so Freestyle gives "Tools Image - Freestyle" while Trim carries its whole
    // description.
    AppDelegate::shared()->logEvent(eventPrefix + route.title);
    auto& defaults = foundation::UserDefaults::standard();
    // A tool starts at once when it has no sheet key or when its key has been set by an earlier
    // "Let's try".
    if (route.sheetKey.empty() || defaults.boolForKey(route.sheetKey)) {
        launcher_->launch(route);
        return;
    }
    // The one-time sheet: "Let's try" sets the key and runs the tool.
    std::weak_ptr<HomeViewController> weak = self(*this);
    auto tryIt = std::make_shared<BottomAction>();
    tryIt->strTitle = kLetsTry;
    // The route is captured by value because this runs after runTool() has returned, possibly when
    // the screen and its lists no longer exist.
    tryIt->myBlock = [weak, route](const std::string&) {
        auto& defaults = foundation::UserDefaults::standard();
        // The key is set here and not when the sheet appears, so leaving the sheet another way
        // brings it back on the next tap. It is stored even if the screen has gone by then.
        defaults.setBool(route.sheetKey, true);
        defaults.synchronize();
        if (auto home = weak.lock()) home->launcher_->launch(route);
    };
    // Each sheet's picture is named after the key it sets.
    BottomAlertViewController::showAlertWithButtons({tryIt}, route.title, std::string(), self(*this),
                                                    AppPictures::named(route.sheetKey, foundation::Device::current().scale));
}

// ---- Free photos

void HomeViewController::getFreePhotos() {
    // Requests the photo list and turns each record into a Template. The request may outlast the
    // screen, hence the weak reference.
    std::weak_ptr<HomeViewController> weak = self(*this);
    FreePhotoService::requestList(FreePhotoService::latestAddress(std::nullopt), false,
                                  [weak](std::optional<FreePhotoService::Records> records) {
                                      auto home = weak.lock();
                                      if (!home || !records) return;  // the row keeps its placeholders
                                      for (const auto& record : *records) {
                                          auto photo = std::make_shared<Template>();
                                          photo->name = FreePhotoService::idOf(record);
                                          photo->thumbURL = FreePhotoService::urlOf(record, "thumb");
                                          photo->imageURL = FreePhotoService::urlOf(record, "regular");
                                          // A photo saved earlier starts at 1, so a tap opens it
                                          // without a download. Others start at 0.
                                          photo->progress = FreePhotoService::isCached(photo->name) ? 1 : 0;
                                          home->arrayFreePhotos.push_back(photo);
                                      }
                                      // Swaps the placeholders for the real tiles; the item count
                                      // changes from the fixed number to the size of the list.
                                      if (auto strip = home->strip(FreePhotos)) strip->reloadData();
                                  });
}

// Changes the visible tile in place, so frequent progress reports do not reload the whole strip.
// If no cell is on screen for the photo nothing is lost: cellForItem() reads the same progress
// when the tile appears.
void HomeViewController::updateFreePhotoTile(size_t row) {
    auto strip = this->strip(FreePhotos);
    if (!strip || row >= arrayFreePhotos.size()) return;
    auto cell = std::dynamic_pointer_cast<StoreCollectionViewCell>(strip->cellForItem({0, int(row)}));
    if (!cell) return;
    const float progress = arrayFreePhotos[row]->progress;
    cell->circleProgress->setValue(progress * 100);
    cell->circleProgress->setHidden(progress <= 0 || progress >= 1);
    cell->tagNew->setHidden(cell->circleProgress->isHidden());
}

// Progress doubles as the photo's state: 0 means not loaded, a value in between means downloading
// and 1 means saved. A saved photo opens at once, one in progress ignores the tap, and the rest
// start a download.
void HomeViewController::freePhotoTapped(size_t row) {
    if (row >= arrayFreePhotos.size()) return;  // a placeholder
    auto photo = arrayFreePhotos[row];
    if (photo->progress >= 1 && FreePhotoService::isCached(photo->name)) {
        if (auto picture = FreePhotoService::cachedPicture(photo->name)) return openEditor(picture);
        // The saved file did not decode and is gone: fetch it again next time.
        photo->progress = 0;
        updateFreePhotoTile(row);
        return ui::Toast::show(kError);
    }
    // Back to 0 so that the next test does not mistake it for a running download; the code then
    // goes on to fetch it again.
    if (photo->progress >= 1) photo->progress = 0;  // the file went away
    if (photo->progress > 0) return;                // a download is under way
    // Marks the download as started before the first report arrives, so a second tap returns at
    // the test above. The value is just large enough to make the ring visible.
    photo->progress = 0.01f;
    updateFreePhotoTile(row);
    std::weak_ptr<HomeViewController> weak = self(*this);
    // Finds the photo's current position by object identity. The tapped row is not reused in the
    // callbacks, since the list could differ by the time they run. The result is empty when the
    // screen or the photo is gone.
    auto find = [weak, photo]() -> std::optional<size_t> {
        auto home = weak.lock();
        if (!home) return std::nullopt;
        for (size_t i = 0; i < home->arrayFreePhotos.size(); ++i)
            if (home->arrayFreePhotos[i] == photo) return i;
        return std::nullopt;
    };
    FreePhotoService::download(
        photo->name, photo->imageURL.value_or(""),
        [weak, photo, find](double fraction) {
            // The lower bound keeps a report of 0 from looking like an idle photo, which would
            // hide the ring and let another tap start a second download.
            photo->progress = std::max(0.01f, float(fraction));
            auto home = weak.lock();
            if (auto at = find(); home && at) home->updateFreePhotoTile(*at);
        },
        [weak, photo, find](graphics::ImagePtr picture) {
            // The photo is held strongly by this closure, so its state is settled even without a
            // screen. A failure puts it back to 0, and the next tap tries again.
            photo->progress = picture ? 1 : 0;
            auto home = weak.lock();
            if (!home) return;
            // The tile is brought up to date before the result is handled, so the ring is gone on
            // success and on failure alike. If the photo has left the list, this step is skipped
            // but the picture still opens.
            if (auto at = find()) home->updateFreePhotoTile(*at);
            if (!picture) return ui::Toast::show(kError);
            home->openEditor(picture);
        });
}

// Shared by saved and freshly downloaded photos. If there is no editor or no navigation
// controller, nothing is pushed.
void HomeViewController::openEditor(const graphics::ImagePtr& picture) {
    auto editor = HomeEditorOpening::freePhotoEditor(picture);
    if (auto* navigation = mainNavigation(); editor && navigation) navigation->pushViewController(editor, true);
}

// ---- Colour backgrounds

void HomeViewController::colorTapped(size_t row) {
    // Also covers the placeholder tiles, which can be tapped while the colour list is empty.
    if (row >= arrayColors.size()) return;
    foundation::logLine("Home: colour background " + std::to_string(row));
    openColorCanvas(arrayColors[row]);
}

// Called for a colour chosen in the picker that the section header opens. It joins the same path
// as a tapped colour tile.
void HomeViewController::colorPicked(const graphics::Color& color, ColorPickerViewController&) {
    openColorCanvas(color);
}

// Both colour paths end here, with a free collage canvas in the given colour. As with photos, a
// missing editor or navigation controller means no push.
void HomeViewController::openColorCanvas(const graphics::Color& color) {
    auto editor = CollageEditorEntry::freeCollageWithColor(color);
    if (auto* navigation = mainNavigation(); editor && navigation) navigation->pushViewController(editor, true);
}

// ---- Headers and the trending list

void HomeViewController::sectionHeaderView(HomeHeaderFooterView&, long section) {
    // Free photos lead to the search screen and colours to the picker. The tool sections have a
    // header button without a title, and a tap there has no effect.
    if (section == FreePhotos) {
        auto search = ui::ScreenFactory::instantiate("Home", "SearchUnSplashViewController");
        if (auto* navigation = mainNavigation(); search && navigation) navigation->pushViewController(search, true);
    } else if (section == ColorBackgrounds) {
        // Passes this screen along with the request, and the choice comes back through
        // colorPicked().
        ColorPickerViewController::showColorPicker(self(*this), 0, AppDelegate::shared()->tabBarController);
    }
}

// Replaces arrTemplate as a whole when a list arrives and leaves it as it was on failure. No strip
// is reloaded, because none of the four sections reads this list.
void HomeViewController::getTrendingTemplate() {
    std::weak_ptr<HomeViewController> weak = self(*this);
    TrendingTemplates::request([weak](std::optional<TrendingTemplates::List> list) {
        auto home = weak.lock();
        if (home && list) home->arrTemplate = std::move(*list);
    });
}

}  // namespace velta
