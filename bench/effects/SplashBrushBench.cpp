// The colour splash under a finger: one brush move of the eraser tool on a
// 4000 x 3000 photo on a phone of screen scale 3 (390 x 844 points), the
// canvas at its minimum zoom. The drawing view works at the effect pixel
// budget's fallback scale (about 1.41 here, 24 million pixels).
//
//   BM_SplashBrushMove: the move itself, as the screen handles it: the
//     stroke's new segment, the redisplay of its box and the magnifier's
//     capture of the canvas around the finger.
//   BM_SplashBrushMoveAndFrame: the same followed by the window's frame at
//     scale 3 in the window path: the window draws what the move changed
//     (the segment's box grown by the brush, the magnifier) into its kept
//     frame and the damaged pixels are uploaded into a texture-sized
//     buffer. Target: 16 ms. Reference in the same run (whole:1): the
//     whole window drawn again and uploaded after each move.
//
// The CPU column is the processor time of all threads.
//
// Strokes are lifted and started again every 200 moves outside the timing
// (a lift commits the stroke into the canvas picture, which is not a move).

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "bench/support/BenchMain.h"
#include "bench/support/ViewFinger.h"
#include "bench/support/WindowFrames.h"
#include "kit/InkleDrawingView.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/TestDriver.h"
#include "platform/ui/Touch.h"
#include "platform/ui/Window.h"
#include "tools/effects/ColorSplashCreatorViewController.h"

namespace {

constexpr int kMovesPerStroke = 200;

graphics::ImagePtr largePhoto() {
    auto photo = graphics::Image::create(4000, 3000, 1);
    for (int y = 0; y < 3000; ++y) {
        uint32_t* row = photo->row(y);
        for (int x = 0; x < 4000; ++x)
            row[x] = 0xff000000u | uint32_t((x * 255 / 4000) << 16) | uint32_t((y * 255 / 3000) << 8) | 0x60u;
    }
    return photo;
}

struct SplashScreen {
    SplashScreen() {
        auto& loop = foundation::RunLoop::main();
        loop.bindToCurrentThread();
        loop.reset();
        loop.useVirtualClock(true);
        auto facts = foundation::Device::current();
        facts.scale = 3;
        facts.screenSize = {390, 844};
        foundation::Device::set(facts);
        foundation::UserDefaults::standard().setBool(velta::SplashCanvasViewController::kInstructionKey, true);
        driver = std::make_unique<ui::TestDriver>();
        screen = std::make_shared<velta::ColorSplashCreatorViewController>();
        screen->originalImage = largePhoto();
        driver->show(screen);
        driver->advance(2);
        driver->window()->render(3);
    }
    ~SplashScreen() {
        driver.reset();
        screen.reset();
        foundation::RunLoop::main().reset();
    }

    // The finger's path, in the drawing view's points, across the photo.
    foundation::Point pathPoint(long i) const {
        const double t = double(i % kMovesPerStroke) / kMovesPerStroke;
        const double stroke = double(i / kMovesPerStroke);
        return {400 + 3200 * t, 1500 + 1000 * std::sin(t * 9 + stroke)};
    }
    std::unique_ptr<ui::TestDriver> driver;
    std::shared_ptr<velta::ColorSplashCreatorViewController> screen;
};

enum class Frame { None, Damaged, Whole };

void runMoves(benchmark::State& state, Frame frame) {
    SplashScreen splash;
    benchsupport::ViewFinger finger(*splash.screen->drawingView);
    benchsupport::WindowFrames frames(*splash.driver->window(), 3);
    frames.frame();
    long i = 0;
    finger.down(splash.pathPoint(0));
    finger.move(splash.pathPoint(1));
    i = 2;
    for (auto _ : state) {
        if (i % kMovesPerStroke == 0) {
            state.PauseTiming();
            finger.up();
            finger.down(splash.pathPoint(i));
            finger.move(splash.pathPoint(i + 1));
            i += 2;
            state.ResumeTiming();
        }
        finger.move(splash.pathPoint(i++));
        if (frame == Frame::Damaged) frames.frame();
        if (frame == Frame::Whole) frames.wholeFrame();
    }
    finger.up();
    state.counters["renderScale"] = splash.screen->canvasRenderScale();
    state.counters["canvasMegapixels"] =
        double(splash.screen->drawingView->image()->pixelWidth()) * splash.screen->drawingView->image()->pixelHeight() / 1e6;
    if (frame != Frame::None) state.counters["uploaded"] = frames.uploadedPerFrame();
    state.SetItemsProcessed(state.iterations());
}

void BM_SplashBrushMove(benchmark::State& state) { runMoves(state, Frame::None); }
void BM_SplashBrushMoveAndFrame(benchmark::State& state) {
    runMoves(state, state.range(0) != 0 ? Frame::Whole : Frame::Damaged);
}

BENCHMARK(BM_SplashBrushMove)->Unit(benchmark::kMillisecond)->MinTime(2)->MeasureProcessCPUTime();
BENCHMARK(BM_SplashBrushMoveAndFrame)->ArgName("whole")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2)
    ->MeasureProcessCPUTime();

}  // namespace

int main(int argc, char** argv) { return benchsupport::runBenchmarks(argc, argv); }
