/*
 * Writes test movies whose displayed picture has four coloured quadrants, and reads movies back
 * for comparison. The stored pixels are chosen by sending each one through the track's transform,
 * so any of the turns defined here shows the same layout. Durations and sizes come from ffprobe,
 * while frames are decoded by the media layer itself with the transform applied.
 */
#include "tests/share/ExportMovies.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/media/Asset.h"
#include "platform/media/ImageGenerator.h"
#include "platform/media/MovieWriter.h"
#include "tests/support/ToolOutput.h"
#include "tests/support/TestColors.h"

namespace velta::sharetest {

namespace fs = std::filesystem;
using foundation::AffineTransform;

// In these three, w and h are the stored size and the offset keeps the shown picture in positive
// coordinates. Here (x, y) goes to (h - y, x), so for h = 36 the stored origin is shown at (36,
// 0).
AffineTransform clockwise(double, double h) { return {0, 1, -1, 0, h, 0}; }
AffineTransform anticlockwise(double w, double) { return {0, -1, 1, 0, 0, w}; }
AffineTransform halfTurn(double w, double h) { return {-1, 0, 0, -1, w, h}; }

namespace {

using testsupport::kBlue;
using testsupport::kGreen;
using testsupport::kRed;
using testsupport::kWhite;
using testsupport::kYellow;

uint32_t packed(graphics::Color c) {
    // There is no clamping, so channels must lie within 0 and 1.
    auto byte = [](double v) { return static_cast<uint32_t>(std::lround(v * 255)); };
    return 0xff000000u | byte(c.r) << 16 | byte(c.g) << 8 | byte(c.b);
}

// The stored picture whose displayed form (through `transform`) has the
// four quadrants; `marked` whitens the top-left one.
graphics::ImagePtr storedPicture(const QuadrantMovie& m, bool marked) {
    auto image = graphics::Image::create(m.width, m.height);
    foundation::Size shown = m.transform.apply(foundation::Size{double(m.width), double(m.height)});
    // Transforming a size leaves out the offset and may give negative sides: 64 x 36 turned
    // clockwise becomes (-36, 64), shown as 36 x 64.
    double sw = std::fabs(shown.width), sh = std::fabs(shown.height);
    for (int y = 0; y < m.height; ++y) {
        uint32_t* row = image->row(y);
        for (int x = 0; x < m.width; ++x) {
            // Pixel centres are used because corners would shift under a turn: with h = 36, row 0
            // would map to 36, just outside the picture, while its centre maps to 35.5.
            foundation::Point p = m.transform.apply(foundation::Point{x + 0.5, y + 0.5});
            bool left = p.x < sw / 2, top = p.y < sh / 2;
            graphics::Color c = top ? (left ? (marked ? kWhite : kRed) : kGreen) : (left ? kBlue : kYellow);
            row[x] = packed(c);
        }
    }
    image->markDirty();
    return image;
}

std::string quote(const fs::path& path) { return testsupport::shellQuoted(path.string()); }

// An ffprobe answer about `path`, without its line ends.
std::string probeAnswer(const std::string& command, const fs::path& path) {
    std::string out = testsupport::fileQueryOutput(command, path);
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
}

}  // namespace

bool writeQuadrantMovie(const fs::path& path, const QuadrantMovie& m) {
    media::MovieSettings settings;
    settings.width = m.width;
    settings.height = m.height;
    settings.timescale = 30;
    settings.frameRate = 30;
    settings.transform = m.transform;
    settings.preset = "ultrafast";
    settings.audio = m.sound;
    std::string error;
    auto writer = media::MovieWriter::create(path.string(), settings, &error);
    if (!writer) return false;
    // Both pictures are drawn once and reused, as the frames differ only in which of the two they
    // show.
    auto plain = storedPicture(m, false), marked = storedPicture(m, true);
    const int rate = settings.audioFormat.sampleRate, channels = settings.audioFormat.channels;
    const int frames = static_cast<int>(std::lround(m.seconds * 30));
    // Whole samples per frame: a rate of 44100 gives 1470. Sound and picture keep the same length
    // when the rate is a multiple of 30.
    const int perFrame = rate / 30;
    std::vector<float> tone(static_cast<size_t>(perFrame) * channels);
    int64_t sample = 0;
    for (int i = 0; i < frames; ++i) {
        // With a mark at 1 second, frames 0 to 29 are plain and frame 30 is the first with the
        // white quadrant.
        bool isMarked = i / 30.0 >= m.markSecond;
        if (!writer->writeVideo(isMarked ? *marked : *plain, media::Time(i, 30))) return false;
        if (!m.sound) continue;
        // The sample counter is not reset between frames, so the 440 Hz tone continues smoothly
        // from one block to the next.
        for (int s = 0; s < perFrame; ++s, ++sample)
            for (int c = 0; c < channels; ++c)
                tone[static_cast<size_t>(s) * channels + c] =
                    0.3f * static_cast<float>(std::sin(2 * M_PI * 440 * static_cast<double>(sample) / rate));
        if (!writer->writeAudio(tone.data(), perFrame)) return false;
    }
    // The movie counts as written only if closing it succeeds too.
    return writer->finish(&error);
}

double probeDuration(const fs::path& path) {
    std::string s =
        probeAnswer("ffprobe -v error -show_entries format=duration -of default=nw=1:nk=1 " + quote(path) + " 2>/dev/null", path);
    // An empty answer becomes -1, which can't be mistaken for a real length.
    return s.empty() ? -1 : std::atof(s.c_str());
}

// Asks for one stream's own length, which may differ from the container's when sound and picture
// end at different times.
double probeStreamDuration(const fs::path& path, const std::string& stream) {
    std::string s = probeAnswer("ffprobe -v error -select_streams " + stream +
                                    " -show_entries stream=duration -of default=nw=1:nk=1 " + quote(path) + " 2>/dev/null",
                                path);
    return s.empty() ? -1 : std::atof(s.c_str());
}

foundation::Size probeVideoSize(const fs::path& path) {
    std::string s = probeAnswer(
        "ffprobe -v error -select_streams v:0 -show_entries stream=width,height -of csv=p=0:s=x " + quote(path) + " 2>/dev/null",
        path);
    int w = 0, h = 0;
    // The answer has the form 64x36 and gives the stored size, before any turn. Anything else
    // yields an empty size.
    if (std::sscanf(s.c_str(), "%dx%d", &w, &h) != 2) return {};
    return {double(w), double(h)};
}

graphics::ImagePtr uprightFrame(const fs::path& path, double seconds) {
    auto asset = media::Asset::open(path.string());
    if (!asset) return nullptr;
    auto generator = media::ImageGenerator::create(asset);
    generator->appliesPreferredTrackTransform = true;
    // With no tolerance on either side, the frame for the requested time is wanted, not a nearby
    // one that is easier to decode; this matters around the moment the mark appears.
    generator->requestedTimeToleranceBefore = media::Time::zero();
    generator->requestedTimeToleranceAfter = media::Time::zero();
    return generator->copyImageAtTime(media::Time::makeWithSeconds(seconds, 600));
}

graphics::Color colorAt(const graphics::Image& frame, double fx, double fy) {
    // Fractions must be at least 0 and below 1, since 1 would give an index equal to the width or
    // height.
    return frame.colorAt(static_cast<int>(fx * frame.pixelWidth()), static_cast<int>(fy * frame.pixelHeight()));
}

bool near(graphics::Color c, graphics::Color e, double tolerance) {
    // Each channel is compared by itself and alpha is ignored; the tolerance absorbs the small
    // colour shifts of lossy video.
    return std::fabs(c.r - e.r) <= tolerance && std::fabs(c.g - e.g) <= tolerance && std::fabs(c.b - e.b) <= tolerance;
}

}  // namespace velta::sharetest
