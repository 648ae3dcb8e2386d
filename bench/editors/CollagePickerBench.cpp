// Opening the collage picker's grid on a library of 500 12-megapixel JPEGs
// (4000 x 3000), run by hand:
//   bench_editors_collage_picker [library-folder] [runs]
//
// The library is made once (default: build/bench/collage-library, kept for
// later runs) and indexed by the first run. Each run shows the picker on a
// 390 x 844 point screen at three pixels a point and times, from the screen
// being made to every cell in sight holding its thumbnail: the first full
// screen of thumbnails (target under 500 ms; the picker makes that
// screenful's thumbnails together, across the processor's cores). Printed: wall time and
// processor time, the cells in sight and the pixels of one thumbnail.
// Reference in the same run: the same files decoded straight to the cell's
// pixel size (the least a grid can do: JPEG scaled decoding and one resize)
// and, for scale, decoded at full size. Judge by the ratio to the first.

#include <sys/resource.h>
#include <utime.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/support/BenchContainer.h"
#include "bench/support/Timing.h"
#include "editors/collage/CollageImageSelectionViewController.h"
#include "input/VideoCollectionViewCell.h"
#include "platform/foundation/Device.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/photos/Authorization.h"
#include "platform/photos/ImageManager.h"
#include "platform/photos/PhotoLibrary.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenFactory.h"
#include "platform/ui/TestDriver.h"

namespace fs = std::filesystem;

namespace {

constexpr int kFiles = 500;
constexpr int kWidth = 4000, kHeight = 3000;
constexpr int kDistinctPictures = 10;

using benchsupport::Times;
using benchsupport::timed;

graphics::ImagePtr makePicture(int seed) { return benchsupport::cameraLikePicture(kWidth, kHeight, seed); }

// The library's Pictures folder, made when it is not complete.
std::vector<fs::path> makeLibrary(const fs::path& root) {
    auto pictures = root / "Pictures";
    fs::create_directories(pictures);
    fs::create_directories(root / "Videos");
    std::vector<fs::path> files;
    for (int i = 0; i < kFiles; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "IMG_%04d.JPG", i);
        files.push_back(pictures / name);
    }
    if (std::all_of(files.begin(), files.end(), [](const fs::path& f) { return fs::exists(f); })) return files;
    std::printf("making %d pictures of %d x %d in %s (once)\n", kFiles, kWidth, kHeight, pictures.c_str());
    for (int p = 0; p < kDistinctPictures; ++p) {
        auto encoded = graphics::ImageCodec::encodeJPEG(*makePicture(p), 0.85);
        for (int i = p; i < kFiles; i += kDistinctPictures) {
            FILE* out = std::fopen(files[size_t(i)].c_str(), "wb");
            if (!out || std::fwrite(encoded.bytes.data(), 1, encoded.bytes.size(), out) != encoded.bytes.size()) {
                std::fprintf(stderr, "cannot write %s\n", files[size_t(i)].c_str());
                std::exit(1);
            }
            std::fclose(out);
            utimbuf times{time_t(1'600'000'000 + i), time_t(1'600'000'000 + i)};
            utime(files[size_t(i)].c_str(), &times);
        }
    }
    return files;
}

// Shows the picker and counts the cells in sight that hold a thumbnail.
struct Opening {
    Times times;
    int cells = 0, filled = 0;
    int thumbWidth = 0, thumbHeight = 0;
    double cellSide = 0;
    std::vector<fs::path> shown;
};

Opening openPicker() {
    Opening result;
    ui::TestDriver driver;
    std::shared_ptr<velta::CollageImageSelectionViewController> screen;
    std::shared_ptr<ui::NavigationController> navigation;
    result.times = timed([&] {
        screen = std::dynamic_pointer_cast<velta::CollageImageSelectionViewController>(
            ui::ScreenFactory::instantiate("FreeCollage", "CollageImageSelectionViewController"));
        navigation = std::make_shared<ui::NavigationController>(screen);
        driver.show(navigation);
        driver.window()->layoutIfNeeded();
    });
    for (const auto& cell : screen->cv->visibleCells()) {
        auto grid = std::dynamic_pointer_cast<velta::VideoCollectionViewCell>(cell);
        if (!grid) continue;
        ++result.cells;
        auto image = grid->imgView->image();
        if (!image) continue;
        ++result.filled;
        result.thumbWidth = image->pixelWidth();
        result.thumbHeight = image->pixelHeight();
        result.cellSide = grid->bounds().width();
        auto path = screen->cv->indexPathForCell(*cell);
        if (path) result.shown.push_back(screen->arrayVideos[size_t(path->item)]->filePath);
    }
    return result;
}

void print(const char* what, const Times& t, const Times& reference) {
    std::printf("%-44s wall %7.1f ms  cpu %7.1f ms  (x%.2f of the scaled decode's wall)\n", what, t.wall * 1000,
                t.cpu * 1000, reference.wall > 0 ? t.wall / reference.wall : 0.0);
}

}  // namespace

int main(int argc, char** argv) {
    fs::path root = argc > 1 && argv[1][0] ? fs::absolute(argv[1]) : fs::path(VELTA_BENCH_CACHE) / "collage-library";
    int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    benchsupport::BenchContainer container;
    makeLibrary(root);
    photos::PhotoLibrary::setSharedFolders(photos::LibraryFolders{root / "Pictures", root / "Videos"});
    photos::Authorization::setStatus(photos::AuthorizationStatus::Authorized);
    auto indexing = timed([] { photos::PhotoLibrary::shared()->fetchAssets(); });
    std::printf("library: %d pictures; index brought up to date in %.1f ms\n", kFiles, indexing.wall * 1000);

    for (int run = 0; run < runs; ++run) {
        auto opening = openPicker();
        if (opening.filled != opening.cells || opening.cells == 0) {
            std::fprintf(stderr, "only %d of %d cells in sight hold a thumbnail\n", opening.filled, opening.cells);
            return 1;
        }
        double scale = foundation::Device::current().scale;
        double side = opening.cellSide * scale;
        graphics::DecodeLimit limit;
        limit.width = side;
        limit.height = side;
        auto scaled = timed([&] {
            for (const auto& file : opening.shown) {
                auto decoded = graphics::ImageCodec::decodeFile(file, limit);
                if (!decoded) continue;
                photos::ImageManager::resized(*decoded.image, {side, side}, photos::ContentMode::AspectFit,
                                              photos::ImageResizeMode::Fast);
            }
        });
        auto full = timed([&] {
            for (const auto& file : opening.shown) graphics::ImageCodec::decodeFile(file);
        });
        std::printf("run %d: %d cells in sight, thumbnails %d x %d pixels\n", run + 1, opening.cells,
                    opening.thumbWidth, opening.thumbHeight);
        print("  picker: first full screen of thumbnails", opening.times, scaled);
        print("  reference: the same files, scaled decode", scaled, scaled);
        print("  for scale: the same files, full-size decode", full, scaled);
        std::printf("  target under 500 ms: %s\n", opening.times.wall < 0.5 ? "met" : "NOT met");
    }
    photos::PhotoLibrary::setSharedFolders(std::nullopt);
    return 0;
}
