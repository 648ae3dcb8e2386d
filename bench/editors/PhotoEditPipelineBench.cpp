// The photo editor's pipeline as a person drives it: a brightness slider
// move re-runs the whole pipeline (lookup filter at 0.8, brightness,
// contrast, overlay blend, frame) on the working copy at screen size (a
// 4:3 photo whose long side is the screen's long side in pixels, as the
// editor makes it: 2532 x 1899 on the default 390 x 844 point screen at
// 3x), and the final render runs it on a 2048 x 1536 photo. Beside each, in the same
// run, ffmpeg does eq (brightness, contrast) + lut3d (the same table as a
// .cube file) + blend (overlay mode) on the same pictures as raw frames;
// its time includes starting the process and reading and writing the raw
// frames, which is what a command-line tool costs for one picture.
// Targets: a slider move under 16 ms, the render under 60 ms, both faster
// than the ffmpeg command. Wall time is the measure; all_threads_ms adds the
// processor time of a run over every thread, for runs on a busy machine.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

#include <benchmark/benchmark.h>

#include "bench/support/BenchContainer.h"
#include "editors/photo/PhotoEditPipeline.h"
#include "platform/foundation/Device.h"

namespace fs = std::filesystem;

namespace {

struct Shape {
    int width, height;
};
constexpr Shape kRender{2048, 1536};

Shape screenShape() {
    const auto screen = foundation::Device::current();
    const double longSide = std::max(screen.screenSize.width, screen.screenSize.height) * screen.scale;
    return {static_cast<int>(std::lround(longSide)), static_cast<int>(std::lround(longSide * 3 / 4))};
}

graphics::ImagePtr photo(Shape s) {
    auto img = graphics::Image::create(s.width, s.height);
    for (int y = 0; y < s.height; ++y) {
        uint32_t* row = img->row(y);
        for (int x = 0; x < s.width; ++x) {
            uint32_t n = (static_cast<uint32_t>(x) * 2654435761u) ^ (static_cast<uint32_t>(y) * 40503u);
            uint32_t r = (x * 255 / s.width + (n & 15)) & 0xff, g = (y * 255 / s.height + (n >> 4 & 15)) & 0xff;
            uint32_t b = ((x + y) * 255 / (s.width + s.height) + (n >> 8 & 31)) & 0xff;
            row[x] = 0xff000000u | r << 16 | g << 8 | b;
        }
    }
    img->markDirty();
    return img;
}

graphics::ImagePtr overlayPicture(Shape s) {
    auto img = graphics::Image::create(s.width, s.height);
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x) {
            const uint32_t v = static_cast<uint32_t>(128 + 100 * std::sin(x * 0.02) * std::cos(y * 0.015)) & 0xff;
            img->row(y)[x] = 0xff000000u | v << 16 | (255 - v) << 8 | 128u;
        }
    img->markDirty();
    return img;
}

// A warm, faded grade as a 512 x 512 table.
graphics::ImagePtr gradeTable() {
    auto img = graphics::Image::create(512, 512);
    auto level = [](double v) { return static_cast<uint32_t>(std::clamp(v, 0.0, 1.0) * 255 + 0.5); };
    for (int py = 0; py < 512; ++py)
        for (int px = 0; px < 512; ++px) {
            const int q = (py / 64) * 8 + px / 64;
            const double r = (px % 64) / 63.0, g = (py % 64) / 63.0, b = q / 63.0;
            img->row(py)[px] = 0xff000000u | level(0.08 + 0.9 * std::pow(r, 0.9)) << 16 | level(0.05 + 0.9 * g) << 8 |
                               level(0.1 + 0.75 * b);
        }
    img->markDirty();
    return img;
}

double processSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

void writeCube(const graphics::Image& table, const fs::path& path) {
    std::ofstream out(path);
    out << "LUT_3D_SIZE 64\n";
    for (int b = 0; b < 64; ++b)
        for (int g = 0; g < 64; ++g)
            for (int r = 0; r < 64; ++r) {
                const uint32_t px = table.row((b / 8) * 64 + g)[(b % 8) * 64 + r];
                out << ((px >> 16) & 0xff) / 255.0 << ' ' << ((px >> 8) & 0xff) / 255.0 << ' ' << (px & 0xff) / 255.0
                    << '\n';
            }
}

void writeRaw(const graphics::Image& img, const fs::path& path) {
    std::ofstream out(path, std::ios::binary);
    for (int y = 0; y < img.pixelHeight(); ++y)
        out.write(reinterpret_cast<const char*>(img.row(y)), static_cast<std::streamsize>(img.pixelWidth()) * 4);
}

void slider(benchmark::State& state, Shape shape) {
    velta::PhotoEditPipeline pipeline;
    pipeline.subImage = photo(shape);
    pipeline.mainImagePixelSize = {static_cast<double>(shape.width), static_cast<double>(shape.height)};
    pipeline.mainImageSize = {390, 292.5};
    pipeline.lutImageForFilter = gradeTable();
    pipeline.filterIntensity = 0.8;
    pipeline.adjustments.valueContrast = 1.1;
    pipeline.lutImageForOverlay = overlayPicture({512, 512});
    pipeline.overlayType = 7;  // overlay
    pipeline.selectedIndexFrame = 3;
    if (!pipeline.resourcePicture("Frame_3")) {
        state.SkipWithError("no Frame_3 picture: build the resources first");
        return;
    }
    int step = 0;
    const double cpu0 = processSeconds();
    for (auto _ : state) {
        pipeline.adjustments.valueBrightness = 0.01 * (1 + step++ % 15);  // a slider move
        auto result = pipeline.universalImageEdit();
        benchmark::DoNotOptimize(result.picture);
    }
    // Processor time of a run over every thread: the work itself, which a
    // loaded machine does not inflate the way it inflates wall time.
    if (state.iterations() > 0)
        state.counters["all_threads_ms"] = (processSeconds() - cpu0) * 1e3 / static_cast<double>(state.iterations());
}

void ffmpeg(benchmark::State& state, Shape shape) {
    const fs::path dir = fs::temp_directory_path() / ("velta-bench-editors-" + std::to_string(shape.width));
    fs::create_directories(dir);
    writeCube(*gradeTable(), dir / "grade.cube");
    writeRaw(*photo(shape), dir / "photo.raw");
    writeRaw(*overlayPicture(shape), dir / "overlay.raw");
    const std::string size = std::to_string(shape.width) + "x" + std::to_string(shape.height);
    const std::string command =
        "ffmpeg -v error -y -f rawvideo -pix_fmt bgra -s " + size + " -i " + (dir / "photo.raw").string() +
        " -f rawvideo -pix_fmt bgra -s " + size + " -i " + (dir / "overlay.raw").string() +
        " -filter_complex \"[0]eq=brightness=0.05:contrast=1.1,lut3d=file=" + (dir / "grade.cube").string() +
        ":interp=trilinear[a];[a][1]blend=all_mode=overlay\" -frames:v 1 -f rawvideo -pix_fmt bgra " +
        (dir / "out.raw").string();
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("the ffmpeg command failed");
            break;
        }
    }
    fs::remove_all(dir);
}

}  // namespace

int main(int argc, char** argv) {
    benchsupport::BenchContainer container;
    const Shape screen = screenShape();
    const std::string size = std::to_string(screen.width) + "x" + std::to_string(screen.height);
    benchmark::RegisterBenchmark(("slider/move_at_screen_size_" + size).c_str(), slider, screen)
        ->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
    benchmark::RegisterBenchmark(("ffmpeg/eq_lut3d_blend_" + size).c_str(), ffmpeg, screen)
        ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(9);
    benchmark::RegisterBenchmark("slider/render_2048x1536", slider, kRender)
        ->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
    benchmark::RegisterBenchmark("ffmpeg/eq_lut3d_blend_2048x1536", ffmpeg, kRender)
        ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(9);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
