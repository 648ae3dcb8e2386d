// Times the lookup filter on a 4000 x 3000 picture beside ffmpeg's lut3d
// filter applying the same 64-level table (exported as a .cube file), and
// the photo editor's chain (ten adjustments, a lookup and an overlay
// blend) on a 2048 x 2048 picture, re-run after a slider move, beside the
// nearest ffmpeg command on the same pictures; and the video editor's
// preview chain on one frame at its view's size.
// Prints one line per measurement; run by hand, never by CI.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <cairo.h>

#include "bench/support/BenchContainer.h"
#include "platform/imaging/BlendFilter.h"
#include "platform/imaging/BrightnessFilter.h"
#include "platform/imaging/ContrastFilter.h"
#include "platform/imaging/ExposureFilter.h"
#include "platform/imaging/HighlightShadowFilter.h"
#include "platform/imaging/LookupFilter.h"
#include "platform/imaging/OpacityFilter.h"
#include "platform/imaging/PictureSource.h"
#include "platform/imaging/SaturationFilter.h"
#include "platform/imaging/SepiaFilter.h"
#include "platform/imaging/SharpenFilter.h"
#include "platform/imaging/VignetteFilter.h"
#include "platform/imaging/WhiteBalanceFilter.h"

using namespace imaging;
namespace fs = std::filesystem;

namespace {

double seconds(const std::function<void()>& f) {
    auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Processor time of the whole process (every thread), seconds: on a
// loaded machine it shows the work done where wall time shows the wait.
double cpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + ts.tv_nsec * 1e-9;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

graphics::ImagePtr photo(int w, int h) {
    auto img = graphics::Image::create(w, h);
    for (int y = 0; y < h; ++y) {
        uint32_t* row = img->row(y);
        for (int x = 0; x < w; ++x) {
            uint32_t n = (static_cast<uint32_t>(x) * 2654435761u) ^ (static_cast<uint32_t>(y) * 40503u);
            uint32_t r = (x * 255 / w + (n & 15)) & 0xff, g = (y * 255 / h + (n >> 4 & 15)) & 0xff, b = ((x + y) * 255 / (w + h) + (n >> 8 & 31)) & 0xff;
            row[x] = 0xff000000u | r << 16 | g << 8 | b;
        }
    }
    img->markDirty();
    return img;
}

// A warm, faded grade as a 512 x 512 table.
graphics::ImagePtr gradeTable() {
    auto img = graphics::Image::create(512, 512);
    for (int py = 0; py < 512; ++py)
        for (int px = 0; px < 512; ++px) {
            int q = (py / 64) * 8 + px / 64;
            double r = (px % 64) / 63.0, g = (py % 64) / 63.0, b = q / 63.0;
            auto level = [](double v) { return static_cast<uint32_t>(std::clamp(v, 0.0, 1.0) * 255 + 0.5); };
            img->row(py)[px] = 0xff000000u | level(0.08 + 0.9 * std::pow(r, 0.9)) << 16 | level(0.05 + 0.9 * g) << 8 | level(0.1 + 0.75 * b);
        }
    img->markDirty();
    return img;
}

void writeCube(const graphics::Image& table, const fs::path& path) {
    std::ofstream out(path);
    out << "LUT_3D_SIZE 64\n";
    for (int b = 0; b < 64; ++b)
        for (int g = 0; g < 64; ++g)
            for (int r = 0; r < 64; ++r) {
                uint32_t px = table.row((b / 8) * 64 + g)[(b % 8) * 64 + r];
                out << ((px >> 16) & 0xff) / 255.0 << ' ' << ((px >> 8) & 0xff) / 255.0 << ' ' << (px & 0xff) / 255.0 << '\n';
            }
}

void writeRaw(const graphics::Image& img, const fs::path& path) {
    std::ofstream out(path, std::ios::binary);
    for (int y = 0; y < img.pixelHeight(); ++y)
        out.write(reinterpret_cast<const char*>(img.row(y)), static_cast<std::streamsize>(img.pixelWidth()) * 4);
}

double runCommand(const std::string& cmd) {
    double t = seconds([&] {
        if (std::system(cmd.c_str()) != 0) std::fprintf(stderr, "failed: %s\n", cmd.c_str());
    });
    return t;
}

void lookupAgainstFfmpeg() {
    const int W = 4000, H = 3000;
    auto picture = photo(W, H);
    auto table = gradeTable();
    auto lookup = std::make_shared<LookupFilter>(1.0);
    auto tableSource = PictureSource::make(table);
    tableSource->addTarget(lookup, 1);
    tableSource->processImage();
    auto source = PictureSource::make(picture);
    source->addTarget(lookup, 0);
    source->processImage();  // warm-up: table parsed, buffers made
    // The filter hands back its kept output for a still picture sent again
    // unchanged, so each pass changes a pixel first: every timed pass is a
    // real lookup of the whole picture.
    std::vector<double> ours;
    for (int i = 0; i < 7; ++i) {
        picture->row(0)[0] ^= 0x00010101u;
        picture->markDirty();
        ours.push_back(seconds([&] { source->processImage(); }));
    }

    fs::path dir = fs::temp_directory_path() / "velta-bench-imaging";
    fs::create_directories(dir);
    writeCube(*table, dir / "grade.cube");
    writeRaw(*picture, dir / "picture.raw");
    std::string in = "ffmpeg -v error -y -f rawvideo -pix_fmt bgra -s 4000x3000 -i " + (dir / "picture.raw").string();
    std::string out = " -f rawvideo -pix_fmt bgra " + (dir / "out.raw").string();
    std::vector<double> withLut, plain;
    for (int i = 0; i < 3; ++i) {
        withLut.push_back(runCommand(in + " -vf lut3d=file=" + (dir / "grade.cube").string() + ":interp=trilinear" + out));
        plain.push_back(runCommand(in + " -vf null" + out));
    }
    double o = median(ours), f = median(withLut), p = median(plain);
    std::printf("lookup 4000x3000: ours %.1f ms | ffmpeg lut3d run %.1f ms, same run without the filter %.1f ms, filter alone %.1f ms\n",
                o * 1e3, f * 1e3, p * 1e3, (f - p) * 1e3);
    std::printf("lookup ratio ours / ffmpeg lut3d run = %.3f; ours / ffmpeg filter alone = %.3f (target below 1.0)\n", o / f,
                f > p ? o / (f - p) : 0.0);
    fs::remove_all(dir);
}

// The nearest ffmpeg command to the editor chain, on the same pictures as
// raw frames: lut3d, eq (brightness, contrast, saturation), unsharp,
// colortemperature, exposure, a sepia colorchannelmixer and an overlay
// blend with the stretched overlay. The filter's own time is the run's
// minus that of the same run without filters (start-up, reading, writing).
void editorChainByFfmpeg(const graphics::Image& picture, const graphics::Image& overlay, double ours) {
    const fs::path dir = fs::temp_directory_path() / "velta-bench-imaging-editor";
    fs::create_directories(dir);
    writeCube(*gradeTable(), dir / "grade.cube");
    writeRaw(picture, dir / "picture.raw");
    writeRaw(overlay, dir / "overlay.raw");
    auto input = [&](const graphics::Image& img, const char* name) {
        return " -f rawvideo -pix_fmt bgra -s " + std::to_string(img.pixelWidth()) + "x" + std::to_string(img.pixelHeight()) +
               " -i " + (dir / name).string();
    };
    const std::string in = "ffmpeg -v error -y" + input(picture, "picture.raw") + input(overlay, "overlay.raw");
    const std::string out = " -frames:v 1 -f rawvideo -pix_fmt bgra " + (dir / "out.raw").string();
    const std::string chain = " -filter_complex \"[0]lut3d=file=" + (dir / "grade.cube").string() +
                              ":interp=trilinear,eq=brightness=0.05:contrast=1.1:saturation=1.2,unsharp=3:3:0.2,"
                              "colortemperature=temperature=6000,exposure=exposure=0.2,"
                              "colorchannelmixer=.79:.25:.06:0:.24:.86:.05:0:.19:.38:.72,format=bgra[a];"
                              "[1]scale=2048:2048,format=bgra[o];[a][o]blend=all_mode=overlay\"";
    const std::string plain = " -filter_complex \"[0]null[a];[1]scale=2048:2048[o];[a][o]overlay\"";
    std::vector<double> filtered, bare;
    for (int i = 0; i < 3; ++i) {
        filtered.push_back(runCommand(in + chain + out));
        bare.push_back(runCommand(in + plain + out));
    }
    const double f = median(filtered), p = median(bare);
    std::printf("  ffmpeg (lut3d, eq, unsharp, colortemperature, exposure, sepia mixer, overlay blend) 2048x2048: run %.1f ms, "
                "same run without the filters %.1f ms, filters alone %.1f ms; ratio ours / ffmpeg run = %.3f\n",
                f * 1e3, p * 1e3, (f - p) * 1e3, ours / f);
    fs::remove_all(dir);
}

void editorChain() {
    const int S = 2048;
    auto picture = photo(S, S);
    auto overlay = photo(512, 512);
    auto lookup = std::make_shared<LookupFilter>(0.8);
    auto brightness = std::make_shared<BrightnessFilter>(0.05);
    auto contrast = std::make_shared<ContrastFilter>(1.1);
    auto sharpen = std::make_shared<SharpenFilter>(0.2);
    auto highlights = std::make_shared<HighlightShadowFilter>(0, 0.8);
    auto shadows = std::make_shared<HighlightShadowFilter>(0.3, 1);
    auto saturation = std::make_shared<SaturationFilter>(1.2);
    auto exposure = std::make_shared<ExposureFilter>(0.2);
    auto sepia = std::make_shared<SepiaFilter>(0.3);
    auto warmth = std::make_shared<WhiteBalanceFilter>(6000, 0);
    auto tint = std::make_shared<WhiteBalanceFilter>(5000, 20);
    auto opacity = std::make_shared<OpacityFilter>(1.0);
    auto blend = std::make_shared<BlendFilter>(BlendMode::Overlay);

    auto tableSource = PictureSource::make(gradeTable());
    tableSource->addTarget(lookup, 1);
    tableSource->processImage();
    auto source = PictureSource::make(picture);
    source->addTarget(lookup, 0);
    std::vector<std::shared_ptr<Filter>> chain = {lookup, brightness, contrast, sharpen, highlights, shadows,
                                                  saturation, exposure, sepia, warmth, tint};
    for (size_t i = 0; i + 1 < chain.size(); ++i) chain[i]->addTarget(chain[i + 1]);
    chain.back()->addTarget(blend, 0);
    auto overlaySource = PictureSource::make(overlay);
    overlaySource->addTarget(opacity);
    opacity->addTarget(blend, 1);

    source->processImage();
    overlaySource->processImage();  // warm-up; the overlay stays
    std::vector<double> times;
    double cpu0 = cpuSeconds();
    for (int i = 0; i < 9; ++i) {
        saturation->setSaturation(1.1 + 0.02 * i);  // a slider move
        times.push_back(seconds([&] {
            blend->useNextFrameForImageCapture();
            source->processImage();
            auto result = blend->imageFromCurrentFramebuffer();
            if (!result) std::fprintf(stderr, "no result\n");
        }));
    }
    double cpu = (cpuSeconds() - cpu0) / static_cast<double>(times.size());
    std::printf("editor chain 2048x2048 (lookup, ten adjustments, overlay blend): median %.1f ms, best %.1f ms (target under 60 ms); "
                "processor time %.1f ms a run over all threads\n",
                median(times) * 1e3, *std::min_element(times.begin(), times.end()) * 1e3, cpu * 1e3);
    editorChainByFfmpeg(*picture, *overlay, median(times));
}

// The video editor's live preview chain on one frame at the view's size
// (1170 x 658): the ten adjustments of bench_editors_preview in one pass.
// Pin it to one core to read the cost of the pass itself.
void previewPass() {
    auto source = PictureSource::make(photo(1170, 658));
    std::vector<std::shared_ptr<Filter>> chain = {
        std::make_shared<BrightnessFilter>(0.08),         std::make_shared<ContrastFilter>(1.15),
        std::make_shared<SharpenFilter>(0.4),             std::make_shared<HighlightShadowFilter>(0, 0.8),
        std::make_shared<HighlightShadowFilter>(0.3, 1),  std::make_shared<SaturationFilter>(1.2),
        std::make_shared<ExposureFilter>(0.1),            std::make_shared<SepiaFilter>(0.2),
        std::make_shared<WhiteBalanceFilter>(5600, 0),    std::make_shared<WhiteBalanceFilter>(5000, 10)};
    source->addTarget(chain.front());
    for (size_t i = 0; i + 1 < chain.size(); ++i) chain[i]->addTarget(chain[i + 1]);
    auto run = [&] {
        chain.back()->useNextFrameForImageCapture();
        source->processImage();
        if (!chain.back()->imageFromCurrentFramebuffer()) std::fprintf(stderr, "no result\n");
    };
    run();  // warm-up
    std::vector<double> times;
    const double cpu0 = cpuSeconds();
    for (int i = 0; i < 100; ++i) times.push_back(seconds(run));
    const double cpu = (cpuSeconds() - cpu0) / static_cast<double>(times.size());
    std::printf("preview pass 1170x658 (ten adjustments): median %.2f ms, best %.2f ms; processor time %.2f ms a frame\n",
                median(times) * 1e3, *std::min_element(times.begin(), times.end()) * 1e3, cpu * 1e3);
}

}  // namespace

// Arguments pick the measurements ("lookup", "editor", "preview"); none
// runs them all.
int main(int argc, char** argv) {
    benchsupport::BenchContainer container;
    auto wanted = [&](const char* name) {
        if (argc < 2) return true;
        for (int i = 1; i < argc; ++i)
            if (std::string(argv[i]) == name) return true;
        return false;
    };
    if (wanted("lookup")) lookupAgainstFfmpeg();
    if (wanted("editor")) editorChain();
    if (wanted("preview")) previewPass();
    return 0;
}
