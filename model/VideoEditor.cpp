/*
 * Saves a video edit in a keyed archive and restores it: clips and transitions, background,
 * picture adjustments, filter, meme text, stickers, texts and music. The two methods mirror each
 * other through the key strings, so a field added to one needs the same key and a matching helper
 * in the other. Renaming a key cuts off the value in archives already stored.
 */
#include "model/VideoEditor.h"

namespace velta {

// The helper chosen for a field fixes its stored form: what encodeNarrowed, encodeRatio,
// encodeColor or encodeNumbers writes is read back by the decode function of the same name.
void VideoEditor::encodeWithCoder(foundation::KeyedArchiver& coder) const {
    coder.encodeObjects("arrayVideos", arrayVideos);
    encodeNumbers(coder, "arrayTransitions", arrayTransitions);
    encodeNarrowed(coder, "transitionDuration", transitionDuration);
    encodeRatio(coder, "dictRatio", dictRatio);
    // The archive call takes a signed integer, so the value is cast here and cast back to unsigned
    // in initWithCoder.
    coder.encodeInt64("backgroundType", static_cast<int64_t>(backgroundType));
    encodeColor(coder, "backgroundColor", backgroundColor);
    encodeString(coder, "strBackgroundImagePath", strBackgroundImagePath);
    encodeString(coder, "strPatternImagePath", strPatternImagePath);
    encodeNarrowed(coder, "backgroundIntensity", backgroundIntensity);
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
    encodeString(coder, "strMemeText", strMemeText);
    encodeNarrowed(coder, "memeY", memeY);
    coder.encodeObjects("arraySticker", arraySticker);
    coder.encodeObjects("arrayText", arrayText);
    // The five values are matched by position, so their order counts. initWithCoder reads them one
    // at a time under the keys "audioURL", "audioItem", "startTime", "musicVolume" and
    // "videoVolume".
    encodeMusic(coder, {audioURL, audioItem, startTime, musicVolume, videoVolume});
}

// Assigns each field that encodeWithCoder writes, so an object used again does not keep earlier
// values in them.
void VideoEditor::initWithCoder(foundation::KeyedUnarchiver& coder) {
    // The element type is named here, as for the stickers and texts below, and must be the type
    // that was put into the array.
    arrayVideos = coder.decodeArrayOfObjects<VideoObject>("arrayVideos");
    arrayTransitions = decodeNumbers(coder, "arrayTransitions");
    transitionDuration = decodeNarrowed(coder, "transitionDuration");
    dictRatio = decodeRatio(coder, "dictRatio");
    // Undoes the signed cast: a stored -1 comes back as 18446744073709551615, the largest unsigned
    // value.
    backgroundType = static_cast<uint64_t>(coder.decodeInt64("backgroundType"));
    backgroundColor = decodeColor(coder, "backgroundColor");
    // Strings are written through a helper but read by the coder's own decodeString, so a change
    // to the helper's stored form would need a change here too.
    strBackgroundImagePath = coder.decodeString("strBackgroundImagePath");
    strPatternImagePath = coder.decodeString("strPatternImagePath");
    backgroundIntensity = decodeNarrowed(coder, "backgroundIntensity");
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
    strMemeText = coder.decodeString("strMemeText");
    memeY = decodeNarrowed(coder, "memeY");
    arraySticker = coder.decodeArrayOfObjects<Sticker>("arraySticker");
    arrayText = coder.decodeArrayOfObjects<Text>("arrayText");
    // The audio address has a decoder of its own, unlike the image and filter paths above, which
    // are read as plain strings.
    audioURL = decodeContainerFileURL(coder, "audioURL");
    audioItem = coder.decodeMediaItem("audioItem");
    // The start time and both volumes are read with decodeNarrowed, so encodeMusic has to store
    // them in that form.
    startTime = decodeNarrowed(coder, "startTime");
    musicVolume = decodeNarrowed(coder, "musicVolume");
    videoVolume = decodeNarrowed(coder, "videoVolume");
}

}  // namespace velta
