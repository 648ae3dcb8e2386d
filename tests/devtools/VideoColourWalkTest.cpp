// The video editor's colour filter, filter pack downloads and blurred
// background as a person uses them in the real program, from a fresh
// start with one library movie:
// - "BRIGHT" 2 at full intensity, saved to the album: the movie and the
//   editor's preview show the colour the lookup gives the clip's colour;
// - a filter pack the local back end lists, downloaded from the filter
//   panel (and a hostile zip that writes nothing and says so);
// - a portrait clip on the square canvas over its blurred copy: the
//   movie's side bands carry the clip's colour, not black.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "model/DBController.h"
#include "platform/foundation/Container.h"
#include "platform/foundation/Device.h"
#include "platform/imaging/LookupFilter.h"
#include "tests/devtools/WalkFixture.h"
#include "tests/platform/storage/ZipFixture.h"
#include "tests/share/ChainMovies.h"
#include "tests/support/BackendProcess.h"

namespace {

namespace fs = std::filesystem;
using graphics::Color;
namespace movies = velta::chaintest;

// The lookup "BRIGHT" 2 moves this colour by 40 steps of 255 in one
// channel, so the three-quarter intensity the slider starts at stays 10
// steps short of it.
const Color kWalkClipColour = Color::rgba(0.7, 0.5, 0.15);
const Color kWalkGreen = Color::rgba(0.2, 0.65, 0.35);

class VideoColourWalkTest : public walktest::WalkFixture {
protected:
    // A one-second library movie of one colour.
    fs::path libraryMovie(int width, int height, Color colour) {
        auto movie = dir_ / "home" / "Videos" / "clip.mov";
        fs::create_directories(movie.parent_path());
        EXPECT_TRUE(movies::writeClip(movie, {.width = width, .height = height, .seconds = 1, .top = colour, .bottom = colour}));
        return movie;
    }
    // From a fresh start to the editor on `movie`, on the square canvas.
    static std::string toEditor(const fs::path& movie) {
        return walktest::kStartUp + "tap \"Edit Video\"\nwait 2\npick " + movie.string() +
               "\nwait-for Video/VideoLayoutSelectionViewController\nwait 1\n"
               "tap \"1:1 (Instagram)\"\nwait-for Video/VideoEditorViewController\nwait 2\n";
    }
    // Save, the share screen once the movie is ready, and its "Save".
    static std::string saveToAlbum() {
        return "tap \"Save\"\nwait-for Comman/ShareViewController\nwait-for-title \"Instagram\"\ntap \"Save\"\nwait 3\n";
    }
    // The one movie saved to the album; empty (and a failure) otherwise.
    fs::path albumMovie() {
        auto found = albumMovies();
        EXPECT_EQ(found.size(), 1u);
        return found.size() == 1 ? found.front() : fs::path();
    }
    // The panels sit on the safe area's bottom edge, 216 points high.
    static double panelTop() {
        const auto& device = foundation::Device::current();
        return device.screenSize.height - device.safeAreaInsets.bottom - 216;
    }
    // `colour` through the lookup picture `file` at full intensity, as the
    // imaging layer computes it; clear when the picture is no table.
    static Color lookedUp(const fs::path& file, Color colour) {
        auto picture = decode(file);
        auto table = picture ? imaging::LookupFilter::tableFromPicture(*picture) : std::vector<float>{};
        EXPECT_FALSE(table.empty()) << file;
        if (table.empty()) return Color::clear();
        float rgba[4] = {float(colour.r), float(colour.g), float(colour.b), 1};
        imaging::LookupFilter::lookupRow(table.data(), 1, rgba, 1);
        return Color::rgba(rgba[0], rgba[1], rgba[2]);
    }
    static std::string backEnd(const testsupport::BackendProcess& backend) {
        return foundation::Json{{"backEnd", backend.origin()}}.dump();
    }
};

// "BRIGHT" 2, its intensity slider dragged from its start (0.75) to the
// end: the album movie's frame and the editor's preview show the lookup of
// the source frame's colour.
TEST_F(VideoColourWalkTest, AFilterAtFullIntensityReachesTheMovieAndThePreview) {
    const auto movie = libraryMovie(320, 180, kWalkClipColour);
    turnAutoSaveOff();
    const auto plain = dir_ / "plain.png", filtered = dir_ / "filtered.png";
    const double sliderY = panelTop() + 100;
    const std::string script =
        toEditor(movie) + "screenshot " + plain.string() + "\n" +
        "tap \"Clips\"\nwait 1\ntap \"Filter\"\nwait 1\ntap \"BRIGHT\"\nwait 1\n"
        "tap \"B2\"\nwait 1\ntap \"B2\"\nwait 1\n"  // the second tap opens the intensity panel
        "drag 270 " + std::to_string(sliderY) + " 385 " + std::to_string(sliderY) + "\nwait 1\n"
        "tap \"Intensity Done\"\nwait 1\ntap \"Filter Done\"\nwait 2\n"
        "screenshot " + filtered.string() + "\n" + saveToAlbum();
    auto run = walk({}, script);
    ASSERT_EQ(run.status, 0) << run.errors;

    auto source = movies::frameAt(movie, 0.5);
    ASSERT_TRUE(source);
    const Color sourceColour = movies::colorAt(*source, 0.5, 0.5);
    const Color expected = lookedUp(container(1) / "Documents" / "FILTER" / "BRIGHT" / "LUT" / "2.png", sourceColour);
    ASSERT_GT(distance(expected, sourceColour), 30) << "the lookup changes the clip's colour";

    auto saved = albumMovie();
    ASSERT_FALSE(saved.empty()) << run.errors;
    auto frame = movies::frameAt(saved, 0.5);
    ASSERT_TRUE(frame);
    EXPECT_LE(distance(movies::colorAt(*frame, 0.5, 0.5), expected), 6) << "the movie";

    // The canvas's middle, inside the clip: its own colour before, the
    // looked-up colour after.
    const double x = foundation::Device::current().screenSize.width / 2, y = 300;
    auto before = decode(plain), after = decode(filtered);
    ASSERT_TRUE(before && after);
    EXPECT_LE(distance(shotColor(before, x, y), sourceColour), 6) << "the preview before the filter";
    EXPECT_LE(distance(shotColor(after, x, y), expected), 6) << "the preview with the filter";
}

// The back end's "FILM LOOKS", not installed: its category offers the
// download card, whose button installs the pack (its files, one catalogue
// row) and the strip shows its filters; a zip with entries climbing out of
// the pack's folder writes nothing and the screen says so.
TEST_F(VideoColourWalkTest, AListedFilterPackDownloadsFromThePanelAndAHostileOneWritesNothing) {
    const auto movie = libraryMovie(160, 90, kWalkClipColour);
    const std::string toPack =
        toEditor(movie) + "tap \"Clips\"\nwait 1\ntap \"Filter\"\nwait 1\ntap \"FILM LOOKS\"\nwait 1\n"
                          "expect-absent \"F1\"\ntap \"Download\"\n";
    {
        SCOPED_TRACE("the sample pack");
        testsupport::BackendProcess backend;
        auto run = walk({}, toPack + "wait-for-title \"F1\"\nexpect \"F1\" \"F2\" \"F3\"\n", backEnd(backend));
        ASSERT_EQ(run.status, 0) << run.errors << backend.log();
        auto pack = lastContainer() / "Documents" / "FILTER" / "FILM LOOKS";
        EXPECT_TRUE(fs::is_regular_file(pack / "LUT" / "1.png"));
        EXPECT_TRUE(fs::is_regular_file(pack / "THUMB" / "1.JPG"));
        ASSERT_TRUE(foundation::Container::configure(lastContainer()));
        auto rows = velta::DBController::getCategoryFilter();
        EXPECT_EQ(std::count(rows.begin(), rows.end(), "FILM LOOKS"), 1);
    }
    {
        SCOPED_TRACE("a hostile pack");
        testsupport::TempDir content;
        fs::create_directories(content / "filters");
        ASSERT_TRUE(ziptest::writeZip(content / "filters" / "evil.zip",
                                      {{"FILM LOOKS/", ""},
                                       {"FILM LOOKS/LUT/1.png", "x"},
                                       {"FILM LOOKS/../../escaped.png", "x"},
                                       {"../../escaped.png", "x"}}));
        testsupport::BackendProcess::writeManifest(
            content.path(), "filters",
            foundation::Json::array({foundation::Json{{"id", "201"}, {"categoryName", "FILM LOOKS"}, {"count", "6"},
                                                      {"zip", "evil.zip"}}}));
        testsupport::BackendProcess backend({.content = content.path()});
        // The toast, then the card offering the download again and no filters.
        auto run = walk({}, toPack + "wait-for-title \"Fail to download.\"\nexpect \"Download\"\nexpect-absent \"F1\"\n",
                        backEnd(backend));
        ASSERT_EQ(run.status, 0) << run.errors << backend.log();
        const auto root = lastContainer();
        EXPECT_FALSE(fs::exists(root / "Documents" / "FILTER" / "FILM LOOKS"));
        for (const auto& escaped : {root / "Documents" / "escaped.png", root / "escaped.png",
                                    root / "Documents" / "FILTER" / "escaped.png", dir_ / "escaped.png"})
            EXPECT_FALSE(fs::exists(escaped)) << escaped;
        ASSERT_TRUE(foundation::Container::configure(root));
        auto rows = velta::DBController::getCategoryFilter();
        EXPECT_EQ(std::count(rows.begin(), rows.end(), "FILM LOOKS"), 0);
    }
}

// A portrait clip on the square canvas, "BLUR" chosen: the movie's bands
// beside the clip show its blurred colour.
TEST_F(VideoColourWalkTest, TheBlurredBackgroundFillsTheSquareMoviesBands) {
    const auto movie = libraryMovie(90, 160, kWalkGreen);
    turnAutoSaveOff();
    auto run = walk({}, toEditor(movie) + "tap \"Background\"\nwait 1\ntap \"BLUR\"\nwait 1\n"
                                          "tap \"Background Done\"\nwait 1\n" + saveToAlbum());
    ASSERT_EQ(run.status, 0) << run.errors;
    auto saved = albumMovie();
    ASSERT_FALSE(saved.empty()) << run.errors;
    auto frame = movies::frameAt(saved, 0.5);
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->pixelWidth(), frame->pixelHeight()) << "a square movie";
    const Color clip = movies::colorAt(*frame, 0.5, 0.5);
    EXPECT_LE(distance(clip, kWalkGreen), 20) << "the clip";
    for (double fx : {0.04, 0.96})
        EXPECT_LE(distance(movies::colorAt(*frame, fx, 0.5), clip), 20) << "the band at " << fx;
}

}  // namespace
