// The store catalogue ("getStore"): how an answer becomes sections and pack
// records, and that only a well-formed answer replaces arrayStore and the
// "StoreCache" archive.

#include "store/StoreCatalogue.h"

#include "app/AppDelegate.h"
#include "store/StoreHomeLayout.h"
#include "tests/store/StoreTest.h"

namespace velta::storetest {
namespace {

using foundation::Json;
using Answer = testsupport::TestHttpServer::Answer;

// Builds the well-formed catalogue that the fetch tests share: a banner row, a pack row and a
// section of type 7 with no items. Values come mostly as text, as in "type": "102", but the second
// section's id is a number, so both forms pass through the parser.
Json sampleAnswer() {
    // The two banners differ in categoryType. The first, "1", leads to pack 101 and carries a
    // categoryUrl that must be ignored; the second, "101", has no categoryId, and its categoryUrl
    // is the value that must be kept.
    Json banner = {{"id", "1"}, {"name", "featured"}, {"moreTitle", ""}, {"type", "102"},
                   {"items", Json::array({{{"id", "b1"}, {"categoryId", "101"}, {"categoryType", "1"},
                                           {"categoryName", "Party Time"}, {"categoryDetail", "Stickers for parties"},
                                           {"categoryImage", "PARTY TIME_Full"}, {"categoryUrl", "https://x.example/"},
                                           {"suburl", "stickers"}, {"count", "12"}},
                                          {{"id", "b9"}, {"categoryId", ""}, {"categoryType", "101"},
                                           {"categoryName", "Site"}, {"categoryUrl", "https://velta.example/news"},
                                           {"categoryImage", "site"}, {"suburl", "web"}}})}};
    // Three packs go in and two records are expected, since "../escape" must be dropped. The
    // second pack's isGIF of "1" selects a different full picture address from the first pack's
    // "0".
    Json stickers = {{"id", 2}, {"name", "stickers"}, {"moreTitle", "see all"}, {"type", "1"},
                     {"items", Json::array({{{"id", "101"}, {"categoryName", "PARTY TIME"}, {"displayName", "Party Time"},
                                             {"description", "about"}, {"count", "12"}, {"isColor", "1"},
                                             {"isGIF", "0"}, {"type", "1"}, {"suburl", "stickers"}},
                                            {{"id", "104"}, {"categoryName", "GIF MOOD"}, {"displayName", "Gif Mood"},
                                             {"isGIF", "1"}, {"isColor", "1"}, {"type", "1"}, {"suburl", "stickers"}},
                                            {{"id", "666"}, {"categoryName", "../escape"}, {"type", "1"},
                                             {"suburl", "stickers"}}})}};
    Json odd = {{"id", "7"}, {"name", "later"}, {"type", "7"}, {"items", Json::array()}};
    return {{"Status", "1"}, {"Url", "http://cdn.example/c/"}, {"Category", Json::array({banner, stickers, odd})}};
}

class StoreCatalogueTest : public StoreTest {
protected:
    // Sets the reply for the next fetch. The handler runs only when the request arrives, after
    // this method has returned, so it captures body and status by value.
    void answer(std::string body, int status = 200) {
        server_.onPost("/post/velta/api/getStore",
                       [body, status](const auto&) { return Answer{status, "application/json", body}; });
    }
    // Runs one fetch to its end by turning the loop until the callback has come. The result is
    // empty if it never comes, so a comparison with either true or false then fails instead of
    // taking silence for a refusal.
    std::optional<bool> fetch() {
        std::optional<bool> replaced;
        StoreCatalogue::fetch([&](bool ok) { replaced = ok; });
        EXPECT_TRUE(loop().runUntil([&] { return replaced.has_value(); }, 20));
        return replaced;
    }
    // Section names in catalogue order. A section without a name becomes "?", so it shows up as a
    // mismatch in the comparison.
    static std::vector<std::string> names(const StoreCatalogue::Sections& sections) {
        std::vector<std::string> out;
        for (const auto& s : sections) out.push_back(s->sectionName.value_or("?"));
        return out;
    }
    // The raw archive, for comparing the cache byte for byte. An absent entry gives nullopt, which
    // stays distinct from an entry that is present but empty.
    std::optional<std::string> cacheBytes() {
        auto bytes = defaults().dataForKey(StoreCatalogue::kCacheKey);
        if (!bytes) return std::nullopt;
        return std::string(bytes->begin(), bytes->end());
    }
};

// Follows one answer all the way: fetched into arrayStore, checked record by record, then cleared
// and read back from the archive the fetch wrote.
TEST_F(StoreCatalogueTest, AnswerBecomesSectionsWithBannerAndPackRecords) {
    answer(sampleAnswer().dump());
    ASSERT_EQ(fetch(), true);
    const auto& store = AppDelegate::shared()->arrayStore;
    ASSERT_TRUE(store);
    ASSERT_EQ(names(*store), (std::vector<std::string>{"featured", "stickers", "later"}));
    EXPECT_EQ((*store)[0]->sectionType, StoreItem::kBannerSection);
    EXPECT_EQ((*store)[1]->sectionId, 2);  // a number is read as well as text
    EXPECT_EQ((*store)[2]->sectionType, 7);

    // Banner items use other keys than packs: categoryId, categoryType, categoryName and
    // categoryDetail end up in the same record fields that a pack fills from its own keys.
    const auto& banner = *(*store)[0]->arrayItems.at(0);
    EXPECT_EQ(banner.strCategoryId, "101");
    EXPECT_EQ(banner.itemType, 1u);
    EXPECT_EQ(banner.strDisplayName, "Party Time");
    EXPECT_EQ(banner.strDescription, "Stickers for parties");
    EXPECT_EQ(banner.strImage, "http://cdn.example/c/stickers/PARTY TIME_Full.jpeg");
    EXPECT_FALSE(banner.strUrl) << "a pack banner's web address is not read";
    EXPECT_EQ((*store)[0]->arrayItems.at(1)->strUrl, "https://velta.example/news");

    // The pack whose name would leave its folder is left out.
    const auto& packs = (*store)[1]->arrayItems;
    // An ASSERT, because the lines below index packs[0] and packs[1] and would read past the end
    // of a shorter list.
    ASSERT_EQ(packs.size(), 2u);
    EXPECT_EQ(packs[0]->strName, "PARTY TIME");
    EXPECT_EQ(packs[0]->strDisplayName, "Party Time");
    EXPECT_EQ(packs[0]->strUrl, "http://cdn.example/c/stickers/PARTY TIME.zip");
    EXPECT_EQ(packs[0]->strImage, "http://cdn.example/c/stickers/PARTY TIME.jpeg");
    // The full picture is name + "_Full.jpeg" for isGIF "0" and name + "_Full_GIF.gif" for isGIF
    // "1".
    EXPECT_EQ(packs[0]->strThumbImageUrl, "http://cdn.example/c/stickers/PARTY TIME_Full.jpeg");
    EXPECT_EQ(packs[1]->strThumbImageUrl, "http://cdn.example/c/stickers/GIF MOOD_Full_GIF.gif");
    EXPECT_FLOAT_EQ(packs[0]->progress, 0);

    // The cache holds the same catalogue and gives it back on the next load.
    AppDelegate::shared()->arrayStore.reset();
    // The list was cleared just before, so what appears now can come only from the archive.
    // Checking strIsGif as well as the names shows that pack fields survive the round trip too.
    StoreCatalogue::loadCache();
    ASSERT_TRUE(AppDelegate::shared()->arrayStore);
    EXPECT_EQ(names(*AppDelegate::shared()->arrayStore), (std::vector<std::string>{"featured", "stickers", "later"}));
    EXPECT_EQ(AppDelegate::shared()->arrayStore->at(1)->arrayItems.at(1)->strIsGif, "1");
}

// Anything but a well-formed catalogue leaves the catalogue the editors use
// and its cache exactly as they were.
TEST_F(StoreCatalogueTest, AnAnswerThatIsNoCatalogueChangesNeitherListNorCache) {
    // A good answer first fills both list and cache; without it, "unchanged" would also hold for a
    // list and a cache that were never set.
    answer(sampleAnswer().dump());
    ASSERT_EQ(fetch(), true);
    const auto before = cacheBytes();
    ASSERT_TRUE(before);
    struct Case {
        const char* name;
        std::string body;
        int status;
    };
    // Each case breaks one thing. The first has a valid body, so only its status 500 can cause the
    // refusal; the later ones answer 200 and must be refused for what their body holds.
    const Case cases[] = {
        {"server error with a catalogue body", sampleAnswer().dump(), 500},
        {"not JSON", "<html>maintenance</html>", 200},
        {"not UTF-8", std::string("\xff\xfe{", 3), 200},
        {"an error object", R"({"Status": "0", "message": "down"})", 200},
        {"Category is no list", R"({"Url": "x", "Category": "none"})", 200},
        {"a list, not an object", R"([{"id": 1}])", 200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto kept = AppDelegate::shared()->arrayStore;
        answer(c.body, c.status);
        EXPECT_EQ(fetch(), false);
        ASSERT_TRUE(AppDelegate::shared()->arrayStore);
        EXPECT_EQ(names(*AppDelegate::shared()->arrayStore), names(*kept));
        // The elements are pointers, so equality means the same object: a section rebuilt with
        // equal contents would fail here.
        EXPECT_EQ(AppDelegate::shared()->arrayStore->at(1), kept->at(1)) << "the very records stay";
        EXPECT_EQ(cacheBytes(), before);
    }

    // No server at all.
    foundation::Settings::setForTesting(Json{{"backEnd", "http://127.0.0.1:1"}});
    // A failed connection must still reach the callback with false, and must leave the list and
    // cache from the first fetch in place.
    EXPECT_EQ(fetch(), false);
    EXPECT_EQ(names(*AppDelegate::shared()->arrayStore), (std::vector<std::string>{"featured", "stickers", "later"}));
    EXPECT_EQ(cacheBytes(), before);
}

// An empty Category list counts as a valid answer: it replaces the list and is archived, unlike
// the refused answers above.
TEST_F(StoreCatalogueTest, AnEmptyCatalogueIsACatalogueAndAnUnreadableCacheGivesNone) {
    answer(R"({"Url": "http://cdn.example/", "Category": []})");
    ASSERT_EQ(fetch(), true);
    ASSERT_TRUE(AppDelegate::shared()->arrayStore);
    EXPECT_TRUE(AppDelegate::shared()->arrayStore->empty());
    ASSERT_TRUE(cacheBytes());
    EXPECT_TRUE(StoreCatalogue::cachedSections().empty());

    // Four bytes that are no archive. Loading them must leave a list that is present but empty,
    // and must not touch the stored entry.
    defaults().setData(StoreCatalogue::kCacheKey, {'n', 'o', 'p', 'e'});
    StoreCatalogue::loadCache();
    EXPECT_TRUE(AppDelegate::shared()->arrayStore && AppDelegate::shared()->arrayStore->empty());
    EXPECT_EQ(cacheBytes(), "nope") << "an unreadable cache is kept aside, not overwritten";
}

// Tiles per row and the pack each tile shows, by section kind and size.
TEST(StoreHomeLayoutTest, TilesCycleInBannerRowsAndEndWithMoreInPackRows) {
    // Makes a section whose packs are named by index, p0, p1 and so on, so the name a tile shows
    // tells which pack was picked.
    auto section = [](int64_t type, int packs) {
        StoreItem s;
        s.sectionType = type;
        for (int i = 0; i < packs; ++i) {
            auto p = std::make_shared<StickerClass>();
            p->strName = "p" + std::to_string(i);
            s.arrayItems.push_back(p);
        }
        return s;
    };
    struct Case {
        int64_t type;
        int packs;
        int tiles;
        int tile;
        const char* shows;  // "" for none
    };
    // Banner rows report 5000 tiles and wrap round: with 3 packs, tile 4 shows 4 % 3 = 1 and tile
    // 4999 also shows p1. Pack rows have one tile more than packs, so 2 packs give 3 tiles and
    // tile 2 shows none. Type 7 has no tiles even with 2 packs, and a negative tile gives no pack.
    const Case cases[] = {
        {102, 3, 5000, 0, "p0"}, {102, 3, 5000, 4, "p1"}, {102, 3, 5000, 4999, "p1"},
        {102, 0, 1, 0, ""},      {102, 0, 1, 7, ""},  // an empty banner row: a placeholder, no division
        {1, 2, 3, 1, "p1"},      {1, 2, 3, 2, ""},    {101, 1, 2, 1, ""},  // the last tile is "More"
        {3, 0, 1, 0, ""},        {7, 2, 0, 0, ""},    {1, 2, 3, -1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " packs " << c.packs << " tile " << c.tile);
        auto s = section(c.type, c.packs);
        EXPECT_EQ(StoreHomeLayout::tileCount(s), c.tiles);
        auto pack = StoreHomeLayout::packAt(s, c.tile);
        EXPECT_EQ(pack ? *pack->strName : "", c.shows);
    }
}

// Insets of 15 on both sides leave 360 of the 390 points. Showing 2.8 packs leaves 1.8 gaps of 10
// between them, hence the 18 taken off; the row is then 40 higher than the tile is wide, and the
// tile itself 30.
TEST(StoreHomeLayoutTest, RowsAndTilesShowTwoPointEightPacksOrOnePointTwoFiveBanners) {
    // 390-point list: a pack tile is (360 - 18) / 2.8 wide.
    EXPECT_NEAR(StoreHomeLayout::rowHeight(1, 390), 342 / 2.8 + 40, 1e-9);
    // The row height counts a quarter of a 10-point gap, 2.5: (360 - 2.5) / 1.25 = 286, times 0.6
    // is 171.6, plus 20 gives 191.6. The banner tile below is asked for with a gap of 15 and so
    // comes out slightly narrower, at 285.
    EXPECT_NEAR(StoreHomeLayout::rowHeight(102, 390), (360 - 2.5) / 1.25 * 0.6 + 20, 1e-9);
    EXPECT_EQ(StoreHomeLayout::rowHeight(7, 390), 0);
    auto pack = StoreHomeLayout::tileSize(101, 390, 15, 15, 10);
    EXPECT_NEAR(pack.width, 342 / 2.8, 1e-9);
    EXPECT_NEAR(pack.height, pack.width + 30, 1e-9);
    // The same width checked from the other side: the visible tiles and the gaps between them must
    // fill the 360 points exactly.
    EXPECT_NEAR(2.8 * pack.width + 1.8 * 10, 360, 1e-9);
    auto banner = StoreHomeLayout::tileSize(102, 390, 15, 15, 15);
    EXPECT_NEAR(1.25 * banner.width + 0.25 * 15, 360, 1e-9);
    EXPECT_NEAR(banner.height, banner.width * 0.6, 1e-9);
    EXPECT_EQ(StoreHomeLayout::tileSize(7, 390, 15, 15, 10).width, 0);
}

}  // namespace
}  // namespace velta::storetest
