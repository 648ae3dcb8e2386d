/*
 * Builds the settings screen in code and keeps its header and table in step with the stored
 * account and defaults. loadView lays out the views, viewDidLoad styles and wires them, and
 * refresh, run at each appearance and after a sign-out, fills them. The static table in sections()
 * drives the rows: cellForRow draws from it, and the base class counts and performs from it
 * through screenSections(). Logout and account removal share one path, a confirming sheet followed
 * by signOut, which clears the account's leftovers before the account itself.
 */
#include "app/SettingsViewController.h"

#include "app/AppDelegate.h"
#include "app/AppPictures.h"
#include "app/BottomSheetShowing.h"
#include "app/SettingsActions.h"
#include "model/User.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/ImageCache.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenFactory.h"
#include "platform/ui/Toast.h"
#include "platform/ui/Window.h"

namespace velta {

// The storyboard and identifier pair that other code must pass to have this screen made by name,
// as signIn does for the user screens.
VELTA_REGISTER_SCREEN("Settings", "SettingsViewController", SettingsViewController);

namespace {

using Accessory = SettingsRowAccessory;
using Action = SettingsRowAction;

constexpr double kSettingsBarHeight = 44;
constexpr double kProfileHeight = 150;
constexpr double kPictureSide = 80;

// What belongs to the signed-out account goes with it: the name the
// watermarks were made of, their three pictures, and the cached profile photo.
void forgetAccount(const std::shared_ptr<User>& user) {
    // The defaults are cleared even when user is null; only the photo needs an account to name it.
    auto& defaults = foundation::UserDefaults::standard();
    for (const char* key : {"CustomWatermarkText", "CustomWatermark", "CustomWatermark2", "CustomWatermark3"})
        defaults.removeObjectForKey(key);
    defaults.synchronize();
    // The photo is cached under its address, so an account with a missing or empty address has
    // nothing to drop.
    if (user && user->profilePicture && !user->profilePicture->empty())
        net::ImageCache::shared().remove(*user->profilePicture);
}

graphics::Color background() { return graphics::Color::rgba(0.95, 0.95, 0.97); }
// The .0 keeps the division in floating point; 221 / 255 in integers would be 0 and the colour
// would turn black.
graphics::Color accent() { return graphics::Color::rgba(221 / 255.0, 29 / 255.0, 91 / 255.0); }

std::shared_ptr<ui::Button> headerButton(foundation::Rect frame, graphics::Color fill) {
    auto button = std::make_shared<ui::Button>(frame);
    button->setBackgroundColor(fill);
    // Half the height gives fully round ends: a button 30 high gets a radius of 15.
    button->setCornerRadius(frame.height() / 2);
    button->setTitleFont(graphics::Font("CircularStd-Book", 13));
    button->setTitleColor(graphics::Color::whiteColor());
    return button;
}

}  // namespace

const SettingsSections& SettingsViewController::sections() {
    // Built once, on the first call, and never changed, so references and row pointers into it
    // stay valid while a choice is pending. Fields go by position: icon, title, accessory, key,
    // action. Only switch rows carry a key. Section numbers count from the empty section 0, and
    // signOut scrolls to section 1 by number, so moving sections means changing it too.
    static const SettingsSections rows = {
        {},
        {{"settingAutosave", "AutoSave", Accessory::Switch, "AutoSave", Action::None}},
        {{"settingImageQuality", "Image Quality", Accessory::Value, "", Action::ImageQuality},
         {"settingVidoeQuality", "Video Quality", Accessory::Value, "", Action::VideoQuality},
         {"settingVidoeTransition", "Video Transition Effect", Accessory::Value, "", Action::VideoTransition}},
        {{"settingNotification", "Reminder Notification", Accessory::Switch, "ReminderToUseApp", Action::None},
         {"settingStore", "Store Management", Accessory::Disclosure, "", Action::StoreManagement},
         {"SettingsVibrate", "Vibrate/Haptic Effect", Accessory::Switch, "VibrateEffect", Action::None},
         {"settingAppIcon", "App Icon", Accessory::Disclosure, "", Action::AppIcon}},
        {{"settingRateUs", "Rate on App Store", Accessory::Disclosure, "", Action::ReviewPage},
         {"settingFeedback", "Send Feedback/Bug", Accessory::Disclosure, "", Action::FeedbackMail},
         {"settingShare", "Share With Friends", Accessory::Disclosure, "", Action::Share}},
        {{"settingTerms", "Privacy Policy", Accessory::Disclosure, "", Action::PrivacyPolicy},
         {"settingWhatsNew", "What's New", Accessory::Disclosure, "", Action::WhatsNew},
         {"settingVersion", "Version %@", Accessory::None, "", Action::None}},
    };
    return rows;
}

std::shared_ptr<SettingsViewController> SettingsViewController::self() {
    // Works only while a shared_ptr owns the screen, so it must not be called from a constructor.
    return std::static_pointer_cast<SettingsViewController>(shared_from_this());
}

// ---- Life cycle

void SettingsViewController::loadView() {
    auto size = ui::Window::defaultScreenSize();
    double top = foundation::Device::current().safeAreaInsets.top;
    auto root = std::make_shared<ui::View>(foundation::Rect{{0, 0}, size});
    root->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
    root->setBackgroundColor(background());

    backButton = std::make_shared<ui::Button>(foundation::Rect{8, top, 80, kSettingsBarHeight});
    backButton->setContentHorizontalAlignment(ui::ContentHorizontalAlignment::Left);
    root->addSubview(backButton);

    // The card is inset equally on both sides; the positions of its subviews below are relative to
    // the card, not to the screen.
    double width = size.width - 2 * SettingTableViewCell::kInset;
    profileVw = std::make_shared<ui::View>(foundation::Rect{SettingTableViewCell::kInset, top + kSettingsBarHeight, width, kProfileHeight});
    profileVw->setBackgroundColor(graphics::Color::whiteColor());
    root->addSubview(profileVw);

    imageViewProfile = std::make_shared<ui::ImageView>(foundation::Rect{16, 20, kPictureSide, kPictureSide});
    // Filling the square can make a picture that isn't square spill over its edges; the clipping
    // below cuts it to a circle of radius 40.
    imageViewProfile->setContentMode(ui::ContentMode::ScaleAspectFill);
    imageViewProfile->setCornerRadius(kPictureSide / 2);
    imageViewProfile->setClipsToBounds(true);
    profileVw->addSubview(imageViewProfile);

    // Text and buttons start at 16 + 80 + 16 = 112, right of the picture. Logout then spans 112 to
    // 192 and Delete Account starts at 200, leaving a gap of 8. Both end at 138, inside the card's
    // height of 150.
    double textLeft = 16 + kPictureSide + 16;
    lblName = std::make_shared<ui::Label>(foundation::Rect{textLeft, 14, width - textLeft - 12, 52});
    profileVw->addSubview(lblName);
    btnEditProfile = headerButton({textLeft, 70, 112, 30}, accent());
    profileVw->addSubview(btnEditProfile);
    btnLogout = headerButton({textLeft, 108, 80, 30}, graphics::Color::white(0.3));
    profileVw->addSubview(btnLogout);
    btnDeleteAccount = headerButton({textLeft + 88, 108, 126, 30}, graphics::Color::white(0.55));
    profileVw->addSubview(btnDeleteAccount);

    // The table begins 44 + 150 + 8 = 202 below the safe area's top and takes the rest of the
    // height.
    double tableTop = top + kSettingsBarHeight + kProfileHeight + 8;
    tblSetting = std::make_shared<ui::TableView>(
        foundation::Rect{0, tableTop, size.width, size.height - tableTop}, ui::TableViewStyle::Grouped);
    tblSetting->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
    tblSetting->setBackgroundColor(graphics::Color::clear());
    tblSetting->setRowHeight(kRowHeight);
    // The name must be the one cellForRow dequeues with.
    tblSetting->registerCellClass<SettingTableViewCell>("cell");
    root->addSubview(tblSetting);
    setView(root);
}

void SettingsViewController::viewDidLoad() {
    profileVw->setCornerRadius(32);
    profileVw->setClipsToBounds(true);
    lblName->setFont(graphics::Font("CircularStd-Black", 20));
    lblName->setNumberOfLines(2);
    lblName->setTextColor(graphics::Color::black());

    backButton->setTitle("Back");
    backButton->setTitleColor(graphics::Color::black());
    backButton->setTitleFont(graphics::Font("CircularStd-Book", 17));
    btnLogout->setTitle("Logout");
    btnDeleteAccount->setTitle("Delete Account");

    // The screen owns the buttons and the buttons keep these closures, so a strong pointer here
    // would form a cycle and the screen would never be freed.
    std::weak_ptr<SettingsViewController> weak = self();
    auto wire = [weak](const std::shared_ptr<ui::Button>& button, void (SettingsViewController::*action)()) {
        button->addTarget(ui::TouchUpInside, [weak, action](ui::Control&, ui::ControlEvent) {
            if (auto screen = weak.lock()) ((*screen).*action)();
        });
    };
    wire(backButton, &SettingsViewController::backAction);
    wire(btnEditProfile, &SettingsViewController::signIn);
    wire(btnLogout, &SettingsViewController::logout);
    wire(btnDeleteAccount, &SettingsViewController::deleteAccount);

    // The screen answers for its own table; this has to be in place before refresh asks the table
    // to reload.
    tblSetting->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self()));
    tblSetting->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self()));
}

// Reloading here picks up a sign-in or a profile edit made on a screen pushed over this one.
void SettingsViewController::viewWillAppear(bool) { refresh(); }

void SettingsViewController::refresh() {
    tblSetting->reloadData();
    auto user = AppDelegate::shared()->appUser();
    auto placeholder = AppPictures::named("UserThumb", foundation::Device::current().scale);
    // A null account means a guest. The same test sets the name, picture, button title and the
    // visibility of the two account buttons, so they can't disagree.
    bool signedIn = user != nullptr;
    if (signedIn) {
        lblName->setText(user->name.value_or(""));
        // The placeholder goes along with the address, which is empty for an account without a
        // picture.
        imageViewProfile->setImageWithURL(user->profilePicture.value_or(""), placeholder);
        btnEditProfile->setTitle("Edit Profile");
    } else {
        lblName->setText(kGuestGreeting);
        imageViewProfile->setImage(placeholder);
        btnEditProfile->setTitle("Get Start");
    }
    btnLogout->setHidden(!signedIn);
    btnDeleteAccount->setHidden(!signedIn);
}

// ---- Actions

void SettingsViewController::backAction() {
    if (auto* navigation = navigationController()) navigation->popViewController(true);
}

void SettingsViewController::signIn() {
    // The account is read again at the press instead of relying on the button's title. A failed
    // push is only logged, and the screen stays as it is.
    const char* identifier = AppDelegate::shared()->appUser() ? "UpdatProfileViewController" : "SigninViewController";
    SettingsActions::pushOnMainStack(this, "User", identifier);
}

void SettingsViewController::logout() { askToSignOut(kLogoutTitle, "Logout", false); }

// Differs from logout in its wording and in the closing message; the clean-up is the same.
void SettingsViewController::deleteAccount() { askToSignOut(kDeleteTitle, "Yes", true); }

void SettingsViewController::askToSignOut(const std::string& title, const std::string& confirm, bool removed) {
    auto sheet = std::dynamic_pointer_cast<BottomSheetShowing>(
        ui::ScreenFactory::instantiate("Tools", "BottomAlertViewController"));
    // Null both when the screen can't be made and when it isn't a BottomSheetShowing. Nobody is
    // signed out without having been asked.
    if (!sheet) {
        foundation::logLine("Settings: no bottom sheet to ask with");
        return;
    }
    std::weak_ptr<SettingsViewController> weak = self();
    auto yes = std::make_shared<BottomAction>();
    yes->strTitle = confirm;
    // Runs only on confirmation, perhaps after this screen has gone; in that case nothing is
    // signed out. The flag is copied, so it outlives this call.
    yes->myBlock = [weak, removed](const std::string&) {
        if (auto screen = weak.lock()) screen->signOut(removed);
    };
    auto no = std::make_shared<BottomAction>();
    // Gets no block, so declining leaves the account untouched.
    no->strTitle = "No";
    // The home screen's tab bar controller presents the sheet when there is one, otherwise this
    // screen does.
    auto from = AppDelegate::shared()->tabBarController;
    sheet->showWithButtons({yes, no}, title, std::nullopt, from ? from : self());
}

void SettingsViewController::signOut(bool removed) {
    // Must come before the account is cleared, since the cached photo is found through the
    // account's picture address.
    forgetAccount(AppDelegate::shared()->appUser());
    AppDelegate::shared()->setAppUser(nullptr);
    // Brings the first row, row 0 of section 1, back into view; the count is checked so that the
    // table is never sent to a row that doesn't exist.
    if (numberOfRows(*tblSetting, 1) > 0)
        tblSetting->scrollToItem(ui::IndexPath::forRow(0, 1), ui::ScrollPositionBottom, true);
    // Runs after the account is cleared, so the header turns to the guest greeting and the account
    // buttons hide.
    refresh();
    // Nothing is sent to the back end (it offers no deletion): say what
    // really happened.
    if (removed) ui::Toast::show(kRemovedText);
}

// ---- Table

std::shared_ptr<ui::View> SettingsViewController::viewForHeader(ui::TableView& table, int) {
    // A clear strip as high as heightForHeader's 1, standing in for the header a grouped table
    // would otherwise draw.
    auto header = std::make_shared<ui::View>(foundation::Rect{0, 0, table.bounds().width(), 1});
    header->setBackgroundColor(graphics::Color::clear());
    return header;
}

std::shared_ptr<ui::TableViewCell> SettingsViewController::cellForRow(ui::TableView& table, ui::IndexPath path) {
    auto cell = std::dynamic_pointer_cast<SettingTableViewCell>(table.dequeueReusableCell("cell", path));
    if (!cell) cell = std::make_shared<SettingTableViewCell>();
    // Neither index is checked: the path has to come from the table, whose counts are taken from
    // these same sections.
    const auto& rows = sections()[path.section];
    const auto& row = rows[path.row()];
    int count = static_cast<int>(rows.size());

    cell->setBackgroundColor(graphics::Color::clear());
    graphics::Font font("CircularStd-Book", 15);
    cell->lblTitle->setFont(font);
    cell->lblSubtitle->setFont(font);
    cell->imgView->setImage(AppPictures::named(row.icon, foundation::Device::current().scale));
    cell->lblTitle->setText(SettingsActions::rowTitle(row));
    // A reused cell still shows its earlier row, so each part is set or hidden for every row, not
    // just for the rows that use it.
    cell->lblSubtitle->setHidden(row.accessory != Accessory::Value);
    cell->lblSubtitle->setText(SettingsActions::valueText(row.action));
    cell->detailDiscloser->setHidden(row.accessory != Accessory::Disclosure);
    // Also rebinds the switch; otherwise a reused cell could go on toggling its earlier row's key.
    SettingsActions::showSwitch(*cell, row);
    // Row position and count shape the section into one card. The divider is left out under the
    // last row: with three rows that is row 2, and in a section of one it is row 0.
    cell->setContentCorners(SettingTableViewCell::cardCorners(path.row(), count), kCardRadius);
    cell->viewLine->setHidden(path.row() == count - 1);
    cell->setNeedsLayout();
    return cell;
}

// Passed to SettingsActions::perform by the base class at every choice, though only the share row
// needs it.
std::string SettingsViewController::shareText() const { return SettingsActions::kShareText; }

}  // namespace velta
