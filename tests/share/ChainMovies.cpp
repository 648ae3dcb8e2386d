/*
 * Builds small test clips and a colour lookup picture, and measures movie files through the ffmpeg
 * command line tools. A clip is drawn upright, turned to its stored position and written with the
 * matrix that undoes the turn, with a sine beside it if asked for. The reading functions run a
 * command, parse its output and give back an empty, negative, null or zero result when nothing
 * usable comes out, so callers have to check for those.
 */
#include "tests/share/ChainMovies.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "platform/graphics/ImageOps.h"
#include "platform/media/MovieWriter.h"
#include "tests/support/ToolOutput.h"

namespace velta::chaintest {

namespace fs = std::filesystem;

namespace {

std::string quote(const fs::path& p) { return testsupport::shellQuoted(p.string()); }

std::string capture(const std::string& command) { return testsupport::commandOutput(command); }

// Maps a stored point to where it is shown; the offset brings the turned picture back to positive
// coordinates. With case 1 and a stored 96 x 64 picture, (x, y) goes to (64 - y, x), so the stored
// top-left corner is shown at the top right.
foundation::AffineTransform displayMatrix(int orientation, int storedW, int storedH) {
    switch (orientation) {
        case 1: return {0, 1, -1, 0, static_cast<double>(storedH), 0};
        case 2: return {0, -1, 1, 0, 0, static_cast<double>(storedW)};
        case 3: return {-1, 0, 0, -1, static_cast<double>(storedW), static_cast<double>(storedH)};
        default: return {};
    }
}

// Quarter turns that bring the upright picture to how it is stored.
int storedTurns(int orientation) {
    // Each turn must be the inverse of the matrix for the same orientation, or the clip would not
    // play upright.
    switch (orientation) {
        case 1: return -1;
        case 2: return 1;
        case 3: return 2;
        default: return 0;
    }
}

// An opaque colour into a picture's pixel (premultiplied ARGB, alpha 1).
void put(graphics::Image& image, int x, int y, graphics::Color c) {
    // Values are clamped before scaling, because one above 1 would spill into the neighbouring
    // channel's bits.
    auto channel = [](double v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
    image.row(y)[x] = 0xFF000000u | channel(c.r) << 16 | channel(c.g) << 8 | channel(c.b);
}

}  // namespace

bool writeClip(const fs::path& path, const ClipSpec& spec) {
    auto upright = graphics::Image::create(spec.width, spec.height);
    // A clear marker gives side 0, which no pixel is below; a 64 x 96 clip gets a 16 pixel square.
    const int markerSide = spec.marker.a > 0 ? std::min(spec.width, spec.height) / 4 : 0;
    for (int y = 0; y < spec.height; ++y)
        for (int x = 0; x < spec.width; ++x)
            put(*upright, x, y, x < markerSide && y < markerSide ? spec.marker : y < spec.height / 2 ? spec.top : spec.bottom);
    upright->markDirty();
    auto stored = graphics::ImageOps::rotateQuarterTurns(*upright, storedTurns(spec.orientation));
    media::MovieSettings settings;
    // The size is taken from the turned picture, since a quarter turn makes 64 x 96 into 96 x 64.
    settings.width = stored->pixelWidth();
    settings.height = stored->pixelHeight();
    settings.preset = "ultrafast";
    settings.transform = displayMatrix(spec.orientation, settings.width, settings.height);
    settings.audio = spec.toneHz > 0;
    std::string error;
    auto writer = media::MovieWriter::create(path.string(), settings, &error);
    if (!writer) return false;
    const int frames = static_cast<int>(std::lround(spec.seconds * 30));
    const int rate = settings.audioFormat.sampleRate, channels = settings.audioFormat.channels;
    std::vector<float> block;
    int64_t written = 0;
    for (int i = 0; i < frames; ++i) {
        // Twenty ticks of 1/600 second make one frame at 30 frames per second.
        if (!writer->writeVideo(*stored, media::Time(i * 20, 600))) return false;
        if (!settings.audio) continue;
        // The end of each block is computed from the start of the clip, so rounding never adds up.
        // At 8000 samples per second the ends are 267, 533 and 800, giving blocks of 267, 266 and
        // 267.
        int64_t until = static_cast<int64_t>(std::llround((i + 1) / 30.0 * rate));
        block.assign(static_cast<size_t>((until - written) * channels), 0.f);
        // The phase comes from the absolute sample number, so the sine runs on without clicks
        // between blocks. Channels are interleaved and carry the same value.
        for (int64_t f = written; f < until; ++f)
            for (int c = 0; c < channels; ++c)
                block[static_cast<size_t>((f - written) * channels + c)] =
                    0.5f * static_cast<float>(std::sin(2 * M_PI * spec.toneHz * static_cast<double>(f) / rate));
        if (!writer->writeAudio(block.data(), static_cast<int>(until - written))) return false;
        written = until;
    }
    return writer->finish(&error);
}

graphics::ImagePtr swapRedGreenLookup() {
    auto table = graphics::Image::create(512, 512);
    // The table is 8 x 8 tiles of 64 x 64: the tile stands for blue, x for red and y for green.
    // Pure red is looked up at (63, 0) of the first tile, which holds green.
    for (int q = 0; q < 64; ++q)
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                put(*table, 64 * (q % 8) + x, 64 * (q / 8) + y, graphics::Color::rgba(y / 63.0, x / 63.0, q / 63.0));
    table->markDirty();
    return table;
}

std::string probe(const fs::path& file, const std::string& stream, const std::string& entry) {
    // An empty stream name asks about the container. The output options leave out section names
    // and keys, so the bare value remains.
    std::string sel = stream.empty() ? "-show_entries format=" + entry
                                     : "-select_streams " + stream + " -show_entries stream=" + entry;
    std::string out =
        testsupport::fileQueryOutput("ffprobe -v error " + sel + " -of default=nw=1:nk=1 " + quote(file) + " 2>/dev/null", file);
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
    return out;
}

double probeDuration(const fs::path& file) {
    std::string s = probe(file, "", "duration");
    return s.empty() ? -1 : std::atof(s.c_str());
}

graphics::ImagePtr frameAt(const fs::path& file, double seconds) {
    char at[32];
    std::snprintf(at, sizeof at, "%.3f", seconds);
    std::string ppm = capture("ffmpeg -v error -ss " + std::string(at) + " -i " + quote(file) +
                              " -frames:v 1 -f image2pipe -vcodec ppm - 2>/dev/null");
    int w = 0, h = 0, max = 0, used = 0;
    // %n is not counted in the result, so three matches mean a complete header.
    if (std::sscanf(ppm.c_str(), "P6 %d %d %d%n", &w, &h, &max, &used) < 3 || w <= 0 || h <= 0) return nullptr;
    // One whitespace byte separates the header from the pixels: a header ending in 255 after 12
    // bytes puts the first pixel at offset 13.
    size_t offset = static_cast<size_t>(used) + 1;
    if (ppm.size() < offset + static_cast<size_t>(w) * h * 3) return nullptr;
    auto image = graphics::Image::create(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Plain char may be signed, which would turn bytes above 127 into negative channels.
            const auto* p = reinterpret_cast<const unsigned char*>(ppm.data() + offset + (static_cast<size_t>(y) * w + x) * 3);
            put(*image, x, y, graphics::Color::rgba(p[0] / 255.0, p[1] / 255.0, p[2] / 255.0));
        }
    image->markDirty();
    return image;
}

graphics::Color colorAt(const graphics::Image& frame, double fx, double fy) {
    // A fraction of 1 would land one past the last column, so it is pulled back in.
    int x = std::clamp(static_cast<int>(fx * frame.pixelWidth()), 0, frame.pixelWidth() - 1);
    int y = std::clamp(static_cast<int>(fy * frame.pixelHeight()), 0, frame.pixelHeight() - 1);
    return frame.colorAt(x, y);
}

bool near(graphics::Color c, graphics::Color e, double tolerance) {
    return std::fabs(c.r - e.r) <= tolerance && std::fabs(c.g - e.g) <= tolerance && std::fabs(c.b - e.b) <= tolerance;
}

double audioPeak(const fs::path& file, double from, double length) {
    char range[64];
    std::snprintf(range, sizeof range, "-ss %.3f -t %.3f", from, length);
    std::string raw = capture("ffmpeg -v error " + std::string(range) + " -i " + quote(file) +
                              " -vn -ac 1 -ar 8000 -f s16le - 2>/dev/null");
    double peak = 0;
    // No output leaves the peak at 0, so a failed decode reads the same as silence.
    for (size_t i = 0; i + 1 < raw.size(); i += 2) {
        // The low byte comes first: bytes 0x00 0x40 give 16384, which is a peak of 0.5.
        int16_t v = static_cast<int16_t>(static_cast<uint8_t>(raw[i]) | (static_cast<uint8_t>(raw[i + 1]) << 8));
        peak = std::max(peak, std::fabs(v / 32768.0));
    }
    return peak;
}

}  // namespace velta::chaintest
