#pragma once
// Writes a movie from pictures: H.264 of a given size in a QuickTime-family
// file. Pictures come in through a PixelBufferAdaptor at presentation
// times; finishWriting() completes the file off the calling thread.
// Each picture shows until the next one; the last one for one frame (1/30 s)
// or, when the session has an end time, up to that time.
//
// Size: odd sides of the video settings are rounded down to even (the
// encoder needs even sides), so 1125 x 2001 gives a 1124 x 2000 movie.
// Pictures of the asked size are cropped to it, not scaled: the last
// column or row goes and every other pixel stays where it was. Pictures of
// any other size are scaled to the movie's size.
//
//   auto w = AssetWriter::create(path, FileType::QuickTimeMovie, &error);
//   w->setVideoSettings({640, 480});
//   PixelBufferAdaptor adaptor(w);
//   w->startWriting(); w->startSessionAtSourceTime(Time::zero());
//   adaptor.appendImage(picture, Time(frame, 30));
//   w->markAsFinished(); w->endSessionAtSourceTime(Time(6, 1));
//   w->finishWriting([w] { w->status(); });

#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "platform/foundation/Geometry.h"
#include "platform/graphics/Image.h"
#include "platform/media/FileType.h"
#include "platform/media/Time.h"

namespace media {

class MovieWriter;

enum class AssetWriterStatus { Unknown, Writing, Completed, Failed, Cancelled };

struct VideoSettings {
    int width = 0;
    int height = 0;
    foundation::AffineTransform transform;  // how players should turn the pictures
    std::string preset = "medium";
    int crf = 18;
};

class AssetWriter : public std::enable_shared_from_this<AssetWriter> {
public:
    // A writer for a new file at `path` (which must not exist yet).
    static std::shared_ptr<AssetWriter> create(const std::string& path, FileType type, std::string* error = nullptr);
    ~AssetWriter();

    void setVideoSettings(const VideoSettings& settings);
    bool startWriting();
    void startSessionAtSourceTime(const Time& t);
    // Where the movie ends, on the pictures' timeline: the last picture
    // shows up to it. It must come after the last picture; otherwise
    // finishWriting() fails and leaves no file. An invalid or infinite
    // time sets no end.
    void endSessionAtSourceTime(const Time& t);
    bool isReadyForMoreMediaData() const;
    // Adds a picture shown from `presentationTime`; false when the writer
    // is not writing or the time does not follow the previous picture.
    bool appendImage(const graphics::Image& picture, const Time& presentationTime);
    void markAsFinished();
    // Completes the file on a background thread, then calls `completion`
    // there; status() is Completed or Failed by then.
    void finishWriting(std::function<void()> completion);
    // Stops and removes the partial file.
    void cancelWriting();

    AssetWriterStatus status() const;
    std::string error() const;
    const std::string& outputPath() const { return path_; }

private:
    AssetWriter() = default;
    void failWith(const std::string& message);
    std::string path_;
    FileType type_ = FileType::QuickTimeMovie;
    VideoSettings settings_;
    Time sessionStart_ = Time::zero();
    Time sessionEnd_ = Time::invalid();
    bool inputFinished_ = false;
    mutable std::mutex mutex_;
    AssetWriterStatus status_ = AssetWriterStatus::Unknown;
    std::string error_;
    std::unique_ptr<MovieWriter> movie_;
};

// Hands pictures to a writer's video input.
class PixelBufferAdaptor {
public:
    explicit PixelBufferAdaptor(std::shared_ptr<AssetWriter> writer) : writer_(std::move(writer)) {}
    bool appendImage(const graphics::Image& picture, const Time& presentationTime) {
        return writer_ && writer_->appendImage(picture, presentationTime);
    }

private:
    std::shared_ptr<AssetWriter> writer_;
};

}  // namespace media
