// Export benchmarks, run by hand:
//   bench_media_export [workdir] [rounds]
//   bench_media_export --trim-speed-music workdir output   (job 1 alone)
//   bench_media_export --drawn workdir output              (a drawn 1080p export)
//
// The drawn export (every frame composed: the clip at 0.8 over itself at
// 1.2) compares with this ffmpeg command, timed the same way from outside:
//   ffmpeg -i clip1080_10.mov -filter_complex "[0:v]split[a][b];
//     [a]scale=2304:1296,crop=1920:1080:192:108[bg];[b]scale=1536:864[fg];
//     [bg][fg]overlay=192:108[v]" -map '[v]' -map 0:a -r 30 -c:v libx264
//     -preset veryfast -crf 12 -pix_fmt yuv420p -c:a aac -b:a 128k out.mov
//
// 1. Trimming a 30 s 720p clip to 20 s, playing it twice as fast (the
//    sound keeping its pitch), with music mixed under it at half volume:
//    our export against the ffmpeg command doing the same job with the
//    same encoder settings (x264 "medium", CRF 18, default threads, 30
//    frames a second, AAC 128 kb/s), run in turn `rounds` times (3 by
//    default); the medians are compared. Both results are measured
//    against the source frames they show (PSNR). Targets: at most 1.0
//    times ffmpeg's time, and a PSNR within 1 dB of ffmpeg's.
// 2. Peak memory of exporting a 60 s 1080p movie against a 10 s one, each
//    in a child process. Target: within 10 % (nothing grows with length).

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <algorithm>
#include <array>
#include <future>
#include <string>
#include <vector>

#include "bench/support/BenchContainer.h"
#include "bench/support/Shell.h"
#include "platform/media/Composition.h"
#include "platform/media/ExportSession.h"

using namespace media;
namespace fs = std::filesystem;

namespace {

using benchsupport::now;

int sh(const std::string& cmd) { return std::system(cmd.c_str()); }

using benchsupport::output;

using benchsupport::median;

// Average PSNR (dB) of `movie` against the frames of the 720p source it
// should show: source frames 150, 152, ... 748 (5 s to 25 s at 2x).
double psnrAgainstSource(const fs::path& movie, const fs::path& source) {
    return benchsupport::psnrAgainst(movie.string(), source.string(),
                                     "trim=start_frame=150:end_frame=750,select='not(mod(n\\,2))'");
}

void makeSource(const fs::path& path, const char* size, int seconds) {
    if (fs::exists(path)) return;
    sh("ffmpeg -nostdin -v error -y -f lavfi -i testsrc2=size=" + std::string(size) + ":rate=30:duration=" +
       std::to_string(seconds) + " -f lavfi -i sine=frequency=440:duration=" + std::to_string(seconds) +
       " -c:v libx264 -preset ultrafast -pix_fmt yuv420p -c:a aac -ar 44100 -ac 2 '" + path.string() + "'");
}

bool exportTrimSpeedMusic(const fs::path& source, const fs::path& music, const fs::path& out) {
    auto clip = Asset::open(source.string());
    auto song = Asset::open(music.string());
    if (!clip || !song) return false;
    auto composition = Composition::create();
    TimeRange range(Time(5, 1), Time(20, 1));
    composition->insertTimeRange(range, *clip, Time::zero());
    composition->scaleTimeRange(TimeRange(Time::zero(), Time(20, 1)), Time(10, 1));
    auto musicTrack = composition->addMutableTrack(MediaType::Audio);
    musicTrack->insertTimeRange(TimeRange(Time::zero(), Time(10, 1)), *song->tracksWithMediaType(MediaType::Audio)[0], Time::zero());
    auto mix = AudioMix::create();
    auto p = AudioMixInputParameters::create(musicTrack->trackID);
    p->setVolume(0.5, Time::zero());
    mix->inputParameters = {p};
    auto session = ExportSession::create(composition, ExportPreset::HighestQuality);
    session->outputPath = out.string();
    session->audioMix = mix;
    session->encoderPreset = "medium";
    std::promise<void> done;
    session->exportAsynchronously([&] { done.set_value(); });
    done.get_future().wait();
    if (session->status() != ExportStatus::Completed) std::fprintf(stderr, "export failed: %s\n", session->error().c_str());
    return session->status() == ExportStatus::Completed;
}

bool exportWhole(const fs::path& source, const fs::path& out) {
    auto asset = Asset::open(source.string());
    if (!asset) return false;
    auto session = ExportSession::create(asset, ExportPreset::HighestQuality);
    session->outputPath = out.string();
    session->encoderPreset = "veryfast";
    std::promise<void> done;
    session->exportAsynchronously([&] { done.set_value(); });
    done.get_future().wait();
    return session->status() == ExportStatus::Completed;
}

// A drawn export like the chain's pass over a blurred background: the
// 10 s 1080p clip at 0.8 of its size, centred over itself at 1.2 (x264
// "veryfast", CRF 12). Every frame is drawn.
bool exportDrawn(const fs::path& source, const fs::path& out) {
    auto clip = Asset::open(source.string());
    if (!clip) return false;
    auto composition = Composition::create();
    TimeRange whole(Time::zero(), Time(10, 1));
    composition->insertTimeRange(whole, *clip, Time::zero());
    auto background = composition->addMutableTrack(MediaType::Video);
    background->insertTimeRange(whole, *clip->tracksWithMediaType(MediaType::Video)[0], Time::zero());
    auto vc = VideoComposition::create();
    vc->renderSize = {1920, 1080};
    auto instruction = VideoCompositionInstruction::create(whole);
    auto fg = VideoCompositionLayerInstruction::create(composition->tracksWithMediaType(MediaType::Video)[0]->trackID);
    fg->setTransform(foundation::AffineTransform::scale(0.8, 0.8).concat(foundation::AffineTransform::translation(192, 108)),
                     Time::zero());
    auto bg = VideoCompositionLayerInstruction::create(background->trackID);
    bg->setTransform(foundation::AffineTransform::scale(1.2, 1.2).concat(foundation::AffineTransform::translation(-192, -108)),
                     Time::zero());
    instruction->layerInstructions = {fg, bg};
    vc->instructions = {instruction};
    auto session = ExportSession::create(composition, ExportPreset::HighestQuality);
    session->outputPath = out.string();
    session->videoComposition = vc;
    session->encoderPreset = "veryfast";
    session->encoderQuality = 12;
    std::promise<void> done;
    session->exportAsynchronously([&] { done.set_value(); });
    done.get_future().wait();
    if (session->status() != ExportStatus::Completed) std::fprintf(stderr, "export failed: %s\n", session->error().c_str());
    return session->status() == ExportStatus::Completed;
}

// Peak resident memory (kB) of this program run again to export `source`
// alone (a fresh process: no pool threads or caches carried over).
long peakMemoryOf(const char* self, const fs::path& source, const fs::path& out) {
    pid_t pid = fork();
    if (pid == 0) {
        execl(self, self, "--export-one", source.c_str(), out.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    struct rusage usage {};
    wait4(pid, &status, 0, &usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return usage.ru_maxrss;
}

}  // namespace

int main(int argc, char** argv) {
    benchsupport::BenchContainer container;
    setvbuf(stdout, nullptr, _IOLBF, 0);
    if (argc == 4 && std::string(argv[1]) == "--export-one") return exportWhole(argv[2], argv[3]) ? 0 : 1;
    // The first job alone, for timing the whole process from outside:
    //   bench_media_export --trim-speed-music WORKDIR OUTPUT (OUTPUT is replaced)
    if (argc == 4 && std::string(argv[1]) == "--trim-speed-music") {
        fs::remove(argv[3]);
        return exportTrimSpeedMusic(fs::path(argv[2]) / "clip720.mov", fs::path(argv[2]) / "music.m4a", argv[3]) ? 0 : 1;
    }
    //   bench_media_export --drawn WORKDIR OUTPUT (OUTPUT is replaced)
    if (argc == 4 && std::string(argv[1]) == "--drawn") {
        fs::remove(argv[3]);
        return exportDrawn(fs::path(argv[2]) / "clip1080_10.mov", argv[3]) ? 0 : 1;
    }
    fs::path dir = argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path() / "velta-bench-media";
    fs::create_directories(dir);
    std::printf("preparing sources in %s ...\n", dir.c_str());
    makeSource(dir / "clip720.mov", "1280x720", 30);
    if (!fs::exists(dir / "music.m4a"))
        sh("ffmpeg -nostdin -v error -y -f lavfi -i sine=frequency=220:duration=30 -c:a aac -ar 44100 -ac 2 '" +
           (dir / "music.m4a").string() + "'");
    makeSource(dir / "clip1080_10.mov", "1920x1080", 10);
    makeSource(dir / "clip1080_60.mov", "1920x1080", 60);

    // 1. Trim + speed + music, ours and ffmpeg's in turn.
    int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    std::vector<double> ours, theirs;
    bool ok = true;
    for (int r = 0; r < rounds; ++r) {
        fs::remove(dir / "ours.mov");
        fs::remove(dir / "theirs.mov");
        double t0 = now();
        ok = exportTrimSpeedMusic(dir / "clip720.mov", dir / "music.m4a", dir / "ours.mov") && ok;
        ours.push_back(now() - t0);
        t0 = now();
        int rc = sh("ffmpeg -nostdin -v error -y -ss 5 -t 20 -i '" + (dir / "clip720.mov").string() + "' -i '" +
                    (dir / "music.m4a").string() +
                    "' -filter_complex \"[0:v]select='not(mod(n\\,2))',setpts=N/30/TB[v];[0:a]atempo=2[a0];"
                    "[1:a]volume=0.5[m];[a0][m]amix=inputs=2:duration=first:normalize=0[a]\" -map '[v]' -map '[a]' "
                    "-r 30 -c:v libx264 -preset medium -crf 18 -pix_fmt yuv420p -c:a aac -b:a 128k '" +
                    (dir / "theirs.mov").string() + "'");
        theirs.push_back(now() - t0);
        ok = ok && rc == 0;
        std::printf("  round %d: ours %.2f s, ffmpeg %.2f s\n", r + 1, ours.back(), theirs.back());
    }
    double mine = median(ours), ref = median(theirs);
    std::printf("trim 20 s of 30 s 720p, 2x speed, music mixed: ours %.2f s, ffmpeg %.2f s (medians of %d), ratio %.3f "
                "(target <= 1.0)%s\n", mine, ref, rounds, mine / ref, ok ? "" : "  [a job FAILED]");
    double psnrOurs = psnrAgainstSource(dir / "ours.mov", dir / "clip720.mov");
    double psnrTheirs = psnrAgainstSource(dir / "theirs.mov", dir / "clip720.mov");
    std::printf("PSNR against the source: ours %.2f dB, ffmpeg %.2f dB, difference %.2f dB (target within 1 dB)\n",
                psnrOurs, psnrTheirs, psnrTheirs - psnrOurs);

    // 2. Peak memory, 10 s against 60 s at 1080p.
    fs::remove(dir / "m10.mov");
    fs::remove(dir / "m60.mov");
    long m10 = peakMemoryOf(argv[0], dir / "clip1080_10.mov", dir / "m10.mov");
    long m60 = peakMemoryOf(argv[0], dir / "clip1080_60.mov", dir / "m60.mov");
    std::printf("peak memory of a 1080p export: 10 s %ld kB, 60 s %ld kB, ratio %.3f (target within 10%%)\n", m10, m60,
                m10 > 0 ? static_cast<double>(m60) / m10 : 0.0);
    return 0;
}
