// The batch export, one picture at quality 2 on a scale-3 screen ("1:1",
// 6144 x 6144 pixels): a 4032 x 3024 photo fetched at 2048 pixels, through
// a lookup at 0.75, a blurred backdrop (radius 6, sigma 18 pixels of the
// photo) aspect-filled behind it and the photo fitted over it, encoded as
// the album's JPEG. Beside it, in the same run, one ffmpeg command doing
// the same on the same photo: scale to 2048, split, gblur + scale to fill
// the canvas, scale to fit, overlay, lut3d, JPEG out. Target: within 1.5x
// of ffmpeg's wall time a picture.
//
// Then the export of 1, 4 and 8 photos through BatchExport (fetch from
// memory, save as JPEG files), each in a child process: peak memory must
// stay flat in the number of photos, since one photo is in work at a time.
//
// Seen on the shared build machine: 1.6 s a picture against ffmpeg's
// 7.9 s (0.20x); peak 331, 344 and 343 MB for 1, 4 and 8 photos.
//
// Run by hand:
//   VELTA_JOBS=2 ./scripts/build.sh bench --target bench_editors_batch_export
//   build/bench/bench/editors/bench_editors_batch_export [workdir]

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/support/Shell.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/photos/Asset.h"
#include "platform/photos/ImageManager.h"
#include "tools/gridsplit/BatchExport.h"
#include "tools/gridsplit/BatchPicture.h"

namespace fs = std::filesystem;

namespace {

constexpr int kPhotoW = 4032, kPhotoH = 3024, kFetch = 2048;
constexpr double kRadius = 6, kIntensity = 0.75;

graphics::ImagePtr photo() {
    auto img = graphics::Image::create(kPhotoW, kPhotoH);
    for (int y = 0; y < kPhotoH; ++y)
        for (int x = 0; x < kPhotoW; ++x) {
            uint32_t n = (uint32_t(x) * 2654435761u) ^ (uint32_t(y) * 40503u);
            uint32_t r = (x * 255 / kPhotoW + (n & 31)) & 0xff, g = (y * 255 / kPhotoH + (n >> 5 & 31)) & 0xff;
            img->row(y)[x] = 0xff000000u | r << 16 | g << 8 | ((x / 32 + y / 32) % 2 ? 200u : 60u);
        }
    img->markDirty();
    return img;
}

// The 512 x 512 lookup picture of a warm look, and the same table as a
// 64-point .cube file for lut3d.
graphics::ImagePtr lookupPicture(const fs::path& cube) {
    auto lut = graphics::Image::create(512, 512);
    std::ofstream out(cube);
    out << "LUT_3D_SIZE 64\n";
    auto warm = [](int r, int g, int b, double& R, double& G, double& B) {
        R = std::min(1.0, r / 63.0 * 1.1);
        G = g / 63.0;
        B = b / 63.0 * 0.9;
    };
    for (int b = 0; b < 64; ++b)
        for (int g = 0; g < 64; ++g)
            for (int r = 0; r < 64; ++r) {
                double R, G, B;
                warm(r, g, b, R, G, B);
                out << R << " " << G << " " << B << "\n";
                const int x = (b % 8) * 64 + r, y = (b / 8) * 64 + g;
                lut->row(y)[x] = 0xff000000u | uint32_t(std::lround(R * 255)) << 16 |
                                 uint32_t(std::lround(G * 255)) << 8 | uint32_t(std::lround(B * 255));
            }
    lut->markDirty();
    return lut;
}

graphics::ImagePtr fetched(const graphics::ImagePtr& full) {
    return photos::ImageManager::resized(*full, {kFetch, kFetch}, photos::ContentMode::AspectFit,
                                         photos::ImageResizeMode::Fast);
}

velta::BatchLook look(const graphics::ImagePtr& lut) {
    velta::BatchLook l;
    l.backdrop = velta::BatchLook::Backdrop::Blur;
    l.blurRadius = kRadius;
    l.lookup = lut;
    l.intensity = kIntensity;
    return l;
}

double oursOnce(const graphics::ImagePtr& full, const velta::BatchFilters& filters, const velta::BatchSize& size,
                const fs::path& out) {
    const double t0 = benchsupport::now();
    auto picture = velta::BatchPicture::compose(fetched(full), filters, size);
    graphics::ImageCodec::writeJPEG(*picture, out, 0.9);
    return benchsupport::now() - t0;
}

double ffmpegOnce(const fs::path& source, const fs::path& cube, const fs::path& out) {
    const int side = 6144;
    const double sigma = kRadius * velta::BatchPicture::kTexelSpacing;
    const std::string graph =
        "scale=" + std::to_string(kFetch) + ":" + std::to_string(kFetch) +
        ":force_original_aspect_ratio=decrease,split[a][b];"
        "[a]gblur=sigma=" + std::to_string(sigma) + ",scale=" + std::to_string(side) + ":" + std::to_string(side) +
        ":force_original_aspect_ratio=increase,crop=" + std::to_string(side) + ":" + std::to_string(side) + "[bg];"
        "[b]scale=" + std::to_string(side) + ":" + std::to_string(side) + ":force_original_aspect_ratio=decrease[fg];"
        "[bg][fg]overlay=(W-w)/2:(H-h)/2,lut3d=" + cube.string();
    return benchsupport::commandTimes({"ffmpeg", "-nostdin", "-v", "error", "-y", "-i", source.string(),
                                       "-filter_complex", graph, "-frames:v", "1", "-q:v", "3", out.string()})
        .wall;
}

// Exports `count` photos through BatchExport in this process; its peak KB.
long exportPeak(int count, const fs::path& dir) {
    foundation::RunLoop::main().bindToCurrentThread();
    auto full = photo();
    auto lut = lookupPicture(dir / "warm.cube");
    std::vector<photos::AssetPtr> assets(size_t(count), std::make_shared<photos::Asset>());
    velta::BatchExport::Services services;
    services.fetch = [&full](const photos::AssetPtr&, foundation::Size) { return fetched(full); };
    int saved = 0;
    services.save = [&](const graphics::ImagePtr& picture, std::function<void(bool)> done) {
        done(graphics::ImageCodec::writeJPEG(*picture, dir / ("export-" + std::to_string(saved++) + ".jpg"), 0.9));
    };
    bool finished = false;
    auto job = velta::BatchExport::create(assets, look(lut), velta::BatchPicture::exportSize(2, 1, 3), kFetch,
                                          services, [&finished] { finished = true; });
    job->start();
    foundation::RunLoop::main().runUntil([&finished] { return finished; }, 3600);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

}  // namespace

int main(int argc, char** argv) {
    // A child run (exec'd, not forked: the parent's worker threads would
    // not exist in a forked copy): one export, its peak memory reported by
    // the parent from the child's usage.
    if (argc == 4 && std::string(argv[1]) == "--export") {
        exportPeak(std::stoi(argv[2]), argv[3]);
        return 0;
    }
    const fs::path dir = argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path() / "velta-batch-bench";
    fs::create_directories(dir);
    auto full = photo();
    const fs::path source = dir / "photo.png", cube = dir / "warm.cube";
    graphics::ImageCodec::writePNG(*full, source);
    auto lut = lookupPicture(cube);
    const velta::BatchFilters filters(look(lut));
    const velta::BatchSize size = velta::BatchPicture::exportSize(2, 1, 3);
    std::vector<double> ours, theirs;
    for (int round = 0; round < 5; ++round) {
        ours.push_back(oursOnce(full, filters, size, dir / "ours.jpg"));
        theirs.push_back(ffmpegOnce(source, cube, dir / "ffmpeg.jpg"));
    }
    const double a = benchsupport::median(ours), b = benchsupport::median(theirs);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    std::printf("one picture %dx%d: ours %.3f s, ffmpeg %.3f s, ratio %.2f (target <= 1.5)\n", size.pixelWidth,
                size.pixelHeight, a, b, a / b);
    for (int count : {1, 4, 8}) {
        const std::string n = std::to_string(count), folder = dir.string();
        pid_t pid = fork();
        if (pid == 0) {
            execl("/proc/self/exe", argv[0], "--export", n.c_str(), folder.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        int status = 0;
        rusage usage{};
        wait4(pid, &status, 0, &usage);
        std::printf("export of %d photos: peak %ld MB%s\n", count, usage.ru_maxrss / 1024,
                    WIFEXITED(status) && WEXITSTATUS(status) == 0 ? "" : " (failed)");
    }
    return 0;
}
