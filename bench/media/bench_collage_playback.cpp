// Nine players of one 1080p clip playing at once, as a nine-cell video
// collage plays them, on the real clock (run by hand):
//   bench_collage_playback [seconds [full|cell]]   (3 s, both runs by default)
//
// Two runs in one process (or the one named), each playing the same span:
//   full size  - no view says how large it draws the picture: every frame
//                is decoded, converted and kept at 1920 x 1080;
//   cell size  - each item hears of a 130-point cell at three pixels a
//                point (390 x 219): frames are scaled down on the items'
//                own threads as they are converted.
// Printed per run: wall time, processor time of all threads
// (all_threads_ms), processor time of the main thread (main_thread_ms,
// which must stay small: it only hands frames on), the frames shown, the
// frames a second each player showed (30 when none is dropped) and the
// processor time per frame shown; and the machine's load before and after.
// Judge by the processor times and the ratio of the two runs.

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/support/BenchContainer.h"
#include "platform/foundation/RunLoop.h"
#include "platform/media/Player.h"

using namespace media;
namespace fs = std::filesystem;

namespace {

double wallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double processCpuMs() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

double threadCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

struct Result {
    double wall, allMs, mainMs;
    int frames;
};

Result play(const std::string& clip, bool cellSized, double seconds) {
    auto& loop = foundation::RunLoop::main();
    std::vector<PlayerPtr> players;
    for (int i = 0; i < 9; ++i) {
        auto item = PlayerItem::createWithPath(clip);
        if (cellSized) item->addDisplaySize(390, 219);
        players.push_back(Player::create(item));
    }
    loop.runUntil([&] {
        for (auto& p : players)
            if (p->currentItem()->status() == PlayerItemStatus::Unknown) return false;
        return true;
    }, 60);
    int frames = 0;
    for (auto& p : players) p->currentItem()->addFrameTap([&](const graphics::ImagePtr&, const Time&) { ++frames; });
    const double wall0 = wallSeconds(), all0 = processCpuMs(), main0 = threadCpuMs();
    for (auto& p : players) p->play();
    loop.after(seconds, [&] { loop.stop(); });
    loop.run();
    Result r{wallSeconds() - wall0, processCpuMs() - all0, threadCpuMs() - main0, frames};
    players.clear();
    loop.drain();
    return r;
}

void printLoad() {
    if (FILE* p = popen("uptime", "r")) {
        char line[256];
        if (std::fgets(line, sizeof line, p)) std::printf("uptime:%s", line);
        pclose(p);
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchsupport::BenchContainer container;
    const double seconds = argc > 1 ? std::atof(argv[1]) : 3;
    setenv("VELTA_AUDIO_OUTPUT", "none", 0);
    foundation::RunLoop::main().bindToCurrentThread();
    const fs::path clip = fs::temp_directory_path() / "velta-bench-collage-1080.mov";
    if (!fs::exists(clip)) {
        std::string cmd = "ffmpeg -nostdin -v error -y -f lavfi -i testsrc2=size=1920x1080:rate=30 -f lavfi -i "
                          "sine=frequency=440 -t 12 -c:v libx264 -preset veryfast -pix_fmt yuv420p -c:a aac '" +
                          clip.string() + "'";
        if (std::system(cmd.c_str()) != 0) {
            std::fprintf(stderr, "cannot make the clip with the ffmpeg command\n");
            return 1;
        }
    }
    const std::string only = argc > 2 ? argv[2] : "";
    printLoad();
    std::printf("nine players, %.1f s of a 1080p clip each\n", seconds);
    for (bool cellSized : {false, true}) {
        if ((only == "full" && cellSized) || (only == "cell" && !cellSized)) continue;
        Result r = play(clip.string(), cellSized, seconds);
        std::printf("%-10s wall_ms %.0f all_threads_ms %.0f main_thread_ms %.0f frames %d: %.1f fps per player, "
                    "%.1f processor ms per frame shown\n",
                    cellSized ? "cell size" : "full size", r.wall * 1e3, r.allMs, r.mainMs, r.frames,
                    r.frames / 9.0 / r.wall, r.frames ? r.allMs / r.frames : 0.0);
    }
    printLoad();
    return 0;
}
