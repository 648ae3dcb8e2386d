// The video editor's hand-over read from JSON (what tools hand the share
// screen): any text gives a hand-over or a reason. What is read keeps every
// number within the range the export works in. Picture paths in the seeds
// name the small pictures written at start into kPictureFolder (a fixed
// place, so that saved inputs find them; the working folder is libFuzzer's).

#include <cmath>

#include "platform/foundation/Json.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/ImageCodec.h"
#include "share/export/InputNumbers.h"
#include "share/export/VideoEditorHandover.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

using velta::NumberRange;

bool within(double value, NumberRange range) { return value >= range.low && value <= range.high; }

constexpr const char* kPictureFolder = "/tmp/velta-fuzz-handover";

// lookup.png and mark.png in kPictureFolder.
void writePictures() {
    const std::filesystem::path folder = kPictureFolder;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    auto picture = graphics::Image::filled(4, 4, graphics::Color::rgba(0.2, 0.4, 0.6, 1));
    if (!graphics::ImageCodec::writePNG(*picture, folder / "lookup.png") ||
        !graphics::ImageCodec::writePNG(*picture, folder / "mark.png"))
        fuzzsupport::violated("cannot set up the pictures");
}

void checkClip(const velta::VideoObject& clip) {
    if (!within(clip.speed, velta::kSpeedRange)) fuzzsupport::violated("a clip speed outside its range");
    if (!within(clip.zoomLevel, velta::kFactorRange)) fuzzsupport::violated("a clip zoom outside its range");
    for (const auto& t : {clip.videoStartTime, clip.videoEndTime})
        if (t.isNumeric() && !within(t.seconds(), velta::kSecondsRange))
            fuzzsupport::violated("a clip time outside its range");
}

void checkHandover(const velta::VideoEditorHandover& h) {
    for (const auto& clip : h.clips) {
        if (!clip) fuzzsupport::violated("an empty clip");
        checkClip(*clip);
    }
    for (int t : h.transitions)
        if (!within(t, velta::kTypeRange)) fuzzsupport::violated("a transition outside its range");
    for (double v : {h.transitionDuration, h.audioStartTime})
        if (!within(v, velta::kSecondsRange)) fuzzsupport::violated("a time outside its range");
    for (double v : {h.videoVolume, h.userAddedMusicVolume, h.filterIntensity})
        if (!within(v, velta::kFactorRange)) fuzzsupport::violated("a factor outside its range");
    if (!std::isnan(h.backgroundBlurRadius) && !within(h.backgroundBlurRadius, velta::kFactorRange))
        fuzzsupport::violated("a blur radius outside its range");
    for (double v : {h.videoDisplaySize.width, h.videoDisplaySize.height, h.finalVideoResoultion.width,
                     h.finalVideoResoultion.height})
        if (!within(v, velta::kPointRange)) fuzzsupport::violated("a size outside its range");
    for (const auto& sticker : h.arrayStickers)
        if (!sticker) fuzzsupport::violated("an empty sticker view");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = (fuzzsupport::quietLogs(), writePictures(), true);
    (void)ready;
    auto json = foundation::parseJson(fuzzsupport::text(data, size));
    if (!json) return 0;
    std::string error;
    auto handover = velta::VideoEditorHandover::fromJson(*json, &error);
    if (!handover) {
        if (error.empty()) fuzzsupport::violated("a hand-over was refused without a reason");
        return 0;
    }
    checkHandover(*handover);
    return 0;
}
