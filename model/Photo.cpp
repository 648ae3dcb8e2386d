/*
 * Saves and restores one collage cell under keys equal to the member names. Neither method asks
 * which kind of collage made the cell, so members that a collage left alone are handed to the
 * archive with their starting values. The exception is filterIntensity, whose key is left out when
 * it has no value.
 */
#include "model/Photo.h"

#include "model/ArchiveForms.h"

namespace velta {

void Photo::encodeWithCoder(foundation::KeyedArchiver& coder) const {
    encodeString(coder, "strImagePath", strImagePath);
    encodeString(coder, "strSubImagePath", strSubImagePath);
    encodeFileURL(coder, "url", url);
    encodeString(coder, "assetIdentifier", assetIdentifier);
    coder.encodeRect("imageBound", imageBound);
    coder.encodePoint("imageCenter", imageCenter);
    coder.encodeTransform("imageTransform", imageTransform);
    encodeColor(coder, "borderColor", borderColor);
    encodeNarrowed(coder, "borderSize", borderSize);
    // The call is made with or without a grid position; the test keeps an empty optional from
    // being dereferenced and passes a default ArchiveValue in its place.
    coder.encodeObject("indexPath", indexPath ? foundation::ArchiveValue(*indexPath) : foundation::ArchiveValue());
    encodeNarrowed(coder, "zoomScale", zoomScale);
    coder.encodePoint("contentOffset", contentOffset);
    coder.encodeSize("contentSize", contentSize);
    encodeMediaTime(coder, "startTime", startTime);
    encodeMediaTime(coder, "endTime", endTime);
    // Stored separately from startTime and endTime and not recomputed here or on reading, so code
    // that moves either end must update it too.
    encodeMediaTime(coder, "videoTime", videoTime);
    encodeNarrowed(coder, "videoLength", videoLength);
    encodeNarrowed(coder, "videoVolume", videoVolume);
    encodeString(coder, "strVideoPath", strVideoPath);
    encodeString(coder, "strFilterLUTPath", strFilterLUTPath);
    if (filterIntensity) encodeNarrowed(coder, "filterIntensity", *filterIntensity);
}

void Photo::initWithCoder(foundation::KeyedUnarchiver& coder) {
    strImagePath = coder.decodeString("strImagePath");
    strSubImagePath = coder.decodeString("strSubImagePath");
    url = decodeFileURL(coder, "url");
    assetIdentifier = coder.decodeString("assetIdentifier");
    imageBound = coder.decodeRect("imageBound");
    imageCenter = coder.decodePoint("imageCenter");
    imageTransform = coder.decodeTransform("imageTransform");
    borderColor = decodeColor(coder, "borderColor");
    borderSize = decodeNarrowed(coder, "borderSize");
    indexPath = coder.decodeIndexPath("indexPath");
    zoomScale = decodeNarrowed(coder, "zoomScale");
    contentOffset = coder.decodePoint("contentOffset");
    contentSize = coder.decodeSize("contentSize");
    startTime = decodeMediaTime(coder, "startTime");
    endTime = decodeMediaTime(coder, "endTime");
    videoTime = decodeMediaTime(coder, "videoTime");
    videoLength = decodeNarrowed(coder, "videoLength");
    videoVolume = decodeNarrowed(coder, "videoVolume");
    strVideoPath = coder.decodeString("strVideoPath");
    strFilterLUTPath = coder.decodeString("strFilterLUTPath");
    // Looking for the key first keeps "no value" apart from a real zero: a stored 0 comes back as
    // 0, while a draft without the key gives an empty optional.
    filterIntensity = coder.containsValueForKey("filterIntensity")
                          ? std::optional<double>(decodeNarrowed(coder, "filterIntensity"))
                          : std::nullopt;
}

}  // namespace velta
