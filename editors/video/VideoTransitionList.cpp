/*
 * Builds the panel's transition items from the table of type names and keeps the types given to
 * gaps between clips within that table.
 */
#include "editors/video/VideoTransitionList.h"

#include <algorithm>

#include "platform/foundation/UserDefaults.h"
#include "share/export/VideoTransition.h"

namespace velta {

namespace {
bool isTransitionType(int64_t type) { return type >= 0 && type < VideoTransition::kCount; }
}  // namespace

std::vector<std::shared_ptr<EditFeatures>> VideoTransitionList::arrayTransition() {
    std::vector<std::shared_ptr<EditFeatures>> items;
    for (const char* name : VideoTransition::names()) {
        auto item = std::make_shared<EditFeatures>();
        item->strEditFeatureTitle = name;
        item->strEditFeatureImage = std::string("transition") + name;
        items.push_back(item);
    }
    return items;
}

int64_t VideoTransitionList::defaultType() {
    int64_t type = foundation::UserDefaults::standard().integerForKey(kDefaultKey);
    // A setting outside the table falls back to type 1, not to the nearest valid type.
    return isTransitionType(type) ? type : 1;
}

std::vector<int64_t> VideoTransitionList::normalised(std::vector<int64_t> list, size_t clips, int64_t defaultType) {
    const size_t gaps = clips > 0 ? clips - 1 : 0;
    // Four clips with {5} and default 1 give {5, 1, 1}; no clips or a single one give an empty
    // list. Clamping comes afterwards, so it covers the filled-in default too.
    list.resize(gaps, defaultType);
    for (auto& type : list) type = std::clamp<int64_t>(type, 0, VideoTransition::kCount - 1);
    return list;
}

}  // namespace velta
