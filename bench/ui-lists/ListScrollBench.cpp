// Scrolls a banner collection (tiles 300 x 180 in a 390-point-wide strip)
// from its first item to its last, one frame of 16 points at a time, and
// reports the time per frame, the cells made and the data source calls
// per frame. The same for 500, 5000 and 50000 items: a frame costs the
// same whatever the count, because only the cells in sight exist. The
// reference, in the same run, draws what such a frame shows straight into
// a picture kept from frame to frame: the white screen on the window's
// black, and the tiles in sight as rounded rectangles clipped to the strip,
// with no views, cells or layout.
//
//   bench_ui_lists --benchmark_counters_tabular=true

#include <benchmark/benchmark.h>

#include <cmath>

#include "bench/support/BenchMain.h"
#include "platform/graphics/Context.h"
#include "platform/graphics/Path.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/FlowLayout.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

namespace {

class Tile : public ui::CollectionViewCell {
public:
    Tile() { ++made; }
    static inline long made = 0;
};

class Banner : public ui::CollectionViewDataSource {
public:
    explicit Banner(int count) : count(count) {}
    int count;
    long cellCalls = 0;
    int numberOfItems(ui::CollectionView&, int) override { return count; }
    std::shared_ptr<ui::CollectionViewCell> cellForItem(ui::CollectionView& view, ui::IndexPath path) override {
        ++cellCalls;
        auto cell = view.dequeueReusableCell("tile", path);
        cell->setBackgroundColor(graphics::Color::rgba(0.2, 0.4, (path.item % 7) / 7.0));
        cell->setCornerRadius(16);
        return cell;
    }
};

struct Screen {
    explicit Screen(int items) : source(std::make_shared<Banner>(items)) {
        auto& loop = foundation::RunLoop::main();
        loop.bindToCurrentThread();
        loop.useVirtualClock(true);
        window = std::make_shared<ui::Window>(foundation::Rect{0, 0, 390, 844});
        auto root = std::make_shared<ui::ViewController>();
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        auto layout = std::make_shared<ui::FlowLayout>();
        layout->setScrollDirection(ui::ScrollDirection::Horizontal);
        layout->setItemSize({300, 180});
        layout->setMinimumLineSpacing(15);
        layout->setSectionInset({0, 15, 0, 15});
        banner = std::make_shared<ui::CollectionView>(foundation::Rect{0, 100, 390, 180}, layout);
        banner->registerCellClass<Tile>("tile");
        banner->setDataSource(source);
        root->view()->addSubview(banner);
        window->layoutIfNeeded();
    }
    ~Screen() {
        window->setRootViewController(nullptr);
        foundation::RunLoop::main().reset();
    }
    std::shared_ptr<Banner> source;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::CollectionView> banner;
};

constexpr double step = 16;

// Tiling only: moving the offset makes, places and recycles the cells.
void BM_ScrollEndToEnd(benchmark::State& state) {
    Screen screen(int(state.range(0)));
    Tile::made = 0;
    long frames = 0;
    size_t mostVisible = 0;
    double end = screen.banner->maximumContentOffset().x;
    double x = 0;
    for (auto _ : state) {
        x = x + step > end ? 0 : x + step;
        screen.banner->setContentOffset({x, 0});
        mostVisible = std::max(mostVisible, screen.banner->visibleCells().size());
        ++frames;
    }
    state.counters["cellsMade"] = double(Tile::made);
    state.counters["mostVisible"] = double(mostVisible);
    state.counters["cellCallsPerFrame"] = double(screen.source->cellCalls) / double(frames);
    state.SetItemsProcessed(frames);
}
BENCHMARK(BM_ScrollEndToEnd)->Arg(500)->Arg(5000)->Arg(50000)->Unit(benchmark::kMicrosecond);

// A frame as shown: scroll, then draw the screen at the phone's 3x scale.
void BM_ScrollAndDrawFrame(benchmark::State& state) {
    Screen screen(int(state.range(0)));
    Tile::made = 0;
    double end = screen.banner->maximumContentOffset().x;
    double x = 0;
    for (auto _ : state) {
        x = x + step > end ? 0 : x + step;
        screen.banner->setContentOffset({x, 0});
        benchmark::DoNotOptimize(screen.window->render(3.0));
    }
    state.counters["cellsMade"] = double(Tile::made);
}
BENCHMARK(BM_ScrollAndDrawFrame)->Arg(500)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);

// The reference for a drawn frame: the same pixels' worth of drawing, done
// directly. The tiles sit 315 points apart from x = 15 at y = 100.
void BM_ReferenceFrameDrawnDirectly(benchmark::State& state) {
    const int count = int(state.range(0));
    const double end = count * 315.0 + 15 - 390;  // the content's width less the strip's, as the collection's
    auto frame = graphics::Context::create({390, 844}, 3.0);
    double x = 0;
    for (auto _ : state) {
        x = x + step > end ? 0 : x + step;
        frame->setFillColor(graphics::Color::black());
        frame->fillAll();
        frame->setFillColor(graphics::Color::whiteColor());
        frame->fillRect({0, 0, 390, 844});
        frame->save();
        frame->clipToRect({0, 100, 390, 180});
        for (int item = std::max(0, int(std::floor((x - 15) / 315))); item < count; ++item) {
            const double left = 15 + item * 315.0 - x;
            if (left >= 390) break;
            graphics::Path tile;
            tile.addRoundedRect({left, 100, 300, 180}, 16);
            frame->setFillColor(graphics::Color::rgba(0.2, 0.4, (item % 7) / 7.0));
            frame->fillPath(tile);
        }
        frame->restore();
        benchmark::DoNotOptimize(frame->image());
    }
}
BENCHMARK(BM_ReferenceFrameDrawnDirectly)->Arg(500)->Unit(benchmark::kMillisecond);

// Everything at once: a full reload and first layout of the collection.
void BM_ReloadAndLayout(benchmark::State& state) {
    Screen screen(int(state.range(0)));
    for (auto _ : state) {
        screen.banner->reloadData();
        screen.window->layoutIfNeeded();
    }
}
BENCHMARK(BM_ReloadAndLayout)->Arg(500)->Arg(5000)->Arg(50000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return benchsupport::runBenchmarks(argc, argv); }
