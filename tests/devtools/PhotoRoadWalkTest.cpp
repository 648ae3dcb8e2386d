// The photo road as a person walks it in the real program, from a fresh
// start: home, "Edit Photo", the picker, a COLOR filter and brighter
// brightness in the editor, Save, and "Save" on the share screen; then the
// project saved, reopened from the drafts list and saved again.
//
// The library holds one 4000 x 3000 JPEG stored sideways with EXIF
// orientation 6: shown upright it is 3000 x 4000, blue on the left half and
// orange on the right.


#include "tests/devtools/WalkFixture.h"

namespace {

namespace fs = std::filesystem;

using walktest::kPhotoBlue;
using walktest::kPhotoOrange;

// Points of the editor's canvas (a square under the title bar on the
// default 390 x 844 screen) in the left and right halves of the photo.
constexpr double kCanvasY = 395, kCanvasLeftX = 121, kCanvasRightX = 268;

class PhotoRoadWalkTest : public walktest::WalkFixture {
protected:
    fs::path writeSidewaysPhoto() {
        fs::create_directories(pictures());
        auto photo = graphics::Image::create(4000, 3000);
        // Stored rows: orange on top, blue below; orientation 6 turns the
        // top to the right.
        for (int y = 0; y < 3000; ++y) {
            const uint32_t pixel = (y < 1500 ? kPhotoOrange : kPhotoBlue).premultipliedPixel();
            std::fill(photo->row(y), photo->row(y) + 4000, pixel);
        }
        photo->setOrientation(graphics::Orientation(6));
        auto path = pictures() / "sideways.jpg";
        EXPECT_TRUE(graphics::ImageCodec::writeJPEG(*photo, path, 0.95));
        return path;
    }
};

TEST_F(PhotoRoadWalkTest, APickedSidewaysPhotoIsEditedSavedAndReopenedFromTheDrafts) {
    const auto photo = writeSidewaysPhoto();
    turnAutoSaveOff();
    auto shot = [&](const char* name) { return dir_ / "shots" / (std::string(name) + ".png"); };
    // The editor's strip is swiped left twice to reach Adjust, whose
    // brightness slider starts at its middle (195, 673).
    std::string script = walktest::kStartUp +
                         "screenshot " + shot("home").string() + "\n"
                         "tap \"Edit Photo\"\n"
                         "wait 2\n"
                         "screenshot " + shot("picker").string() + "\n"
                         "pick " + photo.string() + "\n"
                         "wait-for Image/ImageEditorViewController\n"
                         "wait 2\n"
                         "screenshot " + shot("opened").string() + "\n"
                         "tap \"Filter\"\nwait 1\n"
                         "tap \"C4\"\nwait 1\n"
                         "tap \"Done\"\nwait 1\n"
                         "drag 350 750 40 750\nwait 1\n"
                         "drag 350 750 40 750\nwait 1\n"
                         "tap \"Adjust\"\nwait 1\n"
                         "drag 195 673 300 673\nwait 1\n"
                         "tap \"Done\"\nwait 1\n"
                         "screenshot " + shot("editor").string() + "\n"
                         "tap \"Save\"\n"
                         "wait-for Comman/ShareViewController\n"
                         "wait 2\n"
                         "screenshot " + shot("share").string() + "\n"
                         "tap \"Save\"\n"
                         "wait 3\n"
                         // Check 2: the project saved, then reopened from home.
                         "tap \"Back\"\nwait 1\n"
                         "tap \"Back\"\nwait 1\n"
                         "tap \"Save Project\"\nwait 2\n"
                         "wait-for Home/HomeSelectionViewController\n"
                         "tap \"Drafts\"\n"
                         "wait-for Projects/ProjectsViewController\n"
                         "wait 1\n"
                         "screenshot " + shot("drafts").string() + "\n"
                         "tap \"Draft 1\"\n"
                         "wait-for Image/ImageEditorViewController\n"
                         "wait 2\n"
                         "screenshot " + shot("reopened").string() + "\n"
                         "tap \"Save\"\n"
                         "wait-for Comman/ShareViewController\n"
                         "wait 2\n"
                         "tap \"Save\"\n"
                         "wait 3\n";
    auto run = walk({}, script);
    ASSERT_EQ(run.status, 0) << run.errors;

    // Every screen of the road was on screen.
    for (const char* name : {"home", "picker", "opened", "editor", "share", "drafts", "reopened"})
        ASSERT_NE(decode(shot(name)), nullptr) << name;
    // Home's "Edit Photo" face and the share screen's white page differ from
    // the editor's dark title bar.
    EXPECT_GT(shotColor(decode(shot("home")), 28, 47 + 50 + 8 + 190 + 24 + 12).r, 0.7);
    EXPECT_LT(shotColor(decode(shot("editor")), 195, 20).r, 0.2);
    EXPECT_GT(shotColor(decode(shot("share")), 195, 20).r, 0.8);

    // Check 1: one new JPEG in the album, its long side imageQuality x 1024
    // (2048 by default), the photo upright inside the square canvas: blue
    // left, orange right, white bars at the sides, none above it.
    auto files = albumFiles();
    ASSERT_EQ(files.size(), 2u) << "one file per Save on the share screen";
    auto first = decode(files[0]);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(std::max(first->pixelWidth(), first->pixelHeight()), 2048);
    auto at = [](const graphics::ImagePtr& p, double fx, double fy) {
        return p->colorAt(static_cast<int>(fx * p->pixelWidth()), static_cast<int>(fy * p->pixelHeight()));
    };
    const auto left = at(first, 0.3125, 0.5), right = at(first, 0.6875, 0.5);
    // Filtered, the halves keep their order: the left one is the bluer.
    EXPECT_GT(left.b - left.r, right.b - right.r + 0.1) << "the blue half is on the left";
    EXPECT_GT(right.r, right.b + 0.1) << "the right half is the orange one";
    EXPECT_LE(distance(at(first, 0.05, 0.5), graphics::Color::whiteColor()), 3) << "a white bar beside the photo";
    EXPECT_GT(distance(at(first, 0.5, 0.05), graphics::Color::whiteColor()), 30) << "the photo reaches the top";
    EXPECT_EQ(first->pixelWidth(), first->pixelHeight()) << "the canvas is square";

    // The filter's colour: the saved picture shows what the edited canvas
    // showed, which is not the photo's own colour.
    auto edited = decode(shot("editor")), opened = decode(shot("opened"));
    const auto editedRight = shotColor(edited, kCanvasRightX, kCanvasY);
    const auto editedLeft = shotColor(edited, kCanvasLeftX, kCanvasY);
    EXPECT_LE(distance(right, editedRight), 6);
    EXPECT_LE(distance(left, editedLeft), 6);
    EXPECT_LE(distance(shotColor(opened, kCanvasRightX, kCanvasY), kPhotoOrange), 6) << "the editor opened unfiltered";
    EXPECT_GT(distance(right, kPhotoOrange), 20) << "the filter and brightness changed the orange";
    EXPECT_GT(distance(left, kPhotoBlue), 20) << "the filter and brightness changed the blue";

    // Check 2: one draft with its thumbnail, listed with it; reopened, it
    // shows the same edit, and its second render matches the first.
    auto drafts = storedDrafts();
    ASSERT_EQ(drafts.size(), 1u) << "saving again replaced the draft";
    EXPECT_TRUE(fs::is_regular_file(container(1) / "Documents" / "DRAFT" / drafts[0]->draftName.value_or("") /
                                    velta::Draft::kThumbName));
    ASSERT_NE(drafts[0]->draftImage, nullptr);
    EXPECT_TRUE(drafts[0]->draftImage->strFilterLUTPath.has_value());
    EXPECT_GT(drafts[0]->draftImage->valueBrightness, 0);
    EXPECT_GT(distance(shotColor(decode(shot("drafts")), 100, 300), graphics::Color::whiteColor()), 30)
        << "the drafts list shows the draft's thumbnail";
    auto reopened = decode(shot("reopened"));
    EXPECT_LE(distance(shotColor(reopened, kCanvasRightX, kCanvasY), editedRight), 2);
    EXPECT_LE(distance(shotColor(reopened, kCanvasLeftX, kCanvasY), editedLeft), 2);
    auto second = decode(files[1]);
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(second->pixelWidth(), first->pixelWidth());
    ASSERT_EQ(second->pixelHeight(), first->pixelHeight());
    for (double fx : {0.3125, 0.5, 0.6875})
        for (double fy : {0.25, 0.5, 0.75}) EXPECT_LE(distance(at(first, fx, fy), at(second, fx, fy)), 2) << fx << "," << fy;
}

}  // namespace
