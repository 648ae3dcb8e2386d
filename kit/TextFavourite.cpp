/*
 * Archives a saved text style as its TextStyle fields plus one picture, and registers the class by
 * name during static initialisation, before any code looks at the returned flag.
 */
#include "kit/TextFavourite.h"

#include "model/ArchiveForms.h"
#include "platform/foundation/ArchiveClassRegistry.h"

namespace velta {

namespace {

[[maybe_unused]] const bool textFavouriteRegistered = [] {
    foundation::ArchiveClassRegistry::registerClass<TextFavourite>(TextFavourite::kClassName);
    return true;
}();

}  // namespace

void TextFavourite::encodeWithCoder(foundation::KeyedArchiver& coder) const {
    encodeStyle(coder);
    encodePicture(coder, "thumb", thumb);
}

void TextFavourite::initWithCoder(foundation::KeyedUnarchiver& coder) {
    decodeStyle(coder);
    // The key must stay the one encodeWithCoder writes, or stored thumbnails are not found.
    thumb = decodePicture(coder, "thumb");
}

}  // namespace velta
