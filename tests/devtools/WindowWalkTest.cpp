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

struct Case {
    const char* name;
    std::vector<std::string> args;
    bool backEnd;
    // The script up to the screenshot, given the photo the walk may pick.
    std::function<std::string(const fs::path& photo)> steps;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class WindowWalkTest : public WalkFixture, public ::testing::WithParamInterface<Case> {
protected:
    // A 4:3 green photo in the runs' photo library.
    fs::path writePhoto() {
        fs::create_directories(pictures());
        auto path = pictures() / "green.jpg";
        EXPECT_TRUE(graphics::ImageCodec::writeJPEG(*graphics::Image::filled(1600, 1200, kPhotoGreen), path, 0.95));
        return path;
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
    const auto photo = writePhoto();
    const auto headlessShot = dir_ / "headless.png", windowShot = dir_ / "window.png";

    auto headless = walk(c.args, c.steps(photo) + "screenshot " + headlessShot.string() + "\n", settings);
    ASSERT_EQ(headless.status, 0) << headless.errors;
    // SDL's own drawing into the X window: no GL stack of the machine in
    // between. The display's client libraries (D-Bus, input methods) keep
    // allocations for the life of the process that the leak checker reports
    // from unloaded modules: the headless run checks the app's own for leaks.
    environment_ = {"DISPLAY=" + display.name(), "SDL_RENDER_DRIVER=software",
                    "LSAN_OPTIONS=detect_leaks=0", "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1"};
    auto args = c.args;
    args.insert(args.end(), {"--window", "--virtual-clock"});
    auto window = walk(args, c.steps(photo) + "screenshot " + windowShot.string() + "\n", settings);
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

const Case kCases[] = {
    {"PhotoEditor", {"--grant-photo-access", "--open", "Image/ImageEditorViewController"}, false,
     [](const fs::path&) {
         return std::string("wait-for Image/ImageEditorViewController\nwait 1\n"
                            "tap \"Filter\"\nwait 1\ntap \"C3\"\nwait 1\n");
     }},
    // A slot filled from the picker: the photo must show on the canvas.
    {"TemplateEditor", {}, true,
     [](const fs::path& photo) {
         return kStartUp + kDesignTab + kDownload + kOpen + kFillTop + "pick " + photo.string() + "\nwait 3\n";
     }},
    {"StoreList", {}, true,
     [](const fs::path&) {
         return kStartUp + "tap \"Store\"\nwait-for Store/StoreViewController\nwait 3\n"
                           "tap \"See All Stickers\"\nwait-for Store/StoreListViewController\nwait 3\n";
     }},
};

INSTANTIATE_TEST_SUITE_P(Screens, WindowWalkTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace walktest
