/*
 * Takes one video from the library request to the written file: start asks for the movie,
 * exportMovie encodes it, and each outcome ends in finish. The callbacks of the library and the
 * session switch to the main queue before they touch members, so start and cancel belong there
 * too. The object must be owned by a shared_ptr, because start calls shared_from_this.
 */
#include "input/PickedVideoExport.h"

#include <system_error>

#include "platform/foundation/Container.h"
#include "platform/foundation/FileUtil.h"
#include "platform/foundation/RunLoop.h"
#include "platform/photos/ImageManager.h"

namespace velta {

namespace fs = std::filesystem;

fs::path PickedVideoExport::videosFolder() { return foundation::Container::current().documents() / "VIDEOS"; }

std::optional<fs::path> PickedVideoExport::uniqueOutputPath(const fs::path& folder) {
    return foundation::uniqueNumberedFilePath(folder, "lowQuality-", ".mov", kNameCount);
}

void PickedVideoExport::start(const photos::AssetPtr& asset, Completion completion) {
    completion_ = std::move(completion);
    if (!asset) return finish(false, {}, "no video");
    // The callbacks hold this pointer, so the export goes on even if the caller lets go of its
    // own.
    auto self = shared_from_this();
    // A video stored elsewhere has just been downloaded by the tap: allow the
    // transfer here too, or its copy could not be made.
    photos::VideoRequestOptions options;
    options.networkAccessAllowed = true;
    photos::ImageManager::defaultManager().requestAVAsset(
        *asset, options, [self](media::AssetPtr movie, const foundation::UserInfo& info) {
            std::string error = photos::infoString(info, photos::kImageErrorKey);
            foundation::dispatchMain([self, movie, error] {
                // A cancel that came before there was a session has only set the flag; it takes
                // effect here, before any encoding starts.
                if (self->cancelled_) return self->finish(false, {}, "cancelled");
                if (!movie) return self->finish(false, {}, error.empty() ? "the video could not be read" : error);
                self->exportMovie(movie);
            });
        });
}

void PickedVideoExport::exportMovie(const media::AssetPtr& movie) {
    auto folder = videosFolder();
    std::error_code ec;
    fs::create_directories(folder, ec);
    auto output = uniqueOutputPath(folder);
    if (!output) return finish(false, {}, "every lowQuality name in " + folder.string() + " is taken");
    session_ = media::ExportSession::create(movie, media::ExportPreset::Preset1920x1080);
    session_->outputPath = output->string();
    session_->outputFileType = media::FileType::QuickTimeMovie;
    session_->shouldOptimizeForNetworkUse = true;
    auto self = shared_from_this();
    auto session = session_;
    session_->exportAsynchronously([self, session, path = *output] {
        bool completed = session->status() == media::ExportStatus::Completed;
        std::string error = completed ? "" : session->error();
        if (!completed && error.empty()) error = "the export did not complete";
        foundation::dispatchMain([self, completed, path, error] { self->finish(completed, path, error); });
    });
}

void PickedVideoExport::cancel() {
    cancelled_ = true;
    // Once the session exists, its own callback reports the end, so finish is not called from
    // here.
    if (session_) session_->cancelExport();
}

float PickedVideoExport::progress() const { return session_ ? session_->progress() : 0.0f; }

void PickedVideoExport::finish(bool completed, const fs::path& file, const std::string& error) {
    // The first outcome wins; a later one is ignored.
    if (finished_) return;
    finished_ = true;
    // The completion is moved out before it runs, so what it captured is not kept by this object
    // afterwards. A failure hands over an empty path.
    if (auto completion = std::move(completion_)) completion(completed, completed ? file : fs::path(), error);
}

}  // namespace velta
