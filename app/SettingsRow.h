#pragma once
// One row of a settings screen: its icon and title, what shows on its right
// (a switch bound to a defaults key, a value text, a disclosure mark or
// nothing) and what choosing it does. The screens hold their rows as
// tables of these; SettingsRows fills a cell and performs a choice the same
// way for both.

#include <string>
#include <vector>

namespace velta {

enum class SettingsRowAccessory { None, Switch, Value, Disclosure };

enum class SettingsRowAction {
    None,
    ImageQuality,
    VideoQuality,
    VideoTransition,
    StoreManagement,
    ReviewPage,
    FeedbackMail,
    Share,
    PrivacyPolicy,
    WhatsNew,
    AppIcon,
};

struct SettingsRow {
    std::string icon;   // "" for none
    std::string title;  // "" for none
    SettingsRowAccessory accessory = SettingsRowAccessory::None;
    std::string key;    // the switch's defaults key
    SettingsRowAction action = SettingsRowAction::None;
};

using SettingsSections = std::vector<std::vector<SettingsRow>>;

}  // namespace velta
