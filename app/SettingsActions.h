#pragma once
// What the two settings screens do alike: the on/off switches, the choice
// lists, and the rows that open something (store management, the review
// page, the feedback mail, the share sheet, the privacy policy, what's new
// and the app-icon sheet). Each screen keeps its own rows and layout and
// calls these with itself as the presenting screen.
//
// Addresses are settings (resources/Settings.json): "reviewPageURL" (its
// "%@" filled with "appStoreID"), "supportMail", "appShareLink",
// "privacyPolicyURL" and "webSiteURL".
//
// Screens pushed "on the main navigation stack" go on the stack of the home
// screen (AppDelegate's tabBarController); while there is none, on the
// presenting screen's own stack.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/SettingChoices.h"
#include "app/SettingTableViewCell.h"
#include "app/SettingsRow.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewController.h"

namespace velta {

class SettingsActions {
public:
    static constexpr const char* kAppName = "Ridud Uvudar";
    static constexpr const char* kFeedbackSubject = "Feedback - Ridud Uvudar";
    static constexpr const char* kShareText = "I am using Velta !! A Great Photo & Video Editor. Have a try this !!";
    static constexpr const char* kIconUnavailableText =
        "Change Icon functionality not available in this iOS Version, Please update iOS.";

    // The row's title as shown ("Version %@" filled with the short version).
    static std::string rowTitle(const SettingsRow& row);
    // The value text a row of this action shows ("" for rows without one).
    static std::string valueText(SettingsRowAction action);
    // Does what choosing the row does. `reloadRow` runs after a choice list
    // wrote its value; `shareText` is the screen's share message.
    static void perform(const SettingsRow& row, const std::shared_ptr<ui::ViewController>& screen,
                        const std::string& shareText, std::function<void()> reloadRow);

    // An on/off switch pressed: the haptic (while still on), the flipped
    // state written under `key` at once. Nothing else changes.
    static void toggle(ui::Button& button, const std::string& key);

    // Sets the row's switch from `key` and binds it to toggling `key` only
    // (replacing whatever an earlier row of a reused cell bound).
    static void bindSwitch(SettingTableViewCell& cell, const std::string& key);
    // A row with a switch: the switch shown, named after the row and bound
    // to its key. Any other row: the switch hidden and bound to nothing.
    static void showSwitch(SettingTableViewCell& cell, const SettingsRow& row);

    // The number of rows of `section`; 0 outside the table.
    static int rowCount(const SettingsSections& sections, int section);
    // The row at `path`; nullptr outside the table.
    static const SettingsRow* rowAt(const SettingsSections& sections, ui::IndexPath path);

    // The list as an alert on a tablet, an action sheet otherwise, "Cancel"
    // first; a chosen value is written under the list's key and synchronised,
    // then `chosen` runs.
    static void showChoices(const std::shared_ptr<ui::ViewController>& screen, const SettingChoiceList& list,
                            std::function<void()> chosen);

    // The main navigation stack (see above); nullptr when there is none.
    static std::shared_ptr<ui::NavigationController> mainNavigation(const ui::ViewController* screen);
    // Makes the screen by its names and pushes it, animated; false (logged)
    // when it is not built or there is no stack.
    static bool pushOnMainStack(const ui::ViewController* screen, const std::string& storyboard,
                                const std::string& identifier);

    static void openStoreManagement(const ui::ViewController* screen);
    static void openReviewPage();
    static void openPrivacyPolicy(const ui::ViewController* screen);
    static void openWebSite();
    // The home what's-new sheet, over the screen's context, animated.
    static void openWhatsNew(const std::shared_ptr<ui::ViewController>& screen);
    // The app-icon sheet, presented by the home screen without animation; a
    // toast on a system too old for alternate icons.
    static void openAppIconSheet(const std::shared_ptr<ui::ViewController>& screen);

    // The feedback mail: subject, support address and the device details.
    static void sendFeedback(const std::shared_ptr<ui::ViewController>& screen);
    static std::string feedbackBody();
    // Hands the mail to the system's composer when mail can be sent; false
    // (nothing shown) otherwise. A picture goes along as an attachment.
    static bool sharingWithEmail(const std::shared_ptr<ui::ViewController>& screen, graphics::ImagePtr image,
                                 const std::string& subject, const std::string& message,
                                 const std::string& receiver);

    // The share sheet with `text`, a line break and the share link: a
    // popover at the bottom centre on a tablet, full screen otherwise.
    static void shareApp(const std::shared_ptr<ui::ViewController>& screen, const std::string& text);

    // The device's hardware model identifier.
    static std::string platform();
    // "Version " and the short version string.
    static std::string versionText();

private:
    static std::string setting(const char* key);
};

}  // namespace velta
