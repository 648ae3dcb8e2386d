// The share screen's single video tools: crop, trim, cut and speed. Each
// builds its composition (share/export/SingleToolExport), exports it to a
// new movie and ends in videoExportingCompleteWithURL with the preview
// showing the result's first frame, or in the toast "Fail" and the stopped
// state. Outputs take names no file has yet (ExportFileNames), so no export
// ever replaces its source or any other kept movie.

#include <algorithm>
#include <system_error>

#include "platform/foundation/Container.h"
#include "platform/foundation/Log.h"
#include "platform/media/ExportSession.h"
#include "share/ShareViewController.h"
#include "share/ShareViewControllerState.h"
#include "share/export/ExportFileNames.h"
#include "share/export/ExportQuality.h"
#include "share/export/ExportStep.h"
#include "share/export/SingleToolExport.h"
#include "share/export/VideoLayers.h"

namespace velta {

namespace {

std::filesystem::path documentsFolder(const char* name) {
    auto folder = foundation::Container::current().documents() / name;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    return folder;
}

std::optional<std::filesystem::path> cropVideoPath() {
    return ExportFileNames::uniqueNumberedPath(documentsFolder("VIDEOS"), "CropVideo_", ".mov");
}

}  // namespace

namespace {

using Tool = void (ShareViewController::*)(const std::filesystem::path&);
const std::pair<const char*, Tool> kTools[] = {{"Crop", &ShareViewController::cropVideoWithRect},
                                               {"Trim", &ShareViewController::trimVideo},
                                               {"Cut", &ShareViewController::cutVideo},
                                               {"Speed", &ShareViewController::speedVideo}};

}  // namespace

bool ShareViewController::isSingleTool() const {
    return std::any_of(std::begin(kTools), std::end(kTools), [this](const auto& t) { return toolType == t.first; });
}

void ShareViewController::startSingleTool() {
    for (const auto& [name, run] : kTools)
        if (toolType == name) return (this->*run)(videoUrl.value_or(Path()));
}

void ShareViewController::cropVideoWithRect(const Path& url) {
    auto rect = cropRect;
    runSingleTool(
        "Crop", url,
        [rect](const media::Asset& asset, std::string* error) { return SingleToolExport::crop(asset, rect, error); },
        cropVideoPath);
}

void ShareViewController::trimVideo(const Path& url) {
    auto start = startTime, end = endTime;
    runSingleTool(
        "Trim", url,
        [start, end](const media::Asset& asset, std::string* error) {
            return SingleToolExport::trim(asset, start, end, error);
        },
        cropVideoPath);
}

void ShareViewController::cutVideo(const Path& url) {
    auto start = startTime, end = endTime;
    runSingleTool(
        "Cut", url,
        [start, end](const media::Asset& asset, std::string* error) {
            return SingleToolExport::cut(asset, start, end, error);
        },
        [url] { return ExportFileNames::ownNameOrUnique(documentsFolder("TRIM"), url.filename().string(), url); });
}

void ShareViewController::speedVideo(const Path& url) {
    double rate = speed;
    runSingleTool(
        "Speed", url,
        [rate](const media::Asset& asset, std::string* error) { return SingleToolExport::speed(asset, rate, error); },
        cropVideoPath);
}

void ShareViewController::runSingleTool(const char* tool, const Path& source, const ToolPlanner& planner,
                                        const std::function<std::optional<Path>()>& chooseOutput) {
    ++state_->exportGeneration;
    clearStop();
    lastProgress = 0;
    totalMethods = 1;
    finalVideoURL.reset();
    showProgressLayout();
    progressRing->setValue(0);
    btnPlay->setHidden(true);
    std::string error;
    auto asset = media::Asset::open(source.string(), &error);
    std::optional<ToolExportPlan> plan;
    if (asset) plan = planner(*asset, &error);
    if (!plan) return singleToolFailed(std::string(tool) + ": " + error);
    if (plan->overlay) applyToolOverlay(*plan->videoComposition);
    auto output = chooseOutput();
    if (!output) return singleToolFailed(std::string(tool) + ": no free name for the movie");

    auto session = media::ExportSession::create(plan->composition, media::ExportPreset::HighestQuality);
    session->outputPath = output->string();
    session->outputFileType = media::FileType::QuickTimeMovie;
    session->videoComposition = plan->videoComposition;
    session->timeRange = plan->timeRange;
    session->encoderPreset = ExportQuality::kFinalPreset;
    session->encoderQuality = ExportQuality::kFinalQuality;
    std::weak_ptr<media::ExportSession> weak = session;
    runExportStep(ExportStep::forSession(session));
    session->exportAsynchronously(
        exportCompletion([weak, file = *output, name = std::string(tool)](ShareViewController& self) {
            auto s = weak.lock();
            if (!s || s->status() != media::ExportStatus::Completed)
                return self.singleToolFailed(name + ": " + (s ? s->error() : std::string("cancelled")));
            self.completeExportStep();
            self.videoExportingCompleteWithURL(file);
            self.imgPreview->setImage(generateThumbImage(file, 0));
        }));
}

void ShareViewController::singleToolFailed(const std::string& reason) {
    foundation::logf("Single-tool export failed: %s", reason.c_str());
    videoExportingFailWithError(std::string("Fail"));
}

// The overlay of the single tools: the watermark (and layers) placed on
// the canvas the tool handed over, the movie's picture as its preview
// showed it. Without a canvas size they are placed in the movie's own
// pixels (VideoLayers lets the render size stand in for the canvas).
void ShareViewController::applyToolOverlay(media::VideoComposition& composition) {
    VideoOverlay overlay{arrayStickers, textFieldMeme, watermarkImage, watermarkFrame, videoDisplaySize,
                         foundation::Container::current().documents() / "STICKER"};
    VideoLayers::applyVideoEffectsToFinalComposition(composition, composition.renderSize, overlay);
}

}  // namespace velta
