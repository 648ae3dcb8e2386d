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
//
// Arguments: the tool kind (0 glow brush, 1 pen, 2 pattern stamp).

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "bench/support/BenchMain.h"
#include "kit/InkleDrawingView.h"
#include "platform/foundation/Device.h"
#include "platform/graphics/Context.h"
#include "platform/ui/Touch.h"

namespace {

constexpr double kWidth = 390, kHeight = 844, kScale = 3;
constexpr int kMovesPerStroke = 500;
constexpr int kCommittedStrokes = 12;

foundation::Point strokePoint(int i, int stroke) {
    const double t = i / double(kMovesPerStroke);
    return {20 + 350 * (0.5 + 0.5 * std::sin(t * 12 + stroke)), 40 + 760 * t};
}

class Finger {
public:
    explicit Finger(ui::View& view) : view_(view) {}
    void down(foundation::Point p) {
        touch_ = std::make_shared<ui::Touch>(1, p, 0);
        view_.touchesBegan({touch_}, {0, {touch_}});
    }
    void move(foundation::Point p) {
        touch_->moveTo(p, 0, ui::TouchPhase::Moved);
        view_.touchesMoved({touch_}, {0, {touch_}});
    }
    void up() {
        touch_->moveTo(touch_->windowLocation(), 0, ui::TouchPhase::Ended);
        view_.touchesEnded({touch_}, {0, {touch_}});
    }

private:
    ui::View& view_;
    ui::TouchPtr touch_;
};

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

void runMoves(benchmark::State& state, bool fullRebuild) {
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
        if (fullRebuild) {
            view->updateCacheImage(true);
            view->draw(*screen, view->bounds());
        } else {
            view->draw(*screen, view->dirtyRect());
        }
    }
    finger.up();
    benchmark::DoNotOptimize(screen->image()->data());
    state.counters["frame_budget_ms"] = 16.7;
}

void BM_IncrementalMove(benchmark::State& state) { runMoves(state, false); }
void BM_FullRebuildPerMove(benchmark::State& state) { runMoves(state, true); }

}  // namespace

BENCHMARK(BM_IncrementalMove)->Arg(0)->Arg(1)->Arg(2)->Iterations(kMovesPerStroke)->Unit(benchmark::kMillisecond);
// The reference is slow enough that its first 50 moves tell.
BENCHMARK(BM_FullRebuildPerMove)->Arg(0)->Arg(1)->Arg(2)->Iterations(50)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return benchsupport::runBenchmarks(argc, argv); }
