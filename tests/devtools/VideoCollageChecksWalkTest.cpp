// The video collage end to end in the real program, as a person checks
// it: a movie made from two photos and a clip lands in the album with the
// canvas's size, the clip's length and each item in its cell; a project
// with its canvas shape and sliders set comes back from the drafts list as
// it was and a second save keeps one draft; and a selected cell leaves no
// selection border in the saved picture.

#include <sstream>

#include "model/Collage.h"
#include "model/Photo.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/ImageCodec.h"
#include "tests/devtools/WalkFixture.h"
#include "tests/share/ChainMovies.h"
#include "tests/support/XvfbDisplay.h"

namespace {

namespace fs = std::filesystem;
using graphics::Color;

using walktest::CellBox;
using walktest::cellBoxes;

class VideoCollageChecksWalkTest : public walktest::WalkFixture {
protected:
    struct Item {
        const char* name;
        Color color;
    };
    static inline const Item kRed{"red.jpg", Color::rgba(1, 0, 0)}, kGreen{"green.jpg", Color::rgba(0, 1, 0)},
        kBlue{"blue.jpg", Color::rgba(0, 0, 1)};

    // Writes each photo into the library and returns the pick step's words.
    std::string photos(std::initializer_list<Item> items) {
        fs::create_directories(pictures());
        std::string words;
        for (const auto& item : items) {
            auto file = pictures() / item.name;
            EXPECT_TRUE(graphics::ImageCodec::writeJPEG(*graphics::Image::filled(64, 48, item.color), file, 0.95));
            words += " " + file.string();
        }
        return words;
    }
    // A library clip of one colour, without sound.
    fs::path clip(const char* name, Color color, double seconds) {
        auto videos = dir_ / "home" / "Videos";
        fs::create_directories(videos);
        auto file = videos / name;
        EXPECT_TRUE(velta::chaintest::writeClip(
            file, {.width = 320, .height = 240, .seconds = seconds, .top = color, .bottom = color}));
        return file;
    }
    // From a fresh start: "Collage", the picks, a layout for them (a pick of
    // photos alone opens the video collage from any layout but the first),
    // until `ready` shows (Play shows once a clip can play).
    static std::string toCollage(const std::string& picks, const char* layout = "Layout 1",
                                 const char* ready = "Play") {
        return walktest::kStartUp +
               "tap \"Collage\"\n"
               "wait-for FreeCollage/CollageImageSelectionViewController\nwait 1\n"
               "pick" + picks + "\nwait 1\n"
               "tap \"" + layout + "\"\n"
               "wait-for FreeCollage/VideoCollageViewController\n"
               "wait-for-title \"" + ready + "\"\nwait 1\n";
    }
};

TEST_F(VideoCollageChecksWalkTest, TwoPhotosAndAClipMakeASquareMovieWithEachItemInItsCell) {
    auto blue = clip("blue.mov", Color::rgba(0, 0, 1), 3);
    turnAutoSaveOff();
    auto run = walk({}, toCollage(photos({kRed, kGreen}) + " " + blue.string()) +
                            "expect \"Cell 1\" \"Cell 2\" \"Cell 3\"\n"
                            "tap \"Save\"\nwait-for Comman/ShareViewController\n"
                            "wait-for-title \"Instagram\"\n"
                            "tap \"Save\"\nwait 3\n");
    ASSERT_EQ(run.status, 0) << run.errors;

    auto movies = albumMovies();
    ASSERT_EQ(movies.size(), 1u) << run.errors;
    const auto& movie = movies[0];
    using velta::chaintest::probe;
    EXPECT_EQ(probe(movie, "v:0", "codec_name"), "h264");
    EXPECT_EQ(probe(movie, "v:0", "width"), "720");
    EXPECT_EQ(probe(movie, "v:0", "height"), "720");
    EXPECT_EQ(probe(movie, "a:0", "codec_name"), "aac");
    EXPECT_NEAR(velta::chaintest::probeDuration(movie), 3.0, 1.0 / 30 + 1e-3);

    // Save also kept the draft: its cells, in order, say where each item went.
    auto drafts = storedDrafts();
    ASSERT_EQ(drafts.size(), 1u);
    ASSERT_TRUE(drafts[0]->draftCollage);
    auto boxes = cellBoxes(*drafts[0]->draftCollage);
    ASSERT_EQ(boxes.size(), 3u);
    auto frame = velta::chaintest::frameAt(movie, 1.0);
    ASSERT_TRUE(frame);
    const Color expected[] = {kRed.color, kGreen.color, Color::rgba(0, 0, 1)};
    for (size_t i = 0; i < boxes.size(); ++i) {
        const auto& box = boxes[i];
        auto seen = velta::chaintest::colorAt(*frame, box.x + box.w / 2, box.y + box.h / 2);
        EXPECT_TRUE(velta::chaintest::near(seen, expected[i]))
            << "cell " << i + 1 << " shows " << seen.r << "," << seen.g << "," << seen.b;
    }
}

// The Adjust panel's sliders run 0..30 (Corner) and 0..20 (Shadow) along a
// 250-point track from x = 110; a finger takes each thumb from 0 along it.
const std::string kCornerTen = "drag 110 734 193.333 734\n", kShadowFour = "drag 110 780 160 780\n";

TEST_F(VideoCollageChecksWalkTest, AProjectComesBackWithItsCellsShapeAndSlidersAndStaysOneDraft) {
    auto blue = clip("blue.mov", Color::rgba(0, 0, 1), 2);
    auto edited = dir_ / "edited.png", reopened = dir_ / "reopened.png";
    auto first = walk({}, toCollage(photos({kRed, kGreen}) + " " + blue.string()) +
                              "tap \"Ratio\"\nwait 1\ntap \"Story\"\nwait 1\ntap \"Done\"\nwait 1\n"
                              "tap \"Spacing\"\ntap \"Spacing\"\n"
                              "tap \"Adjust\"\nwait 1\n" + kCornerTen + kShadowFour + "tap \"Done\"\nwait 1\n"
                              "screenshot " + edited.string() + "\n"
                              "tap \"Back\"\nwait 1\ntap \"Save Project\"\n"
                              "wait-for Home/HomeSelectionViewController\n");
    ASSERT_EQ(first.status, 0) << first.errors;
    auto saved = storedDrafts(1);
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0]->draftType, velta::Draft::kTypeGridCollage);
    ASSERT_TRUE(saved[0]->draftCollage);
    const auto before = *saved[0]->draftCollage;
    ASSERT_TRUE(before.dictRatio);
    EXPECT_EQ(before.dictRatio->at("name"), "Story");
    EXPECT_EQ(before.layoutSpacing, 2u);
    EXPECT_NEAR(before.layoutRadius, 10, 0.5);
    EXPECT_NEAR(before.layoutShadow, 4, 0.5);
    ASSERT_EQ(before.arrayPhotos.size(), 3u);

    fs::copy(container(1), container(2), fs::copy_options::recursive);
    auto second = walk({"--grant-photo-access"}, "wait-for Home/HomeSelectionViewController\n"
                                                     "tap \"Drafts\"\nwait-for Projects/ProjectsViewController\nwait 1\n"
                                                     "tap \"Draft 1\"\n"
                                                     "wait-for FreeCollage/VideoCollageViewController\n"
                                                     "wait-for-title \"Play\"\nwait 1\n"
                                                     "screenshot " + reopened.string() + "\n"
                                                     "tap \"Back\"\nwait 1\ntap \"Save Project\"\n"
                                                     "wait-for Home/HomeSelectionViewController\n");
    ASSERT_EQ(second.status, 0) << second.errors;
    auto again = storedDrafts(2);
    ASSERT_EQ(again.size(), 1u) << "saving the reopened project replaced its draft";
    ASSERT_TRUE(again[0]->draftCollage);
    const auto& after = *again[0]->draftCollage;
    EXPECT_EQ(again[0]->draftName, saved[0]->draftName);
    ASSERT_TRUE(after.dictRatio);
    EXPECT_EQ(after.dictRatio->at("name"), "Story");
    EXPECT_EQ(after.layoutSpacing, before.layoutSpacing);
    EXPECT_EQ(after.layoutRadius, before.layoutRadius);
    EXPECT_EQ(after.layoutShadow, before.layoutShadow);
    EXPECT_EQ(after.arrSelectedFrames, before.arrSelectedFrames);
    ASSERT_EQ(after.arrayPhotos.size(), before.arrayPhotos.size());
    for (size_t i = 0; i < after.arrayPhotos.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(after.arrayPhotos[i]->assetIdentifier, before.arrayPhotos[i]->assetIdentifier);
        EXPECT_EQ(after.arrayPhotos[i]->zoomScale, before.arrayPhotos[i]->zoomScale);
        EXPECT_EQ(after.arrayPhotos[i]->contentOffset, before.arrayPhotos[i]->contentOffset);
    }

    // The reopened canvas looks as it was left.
    auto a = decode(edited), b = decode(reopened);
    ASSERT_TRUE(a && b);
    int differing = 0, samples = 0;
    for (int y = 110; y < 640; y += 15)
        for (int x = 10; x < 380; x += 15, ++samples)
            if (distance(shotColor(a, x, y), shotColor(b, x, y)) > 24) ++differing;
    EXPECT_LT(differing, samples / 50) << differing << " of " << samples << " canvas points differ after reopening";
}

// A tapped cell shows a selection border on screen; the saved picture has
// none, so each edge of that cell shows its photo right up to it. Run in a
// window, as a person sees it.
TEST_F(VideoCollageChecksWalkTest, ASelectedCellLeavesNoBorderInTheSavedPicture) {
    testsupport::XvfbDisplay display;
    ASSERT_TRUE(display.ok()) << display.error();
    environment_ = {"DISPLAY=" + display.name(), "SDL_RENDER_DRIVER=software", "LSAN_OPTIONS=detect_leaks=0",
                    "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1"};
    turnAutoSaveOff();
    auto run = walk({"--window", "--virtual-clock"}, toCollage(photos({kRed, kGreen, kBlue}), "Layout 2", "Cell 3") +
                                                         "tap \"Cell 2\"\nwait 1\nexpect \"Rotate\"\n"
                                                         "tap \"Save\"\nwait-for Comman/ShareViewController\nwait 2\n"
                                                         "tap \"Save\"\nwait 3\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    auto files = albumFiles();
    ASSERT_EQ(files.size(), 1u) << run.errors;
    auto picture = decode(files[0]);
    ASSERT_TRUE(picture);
    EXPECT_EQ(std::max(picture->pixelWidth(), picture->pixelHeight()), 2048);
    auto drafts = storedDrafts();
    ASSERT_EQ(drafts.size(), 1u);
    ASSERT_TRUE(drafts[0]->draftCollage);
    auto boxes = cellBoxes(*drafts[0]->draftCollage);
    ASSERT_EQ(boxes.size(), 3u);

    const auto& box = boxes[1];
    const double w = picture->pixelWidth(), h = picture->pixelHeight();
    const double left = box.x * w, top = box.y * h, right = (box.x + box.w) * w, bottom = (box.y + box.h) * h;
    // Points just inside each edge, a few pixels in (a border of a point or
    // two is five to ten pixels here), along the middle half of the side.
    for (double inset : {3.0, 8.0}) {
        for (double f : {0.25, 0.5, 0.75}) {
            const double x = left + f * (right - left), y = top + f * (bottom - top);
            const std::pair<double, double> points[] = {
                {left + inset, y}, {right - 1 - inset, y}, {x, top + inset}, {x, bottom - 1 - inset}};
            for (const auto& [px, py] : points) {
                auto seen = picture->colorAt(int(px), int(py));
                EXPECT_LE(distance(seen, kGreen.color), 60)
                    << "at (" << int(px) << ", " << int(py) << "): " << seen.r << "," << seen.g << "," << seen.b;
            }
        }
    }
}

}  // namespace
