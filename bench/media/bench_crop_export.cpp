// The crop tool's export against ffmpeg, run by hand:
//   bench_crop_export [workdir] [rounds]
//   bench_crop_export --crop-one SOURCE OUTPUT   (one export, for the child runs)
//
// 1. A 10 s 1080p clip (with sound) cropped to its centre square, 1080 x
//    1080 at (420, 0), the way the share screen runs the crop tool (the
//    single-tool plan; x264 with the finished movie's preset and CRF, AAC),
//    against
//      ffmpeg -i clip1080_10.mov -vf crop=1080:1080:420:0 -r 30 -c:v libx264
//        -preset fast -crf 18 -pix_fmt yuv420p -c:a aac -b:a 128k out.mov
//    Each export runs in a child process of its own, ours and ffmpeg's in
//    turn `rounds` times (2 by default); wall and processor time (user +
//    system of the child) are reported per round and as medians. Both
//    results are measured against the source's cropped frames (PSNR).
//    Target: our wall time at most 1.2 times ffmpeg's.
// 2. Peak resident memory of our crop of the 10 s clip against the 60 s
//    one (children of their own). Target: flat (within 10 %).

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <string>
#include <vector>

#include "bench/support/BenchContainer.h"
#include "bench/support/Shell.h"
#include "platform/media/Asset.h"
#include "platform/media/ExportSession.h"
#include "share/export/ExportQuality.h"
#include "share/export/SingleToolExport.h"

namespace fs = std::filesystem;

namespace {

struct Run {
    double wall = 0, cpu = 0;
    long peakKB = 0;
    bool ok = false;
};

using benchsupport::now;

using benchsupport::output;

void makeSource(const fs::path& path, int seconds) {
    if (fs::exists(path)) return;
    std::string cmd = "ffmpeg -nostdin -v error -y -f lavfi -i testsrc2=size=1920x1080:rate=30:duration=" +
                      std::to_string(seconds) + " -f lavfi -i sine=frequency=440:duration=" + std::to_string(seconds) +
                      " -c:v libx264 -preset ultrafast -pix_fmt yuv420p -c:a aac -ar 44100 -ac 2 '" + path.string() + "'";
    if (std::system(cmd.c_str()) != 0) std::fprintf(stderr, "could not make %s\n", path.c_str());
}

// The crop tool's export as the share screen runs it.
bool cropOne(const fs::path& source, const fs::path& out) {
    auto asset = media::Asset::open(source.string());
    if (!asset) return false;
    std::string error;
    auto plan = velta::SingleToolExport::crop(*asset, {420, 0, 1080, 1080}, &error);
    if (!plan) {
        std::fprintf(stderr, "no plan: %s\n", error.c_str());
        return false;
    }
    auto session = media::ExportSession::create(plan->composition, media::ExportPreset::HighestQuality);
    session->outputPath = out.string();
    session->outputFileType = media::FileType::QuickTimeMovie;
    session->videoComposition = plan->videoComposition;
    session->timeRange = plan->timeRange;
    session->encoderPreset = velta::ExportQuality::kFinalPreset;
    session->encoderQuality = velta::ExportQuality::kFinalQuality;
    std::promise<void> done;
    session->exportAsynchronously([&] { done.set_value(); });
    done.get_future().wait();
    if (session->status() != media::ExportStatus::Completed)
        std::fprintf(stderr, "export failed: %s\n", session->error().c_str());
    return session->status() == media::ExportStatus::Completed;
}

// Runs `argv` as a child; its wall time, processor time and peak memory.
Run timed(std::vector<std::string> argv) {
    std::vector<char*> args;
    for (auto& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    Run r;
    double t0 = now();
    pid_t pid = fork();
    if (pid == 0) {
        execvp(args[0], args.data());
        _exit(127);
    }
    int status = 0;
    struct rusage usage {};
    wait4(pid, &status, 0, &usage);
    r.wall = now() - t0;
    r.cpu = usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec + usage.ru_stime.tv_usec / 1e6;
    r.peakKB = usage.ru_maxrss;
    r.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return r;
}

Run ours(const char* self, const fs::path& source, const fs::path& out) {
    fs::remove(out);
    return timed({self, "--crop-one", source.string(), out.string()});
}

Run ffmpeg(const fs::path& source, const fs::path& out) {
    return timed({"ffmpeg", "-nostdin", "-v", "error", "-y", "-i", source.string(), "-vf", "crop=1080:1080:420:0", "-r",
                  "30", "-c:v", "libx264", "-preset", "fast", "-crf", "18", "-pix_fmt", "yuv420p", "-c:a", "aac", "-b:a",
                  "128k", out.string()});
}

// Average PSNR (dB) of `movie` against the source's centre square.
double psnrAgainstSource(const fs::path& movie, const fs::path& source) {
    return benchsupport::psnrAgainst(movie.string(), source.string(), "crop=1080:1080:420:0");
}

using benchsupport::median;

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "--crop-one") {
        benchsupport::BenchContainer container;
        return cropOne(argv[2], argv[3]) ? 0 : 1;
    }
    setvbuf(stdout, nullptr, _IOLBF, 0);
    fs::path dir = argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path() / "velta-bench-crop";
    int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 2;
    fs::create_directories(dir);
    std::printf("preparing sources in %s ...\n", dir.c_str());
    makeSource(dir / "clip1080_10.mov", 10);
    makeSource(dir / "clip1080_60.mov", 60);

    // 1. Ours and ffmpeg's in turn.
    std::vector<double> oursWall, oursCpu, theirsWall, theirsCpu;
    bool ok = true;
    for (int r = 0; r < rounds; ++r) {
        Run a = ours(argv[0], dir / "clip1080_10.mov", dir / "ours.mov");
        Run b = ffmpeg(dir / "clip1080_10.mov", dir / "theirs.mov");
        ok = ok && a.ok && b.ok;
        oursWall.push_back(a.wall), oursCpu.push_back(a.cpu), theirsWall.push_back(b.wall), theirsCpu.push_back(b.cpu);
        std::printf("  round %d: ours %.2f s wall, %.2f s cpu, peak %.1f MB; ffmpeg %.2f s wall, %.2f s cpu, peak %.1f MB\n",
                    r + 1, a.wall, a.cpu, a.peakKB / 1024.0, b.wall, b.cpu, b.peakKB / 1024.0);
    }
    double mine = median(oursWall), ref = median(theirsWall);
    std::printf("crop of a 10 s 1080p clip to 1080 x 1080: ours %.2f s wall (%.2f s cpu), ffmpeg %.2f s wall (%.2f s cpu), "
                "medians of %d; wall ratio %.3f (target <= 1.2), cpu ratio %.3f%s\n",
                mine, median(oursCpu), ref, median(theirsCpu), rounds, mine / ref, median(oursCpu) / median(theirsCpu),
                ok ? "" : "  [a job FAILED]");
    double psnrOurs = psnrAgainstSource(dir / "ours.mov", dir / "clip1080_10.mov");
    double psnrTheirs = psnrAgainstSource(dir / "theirs.mov", dir / "clip1080_10.mov");
    std::printf("PSNR against the source's square: ours %.2f dB, ffmpeg %.2f dB\n", psnrOurs, psnrTheirs);

    // 2. Peak memory, 10 s against 60 s.
    Run m10 = ours(argv[0], dir / "clip1080_10.mov", dir / "m10.mov");
    Run m60 = ours(argv[0], dir / "clip1080_60.mov", dir / "m60.mov");
    std::printf("peak memory of our crop export: 10 s %.1f MB, 60 s %.1f MB, ratio %.3f (target within 10%%)%s\n",
                m10.peakKB / 1024.0, m60.peakKB / 1024.0, m10.peakKB > 0 ? double(m60.peakKB) / m10.peakKB : 0.0,
                m10.ok && m60.ok ? "" : "  [a job FAILED]");
    return 0;
}
