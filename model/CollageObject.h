#pragma once
// One cell of the video collage: a photo (type 1) or a clip (type 2), with
// its own colour lookup, volume and kept range. The collage hands its cells
// by reference to the share screen, whose export reads them and writes
// `filteredURL` (the cell's colour-filtered intermediate) back.
//
// The record sits in the share screen's list of clip records beside
// VideoObject, so it is archivable like them: the fields the export reads
// under their own names; pictures, the source and the intermediate
// `filteredURL` are never archived. The collage's own drafts store cells
// as Photo records instead.
//
// Writers keep videoTime = videoEndTime - videoStartTime and videoLength =
// videoTime in seconds, except that a clip built from a file takes its
// range from the video track and its length from the whole file.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Archivable.h"
#include "platform/graphics/Image.h"
#include "platform/media/Time.h"

namespace velta {

class CollageObject : public foundation::Archivable {
public:
    static constexpr const char* kClassName = "CollageObject";
    static constexpr uint64_t kPhoto = 1;
    static constexpr uint64_t kVideo = 2;

    // A clip cell for the movie at `url`: its whole video track as the
    // kept range, the file's duration as its length, full volume. A file
    // that cannot be read or has no video track gets zero times.
    static std::shared_ptr<CollageObject> videoWithURL(const std::filesystem::path& url);
    // A photo cell showing `picture`, with an upright copy as its base.
    static std::shared_ptr<CollageObject> imageWithImage(const graphics::ImagePtr& picture);

    int32_t initialIndex = 0;                          // the cell's place when it was built
    uint64_t type = 0;                                 // 1 photo, 2 clip
    std::string asset;                                 // library identifier, or the file it came from
    std::string strImagePath;
    graphics::ImagePtr image;                          // photo cells: what the cell shows
    graphics::ImagePtr originalImage;                  // photo cells: the base filters start from
    std::optional<std::filesystem::path> mainURL;      // the clip's working file
    std::optional<std::filesystem::path> originalURL;  // the clip as the cell was built
    std::optional<std::filesystem::path> filteredURL;  // written by the export
    std::optional<std::filesystem::path> blurURL;
    std::string strFilterLUTPath;                      // the lookup picture; empty for none
    double filterIntensity = 0;
    std::string originalVideoSize;                     // upright size in pixels, "{w, h}"
    int64_t videoOrientation = 0;                      // 1 to 4, as for VideoObject
    double speed = 0;
    double zoomLevel = 0;
    double videoLength = 0;                            // seconds the cell plays
    media::Time videoTime;                             // end - start
    media::Time videoStartTime;                        // the kept range
    media::Time videoEndTime;
    double videoVolume = 0;                            // 0 to 1

    bool isVideo() const { return type == kVideo; }
    // Sets the kept range and keeps videoTime and videoLength with it.
    void setRange(media::Time start, media::Time end);

    std::string className() const override { return kClassName; }
    void encodeWithCoder(foundation::KeyedArchiver& coder) const override;
    void initWithCoder(foundation::KeyedUnarchiver& coder) override;
};

}  // namespace velta
