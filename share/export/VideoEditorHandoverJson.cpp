// The hand-over read from JSON, for tools that open the share screen by
// name (the walk program's --inputs):
//
// { "clips": [ { "file": PATH, "start": S, "end": S, "cut": BOOL, "speed": X,
//                "zoom": X, "bounds": [x, y, w, h], "center": [x, y],
//                "uprightSize": [w, h] } ],
//   "transitions": [TYPE...], "transitionDuration": S,
//   "music": { "file": PATH, "offset": S, "volume": X }, "videoVolume": X,
//   "canvasColor": "#RRGGBB", "lookup": PNG, "intensity": X, "blurRadius": X,
//   "watermark": { "file": PNG, "frame": [x, y, w, h] },
//   "stickers": [ { "color": "#RRGGBB", "frame": [x, y, w, h] } ],
//   "canvas": [w, h], "render": [w, h] }
//
// Times in seconds; clips without start and end play whole.

#include <cmath>

#include "platform/graphics/ImageCodec.h"
#include "platform/ui/ScreenInputs.h"
#include "share/ShareColors.h"
#include "share/ShareViewController.h"
#include "share/export/VideoEditorHandover.h"

namespace velta {

namespace {

using foundation::Json;

bool numbers(const Json& j, size_t count, double* out) {
    if (!j.is_array() || j.size() != count) return false;
    for (size_t i = 0; i < count; ++i) {
        if (!j[i].is_number()) return false;
        out[i] = j[i].get<double>();
    }
    return true;
}

std::optional<foundation::Rect> rectOf(const Json& j) {
    double v[4];
    if (!numbers(j, 4, v)) return std::nullopt;
    return foundation::Rect{v[0], v[1], v[2], v[3]};
}

std::optional<foundation::Size> sizeOf(const Json& j) {
    double v[2];
    if (!numbers(j, 2, v)) return std::nullopt;
    return foundation::Size{v[0], v[1]};
}

graphics::ImagePtr pictureAt(const Json& j, std::string* error) {
    if (!j.is_string()) return nullptr;
    auto decoded = graphics::ImageCodec::decodeFile(j.get<std::string>());
    if (!decoded && error) *error = "cannot read " + j.get<std::string>() + ": " + decoded.error;
    return decoded.image;
}

std::shared_ptr<VideoObject> clipOf(const Json& j, std::string* error) {
    if (!j.is_object() || !j.contains("file") || !j["file"].is_string()) {
        *error = "every clip needs a \"file\"";
        return nullptr;
    }
    auto clip = VideoObject::videoWithURL(j["file"].get<std::string>());
    if (j.contains("start") && j.contains("end")) {
        clip->videoStartTime = media::Time::makeWithSeconds(j["start"].get<double>(), 600);
        clip->videoEndTime = media::Time::makeWithSeconds(j["end"].get<double>(), 600);
    }
    clip->isCut = j.value("cut", false);
    clip->speed = j.value("speed", 1.0);
    clip->zoomLevel = j.value("zoom", 1.0);
    if (auto r = rectOf(j.value("bounds", Json()))) clip->videoBounds = *r;
    double c[2];
    if (numbers(j.value("center", Json()), 2, c)) clip->videoCenter = {c[0], c[1]};
    if (auto s = sizeOf(j.value("uprightSize", Json())))
        clip->originalVideoSize = "{" + std::to_string(std::lround(s->width)) + ", " + std::to_string(std::lround(s->height)) + "}";
    return clip;
}

}  // namespace

std::optional<VideoEditorHandover> VideoEditorHandover::fromJson(const Json& j, std::string* error) {
    std::string problem;
    if (!error) error = &problem;
    if (!j.is_object() || !j.contains("clips") || !j["clips"].is_array()) {
        *error = "a \"clips\" list is required";
        return std::nullopt;
    }
    try {
        VideoEditorHandover h;
        for (const auto& c : j["clips"]) {
            auto clip = clipOf(c, error);
            if (!clip) return std::nullopt;
            h.clips.push_back(clip);
        }
        for (const auto& t : j.value("transitions", Json::array())) h.transitions.push_back(t.get<int>());
        h.transitionDuration = j.value("transitionDuration", 0.0);
        if (j.contains("music")) {
            const auto& m = j["music"];
            h.audioURL = m.at("file").get<std::string>();
            h.audioStartTime = m.value("offset", 0.0);
            h.userAddedMusicVolume = m.value("volume", 1.0);
        }
        h.videoVolume = j.value("videoVolume", 1.0);
        if (j.contains("canvasColor")) h.videoBackgroundColor = ShareColors::colorWithHexString(j["canvasColor"].get<std::string>());
        if (j.contains("lookup") && !(h.lutImageForFilter = pictureAt(j["lookup"], error))) return std::nullopt;
        h.filterIntensity = j.value("intensity", 1.0);
        if (j.contains("blurRadius") && j["blurRadius"].is_number()) h.backgroundBlurRadius = j["blurRadius"].get<double>();
        if (j.contains("watermark")) {
            const auto& w = j["watermark"];
            if (!(h.watermarkImage = pictureAt(w.at("file"), error))) return std::nullopt;
            h.watermarkFrame = rectOf(w.at("frame")).value_or(foundation::Rect{});
        }
        for (const auto& s : j.value("stickers", Json::array())) {
            auto frame = rectOf(s.at("frame")).value_or(foundation::Rect{0, 0, 10, 10});
            auto view = std::make_shared<ui::View>(frame);
            view->setBackgroundColor(ShareColors::colorWithHexString(s.value("color", std::string("#FFFF00"))));
            h.arrayStickers.push_back(view);
        }
        h.videoDisplaySize = sizeOf(j.value("canvas", Json())).value_or(foundation::Size{});
        h.finalVideoResoultion = sizeOf(j.value("render", Json())).value_or(h.videoDisplaySize);
        return h;
    } catch (const std::exception& e) {
        *error = e.what();
        return std::nullopt;
    }
}

namespace {
const ui::ScreenInputs::Registration kShareInputs(
    "Comman", "ShareViewController", [](ui::ViewController& screen, const Json& inputs, std::string* error) {
        auto* share = dynamic_cast<ShareViewController*>(&screen);
        auto handover = share ? VideoEditorHandover::fromJson(inputs, error) : std::nullopt;
        if (!handover) return false;
        handover->applyTo(*share);
        return true;
    });
}  // namespace

}  // namespace velta
