// Screen drawing: 200 views (rounded pictures, shadowed cards, labels with
// shadows) on a 390 x 844 point window at scale 3 (1170 x 2532 pixels),
// measured in the window path: the window draws what changed into its kept
// frame and the damaged pixels are copied into a texture-sized buffer (the
// host's upload). Targets, on four cores (taskset -c 0-3): the whole frame
// 16 ms; a frame where views move, fade or scale 12 ms. A frame where one
// label changes draws and uploads only that label's region. The reference
// draws the same pictures straight into a context, without views, alpha
// layers or shadows. The CPU column is the processor time of all threads.
// Snapshots: a magnifier's region of a view showing a full-size photo
// against the whole view's picture; target: a tenth of its time or less.

#include <benchmark/benchmark.h>

#include "bench/support/BenchMain.h"
#include "bench/support/WindowFrames.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/Context.h"
#include "platform/graphics/TextRenderer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ViewRenderer.h"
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

// Paints its opaque picture over all its bounds, and says so: what it
// covers is not drawn beneath it.
class PictureView : public ui::View {
public:
    PictureView(Rect frame, graphics::ImagePtr picture) : View(frame), picture_(std::move(picture)) { setOpaque(true); }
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

// The whole screen drawn again (as after the window was exposed): shadows
// are drawn once and kept (the first frame is not timed).
void BM_Screen200Views(benchmark::State& state) {
    foundation::RunLoop::main().bindToCurrentThread();
    auto picture = makePicture();
    auto window = makeScreen(picture);
    benchsupport::WindowFrames frames(*window, 3);
    frames.frame();
    for (auto _ : state) frames.wholeFrame();
    state.counters["pixels"] = 1170.0 * 2532.0;
    state.counters["uploaded"] = frames.uploadedPerFrame();
}
BENCHMARK(BM_Screen200Views)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// The same screen without shadows, and without labels: where the time goes.
void BM_Screen200ViewsParts(benchmark::State& state) {
    foundation::RunLoop::main().bindToCurrentThread();
    auto window = makeScreen(makePicture(), state.range(0) != 0, state.range(1) != 0);
    benchsupport::WindowFrames frames(*window, 3);
    frames.frame();
    for (auto _ : state) frames.wholeFrame();
}
BENCHMARK(BM_Screen200ViewsParts)->ArgNames({"shadows", "labels"})->Args({0, 1})->Args({1, 0})->Args({0, 0})
    ->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// Every view's content changes each frame: each shadow is blurred again.
void BM_Screen200ViewsAllChanging(benchmark::State& state) {
    foundation::RunLoop::main().bindToCurrentThread();
    auto window = makeScreen(makePicture());
    benchsupport::WindowFrames frames(*window, 3);
    for (auto _ : state) {
        for (auto& v : window->subviews().front()->subviews()) v->setNeedsDisplay();
        frames.frame();
    }
}
BENCHMARK(BM_Screen200ViewsAllChanging)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// One label on the last row changes each frame: only its region is drawn
// and uploaded. Reference in the same run: the whole frame drawn again.
void BM_Screen200ViewsOneLabelChanging(benchmark::State& state) {
    foundation::RunLoop::main().bindToCurrentThread();
    auto window = makeScreen(makePicture());
    benchsupport::WindowFrames frames(*window, 3);
    frames.frame();
    auto& label = *window->subviews().front()->subviews()[197];
    const bool whole = state.range(0) != 0;
    for (auto _ : state) {
        label.setNeedsDisplay();
        if (whole) frames.wholeFrame(); else frames.frame();
    }
    state.counters["uploaded"] = frames.uploadedPerFrame();
}
BENCHMARK(BM_Screen200ViewsOneLabelChanging)->ArgName("whole")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();

// The screen moves as a sheet does while it slides in (by a fraction of a
// point each frame), an eighth of the views fade, five grow and shrink, and one is dragged like a sticker. No view changes shape or
// content: kept drawings are moved, faded and scaled, not drawn again.
void BM_Screen200ViewsMoving(benchmark::State& state) {
    foundation::RunLoop::main().bindToCurrentThread();
    auto window = makeScreen(makePicture());
    auto sheet = window->subviews().front();
    benchsupport::WindowFrames frames(*window, 3);
    frames.frame();
    const auto& views = sheet->subviews();
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        double phase = (frame % 20) / 20.0;
        sheet->setCenter({195, 422 + 0.37 * (frame % 40)});
        for (size_t i = 0; i < views.size(); i += 8) views[i]->setAlpha(0.4 + 0.6 * phase);
        for (size_t i = 4; i < views.size(); i += 40) {
            double s = 0.9 + 0.2 * phase;
            views[i]->setTransform(foundation::AffineTransform::scale(s, s));
        }
        views[101]->setCenter({150 + 1.3 * (frame % 30), 400 + 0.7 * (frame % 30)});
        frames.frame();
    }
    state.counters["uploaded"] = frames.uploadedPerFrame();
}
BENCHMARK(BM_Screen200ViewsMoving)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// A magnifier's source: a 390 x 844 point view showing a 4032 x 3024 photo.
std::shared_ptr<ui::ImageView> makePhotoView() {
    auto photo = graphics::Image::create(4032, 3024);
    for (int y = 0; y < photo->pixelHeight(); ++y) {
        uint32_t* row = photo->row(y);
        for (int x = 0; x < photo->pixelWidth(); ++x)
            row[x] = 0xff000000u | uint32_t(x * 255 / 4032) << 16 | uint32_t(y * 255 / 3024) << 8 | uint32_t((x ^ y) & 0xff);
    }
    photo->markDirty();
    auto view = std::make_shared<ui::ImageView>(photo);
    view->setFrame({0, 0, 390, 844});
    view->setContentMode(ui::ContentMode::ScaleAspectFit);
    return view;
}

// The whole view, and a magnifier's 120 x 120 point region of it, at scale
// 3. `fresh`: the view's drawing changes before each picture (nothing kept
// to take it from); otherwise the first picture's drawing is kept.
void photoSnapshots(benchmark::State& state, bool region) {
    foundation::RunLoop::main().bindToCurrentThread();
    auto view = makePhotoView();
    const bool fresh = state.range(0) != 0;
    const Rect lens{135, 362, 120, 120};
    ui::snapshot(*view, 3);
    for (auto _ : state) {
        if (fresh) view->setNeedsDisplay();
        auto image = region ? ui::snapshot(*view, lens, 3) : ui::snapshot(*view, 3);
        benchmark::DoNotOptimize(image->data());
    }
}
void BM_PhotoViewSnapshot(benchmark::State& state) { photoSnapshots(state, false); }
void BM_PhotoViewRegionSnapshot(benchmark::State& state) { photoSnapshots(state, true); }
BENCHMARK(BM_PhotoViewSnapshot)->ArgName("fresh")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_PhotoViewRegionSnapshot)->ArgName("fresh")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();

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
BENCHMARK(BM_Reference200PicturesStraight)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace

int main(int argc, char** argv) { return benchsupport::runBenchmarks(argc, argv); }
