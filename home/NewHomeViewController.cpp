/*
 * Builds a home screen as a table of five sections, each a single row holding a strip of tiles.
 * The rows and headers are made once when the view loads and are then found by section number,
 * while each strip carries its section in its tag, so one set of strip methods serves them all. A
 * tap on a tool tile goes to the tool launcher or the tools sheet, and a tap on a colour opens an
 * editor on that colour. Two network monitors share one online flag, which drives the warning
 * label and decides whether templates are requested at load.
 */
#include "home/NewHomeViewController.h"

#include "app/AppDelegate.h"
#include "app/AppPictures.h"
#include "app/DeviceInterfaceIdiom.h"
#include "kit/CollageEditorEntry.h"
#include "home/QuickImageToolsViewController.h"
#include "home/TrendingTemplates.h"
#include "home/WhatsNewSheet.h"
#include "input/PickerDismissal.h"
#include "kit/BannerCollectionViewCell.h"
#include "kit/ColorPickerViewController.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PercentEncoding.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/TextCase.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/FlowLayout.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/ScreenFactory.h"
#include "platform/ui/Window.h"

namespace velta {

VELTA_REGISTER_SCREEN("Home", "NewHomeViewController", NewHomeViewController);

namespace {

// Each strip dequeues under one id of its own, so a cell is reused only within the same kind of
// tile. The colour tiles rely on this, because they hide their image view and nothing shows it
// again.
constexpr const char* kMainCell = "cell1";
constexpr const char* kSubCell = "cell2";
constexpr const char* kTemplateCell = "cell4";
constexpr const char* kNewHomeFreePhotoCell = "cell5";
constexpr const char* kNewHomeColorCell = "cellColor";

// The cast needs no check because the argument already has the target type. The screen must be
// owned by a shared_ptr when this runs, so it can't be used in the constructor or destructor.
std::shared_ptr<NewHomeViewController> self(NewHomeViewController& screen) {
    return std::static_pointer_cast<NewHomeViewController>(screen.shared_from_this());
}

// The width of one strip item for 3.2 (templates) or 3.5 (the others) items a row.
double stripItem(double width, double perRow) { return (width - 30 - (perRow - 1) * 10) / perRow; }

}  // namespace

// The monitors are created in checkReachbility, so both pointers are still null if the view never
// loaded. Removing the observers keeps a monitor that outlives the screen from holding on to dead
// callbacks.
NewHomeViewController::~NewHomeViewController() {
    if (hostReachability_) hostReachability_->removeObserver(hostToken_);
    if (internetReachability_) internetReachability_->removeObserver(internetToken_);
}

// ---- Layout and life cycle

void NewHomeViewController::loadView() {
    const auto size = ui::Window::defaultScreenSize();
    const double top = foundation::Device::current().safeAreaInsets.top;
    auto root = std::make_shared<ui::View>(foundation::Rect{{0, 0}, size});
    root->setBackgroundColor(graphics::Color::white(0.96));
    // The title ends 5 points before the leftmost button: 15 + (width - 184) = width - 169, and
    // Store starts at width - 164. Moving or adding a button means changing this width too.
    lblTitle = std::make_shared<ui::Label>(foundation::Rect{15, top, size.width - 184, 44});
    lblTitle->setFont(graphics::Font("CircularStd-Black", 28));
    root->addSubview(lblTitle);
    // The three 50-point buttons are placed from the right edge with gaps of 4: Store at width -
    // 164, Settings at width - 110 and New at width - 56, which leaves 6 at the edge.
    btnSetting = std::make_shared<ui::Button>(foundation::Rect{size.width - 110, top, 50, 44});
    btnSetting->setTitle("Settings");
    btnSetting->setTitleFont(graphics::Font::systemFont(12));  // the word fits the button
    btnSetting->setAccessibilityLabel("Settings");
    btnNotification = std::make_shared<ui::Button>(foundation::Rect{size.width - 56, top, 50, 44});
    btnNotification->setTitle("New");
    btnNotification->setAccessibilityLabel("What's New");
    btnStore = std::make_shared<ui::Button>(foundation::Rect{size.width - 164, top, 50, 44});
    btnStore->setTitle("Store");
    btnStore->setAccessibilityLabel("Store");
    btnStore->setTag(WhatsNewSheet::kLatestUpdate);
    for (const auto& button : {btnSetting, btnNotification, btnStore}) {
        button->setTitleColor(graphics::Color::white(0.1));
        // The left margin stretches, so the buttons keep their distance from the right edge when
        // the root view changes width.
        button->setAutoresizingMask(ui::FlexibleLeftMargin);
        root->addSubview(button);
    }
    lblNoInternetConnection = std::make_shared<ui::Label>(foundation::Rect{0, top + 44, size.width, 24});
    lblNoInternetConnection->setText("No Internet Connection");
    lblNoInternetConnection->setTextAlignment(graphics::TextAlignment::Center);
    lblNoInternetConnection->setBackgroundColor(graphics::Color::rgba(0.9, 0.2, 0.2));
    lblNoInternetConnection->setTextColor(graphics::Color::whiteColor());
    // The 68 is the 44-point title bar plus the 24-point warning label. That space stays reserved
    // while the label is hidden, so the table doesn't jump when the connection comes or goes.
    tblView = std::make_shared<ui::TableView>(foundation::Rect{0, top + 68, size.width, size.height - top - 68});
    tblView->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
    tblView->setBackgroundColor(graphics::Color::clear());
    root->addSubview(tblView);
    root->addSubview(lblNoInternetConnection);
    setView(root);
}

// The order matters: the network state is read before the template request depends on it, and the
// lists, rows and headers are filled before the table gets its data source. The callbacks capture
// a weak pointer, because this screen owns the launcher and the buttons, and a strong one would
// keep them all alive in a cycle.
void NewHomeViewController::viewDidLoad() {
    auto me = self(*this);
    std::weak_ptr<NewHomeViewController> weak = me;
    launcher_ = HomeToolLauncher::create(
        [weak]() -> ui::NavigationController* {
            auto home = weak.lock();
            return home ? home->mainNavigation() : nullptr;
        },
        // The screen goes on first; then the picker goes.
        [weak](const std::shared_ptr<ui::ViewController>& picker, const std::shared_ptr<ui::ViewController>& screen) {
            // Only the push depends on the home screen, the stack and the new screen being there.
            // The picker is dismissed in every case, so a failed launch doesn't leave it open.
            auto home = weak.lock();
            if (auto* navigation = home ? home->mainNavigation() : nullptr; navigation && screen)
                navigation->pushViewController(screen, true);
            dismissMediaPicker(picker, nullptr);
        });
    btnSetting->addTarget(ui::TouchUpInside, [weak](ui::Control&, ui::ControlEvent) {
        auto home = weak.lock();
        auto settings = ui::ScreenFactory::instantiate("Extra", "NewSettingsViewController");
        auto* navigation = home ? home->mainNavigation() : nullptr;
        if (!settings || !navigation) return;
        // Settings gets a navigation controller of its own, with the bar hidden, so it is
        // presented over the current screen with a separate stack instead of being pushed onto the
        // main one.
        auto wrapper = std::make_shared<ui::NavigationController>(settings);
        wrapper->setNavigationBarHidden(true);
        wrapper->setModalPresentationStyle(ui::ModalPresentationStyle::OverCurrentContext);
        navigation->present(wrapper, false);
    });
    btnNotification->addTarget(ui::TouchUpInside, [weak](ui::Control& sender, ui::ControlEvent) {
        auto home = weak.lock();
        if (home) home->notificationClick(sender);
    });
    btnStore->addTarget(ui::TouchUpInside, [weak](ui::Control& sender, ui::ControlEvent) {
        if (auto home = weak.lock()) home->storeClick(sender);
    });
    WhatsNewSheet::showBadgeIfUnseen(*btnStore);
    // This sets isInternetAvailable before it returns, which the test at the end of this method
    // relies on.
    checkReachbility();
    // These titles are read by section number, so their order must match the Section values.
    arraySection = {"Main", "Sub", "Story Template", "Free Photos", "Color Backgrounds"};
    arrayMain = HomeToolRoutes::secondHomeMain();
    arraySub = HomeToolRoutes::secondHomeSub();
    arrayColors = AppDelegate::shared()->getAllColor();
    // Rows and headers are appended for every section, without skipping, because their index in
    // rows_ and headers_ is used as the section number everywhere else.
    for (int section = 0; section < kSectionCount; ++section) {
        auto row = std::make_shared<HomeTableViewCell>(foundation::Rect{0, 0, tblView->bounds().width(), 120});
        row->setBackgroundColor(section <= Sub ? graphics::Color::clear() : graphics::Color::whiteColor());
        // The strip callbacks subtract kStripTag from this tag to learn which section is asking,
        // so a strip with another tag would show no items.
        row->cvSub->setTag(kStripTag + section);
        for (const char* id : {kMainCell, kSubCell, kTemplateCell, kNewHomeFreePhotoCell, kNewHomeColorCell})
            row->cvSub->registerCellClass<BannerCollectionViewCell>(id);
        if (auto layout = std::dynamic_pointer_cast<ui::FlowLayout>(row->cvSub->collectionViewLayout())) {
            // sizeForItem and heightForRow count on these values. Main uses 7 + 7 at the sides and
            // two gaps of 2, Sub has none, and the others use 15 + 15 with gaps of 10. Change them
            // together or the tiles no longer fit.
            const double inset = section == Main ? 7 : section == Sub ? 0 : 15;
            const double spacing = section == Main ? 2 : section == Sub ? 0 : 10;
            layout->setSectionInset({0, inset, 0, inset});
            layout->setMinimumLineSpacing(spacing);
            layout->setMinimumInteritemSpacing(spacing);
        }
        // Sub is drawn as a white rounded card inset from the table. heightForRow allows for these
        // margins: 24 is the left and right pair, and 10 is the top and bottom pair.
        if (section == Sub) {
            row->conMarginTop->setConstant(5);
            row->conMarginBottom->setConstant(5);
            row->conMarginLeft->setConstant(12);
            row->conMarginRight->setConstant(12);
            row->viewBg->setBackgroundColor(graphics::Color::whiteColor());
            row->viewBg->setCornerRadius(10);
        }
        row->cvSub->setDataSource(me);
        row->cvSub->setDelegate(me);
        rows_.push_back(row);
        auto header = std::make_shared<HomeHeaderFooterView>(foundation::Rect{0, 0, tblView->bounds().width(), 80});
        header->section = section;
        header->delegate = me;
        header->lblTitle->setText(foundation::capitalized(arraySection[size_t(section)]));
        header->lblTitle->setFont(graphics::Font("CircularStd-Black", isPad() ? 24 : 20));
        // Main and Sub get an empty button title. Their headers are built only to keep the indexes
        // in step, since viewForHeader gives those sections a blank view.
        const char* button = section == StoryTemplate || section == FreePhotos ? "See All"
                             : section == ColorBackgrounds                   ? "Picker"
                                                                             : "";
        header->btnSettings->setTitle(button);
        header->btnSettings->setAccessibilityLabel(button);
        header->btnSettings->setTitleFont(graphics::Font("CircularStd-Book", isPad() ? 22 : 14));
        header->btnSettings->setTitleColor(graphics::Color::white(HomeHeaderFooterView::kMoreTitleGrey));
        header->seperatorLine->setHidden(section == StoryTemplate);
        headers_.push_back(header);
    }
    tblView->setDataSource(me);
    tblView->setDelegate(me);
    // The request is skipped when offline, and the strip then shows its placeholder tiles.
    if (isInternetAvailable && arrTemplate.empty()) getTrendingTemplate();
}

void NewHomeViewController::viewWillAppear(bool) {
    ui::ProgressHUD::dismiss();
    lblTitle->setText("VELTA");
    // The strip lookup gives null while no rows exist, so the reload is skipped in that case.
    if (auto strip = this->strip(Sub)) strip->reloadData();
}

// Prefers the stack that holds the tab bar controller and falls back to the one this screen is in.
// The result can be null when neither exists, so test it before pushing or presenting.
ui::NavigationController* NewHomeViewController::mainNavigation() {
    if (auto home = AppDelegate::shared()->tabBarController)
        if (auto* navigation = home->navigationController()) return navigation;
    return navigationController();
}

std::shared_ptr<ui::CollectionView> NewHomeViewController::strip(Section section) const {
    // The cast turns a negative section into a huge number, so this single comparison rejects both
    // ends of the range. It also gives null before viewDidLoad has filled rows_.
    return size_t(section) < rows_.size() ? rows_[size_t(section)]->cvSub : nullptr;
}

// ---- Network monitors

void NewHomeViewController::checkReachbility() {
    // One monitor watches a named host and the other the connection in general. Both report to the
    // same observer, so the flag holds whichever usable status came last.
    std::weak_ptr<NewHomeViewController> weak = self(*this);
    auto observer = [weak](net::Reachability&, net::ReachabilityStatus status) {
        if (auto me = weak.lock()) me->reachabilityChanged(status);
    };
    hostReachability_ =
        net::Reachability::forHost(foundation::Settings::text("reachabilityHost").value_or("www.debian.org"));
    // The observer is added before the notifier starts, so an early change isn't missed. The token
    // is kept because the destructor needs it to unregister.
    hostToken_ = hostReachability_->addObserver(observer);
    hostReachability_->startNotifier();
    internetReachability_ = net::Reachability::forInternetConnection();
    internetToken_ = internetReachability_->addObserver(observer);
    internetReachability_->startNotifier();
    // The flag and the label are set from the current states at once, without waiting for a
    // change. The general connection is read second, so it decides the starting value when the two
    // disagree.
    reachabilityChanged(hostReachability_->currentStatus());
    reachabilityChanged(internetReachability_->currentStatus());
}

void NewHomeViewController::reachabilityChanged(net::ReachabilityStatus status) {
    // A status other than these three leaves the flag as it was; the label is refreshed either
    // way.
    if (status == net::ReachabilityStatus::NotReachable) isInternetAvailable = false;
    if (status == net::ReachabilityStatus::ReachableViaWiFi || status == net::ReachabilityStatus::ReachableViaWWAN)
        isInternetAvailable = true;
    lblNoInternetConnection->setHidden(isInternetAvailable);
}

// ---- Trending templates

void NewHomeViewController::getTrendingTemplate() {
    std::weak_ptr<NewHomeViewController> weak = self(*this);
    TrendingTemplates::request([weak](std::optional<TrendingTemplates::List> list) {
        auto home = weak.lock();
        if (!home || !list) return;  // a failed transfer leaves the strip as it is
        // A list that arrives empty is still stored, and the strip then goes back to placeholders.
        // The table row is reloaded as well as the strip because its height depends on the first
        // template's shape.
        home->arrTemplate = std::move(*list);
        home->tblView->reloadRows({{StoryTemplate, 0}});
        if (auto strip = home->strip(StoryTemplate)) strip->reloadData();
    });
}

double NewHomeViewController::templateRatio(size_t item) const {
    // An index past the end, as with placeholders, passes null, so heightRatio picks the shape for
    // a tile without a template.
    return TrendingTemplates::heightRatio(item < arrTemplate.size() ? arrTemplate[item].get() : nullptr);
}

// ---- Table

std::shared_ptr<ui::TableViewCell> NewHomeViewController::cellForRow(ui::TableView&, ui::IndexPath path) {
    if (path.section < 0 || size_t(path.section) >= rows_.size()) return nullptr;
    // Rows are the ones built in viewDidLoad, not dequeued, so each section keeps one strip for
    // the life of the screen. The reload makes it pick up the current lists.
    auto row = rows_[size_t(path.section)];
    row->cvSub->reloadData();
    return row;
}

std::optional<double> NewHomeViewController::heightForRow(ui::TableView& table, ui::IndexPath path) {
    // These heights must agree with sizeForItem. For a table 390 wide, Main gives (390 - 18) / 3 =
    // 124, and Sub gives 366 / 4 + 10 = 101.5, which is a 91.5 tile plus the card's margins.
    const double w = table.bounds().width();
    switch (path.section) {
        case Main: return (w - 18) / 3;
        case Sub: return (w - 24) / 4 + 10;
        // The first template sets the height of the whole row. At width 390 a tile is (390 - 30 -
        // 22) / 3.2, about 105.6 wide, so a ratio of 1.5 gives about 188.4 with the extra 30.
        case StoryTemplate: return stripItem(w, 3.2) * templateRatio(0) + 30;
        default: return stripItem(w, 3.5);
    }
}

std::optional<double> NewHomeViewController::heightForHeader(ui::TableView&, int section) {
    return section <= Sub ? 1 : 80;
}

std::optional<double> NewHomeViewController::heightForFooter(ui::TableView&, int section) {
    return section == ColorBackgrounds ? 50 : 15;
}

std::shared_ptr<ui::View> NewHomeViewController::viewForHeader(ui::TableView&, int section) {
    // Pairs with the 1-point height from heightForHeader, so the first two sections show no title.
    if (section <= Sub) return std::make_shared<ui::View>(foundation::Rect{0, 0, 1, 1});
    return section >= 0 && size_t(section) < headers_.size() ? headers_[size_t(section)] : nullptr;
}

// ---- Strips

int NewHomeViewController::numberOfItems(ui::CollectionView& view, int) {
    switch (view.tag() - kStripTag) {
        case Main: return int(arrayMain.size());
        case Sub: return int(arraySub.size());
        // Until templates arrive the strip shows a fixed number of placeholders, so its section
        // isn't blank. Free photos are placeholders at all times on this screen.
        case StoryTemplate: return arrTemplate.empty() ? kTemplatePlaceholders : int(arrTemplate.size());
        case FreePhotos: return kFreePhotoPlaceholders;
        case ColorBackgrounds: return int(arrayColors.size());
        default: return 0;
    }
}

std::shared_ptr<ui::CollectionViewCell> NewHomeViewController::tileCell(ui::CollectionView& view, ui::IndexPath path,
                                                                        bool sub) {
    auto cell = std::dynamic_pointer_cast<BannerCollectionViewCell>(
        view.dequeueReusableCell(sub ? kSubCell : kMainCell, path));
    const auto& list = sub ? arraySub : arrayMain;
    // An index outside the list returns the cell unfilled. A null cell, when the dequeued one is
    // of another class, is passed on as it is.
    if (!cell || path.item < 0 || size_t(path.item) >= list.size()) return cell;
    const auto& route = list[size_t(path.item)];
    cell->lblTitle->setText(foundation::capitalized(route.tile));
    cell->lblTitle->setFont(graphics::Font("CircularStd-Bold", isPad() ? (sub ? 20 : 24) : 12));
    cell->setAccessibilityLabel(foundation::capitalized(route.tile));
    cell->imageVwBg->setImage(AppPictures::named(route.image, foundation::Device::current().scale));
    cell->imageVwBg->setBackgroundColor(route.color);
    cell->imageVwBg->setCornerRadius(10);
    cell->imageVwBg->setClipsToBounds(true);
    cell->lblUpdateCount->setHidden(true);
    return cell;
}

std::shared_ptr<ui::CollectionViewCell> NewHomeViewController::cellForItem(ui::CollectionView& view,
                                                                           ui::IndexPath path) {
    const int section = view.tag() - kStripTag;
    if (section == Main || section == Sub) return tileCell(view, path, section == Sub);
    const double scale = foundation::Device::current().scale;
    const char* id = section == StoryTemplate ? kTemplateCell : section == FreePhotos ? kNewHomeFreePhotoCell : kNewHomeColorCell;
    auto cell = std::dynamic_pointer_cast<BannerCollectionViewCell>(view.dequeueReusableCell(id, path));
    if (!cell || path.item < 0) return cell;
    cell->setCornerRadius(10);
    cell->setClipsToBounds(true);
    if (section == ColorBackgrounds && size_t(path.item) < arrayColors.size()) {
        cell->setBackgroundColor(arrayColors[size_t(path.item)]);
        cell->setAccessibilityLabel("Color " + std::to_string(path.item));
        // The image view would cover the cell's own background, which is what shows the colour
        // here.
        cell->imageVwBg->setHidden(true);
        return cell;
    }
    auto placeholder = AppPictures::named("TavorinThumb", scale);
    if (section == StoryTemplate && size_t(path.item) < arrTemplate.size()) {
        const auto& item = arrTemplate[size_t(path.item)];
        cell->lblTitle->setText(item->name);
        cell->setAccessibilityLabel(item->name);
        // The old picture is cleared first, because a reused cell may still hold another
        // template's image. The path is percent-encoded so that characters not allowed in a URL,
        // such as spaces, don't break the load.
        cell->imageVwBg->setImage(nullptr);
        cell->imageVwBg->setImageWithURL(foundation::percentEncodeQuery(item->imagePath), placeholder);
        return cell;
    }
    // Reached by free photos and by templates that haven't arrived. The title is emptied because a
    // reused cell may still carry a template's name.
    cell->lblTitle->setText("");
    cell->imageVwBg->setImage(placeholder);
    return cell;
}

std::optional<foundation::Size> NewHomeViewController::sizeForItem(ui::CollectionView& view,
                                                                   ui::CollectionViewLayout&, ui::IndexPath path) {
    // This is the strip's own width, not the table's. With the table at 390 the Sub strip is 366
    // wide inside its margins, so four tiles of 91.5 fill it exactly.
    const double w = view.bounds().width();
    switch (view.tag() - kStripTag) {
        case Main: {
            // At width 390 each side is 124, and 3 * 124 + 2 * 2 + 14 fills the 390 again, so
            // three tiles show without scrolling.
            const double side = (w - 7 - 7 - 2 * 2) / 3;
            return foundation::Size{side, side};
        }
        case Sub: return foundation::Size{w / 4, w / 4};
        case StoryTemplate: {
            const double width = stripItem(w, 3.2);
            // A negative item is treated as the first one, so the cast to an unsigned index can't
            // wrap around.
            return foundation::Size{width, width * templateRatio(size_t(std::max(0, path.item))) + 30};
        }
        default: {
            const double side = stripItem(w, 3.5);
            return foundation::Size{side, side};
        }
    }
}

void NewHomeViewController::didSelectItem(ui::CollectionView& view, ui::IndexPath path) {
    // Checked before the casts below, which would turn a negative index into a huge one.
    if (path.item < 0) return;
    const int section = view.tag() - kStripTag;
    if (section == Main || section == Sub) return tileTapped(Section(section), size_t(path.item));
    if (section == ColorBackgrounds && size_t(path.item) < arrayColors.size())
        openColorCanvas(arrayColors[size_t(path.item)]);
    // Story templates and free-photo placeholders open nothing.
}

// ---- Actions

void NewHomeViewController::tileTapped(Section section, size_t item) {
    // Call this only for Main or Sub: any section other than Main reads the Sub list.
    const auto& list = section == Main ? arrayMain : arraySub;
    if (item >= list.size()) return;
    const auto& route = list[item];
    // The tools sheet is opened here because it needs this screen as its delegate. Every other
    // route goes to the launcher, which comes back through the callbacks given in viewDidLoad.
    if (route.takes == ToolTakes::ToolsSheet) return quickImageTools();
    launcher_->launch(route);
}

void NewHomeViewController::quickImageTools() {
    auto sheet = std::dynamic_pointer_cast<QuickImageToolsViewController>(
        ui::ScreenFactory::instantiate("Extra", "QuickImageToolsViewController"));
    auto* navigation = mainNavigation();
    if (!sheet || !navigation) return;
    // The delegate is set before the sheet is presented, so it is in place by the time the sheet
    // can be used.
    sheet->delegate = self(*this);
    auto wrapper = std::make_shared<ui::NavigationController>(sheet);
    wrapper->setNavigationBarHidden(true);
    wrapper->setModalPresentationStyle(ui::ModalPresentationStyle::OverCurrentContext);
    navigation->present(wrapper, false);
}

void NewHomeViewController::notificationClick(ui::View& sender) { WhatsNewSheet::open(sender, mainNavigation()); }

void NewHomeViewController::storeClick(ui::View& sender) { WhatsNewSheet::open(sender, mainNavigation()); }

void NewHomeViewController::pushToViewController(const std::shared_ptr<ui::ViewController>& controller) {
    if (auto* navigation = mainNavigation(); navigation && controller) navigation->pushViewController(controller, true);
}

void NewHomeViewController::sectionHeaderView(HomeHeaderFooterView&, long section) {
    // For templates the button only logs the event and opens nothing.
    if (section == StoryTemplate) return AppDelegate::shared()->logEvent("ViewAll Trending Design");
    if (section == FreePhotos) {
        auto search = ui::ScreenFactory::instantiate("Home", "SearchUnSplashViewController");
        if (auto* navigation = mainNavigation(); search && navigation) navigation->pushViewController(search, true);
    } else if (section == ColorBackgrounds) {
        // The choice comes back through colorPicked, which opens the same canvas as a tap on a
        // colour tile.
        ColorPickerViewController::showColorPicker(self(*this), 0, AppDelegate::shared()->tabBarController);
    }
}

void NewHomeViewController::colorPicked(const graphics::Color& color, ColorPickerViewController&) {
    openColorCanvas(color);
}

void NewHomeViewController::openColorCanvas(const graphics::Color& color) {
    // Both ways of choosing a colour end here. Without an editor or a navigation stack nothing is
    // pushed and the screen stays as it is.
    auto editor = CollageEditorEntry::freeCollageWithColor(color);
    if (auto* navigation = mainNavigation(); editor && navigation) navigation->pushViewController(editor, true);
}

}  // namespace velta
