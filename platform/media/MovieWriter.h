#pragma once
// Encodes pictures (H.264, yuv420p) and interleaved float audio (AAC) into
// a QuickTime-family file. The file is written under a hidden temporary
// name next to the destination and renamed into place by finish(); a
// writer destroyed or aborted before that removes its temporary file, so
// no half-written movie is ever left at the destination.
//
// Frame size: H.264 in 4:2:0 needs even sides, so the movie's size is the
// asked size with each odd side rounded down (evenDimension). A picture or
// frame whose size rounds down that way to the movie's size is cropped, not
// scaled: its last column or row is dropped and every kept pixel stays
// where it was. Pictures of any other size are scaled to the movie's size.
//
// Last picture: each picture shows until the next one; the last one for one
// frame at the nominal rate, or up to the video end time when one is set.

#include <memory>
#include <string>

#include "platform/foundation/Geometry.h"
#include "platform/graphics/Image.h"
#include "platform/media/AudioSampleReader.h"
#include "platform/media/Time.h"

struct AVFrame;
struct AVPacket;

namespace media {

struct MovieSettings {
    std::string container = "mov";     // FFmpeg muxer: "mov", "mp4" or "ipod" (M4A)
    bool video = true;
    int width = 0, height = 0;          // odd sides rounded down to even (at least 2)
    int32_t timescale = 600;            // of the presentation times given to writeVideo
    double frameRate = 30;              // nominal rate for the encoder's rate control
    foundation::AffineTransform transform;  // stored as the track's display matrix
    std::string preset = "medium";      // x264 speed preset
    int crf = 18;                       // x264 constant quality (0 lossless .. 51)
    std::string tune;                   // x264 tuning ("" none, e.g. "film", "fastdecode")
    bool audio = false;
    AudioFormat audioFormat;
    int audioBitRate = 128000;
    bool fastStart = false;             // index at the front ("network optimised")
};

class MovieWriter {
public:
    static std::unique_ptr<MovieWriter> create(const std::string& path, const MovieSettings& settings,
                                               std::string* error = nullptr);
    ~MovieWriter();

    int width() const;
    int height() const;
    // Adds a picture shown from `pts` on. Pictures of another size are
    // cropped or scaled to the movie's size (see above). Times must increase.
    bool writeVideo(const graphics::Image& picture, const Time& pts);
    // Adds a decoded or converted frame (any pixel form and size; YUV 4:2:0
    // of the movie's size goes to the encoder without a conversion).
    bool writeVideoFrame(const std::shared_ptr<AVFrame>& frame, const Time& pts);
    // Adds `frames` interleaved sample frames in the settings' audio format.
    bool writeAudio(const float* samples, int frames);
    // When the last picture stops showing, counted like the pictures'
    // times; finish() fails when it is not after the last picture. An
    // invalid or infinite time sets none.
    void setVideoEndTime(const Time& end);
    // Flushes the encoders, completes the file and moves it into place.
    bool finish(std::string* error = nullptr);
    // Drops the temporary file.
    void abort();
    const std::string& lastError() const;

private:
    struct State;
    explicit MovieWriter(std::unique_ptr<State> s);
    static bool addVideo(State& s, std::string* error);
    static bool addAudio(State& s, std::string* error);
    bool encodeVideo(AVFrame* frame);
    bool holdVideoPacket(AVPacket* packet);
    bool endLastPicture();
    bool writeHeldVideo();
    bool acceptVideoTime(const Time& pts, int64_t* ticks);
    bool encodeAudio(AVFrame* frame);
    bool encodeAudioChunks(bool final);
    std::unique_ptr<State> s_;
};

// The movie side for an asked side `v`: the nearest even number at or
// below it (at least 2).
int evenDimension(int v);

// A hidden, unique temporary name in the same folder as `destination`.
std::string temporarySibling(const std::string& destination);

}  // namespace media
