#pragma once
// The settings every start-up prepares in the user defaults: the interface
// language, the launch counters, the registered defaults and the seeded
// hashtag groups. A default is written only when its key is absent, so a
// user's choice is never overwritten by a later start.

#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/PropertyList.h"
#include "platform/ui/TabBarItem.h"

namespace velta {

class LaunchSettings {
public:
    // The thirteen one-time migration flags, in the order the migrations run.
    static const std::vector<std::string>& migrationFlags();

    // "AppLanguage" from the device's first preferred language ("en" or
    // "hi"; "en" for any other) when absent.
    static void setLanguageFromDevice();
    // Launch counters, registered defaults and hashtag groups.
    static void appManagement();

    // Badges the item "1" on the first start after an update ("VersionUsed"
    // 1 with more than one version in "VersionInstalled"); else leaves it.
    static void manageTabBarItemCount(ui::TabBarItem& item);

    // The seeded hashtag groups and the groups appended to them once.
    static foundation::PropertyList::Array seededHashTagGroups();
    static foundation::PropertyList::Array extensionHashTagGroups();

    // Writes `value` under `key` when the defaults have no entry of that name.
    static void registerIfAbsent(std::string_view key, const foundation::PropertyList& value);
};

}  // namespace velta
