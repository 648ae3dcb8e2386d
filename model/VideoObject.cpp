/*
 * Builds video clips from media files and moves their fields to and from a keyed archive.
 * videoWithURL() opens the file and passes the asset to videoWithAsset(); both start from
 * normalSpeedClipOf(), so a file that cannot be opened still gives a clip, without times or
 * length. encodeWithCoder() and initWithCoder() mirror each other, so a key changed in one must
 * change in the other.
 */
#include "model/VideoObject.h"

#include <cmath>

#include "model/ArchiveForms.h"
#include "platform/foundation/Log.h"
#include "platform/media/Asset.h"

namespace velta {

namespace {

// A clip of `url` at normal speed, nothing read from the file yet.
std::shared_ptr<VideoObject> normalSpeedClipOf(const std::filesystem::path& url) {
    // A new VideoObject has speed 0, zoom 0 and an all-zero transform, which would map every point
    // to the origin, so all three are set here.
    auto clip = std::make_shared<VideoObject>();
    clip->originalURL = url;
    clip->speed = 1.0;
    clip->zoomLevel = 1.0;
    clip->transform = foundation::AffineTransform::identity();
    return clip;
}

}  // namespace

std::shared_ptr<VideoObject> VideoObject::videoWithURL(const std::filesystem::path& url) {
    std::string error;
    media::AssetPtr asset = media::Asset::open(url.string(), &error);
    if (asset) return videoWithAsset(url, *asset);
    foundation::logf("Cannot open the clip %s: %s", url.c_str(), error.c_str());
    return normalSpeedClipOf(url);
}

std::shared_ptr<VideoObject> VideoObject::videoWithAsset(const std::filesystem::path& url, const media::Asset& asset) {
    auto clip = normalSpeedClipOf(url);
    auto tracks = asset.tracksWithMediaType(media::MediaType::Video);
    if (!tracks.empty()) {
        media::TimeRange range = tracks.front()->timeRange();
        clip->videoStartTime = range.start;
        // The end is a position, not a length: a track starting at 0.5 s and lasting 4 s ends at
        // 4.5 s.
        clip->videoEndTime = range.start + range.duration;
    }
    double length = asset.duration().seconds();
    // An infinite or NaN duration is stored as 0, so 0 can also mean an unknown length.
    clip->fileLength = std::isfinite(length) ? length : 0;
    return clip;
}

void VideoObject::encodeWithCoder(foundation::KeyedArchiver& coder) const {
    encodeContainerFileURL(coder, "originalURL", originalURL);
    encodeContainerFileURL(coder, "mainURL", mainURL);
    coder.encodeTransform("transform", transform);
    encodeContainerFileURL(coder, "blurURL", blurURL);
    coder.encodeRect("rectVideo", rectVideo);
    coder.encodeRect("videoBounds", videoBounds);
    coder.encodePoint("videoCenter", videoCenter);
    encodeString(coder, "originalVideoSize", originalVideoSize);
    encodePicture(coder, "thumbImage", thumbImage);
    encodeNarrowed(coder, "speed", speed);
    encodeNarrowed(coder, "zoomLevel", zoomLevel);
    encodeNarrowed(coder, "videoLength", videoLength);
    coder.encodeInt64("videoOrientation", videoOrientation);
    // The archive takes a signed number. The casts here and in initWithCoder() cancel out even
    // above the signed range: 2^64 - 1 is written as -1 and read back as 2^64 - 1.
    coder.encodeInt64("noOfFrame", static_cast<int64_t>(noOfFrame));
    encodeMediaTime(coder, "videoStartTime", videoStartTime);
    encodeMediaTime(coder, "videoEndTime", videoEndTime);
    coder.encodeBool("isCut", isCut);
    coder.encodeBool("isStartImage", isStartImage);
    coder.encodeBool("isEndImage", isEndImage);
}

void VideoObject::initWithCoder(foundation::KeyedUnarchiver& coder) {
    originalURL = decodeContainerFileURL(coder, "originalURL");
    mainURL = decodeContainerFileURL(coder, "mainURL");
    transform = coder.decodeTransform("transform");
    blurURL = decodeContainerFileURL(coder, "blurURL");
    rectVideo = coder.decodeRect("rectVideo");
    videoBounds = coder.decodeRect("videoBounds");
    videoCenter = coder.decodePoint("videoCenter");
    originalVideoSize = coder.decodeString("originalVideoSize");
    thumbImage = decodePicture(coder, "thumbImage");
    speed = decodeNarrowed(coder, "speed");
    zoomLevel = decodeNarrowed(coder, "zoomLevel");
    videoLength = decodeNarrowed(coder, "videoLength");
    videoOrientation = coder.decodeInt64("videoOrientation");
    noOfFrame = static_cast<uint64_t>(coder.decodeInt64("noOfFrame"));
    videoStartTime = decodeMediaTime(coder, "videoStartTime");
    videoEndTime = decodeMediaTime(coder, "videoEndTime");
    isCut = coder.decodeBool("isCut");
    isStartImage = coder.decodeBool("isStartImage");
    isEndImage = coder.decodeBool("isEndImage");
    // Decoding into an object already in use would otherwise keep the path of an earlier export.
    // fileLength is left alone, so it stays 0 in a new object.
    filteredURL.reset();
}

}  // namespace velta
