// The slideshow's movie writer against ffmpeg, run by hand:
//   bench_slideshow_save [workdir] [rounds]
//
// 30 slides of 1170 x 1170 pixels (camera-like pictures saved as PNG), two
// seconds each: the writer as Save drives it (one pass of the main run
// loop per slide, each slide's picture drawn afresh: here decoded from its
// PNG, which stands in for the snapshot of the slide) against
//   ffmpeg -framerate 1/2 -i %d.png -c:v libx264 -pix_fmt yuv420p out.mp4
// on the same pictures, run in turn `rounds` times (3 by default); the
// medians are compared. Target: at most 1.3 times ffmpeg's time.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "bench/support/Shell.h"
#include "bench/support/Timing.h"
#include "editors/slideshow/SlideshowMovieWriter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/ImageCodec.h"

namespace fs = std::filesystem;

namespace {

constexpr int kSlides = 30;
constexpr int kSide = 1170;
constexpr double kSecondsPerSlide = 2;

double writeWithOurWriter(const fs::path& dir, const fs::path& out) {
    auto writer = velta::SlideshowMovieWriter::make();
    velta::SlideshowMovieWriter::Slides slides;
    slides.count = kSlides;
    slides.snapshot = [dir](size_t k) {
        return graphics::ImageCodec::decodeFile(dir / (std::to_string(k + 1) + ".png")).image;
    };
    std::optional<bool> ok;
    const double start = benchsupport::now();
    writer->start(out, {kSide, kSide}, kSecondsPerSlide, std::move(slides),
                  [&ok](bool done, graphics::ImagePtr, const std::string& error) {
                      if (!done) std::fprintf(stderr, "writer: %s\n", error.c_str());
                      ok = done;
                  });
    foundation::RunLoop::main().runUntil([&] { return ok.has_value(); }, 600);
    const double seconds = benchsupport::now() - start;
    if (!ok || !*ok) std::exit(1);
    return seconds;
}

double writeWithFfmpeg(const fs::path& dir, const fs::path& out) {
    std::error_code ec;
    fs::remove(out, ec);
    auto times = benchsupport::commandTimes({"ffmpeg", "-v", "error", "-framerate", "1/2", "-i",
                                             (dir / "%d.png").string(), "-c:v", "libx264", "-pix_fmt", "yuv420p",
                                             out.string()});
    return times.wall;
}

}  // namespace

int main(int argc, char** argv) {
    const fs::path dir = argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path() / "bench_slideshow";
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    fs::create_directories(dir);
    foundation::RunLoop::main().bindToCurrentThread();
    for (int k = 1; k <= kSlides; ++k) {
        auto file = dir / (std::to_string(k) + ".png");
        if (!fs::exists(file)) graphics::ImageCodec::writePNG(*benchsupport::cameraLikePicture(kSide, kSide, k), file);
    }
    std::vector<double> ours, theirs;
    for (int round = 0; round < rounds; ++round) {
        theirs.push_back(writeWithFfmpeg(dir, dir / "ffmpeg.mp4"));
        ours.push_back(writeWithOurWriter(dir, dir / "final_slideshow.mp4"));
    }
    const double a = benchsupport::median(ours), b = benchsupport::median(theirs);
    std::printf("slideshow of %d slides at %dx%d: ours %.2f s, ffmpeg %.2f s, ratio %.2f (target <= 1.30)\n", kSlides,
                kSide, kSide, a, b, a / b);
    auto length = [](const fs::path& movie) {
        return std::atof(benchsupport::output("ffprobe -v error -show_entries format=duration -of csv=p=0 '" +
                                              movie.string() + "'").c_str());
    };
    std::printf("lengths: ours %.3f s, ffmpeg %.3f s\n", length(dir / "final_slideshow.mp4"), length(dir / "ffmpeg.mp4"));
    return a / b <= 1.3 ? 0 : 2;
}
