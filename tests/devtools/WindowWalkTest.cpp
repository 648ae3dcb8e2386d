// One script walked twice through the real program: headless, and in the
// window under Xvfb on the same virtual clock. The window's screenshot is
// the frame the window last presented, so it must show what the headless
// screenshot shows, within what drawing at one pixel a point instead of
// three changes (edges of text and lines). A view whose content changes
// without the window drawing it again shows up as a patch that differs.

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

#include "tests/devtools/TemplateWalkSteps.h"
#include "tests/devtools/WalkFixture.h"
#include "tests/share/ChainMovies.h"
#include "tests/support/BackendProcess.h"
#include "tests/support/XvfbDisplay.h"

namespace walktest {
namespace {

// A patch of the screen and how far apart two pictures are there: the mean
// channel difference (0..255) over its pixels.
struct Patch {
    int x = 0, y = 0;  // top-left, in window pixels
    double mean = 0;
};

// `picture` shrunk by a whole `factor`, each pixel the mean of a factor x
// factor block (what a screen of fewer pixels shows of it).
graphics::ImagePtr shrunk(const graphics::Image& picture, int factor) {
    auto out = graphics::Image::create(picture.pixelWidth() / factor, picture.pixelHeight() / factor);
    if (!out) return nullptr;
    for (int y = 0; y < out->pixelHeight(); ++y) {
        for (int x = 0; x < out->pixelWidth(); ++x) {
            uint32_t sums[4] = {0, 0, 0, 0};
            for (int dy = 0; dy < factor; ++dy) {
                const uint32_t* row = picture.row(y * factor + dy) + x * factor;
                for (int dx = 0; dx < factor; ++dx)
                    for (int c = 0; c < 4; ++c) sums[c] += row[dx] >> (8 * c) & 255;
            }
            uint32_t px = 0;
            for (int c = 0; c < 4; ++c) px |= (sums[c] / uint32_t(factor * factor)) << (8 * c);
            out->row(y)[x] = px;
        }
    }
    out->markDirty();
    return out;
}

// The patch of `size` x `size` pixels where two pictures of one size differ most.
Patch worstPatch(const graphics::Image& a, const graphics::Image& b, int size) {
    Patch worst;
    for (int top = 0; top < a.pixelHeight(); top += size) {
        for (int left = 0; left < a.pixelWidth(); left += size) {
            double sum = 0;
            long count = 0;
            for (int y = top; y < std::min(top + size, a.pixelHeight()); ++y) {
                for (int x = left; x < std::min(left + size, a.pixelWidth()); ++x, ++count) {
                    uint32_t p = a.row(y)[x], q = b.row(y)[x];
                    for (int shift : {0, 8, 16}) sum += std::abs(int(p >> shift & 255) - int(q >> shift & 255));
                }
            }
            double mean = count ? sum / (3.0 * count) : 0;
            if (mean > worst.mean) worst = {left, top, mean};
        }
    }
    return worst;
}

// What the walks may open: a 4:3 green photo in the runs' photo library,
// the collage's inputs (a red and a blue photo in a grid), and two movies
// in the library (3.4 s red over blue, 2 s green over yellow).
struct Files {
    fs::path photo, collageInputs, movieA, movieB;
};

struct Case {
    const char* name;
    std::function<std::vector<std::string>(const Files&)> args;
    bool backEnd;
    // The script up to the screenshot.
    std::function<std::string(const Files&)> steps;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class WindowWalkTest : public WalkFixture, public ::testing::WithParamInterface<Case> {
protected:
    Files writeFiles() {
        Files files;
        fs::create_directories(pictures());
        files.photo = pictures() / "green.jpg";
        EXPECT_TRUE(graphics::ImageCodec::writeJPEG(*graphics::Image::filled(1600, 1200, kPhotoGreen), files.photo, 0.95));
        const auto red = dir_ / "red.png", blue = dir_ / "blue.png";
        EXPECT_TRUE(graphics::ImageCodec::writePNG(*graphics::Image::filled(300, 300, graphics::Color::rgba(1, 0, 0)), red));
        EXPECT_TRUE(graphics::ImageCodec::writePNG(*graphics::Image::filled(300, 300, graphics::Color::rgba(0, 0, 1)), blue));
        files.collageInputs = dir_ / "inputs.json";
        std::ofstream(files.collageInputs) << foundation::Json{{"images", foundation::Json::array({red.string(), blue.string()})},
                                                               {"isFreeCollage", false}}.dump();
        const auto videos = dir_ / "home" / "Videos";
        fs::create_directories(videos);
        files.movieA = videos / "a.mov";
        files.movieB = videos / "b.mov";
        EXPECT_TRUE(velta::chaintest::writeClip(files.movieA, {.width = 640, .height = 360, .seconds = 3.4}));
        EXPECT_TRUE(velta::chaintest::writeClip(files.movieB, {.width = 180, .height = 320, .seconds = 2,
                                                               .top = graphics::Color::rgba(0, 1, 0),
                                                               .bottom = graphics::Color::rgba(1, 1, 0)}));
        return files;
    }
};

// Patches of 30 x 30 points: a photo slot or a card left undrawn covers
// whole ones (a grey slot against a photo differs by about 100 steps);
// text and thin lines drawn at one pixel a point instead of three move a
// 10-point patch by about 30 steps, a 30-point one by much less.
constexpr int kPatchPoints = 30;
constexpr double kPatchTolerance = 30;

TEST_P(WindowWalkTest, TheWindowPresentsWhatTheHeadlessWalkDraws) {
    const Case& c = GetParam();
    testsupport::XvfbDisplay display;
    ASSERT_TRUE(display.ok()) << display.error();
    std::optional<testsupport::BackendProcess> backend;
    std::string settings;
    if (c.backEnd) {
        backend.emplace();
        settings = foundation::Json{{"backEnd", backend->origin()}}.dump();
    }
    const auto files = writeFiles();
    const auto headlessShot = dir_ / "headless.png", windowShot = dir_ / "window.png";

    auto headless = walk(c.args(files), c.steps(files) + "screenshot " + headlessShot.string() + "\n", settings);
    ASSERT_EQ(headless.status, 0) << headless.errors;
    // SDL's own drawing into the X window: no GL stack of the machine in
    // between. The display's client libraries (D-Bus, input methods) keep
    // allocations for the life of the process that the leak checker reports
    // from unloaded modules: the headless run checks the app's own for leaks.
    environment_ = {"DISPLAY=" + display.name(), "SDL_RENDER_DRIVER=software",
                    "LSAN_OPTIONS=detect_leaks=0", "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1"};
    auto args = c.args(files);
    args.insert(args.end(), {"--window", "--virtual-clock"});
    auto window = walk(args, c.steps(files) + "screenshot " + windowShot.string() + "\n", settings);
    ASSERT_EQ(window.status, 0) << window.errors;

    auto drawn = decode(headlessShot), presented = decode(windowShot);
    ASSERT_TRUE(drawn && presented);
    ASSERT_GT(presented->pixelWidth(), 0);
    const int factor = drawn->pixelWidth() / presented->pixelWidth();
    ASSERT_EQ(drawn->pixelWidth(), factor * presented->pixelWidth()) << "the window is not a whole fraction of the screen";
    ASSERT_EQ(drawn->pixelHeight(), factor * presented->pixelHeight());
    auto seen = shrunk(*drawn, factor);
    ASSERT_NE(seen, nullptr);
    const int patch = int(std::lround(kPatchPoints * presented->pixelWidth() /
                                      foundation::Device::current().screenSize.width));
    auto worst = worstPatch(*seen, *presented, patch);
    const double pointsPerPixel = foundation::Device::current().screenSize.width / presented->pixelWidth();
    EXPECT_LT(worst.mean, kPatchTolerance) << "the window differs most about (" << worst.x * pointsPerPixel << ", "
                                           << worst.y * pointsPerPixel << ") points";
}

std::vector<std::string> noArgs(const Files&) { return {}; }

// From a fresh start, both movies picked from "Edit Video" and the 9:16
// layout chosen, the blurred copy of the clip chosen as the background.
std::string videoEditorWithBlur(const Files& f) {
    return kStartUp + "tap \"Edit Video\"\nwait 2\npick " + f.movieA.string() + " " + f.movieB.string() +
           "\nwait-for Video/VideoLayoutSelectionViewController\nwait 1\n"
           "tap \"9:16 (Story)\"\nwait-for Video/VideoEditorViewController\nwait 3\n"
           "tap \"Background\"\nwait 1\ntap \"BLUR\"\nwait 1\n";
}

const Case kScreenCases[] = {
    {"PhotoEditor", [](const Files&) -> std::vector<std::string> {
         return {"--grant-photo-access", "--open", "Image/ImageEditorViewController"};
     }, false,
     [](const Files&) {
         return std::string("wait-for Image/ImageEditorViewController\nwait 1\n"
                            "tap \"Filter\"\nwait 1\ntap \"C3\"\nwait 1\n");
     }},
    // A slot filled from the picker: the photo must show on the canvas.
    {"TemplateEditor", noArgs, true,
     [](const Files& f) {
         return kStartUp + kDesignTab + kDownload + kOpen + kFillTop + "pick " + f.photo.string() + "\nwait 3\n";
     }},
    {"StoreList", noArgs, true,
     [](const Files&) {
         return kStartUp + "tap \"Store\"\nwait-for Store/StoreViewController\nwait 3\n"
                           "tap \"See All Stickers\"\nwait-for Store/StoreListViewController\nwait 3\n";
     }},
    // The left photo held and dragged onto the right one (the photos
    // swap), then the spacing stepped: the lifted copy, the dimmed cells
    // and the old gaps leave nothing behind.
    {"CollageAfterADragAndAGapChange", [](const Files& f) -> std::vector<std::string> {
         return {"--grant-photo-access", "--open", "FreeCollage/FreeCollageViewController", "--inputs",
                 f.collageInputs.string()};
     }, false,
     [](const Files&) {
         return std::string("wait-for FreeCollage/FreeCollageViewController\nwait 1\n"
                            "trace 100 300 100 300 100 300 100 300 100 300 150 350 200 400 250 450 290 480\n"
                            "wait 1\ntap \"Spacing\"\nwait 1\n");
     }},
    // The picker slides away over home: nothing of its bar stays.
    {"PickerAfterItCloses", noArgs, false,
     [](const Files&) { return kStartUp + "tap \"Edit Video\"\nwait 2\ntap \"Back\"\nwait 2\n"; }},
};

// The video editor's cases, a CTest test of their own: on a busy two-core
// machine all seven cases in one process took over ten minutes.
const Case kVideoCases[] = {
    // Paused on the first clip, the blurred copy behind it shows.
    {"VideoEditorPaused", noArgs, false, videoEditorWithBlur},
    // Played through both clips to the end, where the editor pauses on the
    // first clip again: each clip change builds the preview and its
    // blurred copy anew. A busy machine may hold the playback up for want
    // of frames, so the walk waits for the button to offer Play again.
    {"VideoEditorAcrossClipChanges", noArgs, false,
     [](const Files& f) { return videoEditorWithBlur(f) + "tap \"Background Done\"\nwait 1\ntap \"Play\"\nwait 2\nwait-for-title \"Play\"\nwait 1\n"; }},
};

std::string caseName(const ::testing::TestParamInfo<Case>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Screens, WindowWalkTest, ::testing::ValuesIn(kScreenCases), caseName);
INSTANTIATE_TEST_SUITE_P(VideoScreens, WindowWalkTest, ::testing::ValuesIn(kVideoCases), caseName);

}  // namespace
}  // namespace walktest
