// Binary property lists: any bytes parse or fail with a reason, and what
// parses can be written again and parsed back.

#include "platform/foundation/PropertyList.h"
#include "tests/fuzz/FuzzSupport.h"

using foundation::PropertyList;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    auto plist = PropertyList::fromBinary(std::span(data, size), &error);
    if (!plist) {
        if (error.empty()) fuzzsupport::violated("a property list was refused without a reason");
        return 0;
    }
    auto bytes = plist->toBinary(&error);
    if (!bytes) fuzzsupport::violated("a property list that was read cannot be written", error);
    if (!PropertyList::fromBinary(*bytes, &error)) {
        fuzzsupport::violated("a rewritten property list cannot be read", error);
    }
    return 0;
}
