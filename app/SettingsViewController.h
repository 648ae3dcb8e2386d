#pragma once
// The settings screen: a profile header (the signed-in account or a guest
// greeting, with sign-in or profile editing, logout and account removal)
// over a grouped table of the export settings, the reminder and vibration
// switches, store management, the app icon, rating, feedback mail,
// sharing, the privacy policy, what's new and the version. It keeps no
// state: the header and every row are rebuilt from the account and the
// defaults each time it shows.

#include <memory>

#include "app/SettingTableViewCell.h"
#include "app/SettingsRow.h"
#include "app/SettingsScreen.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

namespace velta {

class SettingsViewController : public SettingsScreen {
public:
    static constexpr double kRowHeight = 58;
    static constexpr double kCardRadius = 16;
    static constexpr const char* kGuestGreeting = "Welcome \nGuest!";
    static constexpr const char* kLogoutTitle = "Are you sure you want to logout?";
    static constexpr const char* kDeleteTitle =
        "Delete account will be delete your account details and It will not be recover. Please confirm to delete "
        "account?";
    // No deletion request exists: the account leaves this device only.
    static constexpr const char* kRemovedText = "Your account was removed from this device.";

    const char* className() const override { return "SettingsViewController"; }

    // The rows, by section (section 0 has none).
    static const SettingsSections& sections();

    // Outlets.
    std::shared_ptr<ui::View> profileVw;
    std::shared_ptr<ui::ImageView> imageViewProfile;
    std::shared_ptr<ui::Label> lblName;
    std::shared_ptr<ui::Button> btnEditProfile;
    std::shared_ptr<ui::Button> btnLogout;
    std::shared_ptr<ui::Button> btnDeleteAccount;
    std::shared_ptr<ui::Button> backButton;

    // Actions.
    void backAction();
    void backClick() { backAction(); }
    void signIn();
    void logout();
    void deleteAccount();

    // Table.
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView&, ui::IndexPath path) override;
    std::optional<double> heightForRow(ui::TableView&, ui::IndexPath) override { return kRowHeight; }
    std::optional<double> heightForHeader(ui::TableView&, int) override { return 1; }
    std::optional<double> heightForFooter(ui::TableView&, int) override { return 0; }
    std::shared_ptr<ui::View> viewForHeader(ui::TableView&, int) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    const SettingsSections& screenSections() const override { return sections(); }
    std::string shareText() const override;

private:
    // Fills the header from the stored account and reloads the table.
    void refresh();
    // The bottom sheet asking `title`, whose `confirm` action signs out.
    void askToSignOut(const std::string& title, const std::string& confirm, bool removed);
    void signOut(bool removed);
    std::shared_ptr<SettingsViewController> self();
};

}  // namespace velta
