// The free-hand cut-out of a 4000 x 3000 photo: a smoothed lasso around
// most of the picture, everything outside it made transparent and the
// result cut to the lasso's box (FreeHandCropView::cutOut at 1 pixel per
// point), beside OpenCV doing the same with fillPoly, a masked copy and a
// crop, in the same run (target: ours at most 2x OpenCV's time).
//
//   bench_effects_FreeHandCutOutBench --benchmark_filter=CutOut

#include <benchmark/benchmark.h>
#include <opencv2/imgproc.hpp>

#include <cmath>
#include <memory>
#include <vector>

#include "bench/support/BenchMain.h"
#include "platform/ui/FreeHandCropView.h"
#include "platform/ui/ImageView.h"

namespace {

constexpr int kWidth = 4000, kHeight = 3000;

const graphics::ImagePtr& photo() {
    static const graphics::ImagePtr picture = [] {
        auto p = graphics::Image::create(kWidth, kHeight);
        for (int y = 0; y < kHeight; ++y) {
            uint32_t* row = p->row(y);
            for (int x = 0; x < kWidth; ++x)
                row[x] = 0xFF000000u | uint32_t(x * 255 / kWidth) << 16 | uint32_t(y * 255 / kHeight) << 8 | 0x60u;
        }
        p->markDirty();
        return p;
    }();
    return picture;
}

// A wobbly loop of 60 finger points around the centre, smoothed as on lift.
const std::vector<foundation::Point>& lasso() {
    static const std::vector<foundation::Point> points = [] {
        std::vector<foundation::Point> finger;
        for (int i = 0; i <= 60; ++i) {
            const double a = 2 * M_PI * i / 60, r = 1 + 0.08 * std::sin(7 * a);
            finger.push_back({2000 + 1700 * r * std::cos(a), 1500 + 1300 * r * std::sin(a)});
        }
        return ui::FreeHandCropView::smoothedPoints(finger, ui::FreeHandCropView::kSmoothingSteps);
    }();
    return points;
}

void CutOutFreeHand(benchmark::State& state) {
    const foundation::Rect frame{0, 0, kWidth, kHeight};
    auto container = std::make_shared<ui::View>(frame);
    auto imageView = std::make_shared<ui::ImageView>(frame);
    imageView->setImage(photo());
    auto crop = std::make_shared<ui::FreeHandCropView>(frame);
    container->addSubview(imageView);
    container->addSubview(crop);
    crop->setPoints(lasso());
    for (auto _ : state) {
        auto out = crop->cutOut(*imageView, 1);
        benchmark::DoNotOptimize(out.get());
    }
}

void CutOutOpenCV(benchmark::State& state) {
    cv::Mat source(kHeight, kWidth, CV_8UC4, photo()->data(), size_t(photo()->stride()));
    std::vector<cv::Point> polygon;
    for (const auto& p : lasso()) polygon.emplace_back(int(std::lround(p.x)), int(std::lround(p.y)));
    for (auto _ : state) {
        cv::Mat mask = cv::Mat::zeros(kHeight, kWidth, CV_8UC1);
        cv::fillPoly(mask, std::vector<std::vector<cv::Point>>{polygon}, cv::Scalar(255), cv::LINE_AA);
        const cv::Rect box = cv::boundingRect(polygon);
        cv::Mat out = cv::Mat::zeros(box.size(), CV_8UC4);
        source(box).copyTo(out, mask(box));
        benchmark::DoNotOptimize(out.data);
    }
}

BENCHMARK(CutOutFreeHand)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(CutOutOpenCV)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) { return benchsupport::runBenchmarks(argc, argv); }
