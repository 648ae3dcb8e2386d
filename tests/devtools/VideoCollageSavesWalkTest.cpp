// Video collages saved again and again in one container, as a person does
// it in the real program: a second collage saved after a first one reaches
// the album too, and a project reopened from the drafts list with its two
// clips swapped by a long-press drag comes out with each clip in its new
// cell, in the movie and in the draft.

#include <sstream>

#include "model/Collage.h"
#include "model/Photo.h"
#include "platform/graphics/Image.h"
#include "tests/devtools/WalkFixture.h"
#include "tests/share/ChainMovies.h"
#include "tests/support/TestColors.h"

namespace {

namespace fs = std::filesystem;
using graphics::Color;

using testsupport::kBlue;
using testsupport::kRed;

class VideoCollageSavesWalkTest : public walktest::WalkFixture {
protected:
    // A library clip of one colour.
    fs::path clip(const char* name, Color color) {
        auto videos = dir_ / "home" / "Videos";
        fs::create_directories(videos);
        auto file = videos / name;
        EXPECT_TRUE(velta::chaintest::writeClip(
            file, {.width = 320, .height = 240, .seconds = 2, .top = color, .bottom = color}));
        return file;
    }
    // From the home screen: "Collage", the picks and the first layout, until
    // the clips can play.
    static std::string toCollage(const std::vector<fs::path>& picks) {
        std::string words;
        for (const auto& file : picks) words += " " + file.string();
        return "tap \"Collage\"\n"
               "wait-for FreeCollage/CollageImageSelectionViewController\nwait 1\n"
               "pick" + words + "\nwait 1\n"
               "tap \"Layout 1\"\n"
               "wait-for FreeCollage/VideoCollageViewController\n"
               "wait-for-title \"Play\"\nwait 1\n";
    }
    // From a start on a container that has been through the welcome pages:
    // the first draft reopened, until its clips can play.
    static const inline std::string kReopen = "wait-for Home/HomeSelectionViewController\n"
                                              "tap \"Drafts\"\nwait-for Projects/ProjectsViewController\nwait 1\n"
                                              "tap \"Draft 1\"\n"
                                              "wait-for FreeCollage/VideoCollageViewController\n"
                                              "wait-for-title \"Play\"\nwait 1\n";
    // Run `run`'s container copied for the next run.
    void carryOn(int run) { fs::copy(container(run), container(run + 1), fs::copy_options::recursive); }
    // The middle, in screen points, of the pixels of `shot` near `color`.
    static std::optional<foundation::Point> middleOf(const graphics::Image& shot, Color color) {
        double sx = 0, sy = 0;
        size_t n = 0;
        for (int y = 0; y < shot.pixelHeight(); y += 3)
            for (int x = 0; x < shot.pixelWidth(); x += 3)
                if (distance(shot.colorAt(x, y), color) < 40) sx += x, sy += y, ++n;
        if (n < 100) return std::nullopt;
        return foundation::Point{sx / double(n) / walktest::kScale, sy / double(n) / walktest::kScale};
    }
    // A long press at `from` (0.8 s still), then the finger carried to `to`.
    static std::string longPressDrag(foundation::Point from, foundation::Point to) {
        std::ostringstream out;
        out << "trace";
        for (int i = 0; i < 11; ++i) out << " " << from.x << " " << from.y;
        out << " " << to.x << " " << to.y << "\nwait 1\n";
        return out.str();
    }
    // The colour in the middle of each cell of a collage movie, in cell order.
    static std::vector<Color> cellColours(const fs::path& movie, const velta::Collage& collage) {
        std::vector<Color> colours;
        auto frame = velta::chaintest::frameAt(movie, 1.0);
        EXPECT_TRUE(frame) << movie;
        if (!frame) return colours;
        for (const auto& box : collage.arrSelectedFrames.value_or(std::vector<std::string>{})) {
            std::istringstream in(box);
            std::string part;
            std::vector<double> n;
            while (std::getline(in, part, '_')) n.push_back(std::stod(part) / 320);
            if (n.size() == 4) colours.push_back(velta::chaintest::colorAt(*frame, n[0] + n[2] / 2, n[1] + n[3] / 2));
        }
        return colours;
    }
};

TEST_F(VideoCollageSavesWalkTest, TwoCollagesSavedOneAfterTheOtherBothReachTheAlbum) {
    auto red = clip("red.mov", kRed), blue = clip("blue.mov", kBlue);
    turnAutoSaveOff();
    auto first = walk({}, walktest::kStartUp + toCollage({red, blue}) + walktest::kSaveThroughShare);
    ASSERT_EQ(first.status, 0) << first.errors;
    ASSERT_EQ(albumMovies().size(), 1u) << first.errors;
    ASSERT_TRUE(fs::is_regular_file(container(1) / "Documents" / "adsas.mov"));

    // The same container, with the first collage's movie still in its Documents.
    carryOn(1);
    auto second = walk({"--grant-photo-access"}, "wait-for Home/HomeSelectionViewController\n" + toCollage({blue, red}) +
                                                     walktest::kSaveThroughShare);
    ASSERT_EQ(second.status, 0) << second.errors;
    EXPECT_EQ(second.errors.find("could not be exported"), std::string::npos) << second.errors;
    auto movies = albumMovies();
    ASSERT_EQ(movies.size(), 2u) << second.errors;
    for (const auto& movie : movies) {
        EXPECT_EQ(velta::chaintest::probe(movie, "v:0", "codec_name"), "h264") << movie;
        EXPECT_NEAR(velta::chaintest::probeDuration(movie), 2.0, 0.1) << movie;
    }
}

TEST_F(VideoCollageSavesWalkTest, AReopenedProjectWithItsClipsSwappedKeepsEachClipInItsNewCell) {
    auto red = clip("red.mov", kRed), blue = clip("blue.mov", kBlue);
    auto before = dir_ / "before.png";
    auto made = walk({}, walktest::kStartUp + toCollage({red, blue}) + "screenshot " + before.string() +
                             "\ntap \"Back\"\nwait 1\ntap \"Save Project\"\n"
                             "wait-for Home/HomeSelectionViewController\n");
    ASSERT_EQ(made.status, 0) << made.errors;
    auto shot = decode(before);
    ASSERT_TRUE(shot);
    auto redAt = middleOf(*shot, kRed), blueAt = middleOf(*shot, kBlue);
    ASSERT_TRUE(redAt && blueAt) << "both clips show on the canvas";

    carryOn(1);
    turnAutoSaveOff(2);
    auto swapped = dir_ / "swapped.png";
    auto reopened = walk({"--grant-photo-access"}, kReopen + longPressDrag(*redAt, *blueAt) + "screenshot " +
                                                       swapped.string() + "\n" + walktest::kSaveThroughShare);
    ASSERT_EQ(reopened.status, 0) << reopened.errors;
    auto after = decode(swapped);
    ASSERT_TRUE(after);
    EXPECT_LT(distance(shotColor(after, blueAt->x, blueAt->y), kRed), 60) << "the drag swapped the cells";
    EXPECT_LT(distance(shotColor(after, redAt->x, redAt->y), kBlue), 60) << "the drag swapped the cells";

    // The movie: blue where red was, red where blue was.
    auto movies = albumMovies();
    ASSERT_EQ(movies.size(), 1u) << reopened.errors;
    auto drafts = storedDrafts(2);
    ASSERT_EQ(drafts.size(), 1u);
    ASSERT_TRUE(drafts[0]->draftCollage);
    const auto& collage = *drafts[0]->draftCollage;
    auto colours = cellColours(movies[0], collage);
    ASSERT_EQ(colours.size(), 2u);
    EXPECT_TRUE(velta::chaintest::near(colours[0], kBlue)) << colours[0].r << "," << colours[0].g << "," << colours[0].b;
    EXPECT_TRUE(velta::chaintest::near(colours[1], kRed)) << colours[1].r << "," << colours[1].g << "," << colours[1].b;

    // The draft keeps both clips, each with the cell it now fills.
    ASSERT_EQ(collage.arrayPhotos.size(), 2u);
    auto folder = container(2) / "Documents" / "DRAFT" / drafts[0]->draftName.value_or("");
    const Color expected[] = {kBlue, kRed};
    for (size_t i = 0; i < 2; ++i) {
        ASSERT_TRUE(collage.arrayPhotos[i]->strVideoPath) << "cell " << i;
        auto frame = velta::chaintest::frameAt(folder / *collage.arrayPhotos[i]->strVideoPath, 0.5);
        ASSERT_TRUE(frame) << "cell " << i;
        EXPECT_TRUE(velta::chaintest::near(velta::chaintest::colorAt(*frame, 0.5, 0.5), expected[i])) << "cell " << i;
    }
    carryOn(2);
    auto again = dir_ / "again.png";
    auto third = walk({"--grant-photo-access"}, kReopen + "screenshot " + again.string() + "\n");
    ASSERT_EQ(third.status, 0) << third.errors;
    auto shown = decode(again);
    ASSERT_TRUE(shown);
    EXPECT_LT(distance(shotColor(shown, redAt->x, redAt->y), kBlue), 60) << "the reopened draft shows blue first";
    EXPECT_LT(distance(shotColor(shown, blueAt->x, blueAt->y), kRed), 60) << "and red second";
}

}  // namespace
