#pragma once
// One section of the store catalogue: a heading with the packs it lists.
// `sectionType` 1 to 5 names a pack kind (1 stickers, 2 filters,
// 3 backgrounds, 4 fonts, 5 overlays) whose rows are that kind's pack list;
// 101 is a mixed list of the section's own `arrayItems`; 102 a banner row.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace velta {

class StickerClass;

class StoreItem {
public:
    static constexpr int64_t kMixedSection = 101;
    static constexpr int64_t kBannerSection = 102;

    int32_t sectionId = 0;
    std::string sectionName;
    std::string sectionMoreTitle;
    int64_t sectionType = 0;
    std::vector<std::shared_ptr<StickerClass>> arrayItems;
};

}  // namespace velta
