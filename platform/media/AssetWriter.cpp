/*
 * Runs one MovieWriter through the life of an export, from Unknown to Writing and then to
 * Completed, Failed or Cancelled. Settings must be in place before startWriting(), which creates
 * movie_; pictures are then appended until the input is marked finished, and finishWriting()
 * closes the file on a background thread. That thread and the callers share the state, so mutex_
 * guards it. movie_ is held only while the status is Writing.
 */
#include "platform/media/AssetWriter.h"

#include <filesystem>

#include "platform/foundation/RunLoop.h"
#include "platform/media/MovieWriter.h"

namespace media {

std::shared_ptr<AssetWriter> AssetWriter::create(const std::string& path, FileType type, std::string* error) {
    if (type == FileType::AppleM4A) {
        if (error) *error = "An M4A file cannot hold video";
        return nullptr;
    }
    if (std::filesystem::exists(path)) {
        if (error) *error = "A file already exists at " + path;
        return nullptr;
    }
    auto w = std::shared_ptr<AssetWriter>(new AssetWriter());
    w->path_ = path;
    w->type_ = type;
    return w;
}

// Defined here because the header only declares MovieWriter, and destroying the unique_ptr needs
// the complete type.
AssetWriter::~AssetWriter() = default;

void AssetWriter::setVideoSettings(const VideoSettings& settings) {
    std::lock_guard lock(mutex_);
    // Settings that arrive after the start are ignored, as the movie has already been created from
    // the earlier ones.
    if (status_ == AssetWriterStatus::Unknown) settings_ = settings;
}

// The caller must hold mutex_: it is not recursive, so locking it here again would deadlock.
// movie_ is null when its creation was what failed.
void AssetWriter::failWith(const std::string& message) {
    status_ = AssetWriterStatus::Failed;
    error_ = message;
    if (movie_) movie_->abort();
    movie_.reset();
}

bool AssetWriter::startWriting() {
    std::lock_guard lock(mutex_);
    if (status_ != AssetWriterStatus::Unknown) return false;
    MovieSettings ms;
    ms.container = containerName(type_);
    ms.width = settings_.width;
    ms.height = settings_.height;
    ms.timescale = 30;
    ms.transform = settings_.transform;
    ms.preset = settings_.preset;
    ms.crf = settings_.crf;
    std::string err;
    movie_ = MovieWriter::create(path_, ms, &err);
    if (!movie_) { failWith(err); return false; }
    status_ = AssetWriterStatus::Writing;
    return true;
}

void AssetWriter::startSessionAtSourceTime(const Time& t) {
    std::lock_guard lock(mutex_);
    if (t.isNumeric()) sessionStart_ = t;
}

void AssetWriter::endSessionAtSourceTime(const Time& t) {
    std::lock_guard lock(mutex_);
    sessionEnd_ = t;
}

bool AssetWriter::isReadyForMoreMediaData() const {
    std::lock_guard lock(mutex_);
    return status_ == AssetWriterStatus::Writing && !inputFinished_;
}

bool AssetWriter::appendImage(const graphics::Image& picture, const Time& presentationTime) {
    std::lock_guard lock(mutex_);
    if (status_ != AssetWriterStatus::Writing || inputFinished_ || !movie_) return false;
    // Moves the picture to the movie's own timeline: with a session start of 2 s, a picture at 2.5
    // s is written at 0.5 s, and one at 1.5 s is refused.
    Time t = presentationTime - sessionStart_;
    if (!t.isNumeric() || t < Time::zero()) return false;
    if (!movie_->writeVideo(picture, t)) {
        // A late or repeated time is the caller's mistake: refuse the
        // picture but keep the movie.
        return false;
    }
    return true;
}

void AssetWriter::markAsFinished() {
    std::lock_guard lock(mutex_);
    inputFinished_ = true;
}

void AssetWriter::finishWriting(std::function<void()> completion) {
    // Keeps the writer alive until the background work is done, even if the caller lets go of it.
    auto self = shared_from_this();
    foundation::dispatchBackground([self, completion = std::move(completion)] {
        {
            std::lock_guard lock(self->mutex_);
            if (self->status_ == AssetWriterStatus::Writing && self->movie_) {
                std::string err;
                // The end is shifted by the session start like the pictures: start 1 s and end 6 s
                // give a 5 s movie.
                if (self->sessionEnd_.isNumeric()) self->movie_->setVideoEndTime(self->sessionEnd_ - self->sessionStart_);
                if (self->movie_->finish(&err)) self->status_ = AssetWriterStatus::Completed;
                else self->failWith(err);
                self->movie_.reset();
            } else if (self->status_ == AssetWriterStatus::Unknown) {
                self->failWith("The writer was never started");
            }
        }
        // Called after the lock's block has closed, so that the completion can call status() or
        // error() without deadlocking. It also runs after a failure or a cancel.
        if (completion) completion();
    });
}

void AssetWriter::cancelWriting() {
    std::lock_guard lock(mutex_);
    if (movie_) movie_->abort();
    movie_.reset();
    // A finished or failed export keeps its status. A cancel that arrives during finish() waits
    // for the lock and then finds the outcome already set.
    if (status_ == AssetWriterStatus::Writing || status_ == AssetWriterStatus::Unknown)
        status_ = AssetWriterStatus::Cancelled;
}

AssetWriterStatus AssetWriter::status() const {
    std::lock_guard lock(mutex_);
    return status_;
}

std::string AssetWriter::error() const {
    std::lock_guard lock(mutex_);
    return error_;
}

}  // namespace media
