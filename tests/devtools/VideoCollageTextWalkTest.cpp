// The video collage's text in the real program: a text typed on the
// canvas stays through a trim of the clip and the change of a photo cell
// for another clip; the movie lasts as long as the longest kept range; the
// reopened project keeps the text, the picked clip (from its own folder,
// the library's file gone) and the lookup chosen for the clip in its
// Filter panel.

#include <gtest/gtest.h>

#include <filesystem>

#include "model/Collage.h"
#include "model/Photo.h"
#include "model/Text.h"
#include "platform/media/SampleMovie.h"
#include "tests/devtools/WalkFixture.h"
#include "tests/share/ChainMovies.h"

namespace {

namespace fs = std::filesystem;

// One second on along the trim strip (100 points a second), held before
// the finger lifts so the strip stops there.
const std::string kOneSecondOn = "trace 300 560 250 560 200 560 200 560 200 560 200 560\nwait 2\n";
constexpr const char* kLookup = "/BRIGHT/LUT/2.png";

class VideoCollageTextWalkTest : public walktest::WalkFixture {
protected:
    fs::path movie(const std::string& name, double seconds) {
        auto videos = dir_ / "home" / "Videos";
        fs::create_directories(videos);
        media::SampleMovie sample;
        sample.seconds = seconds;
        auto file = videos / name;
        std::string why;
        EXPECT_TRUE(sample.write(file.string(), &why)) << why;
        return file;
    }
};

TEST_F(VideoCollageTextWalkTest, TheTextOutlivesTrimAndChangeAndTheProjectComesBackWhole) {
    fs::create_directories(pictures());
    auto red = pictures() / "red.jpg";
    ASSERT_TRUE(graphics::ImageCodec::writeJPEG(*graphics::Image::filled(64, 48, graphics::Color::rgba(1, 0, 0)), red, 0.95));
    auto clip = movie("clip.mov", 3);
    auto picked = movie("picked.mov", 1.5);

    auto first = walk({}, walktest::kStartUp +
                      "tap \"Collage\"\nwait-for FreeCollage/CollageImageSelectionViewController\nwait 1\n"
                      "pick " + red.string() + " " + clip.string() + "\nwait 1\n"
                      "tap \"Layout 1\"\nwait-for FreeCollage/VideoCollageViewController\nwait-for-title \"Play\"\nwait 1\n"
                      "tap \"Text\"\nwait 1\ntype \"Hi\"\nwait 1\ntap \"Done Typing\"\nwait 1\n"
                      // Up, off the cells' centres, and put down.
                      "drag 195 370 195 210\nwait 1\ntap \"Done\"\nwait 1\n"
                      // The clip kept from 1 s to 2 s.
                      "tap \"Cell 2\"\nwait 1\ntap \"Trim\"\nwait-for FreeCollage/TrimVideoCollageViewController\n"
                      "wait-for-title \"TOTAL : 00:03.0\"\nwait 2\n" +
                      kOneSecondOn + "tap \"START HERE\"\nwait 1\n" + kOneSecondOn + "tap \"END HERE\"\nwait 1\n"
                      "expect \"TOTAL : 00:01.0\"\n"
                      "tap \"Save\"\nwait-for FreeCollage/VideoCollageViewController\nwait 1\n"
                      "expect \"Hi\"\n"
                      // The clip's lookup chosen in its Filter panel.
                      "tap \"Cell 2\"\nwait 1\ntap \"Filter\"\nwait 1\ntap \"BRIGHT\"\nwait 1\ntap \"B2\"\nwait 1\n"
                      "tap \"Filter Done\"\nwait 1\n"
                      // The photo changed for the picked clip.
                      "tap \"Cell 1\"\nwait 1\ntap \"Change\"\nwait 2\n"
                      "pick " + picked.string() + "\nwait-for FreeCollage/VideoCollageViewController\nwait 3\n"
                      "expect \"Hi\"\n"
                      "tap \"Save\"\nwait-for Comman/ShareViewController\nwait 1\nwait-for-title \"Instagram\"\n");
    ASSERT_EQ(first.status, 0) << first.errors;

    // The movie lasts the longest kept range: the picked clip's 1.5 s, not the trimmed 1 s or the clip's 3 s.
    auto made = container(1) / "Documents" / "adsas.mov";
    ASSERT_TRUE(fs::exists(made)) << first.errors;
    EXPECT_NEAR(velta::chaintest::probeDuration(made), 1.5, 1.5 / 30);

    auto saved = storedDrafts(1);
    ASSERT_EQ(saved.size(), 1u) << first.errors;
    ASSERT_TRUE(saved[0]->draftCollage);
    const auto& collage = *saved[0]->draftCollage;
    ASSERT_EQ(collage.arrayPhotos.size(), 2u);
    ASSERT_EQ(collage.arrayText.size(), 1u);
    EXPECT_EQ(collage.arrayText[0]->text, "Hi");
    EXPECT_NEAR(collage.arrayPhotos[1]->videoLength, 1, 1.0 / 30);
    EXPECT_EQ(collage.arrayPhotos[1]->strFilterLUTPath.value_or(""), kLookup);

    fs::copy(container(1), container(2), fs::copy_options::recursive);
    ASSERT_TRUE(fs::remove(picked));  // the draft must not need the library's file
    // The container has been through the start-up: the app opens at home.
    auto second = walk({"--grant-photo-access"}, "wait-for Home/HomeSelectionViewController\nwait 1\n"
                       "tap \"Drafts\"\nwait-for Projects/ProjectsViewController\nwait 1\n"
                       "tap \"Draft 1\"\nwait-for FreeCollage/VideoCollageViewController\nwait-for-title \"Play\"\nwait 1\n"
                       "expect \"Hi\"\nexpect \"Cell 1\" \"Cell 2\"\n"
                       "tap \"Back\"\nwait 1\ntap \"Save Project\"\nwait 2\n");
    ASSERT_EQ(second.status, 0) << second.errors;

    auto again = storedDrafts(2);
    ASSERT_EQ(again.size(), 1u);
    ASSERT_TRUE(again[0]->draftCollage);
    const auto& reopened = *again[0]->draftCollage;
    ASSERT_EQ(reopened.arrayPhotos.size(), 2u);
    ASSERT_EQ(reopened.arrayText.size(), 1u);
    EXPECT_EQ(reopened.arrayText[0]->text, "Hi");
    const auto& changed = *reopened.arrayPhotos[0];
    ASSERT_TRUE(changed.strVideoPath) << "the picked clip is a clip cell";
    auto folder = container(2) / "Documents" / "DRAFT" / again[0]->draftName.value_or("");
    EXPECT_TRUE(fs::is_regular_file(folder / *changed.strVideoPath));
    EXPECT_NEAR(changed.videoLength, 1.5, 1.5 / 30);
    EXPECT_EQ(reopened.arrayPhotos[1]->strFilterLUTPath.value_or(""), kLookup);
    EXPECT_NEAR(reopened.arrayPhotos[1]->videoLength, 1, 1.0 / 30);
}

}  // namespace
