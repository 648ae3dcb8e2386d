#pragma once
// One cell of the video collage: a photo (type 1) or a clip (type 2), with
// its own colour lookup, volume and kept range. The collage hands its cells
// by reference to the share screen, whose export reads them and writes
// `filteredURL` (the cell's colour-filtered intermediate) back.
//
// Only the fields the export reads are kept here. The record sits in the
// share screen's list of clip records beside VideoObject, so it is
// archivable like them (its plain fields under their own names; the
// intermediate `filteredURL` is never archived).

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/foundation/Archivable.h"
#include "platform/media/Time.h"

namespace velta {

class CollageObject : public foundation::Archivable {
public:
    static constexpr const char* kClassName = "CollageObject";
    static constexpr uint64_t kPhoto = 1;
    static constexpr uint64_t kVideo = 2;

    uint64_t type = 0;                                 // 1 photo, 2 clip
    std::optional<std::filesystem::path> mainURL;      // the clip's working file
    std::optional<std::filesystem::path> filteredURL;  // written by the export
    std::string strFilterLUTPath;                      // the lookup picture; empty for none
    std::string originalVideoSize;                     // upright size in pixels, "{w, h}"
    int64_t videoOrientation = 0;                      // 1 to 4, as for VideoObject
    media::Time videoStartTime;                        // the kept range
    media::Time videoEndTime;
    double videoVolume = 0;                            // 0 to 1

    std::string className() const override { return kClassName; }
    void encodeWithCoder(foundation::KeyedArchiver& coder) const override;
    void initWithCoder(foundation::KeyedUnarchiver& coder) override;
};

}  // namespace velta
