// The video editor's live preview and its seek strip, run by hand:
//   bench_editors_preview [workdir [preview|strip]]   (both by default)
//
// (i) One clip's preview chain: a 10 s 1080p H.264 clip (testsrc2, 30 a
//     second) plays on the real clock through a movie source fed by the
//     player's item, ten colour adjustments (brightness, contrast, sharpen,
//     highlights, shadows, saturation, exposure, sepia, warmth, tint: the
//     photo editor's filters, none at its neutral value) and a live video
//     view drawing the picture 1170 pixels wide (a 390-point canvas at three
//     pixels a point). Printed: frames that reached the view a second of
//     wall time (target: at least 30), wall time, processor time of every
//     thread and of the main thread. The same chain is also fed by a movie
//     source reading the file as fast as it decodes, for the headroom.
//     Reference in the same run: ffmpeg -i clip -vf eq=...,scale=1170:-2
//     -f null - (target: our processor time within 1.2 times its).
// (ii) The seek strip: 60 thumbnails of a 60 s 1080p clip, one a second,
//     at most 150 x 150 pixels (50 points at three pixels a point), asked
//     cell by cell through the asset image generator as the strip asks
//     (asynchronously, the preferred transform applied, each picture handed
//     to the main thread), once with one generator for the clip and once
//     with a generator per cell. Reference: ffmpeg -i clip -vf
//     fps=1,scale=150:-2 -f null - (60 pictures; target within 1.5 times).
// Judge by the ratios of processor times on a loaded machine.

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/support/BenchContainer.h"
#include "bench/support/Shell.h"
#include "bench/support/Timing.h"
#include "platform/foundation/RunLoop.h"
#include "platform/imaging/BrightnessFilter.h"
#include "platform/imaging/ContrastFilter.h"
#include "platform/imaging/ExposureFilter.h"
#include "platform/imaging/HighlightShadowFilter.h"
#include "platform/imaging/MovieSource.h"
#include "platform/imaging/SaturationFilter.h"
#include "platform/imaging/SepiaFilter.h"
#include "platform/imaging/SharpenFilter.h"
#include "platform/imaging/WhiteBalanceFilter.h"
#include "platform/media/ImageGenerator.h"
#include "platform/media/Player.h"
#include "platform/ui/LiveVideoView.h"

namespace fs = std::filesystem;

namespace {

constexpr int kCanvasWidth = 1170, kCanvasHeight = 658;  // a 16:9 picture 390 points wide at 3x

struct Figures {
    double wallMs = 0, cpuMs = 0, mainMs = 0;
    int frames = 0;
    int played = 0;  // frames the player showed meanwhile (preview only)
};

Figures measured(const benchsupport::Stopwatch& watch, int frames, int played = 0) {
    return {watch.wall() * 1e3, watch.cpu() * 1e3, watch.thread() * 1e3, frames, played};
}

Figures runCommand(const std::vector<std::string>& args) {
    const auto t = benchsupport::commandTimes(args);
    return {t.wall * 1e3, t.cpu * 1e3, 0, 0, 0};
}

// Counts the frames that come out of the chain.
class FrameCounter : public imaging::Input {
public:
    void receiveFrame(const imaging::Frame&, int) override { ++count; }
    std::atomic<int> count{0};
};

// The ten adjustments, chained; returns the first and last.
struct Chain {
    std::vector<std::shared_ptr<imaging::Filter>> filters;
    std::shared_ptr<imaging::Filter> first() const { return filters.front(); }
    std::shared_ptr<imaging::Filter> last() const { return filters.back(); }
};

Chain adjustments() {
    Chain c;
    c.filters = {
        std::make_shared<imaging::BrightnessFilter>(0.08),
        std::make_shared<imaging::ContrastFilter>(1.15),
        std::make_shared<imaging::SharpenFilter>(0.4),
        std::make_shared<imaging::HighlightShadowFilter>(0, 0.8),
        std::make_shared<imaging::HighlightShadowFilter>(0.3, 1),
        std::make_shared<imaging::SaturationFilter>(1.2),
        std::make_shared<imaging::ExposureFilter>(0.1),
        std::make_shared<imaging::SepiaFilter>(0.2),
        std::make_shared<imaging::WhiteBalanceFilter>(5600, 0),
        std::make_shared<imaging::WhiteBalanceFilter>(5000, 10),
    };
    for (size_t i = 0; i + 1 < c.filters.size(); ++i) c.filters[i]->addTarget(c.filters[i + 1]);
    return c;
}

// The chain between `source` and a live view (and a counter).
std::shared_ptr<FrameCounter> connect(imaging::MovieSource& source, const Chain& chain, ui::LiveVideoView& view) {
    auto counter = std::make_shared<FrameCounter>();
    source.addTarget(chain.first());
    chain.last()->addTarget(view.input());
    chain.last()->addTarget(counter);
    source.setDisplaySize(kCanvasWidth, kCanvasHeight);  // what the view on screen tells its source
    return counter;
}

Figures playPreview(const std::string& clip, double seconds) {
    auto& loop = foundation::RunLoop::main();
    auto item = media::PlayerItem::createWithPath(clip);
    auto player = media::Player::create(item);
    auto view = std::make_shared<ui::LiveVideoView>(foundation::Rect{0, 0, 390, 219.375});
    auto source = imaging::MovieSource::createWithPlayerItem(item);
    auto chain = adjustments();
    auto counter = connect(*source, chain, *view);
    loop.runUntil([&] { return item->status() != media::PlayerItemStatus::Unknown; }, 60);
    if (item->status() != media::PlayerItemStatus::ReadyToPlay) {
        std::fprintf(stderr, "cannot play %s: %s\n", clip.c_str(), item->error().c_str());
        std::exit(1);
    }
    int played = 0;
    item->addFrameTap([&](const graphics::ImagePtr&, const media::Time&) { ++played; });
    source->startProcessing();
    loop.runUntil([] { return false; }, 0.3);  // the first frame at the view's size
    counter->count = 0;
    played = 0;
    const benchsupport::Stopwatch watch;
    player->play();
    loop.after(seconds, [&] { loop.stop(); });
    loop.run();
    player->pause();
    source->endProcessing();
    foundation::waitForBackgroundIdle();  // the last frame's way through the chain
    const Figures f = measured(watch, counter->count.load(), played);
    loop.drain();
    return f;
}

Figures fileThroughChain(const std::string& clip) {
    auto& loop = foundation::RunLoop::main();
    auto view = std::make_shared<ui::LiveVideoView>(foundation::Rect{0, 0, 390, 219.375});
    auto source = imaging::MovieSource::createWithPath(clip);
    auto chain = adjustments();
    auto counter = connect(*source, chain, *view);
    bool done = false;
    source->completionBlock = [&](bool) { done = true; };
    const benchsupport::Stopwatch watch;
    if (!source->startProcessing()) {
        std::fprintf(stderr, "cannot read %s: %s\n", clip.c_str(), source->error().c_str());
        std::exit(1);
    }
    loop.runUntil([&] { return done; }, 600);
    const Figures f = measured(watch, counter->count.load());
    loop.drain();
    return f;
}

// 60 strip cells asking for their pictures as they come into view.
Figures stripThumbnails(const std::string& clip, bool generatorPerCell) {
    auto& loop = foundation::RunLoop::main();
    auto asset = media::Asset::open(clip);
    if (!asset) std::exit(1);
    int shown = 0, failed = 0;
    const benchsupport::Stopwatch watch;
    std::shared_ptr<media::ImageGenerator> shared;
    for (int k = 0; k < 60; ++k) {
        auto generator = generatorPerCell || !shared ? media::ImageGenerator::create(asset) : shared;
        generator->appliesPreferredTrackTransform = true;
        generator->maximumSize = {150, 150};
        if (!shared) shared = generator;
        generator->generateImagesAsynchronously(
            {media::Time(k, 1)}, [&](const media::Time&, graphics::ImagePtr image, const media::Time&,
                                     media::ImageGeneratorResult result, const std::string&) {
                const bool ok = result == media::ImageGeneratorResult::Succeeded && image && image->pixelWidth() <= 150 &&
                                image->pixelHeight() <= 150;
                foundation::dispatchMain([&, ok] { ++(ok ? shown : failed); });
            });
    }
    loop.runUntil([&] { return shown + failed == 60; }, 600);
    const Figures f = measured(watch, shown);
    if (failed) std::fprintf(stderr, "%d thumbnails failed\n", failed);
    return f;
}

void print(const char* what, const Figures& f, const char* unit) {
    std::printf("%-34s wall_ms %7.0f cpu_ms %7.0f main_thread_ms %6.0f %s %d\n", what, f.wallMs, f.cpuMs, f.mainMs, unit,
                f.frames);
}

void preview(const std::string& clip10) {
    std::printf("(i) preview chain, 10 s 1080p clip, ten adjustments, %d x %d view\n", kCanvasWidth, kCanvasHeight);
    const Figures played = playPreview(clip10, 10);
    print("player item, real clock", played, "frames");
    std::printf("  frames a second %.1f (target >= 30; the clip has 30), %d of the %d frames the player showed\n",
                played.frames / (played.wallMs / 1e3), played.frames, played.played);
    const Figures file = fileThroughChain(clip10);
    print("file, as fast as it decodes", file, "frames");
    std::printf("  frames a second %.1f\n", file.frames / (file.wallMs / 1e3));
    const Figures eq = runCommand({"ffmpeg", "-nostdin", "-v", "error", "-i", clip10, "-vf",
                                   "eq=brightness=0.08:contrast=1.15:saturation=1.2,scale=1170:-2", "-f", "null", "-"});
    print("ffmpeg eq + scale", eq, "-");
    std::printf("  processor time: player item %.2fx, file %.2fx ffmpeg's (target <= 1.2)\n", played.cpuMs / eq.cpuMs,
                file.cpuMs / eq.cpuMs);
}

void strip(const std::string& clip60) {
    std::printf("(ii) seek strip, 60 thumbnails of a 60 s 1080p clip, at most 150 x 150 pixels\n");
    const Figures one = stripThumbnails(clip60, false);
    print("one generator for the clip", one, "pictures");
    const Figures perCell = stripThumbnails(clip60, true);
    print("a generator per cell", perCell, "pictures");
    const Figures thumbs =
        runCommand({"ffmpeg", "-nostdin", "-v", "error", "-i", clip60, "-vf", "fps=1,scale=150:-2", "-f", "null", "-"});
    print("ffmpeg fps=1 + scale", thumbs, "-");
    std::printf("  processor time: %.2fx and %.2fx ffmpeg's; wall time %.2fx and %.2fx (target <= 1.5)\n",
                one.cpuMs / thumbs.cpuMs, perCell.cpuMs / thumbs.cpuMs, one.wallMs / thumbs.wallMs,
                perCell.wallMs / thumbs.wallMs);
}

}  // namespace

int main(int argc, char** argv) {
    benchsupport::BenchContainer container;
    setenv("VELTA_AUDIO_OUTPUT", "none", 0);
    foundation::RunLoop::main().bindToCurrentThread();
    const fs::path dir = argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path();
    const std::string only = argc > 2 ? argv[2] : "";
    const std::string clip10 = benchsupport::testClip(dir, 1920, 1080, 10),
                      clip60 = benchsupport::testClip(dir, 1920, 1080, 60);
    if (only != "strip") preview(clip10);
    if (only != "preview") strip(clip60);
    return 0;
}
