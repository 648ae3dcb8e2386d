/*
 * Carries out what the settings rows do, for whichever screen shows them. perform maps a row's
 * action to a choice list, a pushed screen, a sheet, a mail or an address, while valueText and the
 * switch helpers supply what a row displays. Choices and switches are written to the user
 * defaults, and a row is refreshed through the callback the caller passes in. Pushed screens go on
 * the navigation stack of the home screen held by the app delegate, with the calling screen's own
 * stack as fallback.
 */
#include "app/NotBuiltYet.h"
#include "app/SettingsActions.h"

#include "app/AppDelegate.h"
#include "app/DeviceInterfaceIdiom.h"
#include "app/WebViewController.h"
#include "platform/foundation/Container.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/system/Application.h"
#include "platform/system/MailComposer.h"
#include "platform/ui/ActivityViewController.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/ScreenFactory.h"
#include "platform/ui/Toast.h"

namespace velta {

namespace {

// Ten markers, filled by feedbackBody with five pairs of label and value; the counts must stay
// equal, or a marker is left in the mail or a value is dropped.
constexpr const char* kFeedbackFormat =
    "<html><body>Please write your suggestion or report bug here..<br><br><br><br>%@ %@ <br> %@ %@ <br>  %@ %@ <br> "
    "%@ %@ <br> %@ %@ </body></html>";

// Fills each "%@" of `format` with the next value, in order.
std::string fill(std::string format, const std::vector<std::string>& values) {
    size_t at = 0;
    for (const auto& value : values) {
        at = format.find("%@", at);
        if (at == std::string::npos) break;
        format.replace(at, 2, value);
        // Searching on behind the inserted text keeps a value that itself contains "%@" from being
        // filled again. With "%@ %@" and the values "A" and "B", the first pass gives "A %@" and
        // the search resumes at 1.
        at += value.size();
    }
    return format;
}

}  // namespace

// A missing setting reads as an empty string, so callers need no separate check.
std::string SettingsActions::setting(const char* key) { return foundation::Settings::text(key).value_or(""); }

// ---- Rows

std::string SettingsActions::rowTitle(const SettingsRow& row) {
    // A title without a marker comes back unchanged, so the version can be offered to every row.
    return fill(row.title, {foundation::Bundle::shortVersion()});
}

std::string SettingsActions::valueText(SettingsRowAction action) {
    auto app = AppDelegate::shared();
    switch (action) {
    case SettingsRowAction::ImageQuality: return SettingChoices::textFor(SettingChoices::imageQuality(), app->imageQuality());
    // Shows the number itself, so a resolution outside the choice list still has a text, whereas
    // the two looked-up settings show an empty one.
    case SettingsRowAction::VideoQuality: return SettingChoices::resolutionText(app->outputVideoResolution());
    case SettingsRowAction::VideoTransition:
        return SettingChoices::textFor(SettingChoices::videoTransition(), app->videoTransitionType());
    default: return "";
    }
}

// reloadRow matters to the three choice lists alone, where it runs after the new value is stored;
// the other actions ignore it.
void SettingsActions::perform(const SettingsRow& row, const std::shared_ptr<ui::ViewController>& screen,
                              const std::string& shareText, std::function<void()> reloadRow) {
    switch (row.action) {
    case SettingsRowAction::None: return;
    case SettingsRowAction::ImageQuality: return showChoices(screen, SettingChoices::imageQuality(), reloadRow);
    case SettingsRowAction::VideoQuality: return showChoices(screen, SettingChoices::videoQuality(), reloadRow);
    case SettingsRowAction::VideoTransition: return showChoices(screen, SettingChoices::videoTransition(), reloadRow);
    case SettingsRowAction::StoreManagement: return openStoreManagement(screen.get());
    case SettingsRowAction::ReviewPage: return openReviewPage();
    case SettingsRowAction::FeedbackMail: return sendFeedback(screen);
    case SettingsRowAction::Share: return shareApp(screen, shareText);
    case SettingsRowAction::PrivacyPolicy: return openPrivacyPolicy(screen.get());
    case SettingsRowAction::WhatsNew: return openWhatsNew(screen);
    case SettingsRowAction::AppIcon: return openAppIconSheet(screen);
    }
}

// ---- Switches and choices

void SettingsActions::toggle(ui::Button& button, const std::string& key) {
    AppDelegate::shared()->haptikFeedback();
    button.setSelected(!button.isSelected());
    auto& defaults = foundation::UserDefaults::standard();
    // The button is flipped first and its new state stored, so the default always ends up equal to
    // what the row shows.
    defaults.setBool(key, button.isSelected());
    defaults.synchronize();
}

void SettingsActions::bindSwitch(SettingTableViewCell& cell, const std::string& key) {
    // The stored value is loaded before binding, since toggle works from the button's state and
    // would otherwise flip whatever a reused cell last showed.
    cell.sw->setSelected(foundation::UserDefaults::standard().boolForKey(key));
    // The key is copied into the handler, which outlives this call and the row it came from.
    cell.bindSwitch([key](ui::Button& sender) { toggle(sender, key); });
}

void SettingsActions::showSwitch(SettingTableViewCell& cell, const SettingsRow& row) {
    bool shown = row.accessory == SettingsRowAccessory::Switch;
    cell.sw->setHidden(!shown);
    cell.sw->setAccessibilityLabel(shown ? row.title : "");
    if (shown) bindSwitch(cell, row.key);
    else cell.bindSwitch(nullptr);
}

int SettingsActions::rowCount(const SettingsSections& sections, int section) {
    // An invalid section counts as empty, and rowAt relies on this to reject a bad section before
    // it indexes.
    if (section < 0 || section >= static_cast<int>(sections.size())) return 0;
    return static_cast<int>(sections[section].size());
}

const SettingsRow* SettingsActions::rowAt(const SettingsSections& sections, ui::IndexPath path) {
    if (path.row() < 0 || path.row() >= rowCount(sections, path.section)) return nullptr;
    // Points into the caller's sections, so it is valid only while they exist unchanged.
    return &sections[path.section][path.row()];
}

void SettingsActions::showChoices(const std::shared_ptr<ui::ViewController>& screen, const SettingChoiceList& list,
                                  std::function<void()> chosen) {
    if (!screen) return;
    // An idiom of 1 gets a centred alert style, all others an action sheet.
    auto style = deviceInterfaceIdiom() == 1 ? ui::AlertControllerStyle::Alert : ui::AlertControllerStyle::ActionSheet;
    auto alert = ui::AlertController::make(list.title, "", style);
    alert->addAction(ui::AlertAction::make("Cancel", ui::AlertActionStyle::Cancel));
    for (const auto& option : list.options) {
        alert->addAction(ui::AlertAction::make(
            option.title, ui::AlertActionStyle::Default, [key = list.key, value = option.value, chosen](ui::AlertAction&) {
                auto& defaults = foundation::UserDefaults::standard();
                defaults.setInteger(key, value);
                defaults.synchronize();
                // Called after the write, so a row that reloads here reads the new value. Cancel
                // has no handler and leaves the setting alone.
                if (chosen) chosen();
            }));
    }
    screen->present(alert, true);
}

// ---- Screens that are pushed

std::shared_ptr<ui::NavigationController> SettingsActions::mainNavigation(const ui::ViewController* screen) {
    ui::NavigationController* navigation = nullptr;
    // The home screen's stack comes first; the calling screen is asked when there is no home
    // screen or it is in no stack.
    if (auto home = AppDelegate::shared()->tabBarController) navigation = home->navigationController();
    if (!navigation && screen) navigation = screen->navigationController();
    if (!navigation) return nullptr;
    // Turns the raw pointer into shared ownership, so the stack stays alive while the caller uses
    // it.
    return std::static_pointer_cast<ui::NavigationController>(navigation->shared_from_this());
}

bool SettingsActions::pushOnMainStack(const ui::ViewController* screen, const std::string& storyboard,
                                      const std::string& identifier) {
    auto navigation = mainNavigation(screen);
    // The checks run from stack to registration to creation, so nothing is instantiated unless
    // there is a stack to push it on. False means that nothing was pushed.
    if (!navigation) {
        foundation::logLine("Settings: no navigation stack to show " + storyboard + "/" + identifier + " on");
        return false;
    }
    if (!ui::ScreenFactory::isRegistered(storyboard, identifier)) {
        sayNotBuiltYet("Settings", storyboard + "/" + identifier);
        return false;
    }
    auto next = ui::ScreenFactory::instantiate(storyboard, identifier);
    if (!next) return false;
    navigation->pushViewController(next, true);
    return true;
}

void SettingsActions::openStoreManagement(const ui::ViewController* screen) {
    pushOnMainStack(screen, "Settings", "ContentmanagementViewController");
}

void SettingsActions::openPrivacyPolicy(const ui::ViewController* screen) {
    auto navigation = mainNavigation(screen);
    auto page = ui::ScreenFactory::instantiate("Settings", "WebViewController");
    // The cast yields null both when the screen could not be created and when it is of another
    // type, so one test covers both.
    auto web = std::dynamic_pointer_cast<WebViewController>(page);
    if (!navigation || !web) return;
    // Address and title are set before the push, which is why this does not go through
    // pushOnMainStack: that creates and pushes in one step.
    web->setUrl(setting("privacyPolicyURL"));
    web->setStrTitle("Privacy Policy");
    navigation->pushViewController(page, true);
}

// ---- Addresses

void SettingsActions::openReviewPage() {
    // The address setting is itself a format, and its first "%@" is replaced by the store id.
    auto address = fill(setting("reviewPageURL"), {setting("appStoreID")});
    sys::Application::shared().openURL(address);
}

void SettingsActions::openWebSite() { sys::Application::shared().openURL(setting("webSiteURL")); }

// ---- Sheets

void SettingsActions::openWhatsNew(const std::shared_ptr<ui::ViewController>& screen) {
    if (!screen) return;
    // Registration is tested first so that an unregistered sheet gets the not-built-yet message
    // instead of a silent return.
    if (!ui::ScreenFactory::isRegistered("Extra", "HomeInstructionViewController")) {
        sayNotBuiltYet("Settings", "the what's-new sheet");
        return;
    }
    auto sheet = ui::ScreenFactory::instantiate("Extra", "HomeInstructionViewController");
    if (!sheet) return;
    sheet->setModalPresentationStyle(ui::ModalPresentationStyle::OverCurrentContext);
    screen->present(sheet, true);
}

void SettingsActions::openAppIconSheet(const std::shared_ptr<ui::ViewController>& screen) {
    // Both conditions must hold, support reported by the application and a system of at least
    // 10.3; otherwise a toast explains and no sheet is created.
    if (!sys::Application::shared().supportsAlternateIcons() || !foundation::Device::systemVersionAtLeast("10.3")) {
        ui::Toast::show(kIconUnavailableText);
        return;
    }
    auto sheet = ui::ScreenFactory::instantiate("Extra", "SelectAppIconViewController");
    // The home screen presents the sheet when there is one, so that it covers the whole app; the
    // calling screen is the fallback.
    auto presenter = AppDelegate::shared()->tabBarController;
    if (!presenter) presenter = screen;
    if (!sheet || !presenter) return;
    sheet->setModalPresentationStyle(ui::ModalPresentationStyle::OverCurrentContext);
    // Presented without animation because the sheet slides itself in from viewDidAppear.
    presenter->present(sheet, false);
}

// ---- Mail and sharing

std::string SettingsActions::feedbackBody() {
    auto device = foundation::Device::current();
    // The labels have no translations: each stands for itself.
    return fill(kFeedbackFormat, {"App Name:", kAppName, "App Version:", foundation::Bundle::shortVersion(), "Model:",
                                  device.model, "Platform:", platform(), "System Version:", device.systemVersion});
}

void SettingsActions::sendFeedback(const std::shared_ptr<ui::ViewController>& screen) {
    // No image is passed, so the mail goes out without an attachment.
    sharingWithEmail(screen, nullptr, kFeedbackSubject, feedbackBody(), setting("supportMail"));
}

bool SettingsActions::sharingWithEmail(const std::shared_ptr<ui::ViewController>&, graphics::ImagePtr image,
                                       const std::string& subject, const std::string& message,
                                       const std::string& receiver) {
    // Checked before the message is built; false here means that no composer was opened.
    if (!sys::MailComposer::canSendMail()) return false;
    sys::MailMessage mail;
    mail.toRecipients = {receiver};
    mail.subject = subject;
    mail.body = message;
    // The feedback body is HTML, and its line breaks would show as literal tags in plain text.
    // Other callers' messages are treated as HTML too.
    mail.isHTML = true;
    if (image) mail.attachmentNames.push_back("image.png");
    // The composer belongs to the system: once it is done there is nothing
    // of ours left on screen to dismiss.
    return sys::MailComposer::compose(mail);
}

void SettingsActions::shareApp(const std::shared_ptr<ui::ViewController>& screen, const std::string& text) {
    if (!screen) return;
    sys::ShareItem item;
    // Text and link travel as one item, parted by a line break.
    item.text = text + "\n" + setting("appShareLink");
    auto sheet = std::make_shared<ui::ActivityViewController>(std::vector<sys::ShareItem>{item});
    sheet->completionWithItemsHandler = [](const std::string&, bool) {};
    if (deviceInterfaceIdiom() != 0) {
        sheet->setModalPresentationStyle(ui::ModalPresentationStyle::Popover);
        auto* popover = sheet->popoverPresentation();
        const auto& view = screen->view();
        popover->sourceView = view;
        // A popover needs an anchor: an empty rectangle at the middle of the view's bottom edge.
        // For a view of 768 by 1024 that is the point 384, 1024.
        popover->sourceRect = {view->bounds().width() / 2, view->bounds().height(), 0, 0};
        popover->permittedArrowDirections = ui::PopoverArrowAny;
    }
    screen->present(sheet, true);
}

// The machine identifier, which the feedback mail lists separately from the model.
std::string SettingsActions::platform() { return foundation::Device::current().machine; }

std::string SettingsActions::versionText() { return "Version " + foundation::Bundle::shortVersion(); }

}  // namespace velta
