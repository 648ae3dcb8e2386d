/*
 * Tests a photo library, a picture header reader, a user-folder parser and the photo access gate,
 * mostly with real files in temporary folders. The library tests start from four files with fixed
 * modification times, open a library over them, change the disk or the marks, and check what the
 * next fetch returns. Several open a second library over the same index file, so identifiers and
 * marks have to survive in that index and not just in memory. The header tests patch encoded bytes
 * by hand, and the access tests follow callbacks between the main loop and a background thread.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <thread>

#include "platform/foundation/FileUtil.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/photos/Authorization.h"
#include "platform/photos/PictureInfo.h"
#include "tests/platform/photos/PhotosFixture.h"
#include "tests/support/TempDir.h"

namespace photostest {
namespace {

namespace fs = std::filesystem;
using photos::AssetMark;
using photos::CollectionSubtype;
using photos::CollectionType;
using photos::MediaType;

// Reduces assets to their identifiers in fetch order, so one vector comparison checks both
// membership and order, also between assets of different libraries.
std::vector<std::string> identifiers(const std::vector<photos::AssetPtr>& assets) {
    std::vector<std::string> out;
    for (const auto& a : assets) out.push_back(a->localIdentifier);
    return out;
}

// Keeps the last path component and drops the folder, so Holidays/beach.JPG compares as
// "beach.JPG" with its upper-case extension intact.
std::vector<std::string> names(const std::vector<photos::AssetPtr>& assets) {
    std::vector<std::string> out;
    for (const auto& a : assets) out.push_back(a->filePath.filename().string());
    return out;
}

// Seeds the library tests with two JPEGs, a PNG and a movie. The expected totals of 4 in the tests
// below rest on this set, so adding a file here means changing them too.
class PhotoLibraryTest : public PhotosTest {
protected:
    void SetUp() override {
        // The base set-up creates the folders and points the shared library at them, so it has to
        // run before files are written.
        PhotosTest::SetUp();
        // The times are set after writing, because writing stamps the file with the current time.
        // Steps of 1000 seconds give an unambiguous order: old.jpg, mid.png, beach.JPG, clip.mov.
        setModificationTime(writeJpeg(pictures() / "old.jpg", 200, 100), 1600000000);
        setModificationTime(writePng(pictures() / "mid.png", 50, 80), 1600001000);
        setModificationTime(writeJpeg(pictures() / "Holidays" / "beach.JPG", 30, 20), 1600002000);
        // 15 frames at 30 a second make the half second of duration that the first test expects.
        setModificationTime(writeMovie(videos() / "clip.mov", 64, 48, 15), 1600003000);
    }
};

TEST_F(PhotoLibraryTest, IndexesPicturesAndMoviesWithTheirSizesDurationsAndDates) {
    auto library = openLibrary();
    auto all = library->fetchAssets(photos::FetchOptions::newestFirst());
    // An ASSERT, because the checks below index all[0] to all[3] and rely on this order.
    ASSERT_EQ(names(all), (std::vector<std::string>{"clip.mov", "beach.JPG", "mid.png", "old.jpg"}));
    EXPECT_EQ(all[0]->mediaType, MediaType::Video);
    // The tolerance of 0.05 s is more than one frame (1/30 s), so a container that counts the last
    // frame differently still passes.
    EXPECT_NEAR(all[0]->duration, 0.5, 0.05);
    EXPECT_EQ(all[0]->pixelWidth, 64);
    EXPECT_EQ(all[0]->pixelHeight, 48);
    EXPECT_EQ(all[1]->albumTitle, "Holidays");
    EXPECT_EQ(all[2]->mediaType, MediaType::Image);
    EXPECT_EQ(all[2]->pixelWidth, 50);
    EXPECT_EQ(all[2]->pixelHeight, 80);
    // The encoded JPEG gets no date of its own in the fixture, so the expected creation date is
    // the modification time given in SetUp.
    EXPECT_EQ(all[3]->creationDate, foundation::Date::fromUnixTime(1600000000));
    EXPECT_TRUE(all[3]->locallyAvailable);

    auto videosOnly = library->fetchAssetsWithMediaType(MediaType::Video);
    EXPECT_EQ(names(videosOnly), (std::vector<std::string>{"clip.mov"}));
    // No options are passed here, and the expected order is oldest first, the reverse of the
    // newestFirst() fetch above.
    auto oldestFirst = library->fetchAssetsWithMediaType(MediaType::Image);
    EXPECT_EQ(names(oldestFirst), (std::vector<std::string>{"old.jpg", "mid.png", "beach.JPG"}));
}

TEST_F(PhotoLibraryTest, IdentifiersStayTheSameAcrossLibrariesOverOneContainer) {
    // Two separate library objects are opened one after the other over the same folders and index
    // file, so equal lists mean the identifiers do not depend on the object that handed them out.
    auto first = identifiers(openLibrary()->fetchAssets());
    auto second = identifiers(openLibrary()->fetchAssets());
    ASSERT_EQ(first.size(), 4u);
    EXPECT_EQ(first, second);
    // Equal lists alone would also pass if two files shared an identifier, so each one must occur
    // exactly once.
    for (const auto& id : first) EXPECT_EQ(std::count(first.begin(), first.end(), id), 1) << id;

    // The result follows the order of the request, not the date order, and an unknown identifier
    // is dropped without leaving a null: three are asked for, two come back as first[2], first[0].
    auto found = openLibrary()->fetchAssetsWithLocalIdentifiers({first[2], "unknown/L0/001", first[0]});
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0]->localIdentifier, first[2]);
    EXPECT_EQ(found[1]->localIdentifier, first[0]);
}

TEST_F(PhotoLibraryTest, NoticesNewChangedAndRemovedFilesOnTheNextFetch) {
    auto library = openLibrary();
    auto before = library->fetchAssets();
    // Looks an asset up by file name and, despite its name, returns the asset itself, or nullptr
    // when no file of that name is listed.
    auto idOf = [](const std::vector<photos::AssetPtr>& list, const std::string& name) -> photos::AssetPtr {
        for (const auto& a : list)
            if (a->filePath.filename() == name) return a;
        return nullptr;
    };
    // The identifiers are copied out as strings before the disk changes, so the later comparisons
    // hold even if a fetch were to update the same asset objects.
    std::string oldId = idOf(before, "old.jpg")->localIdentifier;
    std::string midId = idOf(before, "mid.png")->localIdentifier;

    writeJpeg(pictures() / "new.jpg", 10, 10);
    fs::remove(pictures() / "mid.png");
    writeJpeg(pictures() / "old.jpg", 120, 90);  // rewritten: new size, same file
    // Gives the rewritten file a fixed time 500 seconds after its first one, so the change shows
    // in the modification time as well as in the picture size.
    setModificationTime(pictures() / "old.jpg", 1600000500);

    auto after = library->fetchAssets();
    // One file was removed and one added, so the count is 4 as before and proves little alone; the
    // lookups by name below tell the cases apart.
    ASSERT_EQ(after.size(), 4u);
    EXPECT_EQ(idOf(after, "mid.png"), nullptr);
    ASSERT_NE(idOf(after, "new.jpg"), nullptr);
    auto old = idOf(after, "old.jpg");
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(old->localIdentifier, oldId);
    EXPECT_EQ(old->pixelWidth, 120);
    EXPECT_EQ(old->pixelHeight, 90);
    EXPECT_TRUE(library->fetchAssetsWithLocalIdentifiers({midId}).empty());
    // The identifier of a removed file must not pass to a newcomer, or a stored reference to
    // mid.png would silently open new.jpg.
    EXPECT_NE(idOf(after, "new.jpg")->localIdentifier, midId);
}

TEST_F(PhotoLibraryTest, SkipsUnreadableHiddenAndForeignFiles) {
    ASSERT_TRUE(foundation::writeFileAtomically(pictures() / "broken.jpg", "not a picture"));
    writeJpeg(pictures() / ".hidden.jpg", 10, 10);
    // The file name itself has no leading dot; its folder does. The name check in the loop below
    // would miss it, so the count of 4 is what proves hidden folders are skipped.
    writeJpeg(pictures() / ".thumbnails" / "t.jpg", 10, 10);
    ASSERT_TRUE(foundation::writeFileAtomically(pictures() / "notes.txt", "text"));
    ASSERT_TRUE(foundation::writeFileAtomically(videos() / "broken.mov", "not a movie"));
    auto all = openLibrary()->fetchAssets();
    EXPECT_EQ(all.size(), 4u);
    // A position of 0 would mean that the name starts with a dot. Names with a dot further on,
    // such as "old.jpg" at 3, pass.
    for (const auto& a : all) EXPECT_NE(a->filePath.filename().string().find_first_of('.'), 0u);
}

TEST_F(PhotoLibraryTest, UserAlbumsAreFoldersInPicturesWithCounts) {
    // An empty folder still counts as an album, with a count of 0. Holidays gets a movie beside
    // beach.JPG, so its count of 2 covers both media types.
    fs::create_directories(pictures() / "Empty");
    writeMovie(pictures() / "Holidays" / "waves.mov");
    auto library = openLibrary();
    auto albums = library->fetchAssetCollectionsWithType(CollectionType::Album);
    ASSERT_EQ(albums.size(), 2u);
    EXPECT_EQ(albums[0]->localizedTitle, "Empty");
    EXPECT_EQ(albums[0]->estimatedAssetCount, 0);
    EXPECT_EQ(albums[1]->localizedTitle, "Holidays");
    EXPECT_EQ(albums[1]->estimatedAssetCount, 2);
    EXPECT_EQ(albums[1]->subtype, CollectionSubtype::AlbumRegular);

    auto holidays = library->fetchAlbumWithTitle("Holidays");
    ASSERT_NE(holidays, nullptr);
    EXPECT_EQ(holidays->localIdentifier, albums[1]->localIdentifier);
    // The media type in the options narrows the same album from two assets to the one picture.
    EXPECT_EQ(names(library->fetchAssetsInAssetCollection(*holidays, {MediaType::Image})),
              (std::vector<std::string>{"beach.JPG"}));
    EXPECT_EQ(library->fetchAlbumWithTitle("Nope"), nullptr);
    // A freshly opened library must resolve the album identifier too, so it cannot be something
    // private to the first library object.
    auto byId = openLibrary()->fetchAssetCollectionsWithLocalIdentifiers({holidays->localIdentifier});
    ASSERT_EQ(byId.size(), 1u);
    EXPECT_EQ(byId[0]->localizedTitle, "Holidays");

    // Albums follow the disk: once the folder is gone, the library that is already open lists one
    // album on its next fetch.
    fs::remove_all(pictures() / "Empty");
    EXPECT_EQ(library->fetchAssetCollectionsWithType(CollectionType::Album).size(), 1u);
}

TEST_F(PhotoLibraryTest, SmartAlbumsExistWhenEmptyAndFollowTheMarks) {
    auto library = openLibrary();
    auto smart = library->fetchAssetCollectionsWithType(CollectionType::SmartAlbum);
    std::vector<int> subtypes;
    std::vector<int> counts;
    for (const auto& c : smart) subtypes.push_back(int(c->subtype)), counts.push_back(c->estimatedAssetCount);
    // Comparing whole vectors pins the order of the smart albums as well as their numeric
    // subtypes. The four empty ones must still be listed, each with a count of 0.
    EXPECT_EQ(subtypes, (std::vector<int>{209, 202, 203, 210, 208, 204}));
    EXPECT_EQ(counts, (std::vector<int>{4, 1, 0, 0, 0, 0}));

    auto all = library->fetchAssets();
    // Without options the oldest asset comes first, so all[0] is a picture and all[3] the movie;
    // the ASSERT below guards the second assumption.
    std::string picture = all[0]->localIdentifier, movie = all[3]->localIdentifier;
    ASSERT_EQ(all[3]->mediaType, MediaType::Video);
    struct Case {
        AssetMark mark;
        std::string id;
        CollectionSubtype album;
    } cases[] = {
        {AssetMark::Favorite, picture, CollectionSubtype::SmartAlbumFavorites},
        {AssetMark::Selfie, picture, CollectionSubtype::SmartAlbumSelfPortraits},
        {AssetMark::SlowMotion, movie, CollectionSubtype::SmartAlbumSlomoVideos},
        {AssetMark::TimeLapse, movie, CollectionSubtype::SmartAlbumTimelapses},
    };
    // The marks pile up over the rounds, as nothing clears them. Each case looks at a different
    // album, so the expected count stays 1 throughout.
    for (const auto& c : cases) {
        ASSERT_TRUE(library->setMark(c.id, c.mark));
        // A second library over the same index sees the mark after a rescan.
        auto found = openLibrary()->fetchAssetCollectionsWithType(CollectionType::SmartAlbum, c.album);
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0]->estimatedAssetCount, 1) << int(c.album);
        // The collection comes from the second library but is passed to the first, which must
        // accept it and give back exactly the marked asset.
        EXPECT_EQ(identifiers(library->fetchAssetsInAssetCollection(*found[0])), std::vector<std::string>{c.id});
    }
    // Marking an unknown identifier reports failure by returning false.
    EXPECT_FALSE(library->setMark("unknown/L0/001", AssetMark::Favorite));
    auto favourite = library->fetchAssetsWithLocalIdentifiers({picture});
    // The picture was marked in two separate rounds, so both flags being set shows that a later
    // mark does not replace an earlier one.
    EXPECT_TRUE(favourite[0]->favorite);
    EXPECT_TRUE(favourite[0]->selfie);
}

TEST_F(PhotoLibraryTest, SharedLibraryFollowsTheConfiguredFolders) {
    // The folders come from the fixture's set-up, which must have run before this call. The last
    // check compares pointers: a repeated call returns the same object.
    auto shared = photos::PhotoLibrary::shared();
    EXPECT_EQ(shared->folders().pictures, pictures());
    EXPECT_EQ(shared->fetchAssets().size(), 4u);
    EXPECT_EQ(photos::PhotoLibrary::shared(), shared);
}

// ---- Picture headers.

std::vector<uint8_t> withExif(std::vector<uint8_t> jpeg, int orientation, const char* date) {
    // Little-endian TIFF: IFD0 {orientation, Exif IFD pointer}, Exif IFD {DateTimeOriginal}.
    std::vector<uint8_t> t = {'I', 'I', 42, 0, 8, 0, 0, 0};
    // Appends the low byte first, as the "II" header promises. The caller's date must have 20
    // readable bytes: 19 characters and the closing NUL.
    auto u16 = [&](int v) { t.push_back(uint8_t(v)), t.push_back(uint8_t(v >> 8)); };
    auto u32 = [&](uint32_t v) { u16(int(v & 0xFFFF)), u16(int(v >> 16)); };
    // IFD0 starts at offset 8 and takes 2 bytes for the count, 2 x 12 for the entries and 4 for
    // the next-IFD offset, ending at 38, where the Exif IFD begins. Adding an entry shifts the
    // fixed offsets 38 and 56 by 12.
    u16(2);
    // A 16-bit value sits in the first half of the 4-byte value field, so two zero bytes pad the
    // entry to 12.
    u16(0x0112), u16(3), u32(1), u16(orientation), u16(0);
    u16(0x8769), u16(4), u32(1), u32(38);
    u32(0);
    u16(1);  // Exif IFD at 38
    // Twenty bytes do not fit in the value field, so it holds an offset instead: 38 + 2 + 12 + 4 =
    // 56.
    u16(0x9003), u16(2), u32(20), u32(56);
    u32(0);
    for (int i = 0; i < 20; ++i) t.push_back(uint8_t(date[i]));  // at 56
    std::vector<uint8_t> app1 = {0xFF, 0xE1, 0, 0, 'E', 'x', 'i', 'f', 0, 0};
    app1.insert(app1.end(), t.begin(), t.end());
    // A JPEG segment length counts its own two bytes but not the marker. With 76 bytes of TIFF
    // data the segment is 86 bytes long and the length 84, stored high byte first, unlike the TIFF
    // data.
    size_t length = app1.size() - 2;
    app1[2] = uint8_t(length >> 8), app1[3] = uint8_t(length);
    // The segment goes right behind the two-byte start-of-image marker, which must stay first.
    jpeg.insert(jpeg.begin() + 2, app1.begin(), app1.end());
    return jpeg;
}

TEST(PictureInfoTest, ReadsSizesOrientationAndDateFromHeaders) {
    auto image = graphics::Image::filled(40, 30, graphics::Color::rgba(1, 1, 0));
    auto jpeg = graphics::ImageCodec::encodeJPEG(*image, 0.8).bytes;
    auto png = graphics::ImageCodec::encodePNG(*image).bytes;
    auto turned = withExif(jpeg, 6, "2021:06:15 10:30:00");
    auto badDate = withExif(jpeg, 1, "2021:13:45 99:30:00");
    ASSERT_TRUE(graphics::ImageCodec::decode(turned));  // still a valid JPEG

    const char* savedTz = std::getenv("TZ");
    // Copied into a string, because the pointer from getenv may no longer be valid once setenv
    // changes the variable.
    std::string saved = savedTz ? savedTz : "";
    // The date in the header carries no time zone and is read as local time, so the zone is fixed
    // to make 10:30:00 on 15 June 2021 equal 1623753000.
    setenv("TZ", "UTC", 1);
    tzset();
    // Orientation 6 is a quarter turn, so the 40x30 picture is expected as 30x40. Month 13 and
    // hour 99 cost the picture its date but not its size, while cut-off or foreign data gives no
    // result at all.
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        bool readable;
        int width, height, orientation;
        std::optional<double> unixDate;
    } cases[] = {
        {"jpeg", jpeg, true, 40, 30, 1, std::nullopt},
        {"png", png, true, 40, 30, 1, std::nullopt},
        {"jpeg turned a quarter with a date", turned, true, 30, 40, 6, 1623753000.0},
        {"impossible date", badDate, true, 40, 30, 1, std::nullopt},
        {"truncated jpeg", std::vector<uint8_t>(jpeg.begin(), jpeg.begin() + 20), false, 0, 0, 0, std::nullopt},
        {"text", {'h', 'e', 'l', 'l', 'o'}, false, 0, 0, 0, std::nullopt},
    };
    for (const auto& c : cases) {
        auto info = photos::PictureInfo::fromBytes(c.bytes.data(), c.bytes.size());
        ASSERT_EQ(info.has_value(), c.readable) << c.name;
        if (!info) continue;
        EXPECT_EQ(info->pixelWidth, c.width) << c.name;
        EXPECT_EQ(info->pixelHeight, c.height) << c.name;
        EXPECT_EQ(info->orientation, c.orientation) << c.name;
        ASSERT_EQ(info->dateTimeOriginal.has_value(), c.unixDate.has_value()) << c.name;
        if (c.unixDate) {
            EXPECT_EQ(info->dateTimeOriginal->unixTime(), *c.unixDate) << c.name;
        }
    }
    // An unset TZ and an empty one mean different things to tzset, so a variable that was absent
    // is removed, not set to "".
    if (savedTz) {
        setenv("TZ", saved.c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    tzset();
}

TEST(PictureInfoTest, FindsTheFrameHeaderBehindLargeSegmentsInAFile) {
    testsupport::TempDir dir;
    auto image = graphics::Image::filled(40, 30, graphics::Color::rgba(1, 1, 0));
    auto jpeg = graphics::ImageCodec::encodeJPEG(*image, 0.8).bytes;
    for (int copies : {0, 2, 20}) {  // nothing, 120 KB, 1.2 MB of application data before the frame
        auto bytes = jpeg;
        // Each round inserts 60004 bytes at the front: the marker and the 60002 its length field
        // claims (0xEA62). Twenty rounds push the frame header more than 1,200,000 bytes into the
        // file, so reading a fixed-size start of the file would miss it.
        for (int i = 0; i < copies; ++i) {
            std::vector<uint8_t> segment = {0xFF, 0xE2, 0xEA, 0x62};  // length 60002
            segment.resize(60004, 0x55);
            bytes.insert(bytes.begin() + 2, segment.begin(), segment.end());
        }
        auto path = dir / ("big" + std::to_string(copies) + ".jpg");
        ASSERT_TRUE(foundation::writeFileAtomically(path, std::string(bytes.begin(), bytes.end())));
        auto info = photos::PictureInfo::fromFile(path);
        ASSERT_TRUE(info) << copies;
        EXPECT_EQ(info->pixelWidth, 40) << copies;
        EXPECT_EQ(info->pixelHeight, 30) << copies;
    }
    EXPECT_FALSE(photos::PictureInfo::fromFile(dir / "missing.jpg"));
}

TEST(LibraryFoldersTest, ReadsUserDirectoriesFromTheXdgFile) {
    // The first entry shares a prefix with the wanted key and precedes it, so a loose match would
    // return the wrong folder. A relative path and a missing key both give an empty result, and
    // $HOME becomes the home folder passed in.
    const char* text =
        "# comment\n"
        "XDG_PICTURESX_DIR=\"$HOME/wrong\"\n"
        "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n"
        "XDG_VIDEOS_DIR=\"/media/films\"\n"
        "XDG_MUSIC_DIR=\"relative\"\n";
    struct Case {
        const char* key;
        std::string expected;
    } cases[] = {
        {"XDG_PICTURES_DIR", "/home/ann/Bilder"},
        {"XDG_VIDEOS_DIR", "/media/films"},
        {"XDG_MUSIC_DIR", ""},
        {"XDG_DESKTOP_DIR", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(photos::LibraryFolders::userDirFromText(text, c.key, "/home/ann"), c.expected) << c.key;
}

// ---- Access.

class AuthorizationTest : public PhotosTest {};

TEST_F(AuthorizationTest, AsksOnceAndAnswersOnABackgroundQueue) {
    int asked = 0;
    photos::Authorization::setPrompter([&](photos::Authorization::Callback answer) {
        ++asked;
        EXPECT_TRUE(loop().isMainThread());
        answer(photos::AuthorizationStatus::Authorized);
    });
    EXPECT_EQ(photos::Authorization::status(), photos::AuthorizationStatus::NotDetermined);
    std::atomic<int> answers{0};
    // Starts as true so that only an answer from another thread can make the later check pass.
    std::atomic<bool> onMain{true};
    std::atomic<int> status{-1};
    auto request = [&] {
        photos::Authorization::requestAuthorization([&](photos::AuthorizationStatus s) {
            onMain = loop().isMainThread();
            status = int(s);
            // Incremented last: the test waits on this counter, so onMain and status are already
            // stored when the wait ends.
            ++answers;
        });
    };
    request();
    // The wait has to pump the main loop, because the prompter is expected to run there; a plain
    // blocking wait would keep the question from being asked.
    ASSERT_TRUE(waitFor([&] { return answers == 1; }));
    EXPECT_FALSE(onMain);
    EXPECT_EQ(status, int(photos::AuthorizationStatus::Authorized));
    EXPECT_EQ(photos::Authorization::status(), photos::AuthorizationStatus::Authorized);
    // The second request still gets its callback, but the answer comes from the stored decision,
    // so the prompter count stays at 1.
    request();
    ASSERT_TRUE(waitFor([&] { return answers == 2; }));
    EXPECT_EQ(asked, 1);
}

TEST_F(AuthorizationTest, WithoutAWindowToAskInAccessIsDeniedButNotRemembered) {
    // -1 marks "no answer yet"; the wait below relies on it being no status value.
    std::atomic<int> status{-1};
    photos::Authorization::requestAuthorization([&](photos::AuthorizationStatus s) { status = int(s); });
    ASSERT_TRUE(waitFor([&] { return status != -1; }));
    EXPECT_EQ(status, int(photos::AuthorizationStatus::Denied));
    // The denial goes to the caller but is not stored, so a later request can still ask once there
    // is a prompter.
    EXPECT_EQ(photos::Authorization::status(), photos::AuthorizationStatus::NotDetermined);

    ASSERT_TRUE(photos::Authorization::setStatus(photos::AuthorizationStatus::Restricted));
    EXPECT_EQ(photos::Authorization::status(), photos::AuthorizationStatus::Restricted);
    // A damaged file counts as no decision. The Restricted status set just before must not linger,
    // so the status has to come from the file and not from a cached value.
    ASSERT_TRUE(foundation::writeFileAtomically(container().library() / "PhotoLibrary" / "Authorization.json", "{bad"));
    EXPECT_EQ(photos::Authorization::status(), photos::AuthorizationStatus::NotDetermined);
}

}  // namespace
}  // namespace photostest
