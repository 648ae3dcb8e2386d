// The video collage playing nine clips at once, run by hand:
//   bench_editors_video_collage [workdir [seconds]]   (8 s of playback by default)
//
// Nine 10 s 1080p clips (testsrc2, 30 frames a second, made once under
// workdir) in a photo library of their own, opened in the real video
// collage on a 3 x 3 layout: the screen 390 points wide at three pixels a
// point, so each cell is about 130 points (390 pixels) a side. Play, then
// the given seconds on the real clock while the window draws what changed
// sixty times a second, as the window host does. Printed: frames each
// cell's player showed a second (the least and the mean, over the whole
// playback and from each cell's first frame to its last: target 30, a
// frame every 33 ms or sooner), the window's frame time (median, 95th
// percentile, longest: target 33 ms), and the processor time of every
// thread per second of playback.
// Reference in the same run: nine `ffmpeg -i clip -vf scale=390:-2 -f null -`
// at once, their processor time per second of clip (target: ours within
// 1.5 times theirs). Judge by the ratio on a loaded machine.

#include <algorithm>
#include <cmath>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "app/AppDelegate.h"
#include "app/DocumentFolders.h"
#include "bench/support/BenchContainer.h"
#include "bench/support/Shell.h"
#include "bench/support/Timing.h"
#include "bench/support/WindowFrames.h"
#include "editors/videocollage/VideoCollageViewController.h"
#include "model/DBController.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/RunLoop.h"
#include "platform/photos/Authorization.h"
#include "platform/photos/PhotoLibrary.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenFactory.h"
#include "platform/ui/TestDriver.h"

namespace fs = std::filesystem;

namespace {

constexpr int kClips = 9, kClipSeconds = 10;
constexpr double kFrameBudgetMs = 33;

class Root : public ui::ViewController {
public:
    const char* className() const override { return "Root"; }
};

// The nine cells of a 3 x 3 grid, in the layout strings' 320-unit square.
std::vector<std::string> gridFrames() {
    const int edges[] = {0, 107, 213, 320};
    std::vector<std::string> frames;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            frames.push_back(std::to_string(edges[column]) + "_" + std::to_string(edges[row]) + "_" +
                             std::to_string(edges[column + 1] - edges[column]) + "_" +
                             std::to_string(edges[row + 1] - edges[row]));
    return frames;
}

double percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(p * double(values.size())))];
}

double processSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The frames one cell's player showed, with the times of the first and last.
struct CellFrames {
    std::atomic<int> count{0};
    std::atomic<double> first{0}, last{0};
    double steadyRate() const {
        const int n = count.load();
        return n > 1 && last > first ? (n - 1) / (last - first) : 0;
    }
};

struct Playback {
    double wall = 0, cpu = 0;
    std::vector<int> shown;           // frames each cell's player showed
    std::vector<double> steady;       // and a second from its first frame to its last
    std::vector<double> frameMs;      // each window frame's drawing time
    int cellPixels = 0;               // a cell's side in pixels
    std::pair<int, int> decodeLimit;  // the size the first cell's frames are decoded to at most
};

Playback playCollage(const std::vector<fs::path>& clips, double seconds) {
    auto library = photos::PhotoLibrary::shared();
    std::vector<photos::AssetPtr> picks;
    for (const auto& clip : clips)
        for (const auto& asset : library->fetchAssets())
            if (fs::weakly_canonical(asset->filePath) == fs::weakly_canonical(clip)) picks.push_back(asset);
    if (picks.size() != clips.size()) {
        std::fprintf(stderr, "only %zu of %zu clips are in the library\n", picks.size(), clips.size());
        std::exit(1);
    }
    ui::TestDriver driver;
    auto nav = std::make_shared<ui::NavigationController>(std::make_shared<Root>());
    driver.show(nav);
    velta::AppDelegate::shared()->tabBarController = nav;
    auto screen = std::dynamic_pointer_cast<velta::VideoCollageViewController>(
        ui::ScreenFactory::instantiate("FreeCollage", "VideoCollageViewController"));
    if (!screen) {
        std::fprintf(stderr, "the video collage is not registered\n");
        std::exit(1);
    }
    screen->setAssets(picks);
    screen->setArrSelectedFrames(gridFrames());
    nav->pushViewController(screen, false);
    auto& loop = foundation::RunLoop::main();
    std::printf("opening the collage (nine working copies are made first) ...\n");
    loop.runUntil([&] { return screen->isLoaded() || screen->loadFailed(); }, 600);
    if (!screen->isLoaded()) {
        std::fprintf(stderr, "the collage did not load\n");
        std::exit(1);
    }
    auto ready = [&] {
        for (const auto& place : screen->cellPlayback)
            if (!place.player || !place.player->currentItem() ||
                place.player->currentItem()->status() != media::PlayerItemStatus::ReadyToPlay)
                return false;
        return true;
    };
    loop.runUntil(ready, 60);
    if (!ready()) {
        std::fprintf(stderr, "not every cell's player is ready\n");
        std::exit(1);
    }

    benchsupport::WindowFrames frames(*driver.window(), foundation::Device::current().scale);
    Playback result;
    result.shown.assign(screen->cellPlayback.size(), 0);
    std::vector<std::shared_ptr<CellFrames>> counters;
    for (auto& place : screen->cellPlayback) {
        auto counter = std::make_shared<CellFrames>();
        place.player->currentItem()->addFrameTap([counter](const graphics::ImagePtr&, const media::Time&) {
            const double now = benchsupport::now();
            if (counter->count++ == 0) counter->first = now;
            counter->last = now;
        });
        counters.push_back(counter);
    }
    if (!screen->arrayLayoutFrames.empty())
        result.cellPixels = int(std::lround(screen->arrayLayoutFrames.front().width() * foundation::Device::current().scale));
    result.decodeLimit = screen->cellPlayback.front().player->currentItem()->frameSizeLimit();
    frames.wholeFrame();
    auto screenTimer = loop.schedule(1.0 / 60, true, [&](foundation::Timer&) {
        const double started = benchsupport::now();
        frames.frame();
        result.frameMs.push_back((benchsupport::now() - started) * 1000);
    });
    const double cpuBefore = processSeconds(), wallBefore = benchsupport::now();
    for (auto& counter : counters) counter->count = 0;
    screen->playAllVideoPlayer();
    loop.runUntil([] { return false; }, seconds);
    result.wall = benchsupport::now() - wallBefore;
    result.cpu = processSeconds() - cpuBefore;
    screen->pauseAllVideoPlayer();
    screenTimer->invalidate();
    for (size_t i = 0; i < counters.size(); ++i) {
        result.shown[i] = counters[i]->count.load();
        result.steady.push_back(counters[i]->steadyRate());
    }
    nav->popViewController(false);
    foundation::waitForBackgroundIdle();
    loop.runUntil([] { return false; }, 0.2);
    return result;
}

// Nine ffmpeg runs at once, each scaling its clip to a cell's width.
benchsupport::Times nineFfmpegRuns(const std::vector<fs::path>& clips, int width) {
    const double start = benchsupport::now();
    std::vector<pid_t> children;
    for (const auto& clip : clips) {
        pid_t pid = fork();
        if (pid == 0) {
            const std::string filter = "scale=" + std::to_string(width) + ":-2";
            execlp("ffmpeg", "ffmpeg", "-nostdin", "-v", "error", "-i", clip.c_str(), "-vf", filter.c_str(), "-f",
                   "null", "-", static_cast<char*>(nullptr));
            _exit(127);
        }
        children.push_back(pid);
    }
    double cpu = 0;
    for (pid_t pid : children) {
        int status = 0;
        rusage usage{};
        if (pid < 0 || wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            std::fprintf(stderr, "ffmpeg failed\n");
            std::exit(1);
        }
        cpu += double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
               double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    }
    return {benchsupport::now() - start, cpu};
}

}  // namespace

int main(int argc, char** argv) {
    const fs::path work = argc > 1 && argv[1][0] ? fs::absolute(argv[1]) : fs::temp_directory_path();
    const double seconds = argc > 2 ? std::max(1.0, std::atof(argv[2])) : 8;
    benchsupport::BenchContainer container;
    foundation::Device::reset();
    velta::AppDelegate::resetShared();
    velta::DBController::initWithDatabase();
    velta::DocumentFolders::appDocumentDirectoryManagement();

    const fs::path libraryRoot = container.root() / "library";
    fs::create_directories(libraryRoot / "Pictures");
    fs::create_directories(libraryRoot / "Videos");
    const auto source = benchsupport::testClip(work, 1920, 1080, kClipSeconds);
    std::vector<fs::path> clips;
    for (int i = 0; i < kClips; ++i) {
        clips.push_back(libraryRoot / "Videos" / ("clip" + std::to_string(i) + ".mov"));
        fs::copy_file(source, clips.back());
    }
    photos::PhotoLibrary::setSharedFolders(photos::LibraryFolders{libraryRoot / "Pictures", libraryRoot / "Videos"});
    photos::Authorization::setStatus(photos::AuthorizationStatus::Authorized);

    auto ours = playCollage(clips, seconds);
    auto theirs = nineFfmpegRuns(clips, ours.cellPixels > 0 ? ours.cellPixels : 390);

    const int least = *std::min_element(ours.shown.begin(), ours.shown.end());
    double mean = 0;
    for (int n : ours.shown) mean += n;
    mean /= double(ours.shown.size());
    std::printf("nine 1080p clips in 3 x 3 cells of %d pixels (frames decoded to at most %d x %d), %.1f s of playback\n",
                ours.cellPixels, ours.decodeLimit.first, ours.decodeLimit.second, ours.wall);
    const double steadiest = *std::min_element(ours.steady.begin(), ours.steady.end());
    std::printf("  frames a cell showed a second: least %.1f, mean %.1f (a frame every %.1f ms at the least)\n",
                least / ours.wall, mean / ours.wall, least > 0 ? ours.wall * 1000 / least : 0.0);
    std::printf("  from each cell's first frame to its last: least %.1f a second (a frame every %.1f ms)\n", steadiest,
                steadiest > 0 ? 1000 / steadiest : 0.0);
    std::printf("  window frames: %zu, drawing time median %.1f ms, 95th percentile %.1f ms, longest %.1f ms\n",
                ours.frameMs.size(), percentile(ours.frameMs, 0.5), percentile(ours.frameMs, 0.95),
                percentile(ours.frameMs, 1.0));
    const double ourRate = ours.cpu / ours.wall;
    const double theirRate = theirs.cpu / kClipSeconds;
    std::printf("  processor: %.2f s a second of playback\n", ourRate);
    std::printf("reference: nine ffmpeg scale=%d:-2 runs at once: %.2f s wall, %.2f s processor, %.2f s a second of clip\n",
                ours.cellPixels, theirs.wall, theirs.cpu, theirRate);
    const bool frameTime = steadiest > 0 && 1000 / steadiest <= kFrameBudgetMs + 1 &&
                           percentile(ours.frameMs, 0.95) <= kFrameBudgetMs;
    std::printf("  frame time target (33 ms): %s\n", frameTime ? "met" : "NOT met");
    std::printf("  processor against ffmpeg: %.2fx (target 1.5x): %s\n", ourRate / theirRate,
                ourRate <= 1.5 * theirRate ? "met" : "NOT met");
    photos::PhotoLibrary::setSharedFolders(std::nullopt);
    return 0;
}
