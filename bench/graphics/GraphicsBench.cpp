// Times the graphics kernels against reference implementations in the same
// run and prints each as a ratio (ours / reference; lower is better).
//
//   blur:      Blur::gaussian on a 2048 x 2048 RGBA picture vs
//              cv::GaussianBlur with the same sigma (targets: at most 1.5x)
//   composite: one 2048 x 2048 picture blended onto another vs memcpy of the
//              same bytes (target: at most 3x)

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <random>
#include <thread>
#include <vector>

#include "bench/support/BenchContainer.h"
#include "platform/foundation/UsableCores.h"
#include "platform/graphics/BlendKernels.h"
#include "platform/graphics/Blur.h"
#include "platform/graphics/Context.h"

using namespace graphics;

namespace {

// Each kernel and its reference go through the same median timer on pictures built from fixed
// seeds, and each pair ends as one printed line with a verdict. The kernels write over their own
// input, so a reset step copies the untouched picture back before every timed run; the references
// leave their source alone and need none. A missed target changes only the printed word, since the
// exit status stays 0.
constexpr int kSide = 2048;

// Median wall time of `runs` calls, each after an untimed `prepare`.
double medianSeconds(int runs, const std::function<void()>& prepare, const std::function<void()>& work) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        prepare();
        auto t0 = std::chrono::steady_clock::now();
        work();
        times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    std::sort(times.begin(), times.end());
    // The middle value for the odd counts used here, such as index 3 of 7; an even count would
    // give the upper of the two middle ones. At least one run is required.
    return times[times.size() / 2];
}

ImagePtr noisePicture(uint32_t seed) {
    ImagePtr img = Image::create(kSide, kSide);
    std::mt19937 rng(seed);
    for (int y = 0; y < kSide; ++y) {
        uint32_t* row = img->row(y);
        for (int x = 0; x < kSide; ++x) {
            uint32_t a = 128 + (rng() & 127);
            // Scaling by alpha keeps each colour at or below it, as premultiplied pixels require:
            // alpha 128 with a random 200 gives 200 * 128 / 255 = 100.
            uint32_t r = (rng() & 0xff) * a / 255, g = (rng() & 0xff) * a / 255, b = (rng() & 0xff) * a / 255;
            row[x] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    }
    img->markDirty();
    return img;
}

void report(const char* name, double ours, double reference, const char* refName, double target) {
    // Both times are in seconds. The limit is inclusive: 6 ms against 4 ms is 1.50x and still
    // passes a 1.5 target.
    double ratio = ours / reference;
    std::printf("%-34s ours %7.2f ms  %-16s %7.2f ms  ratio %5.2fx  (target <= %.1fx) %s\n", name, ours * 1e3, refName,
                reference * 1e3, ratio, target, ratio <= target ? "ok" : "MISSED");
}

void benchBlur(double sigma) {
    ImagePtr source = noisePicture(1);
    ImagePtr work = source->copy();
    const size_t bytes = static_cast<size_t>(source->stride()) * kSide;
    auto reset = [&] { std::memcpy(work->data(), source->data(), bytes); };
    double ours = medianSeconds(7, reset, [&] {
        Blur::gaussian(work->data(), kSide, kSide, work->stride(), 4, sigma, BlurEdges::Extend);
    });
    // Wraps the picture's pixels without copying them, so source must outlive this matrix.
    cv::Mat src(kSide, kSide, CV_8UC4, source->data(), static_cast<size_t>(source->stride()));
    cv::Mat dst;
    double cvTime = medianSeconds(7, [] {}, [&] {
        // A zero size makes OpenCV derive the kernel from sigma, and the replicated border repeats
        // edge pixels.
        cv::GaussianBlur(src, dst, cv::Size(0, 0), sigma, sigma, cv::BORDER_REPLICATE);
    });
    char name[64];
    std::snprintf(name, sizeof name, "blur sigma %.0f (radius 20)", sigma);
    report(name, ours, cvTime, "cv::GaussianBlur", 1.5);
}

void benchComposite() {
    ImagePtr top = noisePicture(2), bottom = noisePicture(3);
    ImagePtr work = bottom->copy();
    const size_t bytes = static_cast<size_t>(bottom->stride()) * kSide;
    std::vector<uint8_t> copyTarget(bytes);
    auto reset = [&] { std::memcpy(work->data(), bottom->data(), bytes); work->markDirty(); };
    // Measured once and used as the reference for every line below. The vector's zero fill has
    // already touched its memory, so first-use page faults stay out of the timing.
    double memcpyTime = medianSeconds(9, [] {}, [&] { std::memcpy(copyTarget.data(), top->data(), bytes); });

    // Calls the kernel directly on the buffers, so comparing it with the plusDarker line below
    // shows what going through Context adds.
    double kernel = medianSeconds(9, reset, [&] {
        compositePlusDarker(top->data(), top->stride(), work->data(), work->stride(), kSide, kSide);
    });
    report("plusDarker kernel", kernel, memcpyTime, "memcpy", 3);

    for (auto [mode, name] : {std::pair{BlendMode::PlusDarker, "plusDarker via Context"},
                              {BlendMode::Normal, "normal via Context"},
                              {BlendMode::Multiply, "multiply via Context"},
                              {BlendMode::PlusLighter, "plusLighter via Context"}}) {
        // The context is built and destroyed inside the timed call, so its setup and teardown
        // count.
        double t = medianSeconds(5, reset, [&, mode = mode] {
            Context ctx(work);
            ctx.setBlendMode(mode);
            ctx.drawImage(*top, {0, 0, kSide, kSide});
        });
        report(name, t, memcpyTime, "memcpy", 3);
    }
}

}  // namespace

int main() {
    benchsupport::BenchContainer container;
    std::printf("cores usable: %u; cv threads: %d\n", foundation::usableCoreCount(), cv::getNumThreads());
    benchBlur(10);
    benchBlur(20);
    benchComposite();
    return 0;
}
