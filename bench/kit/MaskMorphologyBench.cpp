// Growing a cut-out's mask as the sticker outline does (diamond element,
// size 1 at scale 1, 12 passes) on a 2048 x 2048 cut-out, beside OpenCV's
// cv::dilate with the same element and passes on the same mask, in the
// same run (target: ours at most 2x OpenCV's time). The header names the
// row loops taken (row_kernels: avx2 or baseline).
//
//   bench_kit_MaskMorphologyBench --benchmark_filter=Dilate
//
// "Kernel" times the passes alone (mask in, mask out), "Picture" the whole
// picture operation (alpha read, passes, grey picture made).

#include <benchmark/benchmark.h>
#include <opencv2/imgproc.hpp>

#include <vector>

#include "bench/support/BenchMain.h"
#include "kit/MaskMorphology.h"
#include "kit/PictureOperations.h"
#include "platform/graphics/Context.h"

namespace {

constexpr int kSide = 2048;
constexpr int kPasses = 12;
constexpr int kDiamond = velta::MaskMorphology::Diamond;

// A cut-out: an opaque figure with soft and ragged edges on a clear ground.
const graphics::ImagePtr& cutOut() {
    static const graphics::ImagePtr picture = [] {
        auto ctx = graphics::Context::create({kSide, kSide}, 1, false);
        ctx->setFillColor(graphics::Color::rgba(0.8, 0.5, 0.3));
        ctx->fillEllipse({400, 300, 1200, 1500});
        ctx->setShadow({0, 0}, 40, graphics::Color::rgba(0, 0, 0, 0.7));
        for (int i = 0; i < 24; ++i) ctx->fillEllipse({200.0 + 70 * i, 150.0 + 55 * (i % 7), 90, 140});
        return ctx->image();
    }();
    return picture;
}

const std::vector<uint8_t>& cutOutMask() {
    static const std::vector<uint8_t> mask = velta::PictureOperations::copyAlphaMaskPixels(*cutOut());
    return mask;
}

void DilateDiamondKernel(benchmark::State& state) {
    const auto element = velta::MaskMorphology::structuringElement(kDiamond, 1);
    for (auto _ : state) {
        // cv::dilate reads its source in place: the copy ours takes is made untimed.
        state.PauseTiming();
        std::vector<uint8_t> mask = cutOutMask();
        state.ResumeTiming();
        auto out = velta::MaskMorphology::morph(std::move(mask), kSide, kSide, element, 1, kPasses, true);
        benchmark::DoNotOptimize(out.data());
    }
}

void DilateDiamondPicture(benchmark::State& state) {
    for (auto _ : state) {
        auto out = velta::PictureOperations::maskImageDilatedWithStructuringElement(*cutOut(), kDiamond, 1, kPasses);
        benchmark::DoNotOptimize(out.get());
    }
}

void DilateDiamondOpenCV(benchmark::State& state) {
    auto element = velta::MaskMorphology::structuringElement(kDiamond, 1);
    cv::Mat kernel(3, 3, CV_8UC1, element.data());
    cv::Mat source(kSide, kSide, CV_8UC1, const_cast<uint8_t*>(cutOutMask().data()));
    for (auto _ : state) {
        cv::Mat out;
        cv::dilate(source, out, kernel, {-1, -1}, kPasses);
        benchmark::DoNotOptimize(out.data);
    }
}

BENCHMARK(DilateDiamondKernel)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(DilateDiamondPicture)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(DilateDiamondOpenCV)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    // Which row loops ran: "avx2" on a processor that has it.
    benchmark::AddCustomContext("row_kernels", velta::MaskMorphology::rowKernelSet());
    return benchsupport::runBenchmarks(argc, argv);
}
