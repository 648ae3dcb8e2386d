#pragma once
// One cell of a saved collage. The free collage fills the picture files and
// the view placement; the grid layouts fill the grid position and scroll
// state; the video collage also the library identifier and, for a clip,
// its kept range, length and volume, and the files it keeps in the
// draft's folder.

#include <filesystem>
#include <optional>
#include <string>

#include "platform/foundation/ArchiveValue.h"
#include "platform/foundation/Archivable.h"
#include "platform/foundation/Geometry.h"
#include "platform/graphics/Color.h"
#include "platform/media/Time.h"

namespace velta {

class Photo : public foundation::Archivable {
public:
    static constexpr const char* kClassName = "Photo";

    std::optional<std::string> strImagePath;     // "<seconds>.jpg" in the draft's folder
    std::optional<std::string> strSubImagePath;  // "<seconds>_sub.jpg"
    std::optional<std::filesystem::path> url;    // reserved
    std::optional<std::string> assetIdentifier;  // photo-library item
    foundation::Rect imageBound;
    foundation::Point imageCenter;
    foundation::AffineTransform imageTransform{0, 0, 0, 0, 0, 0};
    std::optional<graphics::Color> borderColor;
    double borderSize = 0;
    std::optional<foundation::ArchiveIndexPath> indexPath;
    double zoomScale = 0;
    foundation::Point contentOffset;
    foundation::Size contentSize;
    media::Time startTime;
    media::Time endTime;
    media::Time videoTime;  // the kept range's duration
    double videoLength = 0;
    double videoVolume = 0;
    // A video-collage cell kept in the draft's folder: the clip's movie
    // (strVideoPath) or the photo as last changed (strImagePath), each a
    // plain file name there; and the cell's colour lookup. Older drafts
    // have none of them.
    std::optional<std::string> strVideoPath;
    std::optional<std::string> strFilterLUTPath;
    std::optional<double> filterIntensity;

    std::string className() const override { return kClassName; }
    void encodeWithCoder(foundation::KeyedArchiver& coder) const override;
    void initWithCoder(foundation::KeyedUnarchiver& coder) override;
};

}  // namespace velta
