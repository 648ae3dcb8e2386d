#pragma once
// Movie-making and movie-checking tools for the media tests: small movies
// from the ffmpeg command's generators, ffprobe queries, decoded pixels.

#include <string>
#include <vector>

#include "platform/foundation/Geometry.h"
#include "platform/graphics/Image.h"
#include "tests/support/TempDir.h"

namespace mediatest {

// Runs a shell command and returns its standard output ("" and ok=false on failure).
std::string run(const std::string& command, bool* ok = nullptr);
std::string quote(const std::string& path);

struct MovieSpec {
    int width = 64, height = 48;
    double seconds = 1;
    int fps = 30;
    std::string video = "testsrc";     // lavfi video source; "" for none
    std::string audio = "";            // e.g. "sine=frequency=440"; "" for none
    std::string extra = "";            // more output options
    int gop = 0;                       // key frame interval (0: encoder default)
};
// Writes a small H.264/AAC movie with the ffmpeg command; returns its path.
std::string makeMovie(const testsupport::TempDir& dir, const std::string& name, const MovieSpec& spec);

// ffprobe: one entry of one stream ("v:0", "a:0") or of the format.
std::string probeStream(const std::string& path, const std::string& stream, const std::string& entry);
double probeDuration(const std::string& path);
// Frames counted by decoding the first video stream.
int countVideoFrames(const std::string& path);
// Decodes the frame at `seconds` with the ffmpeg command (as RGB, unrotated).
graphics::ImagePtr decodeFrame(const std::string& path, double seconds);
// Peak absolute sample value of the audio in [from, from + length) seconds (mono mixdown).
double audioPeak(const std::string& path, double from, double length);

// Frame i of `frames`: red in the first half of the movie, blue after,
// with a green square over the top-left sixteenth.
graphics::ImagePtr halfAndHalfFrame(int w, int h, int i, int frames);
// Writes that movie (30 frames a second) with the layer's own writer.
std::string writeHalfAndHalfMovie(const testsupport::TempDir& dir, const std::string& name, int w, int h,
                                  int frames, foundation::AffineTransform transform = {});

// Colour closeness on 0..255 channels.
bool near(graphics::Color c, int r, int g, int b, int tolerance = 40);

}  // namespace mediatest
