// The video collage's background and cell filter panels in the real
// program:
// - the third BASIC pattern at a larger tile size and "BRIGHT" 2 at full
//   intensity on the clip cell, kept by "Save Project"; reopened from the
//   drafts the pattern is back, marked, at the same size, and the saved
//   movie shows the lookup's colour where the clip plays;
// - a filter pack the local back end lists but that is not installed,
//   downloaded from the filter panel's card (its filters listed at once),
//   and a hostile zip that writes nothing and says so.

#include <gtest/gtest.h>

#include <filesystem>

#include "model/Collage.h"
#include "model/DBController.h"
#include "model/Photo.h"
#include "platform/foundation/Container.h"
#include "platform/foundation/Device.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/imaging/LookupFilter.h"
#include "tests/devtools/WalkFixture.h"
#include "tests/platform/storage/ZipFixture.h"
#include "tests/share/ChainMovies.h"
#include "tests/support/BackendProcess.h"

namespace {

namespace fs = std::filesystem;
using graphics::Color;
namespace movies = velta::chaintest;

// Drives the background and filter panels through scripted walks, then checks what the walks left
// behind: draft records, screenshots, the album movie and the container's files. The clip is one
// flat colour, so a filter's effect on it is a single predictable colour, which the test computes
// from the same lookup picture the program uses and then counts in sampled pixels. The draft test
// needs its two walks in order, with the first container copied for the second. The download test
// gives each of its walks a back end of its own.
const Color kCollageClipColour = Color::rgba(0.7, 0.5, 0.15);

class VideoCollagePanelsWalkTest : public walktest::WalkFixture {
protected:
    // From a fresh start to the video collage on an orange photo and a
    // one-colour clip (cell 2).
    std::string toCollage() {
        fs::create_directories(pictures());
        auto photo = pictures() / "photo.jpg";
        EXPECT_TRUE(graphics::ImageCodec::writeJPEG(*graphics::Image::filled(64, 48, walktest::kPhotoOrange), photo, 0.95));
        auto clip = dir_ / "home" / "Videos" / "clip.mov";
        fs::create_directories(clip.parent_path());
        // A test may call this more than once. The clip is written the first time and reused
        // afterwards, while the photo is simply written again.
        if (!fs::exists(clip))
            EXPECT_TRUE(movies::writeClip(clip, {.width = 160, .height = 90, .seconds = 1, .top = kCollageClipColour,
                                             .bottom = kCollageClipColour}));
        return walktest::kStartUp + "tap \"Collage\"\nwait-for FreeCollage/CollageImageSelectionViewController\nwait 1\n"
                                    "pick " + photo.string() + " " + clip.string() +
               "\nwait 1\ntap \"Layout 1\"\nwait-for FreeCollage/VideoCollageViewController\n"
               "wait-for-title \"Play\"\nwait 1\n";
    }
    // The panels sit on the safe area's bottom edge, 216 points high; their
    // slider rows run along 196 points down.
    static std::string sliderY() {
        // This comes to 20 points above the safe area's bottom edge. With a height of 844 and a
        // bottom inset of 34, for example, 844 - 34 - 216 + 196 = 790. The result is text, ready
        // to be joined into a drag step.
        const auto& device = foundation::Device::current();
        return std::to_string(device.screenSize.height - device.safeAreaInsets.bottom - 216 + 196);
    }
    static Color lookedUp(const fs::path& file, Color colour) {
        auto picture = decode(file);
        // A picture that does not decode gives an empty table, the same as one that yields no
        // table. Both are reported once here, and the early return keeps lookupRow from reading an
        // empty table.
        auto table = picture ? imaging::LookupFilter::tableFromPicture(*picture) : std::vector<float>{};
        EXPECT_FALSE(table.empty()) << file;
        if (table.empty()) return Color::clear();
        // A single opaque pixel is passed through the table and rewritten in place, so the
        // filtered colour is read back from the same array.
        float rgba[4] = {float(colour.r), float(colour.g), float(colour.b), 1};
        imaging::LookupFilter::lookupRow(table.data(), 1, rgba, 1);
        return Color::rgba(rgba[0], rgba[1], rgba[2]);
    }
    // Counts samples, not pixels: one point in every 8 by 8 block is looked at, so a 720 by 720
    // frame gives at most 90 * 90 = 8100. Callers must scale their limits the same way.
    static int near(const graphics::Image& frame, Color want) {
        int count = 0;
        for (int y = 0; y < frame.pixelHeight(); y += 8)
            for (int x = 0; x < frame.pixelWidth(); x += 8)
                if (distance(frame.colorAt(x, y), want) <= 8) ++count;
        return count;
    }
};

// The first walk makes and saves the project, the second reopens and exports it. The stored record
// is checked between them, so a setting lost while saving is told apart from one lost while
// reopening.
TEST_F(VideoCollagePanelsWalkTest, PatternAndClipLookupComeBackFromTheDraftAndReachTheMovie) {
    const auto chosen = dir_ / "chosen.png", reopenedPanel = dir_ / "reopened.png", preview = dir_ / "preview.png";
    const std::string y = sliderY();
    // The first screenshot is taken before "Background Done", while the panel still shows the
    // chosen tile and slider. The preview is taken while the filter panel is still open, so it
    // shows the live canvas and not the export. The filter drag ends far to the right, at x = 385,
    // to bring the intensity to its full value of 1.
    auto first = walk({}, toCollage() +
                              "tap \"Background\"\nwait 1\ntap \"BASIC\"\nwait 1\ntap \"B2\"\nwait 1\n"
                              "drag 162 " + y + " 300 " + y + "\nwait 1\n"
                              "screenshot " + chosen.string() + "\n"
                              "tap \"Background Done\"\nwait 1\n"
                              "tap \"Cell 2\"\nwait 1\ntap \"Filter\"\nwait 1\ntap \"BRIGHT\"\nwait 1\ntap \"B2\"\nwait 1\n"
                              "drag 278 " + y + " 385 " + y + "\nwait 0.3\n"
                              "screenshot " + preview.string() + "\n"
                              "tap \"Filter Done\"\nwait 1\n"
                              "tap \"Back\"\nwait 1\ntap \"Save Project\"\nwait 2\n"
                              "wait-for Home/HomeSelectionViewController\n");
    ASSERT_EQ(first.status, 0) << first.errors;
    auto saved = storedDrafts(1);
    ASSERT_EQ(saved.size(), 1u);
    ASSERT_TRUE(saved[0]->draftCollage);
    const auto& record = *saved[0]->draftCollage;
    EXPECT_EQ(record.backgroundType, 1u);
    // The caption "B2" was tapped in both panels but leads to different numbers: picture 3 in the
    // BASIC patterns, lookup 2 in the BRIGHT filters.
    EXPECT_EQ(record.strPatternImagePath, "/BASIC/Main/3.png");
    EXPECT_GT(record.backgroundIntensity, 3.5) << "the size slider moved";
    ASSERT_EQ(record.arrayPhotos.size(), 2u);
    EXPECT_EQ(record.arrayPhotos[1]->strFilterLUTPath, "/BRIGHT/LUT/2.png");
    // A missing intensity counts as 0 here, so a draft that did not store the value fails the
    // check.
    EXPECT_NEAR(record.arrayPhotos[1]->filterIntensity.value_or(0), 1, 1e-3);

    // The second walk starts from the first one's finished container. The copy has to come before
    // that walk, since without an overwrite option fs::copy fails on files that already exist.
    fs::copy(container(1), container(2), fs::copy_options::recursive);
    // This walk opens "Background" without tapping "BASIC" or a tile, so the second screenshot can
    // match the first one only if the program restores the category, the mark and the size by
    // itself.
    auto second = walk({"--grant-photo-access"},
                       "wait-for Home/HomeSelectionViewController\n"
                       "tap \"Drafts\"\nwait-for Projects/ProjectsViewController\nwait 1\n"
                       "tap \"Draft 1\"\nwait-for FreeCollage/VideoCollageViewController\nwait 2\n"
                       "tap \"Background\"\nwait 1\n"
                       "screenshot " + reopenedPanel.string() + "\n"
                       "tap \"Background Done\"\nwait 1\n"
                       "tap \"Save\"\nwait-for Comman/ShareViewController\nwait-for-title \"Instagram\"\n"
                       "tap \"Save\"\nwait 3\n");
    ASSERT_EQ(second.status, 0) << second.errors;

    // The panel marks the same item over the same tiles.
    auto before = decode(chosen), after = decode(reopenedPanel);
    ASSERT_TRUE(before && after);
    const auto& device = foundation::Device::current();
    const double top = device.screenSize.height - device.safeAreaInsets.bottom - 216;
    int differing = 0;
    // Compares the lower 110 points of the panel on a 6-point grid: 19 rows of 64 points, 1216 in
    // all, of which at most 2 may differ.
    for (double py = top + 106; py < top + 216; py += 6)
        for (double px = 4; px < 386; px += 6)
            if (distance(shotColor(before, px, py), shotColor(after, px, py)) > 24) ++differing;
    EXPECT_LT(differing, 3) << "the reopened panel differs";

    // The clip's colour through the lookup: on the playing clip, then in
    // the saved movie.
    const Color expected = lookedUp(container(2) / "Documents" / "FILTER" / "BRIGHT" / "LUT" / "2.png", kCollageClipColour);
    // Below, a point matches a colour when it lies within 10 of it. Keeping the two colours more
    // than 30 apart means no point can count as both filtered and unfiltered.
    ASSERT_GT(distance(expected, kCollageClipColour), 30) << "the lookup changes the clip's colour";
    auto live = decode(preview);
    ASSERT_TRUE(live);
    // The grid over the canvas has 58 rows of 48 points, 2784 in all. The clip fills just one of
    // the two cells, so 100 filtered points are enough, while fewer than 10 may still show the
    // plain colour.
    int looked = 0, plain = 0;
    for (double py = 100; py < 560; py += 8)
        for (double px = 4; px < 386; px += 8) {
            if (distance(shotColor(live, px, py), expected) <= 10) ++looked;
            if (distance(shotColor(live, px, py), kCollageClipColour) <= 10) ++plain;
        }
    EXPECT_GT(looked, 100) << "the playing clip shows the lookup";
    EXPECT_LT(plain, 10) << "the playing clip shows unfiltered";
    auto moviesSaved = albumMovies();
    ASSERT_FALSE(moviesSaved.empty());  // the share screen's own save and its "Save" write the same movie
    auto frame = movies::frameAt(moviesSaved.front(), 0.5);
    ASSERT_TRUE(frame);
    // The number of samples near() takes, when the sides are multiples of 8. For a 720 by 720
    // frame it is 8100, so more than 1620 must show the filtered colour and fewer than 162 the
    // plain one.
    const int total = (frame->pixelWidth() / 8) * (frame->pixelHeight() / 8);
    EXPECT_GT(near(*frame, expected), total / 5) << "the clip's cell shows the lookup's colour";
    EXPECT_LT(near(*frame, kCollageClipColour), total / 50) << "no unfiltered clip";
}

TEST_F(VideoCollagePanelsWalkTest, AListedFilterPackDownloadsFromTheCardAndAHostileOneWritesNothing) {
    {
        // The inner block ends this back end before the second one starts with different content.
        testsupport::BackendProcess backend;
        // "F1" is expected with no further tap after the download, so the panel has to list the
        // new filters without being reopened.
        auto run = walk({}, toCollage() + "tap \"Cell 2\"\nwait 1\ntap \"Filter\"\nwait 1\ntap \"FILM LOOKS\"\nwait 1\n"
                                          "tap \"Download\"\nwait 8\nexpect \"F1\"\n",
                        foundation::Json{{"backEnd", backend.origin()}}.dump());
        ASSERT_EQ(run.status, 0) << run.errors << backend.log();
        auto pack = lastContainer() / "Documents" / "FILTER" / "FILM LOOKS";
        EXPECT_TRUE(fs::is_regular_file(pack / "LUT" / "1.png"));
        // Points the test's own process at the walk's container, so that the category query below
        // reads what the program stored there. The count must be exactly 1, which also catches a
        // pack that was registered twice.
        ASSERT_TRUE(foundation::Container::configure(lastContainer()));
        auto rows = velta::DBController::getCategoryFilter();
        EXPECT_EQ(std::count(rows.begin(), rows.end(), "FILM LOOKS"), 1);
    }
    // Declared before the back end that serves from it, so the folder is still there until that
    // back end has been destroyed.
    testsupport::TempDir content;
    fs::create_directories(content / "filters");
    // The two ordinary entries come before the one that climbs out of the folder. Unpacking entry
    // by entry would therefore leave a partial pack behind, which the checks at the end would
    // find.
    ASSERT_TRUE(ziptest::writeZip(content / "filters" / "evil.zip",
                                  {{"FILM LOOKS/", ""}, {"FILM LOOKS/LUT/1.png", "x"}, {"../../escaped.png", "x"}}));
    testsupport::BackendProcess::writeManifest(
        content.path(), "filters",
        foundation::Json::array({foundation::Json{{"id", "201"}, {"categoryName", "FILM LOOKS"}, {"count", "6"},
                                                  {"zip", "evil.zip"}}}));
    testsupport::BackendProcess backend({.content = content.path()});
    // The failure message is tapped as a step of the script, so the walk relies on it being shown.
    // The wait after it leaves time for any late write before the files are checked.
    auto run = walk({}, toCollage() + "tap \"Cell 2\"\nwait 1\ntap \"Filter\"\nwait 1\ntap \"FILM LOOKS\"\nwait 1\n"
                                      "tap \"Download\"\nwait 1\ntap \"Fail to download.\"\nwait 2\n",
                    foundation::Json{{"backEnd", backend.origin()}}.dump());
    ASSERT_EQ(run.status, 0) << run.errors << backend.log();
    // lastContainer() now means the second walk's container, not the one that received the good
    // pack. Two places are checked because "../../escaped.png" lands in the container's root when
    // resolved from Documents/FILTER, but in Documents when resolved from a folder one level
    // deeper.
    auto documents = lastContainer() / "Documents";
    EXPECT_FALSE(fs::exists(documents / "FILTER" / "FILM LOOKS"));
    EXPECT_FALSE(fs::exists(documents / "escaped.png"));
    EXPECT_FALSE(fs::exists(lastContainer() / "escaped.png"));
}

}  // namespace
