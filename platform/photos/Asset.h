#pragma once
// One item of the photo library as it was when fetched: a picture or a
// movie file under one of the library's folders. Fetch again to see later
// changes.

#include <filesystem>
#include <memory>
#include <string>

#include "platform/foundation/Date.h"
#include "platform/photos/PhotoTypes.h"

namespace photos {

struct Asset {
    std::string localIdentifier;  // stable for the file at its path
    MediaType mediaType = MediaType::Unknown;
    int pixelWidth = 0;
    int pixelHeight = 0;
    double duration = 0;  // seconds; 0 for pictures
    foundation::Date creationDate;
    foundation::Date modificationDate;
    bool favorite = false;
    bool selfie = false;
    bool slowMotion = false;  // recorded at a high frame rate, shown slowed
    bool timeLapse = false;
    bool locallyAvailable = true;
    std::filesystem::path filePath;  // absolute
    std::string albumTitle;          // the user album holding it ("" for none)

    bool isVideo() const { return mediaType == MediaType::Video; }
    bool isImage() const { return mediaType == MediaType::Image; }
    bool operator==(const Asset&) const = default;
};

using AssetPtr = std::shared_ptr<const Asset>;

}  // namespace photos
