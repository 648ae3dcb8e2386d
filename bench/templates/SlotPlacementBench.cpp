// One photo placed into a template's photo slot on the main thread: a
// 12 MP (4000 x 3000) library JPEG fetched to fill a square of the
// template's longer side (1350 px, so 1800 x 1350), shown in the slot at
// its fill zoom, and blurred (sigma 30) into the template's backdrop.
// Reference, in the same run: OpenCV decoding the same file, resizing it to
// the same size (bilinear) and blurring it with the same sigma.
// Target: within 1.5x of the reference and under 150 ms. Wall time.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include "app/AppDelegate.h"
#include "bench/support/BenchContainer.h"
#include "model/StoragePaths.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Settings.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/photos/Authorization.h"
#include "platform/photos/PhotoLibrary.h"
#include "platform/ui/ScreenFactory.h"
#include "templates/editor/TemplateEditorViewController.h"

namespace {

namespace fs = std::filesystem;

constexpr int kPhotoWidth = 4000, kPhotoHeight = 3000;
constexpr double kTemplateWidth = 1080, kTemplateHeight = 1350;
constexpr double kSigma = 30;

fs::path libraryFolder() { return velta::StoragePaths::documents().parent_path() / "Pictures"; }

// A 12 MP photo with detail everywhere, written once into the library.
fs::path writePhoto() {
    // Once the file exists it is used as it stands, so a change to the size, the pattern or the
    // quality below reaches the benchmarks only after the old file is deleted.
    auto path = libraryFolder() / "twelve.jpg";
    if (fs::exists(path)) return path;
    fs::create_directories(path.parent_path());
    auto img = graphics::Image::create(kPhotoWidth, kPhotoHeight);
    for (int y = 0; y < kPhotoHeight; ++y)
        for (int x = 0; x < kPhotoWidth; ++x) {
            // Unsigned products wrap without harm and give a repeatable scatter of bits. The low
            // five bits of n add 0 to 31 to red and the next five do so for green. At x = 3999 the
            // red ramp is 254, so 31 more makes 285, which the mask turns into 29.
            uint32_t n = (uint32_t(x) * 2654435761u) ^ (uint32_t(y) * 40503u);
            uint32_t r = (x * 255 / kPhotoWidth + (n & 31)) & 0xff, g = (y * 255 / kPhotoHeight + (n >> 5 & 31)) & 0xff;
            // Opaque alpha, then red, green and blue from the high byte down. Blue switches
            // between 200 and 60 in squares of 32 pixels, which gives the JPEG hard edges as well
            // as noise.
            img->row(y)[x] = 0xff000000u | r << 16 | g << 8 | ((x / 32 + y / 32) % 2 ? 200u : 60u);
        }
    img->markDirty();
    graphics::ImageCodec::writeJPEG(*img, path, 0.9);
    return path;
}

// A backdrop over the whole template and one slot inset by 90 on each side: 90 + 900 + 90 = 1080
// and 90 + 1170 + 90 = 1350.
std::shared_ptr<velta::Template> benchTemplate() {
    auto t = std::make_shared<velta::Template>();
    t->templateId = 1;
    t->name = "Bench";
    t->size = {kTemplateWidth, kTemplateHeight};
    auto backdrop = std::make_shared<velta::TemplateComponent>();
    backdrop->templateComponentId = 1;
    backdrop->type = 5;
    backdrop->parentTemplateId = -1;
    backdrop->frame = {0, 0, kTemplateWidth, kTemplateHeight};
    auto slot = std::make_shared<velta::TemplateComponent>();
    // placeIntoSlot looks the slot up by this id, so the two must change together.
    slot->templateComponentId = 2;
    slot->type = 2;
    slot->parentTemplateId = -1;
    slot->indexOfComponent = 1;
    slot->frame = {90, 90, 900, 1170};
    t->components = {backdrop, slot};
    return t;
}

// Either pointer may be null when set-up fails; placeIntoSlot checks both before it uses them.
struct Editor {
    std::shared_ptr<velta::TemplateEditorViewController> screen;
    photos::AssetPtr asset;
};

Editor& editor() {
    // Built on the first call and kept, because the benchmark library may run placeIntoSlot
    // several times while it settles the iteration count.
    static Editor e = [] {
        Editor made;
        // The photo has to be on disk, and the library pointed at its folder, before the assets
        // are fetched below.
        auto path = writePhoto();
        photos::PhotoLibrary::setSharedFolders(photos::LibraryFolders{libraryFolder(), libraryFolder() / "Videos"});
        photos::Authorization::setStatus(photos::AuthorizationStatus::Authorized);
        // Matching on the path passes over other pictures in the folder; with no match the asset
        // stays null.
        for (const auto& asset : photos::PhotoLibrary::shared()->fetchAssets())
            if (asset && asset->filePath == path) made.asset = asset;
        made.screen = std::dynamic_pointer_cast<velta::TemplateEditorViewController>(
            ui::ScreenFactory::instantiate("Template", "TemplateEditorViewController"));
        if (!made.screen) return made;
        made.screen->setTemplete(benchTemplate());
        auto category = std::make_shared<velta::TemplateCategory>();
        category->name = "Bench";
        made.screen->setCategory(category);
        made.screen->loadViewIfNeeded();
        made.screen->setupView();
        return made;
    }();
    return e;
}

void placeIntoSlot(benchmark::State& state) {
    auto& e = editor();
    if (!e.screen || !e.asset || !e.screen->isSetUp()) {
        state.SkipWithError("the editor or the library photo is not available");
        return;
    }
    // Looked up before the loop, so the search is not timed.
    auto slot = e.screen->componentWithId(2);
    for (auto _ : state) {
        // The call below is given only the asset, so the slot is chosen through this field on each
        // pass.
        e.screen->selectedComponent = slot;
        if (!e.screen->fetchPhotoFromAsset(e.asset)) {
            // SkipWithError records the failure but does not leave the loop, hence the break.
            state.SkipWithError("the photo was not placed");
            break;
        }
    }
}

void opencvReference(benchmark::State& state) {
    // Outside the timed loop, and it writes the photo if this benchmark happens to run first.
    auto path = writePhoto();
    for (auto _ : state) {
        cv::Mat decoded = cv::imread(path.string(), cv::IMREAD_COLOR);
        double side = std::max(kTemplateWidth, kTemplateHeight);
        // The larger ratio fills the square: 1350 / 4000 = 0.3375 and 1350 / 3000 = 0.45, so 0.45
        // gives 1800 x 1350. The cap of 1.0 keeps a smaller photo from being enlarged.
        double scale = std::min(1.0, std::max(side / decoded.cols, side / decoded.rows));
        cv::Mat resized, blurred;
        cv::resize(decoded, resized, cv::Size(int(decoded.cols * scale + 0.5), int(decoded.rows * scale + 0.5)), 0, 0,
                   cv::INTER_LINEAR);
        // A size of (0, 0) lets OpenCV work out the kernel from sigma.
        cv::GaussianBlur(resized, blurred, cv::Size(0, 0), kSigma);
        benchmark::DoNotOptimize(blurred.data);
    }
}

// Both registrations use the same unit, clock and minimum time, so their rows can be compared
// directly.
BENCHMARK(placeIntoSlot)->Name("template/place_12mp_photo_into_slot")->Unit(benchmark::kMillisecond)->UseRealTime()
    ->MinTime(2);
BENCHMARK(opencvReference)->Name("opencv/decode_resize_blur_12mp")->Unit(benchmark::kMillisecond)->UseRealTime()
    ->MinTime(2);

}  // namespace

int main(int argc, char** argv) {
    benchsupport::BenchContainer container;
    // The benchmarks run on this thread, so it is bound before the editor is first built inside
    // RunSpecifiedBenchmarks.
    foundation::RunLoop::main().bindToCurrentThread();
    // No back end: the view count goes nowhere.
    foundation::Settings::setForTesting(foundation::Json{{"backEnd", "http://127.0.0.1:9"}});
    benchmark::Initialize(&argc, argv);
    // Initialize removes the flags it knows; whatever is left over ends the run with 1.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The static Editor outlives main, so its screen is released here while the container still
    // exists.
    editor().screen.reset();
    return 0;
}
