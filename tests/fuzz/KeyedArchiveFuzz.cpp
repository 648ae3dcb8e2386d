// Keyed archives read from storage: any bytes decode or fail with a reason,
// and what decodes can be archived again and read back.

#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "tests/fuzz/FuzzSupport.h"

using namespace foundation;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = (fuzzsupport::quietLogs(), true);
    (void)ready;
    std::string error;
    auto value = KeyedUnarchiver::unarchivedValue(fuzzsupport::text(data, size), &error);
    if (!value) {
        if (error.empty()) fuzzsupport::violated("an archive was refused without a reason");
        return 0;
    }
    auto again = KeyedArchiver::archivedData(*value, &error);
    if (!again) fuzzsupport::violated("a value read from an archive cannot be archived again", error);
    if (!KeyedUnarchiver::unarchivedValue(*again, &error)) {
        fuzzsupport::violated("a rewritten archive cannot be read", error);
    }
    return 0;
}
