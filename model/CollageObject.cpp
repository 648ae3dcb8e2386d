/*
 * Builds collage cells from a movie file or a picture, keeps a clip's range and length in step,
 * and saves or restores a cell through the keyed archive. Both coder methods must agree on each
 * key and its value type.
 */
#include "model/CollageObject.h"

#include <cmath>

#include "model/ArchiveForms.h"
#include "platform/foundation/Log.h"
#include "platform/media/Asset.h"

namespace velta {

std::shared_ptr<CollageObject> CollageObject::videoWithURL(const std::filesystem::path& url) {
    auto cell = std::make_shared<CollageObject>();
    cell->type = kVideo;
    cell->originalURL = url;
    cell->mainURL = url;
    cell->videoVolume = 1.0;
    std::string error;
    // The type, URLs and volume are set by now, so a file that cannot be opened still yields a
    // clip cell, with default times and length 0.
    media::AssetPtr asset = media::Asset::open(url.string(), &error);
    if (!asset) {
        foundation::logf("Cannot open the clip %s: %s", url.c_str(), error.c_str());
        return cell;
    }
    auto tracks = asset->tracksWithMediaType(media::MediaType::Video);
    if (tracks.empty()) return cell;
    // The range is the first video track's own: a track starting at 0.5 s and lasting 4 s gives
    // start 0.5, end 4.5 and length 4.
    media::TimeRange range = tracks.front()->timeRange();
    cell->videoStartTime = range.start;
    cell->videoEndTime = range.start + range.duration;
    cell->videoTime = range.duration;
    double length = range.duration.seconds();
    cell->videoLength = std::isfinite(length) ? length : 0;
    return cell;
}

std::shared_ptr<CollageObject> CollageObject::imageWithImage(const graphics::ImagePtr& picture) {
    auto cell = std::make_shared<CollageObject>();
    cell->type = kPhoto;
    cell->image = picture;
    if (picture) cell->originalImage = picture->normalizedOrientation();
    return cell;
}

void CollageObject::setRange(media::Time start, media::Time end) {
    videoStartTime = start;
    videoEndTime = end;
    videoTime = end - start;
    double length = videoTime.seconds();
    // A reversed range is stored as given but plays for 0 s: 5 s to 2 s leaves videoTime at -3 s
    // and videoLength at 0.
    videoLength = std::isfinite(length) && length > 0 ? length : 0;
}

void CollageObject::encodeWithCoder(foundation::KeyedArchiver& coder) const {
    coder.encodeInt64("type", static_cast<int64_t>(type));
    encodeFileURL(coder, "mainURL", mainURL);
    coder.encodeString("strFilterLUTPath", strFilterLUTPath);
    coder.encodeString("originalVideoSize", originalVideoSize);
    coder.encodeInt64("videoOrientation", videoOrientation);
    encodeMediaTime(coder, "videoStartTime", videoStartTime);
    encodeMediaTime(coder, "videoEndTime", videoEndTime);
    coder.encodeDouble("videoVolume", videoVolume);
}

void CollageObject::initWithCoder(foundation::KeyedUnarchiver& coder) {
    type = static_cast<uint64_t>(coder.decodeInt64("type"));
    mainURL = decodeFileURL(coder, "mainURL");
    strFilterLUTPath = coder.decodeString("strFilterLUTPath").value_or("");
    originalVideoSize = coder.decodeString("originalVideoSize").value_or("");
    videoOrientation = coder.decodeInt64("videoOrientation");
    videoStartTime = decodeMediaTime(coder, "videoStartTime");
    videoEndTime = decodeMediaTime(coder, "videoEndTime");
    videoVolume = coder.decodeDouble("videoVolume");
    // The intermediate is not in the archive, so decoding into a used object must drop the one it
    // held.
    filteredURL.reset();
}

}  // namespace velta
