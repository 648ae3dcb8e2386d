// The drawing view under a finger: one touch move of a freehand stroke on
// a 390 x 844 pt view at the screen's scale of 3, in runs of 500 moves.
//
// Incremental: the move adds its smoothed segment to the stroke and only
// the segment's box (grown by twice the line width) is redrawn into the
// screen's picture (cache plus the stroke in progress). Target: under 4 ms
// per move (a quarter of the 16.7 ms frame).
// Reference: the same move followed by a full rebuild of the cache from
// every committed stroke and a redraw of the whole view, as a view without
// a cache would do it.
// Also shown: the move with a redraw of the whole view (cache and the whole
// stroke in progress), what a window that repaints whole views asks for.
//
// Arguments: the tool kind (0 glow brush, 1 pen, 2 pattern stamp).
//
// In the window path: BM_DrawingScreenGlowMove times one move of a long
// glow stroke (the drawing screen's glow mode, 1500 moves drawn before the
// timing) in the drawing screen on a 390 x 844 pt phone at scale 3: the
// move, then the window's frame: the window draws what the move changed
// (the segment's box grown by the glow, the magnifier) into its kept frame
// and uploads the damaged pixels into a texture-sized buffer. Target:
// 16 ms. Reference in the same run (whole:1): the whole window drawn again
// and uploaded after each move. The CPU column is the processor time of
// all threads.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "bench/support/BenchMain.h"
#include "bench/support/ViewFinger.h"
#include "bench/support/WindowFrames.h"
#include "kit/DrawingViewController.h"
#include "kit/InkleDrawingView.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/Context.h"
#include "platform/ui/TestDriver.h"
#include "platform/ui/Touch.h"
#include "platform/ui/Window.h"

namespace {

constexpr double kWidth = 390, kHeight = 844, kScale = 3;
constexpr int kMovesPerStroke = 500;
constexpr int kCommittedStrokes = 12;

foundation::Point strokePoint(int i, int stroke) {
    const double t = i / double(kMovesPerStroke);
    return {20 + 350 * (0.5 + 0.5 * std::sin(t * 12 + stroke)), 40 + 760 * t};
}

using Finger = benchsupport::ViewFinger;

std::shared_ptr<velta::InkleDrawingView> makeView(int tool) {
    auto facts = foundation::Device::current();
    facts.scale = kScale;
    foundation::Device::set(facts);
    auto view = std::make_shared<velta::InkleDrawingView>(foundation::Rect{0, 0, kWidth, kHeight});
    view->setDrawMode(0);
    view->loadImage(graphics::Image::filled(int(kWidth * kScale), int(kHeight * kScale),
                                            graphics::Color::rgba(0.9, 0.85, 0.7), kScale));
    view->setLineColor(graphics::Color::rgba(0.8, 0.1, 0.2));
    view->setGloColor(graphics::Color::rgba(1, 0.9, 0.2));
    view->setDrawTool(tool);
    if (tool == velta::InkleDrawingToolTypePattern)
        view->setBrushImage(graphics::Image::filled(24 * 3, 24 * 3, graphics::Color::rgba(0.2, 0.4, 0.9), kScale));
    else
        view->setLineWidth(tool == velta::InkleDrawingToolTypeBrush ? 3 : 10);
    Finger finger(*view);
    for (int s = 0; s < kCommittedStrokes; ++s) {
        finger.down(strokePoint(0, s));
        for (int i = 1; i < 60; ++i) finger.move(strokePoint(i * 8, s));
        finger.up();
    }
    return view;
}

enum class Redraw { DirtyRect, WholeView, FullRebuild };

void runMoves(benchmark::State& state, Redraw redraw) {
    auto view = makeView(int(state.range(0)));
    auto screen = graphics::Context::create({kWidth, kHeight}, kScale);
    Finger finger(*view);
    int i = 0, stroke = kCommittedStrokes;
    finger.down(strokePoint(0, stroke));
    for (auto _ : state) {
        if (++i == kMovesPerStroke) {
            state.PauseTiming();
            finger.up();
            view->undoLatestStep();  // keep the committed list the same length
            i = 1;
            finger.down(strokePoint(0, ++stroke));
            state.ResumeTiming();
        }
        finger.move(strokePoint(i, stroke));
        if (redraw == Redraw::FullRebuild) view->updateCacheImage(true);
        view->draw(*screen, redraw == Redraw::DirtyRect ? view->dirtyRect() : view->bounds());
    }
    finger.up();
    benchmark::DoNotOptimize(screen->image()->data());
    state.counters["frame_budget_ms"] = 16.7;
}

void BM_IncrementalMove(benchmark::State& state) { runMoves(state, Redraw::DirtyRect); }
void BM_WholeViewRedrawPerMove(benchmark::State& state) { runMoves(state, Redraw::WholeView); }
void BM_FullRebuildPerMove(benchmark::State& state) { runMoves(state, Redraw::FullRebuild); }

// The drawing screen in glow mode over a 1200 x 1600 photo, with a finger
// drawing in its drawing view's points.
struct GlowScreen {
    GlowScreen() {
        auto& loop = foundation::RunLoop::main();
        loop.bindToCurrentThread();
        loop.reset();
        loop.useVirtualClock(true);
        auto facts = foundation::Device::current();
        facts.scale = kScale;
        facts.screenSize = {kWidth, kHeight};
        foundation::Device::set(facts);
        foundation::UserDefaults::standard().setBool(velta::DrawingViewController::kInstructionKey, true);
        driver = std::make_unique<ui::TestDriver>();
        screen = std::make_shared<velta::DrawingViewController>();
        screen->originalImage = graphics::Image::filled(1200, 1600, graphics::Color::rgba(0.3, 0.5, 0.7));
        driver->show(screen);
        driver->advance(2);
        screen->drawModeGlowClick();
    }
    ~GlowScreen() {
        driver.reset();
        screen.reset();
        foundation::RunLoop::main().reset();
    }
    // The finger's path across the drawing, back and forth.
    foundation::Point point(long i) const {
        const foundation::Size size = screen->drawingView->bounds().size;
        const double t = double(i % 400) / 400, pass = double(i / 400);
        return {size.width * (0.1 + 0.8 * t), size.height * (0.1 + 0.8 * (0.5 + 0.5 * std::sin(t * 7 + pass)))};
    }
    std::unique_ptr<ui::TestDriver> driver;
    std::shared_ptr<velta::DrawingViewController> screen;
};

enum class GlowFrame { None, Damaged, Whole };

void glowMoves(benchmark::State& state, GlowFrame frame) {
    GlowScreen glow;
    Finger finger(*glow.screen->drawingView);
    benchsupport::WindowFrames frames(*glow.driver->window(), kScale);
    constexpr long kDrawnBefore = 1500;
    finger.down(glow.point(0));
    for (long i = 1; i < kDrawnBefore; ++i) finger.move(glow.point(i));
    frames.frame();
    long i = kDrawnBefore;
    for (auto _ : state) {
        finger.move(glow.point(i++));
        if (frame == GlowFrame::Damaged) frames.frame();
        if (frame == GlowFrame::Whole) frames.wholeFrame();
    }
    finger.up();
    if (frame != GlowFrame::None) state.counters["uploaded"] = frames.uploadedPerFrame();
    state.counters["lineWidth"] = glow.screen->drawingView->lineWidth();
}

void BM_DrawingScreenGlowMove(benchmark::State& state) {
    glowMoves(state, state.range(0) != 0 ? GlowFrame::Whole : GlowFrame::Damaged);
}
// The move alone (the stroke's new segment and the magnifier's picture).
void BM_DrawingScreenGlowMoveOnly(benchmark::State& state) { glowMoves(state, GlowFrame::None); }

}  // namespace

BENCHMARK(BM_DrawingScreenGlowMoveOnly)->Iterations(200)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_DrawingScreenGlowMove)->ArgName("whole")->Arg(0)->Arg(1)->Iterations(200)->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();
BENCHMARK(BM_IncrementalMove)->Arg(0)->Arg(1)->Arg(2)->Iterations(kMovesPerStroke)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WholeViewRedrawPerMove)->Arg(0)->Arg(1)->Arg(2)->Iterations(kMovesPerStroke)->Unit(benchmark::kMillisecond);
// The reference is slow enough that its first 50 moves tell.
BENCHMARK(BM_FullRebuildPerMove)->Arg(0)->Arg(1)->Arg(2)->Iterations(50)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return benchsupport::runBenchmarks(argc, argv); }
