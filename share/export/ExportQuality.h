#pragma once
// Encoder settings of the video exports.
//
// Files that a later pass decodes again (trimmed cuts, filtered and
// blurred copies, per-clip movies) use the media layer's intermediate
// setting (media::ExportSession::useIntermediateQuality: x264 CRF 10,
// preset "ultrafast"): nearly lossless, far below what an eye sees, and
// the quickest preset keeps each pass quick. The finished movie,
// the one that is kept and shared, is written at CRF 18 with the "fast"
// preset (visually transparent; "fast" instead of the default "medium"
// because the chain's last pass runs once per export at full size).

#include "platform/media/ExportSession.h"

namespace velta {

struct ExportQuality {
    static constexpr const char* kIntermediatePreset = media::ExportSession::kIntermediatePreset;
    static constexpr int kIntermediateQuality = media::ExportSession::kIntermediateQuality;
    static constexpr const char* kFinalPreset = "fast";
    static constexpr int kFinalQuality = 18;
};

}  // namespace velta
