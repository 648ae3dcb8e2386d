// Frames per second of the selfie camera's live filter chain as the camera
// runs it (focus blur, vignette, sharpen, beauty skin smoothing with its
// bilateral blur and edges, lookup) on 1280 x 720 camera frames: once as
// the camera runs it, scaled to the preview size first, and once at the
// full 1280 x 720, each against a 30 fps budget. Frames differ from one
// another (moving noise), so no stage can answer a repeated picture from
// its cache.
//
// Then the time of each stage alone at both sizes (where the frame time
// goes), and the beauty stage alone beside ffmpeg's bilateral filter on
// the same frames.
//
// The ffmpeg comparison: our bilateral blur is separable, 9 taps a pass
// with spatial Gaussian weights of sigma 2 pixels, and a range weight that
// falls linearly to zero at an rgb distance of 1/4 (factor 4 in the
// beauty stage); a tent of half-width 1/4 has a standard deviation of
// 0.25 / sqrt(6) = 0.10. So ffmpeg runs bilateral=sigmaS=2:sigmaR=0.1 on
// the three colour planes (planes=7 of gbrap). ffmpeg gets the frames as
// raw bgra (our pixel layout) and converts them to planar gbrap for its
// filter; the same run with only that conversion is timed too, and the
// difference is the filter's own time. Both sides use every core: ffmpeg
// its default filter threads, ours the background pool.
//
// Prints one line per measurement, and the machine's load before and
// after; run by hand, never by CI:
//   bench_selfie_chain [frames]
// frames defaults to 120; below some 50 ffmpeg's start-up outweighs the
// filter and its figures mean little.

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

#include "input/SelfieFilterChain.h"
#include "input/SelfiePreviewScaleFilter.h"
#include "platform/foundation/UsableCores.h"
#include "platform/imaging/BeautifySkinFilter.h"
#include "platform/imaging/Output.h"
#include "platform/imaging/ViewTarget.h"

using namespace velta;
namespace fs = std::filesystem;

namespace {

constexpr double kBudgetFps = 30;
constexpr int kCameraWidth = 1280, kCameraHeight = 720;

// A camera stand-in: hands the given frames to its targets.
class FrameFeed : public imaging::Output {
public:
    void send(const graphics::ImagePtr& picture, double time) {
        imaging::Frame frame;
        frame.image = picture;
        frame.time = time;
        sendFrame(frame);
    }
    graphics::ImagePtr imageFromCurrentFramebuffer() override { return nullptr; }
};

// The cheapest end of a chain: makes each frame real (pending per-pixel
// kernels applied) and keeps nothing.
class Sink : public imaging::Input {
public:
    void receiveFrame(const imaging::Frame& frame, int) override { last = frame.materialize(); }
    graphics::ImagePtr last;
};

double cpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + ts.tv_nsec * 1e-9;
}

double wallSeconds(const std::function<void()>& body) {
    const auto t0 = std::chrono::steady_clock::now();
    body();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// A face-coloured gradient with noise that moves from frame to frame.
std::vector<graphics::ImagePtr> frames(int w, int h, int count) {
    std::vector<graphics::ImagePtr> out;
    uint32_t seed = 12345;
    for (int i = 0; i < count; ++i) {
        auto img = graphics::Image::create(w, h);
        for (int y = 0; y < h; ++y) {
            uint32_t* row = img->row(y);
            for (int x = 0; x < w; ++x) {
                seed = seed * 1664525u + 1013904223u;
                const uint32_t n = (seed >> 24) & 15;
                const uint32_t r = std::min<uint32_t>(255, 150 + x * 80 / w + n);
                const uint32_t g = std::min<uint32_t>(255, 100 + y * 60 / h + n);
                const uint32_t b = 80 + n;
                row[x] = 0xff000000u | r << 16 | g << 8 | b;
            }
        }
        img->markDirty();
        out.push_back(img);
    }
    return out;
}

// The camera frames scaled as the live chain scales them.
std::vector<graphics::ImagePtr> previewFrames(const std::vector<graphics::ImagePtr>& input) {
    auto scale = std::make_shared<SelfiePreviewScaleFilter>(SelfieFilterChain::kPreviewSide);
    auto feed = std::make_shared<FrameFeed>();
    auto sink = std::make_shared<Sink>();
    feed->addTarget(scale);
    scale->addTarget(sink);
    std::vector<graphics::ImagePtr> out;
    for (size_t i = 0; i < input.size(); ++i) {
        feed->send(input[i], i / 30.0);
        out.push_back(sink->last->copy());
    }
    return out;
}

// A lookup table that warms the picture a little.
graphics::ImagePtr warmTable() {
    auto img = graphics::Image::create(512, 512);
    for (int py = 0; py < 512; ++py)
        for (int px = 0; px < 512; ++px) {
            const int q = (py / 64) * 8 + px / 64;
            const uint32_t r = std::min(255, (px % 64) * 255 / 63 + 10);
            const uint32_t g = (py % 64) * 255 / 63;
            const uint32_t b = std::max(0, q * 255 / 63 - 10);
            img->row(py)[px] = 0xff000000u | r << 16 | g << 8 | b;
        }
    img->markDirty();
    return img;
}

struct Run {
    double fps, cpuPerFrameMs;
};

// `count` frames from `feed` (already linked to the stages under test).
Run timeFrames(FrameFeed& feed, const std::vector<graphics::ImagePtr>& input, int count) {
    for (int i = 0; i < 3; ++i) feed.send(input[i % input.size()], i / 30.0);  // warm up
    const double cpu0 = cpuSeconds();
    const double wall = wallSeconds([&] {
        for (int i = 0; i < count; ++i) feed.send(input[i % input.size()], (i + 3) / 30.0);
    });
    return {count / wall, (cpuSeconds() - cpu0) / count * 1000};
}

// `count` frames through the chain into a view of the chain's output size.
Run runChain(bool preview, const std::vector<graphics::ImagePtr>& input, int count,
             const SelfieChainSettings& settings) {
    auto feed = std::make_shared<FrameFeed>();
    const int w = input.front()->pixelWidth(), h = input.front()->pixelHeight();
    auto viewSize = preview ? SelfiePreviewScaleFilter::fittedSize(w, h, SelfieFilterChain::kPreviewSide)
                            : foundation::Size{double(w), double(h)};
    auto view = std::make_shared<imaging::ViewTarget>(int(viewSize.width), int(viewSize.height));
    SelfieFilterChain chain;
    SelfieFilterChain::Stages stages;
    if (preview) {
        chain.connect(feed, view, settings);
    } else {
        stages = SelfieFilterChain::makeStages(settings);
        stages.last()->addTarget(view);
        feed->addTarget(stages.first());
    }
    return timeFrames(*feed, input, count);
}

// Wall and processor milliseconds per frame of one stage alone, fed
// `input` and ending in a sink (so per-pixel stages that would be fused
// with a neighbour are made real here and cost a little more than inside
// the chain). Processor time is the steadier figure on a loaded machine.
struct StageTime {
    double wallMs, cpuMs;
};

StageTime stageTime(const std::shared_ptr<imaging::Input>& in, imaging::Output& out,
               const std::vector<graphics::ImagePtr>& input, int count) {
    auto feed = std::make_shared<FrameFeed>();
    auto sink = std::make_shared<Sink>();
    out.addTarget(sink);
    feed->addTarget(in);
    auto r = timeFrames(*feed, input, count);
    feed->removeAllTargets();
    out.removeTarget(sink);
    return {1000 / r.fps, r.cpuPerFrameMs};
}

void profileStages(const char* label, const std::vector<graphics::ImagePtr>& input, int count,
                   const SelfieChainSettings& settings) {
    const int w = input.front()->pixelWidth(), h = input.front()->pixelHeight();
    auto stages = SelfieFilterChain::makeStages(settings);
    for (auto& link : stages.links) link.output->removeAllTargets();
    static const char* const kNames[] = {"focus blur", "vignette", "sharpen", "beauty", "lookup"};
    std::string line;
    double total = 0;
    for (size_t i = 0; i < stages.links.size(); ++i) {
        const auto t = stageTime(stages.links[i].input, *stages.links[i].output, input, count);
        total += t.cpuMs;
        char part[80];
        std::snprintf(part, sizeof part, "%s%s %.1f/%.1f", i ? ", " : "", i < std::size(kNames) ? kNames[i] : "?",
                      t.wallMs, t.cpuMs);
        line += part;
    }
    std::printf("  stages alone %s %dx%d (wall/processor ms per frame): %s; processor sum %.1f\n", label, w, h, line.c_str(), total);

    // Inside the beauty stage: its one-input parts alone.
    auto beauty = imaging::BeautifySkinFilter::initWithIntensity(settings.beautyIntensity);
    std::array<std::pair<const char*, std::shared_ptr<imaging::Filter>>, 3> parts{
        {{"bilateral", beauty->bilateralFilter}, {"edges", beauty->cannyEdgeFilter}, {"hsb", beauty->hsbFilter}}};
    line.clear();
    for (auto& [name, filter] : parts) {
        filter->removeAllTargets();
        const auto t = stageTime(filter, *filter, input, count);
        char part[80];
        std::snprintf(part, sizeof part, "%s%s %.1f/%.1f", line.empty() ? "" : ", ", name, t.wallMs, t.cpuMs);
        line += part;
    }
    std::printf("  inside beauty %s (wall/processor ms per frame): %s\n", label, line.c_str());
}

void writeRaw(const std::vector<graphics::ImagePtr>& input, const fs::path& path) {
    std::ofstream out(path, std::ios::binary);
    for (const auto& img : input)
        for (int y = 0; y < img->pixelHeight(); ++y)
            out.write(reinterpret_cast<const char*>(img->row(y)), static_cast<std::streamsize>(img->pixelWidth()) * 4);
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Wall seconds of an ffmpeg run; negative when it failed.
double runFfmpeg(const std::string& cmd) {
    int rc = 0;
    const double t = wallSeconds([&] { rc = std::system(cmd.c_str()); });
    if (rc != 0) {
        std::fprintf(stderr, "failed: %s\n", cmd.c_str());
        return -1;
    }
    return t;
}

// The beauty stage and its bilateral blur alone, and ffmpeg's bilateral
// filter, over the same `input` frames (each sent `loops` times).
void beautyAgainstFfmpeg(const char* label, const std::vector<graphics::ImagePtr>& input, int loops,
                         double intensity) {
    const int w = input.front()->pixelWidth(), h = input.front()->pixelHeight();
    const int count = static_cast<int>(input.size()) * loops;
    auto beauty = imaging::BeautifySkinFilter::initWithIntensity(intensity);
    const double beautyMs = stageTime(beauty, *beauty, input, count).wallMs;
    auto bilateral = std::make_shared<imaging::BilateralFilter>(imaging::BeautifySkinFilter::kBilateralDistanceNormalization);
    const double bilateralMs = stageTime(bilateral, *bilateral, input, count).wallMs;

    const fs::path dir = fs::temp_directory_path() / ("velta-bench-selfie-" + std::to_string(getpid()));
    fs::create_directories(dir);
    writeRaw(input, dir / "frames.raw");
    const std::string in = "ffmpeg -v error -nostdin -stream_loop " + std::to_string(loops - 1) +
                           " -f rawvideo -pix_fmt bgra -s " + std::to_string(w) + "x" + std::to_string(h) + " -i " +
                           (dir / "frames.raw").string();
    std::vector<double> filtered, converted;
    for (int i = 0; i < 3; ++i) {
        filtered.push_back(runFfmpeg(in + " -vf format=gbrap,bilateral=sigmaS=2:sigmaR=0.1:planes=7 -f null -"));
        converted.push_back(runFfmpeg(in + " -vf format=gbrap -f null -"));
    }
    fs::remove_all(dir);
    const double f = median(filtered) / count * 1000, c = median(converted) / count * 1000;
    std::printf("beauty alone %s %dx%d: ours %.1f ms per frame (%.1f fps), its bilateral blur %.1f ms (%.1f fps)\n", label,
                w, h, beautyMs, 1000 / beautyMs, bilateralMs, 1000 / bilateralMs);
    if (f <= 0 || c <= 0) {
        std::printf("  ffmpeg bilateral: not measured (ffmpeg failed)\n");
        return;
    }
    std::printf("  ffmpeg bilateral=sigmaS=2:sigmaR=0.1:planes=7 over %d frames: run %.1f ms per frame, same run "
                "converting only %.1f ms, filter alone %.1f ms (%.1f fps)\n",
                count, f, c, f - c, f > c ? 1000 / (f - c) : 0.0);
    if (f > c)
        std::printf("  ratio ours / ffmpeg filter alone: beauty %.2f, bilateral %.2f\n", beautyMs / (f - c),
                    bilateralMs / (f - c));
}

void printLoad() {
    if (FILE* p = popen("uptime", "r")) {
        char line[256];
        if (std::fgets(line, sizeof line, p)) std::printf("machine: %u usable cores; uptime:%s", foundation::usableCoreCount(), line);
        pclose(p);
    }
}

}  // namespace

int main(int argc, char** argv) {
    const int count = argc > 1 ? std::max(10, std::atoi(argv[1])) : 120;
    printLoad();
    auto input = frames(kCameraWidth, kCameraHeight, 8);
    auto preview = previewFrames(input);
    SelfieChainSettings settings;
    settings.vignetteStep = 1;
    settings.focusStep = 1;
    settings.beautyIntensity = 0.5;  // the beauty slider's value when the camera opens
    settings.lookupImage = warmTable();
    settings.lookupIntensity = 0.75;
    const char* beauty = SelfieFilterChain::hasBeautyStage() ? "beauty 0.5" : "no beauty stage";
    for (bool scaled : {true, false}) {
        auto r = runChain(scaled, input, count, settings);
        auto size = scaled ? SelfiePreviewScaleFilter::fittedSize(kCameraWidth, kCameraHeight, SelfieFilterChain::kPreviewSide)
                           : foundation::Size{double(kCameraWidth), double(kCameraHeight)};
        std::printf("selfie live chain %s %.0fx%.0f (focus 1, vignette 1, sharpen, %s, lookup 0.75): %.1f fps over %d "
                    "frames, %.1f ms processor time per frame; budget %.0f fps: %s\n",
                    scaled ? "preview" : "full", size.width, size.height, beauty, r.fps, count, r.cpuPerFrameMs,
                    kBudgetFps, r.fps >= kBudgetFps ? "within" : "over");
        profileStages(scaled ? "preview" : "full", scaled ? preview : input, std::max(10, count / 4), settings);
    }
    const int loops = std::max(1, count / static_cast<int>(input.size()));
    beautyAgainstFfmpeg("preview", preview, loops, settings.beautyIntensity);
    beautyAgainstFfmpeg("full", input, loops, settings.beautyIntensity);
    printLoad();
    return 0;
}
