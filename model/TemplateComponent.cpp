/*
 * Copies, saves and restores one element of a design template. The archive holds plain values
 * only; the live view is dropped on decoding, and the photo is found again through its saved
 * identifier. Encoding and decoding use the same keys with matching helpers, so a change to a key
 * or its number type has to be made in both. Restoring a photo slot therefore depends on the
 * shared photo library as well as on the archive.
 */
#include "model/TemplateComponent.h"

#include "model/ArchiveForms.h"
#include "platform/foundation/Log.h"
#include "platform/photos/PhotoLibrary.h"

namespace velta {

// The copy constructor brings over every field, including both live pointers, which are then
// cleared. The identifier, zoom, offset and content size stay, so a copied slot can name a photo
// while its asset is still empty.
std::shared_ptr<TemplateComponent> TemplateComponent::mutableCopy() const {
    auto copy = std::make_shared<TemplateComponent>(*this);
    copy->viewObjcet.reset();
    copy->asset.reset();
    return copy;
}

void TemplateComponent::encodeWithCoder(foundation::KeyedArchiver& coder) const {
    coder.encodeBool("userInteraction", userInteraction);
    coder.encodeInt32("templateComponentId", templateComponentId);
    coder.encodeInt32("templateId", templateId);
    coder.encodeInt32("parentTemplateId", parentTemplateId);
    coder.encodeInt32("type", type);
    coder.encodeInt32("indexOfComponent", indexOfComponent);
    coder.encodeRect("frame", frame);
    // Colours and strings are handed over as optionals, so a missing one needs no test here and
    // the helpers deal with it.
    encodeColor(coder, "backgroundColor", backgroundColor);
    encodeColor(coder, "borderColor", borderColor);
    coder.encodeFloat("borderWidth", borderWidth);
    coder.encodeSize("shadowSize", shadowSize);
    encodeColor(coder, "shadowColor", shadowColor);
    coder.encodeFloat("cornerRadius", cornerRadius);
    encodeString(coder, "overlayImage", overlayImage);
    encodeString(coder, "maskImage", maskImage);
    encodeString(coder, "defaultImage", defaultImage);
    encodeColor(coder, "textColor", textColor);
    coder.encodeFloat("textFontSize", textFontSize);
    encodeString(coder, "textFontName", textFontName);
    encodeString(coder, "textFontFileName", textFontFileName);
    encodeString(coder, "textDefault", textDefault);
    coder.encodeInt32("textNumberOfLines", textNumberOfLines);
    // The alignment and the keyboard type are 64-bit, unlike the 32-bit integers around them, and
    // are read back at the same width.
    coder.encodeInt64("textAlignment", textAlignment);
    coder.encodeInt32("textLimit", textLimit);
    encodeString(coder, "textValidCharacter", textValidCharacter);
    coder.encodeInt64("textKeyboardType", textKeyboardType);
    coder.encodeSize("textShadowSize", textShadowSize);
    encodeColor(coder, "textShadowColor", textShadowColor);
    coder.encodeFloat("textSpacing", textSpacing);
    encodeNarrowed(coder, "textOutlineWidth", textOutlineWidth);
    encodeColor(coder, "textOutlineColor", textOutlineColor);
    encodeString(coder, "assetIdentifier", assetIdentifier);
    // The zoom scale and the outline width are doubles in memory and go through the narrowing
    // helpers, whereas the float fields are written directly. Each must be read with the matching
    // helper.
    encodeNarrowed(coder, "zoomScale", zoomScale);
    coder.encodePoint("contentOffset", contentOffset);
    coder.encodeSize("contentSize", contentSize);
}

void TemplateComponent::initWithCoder(foundation::KeyedUnarchiver& coder) {
    userInteraction = coder.decodeBool("userInteraction");
    templateComponentId = coder.decodeInt32("templateComponentId");
    templateId = coder.decodeInt32("templateId");
    parentTemplateId = coder.decodeInt32("parentTemplateId");
    type = coder.decodeInt32("type");
    indexOfComponent = coder.decodeInt32("indexOfComponent");
    frame = coder.decodeRect("frame");
    backgroundColor = decodeColor(coder, "backgroundColor");
    borderColor = decodeColor(coder, "borderColor");
    borderWidth = coder.decodeFloat("borderWidth");
    shadowSize = coder.decodeSize("shadowSize");
    shadowColor = decodeColor(coder, "shadowColor");
    cornerRadius = coder.decodeFloat("cornerRadius");
    overlayImage = coder.decodeString("overlayImage");
    maskImage = coder.decodeString("maskImage");
    defaultImage = coder.decodeString("defaultImage");
    textColor = decodeColor(coder, "textColor");
    textFontSize = coder.decodeFloat("textFontSize");
    textFontName = coder.decodeString("textFontName");
    textFontFileName = coder.decodeString("textFontFileName");
    textDefault = coder.decodeString("textDefault");
    textNumberOfLines = coder.decodeInt32("textNumberOfLines");
    textAlignment = coder.decodeInt64("textAlignment");
    textLimit = coder.decodeInt32("textLimit");
    textValidCharacter = coder.decodeString("textValidCharacter");
    textKeyboardType = coder.decodeInt64("textKeyboardType");
    textShadowSize = coder.decodeSize("textShadowSize");
    textShadowColor = decodeColor(coder, "textShadowColor");
    textSpacing = coder.decodeFloat("textSpacing");
    textOutlineWidth = decodeNarrowed(coder, "textOutlineWidth");
    textOutlineColor = decodeColor(coder, "textOutlineColor");
    assetIdentifier = coder.decodeString("assetIdentifier");
    zoomScale = decodeNarrowed(coder, "zoomScale");
    contentOffset = coder.decodePoint("contentOffset");
    contentSize = coder.decodeSize("contentSize");
    // Clears what an earlier use of this object may have left. Without this, an element whose
    // archive names no photo, or one that can't be found, would keep showing the old asset.
    viewObjcet.reset();
    asset.reset();
    // Must come after the identifier has been decoded. Elements without one, such as texts or
    // empty slots, never touch the photo library.
    if (assetIdentifier) {
        // Each element with an identifier makes its own request: a template with three filled
        // slots queries the library three times while it is decoded.
        auto found = photos::PhotoLibrary::shared()->fetchAssetsWithLocalIdentifiers({*assetIdentifier});
        if (!found.empty()) {
            asset = found.front();
        } else {
            // Only the asset stays empty. The identifier and the slot's zoom and offset are kept,
            // so saving the element again writes them unchanged and a later decode can try the
            // lookup again.
            foundation::logf("The photo of element %d is no longer in the library", templateComponentId);
        }
    }
}

}  // namespace velta
