// Frames per second of the selfie camera's live filter chain (focus blur,
// vignette, sharpen, beauty when the build has a beauty stage, lookup) on
// 1280 x 720 camera frames: once as the camera runs it, scaled to the
// preview size first, and once at the full 1280 x 720, each against a
// 30 fps budget. Frames differ from one another (moving noise), so no
// stage can answer a repeated picture from its cache.
// Prints one line per measurement; run by hand, never by CI:
//   bench_selfie_chain [frames]

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "input/SelfieFilterChain.h"
#include "input/SelfiePreviewScaleFilter.h"
#include "platform/imaging/Output.h"
#include "platform/imaging/ViewTarget.h"

using namespace velta;

namespace {

constexpr double kBudgetFps = 30;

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

double cpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + ts.tv_nsec * 1e-9;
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

// `count` frames through the chain into a view of the chain's output size.
Run run(bool preview, const std::vector<graphics::ImagePtr>& input, int count, const SelfieChainSettings& settings) {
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
    for (int i = 0; i < 3; ++i) feed->send(input[i % input.size()], i / 30.0);  // warm up
    const double cpu0 = cpuSeconds();
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < count; ++i) feed->send(input[i % input.size()], (i + 3) / 30.0);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    const double cpu = cpuSeconds() - cpu0;
    return {count / wall, cpu / count * 1000};
}

}  // namespace

int main(int argc, char** argv) {
    const int count = argc > 1 ? std::max(10, std::atoi(argv[1])) : 120;
    auto input = frames(1280, 720, 8);
    SelfieChainSettings settings;
    settings.vignetteStep = 1;
    settings.focusStep = 1;
    settings.lookupImage = warmTable();
    settings.lookupIntensity = 0.75;
    const char* beauty = SelfieFilterChain::hasBeautyStage() ? "with beauty" : "no beauty stage";
    for (bool preview : {true, false}) {
        auto r = run(preview, input, count, settings);
        auto size = preview ? SelfiePreviewScaleFilter::fittedSize(1280, 720, SelfieFilterChain::kPreviewSide)
                            : foundation::Size{1280, 720};
        std::printf("selfie live chain %s %.0fx%.0f (focus 1, vignette 1, sharpen, lookup; %s): %.1f fps over %d frames, "
                    "%.1f ms processor time per frame; budget %.0f fps: %s\n",
                    preview ? "preview" : "full", size.width, size.height, beauty, r.fps, count, r.cpuPerFrameMs,
                    kBudgetFps, r.fps >= kBudgetFps ? "within" : "over");
    }
    return 0;
}
