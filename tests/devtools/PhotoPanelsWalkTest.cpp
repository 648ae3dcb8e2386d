// The photo editor's canvas panels and pack downloads as a person uses them
// in the real program, from a fresh start:
// - a picked photo on the "Story" canvas with a blurred backdrop, a FREE
//   overlay screen-blended and frame 3, saved to the album, saved as a
//   project and reopened from the drafts with all four choices;
// - a filter pack the local back end lists but that is not installed,
//   downloaded from the filter panel (and a hostile zip that installs
//   nothing and says so).
//
// The library holds one 4000 x 3000 photo: blue on the left half, orange
// on the right.

#include <cmath>

#include "model/DBController.h"
#include "model/DraftArchive.h"
#include "platform/foundation/Container.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/ImageCodec.h"
#include "tests/devtools/WalkFixture.h"
#include "tests/support/PictureDifference.h"
#include "tests/platform/storage/ZipFixture.h"
#include "tests/support/BackendProcess.h"

namespace {

using testsupport::meanDifference;

namespace fs = std::filesystem;

using walktest::kPhotoBlue;
using walktest::kPhotoOrange;

// The editor's panels on the default 390 x 844 screen: the tool strip runs
// along y = 740, the blur slider along y = 730 (thumb at 148 for its start
// value 10 of 0..60, at 189 for 20), the blend types along y = 786.
const std::string kEditSteps =
    "drag 300 740 150 740\nwait 2\n"
    "tap \"Size\"\nwait 1\ntap \"Story\"\nwait 1\ntap \"Done\"\nwait 1\n"
    "tap \"Background\"\nwait 1\ntap \"BLUR\"\nwait 1\n"
    "drag 148 730 189 730\nwait 1\ntap \"Done\"\nwait 1\n"
    "drag 350 740 40 740\nwait 2\n"
    "tap \"Overlay\"\nwait 1\ntap \"F2\"\nwait 1\n"
    "drag 250 786 150 786\nwait 2\ntap \"Screen\"\nwait 1\ntap \"Done\"\nwait 1\n"
    "drag 150 740 300 740\nwait 2\n"
    "tap \"Frame\"\nwait 1\ntap \"F3\"\nwait 1\ntap \"Done\"\nwait 1\n";

class PhotoPanelsWalkTest : public walktest::WalkFixture {
protected:
    fs::path writePhoto() {
        fs::create_directories(pictures());
        auto photo = graphics::Image::create(4000, 3000);
        for (int y = 0; y < 3000; ++y)
            for (int x = 0; x < 4000; ++x) photo->row(y)[x] = (x < 2000 ? kPhotoBlue : kPhotoOrange).premultipliedPixel();
        photo->markDirty();
        auto path = pictures() / "halves.jpg";
        EXPECT_TRUE(graphics::ImageCodec::writeJPEG(*photo, path, 0.95));
        return path;
    }
};

TEST_F(PhotoPanelsWalkTest, StoryBlurOverlayAndFrameAreSavedAndComeBackFromTheDrafts) {
    const auto photo = writePhoto();
    turnAutoSaveOff(1);
    auto shot = [&](const char* name) { return dir_ / "shots" / (std::string(name) + ".png"); };
    std::string script = walktest::editorOn(photo) + kEditSteps +
                         "screenshot " + shot("edited").string() + "\n"
                         "tap \"Save\"\nwait-for Comman/ShareViewController\nwait 2\n"
                         "tap \"Save\"\nwait 3\n"
                         "tap \"Back\"\nwait 1\ntap \"Back\"\nwait 1\n"
                         "tap \"Save Project\"\nwait 2\n"
                         "wait-for Home/HomeSelectionViewController\n"
                         "tap \"Drafts\"\nwait-for Projects/ProjectsViewController\nwait 1\n"
                         "tap \"Draft 1\"\nwait-for Image/ImageEditorViewController\nwait 2\n"
                         "screenshot " + shot("reopened").string() + "\n"
                         "tap \"Save\"\nwait-for Comman/ShareViewController\nwait 2\n"
                         "tap \"Save\"\nwait 3\n";
    auto run = walk({}, script);
    ASSERT_EQ(run.status, 0) << run.errors;

    auto files = albumFiles();
    ASSERT_EQ(files.size(), 2u) << "one file per Save on the share screen";
    auto first = decode(files[0]);
    ASSERT_NE(first, nullptr);
    // 9:16 at imageQuality x 1024 on the long side.
    EXPECT_EQ(first->pixelHeight(), 2048);
    EXPECT_NEAR(double(first->pixelWidth()) / first->pixelHeight(), 9.0 / 16.0, 0.002);
    // The photo (4:3, the canvas's full width) in the middle; its border is
    // the golden frame, not the photo's blue.
    const double photoTop = 0.5 - (9.0 / 16.0) * 0.75 / 2;
    auto border = at(*first, 0.01, 0.5);
    EXPECT_GT(border.r - border.b, 0.2) << "no frame border at the photo's edge";
    // Above the photo: the backdrop, not the white canvas; blurred, so the
    // halves meet in a soft band, not at a sharp edge.
    const double above = photoTop / 2;
    auto backdropLeft = at(*first, 0.1, above), backdropRight = at(*first, 0.9, above);
    EXPECT_GT(distance(backdropLeft, graphics::Color::whiteColor()), 40) << "no backdrop above the photo";
    EXPECT_GT(backdropLeft.b, backdropLeft.r) << "the backdrop's left is the photo's blue half";
    EXPECT_GT(backdropRight.r, backdropRight.b) << "the backdrop's right is the photo's orange half";
    auto nearMiddle = at(*first, 0.46, above);
    EXPECT_GT(distance(nearMiddle, backdropLeft), 15) << "the backdrop's halves meet at a sharp edge";

    // The draft holds the four choices, and the reopened editor renders the same picture.
    auto drafts = storedDrafts(1);
    ASSERT_EQ(drafts.size(), 1u);
    ASSERT_NE(drafts[0]->draftImage, nullptr);
    const auto& record = *drafts[0]->draftImage;
    ASSERT_TRUE(record.dictRatio);
    EXPECT_EQ(record.dictRatio->at("ratio"), "0.5625");
    EXPECT_EQ(record.backgroundType, 2u);
    EXPECT_NEAR(record.backgroundIntensity, 20, 4);
    EXPECT_EQ(record.strOverlayPath, "/FREE/Main/2.png");
    EXPECT_EQ(record.overlayType, 5u);
    EXPECT_EQ(record.strFrameIndex, 3u);
    auto second = decode(files[1]);
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(second->pixelWidth(), first->pixelWidth());
    EXPECT_LT(meanDifference(*first, *second, 4), 2.0) << "the reopened project renders differently";
    auto edited = decode(shot("edited")), reopened = decode(shot("reopened"));
    ASSERT_TRUE(edited && reopened);
    // The canvas, between the title bar and the tool strip.
    EXPECT_LT(meanDifference(*edited, *reopened, 4, 0.12, 0.82), 2.0) << "the reopened editor shows another canvas";
}

// The back end lists the filter pack "FILM LOOKS", not installed: its
// category offers the download, and the download installs it in place.
TEST_F(PhotoPanelsWalkTest, AListedFilterPackIsDownloadedFromTheFilterPanel) {
    const auto photo = writePhoto();
    testsupport::BackendProcess backend;
    auto shot = dir_ / "shots" / "filtered.png";
    std::string script = walktest::editorOn(photo) +
                         "tap \"Filter\"\nwait 1\ntap \"FILM LOOKS\"\nwait 1\n"
                         "tap \"Download\"\nwait 8\n"
                         "tap \"F1\"\nwait 1\ntap \"Done\"\nwait 1\n"
                         "tap \"Filter\"\nwait 1\n"
                         "screenshot " + shot.string() + "\n"
                         "tap \"Done\"\nwait 1\n"
                         "tap \"Back\"\nwait 1\ntap \"Save Project\"\nwait 2\n"
                         "wait-for Home/HomeSelectionViewController\n";
    auto run = walk({}, script, foundation::Json{{"backEnd", backend.origin()}}.dump());
    ASSERT_EQ(run.status, 0) << run.errors << backend.log();

    auto pack = lastContainer() / "Documents" / "FILTER" / "FILM LOOKS";
    EXPECT_TRUE(fs::is_regular_file(pack / "LUT" / "1.png"));
    EXPECT_TRUE(fs::is_regular_file(pack / "THUMB" / "1.JPG"));
    auto drafts = storedDrafts(runs_);
    ASSERT_EQ(drafts.size(), 1u);
    ASSERT_NE(drafts[0]->draftImage, nullptr);
    EXPECT_EQ(drafts[0]->draftImage->strFilterLUTPath, "/FILM LOOKS/LUT/1.png")
        << "the pack chosen before the panel was reopened";
    ASSERT_TRUE(foundation::Container::configure(lastContainer()));
    auto rows = velta::DBController::getCategoryFilter();
    EXPECT_EQ(std::count(rows.begin(), rows.end(), "FILM LOOKS"), 1);
}

TEST_F(PhotoPanelsWalkTest, AHostileFilterPackInstallsNothingAndSaysSo) {
    const auto photo = writePhoto();
    testsupport::TempDir content;
    fs::create_directories(content / "filters");
    ASSERT_TRUE(ziptest::writeZip(content / "filters" / "evil.zip",
                                  {{"FILM LOOKS/", ""}, {"FILM LOOKS/LUT/1.png", "x"}, {"../../escaped.png", "x"}}));
    testsupport::BackendProcess::writeManifest(
        content.path(), "filters",
        foundation::Json::array({foundation::Json{{"id", "201"}, {"categoryName", "FILM LOOKS"}, {"count", "6"},
                                                  {"zip", "evil.zip"}}}));
    testsupport::BackendProcess backend({.content = content.path()});
    std::string script = walktest::editorOn(photo) +
                         "tap \"Filter\"\nwait 1\ntap \"FILM LOOKS\"\nwait 1\n"
                         "tap \"Download\"\nwait 1\n"
                         "tap \"Fail to download.\"\nwait 4\n"
                         // The category offers the download again.
                         "tap \"FILM LOOKS\"\nwait 1\ntap \"Download\"\nwait 4\n";
    auto run = walk({}, script, foundation::Json{{"backEnd", backend.origin()}}.dump());
    ASSERT_EQ(run.status, 0) << run.errors << backend.log();
    auto documents = lastContainer() / "Documents";
    EXPECT_FALSE(fs::exists(documents / "FILTER" / "FILM LOOKS"));
    EXPECT_FALSE(fs::exists(documents / "escaped.png"));
    EXPECT_FALSE(fs::exists(lastContainer() / "escaped.png"));
    ASSERT_TRUE(foundation::Container::configure(lastContainer()));
    auto rows = velta::DBController::getCategoryFilter();
    EXPECT_EQ(std::count(rows.begin(), rows.end(), "FILM LOOKS"), 0);
}

}  // namespace
