// Two screens reached only in passing, walked in the real program: the
// share screen's full-screen preview of the saved picture, and the picker's
// sheet of all drafts, whose draft reopens in the photo editor.
//
// The library holds one landscape orange photo; fitted to the 390 x 844
// screen it fills the width and a band around the middle.

#include "platform/graphics/ImageCodec.h"
#include "tests/devtools/WalkFixture.h"

namespace {

namespace fs = std::filesystem;

using walktest::kPhotoOrange;

class PreviewAndDraftsSheetWalkTest : public walktest::WalkFixture {
protected:
    fs::path writePhoto() {
        fs::create_directories(pictures());
        auto path = pictures() / "orange.jpg";
        auto photo = graphics::Image::filled(1200, 900, kPhotoOrange);
        EXPECT_TRUE(graphics::ImageCodec::writeJPEG(*photo, path, 0.95));
        return path;
    }
    fs::path shot(const std::string& name) { return dir_ / "shots" / (name + ".png"); }
    // A screenshot's colour at a point given in screen points.
    graphics::Color shotColor(const std::string& name, double x, double y) {
        return WalkFixture::shotColor(decode(shot(name)), x, y);
    }
};

TEST_F(PreviewAndDraftsSheetWalkTest, ThePreviewShowsTheSavedPictureAndTheDraftsSheetReopensTheDraft) {
    const auto photo = writePhoto();
    const std::string script = walktest::editorOn(photo) +
                               "tap \"Save\"\n"
                               "wait-for Comman/ShareViewController\nwait 2\n"
                               // The preview over the share screen, and back.
                               "tap \"Preview\"\n"
                               "wait-for Comman/ImageDisplayViewController\nwait 1\n"
                               "screenshot " + shot("preview").string() + "\n"
                               "tap \"Back\"\nwait 1\n"
                               "wait-for Comman/ShareViewController\n"
                               // The project saved, then found through the picker's sheet.
                               "tap \"Back\"\nwait 1\n"
                               "tap \"Back\"\nwait 1\n"
                               "tap \"Save Project\"\nwait 2\n"
                               "wait-for Home/HomeSelectionViewController\n"
                               "tap \"Edit Photo\"\nwait 2\n"
                               "tap \"Drafts\"\nwait 1\n"
                               "tap \"All Drafts\"\n"
                               "wait-for TavorinMediaPicker/TavorinDraftViewController\nwait 1\n"
                               "screenshot " + shot("sheet").string() + "\n"
                               "tap \"Draft 1\"\n"
                               "wait-for Image/ImageEditorViewController\nwait 2\n"
                               "screenshot " + shot("reopened").string() + "\n";
    auto run = walk({}, script);
    ASSERT_EQ(run.status, 0) << run.errors;

    // The preview: the picture fitted across the middle on black.
    EXPECT_LE(distance(shotColor("preview", 195, 422), kPhotoOrange), 8);
    EXPECT_LE(distance(shotColor("preview", 195, 150), graphics::Color::black()), 8);
    EXPECT_LE(distance(shotColor("preview", 195, 700), graphics::Color::black()), 8);

    // The sheet lists the draft by its thumbnail, and the draft it opens
    // shows the photo on the editor's canvas.
    bool thumbnailShown = false;
    for (double y = 120; y < 420 && !thumbnailShown; y += 10)
        for (double x = 20; x < 200 && !thumbnailShown; x += 10)
            thumbnailShown = distance(shotColor("sheet", x, y), kPhotoOrange) <= 12;
    EXPECT_TRUE(thumbnailShown) << "the draft's orange thumbnail is on the sheet";
    EXPECT_LE(distance(shotColor("reopened", 195, 395), kPhotoOrange), 8);
}

}  // namespace
