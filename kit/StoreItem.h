#pragma once
// One section of the store catalogue ("getStore"): a heading, the title of
// its "more" button, its kind and its tiles. The store home keeps the
// sections app-wide in AppDelegate::arrayStore and caches them under
// "StoreCache" as a keyed archive of the list; editors pick a section by
// its sectionType.
//
// Archive keys are the property names. "sectionId" is a 32-bit integer;
// "sectionType" is written as a 64-bit integer and read back as a 32-bit
// one (values outside that range do not occur); "arrayItems" is the list of
// StickerClass records, each archived by its own keys.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/StickerClass.h"
#include "platform/foundation/Archivable.h"

namespace velta {

class StoreItem : public foundation::Archivable {
public:
    static constexpr const char* kClassName = "StoreItem";
    // Section kinds beyond the five pack kinds (1 stickers .. 5 overlays).
    static constexpr int64_t kMixedSection = 101;
    static constexpr int64_t kBannerSection = 102;

    int32_t sectionId = 0;
    std::optional<std::string> sectionName;
    std::optional<std::string> sectionMoreTitle;
    int64_t sectionType = 0;
    std::vector<std::shared_ptr<StickerClass>> arrayItems;

    std::string className() const override { return kClassName; }
    void encodeWithCoder(foundation::KeyedArchiver& coder) const override;
    void initWithCoder(foundation::KeyedUnarchiver& coder) override;

    // The keyed archive of a section list ("StoreCache"), or nothing when it
    // cannot be written.
    static std::optional<std::string> archiveList(const std::vector<std::shared_ptr<StoreItem>>& sections);
    // The sections of such an archive; an archive of an empty list gives an
    // empty list. Nothing (logged) when the bytes are no archive of a list.
    static std::optional<std::vector<std::shared_ptr<StoreItem>>> listFromArchive(std::string_view bytes);
    // The first section of `sections` whose sectionType is `type`, or nullptr.
    static std::shared_ptr<StoreItem> sectionOfType(const std::vector<std::shared_ptr<StoreItem>>& sections,
                                                    int64_t type);
};

}  // namespace velta
