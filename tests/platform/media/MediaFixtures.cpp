/*
 * Makes small movies and takes them apart again for the media tests. Movies come either from the
 * ffmpeg command or from the project's own AssetWriter, while probing and decoding go through
 * ffprobe and ffmpeg, so the writer is checked by other software. Raw decoded output has no
 * header, so the picture decoders first probe the size and then cut the bytes by it. A failed
 * command shows up as an empty, null, zero or -1 result, which the calling test has to check.
 */
#include "tests/platform/media/MediaFixtures.h"

#include <future>

#include "platform/media/AssetWriter.h"
#include "tests/support/ToolOutput.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <fstream>
#include <sstream>

namespace mediatest {

std::string run(const std::string& command, bool* ok) { return testsupport::commandOutput(command, ok); }

std::string quote(const std::string& path) { return testsupport::shellQuoted(path); }

// Inputs come first, then codec options, then the output path, because ffmpeg applies options to
// the file that follows them. The path is returned even when the command fails; the failure is
// only printed.
std::string makeMovie(const testsupport::TempDir& dir, const std::string& name, const MovieSpec& spec) {
    std::string path = (dir / name).string();
    std::ostringstream cmd;
    cmd << "ffmpeg -nostdin -v error -y";
    // The source name is joined straight to "=size=", so it must be a bare name: testsrc becomes
    // testsrc=size=64x48:rate=30:duration=1. The audio source is joined with ":duration=" instead
    // and must already carry an option, as in sine=frequency=440.
    if (!spec.video.empty())
        cmd << " -f lavfi -i " << spec.video << "=size=" << spec.width << "x" << spec.height
            << ":rate=" << spec.fps << ":duration=" << spec.seconds;
    if (!spec.audio.empty()) cmd << " -f lavfi -i " << spec.audio << ":duration=" << spec.seconds;
    if (!spec.video.empty()) {
        // With yuv420p the colour planes have half the width and height, so libx264 needs even
        // movie sizes.
        cmd << " -c:v libx264 -preset ultrafast -pix_fmt yuv420p";
        if (spec.gop > 0) cmd << " -g " << spec.gop;
    }
    if (!spec.audio.empty()) cmd << " -c:a aac -ar 44100 -ac 2";
    // Error text is folded into standard output so that it can be printed when the command fails.
    cmd << " " << spec.extra << " " << quote(path) << " 2>&1";
    bool ok = false;
    std::string out = run(cmd.str(), &ok);
    if (!ok) std::fprintf(stderr, "ffmpeg failed: %s\n%s\n", cmd.str().c_str(), out.c_str());
    return path;
}

static std::string trim(std::string s) {
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ')) s.pop_back();
    return s;
}

// An empty stream name asks for an entry of the container instead. Only bare values are printed,
// one to a line, so "width,height" gives "64", a line break and "48".
std::string probeStream(const std::string& path, const std::string& stream, const std::string& entry) {
    std::string sel = stream.empty() ? "-show_entries format=" + entry
                                     : "-select_streams " + stream + " -show_entries stream=" + entry;
    return trim(testsupport::fileQueryOutput(
        "ffprobe -v error " + sel + " -of default=nw=1:nk=1 " + quote(path) + " 2>/dev/null", path));
}

// No output gives -1, while text that is not a number reads as 0.
double probeDuration(const std::string& path) {
    std::string s = probeStream(path, "", "duration");
    return s.empty() ? -1 : std::atof(s.c_str());
}

int countVideoFrames(const std::string& path) {
    std::string s = trim(testsupport::fileQueryOutput("ffprobe -v error -count_frames -select_streams v:0 -show_entries "
                                                      "stream=nb_read_frames -of default=nw=1:nk=1 " +
                                                          quote(path) + " 2>/dev/null",
                                                      path));
    return s.empty() ? -1 : std::atoi(s.c_str());
}

// One frame decoded as RGB by the ffmpeg command; `input` and `output`
// are the options before and after the input file.
static graphics::ImagePtr decodeOneFrame(const std::string& path, const std::string& input, const std::string& output) {
    std::string size = probeStream(path, "v:0", "width,height");
    int w = 0, h = 0;
    if (std::sscanf(size.c_str(), "%d %d", &w, &h) != 2 || w <= 0 || h <= 0) return nullptr;
    // Without -noautorotate, a 64 x 48 movie stored turned would come out as 48 x 64. That is the
    // same number of bytes, so the size check below would pass and the rows would be scrambled.
    std::string raw = run("ffmpeg -nostdin -v error -noautorotate " + input + " -i " + quote(path) + " " + output +
                          " -frames:v 1 -f rawvideo -pix_fmt rgb24 - 2>/dev/null");
    if (raw.size() != static_cast<size_t>(w) * h * 3) return nullptr;
    auto img = graphics::Image::create(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const auto* p = reinterpret_cast<const unsigned char*>(raw.data()) + (static_cast<size_t>(y) * w + x) * 3;
            // Pixels are packed as opaque alpha, red, green, blue from the top byte down: pure red
            // is 0xffff0000.
            img->row(y)[x] = 0xff000000u | (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
        }
    img->markDirty();
    return img;
}

// Seeking before the input yields the first frame at or after the time. At 30 frames a second,
// 0.05 gives the frame at 0.0667, where frameShownAt gives the one at 0.0333.
graphics::ImagePtr decodeFrame(const std::string& path, double seconds) {
    char ss[32];
    std::snprintf(ss, sizeof ss, "-ss %.4f", seconds);
    return decodeOneFrame(path, ss, "");
}

graphics::ImagePtr frameShownAt(const std::string& path, double seconds) {
    // A failed probe returns -1, so this also stops for an unreadable movie when the time is not
    // negative.
    if (seconds >= probeDuration(path)) return nullptr;
    std::istringstream starts(testsupport::fileQueryOutput(
        "ffprobe -v error -select_streams v:0 -show_entries frame=pts_time -of default=nw=1 " + quote(path) + " 2>/dev/null",
        path));
    const std::string key = "pts_time=";
    int index = -1, n = 0;
    for (std::string line; std::getline(starts, line);) {
        if (line.rfind(key, 0) != 0) continue;  // side data of a frame
        // The slack covers times printed to six decimals: a frame at 1/15 s is listed as 0.066667,
        // slightly later than it really is.
        if (std::atof(line.c_str() + key.size()) <= seconds + 1e-6) index = n;
        ++n;
    }
    if (index < 0) return nullptr;
    // Decoding runs from the start without a seek, so the filter's frame number n matches the
    // index counted above. The comma is escaped because a bare one would separate two filters.
    return decodeOneFrame(path, "", "-vf 'select=eq(n\\," + std::to_string(index) + ")' -vsync passthrough");
}

// No sound track or a failed command gives 0, the same as silence. Resampling to 8000 Hz loses
// tones above 4000 Hz.
double audioPeak(const std::string& path, double from, double length) {
    char opts[96];
    std::snprintf(opts, sizeof opts, "-ss %.3f -t %.3f", from, length);
    std::string raw = run("ffmpeg -nostdin -v error " + std::string(opts) + " -i " + quote(path) +
                          " -vn -ac 1 -ar 8000 -f f32le - 2>/dev/null");
    double peak = 0;
    for (size_t i = 0; i + 4 <= raw.size(); i += 4) {
        float v;
        std::memcpy(&v, raw.data() + i, 4);
        peak = std::max(peak, std::fabs(static_cast<double>(v)));
    }
    return peak;
}

// Integer division sets the change of colour: with 5 frames, 0 and 1 are red and 2 to 4 are blue.
// At 64 x 48 the green corner is 16 x 12.
graphics::ImagePtr halfAndHalfFrame(int w, int h, int i, int frames) {
    auto img = graphics::Image::filled(w, h, i < frames / 2 ? graphics::Color::rgba(1, 0, 0) : graphics::Color::rgba(0, 0, 1));
    for (int y = 0; y < h / 4; ++y)
        for (int x = 0; x < w / 4; ++x) img->row(y)[x] = 0xff00ff00u;
    img->markDirty();
    return img;
}

std::string writeHalfAndHalfMovie(const testsupport::TempDir& dir, const std::string& name, int w, int h,
                                  int frames, foundation::AffineTransform transform) {
    auto path = (dir / name).string();
    auto writer = media::AssetWriter::create(path, media::FileType::QuickTimeMovie);
    if (!writer) return path;
    media::VideoSettings settings;
    settings.width = w;
    settings.height = h;
    settings.transform = transform;
    settings.preset = "ultrafast";
    writer->setVideoSettings(settings);
    media::PixelBufferAdaptor adaptor(writer);
    writer->startWriting();
    for (int i = 0; i < frames; ++i) adaptor.appendImage(*halfAndHalfFrame(w, h, i, frames), media::Time(i, 30));
    writer->markAsFinished();
    // Completion arrives through a callback, and waiting keeps the promise alive until then and
    // the file complete on return. The callback must not depend on this thread running an event
    // loop, since it is blocked here.
    std::promise<void> done;
    writer->finishWriting([&] { done.set_value(); });
    done.get_future().wait();
    return path;
}

graphics::ImagePtr cellFrame(int i) {
    auto img = graphics::Image::filled(128, 96, graphics::Color::rgba(0.2, 0.2, 0.2));
    // Cells run along rows of 8: frame 13 lights column 5, row 1, at pixel (80, 16). Frame 50
    // wraps to cell 2, so a cell identifies a frame only within 48 frames, or 1.6 s.
    int cell = i % 48, cx = (cell % 8) * 16, cy = (cell / 8) * 16;
    for (int y = cy; y < cy + 16; ++y)
        for (int x = cx; x < cx + 16; ++x) img->row(y)[x] = 0xffffffffu;
    img->markDirty();
    return img;
}

std::string writeCellMovie(const testsupport::TempDir& dir, const std::string& name, int frames) {
    auto path = (dir / name).string();
    auto writer = media::AssetWriter::create(path, media::FileType::QuickTimeMovie);
    if (!writer) return path;
    media::VideoSettings settings;
    settings.width = 128;
    settings.height = 96;
    settings.preset = "ultrafast";
    writer->setVideoSettings(settings);
    media::PixelBufferAdaptor adaptor(writer);
    writer->startWriting();
    for (int i = 0; i < frames; ++i) adaptor.appendImage(*cellFrame(i), media::Time(i, 30));
    writer->markAsFinished();
    std::promise<void> done;
    writer->finishWriting([&] { done.set_value(); });
    done.get_future().wait();
    return path;
}

// Expects 96 rows of `width` bytes, at least 128 wide. Each cell is summed without its 2-pixel
// rim, where compression blurs neighbours together. On a tie the lowest cell wins, so an all-black
// frame gives 0.
int litCell(const std::vector<uint8_t>& gray, int width) {
    int best = -1;
    long bestSum = -1;
    for (int cell = 0; cell < 48; ++cell) {
        int cx = (cell % 8) * 16, cy = (cell / 8) * 16;
        long sum = 0;
        for (int y = cy + 2; y < cy + 14; ++y)
            for (int x = cx + 2; x < cx + 14; ++x) sum += gray[static_cast<size_t>(y) * width + x];
        if (sum > bestSum) { bestSum = sum; best = cell; }
    }
    return best;
}

std::vector<std::vector<uint8_t>> decodeGrayFrames(const std::string& path, int* width, int* height) {
    std::vector<std::vector<uint8_t>> frames;
    int w = std::atoi(probeStream(path, "v:0", "width").c_str()), h = std::atoi(probeStream(path, "v:0", "height").c_str());
    if (width) *width = w;
    if (height) *height = h;
    if (w <= 0 || h <= 0) return frames;
    std::string raw = run("ffmpeg -nostdin -v error -noautorotate -i " + quote(path) +
                          " -map 0:v:0 -vsync passthrough -f rawvideo -pix_fmt gray - 2>/dev/null");
    const size_t size = static_cast<size_t>(w) * h;
    // An incomplete frame at the end of the output is dropped.
    for (size_t at = 0; at + size <= raw.size(); at += size)
        frames.emplace_back(raw.begin() + static_cast<long>(at), raw.begin() + static_cast<long>(at + size));
    return frames;
}

double meanDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    if (a.size() != b.size() || a.empty()) return -1;
    double sum = 0;
    for (size_t i = 0; i < a.size(); ++i) sum += std::abs(int(a[i]) - int(b[i]));
    return sum / static_cast<double>(a.size());
}

std::vector<float> decodeMonoSamples(const std::string& path, double from, double length, int rate) {
    char opts[96];
    std::snprintf(opts, sizeof opts, "-ss %.3f -t %.3f", from, length);
    std::string raw = run("ffmpeg -nostdin -v error " + std::string(opts) + " -i " + quote(path) +
                          " -vn -ac 1 -ar " + std::to_string(rate) + " -f f32le - 2>/dev/null");
    std::vector<float> samples(raw.size() / 4);
    if (!samples.empty()) std::memcpy(samples.data(), raw.data(), samples.size() * 4);
    return samples;
}

// Counts steps from negative to non-negative; n crossings span n - 1 periods. With 11 crossings
// between samples 10 and 210 at 8000 Hz, the result is 10 * 8000 / 200 = 400 Hz. Fewer than two
// crossings give 0.
double toneFrequency(const std::vector<float>& samples, int rate) {
    long first = -1, last = -1, crossings = 0;
    for (size_t i = 1; i < samples.size(); ++i) {
        if (samples[i - 1] < 0 && samples[i] >= 0) {
            if (first < 0) first = static_cast<long>(i);
            last = static_cast<long>(i);
            ++crossings;
        }
    }
    if (crossings < 2) return 0;
    return static_cast<double>(crossings - 1) * rate / static_cast<double>(last - first);
}

bool near(graphics::Color c, int r, int g, int b, int tolerance) {
    return std::abs(int(std::lround(c.r * 255)) - r) <= tolerance && std::abs(int(std::lround(c.g * 255)) - g) <= tolerance &&
           std::abs(int(std::lround(c.b * 255)) - b) <= tolerance;
}

}  // namespace mediatest
