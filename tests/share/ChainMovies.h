#pragma once
// Movies and pictures for the video export tests, made with the media
// layer's own writer, and checks made with the ffmpeg tools (ffprobe for
// streams and durations; ffmpeg to decode a frame as a player shows it,
// turned by the track's display matrix, or to measure sound).

#include <filesystem>
#include <string>

#include "platform/foundation/Geometry.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Image.h"

namespace velta::chaintest {

struct ClipSpec {
    int width = 64, height = 96;  // upright size
    double seconds = 2;
    graphics::Color top = graphics::Color::rgba(1, 0, 0);     // upper half, as shown upright
    graphics::Color bottom = graphics::Color::rgba(0, 0, 1);  // lower half
    int orientation = 4;  // 1 turned clockwise, 2 anticlockwise, 3 half turn, 4 upright
    double toneHz = 0;    // a sine under the picture; 0 for no sound track
    // A square of this colour, a quarter of the shorter side, in the upright
    // top-left corner; none while it is clear.
    graphics::Color marker = graphics::Color::clear();
};

// Writes the clip: stored turned by `orientation` with the matching display
// matrix, so a player shows it upright.
bool writeClip(const std::filesystem::path& path, const ClipSpec& spec);

// A 512 x 512 lookup picture that swaps red and green.
graphics::ImagePtr swapRedGreenLookup();

std::string probe(const std::filesystem::path& file, const std::string& stream, const std::string& entry);
double probeDuration(const std::filesystem::path& file);
// The frame at `seconds` as a player shows it; nullptr when it cannot be decoded.
graphics::ImagePtr frameAt(const std::filesystem::path& file, double seconds);
graphics::Color colorAt(const graphics::Image& frame, double fx, double fy);  // fractions of the size
bool near(graphics::Color c, graphics::Color expected, double tolerance = 0.2);
// Peak of the sound in [from, from + length) seconds, 0..1.
double audioPeak(const std::filesystem::path& file, double from, double length);

}  // namespace velta::chaintest
