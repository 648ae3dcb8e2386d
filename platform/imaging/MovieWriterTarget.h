#pragma once
// The end of a chain that records a movie: every frame that arrives while
// recording is written to an H.264 QuickTime file of a fixed size at its
// movie time (Frame::time, counted from the first frame written), turned
// by the input rotation and brought to the movie's size (cropped when
// only an odd side was rounded down, else scaled; see media::MovieWriter).
// With an audio source, that movie's sound goes into the file alongside,
// written up to each picture's time as it comes in (AAC), so the two stay
// in step.
//
// The file is written under a temporary name and moved to `path` when
// finishRecording() succeeds; a cancelled or failed recording leaves
// nothing at `path`. Frames arrive from one thread at a time (a movie
// source's worker, or the main thread for a camera source); finish or
// cancel once the source has ended (its completion, or endProcessing()).
// Finishing runs in the background and the completion runs on the main
// thread with status() Completed or Failed.

#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "platform/imaging/Input.h"
#include "platform/media/AssetWriter.h"

namespace media {
class AudioSampleReader;
class MovieWriter;
}  // namespace media

namespace imaging {

class MovieWriterTarget : public Input, public std::enable_shared_from_this<MovieWriterTarget> {
public:
    // A movie of width x height pixels (rounded down to even) at `path`.
    static std::shared_ptr<MovieWriterTarget> create(std::string path, int width, int height);
    ~MovieWriterTarget() override;
    MovieWriterTarget(const MovieWriterTarget&) = delete;
    MovieWriterTarget& operator=(const MovieWriterTarget&) = delete;

    const std::string& path() const { return path_; }
    void setInputRotation(InputRotation rotation) { rotation_ = rotation; }
    InputRotation inputRotation() const { return rotation_; }
    // The movie whose first audio track is recorded with the pictures; set
    // before startRecording. A movie without sound gives a silent file.
    void setAudioSourcePath(std::string moviePath) { audioSource_ = std::move(moviePath); }

    // x264 speed preset and constant quality of the file; set before
    // startRecording (default "medium" and 18).
    void setEncoderSettings(std::string preset, int quality) {
        encoderPreset_ = std::move(preset);
        encoderQuality_ = quality;
    }

    // Opens the file; false (status Failed, error() says why) when it
    // cannot be written.
    bool startRecording();
    void finishRecording(std::function<void()> completion);
    // Drops what was written; no file appears at `path`.
    void cancelRecording();

    media::AssetWriterStatus status() const;
    std::string error() const;
    int framesWritten() const { return framesWritten_; }

    void receiveFrame(const Frame& frame, int index) override;

private:
    MovieWriterTarget() = default;
    bool openAudio(int& sampleRate, int& channels);
    bool writeAudioUntil(double seconds);
    void fail(const std::string& error);

    std::string path_, audioSource_;
    int width_ = 0, height_ = 0;
    InputRotation rotation_ = InputRotation::None;
    std::unique_ptr<media::MovieWriter> writer_;
    std::unique_ptr<media::AudioSampleReader> audio_;
    int audioRate_ = 0, audioChannels_ = 0;
    int64_t audioWritten_ = 0;  // sample frames
    double firstTime_ = 0, lastTime_ = 0, lastStep_ = 0;
    int framesWritten_ = 0;
    std::string encoderPreset_ = "medium";
    int encoderQuality_ = 18;
    mutable std::mutex mutex_;  // status and error, read from any thread
    media::AssetWriterStatus status_ = media::AssetWriterStatus::Unknown;
    std::string error_;
};

using MovieWriterTargetPtr = std::shared_ptr<MovieWriterTarget>;

}  // namespace imaging
