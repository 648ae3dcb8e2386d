#pragma once
// One clip of the video editor: which file plays, which part of it is used
// (a kept range, or with isCut the whole file without that range), at what
// speed, where it sits on the canvas, and its thumbnail. `filteredURL` is an
// export intermediate and never archived.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Archivable.h"
#include "platform/foundation/Geometry.h"
#include "platform/graphics/Image.h"
#include "platform/media/Time.h"

namespace media {
class Asset;
}

namespace velta {

class VideoObject : public foundation::Archivable {
public:
    static constexpr const char* kClassName = "VideoObject";

    std::optional<std::filesystem::path> mainURL;      // the file the clip was first made from
    std::optional<std::filesystem::path> originalURL;  // the file played and rendered
    std::optional<std::filesystem::path> filteredURL;  // export intermediate, not archived
    std::optional<std::filesystem::path> blurURL;      // export intermediate
    std::optional<std::string> originalVideoSize;      // "{w, h}"
    foundation::Rect rectVideo;
    foundation::Rect videoBounds;
    foundation::Point videoCenter;
    foundation::AffineTransform transform{0, 0, 0, 0, 0, 0};
    graphics::ImagePtr thumbImage;
    bool isStartImage = false;
    bool isEndImage = false;
    bool isCut = false;
    double speed = 0;
    double zoomLevel = 0;
    double videoLength = 0;  // seconds
    // The whole originalURL's length in seconds, read with the file when the
    // clip is made (a cut clip plays all of it but the range); not archived.
    double fileLength = 0;
    int64_t videoOrientation = 0;
    uint64_t noOfFrame = 0;
    media::Time videoStartTime;
    media::Time videoEndTime;

    // A clip of the whole file at normal speed: originalURL, speed and zoom 1,
    // identity transform, the first video track's range as start and end
    // (invalid times without a video track or when the file cannot be
    // read) and the file's length. The caller fills the rest.
    static std::shared_ptr<VideoObject> videoWithURL(const std::filesystem::path& url);
    // The same from the file already opened as `asset`.
    static std::shared_ptr<VideoObject> videoWithAsset(const std::filesystem::path& url, const media::Asset& asset);

    // A new clip with every field copied; pictures and addresses are shared.
    std::shared_ptr<VideoObject> copy() const { return std::make_shared<VideoObject>(*this); }

    std::string className() const override { return kClassName; }
    void encodeWithCoder(foundation::KeyedArchiver& coder) const override;
    void initWithCoder(foundation::KeyedUnarchiver& coder) override;
};

}  // namespace velta
