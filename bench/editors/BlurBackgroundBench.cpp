// The video editor's blurred background, run by hand:
//   bench_editors_blur_background [workdir [live|file|both [rounds]]]   (both, 3 rounds by default)
//
// A 10 s portrait clip (1080 x 1920 H.264, testsrc2, 30 frames a second)
// on a square canvas 390 points wide at three pixels a point (1170 x 1170):
// behind it the editor's blurred copy (BlurredClipChain: the clip's frames,
// the ten adjustments at their neutral values, the blur, a view filling the
// canvas), on top the clip fitted to the canvas (658 x 1170), drawn into
// window frames as the screen gets them. Run at the blur slider's starting
// value and at its maximum, after the clip alone for comparison.
// (i)  live: the player plays the clip on the real clock; the copy's movie
//      source takes the frames the player shows, the clip's view shows
//      them too, and the window draws what changed sixty times a second
//      (each new frame of the clip and of its copy). Printed: frames of
//      the copy that reached its view a second (target: at least 30; also
//      from its first frame to its last, and against the frames the player
//      showed), those the window showed, wall time, processor time of
//      every thread and of the main thread.
// (ii) file: the same chain fed by a movie source reading the clip as fast
//      as it decodes, the whole window drawn once for every frame.
//      Reference in the same run: ffmpeg -filter_complex
//        [0:v]split[a][b];[a]scale=1170:2080,gblur=sigma=S,crop=1170:1170[bg];
//        [b]scale=658:1170[fg];[bg][fg]overlay=(W-w)/2:(H-h)/2
//      with S the copy's blur in canvas pixels (target: our processor time
//      within 1.5 times ffmpeg's), the two in turn for a few rounds.
// Judge by the ratios of processor times on a loaded machine.

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bench/support/BenchContainer.h"
#include "bench/support/Shell.h"
#include "bench/support/Timing.h"
#include "bench/support/WindowFrames.h"
#include "editors/video/BlurredClipChain.h"
#include "platform/foundation/RunLoop.h"
#include "platform/media/Player.h"
#include "platform/ui/LiveVideoView.h"
#include "platform/ui/Window.h"

namespace fs = std::filesystem;
using foundation::Rect;

namespace {

constexpr int kClipWidth = 1080, kClipHeight = 1920;
constexpr double kCanvasPoints = 390, kScale = 3;
constexpr int kCanvasPixels = 1170;
// The clip's picture filling the canvas (cut off above and below) and
// fitted in it.
constexpr int kCoverHeight = kCanvasPixels * kClipHeight / kClipWidth;  // 2080
constexpr int kFittedWidth = 658;                                       // 1170 * 1080 / 1920, even

struct Figures {
    double wall = 0, cpu = 0, main = 0;  // seconds
    int reached = 0;                     // frames of the copy that reached its view
    int shown = 0;                       // window frames showing a new frame of the copy
    int played = 0;                      // frames the player showed meanwhile (live only)
    double steady = 0;                   // frames a second of the copy from its first frame to its last
};

// Counts the frames at the end of the chain; `onFrame` runs on the
// chain's worker with each.
class FrameCounter : public imaging::Input {
public:
    void receiveFrame(const imaging::Frame&, int) override {
        const double now = benchsupport::now();
        if (count++ == 0) first = now;
        last = now;
        if (onFrame) onFrame();
    }
    // Frames a second between the first frame counted and the last (the
    // player's start left out).
    double steadyRate() const {
        const int n = count.load();
        return n > 1 && last > first ? (n - 1) / (last - first) : 0;
    }
    std::atomic<int> count{0};
    std::atomic<double> first{0}, last{0};
    std::function<void()> onFrame;
};

// The editor's canvas: white, the blurred copy filling it, the clip fitted
// on top, in a window of its own.
struct Canvas {
    std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>(Rect{0, 0, kCanvasPoints, kCanvasPoints});
    std::shared_ptr<ui::View> main = std::make_shared<ui::View>(Rect{0, 0, kCanvasPoints, kCanvasPoints});
    ui::LiveVideoViewPtr copy = std::make_shared<ui::LiveVideoView>(Rect{0, 0, kCanvasPoints, kCanvasPoints});
    ui::LiveVideoViewPtr clip;
    benchsupport::WindowFrames frames{*window, kScale};
    std::shared_ptr<FrameCounter> counter = std::make_shared<FrameCounter>();  // the copy's frames
    int drawnCount = 0;  // the copy's frames there at the last window frame
    int shown = 0;

    Canvas() {
        const double fitted = kCanvasPoints * kClipWidth / kClipHeight;
        clip = std::make_shared<ui::LiveVideoView>(Rect{(kCanvasPoints - fitted) / 2, 0, fitted, kCanvasPoints});
        main->setBackgroundColor(graphics::Color::whiteColor());
        main->setClipsToBounds(true);
        copy->setVideoGravity(media::VideoGravity::ResizeAspectFill);
        clip->setVideoGravity(media::VideoGravity::ResizeAspectFill);
        main->addSubview(copy);
        main->addSubview(clip);
        window->addSubview(main);
    }
    // One frame of the screen: what changed since the last (as the window
    // host draws), or the whole canvas.
    void draw(bool whole) {
        const int count = counter->count.load();
        if (whole) frames.wholeFrame();
        else frames.frame();
        if (count != drawnCount && copy->currentImage()) ++shown;
        drawnCount = count;
    }
};

// Wall and processor time from start(), with the frames counted meanwhile.
struct Run {
    std::optional<benchsupport::Stopwatch> watch;

    void start(Canvas& canvas) {
        canvas.counter->count = 0;
        canvas.drawnCount = 0;
        canvas.shown = 0;
        watch.emplace();
    }
    Figures figures(const Canvas& canvas) const {
        Figures f{watch->wall(), watch->cpu(), watch->thread(), canvas.counter->count.load(), canvas.shown};
        f.steady = canvas.counter->steadyRate();
        return f;
    }
};

velta::BlurredClipChain linkCopy(imaging::MovieSourcePtr source, double radius, Canvas& canvas) {
    auto chain = velta::BlurredClipChain::link(std::move(source), velta::PhotoAdjustments{}, nullptr, 1, radius,
                                               foundation::Size{kClipWidth, kClipHeight}, *canvas.copy);
    chain.blur->addTarget(canvas.counter);
    return chain;
}

// Without a radius the canvas shows the clip alone (no copy behind it).
Figures playLive(const std::string& clip, std::optional<double> radius, double seconds) {
    auto& loop = foundation::RunLoop::main();
    Canvas canvas;
    Run run;
    auto item = media::PlayerItem::createWithPath(clip);
    auto player = media::Player::create(item);
    canvas.clip->setPlayer(player);
    std::optional<velta::BlurredClipChain> chain;
    if (radius) chain = linkCopy(imaging::MovieSource::createWithPlayerItem(item), *radius, canvas);
    loop.runUntil([&] { return item->status() != media::PlayerItemStatus::Unknown; }, 60);
    if (item->status() != media::PlayerItemStatus::ReadyToPlay) {
        std::fprintf(stderr, "cannot play %s: %s\n", clip.c_str(), item->error().c_str());
        std::exit(1);
    }
    int played = 0;
    item->addFrameTap([&](const graphics::ImagePtr&, const media::Time&) { ++played; });
    if (chain) chain->source->startProcessing();
    auto screen = loop.schedule(1.0 / 60, true, [&](foundation::Timer&) { canvas.draw(false); });
    loop.runUntil([] { return false; }, 0.3);  // the first frames at the views' sizes
    run.start(canvas);
    played = 0;
    player->play();
    loop.after(seconds, [&] { loop.stop(); });
    loop.run();
    player->pause();
    if (chain) chain->source->endProcessing();
    foundation::waitForBackgroundIdle();
    Figures figures = run.figures(canvas);
    figures.played = played;
    screen->invalidate();
    loop.drain();
    return figures;
}

Figures decodeFile(const std::string& clip, double radius) {
    auto& loop = foundation::RunLoop::main();
    Canvas canvas;
    Run run;
    auto source = imaging::MovieSource::createWithPath(clip);
    // The clip's view shows the source's frames as the editor's preview
    // chain does (and says how large); its frame is there before its copy's.
    source->addTarget(canvas.clip->input());
    canvas.clip->setFeedingSource(source);
    auto chain = linkCopy(source, radius, canvas);
    canvas.draw(true);  // the views tell the source their sizes
    canvas.counter->onFrame = [&] { loop.runOnMainAndWait([&] { canvas.draw(true); }); };
    bool done = false;
    source->completionBlock = [&](bool) { done = true; };
    run.start(canvas);
    if (!source->startProcessing()) {
        std::fprintf(stderr, "cannot read %s: %s\n", clip.c_str(), source->error().c_str());
        std::exit(1);
    }
    loop.runUntil([&] { return done; }, 900);
    const Figures figures = run.figures(canvas);
    canvas.counter->onFrame = nullptr;
    loop.drain();
    return figures;
}

Figures ffmpegReference(const std::string& clip, double sigma) {
    char graph[512];
    std::snprintf(graph, sizeof graph,
                  "[0:v]split[a][b];[a]scale=%d:%d,gblur=sigma=%.2f,crop=%d:%d[bg];[b]scale=%d:%d[fg];"
                  "[bg][fg]overlay=(W-w)/2:(H-h)/2",
                  kCanvasPixels, kCoverHeight, sigma, kCanvasPixels, kCanvasPixels, kFittedWidth, kCanvasPixels);
    auto t = benchsupport::commandTimes(
        {"ffmpeg", "-nostdin", "-v", "error", "-i", clip, "-filter_complex", graph, "-f", "null", "-"});
    return {t.wall, t.cpu, 0, 0, 0};
}

void print(const char* what, const Figures& f) {
    std::printf("  %-30s wall_ms %7.0f cpu_ms %7.0f main_thread_ms %6.0f reached %4d shown %4d  (%.1f / %.1f a second)\n",
                what, f.wall * 1e3, f.cpu * 1e3, f.main * 1e3, f.reached, f.shown, f.reached / f.wall, f.shown / f.wall);
}

void measure(const std::string& clip, double radius, const std::string& only, int rounds) {
    const double sigma = radius * velta::BlurredClipChain::kTexelSpacing;
    std::printf("blur radius %.0f (sigma %.0f pixels of the clip), %d x %d canvas, %d x %d clip\n", radius, sigma,
                kCanvasPixels, kCanvasPixels, kClipWidth, kClipHeight);
    if (only != "file") {
        const Figures live = playLive(clip, radius, 9.5);
        print("(i) live, real clock", live);
        std::printf("  frames a second that reached the copy's view %.1f (target >= 30; the clip has 30), %.1f from the "
                    "first to the last; %d of the %d frames the player showed\n",
                    live.reached / live.wall, live.steady, live.reached, live.played);
    }
    if (only != "live") {
        // Turn about with ffmpeg, each round: the ratio of the middle round
        // is the one to judge on a loaded machine.
        std::vector<double> ratios;
        for (int round = 0; round < rounds; ++round) {
            const Figures file = decodeFile(clip, radius);
            print("(ii) file, as fast as it decodes", file);
            // The copy is blurred at the clip's size and drawn enlarged to
            // cover the canvas: ffmpeg blurs the enlarged picture by as much.
            const Figures reference = ffmpegReference(clip, sigma * kCoverHeight / kClipHeight);
            print("ffmpeg split/scale/gblur/overlay", reference);
            ratios.push_back(file.cpu / reference.cpu);
            std::printf("  processor time %.2fx ffmpeg's; wall time %.2fx\n", ratios.back(), file.wall / reference.wall);
        }
        std::printf("  median processor time %.2fx ffmpeg's over %d rounds (target <= 1.5)\n", benchsupport::median(ratios),
                    rounds);
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchsupport::BenchContainer container;
    setenv("VELTA_AUDIO_OUTPUT", "none", 0);
    foundation::RunLoop::main().bindToCurrentThread();
    const fs::path dir = argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path();
    const std::string only = argc > 2 ? argv[2] : "";
    const int rounds = argc > 3 ? std::max(1, std::atoi(argv[3])) : 3;
    const std::string clip = benchsupport::testClip(dir, kClipWidth, kClipHeight, 10);
    if (only != "file") {
        // What the player manages here without the copy, for comparison.
        const Figures alone = playLive(clip, std::nullopt, 9.5);
        std::printf("the clip alone on the canvas, live: the player showed %.1f frames a second (%d), processor time "
                    "%.0f ms, main thread %.0f ms\n",
                    alone.played / alone.wall, alone.played, alone.cpu * 1e3, alone.main * 1e3);
    }
    for (double radius : {velta::BlurredClipChain::kRadiusStart, velta::BlurredClipChain::kRadiusMaximum})
        measure(clip, radius, only, rounds);
    return 0;
}
