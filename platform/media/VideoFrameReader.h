#pragma once
// Decodes one video stream of a file into pictures, reading forward and
// seeking only when asked for a time behind it or well ahead of it. Holds
// at most two decoded frames, whatever the length of the movie.

#include <memory>
#include <string>

#include "platform/graphics/Image.h"
#include "platform/media/Time.h"

struct AVFrame;

namespace media {

class VideoFrameReader {
public:
    static std::unique_ptr<VideoFrameReader> open(const std::string& path, int streamIndex,
                                                  std::string* error = nullptr);
    ~VideoFrameReader();

    int width() const;
    int height() const;

    // The frame showing at `t`: the last one starting at or before it (the
    // first frame when `t` is before it, the last after the end). A
    // returned picture is never written again, so callers may keep it.
    // nullptr when the stream has no decodable frame.
    graphics::ImagePtr frameAt(const Time& t) { return frameAt(t, 0, 0); }
    // The same frame converted and scaled in one pass to `width` x `height`
    // pixels (area-averaged when shrinking); 0 keeps the stored size.
    graphics::ImagePtr frameAt(const Time& t, int width, int height);
    // The same frame as the decoder gave it (usually YUV 4:2:0), without
    // a conversion: a new reference to the decoder's buffers, which are
    // never written again while it lives. nullptr as for frameAt().
    std::shared_ptr<AVFrame> decodedFrameAt(const Time& t);
    // For playback on screen: a frame asked for at half its size or less
    // in both directions is decoded in the quick mode. That skips the
    // deblocking filter (a tenth of the decoding), whose smoothing of
    // block edges the shrinking averages away; skips the frames no other
    // frame refers to that end before the frame asked for (a player
    // behind the clock catches up sooner); and, from the next key frame
    // the reader restarts at, decodes on one thread. Asked for larger
    // again, the reader restarts at the key frame before it, so full-size
    // frames are never built on unfiltered ones. Off by default (exports
    // keep every frame exact).
    void setPreviewDecoding(bool on);
    // The start of the frame frameAt() returned last.
    Time lastFrameTime() const;

private:
    struct State;
    explicit VideoFrameReader(std::unique_ptr<State> s);
    bool seek(int64_t ticks);
    bool position(const Time& t);
    bool decodeNext(AVFrame* into);
    const AVFrame* shrink(const AVFrame& frame, int width, int height);
    void decodeQuickly(bool on);
    void applyDecodingMode();
    std::unique_ptr<State> s_;
};

}  // namespace media
