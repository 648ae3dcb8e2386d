#pragma once
// Movies for the export tests, made with the media layer's writer, and the
// checks on what an export wrote (ffprobe for lengths and sizes, the media
// layer's own decoder for upright frames).
//
// A quadrant movie shows, as displayed (after its track transform), red at
// the top-left, green at the top-right, blue at the bottom-left and yellow
// at the bottom-right; from `markSecond` on the top-left turns white, so a
// frame tells which side of that instant it comes from. Its sound is a
// steady tone.

#include <filesystem>
#include <string>

#include "platform/foundation/Geometry.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Image.h"
#include "platform/media/Time.h"

namespace velta::sharetest {

struct QuadrantMovie {
    int width = 64, height = 36;  // stored (natural) size
    double seconds = 10;
    foundation::AffineTransform transform;  // the track's preferred transform
    bool sound = true;
    double markSecond = 1e9;
};

// The transforms of a phone held each way: a quarter turn clockwise, one
// anticlockwise, and a half turn, each with the shift that keeps the
// picture in the positive quadrant for a stored size of w x h.
foundation::AffineTransform clockwise(double w, double h);
foundation::AffineTransform anticlockwise(double w, double h);
foundation::AffineTransform halfTurn(double w, double h);

// Writes the movie; false when the writer failed.
bool writeQuadrantMovie(const std::filesystem::path& path, const QuadrantMovie& movie);

// ffprobe answers: the container's length in seconds (-1 when unknown), a
// stream's length, and the first video stream's stored size.
double probeDuration(const std::filesystem::path& path);
double probeStreamDuration(const std::filesystem::path& path, const std::string& stream);
foundation::Size probeVideoSize(const std::filesystem::path& path);

// The displayed frame at `seconds` (the track transform applied).
graphics::ImagePtr uprightFrame(const std::filesystem::path& path, double seconds);
// The colour at a point given as fractions of the frame's width and height.
graphics::Color colorAt(const graphics::Image& frame, double fx, double fy);
bool near(graphics::Color c, graphics::Color expected, double tolerance = 0.2);

// `s` seconds on a 600 timescale.
inline media::Time seconds(double s) { return media::Time::makeWithSeconds(s, 600); }

}  // namespace velta::sharetest
