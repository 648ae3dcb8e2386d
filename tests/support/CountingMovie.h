#pragma once
// A movie whose every frame has its own colour, so a picture tells which
// frame it is: written with the media layer's own writer. Header only: the
// test programs that use it link the media layer, the support library
// does not.

#include <cmath>
#include <future>
#include <string>

#include "platform/graphics/Image.h"
#include "platform/media/AssetWriter.h"
#include "tests/support/TempDir.h"

namespace testsupport {

// The colour of frame i of a counting movie: red 8 * i, green 255 - 8 * i.
inline graphics::Color countingColor(int i) { return graphics::Color::rgba(8 * i / 255.0, (255 - 8 * i) / 255.0, 0); }

// Writes `frames` frames (at most 32) of `width` x `height` at 30 a second.
inline std::string writeCountingMovie(const TempDir& dir, const std::string& name, int frames, int width = 64,
                                      int height = 48) {
    auto path = (dir / name).string();
    auto writer = media::AssetWriter::create(path, media::FileType::QuickTimeMovie);
    if (!writer) return path;
    media::VideoSettings settings;
    settings.width = width;
    settings.height = height;
    settings.preset = "ultrafast";
    writer->setVideoSettings(settings);
    media::PixelBufferAdaptor adaptor(writer);
    writer->startWriting();
    for (int i = 0; i < frames; ++i)
        adaptor.appendImage(*graphics::Image::filled(width, height, countingColor(i)), media::Time(i, 30));
    writer->markAsFinished();
    std::promise<void> done;
    writer->finishWriting([&] { done.set_value(); });
    done.get_future().wait();
    return path;
}

// The frame number the colour at (x, y) of a counting movie's picture
// shows (-1 when none matches).
inline int countingFrameAt(const graphics::Image& image, int x, int y) {
    graphics::Color c = image.colorAt(x, y);
    int i = static_cast<int>(std::lround(c.r * 255 / 8));
    graphics::Color want = countingColor(i);
    bool close = std::fabs(c.r - want.r) * 255 <= 3 && std::fabs(c.g - want.g) * 255 <= 3 && c.b * 255 <= 3;
    return close ? i : -1;
}

// The same at the picture's centre.
inline int countingFrameOf(const graphics::Image& image) {
    return countingFrameAt(image, image.pixelWidth() / 2, image.pixelHeight() / 2);
}

}  // namespace testsupport
