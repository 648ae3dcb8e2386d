/*
 * Works out a plain colour for each frame and encodes the frames in order through a MovieWriter.
 * write and colorAt both go through colorOfFrame, so a colour asked for by time matches the one
 * drawn.
 */
#include "platform/media/SampleMovie.h"

#include <cmath>

#include "platform/graphics/Image.h"
#include "platform/media/MovieWriter.h"

namespace media {

int SampleMovie::frameCount() const {
    return framesPerSecond > 0 && seconds > 0 ? static_cast<int>(std::lround(seconds * framesPerSecond)) : 0;
}

graphics::Color SampleMovie::colorOfFrame(int index) const {
    if (colors.empty() || framesPerSecond <= 0 || !(secondsPerColor > 0)) return graphics::Color::black();
    // The small addition keeps a quotient that rounds just below a whole step out of the previous
    // colour. With the defaults, frame 15 is step 1, and frame 60 is step 4, which wraps to the
    // first colour.
    auto step = static_cast<long>(std::floor(index / double(framesPerSecond) / secondsPerColor + 1e-9));
    return colors[static_cast<size_t>(step) % colors.size()];
}

graphics::Color SampleMovie::colorAt(double t) const {
    if (framesPerSecond <= 0) return graphics::Color::black();
    // Goes by whole frames: at 30 frames a second, 0.49 s falls in frame 14.
    return colorOfFrame(static_cast<int>(std::floor(t * framesPerSecond + 1e-9)));
}

bool SampleMovie::write(const std::string& path, std::string* error) const {
    int frames = frameCount();
    if (frames <= 0 || colors.empty() || width < 2 || height < 2 || !(secondsPerColor > 0)) {
        if (error) *error = "the sample movie needs a size, a length and at least one colour";
        return false;
    }
    MovieSettings settings;
    settings.width = width;
    settings.height = height;
    // One tick per frame, so frame i sits exactly on tick i.
    settings.timescale = framesPerSecond;
    settings.frameRate = framesPerSecond;
    settings.preset = "ultrafast";
    auto writer = MovieWriter::create(path, settings, error);
    if (!writer) return false;
    for (int i = 0; i < frames; ++i) {
        auto picture = graphics::Image::filled(writer->width(), writer->height(), colorOfFrame(i));
        if (!writer->writeVideo(*picture, Time(i, framesPerSecond))) {
            if (error) *error = writer->lastError();
            writer->abort();
            return false;
        }
    }
    return writer->finish(error);
}

}  // namespace media
