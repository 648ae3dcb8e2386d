/*
 * Builds a title strip and a grouped table in code and fills the table from one fixed list of
 * rows. loadView makes the views, viewDidLoad styles them and makes this object the table's data
 * source and delegate, and viewWillAppear reloads the table. screenSections gives the same list to
 * SettingsScreen, so the base class and cellForRow work from the same rows. Titles, values and
 * switches come from SettingsActions, while cellForRow decides how they sit in the cell.
 */
#include "app/NewSettingsViewController.h"

#include <algorithm>

#include "app/AppPictures.h"
#include "app/DeviceInterfaceIdiom.h"
#include "app/SettingsActions.h"
#include "platform/foundation/Device.h"
#include "platform/system/Application.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenFactory.h"
#include "platform/ui/Window.h"

namespace velta {

VELTA_REGISTER_SCREEN("Extra", "NewSettingsViewController", NewSettingsViewController);

namespace {

using Accessory = SettingsRowAccessory;
using Action = SettingsRowAction;

constexpr double kNavHeight = 44;
constexpr double kTitleHeight = 52;

graphics::Color groupedBackground() { return graphics::Color::rgba(0.95, 0.95, 0.97); }

// Works byte by byte on its own copy. The lambda takes unsigned char because std::toupper is
// undefined for negative char values.
std::string upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return text;
}

}  // namespace

// Built on the first call and shared by later ones, so references into it stay valid. A section's
// position here is the number headerHeightFor and footerHeightFor test, so adding or removing a
// section means changing their cases too. Titles are not final: cellForRow passes them through
// SettingsActions::rowTitle.
const SettingsSections& NewSettingsViewController::sections() {
    static const SettingsSections rows = {
        {},
        {{"settingAutosave", "AutoSave", Accessory::Switch, "AutoSave", Action::None},
         {"settingImageQuality", "Image Quality", Accessory::Value, "", Action::ImageQuality},
         {"settingVidoeQuality", "Video Quality", Accessory::Value, "", Action::VideoQuality},
         {"settingVidoeTransition", "Video Transition Effect", Accessory::Value, "", Action::VideoTransition},
         {"settingNotification", "Reminder Notification", Accessory::Switch, "ReminderToUseApp", Action::None},
         {"settingStore", "Store Management", Accessory::Disclosure, "", Action::StoreManagement},
         {"SettingsVibrate", "Vibrate/Haptic Effect", Accessory::Switch, "VibrateEffect", Action::None}},
        {},
        {{"settingRateUs", "Rate " + upper(SettingsActions::kAppName) + " on App Store", Accessory::Disclosure, "",
          Action::ReviewPage},
         {"settingFeedback", "Send Feedback/Bug", Accessory::Disclosure, "", Action::FeedbackMail},
         {"settingShare", "Share With Friends", Accessory::Disclosure, "", Action::Share}},
        {{"settingTerms", "Privacy Policy", Accessory::Disclosure, "", Action::PrivacyPolicy},
         {"settingVersion", "Version %@", Accessory::None, "", Action::None},
         {"", "", Accessory::Disclosure, "", Action::None}},
    };
    return rows;
}

// Section 2 has no rows, so its header and footer shrink to 1 each. Between the last row of
// section 1 and the first of section 3 lie 18 + 1 + 1 + 18 = 38 points.
double NewSettingsViewController::headerHeightFor(int section) { return section == 2 ? 1 : 18; }

double NewSettingsViewController::footerHeightFor(int section, int64_t idiom) {
    switch (section) {
    case 0: return 20;
    case 2: return 1;
    case 4: return idiom == 1 ? 200 : 50;
    default: return 18;
    }
}

// Needs the object to be owned by a shared_ptr already, so it cannot be called from a constructor.
std::shared_ptr<NewSettingsViewController> NewSettingsViewController::self() {
    return std::static_pointer_cast<NewSettingsViewController>(shared_from_this());
}

// ---- Life cycle

void NewSettingsViewController::loadView() {
    auto size = ui::Window::defaultScreenSize();
    double top = foundation::Device::current().safeAreaInsets.top;
    auto root = std::make_shared<ui::View>(foundation::Rect{{0, 0}, size});
    root->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
    root->setBackgroundColor(groupedBackground());

    // The strip is 44 + 52 = 96 high and starts below the top safe area. With an inset of 47 on a
    // screen 844 high, the table starts at 143 and is 701 high.
    viewNav = std::make_shared<ui::View>(foundation::Rect{0, top, size.width, kNavHeight + kTitleHeight});
    viewNav->setAutoresizingMask(ui::FlexibleWidth);
    root->addSubview(viewNav);
    btnBack = std::make_shared<ui::Button>(foundation::Rect{8, 0, 80, kNavHeight});
    btnBack->setContentHorizontalAlignment(ui::ContentHorizontalAlignment::Left);
    viewNav->addSubview(btnBack);
    // The title ends where the version button begins: at a width of 390 the title runs from 20 to
    // 270 and the button from 270 to 374, which leaves 16 at the right.
    lblTitle = std::make_shared<ui::Label>(foundation::Rect{20, kNavHeight, size.width - 140, kTitleHeight});
    viewNav->addSubview(lblTitle);
    btnVersionNo = std::make_shared<ui::Button>(foundation::Rect{size.width - 120, kNavHeight + 16, 104, 24});
    btnVersionNo->setContentHorizontalAlignment(ui::ContentHorizontalAlignment::Right);
    viewNav->addSubview(btnVersionNo);

    double tableTop = top + kNavHeight + kTitleHeight;
    tblSetting = std::make_shared<ui::TableView>(foundation::Rect{0, tableTop, size.width, size.height - tableTop},
                                                 ui::TableViewStyle::Grouped);
    tblSetting->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
    tblSetting->setBackgroundColor(groupedBackground());
    tblSetting->setRowHeight(52);
    tblSetting->registerCellClass<SettingTableViewCell>("cell");
    root->addSubview(tblSetting);
    setView(root);
}

void NewSettingsViewController::viewDidLoad() {
    auto navigation = SettingsActions::mainNavigation(this);
    btnBack->setTitle("Back");
    btnBack->setTitleColor(graphics::Color::black());
    btnBack->setTitleFont(graphics::Font("CircularStd-Book", 17));
    // Hidden when this is the sole screen on the main stack, as there is nothing to go back to.
    // Without a main stack the button stays visible, but closeClick then does nothing.
    btnBack->setHidden(navigation && navigation->viewControllers().size() == 1);
    // The screen owns the button and the button owns this handler, so a strong capture would keep
    // both alive for good.
    std::weak_ptr<NewSettingsViewController> weak = self();
    btnBack->addTarget(ui::TouchUpInside, [weak](ui::Control&, ui::ControlEvent) {
        if (auto screen = weak.lock()) screen->closeClick();
    });
    lblTitle->setFont(graphics::Font("CircularStd-Black", 32));
    lblTitle->setTextColor(graphics::Color::black());
    lblTitle->setText("Settings");
    btnVersionNo->setTitle(SettingsActions::versionText());
    btnVersionNo->setTitleFont(graphics::Font("CircularStd-Book", 10));
    btnVersionNo->setTitleColor(graphics::Color::white(0.45));
    if (navigation) navigation->setNavigationBarHidden(true);
    sys::Application::shared().setStatusBarHidden(false, true);

    tblSetting->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self()));
    tblSetting->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self()));
}

// Reloading on each appearance makes cellForRow ask for the values again, so a quality or
// transition changed on another screen shows on return.
void NewSettingsViewController::viewWillAppear(bool) { tblSetting->reloadData(); }

// ---- Actions

void NewSettingsViewController::closeClick() {
    if (auto navigation = SettingsActions::mainNavigation(this)) navigation->popViewController(true);
}

// ---- Table

std::optional<double> NewSettingsViewController::heightForFooter(ui::TableView&, int section) {
    return footerHeightFor(section, deviceInterfaceIdiom());
}

// Takes its height from the same function as heightForHeader, so the coloured view fills exactly
// the space the table reserves; viewForFooter does likewise with footerHeightFor.
std::shared_ptr<ui::View> NewSettingsViewController::viewForHeader(ui::TableView& table, int section) {
    auto header = std::make_shared<ui::View>(foundation::Rect{0, 0, table.bounds().width(), headerHeightFor(section)});
    header->setBackgroundColor(groupedBackground());
    return header;
}

std::shared_ptr<ui::View> NewSettingsViewController::viewForFooter(ui::TableView& table, int section) {
    auto footer = std::make_shared<ui::View>(
        foundation::Rect{0, 0, table.bounds().width(), footerHeightFor(section, deviceInterfaceIdiom())});
    footer->setBackgroundColor(groupedBackground());
    return footer;
}

// Cells are reused between rows of different kinds, so everything a row can change is set again
// here, also when the new value is empty.
std::shared_ptr<ui::TableViewCell> NewSettingsViewController::cellForRow(ui::TableView& table, ui::IndexPath path) {
    auto cell = std::dynamic_pointer_cast<SettingTableViewCell>(table.dequeueReusableCell("cell", path));
    if (!cell) cell = std::make_shared<SettingTableViewCell>();
    const auto& row = sections()[path.section][path.row()];
    double scale = foundation::Device::current().scale;

    cell->lblTitle->setFont(graphics::Font("CircularStd-Book", 17));
    cell->lblTitle->setText(SettingsActions::rowTitle(row));
    // A row without an icon name gets a null image, which removes the icon left by the cell's
    // previous row.
    cell->imgView->setImage(row.icon.empty() ? nullptr : AppPictures::named(row.icon, scale));
    cell->imgView->setCornerRadius(5);
    cell->imgView->setClipsToBounds(true);
    // This screen's rows are plain: no card, separator, value or mark of the cell's own.
    cell->viewContent->setBackgroundColor(graphics::Color::clear());
    cell->setContentCorners(0, 0);
    cell->viewLine->setHidden(true);
    cell->lblSubtitle->setHidden(true);
    cell->detailDiscloser->setHidden(true);
    cell->setBackgroundColor(graphics::Color::whiteColor());

    // The old accessory is cleared before showSwitch runs. Clearing it afterwards would remove
    // whatever accessory showSwitch had put there.
    cell->setAccessoryType(ui::TableViewCellAccessoryType::None);
    cell->setAccessoryView(nullptr);
    SettingsActions::showSwitch(*cell, row);
    if (row.accessory == Accessory::Value) {
        auto value = std::make_shared<ui::Label>();
        value->setFont(graphics::Font("CircularStd-Book", 14));
        value->setTextColor(graphics::Color::white(0.45));
        value->setText(SettingsActions::valueText(row.action));
        value->sizeToFit();
        auto f = value->frame();
        // The label is made wider than its text and aligned left, so the extra kInset + 14 becomes
        // a gap on the right. A text 60 wide gives a label of 74 + kInset.
        value->setFrame({0, 0, f.width() + SettingTableViewCell::kInset + 14, f.height()});
        value->setTextAlignment(graphics::TextAlignment::Left);
        cell->setAccessoryView(value);
    } else if (row.accessory == Accessory::Disclosure) {
        cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
        // The same way of making a gap: the picture sits at the left of a view that is kInset + 6
        // wider than the 24 points meant for it.
        auto mark = std::make_shared<ui::ImageView>(foundation::Rect{0, 0, 24 + SettingTableViewCell::kInset + 6, 24});
        mark->setContentMode(ui::ContentMode::Left);
        mark->setImage(AppPictures::named("settingDisclosure", scale));
        cell->setAccessoryView(mark);
    }
    cell->setNeedsLayout();
    return cell;
}

}  // namespace velta
