/*
 * Fills the share screen's single-tool fields from a JSON object. The type and the file are
 * required, and the other keys are optional. Numbers pass through the range checks, whose
 * exceptions are turned into an error text and a false result here.
 */
#include "share/export/SingleToolInputs.h"

#include "platform/graphics/ImageCodec.h"
#include "share/ShareViewController.h"
#include "share/export/InputNumbers.h"

namespace velta {

bool applySingleToolInputs(ShareViewController& share, const foundation::Json& tool, std::string* error) {
    // Each key is looked for before it is indexed, so an absent one is never read.
    if (!tool.is_object() || !tool.contains("type") || !tool["type"].is_string() || !tool.contains("file") ||
        !tool["file"].is_string()) {
        *error = "a tool needs a \"type\" and a \"file\"";
        return false;
    }
    // Fields are set as they are read, so after a false result `share` may hold part of the new
    // values.
    try {
        share.isTool = true;
        share.toolType = tool["type"].get<std::string>();
        share.videoUrl = tool["file"].get<std::string>();
        share.startTime = media::Time::makeWithSeconds(numberOr(tool, "start", 0.0, kSecondsRange), 600);
        share.endTime = media::Time::makeWithSeconds(numberOr(tool, "end", 0.0, kSecondsRange), 600);
        share.speed = numberOr(tool, "speed", 1.0, kSpeedRange);
        if (tool.contains("crop")) {
            auto c = checkedNumbers(tool["crop"], "crop", 4, kPointRange);
            share.cropRect = {c[0], c[1], c[2], c[3]};
        }
        if (tool.contains("watermark")) {
            // A watermark needs both its file and its frame; at() throws when either is missing,
            // and the handler below reports it.
            const auto& w = tool["watermark"];
            auto decoded = graphics::ImageCodec::decodeFile(w.at("file").get<std::string>());
            if (!decoded) {
                *error = "cannot read the watermark: " + decoded.error;
                return false;
            }
            share.watermarkImage = decoded.image;
            auto f = checkedNumbers(w.at("frame"), "frame", 4, kPointRange);
            share.watermarkFrame = {f[0], f[1], f[2], f[3]};
        }
        return true;
    } catch (const std::exception& e) {
        *error = e.what();
        return false;
    }
}

}  // namespace velta
