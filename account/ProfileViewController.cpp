/*
 * Shows the account header and a two-tab strip over a full-screen pager, and keeps strip and pager
 * on the same index. selectTab drives the pager, while a swipe comes back through
 * pageChangedatIndex, which updates only the strip, so the two do not call each other in a circle.
 * The pages move the header through topSapcingChanged, which writes conHeaderTop, the value the
 * header's frame is computed from. Each appearance puts the header back in place and reads the
 * account again, so a sign-in or profile edit made on another screen shows on return.
 */
#include "account/ProfileViewController.h"

#include "app/AppDelegate.h"
#include "app/SettingsActions.h"
#include "app/DeviceInterfaceIdiom.h"
#include "kit/FilterCategoryCollectionViewCell.h"
#include "model/User.h"
#include "platform/foundation/Device.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenFactory.h"
#include "platform/ui/Window.h"
#include "templates/catalogue/TemplateCategoryStrip.h"

namespace velta {

VELTA_REGISTER_SCREEN("Extra", "ProfileViewController", ProfileViewController);

namespace {

constexpr double kHeaderHeight = 190, kTabsHeight = 50, kPhotoSize = 64;

}  // namespace

// ---- Layout and life cycle

void ProfileViewController::loadView() {
    const auto size = ui::Window::defaultScreenSize();
    const double top = foundation::Device::current().safeAreaInsets.top;
    auto root = std::make_shared<ui::View>(foundation::Rect{{0, 0}, size});
    root->setBackgroundColor(graphics::Color::whiteColor());
    // The pager takes the whole screen and is added before the header, so the pages run beneath
    // the header and fill the space it leaves when it moves up.
    viewPages = std::make_shared<ui::View>(foundation::Rect{{0, 0}, size});
    viewPages->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
    root->addSubview(viewPages);

    // The header grows by the safe area: with a top inset of 47 it is 237 high, the tabs start at
    // 237 - 50 - 1 = 186 and the separator lies at 236.
    const double height = top + kHeaderHeight;
    viewHeader = std::make_shared<ui::View>(foundation::Rect{0, 0, size.width, height});
    auto constant = conHeaderTop;
    // The rule reads the constant each time it runs, so moving the header takes a new constant and
    // a layout pass. It captures the constant rather than the screen, which keeps the header from
    // owning its own controller.
    viewHeader->setFrameRule([constant, height](foundation::Size s) {
        return foundation::Rect{0, constant->constant(), s.width, height};
    });
    conHeaderTop->affects(viewHeader);
    root->addSubview(viewHeader);
    lblTitle = std::make_shared<ui::Label>(foundation::Rect{20, top, size.width - 140, 48});
    btnSettings = std::make_shared<ui::Button>(foundation::Rect{size.width - 110, top, 100, 48});
    btnSettings->setTitle("Settings");
    imageViewProfile = std::make_shared<ui::ImageView>(foundation::Rect{20, top + 58, kPhotoSize, kPhotoSize});
    imageViewProfile->setCornerRadius(kPhotoSize / 2);
    imageViewProfile->setClipsToBounds(true);
    imageViewProfile->setAccessibilityLabel("Profile Photo");
    // Name and account button start right of the photo, at 20 + 64 + 14 = 98.
    lblName = std::make_shared<ui::Label>(foundation::Rect{20 + kPhotoSize + 14, top + 58, size.width - 200, 32});
    btnAccount = std::make_shared<ui::Button>(foundation::Rect{20 + kPhotoSize + 14, top + 92, 140, 30});
    btnAccount->setTitle("Account");
    for (const auto& button : {btnSettings, btnAccount}) button->setTitleColor(graphics::Color::black());
    collectionViewType = TemplateCategoryStrip::make();
    collectionViewType->setFrame({0, height - kTabsHeight - 1, size.width, kTabsHeight});
    viewHeaderSeperator = std::make_shared<ui::View>(foundation::Rect{0, height - 1, size.width, 1});
    viewHeaderSeperator->setBackgroundColor(graphics::Color::white(0.85));
    for (const auto& v : std::vector<ui::ViewPtr>{lblTitle, btnSettings, imageViewProfile, lblName, btnAccount,
                                                  collectionViewType, viewHeaderSeperator})
        viewHeader->addSubview(v);
    setView(root);
}

void ProfileViewController::viewDidLoad() {
    auto me = std::static_pointer_cast<ProfileViewController>(shared_from_this());
    // The buttons belong to the screen's own view, so their handlers hold the screen weakly to
    // avoid a cycle.
    std::weak_ptr<ProfileViewController> weak = me;
    if (auto* navigation = navigationController()) navigation->setNavigationBarHidden(true);
    view()->layoutIfNeeded();
    lblTitle->setText("Profile");
    lblTitle->setFont(graphics::Font("CircularStd-Black", 32));
    // The titles must be in the pager's page order, drafts then scheduled posts, because one index
    // serves both. They are set before reloadData, as the cells and their sizes are read from this
    // list.
    arrayType = {"Project", "Scheduled Post"};
    collectionViewType->setDataSource(me);
    collectionViewType->setDelegate(me);
    collectionViewType->reloadData();
    btnAccount->addTarget(ui::TouchUpInside, [weak](ui::Control&, ui::ControlEvent) {
        if (auto s = weak.lock()) s->signUp();
    });
    btnSettings->addTarget(ui::TouchUpInside, [weak](ui::Control&, ui::ControlEvent) {
        if (auto s = weak.lock()) s->settingsClick();
    });
    auto pager = std::make_shared<ProfilePageViewController>();
    // The pager is prepared before it is embedded: it copies the header height and the delegate
    // into its pages when its view loads, and later changes would not reach them.
    prepareForSegue(kEmbedSegue, pager);
    embed(pager, viewPages.get());
}

void ProfileViewController::prepareForSegue(const std::string& identifier,
                                            const std::shared_ptr<ui::ViewController>& destination) {
    if (identifier != kEmbedSegue) return;
    pageViewController = std::dynamic_pointer_cast<ProfilePageViewController>(destination);
    if (!pageViewController) return;
    pageViewController->profilDelegate = std::static_pointer_cast<ProfileViewController>(shared_from_this());
    // The pages get the header height without the safe area: 237 less an inset of 47 gives 190.
    // viewHeader must already exist, which loadView sees to.
    pageViewController->heightViewHeader = viewHeader->bounds().height() - foundation::Device::current().safeAreaInsets.top;
}

void ProfileViewController::viewWillAppear(bool) {
    viewHeader->setBackgroundColor(graphics::Color::whiteColor());
    viewHeaderSeperator->setHidden(false);
    // A page may have pushed the header up before the screen was left, so it starts again at its
    // full height.
    conHeaderTop->setConstant(0);
    view()->layoutIfNeeded();
    refreshHeader();
}

void ProfileViewController::refreshHeader() {
    auto user = AppDelegate::shared()->appUser();
    // The greeting is for guests only; an account without a name shows an empty label.
    lblName->setText(user ? user->name.value_or("") : kGuestGreeting);
    const std::string photo = user ? user->profilePicture.value_or("") : "";
    if (!photo.empty()) {
        imageViewProfile->setImageWithURL(photo);
    } else {
        // Cancelling comes first, so that a load still running for an earlier photo cannot fill
        // the view after it has been cleared.
        imageViewProfile->cancelImageLoad();
        imageViewProfile->setImage(nullptr);
    }
}

// ---- Actions

void ProfileViewController::signUp() {
    // The same button serves both states: with a stored account it opens profile editing, without
    // one the sign-up form.
    const char* identifier = AppDelegate::shared()->appUser() ? "UpdatProfileViewController" : "SignUpViewController";
    SettingsActions::pushOnMainStack(this, "User", identifier);
}

void ProfileViewController::settingsClick() { SettingsActions::pushOnMainStack(this, "Extra", "NewSettingsViewController"); }

void ProfileViewController::selectTab(size_t index) {
    if (index >= arrayType.size()) return;
    TemplateCategoryStrip::centre(*collectionViewType, index);
    // The index is stored before reloadData because cellForItem compares against it to mark the
    // chosen tab. gotoIndex also sends the header back to 0 through topSapcingChanged.
    indexSelected = index;
    if (pageViewController) pageViewController->gotoIndex(index);
    collectionViewType->reloadData();
}

// ---- Pager

void ProfileViewController::pageChangedatIndex(size_t index) {
    // This is the swipe's counterpart to selectTab: the pager has already moved, so only the strip
    // is centred and redrawn.
    if (index >= arrayType.size()) return;
    TemplateCategoryStrip::centre(*collectionViewType, index);
    indexSelected = index;
    collectionViewType->reloadData();
}

void ProfileViewController::topSapcingChanged(double constant) {
    // On iPad the header stays where it is and the pages' scrolling does not move it. Elsewhere 0
    // shows it in full, and a constant of -100 lifts it by 100.
    if (isPad()) return;
    conHeaderTop->setConstant(constant);
    view()->layoutIfNeeded();
}

// ---- Tabs

std::shared_ptr<ui::CollectionViewCell> ProfileViewController::cellForItem(ui::CollectionView& view, ui::IndexPath path) {
    auto cell = std::dynamic_pointer_cast<FilterCategoryCollectionViewCell>(view.dequeueReusableCell("cell", path));
    // A path outside the titles returns the cell undressed, and a failed dequeue or cast returns
    // null; neither reads past arrayType.
    if (!cell || path.item < 0 || size_t(path.item) >= arrayType.size()) return cell;
    TemplateCategoryStrip::dress(*cell, arrayType[size_t(path.item)], size_t(path.item) == indexSelected,
                                 graphics::Font("CircularStd-Book", 18));
    cell->setAccessibilityLabel(arrayType[size_t(path.item)]);
    return cell;
}

std::optional<foundation::Size> ProfileViewController::sizeForItem(ui::CollectionView& view, ui::CollectionViewLayout&,
                                                                   ui::IndexPath path) {
    // With no title for the path there is nothing to measure, so no size is given; otherwise the
    // width follows the title and the height follows the strip.
    if (path.item < 0 || size_t(path.item) >= arrayType.size()) return std::nullopt;
    return foundation::Size{TemplateCategoryStrip::itemWidth(arrayType[size_t(path.item)]),
                            TemplateCategoryStrip::itemHeight(view)};
}

}  // namespace velta
