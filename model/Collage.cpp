/*
 * Writes a collage to a keyed archive and reads it back. The two methods must agree on each key
 * and its stored form, while the order of the calls follows no rule of its own. Photos, stickers
 * and texts are nested objects, and the remaining fields go through the shared archive forms.
 */
#include "model/Collage.h"

namespace velta {

void Collage::encodeWithCoder(foundation::KeyedArchiver& coder) const {
    coder.encodeObjects("arrayPhotos", arrayPhotos);
    encodeRatio(coder, "dictRatio", dictRatio);
    // The archive's integers are signed, so the unsigned value is cast here and cast back on
    // reading; the round trip restores each 64-bit value, even one above the signed range.
    coder.encodeInt64("backgroundType", static_cast<int64_t>(backgroundType));
    encodeColor(coder, "backgroundColor", backgroundColor);
    encodeString(coder, "strBackgroundImagePath", strBackgroundImagePath);
    encodeString(coder, "strPatternImagePath", strPatternImagePath);
    // Narrowing costs precision: 0.1 comes back as about 0.1000000015, so a reloaded value should
    // not be compared for exact equality with the original.
    encodeNarrowed(coder, "backgroundIntensity", backgroundIntensity);
    coder.encodeBool("isFreeCollage", isFreeCollage);
    coder.encodeObjects("arraySticker", arraySticker);
    coder.encodeObjects("arrayText", arrayText);
    encodeStrings(coder, "arrSelectedFrames", arrSelectedFrames);
    encodeNarrowed(coder, "layoutWidth", layoutWidth);
    encodeNarrowed(coder, "layoutRadius", layoutRadius);
    encodeNarrowed(coder, "layoutShadow", layoutShadow);
    coder.encodeInt64("layoutSpacing", static_cast<int64_t>(layoutSpacing));
    // The temporary holds references to audioURL and audioItem, which stay valid for the length of
    // this call.
    encodeMusic(coder, {audioURL, audioItem, startTime, musicVolume, videoVolume});
    encodeString(coder, "strFilterLUTPath", strFilterLUTPath);
    encodeNarrowed(coder, "filterIntensity", filterIntensity);
    encodeString(coder, "strMemeText", strMemeText);
    encodeNarrowed(coder, "memeY", memeY);
}

// Assigns each field that encodeWithCoder writes, so a missing key resets its field to empty,
// false or 0 instead of keeping what it held.
void Collage::initWithCoder(foundation::KeyedUnarchiver& coder) {
    arrayPhotos = coder.decodeArrayOfObjects<Photo>("arrayPhotos");
    dictRatio = decodeRatio(coder, "dictRatio");
    backgroundType = static_cast<uint64_t>(coder.decodeInt64("backgroundType"));
    backgroundColor = decodeColor(coder, "backgroundColor");
    strBackgroundImagePath = coder.decodeString("strBackgroundImagePath");
    strPatternImagePath = coder.decodeString("strPatternImagePath");
    backgroundIntensity = decodeNarrowed(coder, "backgroundIntensity");
    isFreeCollage = coder.decodeBool("isFreeCollage");
    arraySticker = coder.decodeArrayOfObjects<Sticker>("arraySticker");
    arrayText = coder.decodeArrayOfObjects<Text>("arrayText");
    arrSelectedFrames = decodeStrings(coder, "arrSelectedFrames");
    layoutWidth = decodeNarrowed(coder, "layoutWidth");
    layoutRadius = decodeNarrowed(coder, "layoutRadius");
    layoutShadow = decodeNarrowed(coder, "layoutShadow");
    layoutSpacing = static_cast<uint64_t>(coder.decodeInt64("layoutSpacing"));
    // The music keys are read one by one here, as encodeMusic has no reading counterpart; a key
    // changed there must be changed here too.
    audioURL = decodeContainerFileURL(coder, "audioURL");
    audioItem = coder.decodeMediaItem("audioItem");
    startTime = decodeNarrowed(coder, "startTime");
    musicVolume = decodeNarrowed(coder, "musicVolume");
    videoVolume = decodeNarrowed(coder, "videoVolume");
    strFilterLUTPath = coder.decodeString("strFilterLUTPath");
    filterIntensity = decodeNarrowed(coder, "filterIntensity");
    strMemeText = coder.decodeString("strMemeText");
    memeY = decodeNarrowed(coder, "memeY");
}

}  // namespace velta
