// Reading the song catalogue and the top-songs feed: what an answer must be
// to count, and the names, ids and addresses that never reach a file path
// or a request.

#include <gtest/gtest.h>

#include <fstream>

#include "editors/videotools/SongCatalogue.h"
#include "editors/videotools/SongDownload.h"
#include "platform/foundation/Json.h"
#include "tests/support/AppTest.h"

namespace velta::songtest {
namespace {

using foundation::Json;

// Feeds hand-built JSON to the catalogue and feed parsers and compares the records, paths and
// addresses that come out; no server takes part. The small builders make well-formed entries, and
// tests spoil one thing at a time or mix bad entries with a good one. A broken catalogue envelope
// gives no catalogue at all, a broken feed gives an empty list, and a bad entry inside a sound
// envelope is dropped while its neighbours stay. One test also writes to the music folder, because
// a record's starting progress depends on what is there.
std::string catalogueText(const Json& songs, const std::string& url = "http://127.0.0.1:1/velta/content/songs/") {
    return Json{{"Url", url}, {"Category", Json::array({Json{{"name", "Happy"}, {"songs", songs}}})}}.dump();
}

Json song(const std::string& id, const std::string& fileName) {
    return {{"id", id}, {"name", "Song " + id}, {"fileName", fileName}};
}

class SongCatalogueTest : public testsupport::AppTest {};

TEST_F(SongCatalogueTest, ASongBecomesARecordWithItsAddressAndCategory) {
    auto catalogue = songs::parseCatalogue(catalogueText(Json::array({song("7", "Happy_One.m4a")})));
    ASSERT_TRUE(catalogue);
    EXPECT_EQ(catalogue->musicURL, "http://127.0.0.1:1/velta/content/songs/");
    ASSERT_EQ(catalogue->categories.size(), 1u);
    ASSERT_EQ(catalogue->categories[0].songs->size(), 1u);
    const auto& record = *catalogue->categories[0].songs->front();
    EXPECT_EQ(record.strId, "7");
    EXPECT_EQ(record.strDisplayName, "Song 7");
    // The description is the name of the category the song was listed under, not a field of the
    // song.
    EXPECT_EQ(record.strDescription, "Happy");
    EXPECT_EQ(record.strName, "Happy_One.m4a");
    // The address is the catalogue's Url with the file name put straight after it, so the Url's
    // closing slash matters.
    EXPECT_EQ(record.strUrl, "http://127.0.0.1:1/velta/content/songs/Happy_One.m4a");
    EXPECT_EQ(record.progress, 0.0f);
}

TEST_F(SongCatalogueTest, ASongAlreadyInTheMusicFolderStartsDownloaded) {
    std::filesystem::create_directories(songs::musicFolder());
    // One byte is enough: the file's presence counts, not whether it can be played. The temporary
    // stream closes at the end of the statement, so the file exists before parsing starts.
    std::ofstream(songs::musicFolder() / "Here.m4a") << "x";
    auto catalogue = songs::parseCatalogue(catalogueText(Json::array({song("1", "Here.m4a"), song("2", "Away.m4a")})));
    ASSERT_TRUE(catalogue);
    const auto& list = *catalogue->categories[0].songs;
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]->progress, 1.0f);
    EXPECT_EQ(list[1]->progress, 0.0f);
}

TEST_F(SongCatalogueTest, AnswersThatAreNoCatalogueGiveNothing) {
    const std::pair<const char*, std::string> cases[] = {
        {"not JSON", "<html>busy</html>"},
        {"a list", "[1, 2]"},
        {"no Url", Json{{"Category", Json::array()}}.dump()},
        {"Url not text", Json{{"Url", 5}, {"Category", Json::array()}}.dump()},
        {"no Category", Json{{"Url", "http://127.0.0.1/"}}.dump()},
        {"Category not a list", Json{{"Url", "http://127.0.0.1/"}, {"Category", "Happy"}}.dump()},
        {"file address", catalogueText(Json::array(), "file:///etc/")},
        {"ftp address", catalogueText(Json::array(), "ftp://127.0.0.1/songs/")},
    };
    for (const auto& [what, text] : cases) EXPECT_FALSE(songs::parseCatalogue(text)) << what;
    // Separates an empty song list, which is valid, from the missing or mistyped parts above.
    EXPECT_TRUE(songs::parseCatalogue(catalogueText(Json::array()))) << "an empty catalogue is still one";
}

TEST_F(SongCatalogueTest, FileNamesThatAreNotOnePathComponentAreLeftOut) {
    // Covers climbing out, a subfolder, the parent itself, a hidden file, an empty name and a
    // backslash, which some systems treat as a separator.
    const char* hostile[] = {"../escape.m4a", "a/b.m4a", "..", ".hidden.m4a", "", "back\\slash.m4a"};
    Json list = Json::array({song("1", "Good.m4a")});
    for (const char* name : hostile) list.push_back(song("9", name));
    // An entry without the fileName key must be skipped like the bad names and not spoil the whole
    // catalogue.
    list.push_back(Json{{"id", "10"}, {"name", "no file name"}});
    auto catalogue = songs::parseCatalogue(catalogueText(list));
    ASSERT_TRUE(catalogue);
    ASSERT_EQ(catalogue->categories[0].songs->size(), 1u);
    EXPECT_EQ(catalogue->categories[0].songs->front()->strName, "Good.m4a");
}

// The order of the two links matters: the first becomes the record's store address and the second
// its preview address. The id is passed as Json so that a test can also give one that is not text.
Json feedEntry(const Json& id, const std::string& name) {
    return {{"id", {{"attributes", {{"im:id", id}}}}},
            {"im:name", {{"label", name}}},
            {"im:image", Json::array({Json{{"label", "http://127.0.0.1/art.png"}}})},
            {"link", Json::array({Json{{"attributes", {{"href", "https://store.invalid/song"}}}},
                                  Json{{"attributes", {{"href", "http://127.0.0.1/preview.m4a"}}}}})}};
}

TEST_F(SongCatalogueTest, FeedEntriesNeedANumericId) {
    Json entries = Json::array({feedEntry("1001", "Good")});
    // The last case is the number 7: the id must be text made of digits, so even a real number is
    // turned down.
    for (const Json& id : {Json("../1"), Json("12a"), Json(""), Json("1/2"), Json(7)})
        entries.push_back(feedEntry(id, "Bad"));
    auto list = songs::parseTopSongs(Json{{"feed", {{"entry", entries}}}}.dump());
    ASSERT_EQ(list.size(), 1u);
    const auto& record = *list[0];
    EXPECT_EQ(record.strId, "1001");
    EXPECT_EQ(record.strDisplayName, "Good");
    EXPECT_EQ(record.strDescription, "Trending");
    EXPECT_EQ(record.strThumbImageUrl, "http://127.0.0.1/art.png");
    EXPECT_EQ(record.strUrl, "http://127.0.0.1/preview.m4a");
    EXPECT_EQ(record.strPrice, "https://store.invalid/song");
    // The preview's file name is built from the id, which is why the id may hold nothing but
    // digits.
    EXPECT_EQ(songs::previewFile(record), songs::trendingFolder() / "1001.m4a");

    // A record made by hand has not been through the parser, so previewFile has to check the id
    // itself.
    StickerClass hostile;
    hostile.strId = "../../x";
    EXPECT_FALSE(songs::previewFile(hostile));
    for (const char* text : {"not json", "{}", R"({"feed": {}})", R"({"feed": {"entry": 3}})"})
        EXPECT_TRUE(songs::parseTopSongs(text).empty()) << text;
}

TEST_F(SongCatalogueTest, TheFeedAddressNamesTheCountryInLowerCase) {
    // The base works with or without its closing slash. An empty country, or one that is no
    // country code such as "../x", falls back to us.
    const struct {
        const char* base;
        const char* country;
        const char* address;
    } cases[] = {
        {"https://feed.invalid/", "GB", "https://feed.invalid/gb/rss/topsongs/limit=100/json"},
        {"https://feed.invalid", "de", "https://feed.invalid/de/rss/topsongs/limit=100/json"},
        {"https://feed.invalid/", "", "https://feed.invalid/us/rss/topsongs/limit=100/json"},
        {"https://feed.invalid/", "../x", "https://feed.invalid/us/rss/topsongs/limit=100/json"},
    };
    for (const auto& c : cases) EXPECT_EQ(songs::topSongsAddress(c.base, c.country), c.address) << c.country;
}

TEST_F(SongCatalogueTest, SongAddressesAreEscapedOnce) {
    // A valid escape such as %20 is kept, while the % in "100%.m4a" has no two hex digits after it
    // and becomes %25. Bytes outside ASCII are escaped one by one, so the two bytes of an accented
    // e give %C3%A9.
    const std::pair<const char*, const char*> cases[] = {
        {"http://h/songs/My Song.m4a", "http://h/songs/My%20Song.m4a"},
        {"http://h/songs/My%20Song.m4a", "http://h/songs/My%20Song.m4a"},
        {"http://h/songs/100%.m4a", "http://h/songs/100%25.m4a"},
        {"http://h/songs/\xC3\xA9t\xC3\xA9.m4a", "http://h/songs/%C3%A9t%C3%A9.m4a"},
    };
    for (const auto& [raw, sent] : cases) EXPECT_EQ(songs::escapedAddress(raw), sent) << raw;
}

}  // namespace
}  // namespace velta::songtest
