/*
 * Saves one catalogue record to a keyed archive and restores it, and registers the class under its
 * archive name as a side effect of static initialisation. Both directions must agree on each key
 * and its type, so a field added to one needs its counterpart in the other. Decoding assigns every
 * archived field, so a reused record keeps none of its earlier contents.
 */
#include "model/StickerClass.h"

#include "platform/foundation/ArchiveClassRegistry.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

namespace velta {

namespace {
// Nothing reads this constant: it exists so that its initialiser runs the registration without a
// call from elsewhere.
[[maybe_unused]] const bool stickerClassRegistered = [] {
    foundation::ArchiveClassRegistry::registerClass<StickerClass>(StickerClass::kClassName);
    return true;
}();
}  // namespace

void StickerClass::encodeWithCoder(foundation::KeyedArchiver& coder) const {
    coder.encodeString("strId", strId);
    coder.encodeString("strCategoryId", strCategoryId);
    coder.encodeString("strName", strName);
    coder.encodeString("strDisplayName", strDisplayName);
    coder.encodeString("strDescription", strDescription);
    coder.encodeString("strImage", strImage);
    coder.encodeString("strUrl", strUrl);
    coder.encodeString("strThumbImageUrl", strThumbImageUrl);
    coder.encodeString("strColor", strColor);
    coder.encodeString("strIsGif", strIsGif);
    coder.encodeString("strCount", strCount);
    coder.encodeString("strPrice", strPrice);
    coder.encodeFloat("progress", progress);
    // The key is written in both cases, with a null object standing for a missing date.
    if (dateAdded) {
        coder.encodeDate("dateAdded", *dateAdded);
    } else {
        coder.encodeObject("dateAdded", nullptr);
    }
    // The unsigned value travels as a signed 64-bit integer and is cast back on reading, so 5
    // returns as 5.
    coder.encodeInteger("itemType", static_cast<int64_t>(itemType));
}

void StickerClass::initWithCoder(foundation::KeyedUnarchiver& coder) {
    strId = coder.decodeString("strId");
    strCategoryId = coder.decodeString("strCategoryId");
    strName = coder.decodeString("strName");
    strDisplayName = coder.decodeString("strDisplayName");
    strDescription = coder.decodeString("strDescription");
    strImage = coder.decodeString("strImage");
    strUrl = coder.decodeString("strUrl");
    strThumbImageUrl = coder.decodeString("strThumbImageUrl");
    strColor = coder.decodeString("strColor");
    strIsGif = coder.decodeString("strIsGif");
    strCount = coder.decodeString("strCount");
    strPrice = coder.decodeString("strPrice");
    progress = coder.decodeFloat("progress");
    dateAdded = coder.decodeDate("dateAdded");
    itemType = static_cast<uint64_t>(coder.decodeInteger("itemType"));
}

}  // namespace velta
