// The more-tools screen as a person reaches it in the real program: every
// tool tile opens its picker or, for a screen not in this build, leaves
// the screen usable, and so does every button of the action row; the store
// button opens the what's-new sheet; background removal ends in the free
// collage (past its first-use hint) or in its error text; and the
// free-photo search ("See All")
// against the real local back end.

#include <cmath>
#include <cstdlib>

#include "platform/foundation/Json.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/ImageCodec.h"
#include "tests/devtools/WalkFixture.h"
#include "tests/support/BackendProcess.h"

namespace {

using MoreToolsWalkTest = walktest::WalkFixture;
namespace fs = std::filesystem;

// The client identifier the local back end's sample service accepts.
constexpr const char* kKey = "5a3c1e0f9b7d2468ace13579bdf02468ace13579bdf02468ace13579bdf0246a";

using walktest::kToMoreTools;

// A tile tap: the one-time sheet first when it has one, then the picker
// (closed again) or nothing; either way the screen is back on top.
std::string tapTile(const std::string& label, bool sheet, bool picker) {
    std::string steps = "tap \"" + label + "\"\nwait 2\n";
    if (sheet) steps += "tap \"Let's try\"\nwait 2\n";
    if (picker) steps += "tap \"Back\"\nwait 2\n";
    return steps + "wait-for Home/HomeViewController\n";
}

TEST_F(MoreToolsWalkTest, EveryToolTileOpensItsPickerOrLeavesTheScreenUsable) {
    // Photo tools: three to a column, four columns; the last column shows
    // once the strip is dragged left. Video tools sit one row lower. Tiles
    // that push their own screen (camera, scheduler) are walked in the
    // screen tests.
    std::string script = kToMoreTools +
                         // The action row under the title bar.
                         tapTile("Layout", false, true) + tapTile("Video Editor", false, true) +
                         tapTile("Text On Photo", false, true) +
                         tapTile("Square Fit", false, true) +
                         tapTile("Freestyle", false, true) + tapTile("Bg Remove", false, true) +
                         tapTile("Slide Show", false, true) + tapTile("Grids Tool", true, true) +
                         tapTile("Re Touch", true, true) + tapTile("Mirror", true, true) +
                         tapTile("Cutout Tool", true, true) +
                         "drag 330 300 60 300\nwait 2\n" +
                         tapTile("Multiedit", true, true) +
                         // The pattern maker opens; its Back asks before it leaves.
                         "tap \"Pattern\"\nwait 2\ntap \"Let's try\"\n"
                         "wait-for Tools/CustomBgViewController\nwait 2\n"
                         "tap \"Back\"\nwait 2\ntap \"Yes\"\nwait 2\nwait-for Home/HomeViewController\n" +
                         "drag 200 700 200 400\nwait 2\n" +
                         tapTile("Trim", true, true) + tapTile("Crop", true, true) + tapTile("Speed", true, true) +
                         "expect \"Video Tools\"\n";
    auto run = walk({}, script);
    ASSERT_EQ(run.status, 0) << run.errors;
}

TEST_F(MoreToolsWalkTest, TheStoreButtonOpensTheWhatsNewSheet) {
    auto run = walk({}, kToMoreTools + "tap \"Store\"\nwait-for Extra/HomeInstructionViewController\n");
    ASSERT_EQ(run.status, 0) << run.errors;
}

TEST_F(MoreToolsWalkTest, BackgroundRemovalEndsInTheFreeCollageOrInItsErrorText) {
    const int w = 360, h = 450;
    auto person = graphics::Image::create(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double dx = (x - w / 2.0) / (w * 0.18), dy = (y - h * 0.35) / (h * 0.15);
            const bool body = dx * dx + dy * dy < 1 || (y > h * 0.5 && std::abs(x - w / 2.0) < w * 0.28);
            person->row(y)[x] = body ? 0xFFD89A73u : 0xFF1A4DCCu;
        }
    person->markDirty();
    fs::create_directories(dir_ / "home" / "Pictures");
    const auto personFile = dir_ / "home" / "Pictures" / "person.jpg";
    const auto plainFile = dir_ / "home" / "Pictures" / "plain.jpg";
    ASSERT_TRUE(graphics::ImageCodec::writeJPEG(*person, personFile, 0.95));
    ASSERT_TRUE(graphics::ImageCodec::writeJPEG(
        *graphics::Image::filled(w, h, graphics::Color::rgba(0.5, 0.5, 0.5)), plainFile, 0.95));
    struct Case {
        const char* name;
        fs::path file;
        std::string ending;
    };
    const Case cases[] = {
        {"a person", personFile,
         "wait-for FreeCollage/FreeCollageInstructionViewController\ntap \"Let me try !\"\n"
         "wait-for FreeCollage/FreeCollageViewController\n"},
        {"nobody", plainFile,
         // The error text shows for a moment (the screen test reads it); the
         // crop screen stays for another try and nothing is left up.
         "wait 150\nexpect-absent \"Removing Background..\"\nexpect \"Done\"\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string script = kToMoreTools + "tap \"Bg Remove\"\nwait 2\npick " + c.file.string() +
                             "\nwait 3\ntap \"Done\"\nwait 4\n" + c.ending;
        auto run = walk({}, script);
        ASSERT_EQ(run.status, 0) << run.errors;
    }
}

TEST_F(MoreToolsWalkTest, TheFreePhotoSearchListsDownloadsAndOpensThePhoto) {
    testsupport::BackendProcess backend;
    const std::string search = kToMoreTools + "drag 200 760 200 160\nwait 1\ndrag 200 760 200 160\nwait 2\n"
                                              "tap \"See All\"\nwait-for Home/SearchUnSplashViewController\nwait 3\n";
    auto settings = [&](const std::string& key) {
        return foundation::Json{{"backEnd", backend.origin()},
                                {"freePhotoServiceURL", backend.origin() + "/unsplash"},
                                {"freePhotoAccessKey", key}}
            .dump();
    };
    auto run = walk({},
                    search + "expect-absent \"Loading\"\ntap \"sample-sea\"\n"
                             "wait-for Image/ImageEditorViewController\nwait 1\n",
                    settings(kKey));
    ASSERT_EQ(run.status, 0) << run.errors;
    auto lists = backend.recorded("freePhotos");
    ASSERT_GE(lists.size(), 2u);  // the more-tools row, then the search
    const auto& listing = lists.back();
    EXPECT_EQ(listing.value("per_page", ""), "30");
    EXPECT_EQ(listing.value("page", ""), "1");
    EXPECT_EQ(listing.value("client_id", ""), kKey);
    auto saved = lastContainer() / "Documents" / "UNSPLASH" / "sample-sea";
    EXPECT_TRUE(graphics::ImageCodec::decodeFile(saved).image);
    EXPECT_EQ(run.errors.find(kKey), std::string::npos);

    // A refused key: the loading footer goes and nothing is listed.
    const size_t before = backend.recorded("freePhotos").size();
    run = walk({}, search + "expect-absent \"Loading\"\nexpect-absent \"sample-sea\"\n",
               settings("0000000000000000000000000000000000000000000000000000000000000000"));
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_GT(backend.recorded("freePhotos").size(), before);
}

}  // namespace
