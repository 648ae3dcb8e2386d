// How much a fetch costs when the library has not changed: a rescan of an
// indexed folder of small JPEG files, beside a bare walk of the same folder
// with one stat per file (the least any rescan must do), and the first
// indexing of the folder for scale.
//
//   bench_photos_rescan --benchmark_counters_tabular=true

#include <benchmark/benchmark.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/support/BenchMain.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/photos/LibraryIndex.h"

namespace fs = std::filesystem;

namespace {

fs::path makeFolder(int files) {
    char pattern[] = "/tmp/velta-bench-photos-XXXXXX";
    fs::path root = mkdtemp(pattern);
    auto image = graphics::Image::filled(64, 48, graphics::Color::rgba(1, 0, 0));
    auto bytes = graphics::ImageCodec::encodeJPEG(*image, 0.8).bytes;
    for (int i = 0; i < files; ++i) {
        fs::path folder = root / "Pictures" / ("Album" + std::to_string(i % 10));
        fs::create_directories(folder);
        FILE* f = std::fopen((folder / ("IMG_" + std::to_string(i) + ".JPG")).c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    fs::create_directories(root / "Videos");
    return root;
}

void BM_RescanUnchanged(benchmark::State& state) {
    fs::path root = makeFolder(int(state.range(0)));
    auto index = photos::LibraryIndex::open(root / "index.sqlite", {root / "Pictures", root / "Videos"});
    index->rescan();
    for (auto _ : state) index->rescan();
    state.counters["files"] = double(state.range(0));
    fs::remove_all(root);
}

void BM_WalkAndStat(benchmark::State& state) {
    fs::path root = makeFolder(int(state.range(0)));
    for (auto _ : state) {
        int64_t total = 0;
        for (const auto& entry : fs::recursive_directory_iterator(root / "Pictures")) {
            struct stat st {};
            if (::stat(entry.path().c_str(), &st) == 0) total += st.st_size;
        }
        benchmark::DoNotOptimize(total);
    }
    fs::remove_all(root);
}

void BM_FirstIndexing(benchmark::State& state) {
    fs::path root = makeFolder(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove(root / "index.sqlite");
        auto index = photos::LibraryIndex::open(root / "index.sqlite", {root / "Pictures", root / "Videos"});
        state.ResumeTiming();
        index->rescan();
    }
    fs::remove_all(root);
}

}  // namespace

BENCHMARK(BM_RescanUnchanged)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WalkAndStat)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstIndexing)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
int main(int argc, char** argv) { return benchsupport::runBenchmarks(argc, argv); }
