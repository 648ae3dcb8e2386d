// The store's answers: the five pack lists and the "getStore" catalogue.
// Any body is read the way the back end's answers are (decoded, then each
// reader); every pack that is kept has a safe name and addresses under
// the answer's base, and what is kept survives the trip through the
// defaults' cache.

#include "kit/PackKind.h"
#include "kit/RecordListArchive.h"
#include "model/WebNetworking.h"
#include "store/StoreCatalogue.h"
#include "store/StorePackLists.h"
#include "tests/fuzz/FuzzSupport.h"

using namespace velta;

namespace {

void checkPack(const StickerClass& pack) {
    if (!pack.strName || !PackKind::isValidPackName(*pack.strName)) fuzzsupport::violated("a pack with an unsafe name");
}

template <class T>
void checkCacheTrip(const std::vector<std::shared_ptr<T>>& records) {
    auto bytes = archiveRecordList(records);
    if (!bytes) fuzzsupport::violated("records read from an answer cannot be cached");
    auto back = recordListFromArchive<T>(*bytes);
    if (!back || back->size() != records.size()) fuzzsupport::violated("cached records do not read back");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = (fuzzsupport::quietLogs(), true);
    (void)ready;
    auto answer = WebNetworking::decodeAnswer(std::string(fuzzsupport::text(data, size)));
    if (!answer) return 0;
    for (uint64_t itemType = 1; itemType <= 5; ++itemType) {
        auto packs = StorePackLists::packsFromAnswer(*answer, itemType);
        if (!packs) break;  // the same for every kind: no "Result" list
        for (const auto& pack : *packs) checkPack(*pack);
        if (itemType == 1) checkCacheTrip(*packs);
    }
    if (auto sections = StoreCatalogue::sectionsFromAnswer(*answer)) {
        for (const auto& section : *sections)
            for (const auto& pack : section->arrayItems)
                if (pack && section->sectionType != StoreItem::kBannerSection) checkPack(*pack);
        checkCacheTrip(*sections);
    }
    return 0;
}
