/*
 * Gets a video file from a library item through one chain of calls: start asks the library,
 * exportMovie makes the job and picks the route, exportComposition runs an export, and finish
 * delivers the answer. Each pending callback captures the job's shared_ptr, which is what keeps
 * the job alive between steps. Every outcome goes through finish, so callers see the same thread
 * and delay even when the answer is known at once.
 */
#include "kit/SlowMotionExport.h"

#include <string>
#include <system_error>

#include "platform/foundation/Container.h"
#include "platform/foundation/FileUtil.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/photos/ImageManager.h"

namespace velta {

namespace fs = std::filesystem;

fs::path SlowMotionExport::slomoFolder() { return foundation::Container::current().documents() / "SLOMO"; }

std::optional<fs::path> SlowMotionExport::uniqueOutputPath(const fs::path& folder) {
    return foundation::uniqueNumberedFilePath(folder, "mergeSlowMoVideo-", ".mov", kNameCount);
}

void SlowMotionExport::start(const photos::AssetPtr& asset, Completion completion) {
    // A missing item still takes the exportMovie route, so the completion arrives later through
    // finish and not inside this call.
    if (!asset) return exportMovie(nullptr, std::move(completion));
    photos::VideoRequestOptions options;
    options.version = photos::RequestVersion::Unadjusted;
    options.deliveryMode = photos::DeliveryMode::FastFormat;
    options.networkAccessAllowed = false;
    auto shared = std::make_shared<Completion>(std::move(completion));
    photos::ImageManager::defaultManager().requestAVAsset(
        *asset, options,
        [shared](media::AssetPtr movie, const foundation::UserInfo&) { exportMovie(movie, std::move(*shared)); });
}

void SlowMotionExport::exportMovie(const media::AssetPtr& movie, Completion completion) {
    auto job = std::make_shared<SlowMotionExport>();
    job->completion_ = std::move(completion);
    // A movie with an empty path is taken as a composition and has to be rendered; a null movie
    // leaves `file` empty below.
    if (movie && movie->path().empty()) return job->exportComposition(movie);
    std::optional<fs::path> file;
    if (movie) file = fs::path(movie->path());
    job->finish(file);
}

void SlowMotionExport::exportComposition(const media::AssetPtr& movie) {
    auto folder = slomoFolder();
    std::error_code ec;
    fs::create_directories(folder, ec);
    auto output = uniqueOutputPath(folder);
    if (!output) {
        foundation::logLine("Slow motion: every name in " + folder.string() + " is taken");
        return finish(std::nullopt);
    }
    session_ = media::ExportSession::create(movie, media::ExportPreset::HighestQuality);
    if (!session_) return finish(std::nullopt);
    session_->outputPath = output->string();
    session_->outputFileType = media::FileType::QuickTimeMovie;
    auto self = shared_from_this();
    // The closure holds the job and the job holds the session, so finish clears session_ to keep
    // the two from holding each other.
    session_->exportAsynchronously([self, path = *output] {
        const bool completed = self->session_->status() == media::ExportStatus::Completed;
        if (!completed) foundation::logLine("Slow motion: the export did not complete: " + self->session_->error());
        self->finish(completed ? std::optional<fs::path>(path) : std::nullopt);
    });
}

void SlowMotionExport::finish(std::optional<fs::path> file) {
    auto self = shared_from_this();
    foundation::dispatchMain([self, file] {
        foundation::RunLoop::main().after(kHandOverDelay, [self, file] {
            // The completion is moved out and both members are cleared first, so the job no longer
            // holds them while the caller's code runs.
            auto completion = std::move(self->completion_);
            self->completion_ = nullptr;
            self->session_ = nullptr;
            if (completion) completion(file);
        });
    });
}

}  // namespace velta
