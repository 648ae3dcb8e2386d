#include "share/export/SingleToolInputs.h"

#include "platform/graphics/ImageCodec.h"
#include "share/ShareViewController.h"

namespace velta {

bool applySingleToolInputs(ShareViewController& share, const foundation::Json& tool, std::string* error) {
    if (!tool.is_object() || !tool.contains("type") || !tool["type"].is_string() || !tool.contains("file") ||
        !tool["file"].is_string()) {
        *error = "a tool needs a \"type\" and a \"file\"";
        return false;
    }
    try {
        share.isTool = true;
        share.toolType = tool["type"].get<std::string>();
        share.videoUrl = tool["file"].get<std::string>();
        share.startTime = media::Time::makeWithSeconds(tool.value("start", 0.0), 600);
        share.endTime = media::Time::makeWithSeconds(tool.value("end", 0.0), 600);
        share.speed = tool.value("speed", 1.0);
        if (tool.contains("crop")) {
            auto c = tool["crop"].get<std::vector<double>>();
            if (c.size() != 4) {
                *error = "\"crop\" is [x, y, w, h]";
                return false;
            }
            share.cropRect = {c[0], c[1], c[2], c[3]};
        }
        if (tool.contains("watermark")) {
            const auto& w = tool["watermark"];
            auto decoded = graphics::ImageCodec::decodeFile(w.at("file").get<std::string>());
            if (!decoded) {
                *error = "cannot read the watermark: " + decoded.error;
                return false;
            }
            share.watermarkImage = decoded.image;
            auto f = w.at("frame").get<std::vector<double>>();
            if (f.size() == 4) share.watermarkFrame = {f[0], f[1], f[2], f[3]};
        }
        return true;
    } catch (const std::exception& e) {
        *error = e.what();
        return false;
    }
}

}  // namespace velta
