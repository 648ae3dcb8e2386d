/*
 * Checks that changes to a photo library are carried out as a whole or not at all. A change is
 * described in a callback: creation requests hand out placeholders, whose identifiers link items
 * to albums within the same change and find them again afterwards. The tests then compare what the
 * library fetches with what lies in the folders on disk. A shared helper performs the usual save
 * of one picture or movie, with or without an album, while the failure tests write out their own
 * changes.
 */
#include <gtest/gtest.h>

#include "platform/foundation/FileUtil.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/media/Asset.h"
#include "platform/photos/ImageRequestOptions.h"
#include "tests/platform/photos/PhotosFixture.h"

namespace photostest {
namespace {

namespace fs = std::filesystem;
using photos::LibraryChanges;
using photos::ObjectPlaceholder;

// The title doubles as the name of the album's folder below pictures().
constexpr const char* kAlbum = "Ridud Uvudar";

// Every regular file under `root`, relative.
std::vector<std::string> filesUnder(const fs::path& root) {
    std::vector<std::string> out;
    std::error_code ec;
    // Uses the error-code forms, so a missing root gives an empty list instead of an exception,
    // and an error on the way ends the walk.
    for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file()) out.push_back(it->path().lexically_relative(root).generic_string());
    // Directory order is unspecified; without sorting, two listings of the same files could
    // compare unequal.
    std::sort(out.begin(), out.end());
    return out;
}

class LibraryChangesTest : public PhotosTest {
protected:
    // Saves `image` or the movie at `movie` into `album` ("" for none) as the
    // app does: one change that creates the album when missing and the item.
    bool save(photos::PhotoLibrary& library, graphics::ImagePtr image, const fs::path& movie, const std::string& album,
              std::string* assetId, std::string* albumId, std::string* error) {
        // The identifiers are filled in while the change is being described, so they can be set
        // even when the change then fails. The returned value and error tell the outcome.
        return library.performChangesAndWait(
            [&](LibraryChanges& changes) {
                // A null image selects the movie path. The references returned by the requests are
                // used only inside this callback.
                auto& item = image ? changes.creationRequestForAssetFromImage(image)
                                   : changes.creationRequestForAssetFromVideo(movie);
                *assetId = item.placeholderForCreatedAsset().localIdentifier;
                // Without an album the item stays loose and albumId is left untouched.
                if (album.empty()) return;
                auto& a = changes.creationRequestForAssetCollectionWithTitle(album);
                a.addAssets({item.placeholderForCreatedAsset()});
                *albumId = a.placeholderForCreatedAssetCollection().localIdentifier;
            },
            error);
    }
};

TEST_F(LibraryChangesTest, SavesAPictureIntoANewAlbumAndFindsItByItsPlaceholder) {
    auto library = openLibrary();
    auto picture = graphics::Image::filled(120, 80, graphics::Color::rgba(1, 0, 0));
    std::string assetId, albumId, error;
    ASSERT_TRUE(save(*library, picture, {}, kAlbum, &assetId, &albumId, &error)) << error;

    auto album = library->fetchAlbumWithTitle(kAlbum);
    ASSERT_NE(album, nullptr);
    // The identifier given out by the placeholder during the change must be the album's lasting
    // one.
    EXPECT_EQ(album->localIdentifier, albumId);
    EXPECT_EQ(album->estimatedAssetCount, 1);
    // A second library object looks the item up, so the identifier has to hold beyond the object
    // that made the change.
    auto found = openLibrary()->fetchAssetsWithLocalIdentifiers({assetId});
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->albumTitle, kAlbum);
    EXPECT_EQ(found[0]->filePath.parent_path(), pictures() / kAlbum);
    auto decoded = graphics::ImageCodec::decodeFile(found[0]->filePath);
    ASSERT_TRUE(decoded) << decoded.error;
    auto bytes = foundation::readFile(found[0]->filePath);
    ASSERT_TRUE(bytes);
    // The format is judged from the file's bytes, not from its name: an opaque picture is stored
    // as JPEG.
    EXPECT_EQ(graphics::ImageCodec::sniff(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()),
              graphics::ImageFormat::JPEG);
    EXPECT_EQ(decoded.image->pixelWidth(), 120);
    EXPECT_GT(decoded.image->colorAt(60, 40).r, 0.9);

    // The second save finds the album by its title and keeps its identifier.
    std::string secondAsset, secondAlbum;
    // The helper asks to create the album again under the same title. This must give the existing
    // one: same identifier, still one album, now with two items.
    ASSERT_TRUE(save(*library, picture, {}, kAlbum, &secondAsset, &secondAlbum, &error)) << error;
    EXPECT_EQ(secondAlbum, albumId);
    EXPECT_EQ(library->fetchAssetCollectionsWithType(photos::CollectionType::Album).size(), 1u);
    EXPECT_EQ(library->fetchAlbumWithTitle(kAlbum)->estimatedAssetCount, 2);

    // Editing starts from the saved file.
    std::optional<photos::ContentEditingInput> input;
    // Kept apart from input, so that an answer without a value ends the wait at once and fails the
    // check that follows.
    bool answered = false;
    library->requestContentEditingInput(*found[0], [&](auto in, const foundation::UserInfo&) {
        input = in;
        answered = true;
    });
    ASSERT_TRUE(waitFor([&] { return answered; }));
    ASSERT_TRUE(input);
    EXPECT_EQ(input->fullSizeImageURL, found[0]->filePath);
}

TEST_F(LibraryChangesTest, APictureWithTransparencyIsKeptAsPng) {
    auto library = openLibrary();
    // JPEG cannot hold transparency, so the half-transparent colour has to be stored in another
    // format. The alpha read back may differ slightly because 0.5 has no exact 8-bit value: 128 /
    // 255 is about 0.502.
    auto picture = graphics::Image::filled(20, 20, graphics::Color::rgba(0, 0, 1, 0.5));
    std::string assetId, albumId, error;
    ASSERT_TRUE(save(*library, picture, {}, "", &assetId, &albumId, &error)) << error;
    auto found = library->fetchAssetsWithLocalIdentifiers({assetId});
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->filePath.parent_path(), pictures());
    auto decoded = graphics::ImageCodec::decodeFile(found[0]->filePath);
    ASSERT_TRUE(decoded);
    EXPECT_NEAR(decoded.image->colorAt(5, 5).a, 0.5, 0.02);
}

TEST_F(LibraryChangesTest, SavesMoviesIntoTheAlbumOrTheVideosFolder) {
    auto library = openLibrary();
    auto movie = writeMovie(tempDir_ / "outside" / "export.mov", 64, 48, 15);
    std::string inAlbum, albumId, loose, none, error;
    ASSERT_TRUE(save(*library, nullptr, movie, kAlbum, &inAlbum, &albumId, &error)) << error;
    ASSERT_TRUE(save(*library, nullptr, movie, "", &loose, &none, &error)) << error;

    // The result follows the order of the requested identifiers, so index 0 is the album's movie
    // and index 1 the loose one. Movies in an album lie below pictures(), loose ones in videos().
    auto found = library->fetchAssetsWithLocalIdentifiers({inAlbum, loose});
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0]->filePath.parent_path(), pictures() / kAlbum);
    EXPECT_EQ(found[1]->filePath.parent_path(), videos());
    for (const auto& a : found) {
        EXPECT_TRUE(a->isVideo());
        EXPECT_NEAR(a->duration, 0.5, 0.05);
        auto opened = media::Asset::open(a->filePath.string());
        ASSERT_TRUE(opened);
        EXPECT_TRUE(opened->hasVideoTrack());
    }
    EXPECT_TRUE(fs::exists(movie));  // the source is copied, never moved
}

TEST_F(LibraryChangesTest, FailedChangesReportFailureAndLeaveNothingBehind) {
    auto movie = writeMovie(tempDir_ / "outside" / "ok.mov");
    // This file exists but cannot be read as a movie, whereas the table's missing.mov is never
    // created, so both kinds of failure are covered.
    ASSERT_TRUE(foundation::writeFileAtomically(tempDir_ / "outside" / "bad.mov", "not a movie at all"));
    auto picture = graphics::Image::filled(10, 10, graphics::Color::rgba(0, 1, 0));
    // An empty movie path means the row uses its image, even when that is null, as in the "no
    // picture" row. arrange prepares whatever must be on disk before the change.
    struct Case {
        const char* name;
        std::function<void()> arrange;
        graphics::ImagePtr image;
        fs::path movie;
        std::string album;
    } cases[] = {
        {"album folder blocked by a file",
         [&] { ASSERT_TRUE(foundation::writeFileAtomically(pictures() / kAlbum, "in the way")); }, picture, {}, kAlbum},
        {"movie that is not a movie", [] {}, nullptr, tempDir_ / "outside" / "bad.mov", kAlbum},
        {"movie that does not exist", [] {}, nullptr, tempDir_ / "outside" / "missing.mov", ""},
        {"album title that leaves the folder", [] {}, picture, {}, "../escape"},
        {"album title with a slash", [] {}, picture, {}, "a/b"},
        {"no picture", [] {}, graphics::ImagePtr(), {}, kAlbum},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both folders start empty for each row; otherwise the file that blocks the album folder
        // in the first row would also block the later rows with the same title.
        fs::remove_all(pictures());
        fs::remove_all(videos());
        fs::create_directories(pictures());
        fs::create_directories(videos());
        c.arrange();
        // Taken after arrange, so a file that the row itself put in place appears in both
        // listings.
        auto before = filesUnder(tempDir_.path());
        auto library = openLibrary();
        size_t assetsBefore = library->fetchAssets().size();

        // -1 stands for "not finished". The completion stores the error text before it sets
        // result, so the text is ready when the wait ends.
        std::atomic<int> result{-1};
        std::string error;
        library->performChanges(
            [&](LibraryChanges& changes) {
                auto& item = c.movie.empty() ? changes.creationRequestForAssetFromImage(c.image)
                                             : changes.creationRequestForAssetFromVideo(c.movie);
                if (!c.album.empty())
                    changes.creationRequestForAssetCollectionWithTitle(c.album).addAssets(
                        {item.placeholderForCreatedAsset()});
            },
            [&](bool ok, const std::string& why) {
                error = why;
                result = ok ? 1 : 0;
            });
        ASSERT_TRUE(waitFor([&] { return result != -1; }));
        EXPECT_EQ(result, 0);
        EXPECT_FALSE(error.empty());
        // The index file may change; nothing else may appear.
        auto after = filesUnder(tempDir_.path());
        // Paths are relative to the temporary folder, and find() == 0 means "starts with". The
        // same filter is applied to both listings so that only files outside the container are
        // compared.
        std::erase_if(after, [](const std::string& f) { return f.find("container/") == 0; });
        std::erase_if(before, [](const std::string& f) { return f.find("container/") == 0; });
        EXPECT_EQ(after, before);
        // The listings hold regular files only, so an empty folder created through "../escape"
        // would not show up in them and needs its own check.
        EXPECT_FALSE(fs::exists(tempDir_ / "escape"));
        EXPECT_EQ(library->fetchAssets().size(), assetsBefore);
        // The album must not appear in the library either, even where the item and not the title
        // was at fault.
        EXPECT_EQ(library->fetchAlbumWithTitle(c.album), nullptr);
    }
    EXPECT_TRUE(fs::exists(movie));
}

TEST_F(LibraryChangesTest, OneFailingItemUndoesTheWholeChange) {
    auto library = openLibrary();
    auto picture = graphics::Image::filled(10, 10, graphics::Color::rgba(0, 1, 0));
    std::string error;
    bool ok = library->performChangesAndWait(
        [&](LibraryChanges& changes) {
            // The valid picture and the missing movie are in one change, so the picture must be
            // undone too.
            auto& album = changes.creationRequestForAssetCollectionWithTitle(kAlbum);
            auto& good = changes.creationRequestForAssetFromImage(picture);
            auto& bad = changes.creationRequestForAssetFromVideo(tempDir_ / "missing.mov");
            album.addAssets({good.placeholderForCreatedAsset(), bad.placeholderForCreatedAsset()});
        },
        &error);
    EXPECT_FALSE(ok);
    // The album's folder has to go as well, not just the files in it.
    EXPECT_FALSE(fs::exists(pictures() / kAlbum));
    EXPECT_TRUE(library->fetchAssets().empty());
}

TEST_F(LibraryChangesTest, FetchesDuringAChangeDoNotTakeTheNewItemsIdentifiers) {
    auto library = openLibrary();
    auto movie = writeMovie(tempDir_ / "outside" / "clip.mov", 64, 48, 30);
    std::vector<std::string> ids;
    std::atomic<int> result{-1};
    // The test does not run the main loop while it waits, so it relies on the completion being
    // called without it. ids is filled inside the change and read only after result has left -1.
    library->performChanges(
        [&](LibraryChanges& changes) {
            auto& album = changes.creationRequestForAssetCollectionWithTitle(kAlbum);
            for (int i = 0; i < 4; ++i) {
                // The third item is a movie and the other three are pictures, so both ways of
                // writing a file run while the library is being scanned.
                auto& item = i == 2 ? changes.creationRequestForAssetFromVideo(movie)
                                    : changes.creationRequestForAssetFromImage(
                                          graphics::Image::filled(300, 200, graphics::Color::rgba(0, 0, 1)));
                ids.push_back(item.placeholderForCreatedAsset().localIdentifier);
                album.addAssets({item.placeholderForCreatedAsset()});
            }
        },
        [&](bool ok, const std::string&) { result = ok ? 1 : 0; });
    while (result == -1) library->fetchAssets();  // rescans while the change writes
    ASSERT_EQ(result, 1);
    // If a scan in the middle of the change gave a new file another identifier, this lookup would
    // come up short or the total below would not be four.
    EXPECT_EQ(library->fetchAssetsWithLocalIdentifiers(ids).size(), 4u);
    EXPECT_EQ(library->fetchAssets().size(), 4u);
}

TEST_F(LibraryChangesTest, SmartAlbumsCannotBeChanged) {
    auto library = openLibrary();
    auto smart = library->fetchAssetCollectionsWithType(photos::CollectionType::SmartAlbum);
    ASSERT_FALSE(smart.empty());
    library->performChangesAndWait([&](LibraryChanges& changes) {
        // The request for a smart album is null, so code that may be handed one has to check
        // before adding assets.
        EXPECT_EQ(changes.changeRequestForAssetCollection(*smart[0]), nullptr);
    });
}

TEST_F(LibraryChangesTest, AddsToAnExistingAlbumFetchedBeforehand) {
    // The folder is made directly on disk before the library opens, and must be found as an album
    // without any change having created it.
    fs::create_directories(pictures() / "Trips");
    auto library = openLibrary();
    auto trips = library->fetchAlbumWithTitle("Trips");
    ASSERT_NE(trips, nullptr);
    std::string id, error;
    ASSERT_TRUE(library->performChangesAndWait(
        [&](LibraryChanges& changes) {
            auto& item = changes.creationRequestForAssetFromImage(graphics::Image::filled(8, 8, graphics::Color::black()));
            id = item.placeholderForCreatedAsset().localIdentifier;
            // Takes the collection fetched earlier instead of a title. It is an ordinary album, so
            // the returned pointer is used without a null check.
            changes.changeRequestForAssetCollection(*trips)->addAssets({item.placeholderForCreatedAsset()});
        },
        &error))
        << error;
    // The collection object fetched before the change can still be used to list what was added
    // later.
    EXPECT_EQ(library->fetchAssetsInAssetCollection(*trips).size(), 1u);
    EXPECT_EQ(library->fetchAssetsWithLocalIdentifiers({id})[0]->albumTitle, "Trips");
}

}  // namespace
}  // namespace photostest
