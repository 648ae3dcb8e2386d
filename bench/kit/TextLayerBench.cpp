// A text layer while someone types: one keystroke re-fits the layer to its
// 40-character text (outline and shadow on) and draws it at the screen's
// scale of 3 into the screen's picture. Target: under 4 ms per keystroke. The reference draws the same
// text straight into a context, with no layer, fitting or views around it.
// Every keystroke changes the text, so the layer's shadow is blurred anew
// each time: "blurs" counts the shadow blurs per keystroke (1 when nothing
// kept answers in its place).

#include <benchmark/benchmark.h>

#include "bench/support/BenchMain.h"
#include "kit/FeaturedLabel.h"
#include "platform/graphics/Context.h"
#include "platform/graphics/TextRenderer.h"
#include "platform/ui/ViewRenderer.h"
#include "platform/ui/Window.h"

namespace {

constexpr const char* kText = "Summer sale: forty percent off all day!!";  // 40 characters
constexpr double kScale = 3;

void styleLabel(velta::FeaturedLabel& label) {
    label.setFont(graphics::Font::boldSystemFont(30));
    label.setTextColor(graphics::Color::rgba(1, 0.85, 0.1));
    label.setTextOutlineColor(graphics::Color::rgba(0.1, 0.1, 0.4));
    label.setTextOutlineWidth(4);
    label.setShadowColor(graphics::Color::rgba(0, 0, 0, 0.6));
    label.setShadowOffset({2, 3});
    label.setFeatherEnable(true);
}

void BM_TypingIntoStyledLayer(benchmark::State& state) {
    auto window = std::make_shared<ui::Window>(foundation::Rect{0, 0, 390, 844});
    auto canvas = std::make_shared<ui::View>(window->bounds());
    window->addSubview(canvas);
    auto label = velta::FeaturedLabel::initWithFrame({50, 50, 100, 84});
    canvas->addSubview(label);
    styleLabel(*label);
    label->setText(kText);
    label->setCenter({195, 400});
    label->textView()->becomeFirstResponder();
    // The screen's part under the layer, drawn into one picture kept from
    // frame to frame as a window's back buffer is.
    auto screen = graphics::Context::create({390, 200}, kScale);
    bool remove = true;
    const uint64_t blursBefore = graphics::TextRenderer::shadowBlursMade();
    for (auto _ : state) {
        if (remove) label->textView()->deleteBackward();
        else label->textView()->insertText("!");
        remove = !remove;
        label->layoutIfNeeded();
        screen->save();
        screen->setBlendMode(graphics::BlendMode::Copy);
        screen->setFillColor(graphics::Color::whiteColor());
        screen->fillRect({0, 0, 390, 200});
        screen->restore();
        screen->save();
        screen->translate(0, -300);
        ui::ViewRenderer::drawInSuperview(*label, *screen);
        screen->restore();
        benchmark::DoNotOptimize(screen->image());
    }
    state.counters["width"] = label->bounds().width();
    state.counters["blurs"] = benchmark::Counter(
        static_cast<double>(graphics::TextRenderer::shadowBlursMade() - blursBefore), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_TypingIntoStyledLayer)->Unit(benchmark::kMillisecond);

void BM_ReferenceTextDrawnDirectly(benchmark::State& state) {
    graphics::TextAttributes a(graphics::Font::boldSystemFont(30), graphics::Color::rgba(1, 0.85, 0.1));
    a.outline = {graphics::Color::rgba(0.1, 0.1, 0.4), -4};
    a.shadow = graphics::TextShadow{graphics::Color::rgba(0, 0, 0, 0.6), {2, 3}, 5};
    graphics::ParagraphStyle paragraph;
    paragraph.alignment = graphics::TextAlignment::Center;
    const graphics::AttributedString text(kText, a, paragraph);
    const uint64_t blursBefore = graphics::TextRenderer::shadowBlursMade();
    for (auto _ : state) {
        auto ctx = graphics::Context::create({390, 160}, kScale);
        graphics::TextRenderer::draw(*ctx, text, {25, 25, 340, 110});
        benchmark::DoNotOptimize(ctx->image());
    }
    state.counters["blurs"] = benchmark::Counter(
        static_cast<double>(graphics::TextRenderer::shadowBlursMade() - blursBefore), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ReferenceTextDrawnDirectly)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return benchsupport::runBenchmarks(argc, argv); }
