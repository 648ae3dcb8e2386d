// The media picker driven by a finger over a real temporary photo library:
// its albums, its kinds of media, single and multiple picks, and items that
// must be downloaded first.

#include <regex>

#include "app/AppDelegate.h"
#include "input/VideoCollectionViewCell.h"
#include "platform/foundation/Container.h"
#include "platform/photos/Authorization.h"
#include "platform/photos/PhotoLibrary.h"
#include "tests/input/PickerFixture.h"

namespace pickertest {
namespace {

using velta::TavorinMediaPickerController;

// Gives each test the same small library: a photo, a photo in a Trips subfolder and a movie. The
// rising numbers 1000, 2000 and 3000 fix their age, so the grid, newest first, reads v.mov, t.jpg,
// a.jpg.
class MediaPickerTest : public PickerTest {
protected:
    void SetUp() override {
        PickerTest::SetUp();
        photoA = writeJpeg(pictures() / "a.jpg", 1000);
        photoT = writeJpeg(pictures() / "Trips" / "t.jpg", 2000);
        movie = writeMovie(videos() / "v.mov", 3000);
    }
    // Reads the number badge on a file's cell. "?" means that no video cell was found, and an
    // empty string means that the file is not picked; the label is ignored while the badge is
    // hidden, since it may still hold an old number.
    std::string pickNumber(const fs::path& file) {
        auto cell = std::dynamic_pointer_cast<velta::VideoCollectionViewCell>(cellFor(file));
        if (!cell) return "?";
        return cell->viewSelected->isHidden() ? "" : cell->lblCount->text();
    }
    // A pick is answered either as a library asset or as a bare file, the latter for re-encoded
    // videos. The asset is tried first, so both forms compare as a path.
    static fs::path answeredFile(const velta::PickedMedia& media) {
        if (auto asset = velta::pickedAsset(media)) return asset->filePath;
        return velta::pickedFile(media);
    }

    fs::path photoA, photoT, movie;
};

TEST_F(MediaPickerTest, ListsTheSmartAlbumsThenTheUserAlbumsAndShowsTheChosenOne) {
    auto picker = showPicker();
    auto library = photos::PhotoLibrary::shared();
    std::vector<std::string> expected;
    // The order of these subtypes is the order the picker must list them in. A subtype for which
    // the library has no album adds no title, so the expected list follows the library instead of
    // assuming a fixed count.
    for (int subtype : {209, 203, 210, 208, 204})
        for (auto& album : library->fetchAssetCollectionsWithType(photos::CollectionType::SmartAlbum,
                                                                  photos::CollectionSubtype(subtype)))
            expected.push_back(album->localizedTitle);
    expected.push_back("Trips");
    std::vector<std::string> titles;
    for (auto& album : picker->arrayAlbums) titles.push_back(album->localizedTitle);
    EXPECT_EQ(titles, expected);
    EXPECT_EQ(gridLabels(), (std::vector<std::string>{"v.mov", "t.jpg", "a.jpg"}));  // newest first

    driver_->tap(picker->btnAlbum);
    pass(0.5);
    // The height of the album table tells whether it is open: above 0 after the button is tapped,
    // back to exactly 0 once a row is chosen.
    ASSERT_GT(picker->conTblAlbumsHeight, 0);
    auto row = driver_->findByTitle("Trips");
    ASSERT_TRUE(row);
    driver_->tap(row);
    pass(0.5);
    EXPECT_EQ(picker->conTblAlbumsHeight, 0);
    // The chosen row is kept in the app delegate, outside the picker, so it outlives this one.
    // Trips is the last title, hence size minus one.
    EXPECT_EQ(velta::AppDelegate::shared()->indexOfAlbumSelected, expected.size() - 1);
    EXPECT_EQ(picker->btnAlbum->title(), "Trips");
    EXPECT_EQ(gridLabels(), std::vector<std::string>{"t.jpg"});
}

TEST_F(MediaPickerTest, ARememberedAlbumRowBeyondTheListFallsBackToTheFirst) {
    // The row is set before the picker opens, because the picker takes up the remembered row while
    // loading. With 99 out of range it must show the first album and also write 0 back, so that
    // the stale number does not return.
    velta::AppDelegate::shared()->indexOfAlbumSelected = 99;
    auto picker = showPicker();
    EXPECT_EQ(velta::AppDelegate::shared()->indexOfAlbumSelected, 0u);
    EXPECT_EQ(picker->arrayVideos.size(), 3u);
}

TEST_F(MediaPickerTest, WithoutPhotoAccessTheListsStayEmpty) {
    // Access is withdrawn before the picker is shown, so its very first load already has to cope
    // with the refusal.
    ASSERT_TRUE(photos::Authorization::setStatus(photos::AuthorizationStatus::Denied));
    auto picker = showPicker();
    EXPECT_TRUE(picker->arrayAlbums.empty());
    EXPECT_EQ(picker->gridItemCount(), 0);
}

TEST_F(MediaPickerTest, TheMediaTypeChoosesTitlesFirstAlbumAndItems) {
    struct Case {
        int64_t mediaType;
        std::string title, done;
        photos::CollectionSubtype firstAlbum;
        std::vector<std::string> grid;
    } cases[] = {
        {0, "Media", "Done", photos::CollectionSubtype::SmartAlbumUserLibrary, {"v.mov", "t.jpg", "a.jpg"}},
        // Single photo picks begin with the free-photo search tile.
        {1, "Photos", "Done", photos::CollectionSubtype::SmartAlbumUserLibrary, {"Search", "t.jpg", "a.jpg"}},
        {2, "Videos", "Next", photos::CollectionSubtype::SmartAlbumVideos, {"v.mov"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mediaType);
        // The media type goes in through the callback and not on the returned picker, since
        // titles, albums and grid are checked as soon as showPicker() returns.
        auto picker = showPicker([&](TavorinMediaPickerController& p) { p.mediaType = c.mediaType; });
        EXPECT_EQ(picker->lblTitle->text(), c.title);
        EXPECT_EQ(picker->btnDone->title(), c.done);
        ASSERT_FALSE(picker->arrayAlbums.empty());
        EXPECT_EQ(picker->arrayAlbums.front()->subtype, c.firstAlbum);
        EXPECT_EQ(gridLabels(), c.grid);
    }
}

TEST_F(MediaPickerTest, TheSearchTileShowsOnlyForSinglePhotoPicksAndStaysInert) {
    struct Case {
        int64_t mediaType;
        uint64_t minimum, maximum;
        // A limit of 0 means none was set, and a pick counts as single while neither limit is
        // above 1. So 1, 1, 1 keeps the tile, while a maximum of 2 or a minimum of 2 alone removes
        // it; the other media types do not have it at all.
        bool tile;
    } cases[] = {{1, 0, 0, true}, {1, 1, 1, true}, {1, 0, 2, false}, {1, 2, 0, false}, {0, 0, 0, false}, {2, 0, 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mediaType << " " << c.minimum << " " << c.maximum);
        auto picker = showPicker([&](TavorinMediaPickerController& p) {
            p.mediaType = c.mediaType;
            p.minimumNoOfImages = c.minimum;
            p.maximumNoOfImages = c.maximum;
        });
        EXPECT_EQ(picker->shouldShowSearch, c.tile);
        if (!c.tile) continue;
        // With the tile shown, item 0 is the tile and the photos start at item 1, so code that
        // maps a grid position to a photo has to allow for that shift.
        driver_->tap(picker->collectionView->cellForItem({0, 0}));
        pass(0.5);
        EXPECT_EQ(delegate_->answerCount(), 0u);
        EXPECT_TRUE(picker->arraySelected.empty());
    }
}

TEST_F(MediaPickerTest, SinglePickAnswersAPhotoAtOnceAndDoneSendsNothing) {
    auto picker = showPicker();
    EXPECT_TRUE(picker->isSinglePickMode());
    EXPECT_FALSE(picker->btnDone->isEnabled());
    EXPECT_EQ(picker->conDoneBottom, TavorinMediaPickerController::kDoneHiddenBottom);  // out of view
    tapFile(photoA);
    // There is no waiting between the tap and this check: a local photo must be answered within
    // the tap itself, and it does not enter the selection.
    ASSERT_EQ(delegate_->single.size(), 1u);
    EXPECT_EQ(answeredFile(delegate_->single[0]), photoA);
    EXPECT_TRUE(picker->arraySelected.empty());
    // The button is disabled and out of view, so no finger could reach it. Calling the handler
    // directly shows that it sends nothing by itself when the selection is empty.
    picker->doneClick();
    pass(0.5);
    EXPECT_TRUE(delegate_->lists.empty());
}

TEST_F(MediaPickerTest, SinglePickReencodesAVideoBehindTheRingAndAnswersItsFile) {
    auto picker = showPicker();
    tapFile(movie);
    // The ring must be up right after the tap, while the export is still running; the answer comes
    // later, which is why the next step waits.
    EXPECT_FALSE(picker->viewProgress->isHidden());
    EXPECT_EQ(picker->lblProgress->text(), "Processing...");
    ASSERT_TRUE(waitUntil([&] { return delegate_->single.size() == 1; }));
    auto file = velta::pickedFile(delegate_->single[0]);
    EXPECT_EQ(file.parent_path(), foundation::Container::current().documents() / "VIDEOS");
    // The number in the name varies from run to run, so only its form is checked: one to three
    // digits, as in lowQuality-7.mov.
    EXPECT_TRUE(std::regex_match(file.filename().string(), std::regex("lowQuality-[0-9]{1,3}\\.mov")));
    EXPECT_TRUE(fs::exists(file));
    EXPECT_TRUE(picker->viewProgress->isHidden());
    // By the time the delegate has its answer the picker must have stopped its timer and let go of
    // the exporter, or it would still look busy.
    EXPECT_FALSE(picker->isProgressTimerRunning());
    EXPECT_FALSE(picker->exporter);
    // Not for editing, a local video also runs Done: with nothing picked it sends nothing.
    EXPECT_TRUE(delegate_->lists.empty());
}

TEST_F(MediaPickerTest, ADelegateThatDoesNotTakeSinglePicksGetsNoVideoExport) {
    delegate_->answersSingle = false;
    auto picker = showPicker();
    tapFile(movie);
    // Something that must not happen cannot be waited for, so a fixed time passes before the
    // checks.
    pass(1);
    EXPECT_TRUE(picker->viewProgress->isHidden());
    EXPECT_FALSE(picker->isExporting());
    EXPECT_EQ(delegate_->answerCount(), 0u);
}

TEST_F(MediaPickerTest, MultiplePicksAreNumberedLimitedRenumberedAndAnsweredInPickOrder) {
    // Written before the picker opens, so the photo is in the grid from the start and needs no
    // reload.
    auto photoB = writeJpeg(pictures() / "b.jpg", 500);
    auto picker = showPicker([](TavorinMediaPickerController& p) {
        p.maximumNoOfImages = 3;
        // Editing mode keeps the maximum of 3 in force; outside it a photo tap would lift the
        // limit and the fourth pick would go through.
        p.isForEdit = true;
    });
    EXPECT_FALSE(picker->isSinglePickMode());
    EXPECT_FALSE(picker->btnDone->isEnabled());
    tapFile(photoT);
    EXPECT_TRUE(picker->btnDone->isEnabled());
    tapFile(movie);
    tapFile(photoA);
    EXPECT_EQ(pickNumber(photoT), "1");
    EXPECT_EQ(pickNumber(movie), "2");
    EXPECT_EQ(pickNumber(photoA), "3");

    tapFile(photoB);  // a fourth
    // The refused tap is reported to the delegate once and leaves the selection as it was.
    EXPECT_EQ(delegate_->limits, 1);
    EXPECT_EQ(pickNumber(photoB), "");
    EXPECT_EQ(picker->arraySelected.size(), 3u);

    tapFile(photoT);  // removed: the later picks move up
    EXPECT_EQ(pickNumber(photoT), "");
    EXPECT_EQ(pickNumber(movie), "1");
    EXPECT_EQ(pickNumber(photoA), "2");
    tapFile(photoB);
    EXPECT_EQ(pickNumber(photoB), "3");
    EXPECT_EQ(delegate_->answerCount(), 0u);

    driver_->tap(picker->btnDone);
    ASSERT_TRUE(waitUntil([&] { return delegate_->lists.size() == 1; }));
    const auto& answer = delegate_->lists[0];
    ASSERT_EQ(answer.size(), 3u);
    // After the removal the order is movie, a.jpg, b.jpg, and the answer must follow it although
    // the movie has to be re-encoded first and the photos are ready at once.
    EXPECT_TRUE(velta::pickedFile(answer[0]).filename().string().starts_with("lowQuality-"));
    EXPECT_EQ(answeredFile(answer[1]), photoA);
    EXPECT_EQ(answeredFile(answer[2]), photoB);
    EXPECT_TRUE(picker->viewProgress->isHidden());
    EXPECT_EQ(picker->arraySelected.size(), 3u);  // the picker stays as it is until its presenter closes it
}

TEST_F(MediaPickerTest, APhotoTapNotForEditingLiftsTheMaximum) {
    auto picker = showPicker([](TavorinMediaPickerController& p) {
        p.minimumNoOfImages = 2;
        // The maximum is deliberately below the minimum. The first photo tap sets it to 0, meaning
        // no limit, so Done waits only for the minimum: off after one pick, on after two, and a
        // third is accepted.
        p.maximumNoOfImages = 1;
    });
    tapFile(photoA);
    EXPECT_EQ(picker->maximumNoOfImages, 0u);
    EXPECT_FALSE(picker->btnDone->isEnabled());
    tapFile(photoT);
    EXPECT_TRUE(picker->btnDone->isEnabled());
    auto photoB = writeJpeg(pictures() / "b.jpg", 500);
    // This photo arrived while the picker was open, so the grid must be reloaded before its cell
    // can be tapped. The two earlier picks have to survive the reload, which the count of 3
    // confirms.
    picker->reloadLibrary();
    tapFile(photoB);
    EXPECT_EQ(picker->arraySelected.size(), 3u);
    EXPECT_EQ(delegate_->limits, 0);
    driver_->tap(picker->btnDone);
    ASSERT_TRUE(waitUntil([&] { return delegate_->lists.size() == 1; }));
    EXPECT_EQ(delegate_->lists[0].size(), 3u);
}

TEST_F(MediaPickerTest, DismissesByItselfOnceTheSelectionIsValidWhenAskedTo) {
    showPicker([](TavorinMediaPickerController& p) {
        p.minimumNoOfImages = 2;
        p.maximumNoOfImages = 2;
        p.isForEdit = true;
        p.shouldDismissAutomatically = true;
    });
    // One pick is below the minimum of 2, so nothing may be sent yet. The second makes the
    // selection valid and sends the list without a tap on Done.
    tapFile(photoA);
    EXPECT_TRUE(delegate_->lists.empty());
    tapFile(photoT);
    ASSERT_TRUE(waitUntil([&] { return delegate_->lists.size() == 1; }));
    EXPECT_EQ(delegate_->lists[0].size(), 2u);
}

TEST_F(MediaPickerTest, AnItemStoredElsewhereIsDownloadedBeforeItCounts) {
    auto library = photos::PhotoLibrary::shared();
    for (const auto& file : {photoA, movie}) {
        SCOPED_TRACE(file);
        auto assets = library->fetchAssets();
        auto remote = std::find_if(assets.begin(), assets.end(), [&](auto& a) { return a->filePath == file; });
        ASSERT_NE(remote, assets.end());
        ASSERT_TRUE(library->setMark((*remote)->localIdentifier, photos::AssetMark::NotLocal));
        // The answer from the previous pass would otherwise remain and break the wait for exactly
        // one.
        delegate_->single.clear();
        auto picker = showPicker();
        tapFile(file);
        ASSERT_TRUE(waitUntil([&] { return delegate_->single.size() == 1; }));
        if (file == photoA)
            EXPECT_EQ(answeredFile(delegate_->single[0]), photoA);
        else  // the downloaded movie is then re-encoded
            EXPECT_TRUE(velta::pickedFile(delegate_->single[0]).filename().string().starts_with("lowQuality-"));
        EXPECT_TRUE(picker->viewProgress->isHidden());
    }
}

TEST_F(MediaPickerTest, BackAnswersCancelAndTheDurationReadsAsMinutesAndSeconds) {
    showPicker();
    driver_->tap(driver_->findByTitle("Back"));
    pass(0.3);
    EXPECT_EQ(delegate_->cancels, 1);
    struct Case {
        double seconds;
        const char* text;
    } cases[] = {{0, "00:00"}, {0.5, "00:00"}, {59.99, "00:59"}, {65.7, "01:05"}, {600, "10:00"}, {-3, "00:00"}};
    // Fractions are cut off, not rounded: 59.99 stays 00:59, and 65.7 is one minute and 5 seconds.
    // Negative times read as zero.
    for (const auto& c : cases)
        EXPECT_EQ(TavorinMediaPickerController::getFormatedTimeFromSecond(c.seconds), c.text) << c.seconds;
}

}  // namespace
}  // namespace pickertest
