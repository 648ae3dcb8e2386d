#pragma once
// A single tool's inputs read from JSON, for tools that open the share
// screen by name (the walk program's --inputs, under the key "tool"):
//
// { "type": "Crop" | "Trim" | "Cut" | "Speed", "file": PATH,
//   "start": S, "end": S, "speed": X, "crop": [x, y, w, h],
//   "watermark": { "file": PNG, "frame": [x, y, w, h] } }
//
// Times in seconds.

#include <string>

#include "platform/foundation/Json.h"

namespace velta {

class ShareViewController;

// Sets isTool, toolType, videoUrl and the tool's own inputs; false with
// `error` set when the JSON does not fit.
bool applySingleToolInputs(ShareViewController& share, const foundation::Json& tool, std::string* error);

}  // namespace velta
