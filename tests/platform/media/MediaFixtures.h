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
// The frame a player shows at `seconds`: the last one starting at or
// before it, as long as the movie has not ended (nullptr after the end).
// Found from the frame times ffprobe lists, then decoded by the ffmpeg
// command; unlike decodeFrame, it sees a frame that started before
// `seconds` and still shows.
graphics::ImagePtr frameShownAt(const std::string& path, double seconds);
// Peak absolute sample value of the audio in [from, from + length) seconds (mono mixdown).
double audioPeak(const std::string& path, double from, double length);

// Frame i of `frames`: red in the first half of the movie, blue after,
// with a green square over the top-left sixteenth.
graphics::ImagePtr halfAndHalfFrame(int w, int h, int i, int frames);
// Writes that movie (30 frames a second) with the layer's own writer.
std::string writeHalfAndHalfMovie(const testsupport::TempDir& dir, const std::string& name, int w, int h,
                                  int frames, foundation::AffineTransform transform = {});

// Frame i of a cell movie: dark grey with cell i % 48 of an 8 x 6
// grid of 16-pixel cells white (128 x 96 pixels).
graphics::ImagePtr cellFrame(int i);
// Writes `frames` cell frames (30 a second) with the layer's own writer.
std::string writeCellMovie(const testsupport::TempDir& dir, const std::string& name, int frames);
// The grid cell (0..47) that is brightest in a 128 x 96 grey frame.
int litCell(const std::vector<uint8_t>& gray, int width);

// Every frame of the first video stream as 8-bit grey, decoded by the
// ffmpeg command; `width` and `height` receive the size.
std::vector<std::vector<uint8_t>> decodeGrayFrames(const std::string& path, int* width, int* height);
// Mean absolute difference of two grey frames of one size (-1 when the sizes differ).
double meanDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b);

// The sound in [from, from + length) seconds as mono samples at `rate`.
std::vector<float> decodeMonoSamples(const std::string& path, double from, double length, int rate);
// The frequency of a steady tone, from its rising zero crossings.
double toneFrequency(const std::vector<float>& samples, int rate);

// Colour closeness on 0..255 channels.
bool near(graphics::Color c, int r, int g, int b, int tolerance = 40);

}  // namespace mediatest
