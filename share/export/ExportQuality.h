#pragma once
// Encoder settings of the video exports.
//
// Files that a later pass decodes again (trimmed cuts, filtered and
// blurred copies, per-clip movies) are written at x264 quality 12 with the
// "veryfast" preset: at that quality each generation stays far below what
// the eye can see (a lookup, a blur and three re-encodes together lose
// less than one step of 8-bit colour on average), and the fast preset keeps
// the encoder's share of the chain small; the price is larger temporary
// files. The finished movie, the one that is kept and shared, is written at
// quality 18 with the "fast" preset.

namespace velta {

struct ExportQuality {
    static constexpr const char* kIntermediatePreset = "veryfast";
    static constexpr int kIntermediateQuality = 12;
    static constexpr const char* kFinalPreset = "fast";
    static constexpr int kFinalQuality = 18;
};

}  // namespace velta
