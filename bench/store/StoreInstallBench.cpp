// Installing a large sticker pack ("BIG PACK": 300 stickers, 600 pictures,
// about 20 MB) from the local back end, from the request to the installed
// pack, through the app's one installer; beside `curl -o` and `unzip -q` of
// the same zip from the same server in the same run. Target: the install
// within 1.3 times curl + unzip.
//
// While the installer runs, the main run loop is pumped the way the app's
// loop runs it; "max_main_block_ms" is the longest single turn of the loop
// (time the main thread spent in the installer's callbacks). Target: never
// above 16 ms, so the window keeps drawing.
//
//   bench_store --benchmark_counters_tabular=true

#include <benchmark/benchmark.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "bench/support/BenchContainer.h"
#include "kit/PackInstaller.h"
#include "model/DBController.h"
#include "platform/foundation/FileUtil.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Settings.h"
#include "store/StorePackLists.h"

// Prepares a local server and database, then times two routes from the same zip address to
// unpacked files and prints their ratio. setUp must succeed before a benchmark runs, because both
// benchmarks dereference the pack it stores in the shared World. Each benchmark leaves its mean
// seconds in that World, where main picks them up once the library has finished its own report.
extern char** environ;

namespace {

namespace fs = std::filesystem;

double now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

struct World {
    fs::path scratch;
    // Stays -1 until the server has been started, so main can tell whether there is a process to
    // stop.
    pid_t backend = -1;
    std::string origin;
    std::shared_ptr<velta::StickerClass> pack;
    // Each stays 0 when its benchmark did not run, for example when a filter left it out.
    double installSeconds = 0, referenceSeconds = 0;
};
World world;

// Takes the strings by value so argv can point into writable copies that live until posix_spawn
// returns. The first argument must be a path, as PATH is not searched. The caller has to reap the
// child; -1 means it never started.
pid_t spawn(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    return pid;
}

bool setUp(const fs::path& root) {
    world.scratch = root / "bench";
    fs::path content = world.scratch / "content";
    fs::create_directories(content);
    pid_t maker = spawn({VELTA_CONTENT_MAKER, "--large", content.string()});
    int status = 0;
    // The raw wait status is 0 only for a normal exit with code 0, so a maker killed by a signal
    // counts as a failure too.
    if (maker < 0 || waitpid(maker, &status, 0) != maker || status != 0) return false;
    fs::path portFile = world.scratch / "port";
    world.backend = spawn({VELTA_BACKEND_PROGRAM, "--content", content.string(), "--port-file", portFile.string()});
    // Polls for up to 500 x 10 ms, about 5 s, for the port file.
    for (int i = 0; i < 500 && !fs::exists(portFile); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    auto port = foundation::readFile(portFile);
    if (!port) return false;
    // Cuts at the first line end: "8080\n" gives "8080", and text without a line end is kept
    // whole.
    world.origin = "http://127.0.0.1:" + std::string(port->substr(0, port->find_first_of("\r\n")));
    foundation::Settings::setForTesting(foundation::Json{{"backEnd", world.origin}});

    auto& loop = foundation::RunLoop::main();
    loop.bindToCurrentThread();
    velta::DBController::initWithDatabase();
    velta::DBController::addGifFieldInStickerTable();
    bool done = false;
    // The callback ignores what it is told; whether the fetch was any use is decided by the search
    // for the pack below.
    velta::StorePackLists::getStickers([&](uint64_t, bool) { done = true; });
    loop.runUntil([&] { return done; }, 30);
    auto& list = velta::StorePackLists::appList(1)->value();
    auto it = std::find_if(list.begin(), list.end(), [](auto& p) { return p->strName == "BIG PACK"; });
    if (it == list.end()) return false;
    world.pack = *it;
    return true;
}

// Undoes an install on disk, in the database and in the shared pack object, so every iteration
// starts from the same state. File errors are ignored.
void removeInstalledPack() {
    std::error_code ec;
    fs::path kind = foundation::Container::current().documents() / "STICKER";
    fs::remove_all(kind / "BIG PACK", ec);
    fs::remove(kind / "BIG PACK.zip", ec);
    velta::DBController::removeStickerCategoryWithName("BIG PACK");
    world.pack->progress = 0;
}

void BM_InstallBigPack(benchmark::State& state) {
    auto& loop = foundation::RunLoop::main();
    // Both run across all iterations, so the counter reports the worst turn of the whole
    // benchmark.
    double longestTurn = 0, total = 0;
    for (auto _ : state) {
        state.PauseTiming();
        removeInstalledPack();
        state.ResumeTiming();
        bool finished = false, installed = false;
        double start = now();
        velta::PackInstaller::shared().install(world.pack, {{}, [&](bool ok) {
                                                               finished = true;
                                                               installed = ok;
                                                           }});
        while (!finished) {
            double turn = now();
            loop.drain();
            longestTurn = std::max(longestTurn, now() - turn);
            // Sleeps between turns instead of spinning. The pause counts towards the install time
            // but not towards the longest turn.
            if (!finished) std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        total += now() - start;
        if (!installed) state.SkipWithError("the pack did not install");
    }
    world.installSeconds = total / static_cast<double>(state.iterations());
    state.counters["max_main_block_ms"] = longestTurn * 1000;
    fs::path folder = foundation::Container::current().documents() / "STICKER" / "BIG PACK";
    state.counters["files"] = static_cast<double>(velta::PackInstaller::listFileAtPath(folder / "Thumb").size() +
                                                  velta::PackInstaller::listFileAtPath(folder / "Main").size());
}
// Real time, because the thread spends much of an install asleep, which processor time would miss.
BENCHMARK(BM_InstallBigPack)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_CurlAndUnzip(benchmark::State& state) {
    fs::path out = world.scratch / "reference";
    std::string url = *velta::PackInstaller::downloadAddress(*world.pack);
    // With -f an HTTP error makes curl fail, so && stops before unzip and the whole command
    // reports failure.
    std::string command = "curl -s -f -o '" + (out / "pack.zip").string() + "' '" + url + "' && unzip -q -o '" +
                          (out / "pack.zip").string() + "' -d '" + out.string() + "'";
    double total = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::error_code ec;
        fs::remove_all(out, ec);
        fs::create_directories(out);
        state.ResumeTiming();
        double start = now();
        if (std::system(command.c_str()) != 0) state.SkipWithError("curl or unzip failed");
        total += now() - start;
    }
    world.referenceSeconds = total / static_cast<double>(state.iterations());
}
BENCHMARK(BM_CurlAndUnzip)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
    benchsupport::BenchContainer container;
    if (!setUp(container.root())) {
        std::fprintf(stderr, "bench_store: cannot make the large pack or start the back end\n");
        // The check matters: kill with -1 would signal every process this user may signal.
        if (world.backend > 0) kill(world.backend, SIGTERM);
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (world.installSeconds > 0 && world.referenceSeconds > 0)
        std::printf("install / (curl + unzip) = %.2f (target at most 1.30)\n",
                    world.installSeconds / world.referenceSeconds);
    kill(world.backend, SIGTERM);
    // Waits for the server to be gone before the container's destructor deletes the folder holding
    // its content.
    waitpid(world.backend, nullptr, 0);
    return 0;
}
