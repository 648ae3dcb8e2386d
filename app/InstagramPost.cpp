/*
 * Saves and restores a post's four optional fields through a keyed archive. Encoding and decoding
 * must use the same key for each field, or lists already saved lose that value when read back.
 */
#include "app/InstagramPost.h"

#include "platform/foundation/ArchiveClassRegistry.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

namespace velta {

void InstagramPost::registerClass() {
    static const bool registered = [] {
        foundation::ArchiveClassRegistry::registerClass<InstagramPost>(kClassName);
        return true;
    }();
    (void)registered;
}

void InstagramPost::encodeWithCoder(foundation::KeyedArchiver& coder) const {
    coder.encodeString("assetIdentifier", assetIdentifier);
    coder.encodeString("caption", caption);
    // The key is written in both cases: a post without a date stores an empty archive value
    // instead of leaving the key out.
    if (dateToSchedule)
        coder.encodeDate("dateToSchedule", *dateToSchedule);
    else
        coder.encodeObject("dateToSchedule", foundation::ArchiveValue());
    coder.encodeString("notificationId", notificationId);
}

void InstagramPost::initWithCoder(foundation::KeyedUnarchiver& coder) {
    assetIdentifier = coder.decodeString("assetIdentifier");
    caption = coder.decodeString("caption");
    dateToSchedule = coder.decodeDate("dateToSchedule");
    notificationId = coder.decodeString("notificationId");
}

}  // namespace velta
