#pragma once
// A small generated movie whose picture steps through a list of plain
// colours: the sample the player screen plays when nothing else is given,
// and a movie whose frames are easy to recognise by colour at a point.
//
// Frame i (at i / framesPerSecond seconds) shows colors[k] with
// k = floor(i / framesPerSecond / secondsPerColor) mod colors.size(). The
// movie is H.264 in a QuickTime file, written under a temporary name and
// renamed into place.

#include <string>
#include <vector>

#include "platform/graphics/Color.h"

namespace media {

struct SampleMovie {
    int width = 160, height = 90;
    int framesPerSecond = 30;
    double secondsPerColor = 0.5;
    double seconds = 2;
    std::vector<graphics::Color> colors = {
        graphics::Color::rgba(1, 0, 0), graphics::Color::rgba(0, 1, 0), graphics::Color::rgba(0, 0, 1),
        graphics::Color::rgba(1, 1, 0)};

    // The colour frame `index` shows.
    graphics::Color colorOfFrame(int index) const;
    // The colour on show at `t` seconds.
    graphics::Color colorAt(double t) const;
    int frameCount() const;
    // Writes the movie to `path`; false (with `error`) when it could not.
    bool write(const std::string& path, std::string* error = nullptr) const;
};

}  // namespace media
