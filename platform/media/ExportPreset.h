#pragma once
// What an export session writes.

#include <vector>

namespace media {

enum class ExportPreset {
    HighestQuality,  // H.264 + AAC at the composed size
    Passthrough,     // the source's own streams copied over a time range
    Preset1920x1080, // re-encoded, scaled down to fit 1920 x 1080 (either way up)
    Preset1280x720,
    AppleM4A,        // AAC sound only
};

}  // namespace media
