/*
 * Runs the tabbed container: a clipped content area, a bar drawn by a collection view, a round
 * home button over the bar's edge and a no-connection label. viewDidLoad makes the tab screens and
 * bar items once; after that setSelectedIndex, reached from bar taps and the home button, swaps
 * the chosen screen's view into contentView. selectedTab is shared by the bar cells,
 * appearanceChildren and reloadCurrentTab, so it must change before the views do. Two stored flags
 * put dots on Store and Design: flagNewContent sets them, and opening the tab clears them through
 * rememberCounts.
 */
#include "app/CustomTabViewController.h"

#include <string>
#include <utility>

#include "app/AppDelegate.h"
#include "app/AppPictures.h"
#include "app/CatalogueLoading.h"
#include "app/HomeClosing.h"
#include "app/NewUpdateViewController.h"
#include "app/TabItemCollectionViewCell.h"
#include "app/TabPlaceholderViewController.h"
#include "app/WhatsNewPages.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/system/Application.h"
#include "platform/ui/Animation.h"
#include "platform/ui/FlowLayout.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/ScreenFactory.h"
#include "platform/ui/Window.h"

namespace velta {

VELTA_REGISTER_SCREEN("Main", "CustomTabViewController", CustomTabViewController);

namespace {

using graphics::Color;

constexpr double kBarHeight = 60, kHomeBacking = 74, kHomeButton = 60, kLabelHeight = 30;
const Color kPink = Color::rgba(221 / 255.0, 29 / 255.0, 91 / 255.0, 1);
const Color kGrey = Color::rgba(199 / 255.0, 199 / 255.0, 204 / 255.0, 1);

struct TabScreen {
    const char* title;
    const char* icon;
    const char* storyboard;
    const char* identifier;
    const char* placeholder;  // what a stand-in says when nothing is registered
};

// Row order matters: the enumerators Projects to Profile index this table, and a row's position is
// also its item index in the bar, so the enumerators, this table and secondTitles must stay in
// step.
const std::array<TabScreen, CustomTabViewController::kTabCount> kTabs{{
    {"Projects", "tabProject", "Projects", "ProjectsViewController", "Your projects will be listed here."},
    {"Design", "tabDesign", "Template", "TemplatesViewController", "Design templates will be listed here."},
    {"Home", "tabHome", "Home", "HomeViewController", "The tabbed home screen will show here."},
    {"Store", "tabStore", "Store", "StoreViewController", "The content store will show here."},
    {"Profile", "tabUser", "Settings", "SettingsViewController", "Your profile and settings will show here."},
}};

// Tabs whose screens the app does not have yet get a placeholder under
// their names; a real screen registered under them, before or after, wins.
// Projects and Settings are built elsewhere; the store home is not
// registered, because the home screen's store button opens the store list
// for as long as nothing is registered under that name (the Store tab then
// makes its placeholder without registering it).
[[maybe_unused]] const bool placeholdersRegistered = [] {
    // Runs during static initialisation. kTabs is defined earlier in the same file, so it is ready
    // by now.
    for (const auto& tab : kTabs) {
        std::string storyboard = tab.storyboard;
        if (storyboard == "Projects" || storyboard == "Settings" || storyboard == "Store") continue;
        if (ui::ScreenFactory::isRegistered(tab.storyboard, tab.identifier)) continue;
        // The capture copies a pointer to a string literal, which lives as long as the program, so
        // the factory can run at any later time.
        ui::ScreenFactory::registerScreen(tab.storyboard, tab.identifier, [text = tab.placeholder] {
            return std::static_pointer_cast<ui::ViewController>(std::make_shared<TabPlaceholderViewController>(text));
        });
    }
    return true;
}();

// Does not return null: an unregistered name and a factory that yields nothing both end in a
// placeholder, so makeScreens can adopt the result unchecked.
std::shared_ptr<ui::ViewController> makeTabScreen(const TabScreen& tab) {
    if (ui::ScreenFactory::isRegistered(tab.storyboard, tab.identifier))
        if (auto screen = ui::ScreenFactory::instantiate(tab.storyboard, tab.identifier)) return screen;
    return std::make_shared<TabPlaceholderViewController>(tab.placeholder);
}

}  // namespace

CustomTabViewController::CustomTabViewController() = default;

CustomTabViewController::~CustomTabViewController() {
    // checkReachbility may not have run, for instance when the view was never loaded. A token
    // means something only once its reachability object exists.
    if (hostReachability_) hostReachability_->removeObserver(hostToken_);
    if (internetReachability_) internetReachability_->removeObserver(internetToken_);
}

std::shared_ptr<CustomTabViewController> CustomTabViewController::self() {
    // shared_from_this needs a shared_ptr that already owns the container, so this cannot be used
    // in the constructor.
    return std::static_pointer_cast<CustomTabViewController>(shared_from_this());
}

const std::array<const char*, CustomTabViewController::kTabCount>& CustomTabViewController::secondTitles() {
    static const std::array<const char*, kTabCount> titles{"My Project", "Template", "Home", "Store", "Profile"};
    return titles;
}

std::shared_ptr<ui::ViewController> CustomTabViewController::screenForTab(size_t index) const {
    switch (index) {
        case Projects: return projectsViewController;
        case Design: return templateViewController;
        case Home: return homeViewController;
        case Store: return storeViewController;
        case Profile: return settingsViewController;
        // kNone ends here before the first selection, and callers that pass selectedTab test for
        // the null.
        default: return nullptr;
    }
}

// ---- Loading

void CustomTabViewController::loadView() {
    auto size = ui::Window::defaultScreenSize();
    auto root = std::make_shared<ui::View>(foundation::Rect{{0, 0}, size});
    root->setBackgroundColor(Color::whiteColor());
    double bottomInset = foundation::Device::current().safeAreaInsets.bottom;
    // On a screen 844 points high with a bottom inset of 34, barTop is 844 - 34 - 60 = 750. The
    // content takes 0 to 750 and the bar view 750 to 844; the collection view fills its upper 60
    // points, leaving plain white in the inset.
    double barTop = size.height - bottomInset - kBarHeight;

    contentView = std::make_shared<ui::View>(foundation::Rect{0, 0, size.width, barTop});
    contentView->setClipsToBounds(true);
    root->addSubview(contentView);

    auto bar = std::make_shared<ui::View>(foundation::Rect{0, barTop, size.width, size.height - barTop});
    bar->setBackgroundColor(Color::whiteColor());
    root->addSubview(bar);
    auto layout = std::make_shared<ui::FlowLayout>();
    layout->setScrollDirection(ui::ScrollDirection::Horizontal);
    layout->setMinimumLineSpacing(0);
    layout->setMinimumInteritemSpacing(0);
    collectionView = std::make_shared<ui::CollectionView>(foundation::Rect{0, 0, size.width, kBarHeight}, layout);
    collectionView->setBackgroundColor(Color::clear());
    collectionView->setScrollEnabled(false);
    collectionView->registerCellClass<TabItemCollectionViewCell>("cell");
    bar->addSubview(collectionView);

    // Centred on the bar's top edge: with barTop at 750 it spans 713 to 787. It belongs to the
    // root rather than to contentView, which would clip the lower half, and is added after the bar
    // so that it lies in front.
    btnHomeBgView = std::make_shared<ui::View>(
        foundation::Rect{(size.width - kHomeBacking) / 2, barTop - kHomeBacking / 2, kHomeBacking, kHomeBacking});
    btnHomeBgView->setBackgroundColor(Color::whiteColor());
    root->addSubview(btnHomeBgView);
    // (74 - 60) / 2 leaves 7 points of white backing around the button.
    btnHome = std::make_shared<ui::Button>(foundation::Rect{(kHomeBacking - kHomeButton) / 2,
                                                            (kHomeBacking - kHomeButton) / 2, kHomeButton, kHomeButton});
    btnHome->setBackgroundColor(kPink);
    btnHome->setTintColor(Color::whiteColor());
    btnHome->setAccessibilityLabel("Home Button");
    btnHomeBgView->addSubview(btnHome);

    // Covers the last 30 points above the bar, where it overlaps the home backing; being added
    // last keeps it in front.
    lblNoInternetConnection = std::make_shared<ui::Label>(
        foundation::Rect{0, barTop - kLabelHeight, size.width, kLabelHeight});
    lblNoInternetConnection->setBackgroundColor(Color::rgba(0.15, 0.15, 0.15, 0.9));
    lblNoInternetConnection->setTextColor(Color::whiteColor());
    lblNoInternetConnection->setFont(graphics::Font("CircularStd-Book", 13));
    lblNoInternetConnection->setTextAlignment(graphics::TextAlignment::Center);
    lblNoInternetConnection->setText(kNoInternetText);
    lblNoInternetConnection->setHidden(true);
    root->addSubview(lblNoInternetConnection);
    setView(root);
}

void CustomTabViewController::viewDidLoad() {
    auto app = AppDelegate::shared();
    app->appDocumentDirectoryManagement();
    // Sets the label's visibility straight away, so it relies on loadView having made
    // lblNoInternetConnection.
    checkReachbility();
    isFirstTime = true;
    sys::Application::shared().setStatusBarHidden(false, true);

    // Half of the 74-point width, 37, turns the square backing into a circle.
    btnHomeBgView->setCornerRadius(btnHomeBgView->bounds().width() / 2);
    btnHomeBgView->setClipsToBounds(true);
    btnHomeBgView->setBorderColor(Color::white(0.83));
    btnHomeBgView->setBorderWidth(0.5);
    btnHome->setBorderColor(Color::white(248 / 255.0));
    btnHome->setBorderWidth(3);
    // Half of kHomeButton, which makes the button a circle; change the two together.
    btnHome->setCornerRadius(30);
    btnHome->setClipsToBounds(true);
    btnHome->setImage(AppPictures::named("tabHome", foundation::Device::current().scale));
    // The container owns the button through its views, so a strong capture in the tap block would
    // form a cycle and keep both alive.
    std::weak_ptr<CustomTabViewController> weak = self();
    btnHome->addTarget(ui::TouchUpInside, [weak](ui::Control&, ui::ControlEvent) {
        if (auto me = weak.lock()) me->homeTap();
    });

    makeScreens();

    // The items are filled in before the bar gets its data source, because numberOfItems reads
    // their count. flagNewContent also takes an empty list to mean that the bar is not ready.
    arrayItems.clear();
    for (const auto& tab : kTabs) arrayItems.push_back(EditFeatures::editFeatureWithTitle(tab.title, tab.icon, 0));
    selectedTab = kNone;
    collectionView->setDataSource(std::static_pointer_cast<ui::CollectionViewDataSource>(self()));
    collectionView->setDelegate(std::static_pointer_cast<ui::CollectionViewDelegate>(self()));
    collectionView->reloadData();

    manageWhatsNew();
    if (foundation::UserDefaults::standard().integerForKey("VersionUsed") > 1) app->notification();
    // Writes the mark only if no value is stored, so an existing one keeps its value. The block
    // captures nothing and works even if the container has gone by then.
    foundation::RunLoop::main().after(kFirstTimeDelay, [] {
        auto& defaults = foundation::UserDefaults::standard();
        if (defaults.hasStoredValueForKey("isFirstTime")) return;
        defaults.setBool("isFirstTime", true);
        defaults.synchronize();
    });
}

void CustomTabViewController::makeScreens() {
    projectsViewController = makeTabScreen(kTabs[Projects]);
    templateViewController = makeTabScreen(kTabs[Design]);
    homeViewController = makeTabScreen(kTabs[Home]);
    storeViewController = makeTabScreen(kTabs[Store]);
    settingsViewController = makeTabScreen(kTabs[Profile]);
    // All the screens become children now, although only the selected one has its view in
    // contentView.
    for (size_t i = 0; i < kTabCount; ++i) addChild(screenForTab(i));
    // Loading starts here rather than when the tab is opened, so a catalogue may already be there
    // by the first visit.
    for (const auto& screen : {templateViewController, storeViewController})
        if (auto loading = std::dynamic_pointer_cast<CatalogueLoading>(screen)) loading->getData();
}

void CustomTabViewController::viewWillAppear(bool) {
    auto& application = sys::Application::shared();
    application.setStatusBarHidden(false, true);
    application.setStatusBarStyle(sys::StatusBarStyle::DarkContent);
    ui::ProgressHUD::dismiss();
}

void CustomTabViewController::viewDidAppear(bool) {
    // exchange empties the pending pages before presenting, so the next appearance, such as the
    // one after the pager closes, does not show them again.
    if (!pendingWhatsNew_.empty()) presentWhatsNew(std::exchange(pendingWhatsNew_, {}));
    if (!isFirstTime) return;
    isFirstTime = false;
    // Forgets any tab chosen before the first appearance. If that were Home, setSelectedIndex
    // would see no change and return without adding the view while the container is on screen.
    selectedTab = kNone;
    setSelectedIndex(Home);
}

// Only the tab on show appears and disappears with the container.
std::vector<std::shared_ptr<ui::ViewController>> CustomTabViewController::appearanceChildren() const {
    if (auto screen = screenForTab(selectedTab)) return {screen};
    return {};
}

// ---- Tabs

void CustomTabViewController::setSelectedIndex(size_t index) {
    if (index >= kTabCount) return;
    // Stands before the same-tab test, so tapping the current tab again still closes what lies
    // over it.
    if (index != Home) closeHomeOverlays();
    if (index == selectedTab) return;
    // Set before the views change, because adding a view starts its appearance and the container
    // reports its appearing child from selectedTab.
    selectedTab = index;
    // Iterates over a copy, since removeFromSuperview changes the list being walked.
    for (const auto& subview : std::vector<ui::ViewPtr>(contentView->subviews())) subview->removeFromSuperview();
    showScreen(index);
    rememberCounts(index);
    // The screen's view arrives with a frame of its own and is fitted to the content area here.
    if (!contentView->subviews().empty()) contentView->subviews().front()->setFrame(contentView->bounds());
    collectionView->reloadData();
}

void CustomTabViewController::closeHomeOverlays() {
    // A home screen that does not implement HomeClosing, such as the placeholder, has nothing to
    // close.
    auto closing = std::dynamic_pointer_cast<HomeClosing>(homeViewController);
    if (!closing) return;
    // The overlays sit in the container's own view, not in contentView, and are known by their
    // tag. The copy keeps the loop valid if closeHome removes one of them.
    for (const auto& subview : std::vector<ui::ViewPtr>(view()->subviews()))
        if (subview->tag() == kCloseHomeTag) closing->closeHome();
}

// Adding the view makes the screen appear (viewWillAppear) while the
// container is on screen.
void CustomTabViewController::showScreen(size_t index) {
    if (auto screen = screenForTab(index)) contentView->addSubview(screen->view());
}

void CustomTabViewController::rememberCounts(size_t index) {
    auto& defaults = foundation::UserDefaults::standard();
    auto app = AppDelegate::shared();
    if (index == Design) {
        // A list that is absent or empty leaves the stored count alone, so a catalogue that has
        // not loaded does not reset it to 0. The flag below is cleared either way, because opening
        // the tab is what counts as having seen the news.
        if (app->arrTemplate && !app->arrTemplate->empty())
            defaults.setInteger("TotalDesignCategory", int64_t(app->arrTemplate->size()));
        defaults.setBool("IsSomthingNewInTemplate", false);
    } else if (index == Store) {
        // Holds pointers to the optionals so that no list is copied; in the loop `*list` is the
        // optional and `(*list)->` reaches its vector.
        const std::pair<const std::optional<std::vector<std::shared_ptr<StickerClass>>>*, const char*> lists[] = {
            {&app->arrFonts, "TotalFont"}, {&app->arrOverlay, "TotalOverlay"}, {&app->arrBorders, "TotalBg"},
            {&app->arrFilters, "TotalFilter"}, {&app->arrStickers, "TotalSticker"}};
        for (const auto& [list, key] : lists)
            if (*list && !(*list)->empty()) defaults.setInteger(key, int64_t((*list)->size()));
        defaults.setBool("IsSomthingNewInStore", false);
    } else {
        return;
    }
    defaults.synchronize();
    // The cells read the flags from the defaults, so the dot goes only when they are built again.
    collectionView->reloadData();
}

void CustomTabViewController::homeTap() { setSelectedIndex(Home); }

// The shown screen hears viewWillAppear again.
void CustomTabViewController::reloadCurrentTab() {
    auto screen = screenForTab(selectedTab);
    if (!screen || !isVisible()) return;
    // A screen that is already showing is first told that it disappears, which keeps its appear
    // and disappear calls paired. No view is removed for this.
    if (screen->appearance() == Appearance::Appeared) {
        screen->beginAppearanceTransition(false, false);
        screen->endAppearanceTransition();
    }
    screen->beginAppearanceTransition(true, false);
    screen->endAppearanceTransition();
}

// ---- New content

void CustomTabViewController::showNewInStoreWithNumber(int64_t count) {
    flagNewContent("IsSomthingNewInStore", Store, count);
}

void CustomTabViewController::showNewInDesignWithNumber(int64_t count) {
    flagNewContent("IsSomthingNewInTemplate", Design, count);
}

void CustomTabViewController::flagNewContent(const char* key, size_t tab, int64_t count) {
    // Before viewDidLoad has filled the bar the call is dropped whole: no flag is stored and no
    // bubble follows.
    if (arrayItems.empty()) return;
    auto& defaults = foundation::UserDefaults::standard();
    defaults.setBool(key, true);
    defaults.synchronize();
    collectionView->reloadData();
    std::weak_ptr<CustomTabViewController> weak = self();
    // The bubble comes after a delay because the reload above rebuilds the cells, and cellForItem
    // hides viewSelect; an animation begun earlier could be wiped out by it.
    foundation::RunLoop::main().after(kBadgeDelay, [weak, tab, count] {
        if (auto me = weak.lock()) me->animateCount(tab, count);
    });
}

// The count bubble grows in, stays, and shrinks away.
void CustomTabViewController::animateCount(size_t tab, int64_t count) {
    auto cell = std::dynamic_pointer_cast<TabItemCollectionViewCell>(collectionView->cellForItem({0, int(tab)}));
    // Without a cell for that tab the bubble is skipped, while the dot still shows from the stored
    // flag.
    if (!cell) return;
    cell->lblSubTitle->setText(std::to_string(count));
    auto bubble = cell->viewSelect;
    // The starting state, half size at alpha 0.4, must apply at once, or the growth would have
    // nothing to start from.
    ui::performWithoutAnimation([&] {
        bubble->setHidden(false);
        bubble->setTransform(foundation::AffineTransform::scale(0.5, 0.5));
        bubble->setAlpha(0.4);
    });
    ui::animate(kBadgeGrow, [bubble] {
        bubble->setTransform(foundation::AffineTransform::identity());
        bubble->setAlpha(1);
    });
    // Queued now with a delay that covers the growth and the pause: were those 0.5 and 2 seconds,
    // shrinking would begin at 2.5. The blocks hold the bubble itself, so they need neither the
    // cell nor the container.
    ui::animate(kBadgeGrow, kBadgeGrow + kBadgeShown, ui::AnimationNone,
                [bubble] {
                    bubble->setTransform(foundation::AffineTransform::scale(0.5, 0.5));
                    bubble->setAlpha(0.2);
                },
                [bubble](bool) { bubble->setHidden(true); });
}

// ---- What's new

void CustomTabViewController::manageWhatsNew() {
    if (!WhatsNewPages::isFirstLaunchAfterUpdate()) return;
    auto pages = WhatsNewPages::entryForCurrentVersion();
    if (pages.empty()) return;
    // While loading the container is not on screen yet: the pager then
    // comes as soon as it has appeared.
    if (!isVisible()) {
        pendingWhatsNew_ = std::move(pages);
        return;
    }
    presentWhatsNew(pages);
}

void CustomTabViewController::presentWhatsNew(const foundation::PropertyList::Array& pages) {
    std::shared_ptr<ui::ViewController> presenter;
    // The pager goes over the navigation controller when there is one, otherwise over the
    // container itself.
    if (auto* navigation = navigationController()) presenter = navigation->shared_from_this();
    NewUpdateViewController::showAlertWithButtons(pages, presenter ? presenter : shared_from_this());
}

// ---- Connection

void CustomTabViewController::checkReachbility() {
    // The observer is stored in reachability objects that the container holds, so it captures
    // weakly to avoid keeping the container alive.
    std::weak_ptr<CustomTabViewController> weak = self();
    auto observer = [weak](net::Reachability&, net::ReachabilityStatus status) {
        if (auto me = weak.lock()) me->reachabilityChanged(status);
    };
    // Each notifier is made and started once; calling this method again only reads the current
    // states anew.
    if (!hostReachability_) {
        hostReachability_ = net::Reachability::forHost(
            foundation::Settings::text("reachabilityHost").value_or("www.debian.org"));
        hostToken_ = hostReachability_->addObserver(observer);
        hostReachability_->startNotifier();
    }
    if (!internetReachability_) {
        internetReachability_ = net::Reachability::forInternetConnection();
        internetToken_ = internetReachability_->addObserver(observer);
        internetReachability_->startNotifier();
    }
    // Applies the present states without waiting for a change to be reported.
    reachabilityChanged(hostReachability_->currentStatus());
    reachabilityChanged(internetReachability_->currentStatus());
}

// Both observers end here and the latest report decides. At start-up the internet state is applied
// second, so it sets the label even if the host state differs.
void CustomTabViewController::reachabilityChanged(net::ReachabilityStatus status) {
    switch (status) {
        case net::ReachabilityStatus::NotReachable:
            isInternetAvailable = false;
            lblNoInternetConnection->setHidden(false);
            break;
        case net::ReachabilityStatus::ReachableViaWiFi:
        case net::ReachabilityStatus::ReachableViaWWAN:
            isInternetAvailable = true;
            lblNoInternetConnection->setHidden(true);
            break;
    }
}

// ---- The bar

int CustomTabViewController::numberOfItems(ui::CollectionView&, int) { return int(arrayItems.size()); }

std::shared_ptr<ui::CollectionViewCell> CustomTabViewController::cellForItem(ui::CollectionView& view,
                                                                             ui::IndexPath path) {
    // The cast relies on loadView having registered TabItemCollectionViewCell under "cell".
    auto cell = std::static_pointer_cast<TabItemCollectionViewCell>(view.dequeueReusableCell("cell", path));
    size_t index = size_t(path.item);
    if (index >= arrayItems.size() || !arrayItems[index]) return cell;
    const auto& item = *arrayItems[index];
    bool selected = index == selectedTab;
    std::string title = item.strEditFeatureTitle.value_or("");
    cell->lblTitle->setText(title);
    cell->lblTitle->setFont(graphics::Font("CircularStd-Black", 10));
    cell->lblTitle->setTextColor(selected ? Color::black() : Color::rgba(0, 0, 0, 0.55));
    auto icon = AppPictures::named(item.strEditFeatureImage.value_or(""), foundation::Device::current().scale);
    // Template rendering lets the tint below colour the icon. A missing picture sets null, which
    // also clears what a reused cell showed before.
    cell->imageLogo->setImage(icon ? icon->withTemplateRendering() : nullptr);
    cell->imageLogo->setTintColor(selected ? kPink : kGrey);
    cell->tabTitle->setText(index < kTabCount ? secondTitles()[index] : "");
    cell->tabTitle->setTextColor(selected ? kPink : kGrey);
    // A reused cell may still show its count bubble, so it is hidden here and only animateCount
    // brings it back.
    cell->viewSelect->setHidden(true);
    auto& defaults = foundation::UserDefaults::standard();
    bool dot = (index == Store && defaults.boolForKey("IsSomthingNewInStore")) ||
               (index == Design && defaults.boolForKey("IsSomthingNewInTemplate"));
    // In spite of its name, viewContent is shown only as the mark for new content.
    cell->viewContent->setHidden(!dot);
    cell->setAccessibilityLabel(title);
    cell->setAccessibilityValue(selected ? "selected" : "");
    return cell;
}

void CustomTabViewController::didSelectItem(ui::CollectionView&, ui::IndexPath path) {
    AppDelegate::shared()->haptikFeedback();
    setSelectedIndex(size_t(path.item));
    // setSelectedIndex returns early for the tab already on show, so the bar is reloaded here for
    // that case too.
    collectionView->reloadData();
}

std::optional<foundation::Size> CustomTabViewController::sizeForItem(ui::CollectionView& view,
                                                                     ui::CollectionViewLayout&, ui::IndexPath) {
    // On a bar 390 points wide each cell is 390 / 5 = 78 by 60. With the zero spacings set in
    // loadView the cells fill the width exactly, which matters because the bar cannot scroll.
    return foundation::Size{view.bounds().width() / double(kTabCount), view.bounds().height()};
}

}  // namespace velta
