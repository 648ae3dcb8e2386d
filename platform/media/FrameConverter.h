#pragma once
// Turns pictures and decoded frames into the frames an H.264 encoder
// takes: YUV 4:2:0 (limited range) of one size. A decoded frame already
// in that form and size is handed on as it is (no copy, no round trip
// through RGB). Each result is a frame of its own, so it may go to
// another thread; its pixels are not written again while anyone holds
// it. Not part of the layer's public API.

#include <memory>
#include <vector>

#include "platform/graphics/Image.h"

struct AVFrame;
struct SwsContext;

namespace media {

class FrameConverter {
public:
    FrameConverter(int width, int height);
    ~FrameConverter();
    FrameConverter(const FrameConverter&) = delete;
    FrameConverter& operator=(const FrameConverter&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    // Sources of the converter's size pass whole. A source one pixel wider
    // or taller (an odd side the size was rounded down from, see
    // evenDimension) is cropped to the size from its top-left corner, so
    // kept pixels do not move; any other size is scaled.
    //
    // `picture` (premultiplied BGRA, opaque) in the encoder's form.
    std::shared_ptr<AVFrame> fromPicture(const graphics::Image& picture);
    // `frame` itself when it is already YUV 4:2:0 of the size, else converted.
    std::shared_ptr<AVFrame> fromDecoded(const std::shared_ptr<AVFrame>& frame);
    // Whether fromDecoded() hands `frame` on unconverted.
    bool fits(const AVFrame& frame) const;

private:
    std::shared_ptr<AVFrame> newFrame() const;
    // The part of a `w` x `h` source that is read (from the top-left
    // corner): the converter's size for a source it crops, else all.
    void readSize(int w, int h, int* readW, int* readH) const;
    int width_, height_;
    SwsContext* sws_ = nullptr;
    // Frames handed out before: one that nobody holds any more is reused.
    mutable std::vector<std::shared_ptr<AVFrame>> kept_;
};

}  // namespace media
