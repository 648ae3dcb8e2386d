/*
 * Writes the photo editor's state to a keyed archive and reads it back. Each member travels under
 * a key equal to its name, and the two methods must agree on that key and on the kind of value
 * behind it. Stickers and texts go in as lists of nested objects. Pictures are stored as paths
 * only, so the archive alone does not bring them back.
 */
#include "model/ImageEditor.h"

namespace velta {

// A new member needs a line here and its twin in initWithCoder. Changing a key, even to tidy a
// spelling such as valueVigneta, cuts drafts already saved off from that value.
void ImageEditor::encodeWithCoder(foundation::KeyedArchiver& coder) const {
    encodeString(coder, "strImagePath", strImagePath);
    encodeString(coder, "strSubImagePath", strSubImagePath);
    coder.encodeRect("imageBound", imageBound);
    coder.encodePoint("imageCenter", imageCenter);
    // The member starts as six zeros, not as the identity, so a state saved before the photo is
    // placed holds a matrix that sends every point to the origin.
    coder.encodeTransform("imageTransform", imageTransform);
    encodeRatio(coder, "dictRatio", dictRatio);
    // The signed cast is undone by the opposite cast on reading. The other background members are
    // written whatever the type is, so a draft of type 0 can still carry a pattern path.
    coder.encodeInt64("backgroundType", static_cast<int64_t>(backgroundType));
    encodeColor(coder, "backgroundColor", backgroundColor);
    encodeString(coder, "strBackgroundImagePath", strBackgroundImagePath);
    encodeString(coder, "strPatternImagePath", strPatternImagePath);
    encodeNarrowed(coder, "backgroundIntensity", backgroundIntensity);
    coder.encodeBool("isShadow", isShadow);
    // Narrowing loses digits: 0.1 comes back as about 0.1000000015, so compare restored values
    // with a tolerance. The later valueShadow is an adjustment amount with its own key, separate
    // from the isShadow switch.
    encodeNarrowed(coder, "valueSaturation", valueSaturation);
    encodeNarrowed(coder, "valueExposure", valueExposure);
    encodeNarrowed(coder, "valueSepia", valueSepia);
    encodeNarrowed(coder, "valueWarmth", valueWarmth);
    encodeNarrowed(coder, "valueSelectiveBlur", valueSelectiveBlur);
    encodeNarrowed(coder, "valueTint", valueTint);
    encodeNarrowed(coder, "valueVigneta", valueVigneta);
    encodeNarrowed(coder, "valueContrast", valueContrast);
    encodeNarrowed(coder, "valueBrightness", valueBrightness);
    encodeNarrowed(coder, "valueSharpen", valueSharpen);
    encodeNarrowed(coder, "valueHighlights", valueHighlights);
    encodeNarrowed(coder, "valueShadow", valueShadow);
    encodeNarrowed(coder, "valueGrain", valueGrain);
    encodeString(coder, "strFilterLUTPath", strFilterLUTPath);
    encodeNarrowed(coder, "filterIntensity", filterIntensity);
    encodeString(coder, "strOverlayPath", strOverlayPath);
    coder.encodeInt64("overlayType", static_cast<int64_t>(overlayType));
    coder.encodeInt64("strFrameIndex", static_cast<int64_t>(strFrameIndex));
    encodeString(coder, "strMemeText", strMemeText);
    encodeNarrowed(coder, "memeY", memeY);
    coder.encodeObjects("arraySticker", arraySticker);
    coder.encodeObjects("arrayText", arrayText);
}

// Assigns every member, so an object that is used again keeps nothing from its earlier state.
void ImageEditor::initWithCoder(foundation::KeyedUnarchiver& coder) {
    strImagePath = coder.decodeString("strImagePath");
    strSubImagePath = coder.decodeString("strSubImagePath");
    imageBound = coder.decodeRect("imageBound");
    imageCenter = coder.decodePoint("imageCenter");
    imageTransform = coder.decodeTransform("imageTransform");
    dictRatio = decodeRatio(coder, "dictRatio");
    backgroundType = static_cast<uint64_t>(coder.decodeInt64("backgroundType"));
    backgroundColor = decodeColor(coder, "backgroundColor");
    strBackgroundImagePath = coder.decodeString("strBackgroundImagePath");
    strPatternImagePath = coder.decodeString("strPatternImagePath");
    backgroundIntensity = decodeNarrowed(coder, "backgroundIntensity");
    isShadow = coder.decodeBool("isShadow");
    valueSaturation = decodeNarrowed(coder, "valueSaturation");
    valueExposure = decodeNarrowed(coder, "valueExposure");
    valueSepia = decodeNarrowed(coder, "valueSepia");
    valueWarmth = decodeNarrowed(coder, "valueWarmth");
    valueSelectiveBlur = decodeNarrowed(coder, "valueSelectiveBlur");
    valueTint = decodeNarrowed(coder, "valueTint");
    valueVigneta = decodeNarrowed(coder, "valueVigneta");
    valueContrast = decodeNarrowed(coder, "valueContrast");
    valueBrightness = decodeNarrowed(coder, "valueBrightness");
    valueSharpen = decodeNarrowed(coder, "valueSharpen");
    valueHighlights = decodeNarrowed(coder, "valueHighlights");
    valueShadow = decodeNarrowed(coder, "valueShadow");
    valueGrain = decodeNarrowed(coder, "valueGrain");
    strFilterLUTPath = coder.decodeString("strFilterLUTPath");
    filterIntensity = decodeNarrowed(coder, "filterIntensity");
    strOverlayPath = coder.decodeString("strOverlayPath");
    overlayType = static_cast<uint64_t>(coder.decodeInt64("overlayType"));
    // Must stay an integer read to match encodeInt64, although the key begins with "str".
    strFrameIndex = static_cast<uint64_t>(coder.decodeInt64("strFrameIndex"));
    strMemeText = coder.decodeString("strMemeText");
    memeY = decodeNarrowed(coder, "memeY");
    // The template argument has to name the class of the objects written under this key. The
    // decoded list replaces the current one and is not appended to it.
    arraySticker = coder.decodeArrayOfObjects<Sticker>("arraySticker");
    arrayText = coder.decodeArrayOfObjects<Text>("arrayText");
}

}  // namespace velta
