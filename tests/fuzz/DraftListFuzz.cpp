// The stored draft list, read at every start: any bytes give a list or a
// reason, and a list that was read can be stored and read again.

#include "model/DraftArchive.h"
#include "platform/foundation/Container.h"
#include "platform/foundation/KeyedArchiver.h"
#include "tests/fuzz/FuzzSupport.h"

using velta::DraftArchive;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::useScratchContainer();
    std::string error;
    auto drafts = DraftArchive::draftsFromData(fuzzsupport::text(data, size), &error);
    if (!drafts) {
        if (error.empty()) fuzzsupport::violated("a draft list was refused without a reason");
        return 0;
    }
    for (const auto& draft : *drafts) {
        if (auto thumb = DraftArchive::thumbnailPath(*draft)) {
            auto documents = foundation::Container::current().documents();
            auto relative = thumb->lexically_relative(documents);
            if (relative.empty() || *relative.begin() == "..") fuzzsupport::violated("a thumbnail outside Documents");
        }
    }
    auto again = foundation::KeyedArchiver::archivedData(
        foundation::ArchiveValue::Array(drafts->begin(), drafts->end()), &error);
    if (!again) fuzzsupport::violated("drafts that were read cannot be stored again", error);
    auto reread = DraftArchive::draftsFromData(*again, &error);
    if (!reread || reread->size() != drafts->size()) fuzzsupport::violated("stored drafts do not read back");
    return 0;
}
