#pragma once
// The what's-new pages of the bundle's "WhatsNew.plist": a dictionary whose
// keys are short version strings and whose values are lists of pages, each
// a dictionary with "Title", "Sub Title", "Image" and "isGIF" (an absent
// "isGIF" reads false).
//
// The pages are due on the first launch of an updated version: more than
// one version in "VersionInstalled" and "VersionUsed" exactly 1. A missing
// or unreadable file, or a version without an entry, gives no pages.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/PropertyList.h"

namespace velta {

struct WhatsNewPage {
    std::string title;
    std::string subTitle;
    std::string image;
    bool isGIF = false;

    static WhatsNewPage fromDictionary(const foundation::PropertyList& page);
};

class WhatsNewPages {
public:
    static constexpr const char* kResourceName = "WhatsNew.plist";

    // The entry of `version` in the plist file; empty when there is none.
    static foundation::PropertyList::Array entryForVersion(const std::filesystem::path& file, const std::string& version);
    // The entry of the running version in the bundle's resource.
    static foundation::PropertyList::Array entryForCurrentVersion();
    // Whether the pager is due, from the launch bookkeeping in the defaults.
    static bool isFirstLaunchAfterUpdate();
};

}  // namespace velta
