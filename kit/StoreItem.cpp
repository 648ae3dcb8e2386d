/*
 * Converts store sections to keyed-archive bytes and back, and finds a section by its type. The
 * list functions pass the whole vector to the shared record-list helpers, while encodeWithCoder()
 * and initWithCoder() handle the fields of one section. Both sides must use the same key strings,
 * or a field written under one key is not found under the other.
 */
#include "kit/StoreItem.h"

#include "kit/RecordListArchive.h"
#include "platform/foundation/ArchiveClassRegistry.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

namespace velta {

namespace {
// The initializer runs during static initialization, which ties the archived class name to this
// type without an explicit setup call.
[[maybe_unused]] const bool registered = [] {
    foundation::ArchiveClassRegistry::registerClass<StoreItem>(StoreItem::kClassName);
    return true;
}();
}  // namespace

void StoreItem::encodeWithCoder(foundation::KeyedArchiver& coder) const {
    coder.encodeInt32("sectionId", sectionId);
    coder.encodeString("sectionName", sectionName);
    coder.encodeString("sectionMoreTitle", sectionMoreTitle);
    coder.encodeInt64("sectionType", sectionType);
    coder.encodeObjects("arrayItems", arrayItems);
}

void StoreItem::initWithCoder(foundation::KeyedUnarchiver& coder) {
    sectionId = coder.decodeInt32("sectionId");
    sectionName = coder.decodeString("sectionName");
    sectionMoreTitle = coder.decodeString("sectionMoreTitle");
    sectionType = coder.decodeInt32("sectionType");
    arrayItems = coder.decodeArrayOfObjects<StickerClass>("arrayItems");
}

std::optional<std::string> StoreItem::archiveList(const std::vector<std::shared_ptr<StoreItem>>& sections) {
    return archiveRecordList(sections);
}

std::optional<std::vector<std::shared_ptr<StoreItem>>> StoreItem::listFromArchive(std::string_view bytes) {
    return recordListFromArchive<StoreItem>(bytes);
}

std::shared_ptr<StoreItem> StoreItem::sectionOfType(const std::vector<std::shared_ptr<StoreItem>>& sections,
                                                    int64_t type) {
    // Null entries are skipped, and list order decides between sections of equal type.
    for (const auto& section : sections)
        if (section && section->sectionType == type) return section;
    return nullptr;
}

}  // namespace velta
