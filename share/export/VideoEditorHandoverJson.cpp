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
// or, for a single tool, { "tool": { ... } } (share/export/SingleToolInputs.h).
//
// Times in seconds; clips without start and end play whole.

#include <cmath>

#include "platform/graphics/ImageCodec.h"
#include "platform/ui/ScreenInputs.h"
#include "share/ShareColors.h"
#include "share/ShareViewController.h"
#include "share/export/InputNumbers.h"
#include "share/export/SingleToolInputs.h"
#include "share/export/VideoEditorHandover.h"

namespace velta {

namespace {

using foundation::Json;

// Absent (null): nothing; otherwise `count` numbers in points.
std::optional<std::vector<double>> pointsOf(const Json& j, std::string_view key, size_t count) {
    // Callers pass a null Json for a missing key, which makes the field optional. A value that is
    // present goes through the count and range check.
    if (j.is_null()) return std::nullopt;
    return checkedNumbers(j, key, count, kPointRange);
}

std::optional<foundation::Rect> rectOf(const Json& j, std::string_view key) {
    auto v = pointsOf(j, key, 4);
    if (!v) return std::nullopt;
    return foundation::Rect{(*v)[0], (*v)[1], (*v)[2], (*v)[3]};
}

std::optional<foundation::Size> sizeOf(const Json& j, std::string_view key) {
    auto v = pointsOf(j, key, 2);
    if (!v) return std::nullopt;
    return foundation::Size{(*v)[0], (*v)[1]};
}

graphics::ImagePtr pictureAt(const Json& j, std::string* error) {
    // The callers in fromJson take a null picture as a failure of the whole hand-over.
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
    // Both ends are needed; a start or an end alone is ignored and the clip keeps the times that
    // videoWithURL gave it. Times are stored in units of 1/600 s, so 2.5 s becomes 1500 units.
    if (j.contains("start") && j.contains("end")) {
        clip->videoStartTime = media::Time::makeWithSeconds(checkedNumber(j["start"], "start", kSecondsRange), 600);
        clip->videoEndTime = media::Time::makeWithSeconds(checkedNumber(j["end"], "end", kSecondsRange), 600);
    }
    clip->isCut = j.value("cut", false);
    clip->speed = numberOr(j, "speed", 1.0, kSpeedRange);
    clip->zoomLevel = numberOr(j, "zoom", 1.0, kFactorRange);
    if (auto r = rectOf(j.value("bounds", Json()), "bounds")) clip->videoBounds = *r;
    if (auto c = pointsOf(j.value("center", Json()), "center", 2)) clip->videoCenter = {(*c)[0], (*c)[1]};
    // The clip keeps this size as text in the form "{1920, 1080}", so the numbers are rounded to
    // whole pixels first: 1919.6 is written as 1920.
    if (auto s = sizeOf(j.value("uprightSize", Json()), "uprightSize"))
        clip->originalVideoSize = "{" + std::to_string(std::lround(s->width)) + ", " + std::to_string(std::lround(s->height)) + "}";
    return clip;
}

}  // namespace

// Builds the hand-over in a local value and returns it only once every part has been read, so a
// failure half way gives nothing rather than a partly filled result.
std::optional<VideoEditorHandover> VideoEditorHandover::fromJson(const Json& j, std::string* error) {
    std::string problem;
    // The helpers write through error without testing it, so a caller that passes null gets a
    // local string in its place.
    if (!error) error = &problem;
    if (!j.is_object() || !j.contains("clips") || !j["clips"].is_array()) {
        *error = "a \"clips\" list is required";
        return std::nullopt;
    }
    // The JSON accessors throw on a missing key or a wrong type. The catch below turns that into
    // an error text and an empty result, so no exception of this kind reaches the caller.
    try {
        VideoEditorHandover h;
        for (const auto& c : j["clips"]) {
            auto clip = clipOf(c, error);
            if (!clip) return std::nullopt;
            h.clips.push_back(clip);
        }
        for (const auto& t : j.value("transitions", Json::array()))
            h.transitions.push_back(checkedWholeNumber(t, "transitions", kTypeRange));
        h.transitionDuration = numberOr(j, "transitionDuration", 0.0, kSecondsRange);
        if (j.contains("music")) {
            const auto& m = j["music"];
            // Music is optional, but once the key is there its file is required: at() throws
            // without it.
            h.audioURL = m.at("file").get<std::string>();
            h.audioStartTime = numberOr(m, "offset", 0.0, kSecondsRange);
            h.userAddedMusicVolume = numberOr(m, "volume", 1.0, kFactorRange);
        }
        h.videoVolume = numberOr(j, "videoVolume", 1.0, kFactorRange);
        if (j.contains("canvasColor")) h.videoBackgroundColor = ShareColors::colorWithHexString(j["canvasColor"].get<std::string>());
        // The picture is assigned inside the condition. Without the key the colour filter stays
        // off; with the key, a picture that cannot be read fails the whole hand-over.
        if (j.contains("lookup") && !(h.lutImageForFilter = pictureAt(j["lookup"], error))) return std::nullopt;
        h.filterIntensity = numberOr(j, "intensity", 1.0, kFactorRange);
        // There is no default to fill in here: a missing key must leave the field at NaN, which
        // stands for no blurred background.
        if (j.contains("blurRadius")) h.backgroundBlurRadius = checkedNumber(j["blurRadius"], "blurRadius", kFactorRange);
        if (j.contains("watermark")) {
            const auto& w = j["watermark"];
            if (!(h.watermarkImage = pictureAt(w.at("file"), error))) return std::nullopt;
            // The frame key must exist, but a null value is accepted and gives a zero rectangle.
            h.watermarkFrame = rectOf(w.at("frame"), "frame").value_or(foundation::Rect{});
        }
        // Each sticker becomes a plain coloured view, yellow unless a colour is given. These are
        // not StickerView objects, so VideoLayers draws them from snapshots.
        for (const auto& s : j.value("stickers", Json::array())) {
            auto frame = rectOf(s.at("frame"), "frame").value_or(foundation::Rect{0, 0, 10, 10});
            auto view = std::make_shared<ui::View>(frame);
            view->setBackgroundColor(ShareColors::colorWithHexString(s.value("color", std::string("#FFFF00"))));
            h.arrayStickers.push_back(view);
        }
        h.videoDisplaySize = sizeOf(j.value("canvas", Json()), "canvas").value_or(foundation::Size{});
        // The canvas has to be read first because it is the fallback: a 360 x 640 canvas without
        // "render" gives a 360 x 640 movie.
        h.finalVideoResoultion = sizeOf(j.value("render", Json()), "render").value_or(h.videoDisplaySize);
        return h;
    } catch (const std::exception& e) {
        *error = e.what();
        return std::nullopt;
    }
}

namespace {
// Constructing this object at program start registers the callback for the screen, so nothing in
// this code refers to it by name.
const ui::ScreenInputs::Registration kShareInputs(
    "Comman", "ShareViewController", [](ui::ViewController& screen, const Json& inputs, std::string* error) {
        auto* share = dynamic_cast<ShareViewController*>(&screen);
        // A "tool" entry wins over "clips": when both are present the clip list is not read.
        if (share && inputs.is_object() && inputs.contains("tool"))
            return applySingleToolInputs(*share, inputs["tool"], error);
        // Another kind of screen gives no hand-over and so false. applyTo runs only after a
        // complete read, so bad clip-list input leaves the share screen as it was.
        auto handover = share ? VideoEditorHandover::fromJson(inputs, error) : std::nullopt;
        if (!handover) return false;
        handover->applyTo(*share);
        return true;
    });
}  // namespace

}  // namespace velta
