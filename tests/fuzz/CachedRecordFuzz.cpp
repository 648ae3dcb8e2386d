// Records the app keeps in its defaults and reads at start: the store's
// catalogue ("StoreCache", a keyed archive of StoreItem sections), a pack
// list's cache (a keyed archive of StickerClass records) and JSON answers
// kept as property lists. Any bytes give records or nothing; records that
// were read can be kept again and read back the same.

#include "kit/RecordListArchive.h"
#include "kit/StoreItem.h"
#include "platform/foundation/JsonPropertyList.h"
#include "tests/fuzz/FuzzSupport.h"

using namespace velta;

namespace {

template <class T>
void checkArchiveTrip(std::string_view bytes) {
    auto records = recordListFromArchive<T>(bytes);
    if (!records) return;
    auto again = archiveRecordList(*records);
    if (!again) fuzzsupport::violated("records that were read cannot be archived again");
    auto back = recordListFromArchive<T>(*again);
    if (!back || back->size() != records->size()) fuzzsupport::violated("archived records do not read back");
}

void checkJsonTrip(std::string_view bytes) {
    auto plist = foundation::PropertyList::fromBinary(bytes);
    if (!plist) return;
    auto json = foundation::jsonFromPropertyList(*plist);
    if (!json) return;
    std::string error;
    auto stored = foundation::propertyListFromJson(*json, &error);
    if (!stored) {
        if (json->is_null()) return;
        fuzzsupport::violated("JSON read from a property list cannot be stored again", error);
    }
    auto back = foundation::jsonFromPropertyList(*stored, &error);
    if (!back || *back != *json) fuzzsupport::violated("stored JSON does not read back the same", error);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = (fuzzsupport::quietLogs(), true);
    (void)ready;
    const std::string_view bytes = fuzzsupport::text(data, size);
    checkArchiveTrip<StoreItem>(bytes);
    checkArchiveTrip<StickerClass>(bytes);
    checkJsonTrip(bytes);
    return 0;
}
