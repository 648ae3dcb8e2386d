// Screen drawing: 200 views (rounded pictures, shadowed cards, labels with
// shadows) on a 390 x 844 point window at scale 3 (1170 x 2532 pixels).
// Target: one frame, 16 ms. The reference draws the same pictures straight
// into a context, without views, alpha layers or shadows.

#include <benchmark/benchmark.h>

#include "bench/support/BenchContainer.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/Context.h"
#include "platform/graphics/TextRenderer.h"
#include "platform/ui/Window.h"

namespace {

using foundation::Rect;
using graphics::Color;

graphics::ImagePtr makePicture() {
    auto ctx = graphics::Context::create({90, 60}, 3, true);
    for (int i = 0; i < 6; ++i) {
        ctx->setFillColor(Color::rgba(0.1 * i, 0.5, 1 - 0.15 * i));
        ctx->fillEllipse({i * 12.0, i * 6.0, 40, 40});
    }
    return ctx->makeImage();
}

class PictureView : public ui::View {
public:
    PictureView(Rect frame, graphics::ImagePtr picture) : View(frame), picture_(std::move(picture)) {}
    bool drawsContent() const override { return true; }
    void draw(graphics::Context& ctx, const Rect& rect) override { ctx.drawImage(*picture_, rect); }

private:
    graphics::ImagePtr picture_;
};

class LabelView : public ui::View {
public:
    using View::View;
    bool drawsContent() const override { return true; }
    void draw(graphics::Context& ctx, const Rect& rect) override {
        graphics::TextAttributes attributes(graphics::Font::systemFont(13), Color::whiteColor());
        attributes.shadow = graphics::TextShadow{Color::rgba(0, 0, 0, 0.5), {1, 1}, 2};
        graphics::TextRenderer::draw(ctx, graphics::AttributedString("Label with a shadow", attributes), rect);
    }
};

std::shared_ptr<ui::Window> makeScreen(const graphics::ImagePtr& picture, bool shadows = true, bool labels = true) {
    auto window = std::make_shared<ui::Window>(Rect{0, 0, 390, 844});
    auto root = std::make_shared<ui::View>(window->bounds());
    root->setBackgroundColor(Color::white(0.95));
    window->addSubview(root);
    for (int i = 0; i < 200; ++i) {
        Rect frame{8 + (i % 4) * 95.0, 4 + (i / 4) * 16.5, 90, 60};
        std::shared_ptr<ui::View> v;
        if (labels && i % 3 == 2) {
            v = std::make_shared<LabelView>(frame);
        } else {
            v = std::make_shared<PictureView>(frame, picture);
            v->setCornerRadius(12);
            v->setClipsToBounds(i % 3 == 0);
        }
        if (shadows && i % 2 == 0) {
            ui::Shadow s;
            s.opacity = 0.3;
            s.radius = 4;
            s.offset = {0, 2};
            v->setShadow(s);
        }
        root->addSubview(v);
    }
    return window;
}

// A still screen: shadows are drawn once and kept (the first frame is not timed).
void BM_Screen200Views(benchmark::State& state) {
    foundation::RunLoop::main().bindToCurrentThread();
    auto picture = makePicture();
    auto window = makeScreen(picture);
    window->render(3);
    for (auto _ : state) {
        auto image = window->render(3);
        benchmark::DoNotOptimize(image->data());
    }
    state.counters["pixels"] = 1170.0 * 2532.0;
}
BENCHMARK(BM_Screen200Views)->Unit(benchmark::kMillisecond);

// The same screen without shadows, and without labels: where the time goes.
void BM_Screen200ViewsParts(benchmark::State& state) {
    foundation::RunLoop::main().bindToCurrentThread();
    auto window = makeScreen(makePicture(), state.range(0) != 0, state.range(1) != 0);
    window->render(3);
    for (auto _ : state) {
        auto image = window->render(3);
        benchmark::DoNotOptimize(image->data());
    }
}
BENCHMARK(BM_Screen200ViewsParts)->ArgNames({"shadows", "labels"})->Args({0, 1})->Args({1, 0})->Args({0, 0})
    ->Unit(benchmark::kMillisecond);

// Every view's content changes each frame: each shadow is blurred again.
void BM_Screen200ViewsAllChanging(benchmark::State& state) {
    foundation::RunLoop::main().bindToCurrentThread();
    auto window = makeScreen(makePicture());
    for (auto _ : state) {
        for (auto& v : window->subviews().front()->subviews()) v->setNeedsDisplay();
        auto image = window->render(3);
        benchmark::DoNotOptimize(image->data());
    }
}
BENCHMARK(BM_Screen200ViewsAllChanging)->Unit(benchmark::kMillisecond);

void BM_Reference200PicturesStraight(benchmark::State& state) {
    auto picture = makePicture();
    for (auto _ : state) {
        auto ctx = graphics::Context::create({390, 844}, 3, false);
        ctx->setFillColor(Color::white(0.95));
        ctx->fillRect({0, 0, 390, 844});
        for (int i = 0; i < 200; ++i) ctx->drawImage(*picture, {8 + (i % 4) * 95.0, 4 + (i / 4) * 16.5, 90, 60});
        benchmark::DoNotOptimize(ctx->image()->data());
    }
}
BENCHMARK(BM_Reference200PicturesStraight)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchsupport::BenchContainer container;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
