// The share screen's single video tools: crop, trim, cut and speed. Each
// builds its composition (share/export/SingleToolExport), exports it to a
// new movie and ends in videoExportingCompleteWithURL with the preview
// showing the result's first frame, or in the toast "Fail" and the stopped
// state. Outputs take names no file has yet, so no export ever replaces
// its source or any other kept movie.

#include <system_error>

#include "platform/foundation/Container.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/media/ExportSession.h"
#include "platform/ui/Toast.h"
#include "share/ShareViewController.h"
#include "share/ShareViewControllerState.h"
#include "share/export/SingleToolExport.h"

namespace velta {

namespace {

std::filesystem::path documentsFolder(const char* name) { return foundation::Container::current().documents() / name; }

}  // namespace

void ShareViewController::cropVideoWithRect(const Path& url) {
    auto rect = cropRect;
    runSingleTool(
        "Crop", url,
        [rect](const media::Asset& asset, std::string* error) { return SingleToolExport::crop(asset, rect, error); },
        [] { return SingleToolExport::cropOutputPath(documentsFolder("VIDEOS")); });
}

void ShareViewController::trimVideo(const Path& url) {
    auto start = startTime, end = endTime;
    runSingleTool(
        "Trim", url,
        [start, end](const media::Asset& asset, std::string* error) {
            return SingleToolExport::trim(asset, start, end, error);
        },
        [] { return SingleToolExport::cropOutputPath(documentsFolder("VIDEOS")); });
}

void ShareViewController::cutVideo(const Path& url) {
    auto start = startTime, end = endTime;
    runSingleTool(
        "Cut", url,
        [start, end](const media::Asset& asset, std::string* error) {
            return SingleToolExport::cut(asset, start, end, error);
        },
        [url] { return SingleToolExport::cutOutputPath(documentsFolder("TRIM"), url); });
}

void ShareViewController::speedVideo(const Path& url) {
    double rate = speed;
    runSingleTool(
        "Speed", url,
        [rate](const media::Asset& asset, std::string* error) { return SingleToolExport::speed(asset, rate, error); },
        [] { return SingleToolExport::cropOutputPath(documentsFolder("VIDEOS")); });
}

void ShareViewController::runSingleTool(const char* tool, const Path& source, const ToolPlanner& planner,
                                        const std::function<std::optional<Path>()>& chooseOutput) {
    std::string error;
    auto asset = media::Asset::open(source.string(), &error);
    std::optional<ToolExportPlan> plan;
    if (asset) plan = planner(*asset, &error);
    if (!plan) {
        singleToolFailed(std::string(tool) + ": " + error);
        return;
    }
    if (plan->overlay) applyToolOverlay(*plan->videoComposition);
    auto output = chooseOutput();
    if (!output) {
        singleToolFailed(std::string(tool) + ": no free name for the movie");
        return;
    }
    auto session = media::ExportSession::create(plan->composition, media::ExportPreset::HighestQuality);
    session->outputPath = output->string();
    session->outputFileType = media::FileType::QuickTimeMovie;
    session->videoComposition = plan->videoComposition;
    session->timeRange = plan->timeRange;
    state_->exportSession = session;
    watchExportProgress([weak = std::weak_ptr<media::ExportSession>(session)] {
        auto running = weak.lock();
        return running ? static_cast<double>(running->progress()) : 0.0;
    });

    auto weak = weakSelf();
    auto file = *output;
    std::string name = tool;
    session->exportAsynchronously([weak, session, file, name] {
        foundation::dispatchMain([weak, session, file, name] {
            auto self = weak.lock();
            bool current = self && self->state_->exportSession == session;
            if (session->status() != media::ExportStatus::Completed) {
                std::error_code ec;
                std::filesystem::remove(file, ec);  // the name this export reserved
                if (current) self->singleToolFailed(name + ": " + session->error());
                return;
            }
            if (!current) return;  // stopped meanwhile: the screen no longer waits for it
            self->state_->exportSession.reset();
            self->videoExportingCompleteWithURL(file);
            self->imgPreview->setImage(generateThumbImage(file, 0));
        });
    });
}

void ShareViewController::singleToolFailed(const std::string& reason) {
    foundation::logf("Single-tool export failed: %s", reason.c_str());
    ui::Toast::show("Fail");
    stopExport();
}

void ShareViewController::watchExportProgress(std::function<double()> progress) {
    if (state_->progressTimer) state_->progressTimer->invalidate();
    auto weak = weakSelf();
    state_->progressTimer =
        foundation::RunLoop::main().schedule(0.1, true, [weak, progress](foundation::Timer& timer) {
            auto self = weak.lock();
            if (!self) return timer.invalidate();
            double value = progress();
            self->animateToProgress(value);
            if (value >= 1) timer.invalidate();
        });
}

}  // namespace velta

namespace velta {

// The crop and speed tools give no canvas size of their own: their layers
// and watermark are then placed in the movie's own pixels (scale 1) rather
// than divided by a zero width.
void ShareViewController::applyToolOverlay(media::VideoComposition& composition) {
    if (!(videoDisplaySize.width > 0 && videoDisplaySize.height > 0)) videoDisplaySize = composition.renderSize;
    (void)composition;  // OVERLAY: wired to the chain's final overlay once merged
}

}  // namespace velta
