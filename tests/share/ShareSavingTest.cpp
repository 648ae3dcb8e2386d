// Saving the share screen's picture to the album "Ridud Uvudar": by the
// Save target, automatically, at load for a camera picture, and when the
// library refuses the save.

#include <fstream>

#include "platform/foundation/FileUtil.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/media/SampleMovie.h"
#include "platform/ui/Label.h"
#include "tests/share/ShareScreenTest.h"

namespace velta::sharetest {
namespace {

// blockAlbum has to run after SetUp, which creates pictures_, and before the first save, which
// would make the real album folder. With the file in place albumFiles() returns an empty list,
// because a file cannot be iterated as a folder.
class ShareSavingTest : public ShareScreenTest {
protected:
    // A file where the album's folder would go: the library cannot make the
    // album, so every save fails.
    void blockAlbum() { std::ofstream(pictures_ / ShareViewController::kAlbumName) << "not a folder"; }
};

TEST_F(ShareSavingTest, SaveWritesAJpegIntoTheAlbumAndShowsSaved) {
    setAutoSave(false);
    // The extra step runs after pushPicture has set its 64 by 48 default, so this picture replaces
    // it. Width and height differ, so a swapped or default size would show in the decoded file.
    auto screen = pushPicture([](ShareViewController& s) { s.videoThumbImage = picture(300, 200); });
    ASSERT_TRUE(screen);
    settle(0.5);
    EXPECT_TRUE(albumFiles().empty()) << "nothing is saved before Save with AutoSave off";
    EXPECT_EQ(screen->saveRowTitle(), "Save");

    tapTarget("Save");
    settle(1.5);
    auto files = albumFiles();
    ASSERT_EQ(files.size(), 1u);
    auto decoded = graphics::ImageCodec::decodeFile(files[0]);
    ASSERT_TRUE(decoded.image) << decoded.error;
    // An unreadable file becomes an empty string, which fails the format check below instead of
    // ending the test with an exception.
    auto bytes = foundation::readFile(files[0]).value_or("");
    // A successful decode does not tell which format was written, so the format is read from the
    // file's own bytes.
    EXPECT_EQ(graphics::ImageCodec::sniff(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()),
              graphics::ImageFormat::JPEG);
    EXPECT_EQ(decoded.image->pixelWidth(), 300);
    EXPECT_EQ(decoded.image->pixelHeight(), 200);
    EXPECT_EQ(screen->saveRowTitle(), "Saved");
    EXPECT_NE(driver_->findByTitle("Saved"), nullptr) << "the Save row shows Saved";
    ASSERT_TRUE(screen->libraryURL);
    EXPECT_TRUE(fs::exists(*screen->libraryURL));
    EXPECT_FALSE(screen->finalLocalIdentifier.empty());
    EXPECT_TRUE(screen->finalAsset);
    EXPECT_EQ(analyticsNames(), std::vector<std::string>{"Image Save"});
    EXPECT_TRUE(screen->lblSaved->isHidden()) << "the saved notice belongs to the automatic save";

    // Every further tap saves another copy.
    tapTarget("Saved");
    settle(1.5);
    // Two files mean the second save got a file of its own and did not overwrite the first.
    EXPECT_EQ(albumFiles().size(), 2u);
}

TEST_F(ShareSavingTest, SaveRowAnimatesThroughSavingOnlyAfterTheLibraryAnswered) {
    setAutoSave(false);
    auto screen = pushPicture();
    ASSERT_TRUE(screen);
    tapTarget("Save");
    // settle() is avoided here because it also advances the virtual clock and would run the row's
    // steps. Waiting for the background work and then running the loop lets the library answer
    // while the clock stands still.
    foundation::waitForBackgroundIdle();
    loop().runUntil([&] { return screen->finalAsset != nullptr; }, 5);
    ASSERT_TRUE(screen->finalAsset);
    EXPECT_EQ(screen->saveRowTitle(), "Save") << "nothing changes before the first step";
    // Each time is added to the one before, so the titles change by 0.25 s, 0.45 s and 0.65 s
    // after the library's answer.
    const std::pair<double, const char*> steps[] = {{0.25, "Saving."}, {0.2, "Saving.."}, {0.2, "Saved"}};
    for (auto [seconds, title] : steps) {
        driver_->advance(seconds);
        EXPECT_EQ(screen->saveRowTitle(), title);
    }
}

TEST_F(ShareSavingTest, FinishedMovieIsSavedAndHandedOffAsAMovie) {
    auto movie = tempDir_ / "finished.mov";
    media::SampleMovie sample;
    std::string error;
    ASSERT_TRUE(sample.write(movie.string(), &error)) << error;
    installApps({"whatsapp"});
    auto screen = push([&](ShareViewController& s) {
        s.videoThumbImage = picture();
        s.finalVideoURL = movie;
        // Without this flag an automatic save could add a second file and a second event, and the
        // exact counts below would no longer speak for the tapped Save alone.
        s.shouldStopAutoSave = true;
    });
    ASSERT_TRUE(screen);
    tapTarget("Save");
    settle(1.5);
    auto files = albumFiles();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(fs::file_size(files[0]), fs::file_size(movie));
    EXPECT_EQ(screen->libraryURL, movie) << "a movie's save result is the movie passed in";
    EXPECT_EQ(screen->saveRowTitle(), "Saved");

    tapTarget("WhatsApp");
    auto handoffs = sys::DocumentHandoff::handoffs();
    ASSERT_EQ(handoffs.size(), 1u);
    // The hand-off names the movie passed in, not the copy in the album.
    EXPECT_EQ(handoffs[0].source, movie);
    EXPECT_EQ(handoffs[0].typeIdentifier, "net.whatsapp.movie");
    EXPECT_EQ(analyticsNames(), (std::vector<std::string>{"Video Save", "Video Share To WhatsApp"}));

    // The frame at a whole second, as the tool exports put it into the preview.
    auto frame = ShareViewController::generateThumbImage(movie, 1);
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->pixelWidth(), sample.width);
    // The centre pixel is compared with the colour the sample gives for second 1, so a frame taken
    // from another time can be told apart where the colours differ. The tolerance of 0.1 per
    // channel means an exact match is not required.
    auto colour = frame->colorAt(sample.width / 2, sample.height / 2);
    auto expected = sample.colorAt(1.0);
    EXPECT_NEAR(colour.r, expected.r, 0.1);
    EXPECT_NEAR(colour.g, expected.g, 0.1);
    EXPECT_NEAR(colour.b, expected.b, 0.1);
    EXPECT_FALSE(ShareViewController::generateThumbImage(tempDir_ / "missing.mov", 0));
}

// One row of the table below: the settings going in, then what the album, the Save row and the
// notice must show. The rows are filled by position, so the order of the three bools matters.
struct AutoSaveCase {
    // Becomes the test's name suffix, so it must be unique and hold only letters, digits or
    // underscores.
    const char* name;
    bool autoSave, shouldStop, selfie;
    size_t files;         // in the album after the screen loaded
    const char* rowTitle;
    bool notice;
};

class ShareAutoSaveTest : public ShareScreenTest, public ::testing::WithParamInterface<AutoSaveCase> {};

TEST_P(ShareAutoSaveTest, SavesOnceWhenTheSettingsAllow) {
    const auto& c = GetParam();
    setAutoSave(c.autoSave);
    auto screen = pushPicture([&](ShareViewController& s) {
        s.shouldStopAutoSave = c.shouldStop;
        s.isSelfieImage = c.selfie;
    });
    ASSERT_TRUE(screen);
    // Two seconds reach well past the 0.25 s wait before the automatic save, so a second, unwanted
    // save would have time to appear in the count.
    settle(2);
    EXPECT_EQ(albumFiles().size(), c.files);
    EXPECT_EQ(screen->saveRowTitle(), c.rowTitle);
    EXPECT_EQ(!screen->lblSaved->isHidden(), c.notice);
    if (c.files) {
        EXPECT_TRUE(screen->libraryURL && screen->finalAsset);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShareAutoSaveTest,
    ::testing::Values(AutoSaveCase{"On", true, false, false, 1, "Saved", true},
                      AutoSaveCase{"Off", false, false, false, 0, "Save", false},
                      AutoSaveCase{"PresenterStopsIt", true, true, false, 0, "Save", false},
                      // A camera picture is saved once, when the screen loads.
                      AutoSaveCase{"CameraPicture", true, false, true, 1, "Save", false},
                      AutoSaveCase{"CameraPictureAutoSaveOff", false, false, true, 1, "Save", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShareSavingTest, AutoSaveDoesNothingOnceTheScreenIsGone) {
    setAutoSave(true);
    {
        // The test's only pointer to the screen ends with this block, so once it is popped nothing
        // in the test keeps it alive while its delayed work is still pending.
        auto screen = pushPicture();
        ASSERT_TRUE(screen);
        nav_->popViewController(false);
    }
    settle(0.1);  // the result-ready step runs; the 0.25 s save is queued
    settle(2);
    EXPECT_TRUE(albumFiles().empty());

    // Popped but still held elsewhere: the screen has left, nothing is saved.
    auto held = pushPicture();
    ASSERT_TRUE(held);
    // With the 0.01 s spent in push() the clock stands at 0.06 s, so the screen is popped before
    // the 0.25 s wait for the save can end.
    driver_->advance(0.05);
    nav_->popViewController(false);
    settle(2);
    EXPECT_TRUE(albumFiles().empty());
    EXPECT_FALSE(held->libraryURL);
}

TEST_F(ShareSavingTest, FailedSaveShowsAFailureAndKeepsSave) {
    blockAlbum();
    setAutoSave(false);
    // Instagram counts as installed, so the last check fails to open it because of the save and
    // not because of the installed-app check.
    installApps({"instagram"});
    auto screen = pushPicture();
    ASSERT_TRUE(screen);
    tapTarget("Save");
    foundation::waitForBackgroundIdle();
    // Stops as soon as the toast is up and leaves the virtual clock alone, so the toast is read
    // before any time passes for it.
    loop().runUntil([] { return ui::Toast::isVisible(); }, 5);
    EXPECT_EQ(ui::Toast::text(), ShareViewController::kSaveFailed);
    // Goes past the 0.65 s a successful save needs to reach "Saved", so a late change of the row
    // would be caught.
    settle(1.5);
    EXPECT_EQ(screen->saveRowTitle(), "Save");
    EXPECT_EQ(driver_->findByTitle("Saved"), nullptr);
    EXPECT_NE(driver_->findByTitle("Save"), nullptr);
    EXPECT_FALSE(screen->libraryURL);
    EXPECT_TRUE(screen->finalLocalIdentifier.empty());
    EXPECT_FALSE(screen->finalAsset);

    // Instagram, which saves first, goes no further.
    tapTarget("Instagram");
    settle(1.5);
    EXPECT_TRUE(openedURLs().empty());
}

TEST_F(ShareSavingTest, FailedAutomaticSaveNeverShowsTheNotice) {
    blockAlbum();
    setAutoSave(true);
    auto screen = pushPicture();
    ASSERT_TRUE(screen);
    // Each round moves the clock by about 0.1 s and looks again, twenty times over 2 s. A single
    // settle(2) would see only the end state and miss a notice that came and went.
    for (int i = 0; i < 20; ++i) {
        settle(0.1);
        ASSERT_TRUE(screen->lblSaved->isHidden()) << "the notice showed before the save answered";
        ASSERT_NE(screen->saveRowTitle(), "Saved");
    }
    EXPECT_EQ(ui::Toast::text(), ShareViewController::kSaveFailed);
    EXPECT_FALSE(screen->libraryURL);
}

}  // namespace
}  // namespace velta::sharetest
