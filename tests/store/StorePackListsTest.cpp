/*
 * Fetches the five pack lists from a local server and checks what an answer does to the app's
 * list, the cached list and the stored count. SetUp gives every kind a good answer with two packs;
 * a test then swaps in a longer, broken or oversized one and fetches again. Answers come in while
 * the loop runs, so a fetch is waited for before its results are read. The lists and the defaults
 * last from one fetch to the next, and several tests need a good first fetch to compare with.
 */
#include "store/StorePackLists.h"

#include "app/AppDelegate.h"
#include "app/StorePrefetching.h"
#include "kit/RecordListArchive.h"
#include "model/CachedAnswers.h"
#include "platform/foundation/DateFormat.h"
#include "platform/ui/ScreenFactory.h"
#include "tests/store/StoreTest.h"
#include "tests/support/LogCapture.h"

namespace velta::storetest {
namespace {

using foundation::Json;
using Answer = testsupport::TestHttpServer::Answer;

class StorePackListsTest : public StoreTest {
protected:
    void SetUp() override {
        // The base class goes first, because the answers are registered on its server.
        StoreTest::SetUp();
        for (const auto& kind : PackKind::all()) answer(kind.endpoint, goodAnswer(kind.itemType, 2));
    }

    // An answer listing `n` packs of the kind, named <word>0, <word>1 ...
    static Json goodAnswer(uint64_t itemType, int n) {
        // For kind 1 and n = 2 this gives Sticker0 with id 10 and Sticker1 with id 11. The tests
        // expect exactly these names, so the numbering must stay.
        Json result = Json::array();
        for (int i = 0; i < n; ++i) {
            Json pack = {{"id", std::to_string(10 + i)},
                         {"categoryName", std::string(PackKind::forItemType(itemType)->word) + std::to_string(i)},
                         {"displayName", "Pack " + std::to_string(i)},
                         {"description", "about"},
                         {"count", "12"},
                         {"date", "2019-03-04 15:20:10"}};
            // Only stickers carry the two flags. Pack 0 is the coloured one and pack 1 the GIF, so
            // one answer covers both forms of picture address; later packs have neither flag.
            if (itemType == 1) {
                pack["isColor"] = i == 0 ? "1" : "0";
                pack["isGIF"] = i == 1 ? "1" : "0";
            }
            result.push_back(pack);
        }
        return {{"Url", "https://cdn.example/packs/"}, {"Result", result}};
    }
    void answer(const std::string& endpoint, const Json& body, int status = 200) {
        answerRaw(endpoint, body.dump(), status);
    }
    // Takes plain text so that a test can send a body that is not JSON. The handler keeps its own
    // copy, as it runs after this call has returned. Tests call it again for the same endpoint and
    // count on the new answer taking over.
    void answerRaw(const std::string& endpoint, std::string body, int status = 200) {
        server_.onPost("/post/velta/api/" + endpoint,
                       [body, status](const auto&) { return Answer{status, "application/json", body}; });
    }

    // Runs the five fetches and waits for the five answers.
    std::map<uint64_t, bool> prefetch() {
        // Keyed by kind, so the wait ends only when five different kinds have answered; a second
        // answer for one kind would not count.
        std::map<uint64_t, bool> replaced;
        StorePackLists::prefetchData([&](uint64_t itemType, bool ok) { replaced[itemType] = ok; });
        // An EXPECT, since ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(loop().runUntil([&] { return replaced.size() == 5; }, 20));
        return replaced;
    }
    static std::vector<std::string> names(const std::optional<StorePackLists::PackList>& list) {
        std::vector<std::string> out;
        // A list that was never set gives no names, just like an empty one. A pack without a name
        // shows up as "?" and so still counts.
        if (list)
            for (auto& p : *list) out.push_back(p->strName.value_or("?"));
        return out;
    }
    std::vector<std::string> cachedNames(uint64_t itemType) { return names(StorePackLists::cachedList(itemType)); }
};

TEST_F(StorePackListsTest, GoodAnswersFillTheListsCachesAndCounts) {
    // Makes the second filter installed, with both its database entry and its folder. This has to
    // come before the fetch, which works out the progress; Filter0 has neither and stays at 0.
    DBController::addFilterCategoryWithName("Filter1");
    fs::create_directories(documents() / "FILTER" / "Filter1");
    auto replaced = prefetch();

    for (const auto& kind : PackKind::all()) {
        EXPECT_TRUE(replaced[kind.itemType]) << kind.word;
        std::string w = kind.word;
        EXPECT_EQ(names(*StorePackLists::appList(kind.itemType)), (std::vector<std::string>{w + "0", w + "1"}));
        EXPECT_EQ(cachedNames(kind.itemType), (std::vector<std::string>{w + "0", w + "1"}));
        EXPECT_EQ(defaults().integerForKey(kind.countKey), 2) << kind.countKey;
        for (auto& request : server_.requests())
            if (request.path.ends_with(kind.endpoint)) {
                EXPECT_EQ(Json::parse(request.body)["os"], "ios");
            }
    }
    // appList points to an optional list, hence the two dereferences: the first reaches the
    // optional, the second the packs.
    auto& stickers = **StorePackLists::appList(1);
    EXPECT_EQ(stickers[0]->strUrl, "https://cdn.example/packs/Sticker0.zip");
    EXPECT_EQ(stickers[0]->strImage, "https://cdn.example/packs/Sticker0.jpeg");
    EXPECT_EQ(stickers[0]->strThumbImageUrl, "https://cdn.example/packs/Sticker0_Full.jpeg");
    // The GIF flag changes the ending of the full picture: Sticker1 gets "_Full_GIF.gif" where
    // Sticker0 gets "_Full.jpeg".
    EXPECT_EQ(stickers[1]->strThumbImageUrl, "https://cdn.example/packs/Sticker1_Full_GIF.gif");
    EXPECT_EQ(stickers[0]->strColor, "1");
    EXPECT_EQ(stickers[1]->strIsGif, "1");
    EXPECT_EQ(stickers[0]->strId, "10");
    EXPECT_EQ(stickers[0]->strDisplayName, "Pack 0");
    EXPECT_EQ(stickers[0]->itemType, 1u);
    // The installed check ran before the list was cached.
    auto& filters = **StorePackLists::appList(2);
    EXPECT_EQ(filters[0]->progress, 0.0f);
    EXPECT_EQ(filters[1]->progress, 1.0f);
    EXPECT_EQ(StorePackLists::cachedList(2)->at(1)->progress, 1.0f);

    // A later, longer answer replaces the list but not the count.
    answer("getSticker", goodAnswer(1, 3));
    prefetch();
    EXPECT_EQ((*StorePackLists::appList(1))->size(), 3u);
    EXPECT_EQ(cachedNames(1).size(), 3u);
    // The count stays at the 2 stored by the first answer, although the list and its cache now
    // hold 3.
    EXPECT_EQ(defaults().integerForKey("TotalSticker"), 2);
}

TEST_F(StorePackListsTest, BadAnswersChangeNeitherListNorCache) {
    // A good fetch first, so that there is a list and a cache which a bad answer could damage.
    prefetch();
    struct Case {
        const char* what;
        std::string body;
        int status;
    };
    // Some bodies are sound apart from one thing. The first holds five good packs, so only its
    // status 500 can rule it out. The last is well-formed JSON padded with 5 << 20 = 5,242,880
    // spaces, so its length is what counts.
    const Case cases[] = {
        {"server error with a pack list", goodAnswer(1, 5).dump(), 500},
        {"not found", "status 404", 404},
        {"no JSON", "<html>busy</html>", 200},
        {"an error object", R"({"error": "maintenance"})", 200},
        {"a result that is no list", R"({"Url": "x", "Result": "none"})", 200},
        {"a JSON list", "[1, 2]", 200},
        {"300,000 levels of nesting", std::string(300000, '[') + std::string(300000, ']'), 200},
        {"a pack list past the answer cap", R"({"Url": "x", "Result": [)" + std::string(5 << 20, ' ') + "]}", 200},
    };
    for (const auto& c : cases) {
        auto before = defaults().dataForKey("ArraySticker");
        answerRaw("getSticker", c.body, c.status);
        // Starts as true, so the check below passes only if the callback really reported false.
        bool done = false, replaced = true;
        StorePackLists::getStickers([&](uint64_t, bool ok) {
            done = true;
            replaced = ok;
        });
        ASSERT_TRUE(loop().runUntil([&] { return done; }, 10)) << c.what;
        EXPECT_FALSE(replaced) << c.what;
        EXPECT_EQ(names(*StorePackLists::appList(1)), (std::vector<std::string>{"Sticker0", "Sticker1"})) << c.what;
        EXPECT_EQ(defaults().dataForKey("ArraySticker"), before) << c.what;
    }
}

TEST_F(StorePackListsTest, AStartWithoutTheBackEndKeepsTheCachedLists) {
    prefetch();
    // Imitates a new start: the defaults object and the app's lists in memory are dropped, so the
    // names found later can only come from what the first fetch saved.
    foundation::UserDefaults::resetStandard();
    AppDelegate::resetShared();
    // Nothing listens there any more.
    foundation::Settings::setForTesting(Json{{"backEnd", "http://127.0.0.1:9"}});
    auto replaced = prefetch();
    for (const auto& kind : PackKind::all()) {
        // Each kind still calls back, with false, and its list is filled from the cache all the
        // same.
        EXPECT_FALSE(replaced[kind.itemType]);
        std::string w = kind.word;
        EXPECT_EQ(names(*StorePackLists::appList(kind.itemType)), (std::vector<std::string>{w + "0", w + "1"}));
        EXPECT_EQ(defaults().integerForKey(kind.countKey), 2);
    }
}

TEST_F(StorePackListsTest, CachedListsStaySmall) {
    prefetch();
    testsupport::LogCapture log;
    // Too many packs: the first ones are kept, listed and cached.
    answer("getSticker", goodAnswer(1, 1500));
    prefetch();
    EXPECT_EQ((*StorePackLists::appList(1))->size(), cachedAnswers::kMaxEntries);
    EXPECT_EQ(cachedNames(1).size(), cachedAnswers::kMaxEntries);
    // The first name is still Sticker0, so the surplus was cut from the end.
    EXPECT_EQ(cachedNames(1).front(), "Sticker0");
    EXPECT_TRUE(log.contains("holds 1500 entries")) << log.text();

    // Few packs whose records are too large to cache: they are listed, the
    // previous cache stays, and the defaults file stays small.
    auto before = defaults().dataForKey("ArraySticker");
    // 500 packs are few enough to be listed in full, so only their size can keep them out of the
    // cache: 500 times 5,000 is 2.5 million characters. The number in front makes each description
    // different, so that equal texts could not be stored just once.
    Json heavy = goodAnswer(1, 500);
    int n = 0;
    for (auto& pack : heavy["Result"]) pack["description"] = std::to_string(n++) + std::string(5000, 'd');  // each its own
    answer("getSticker", heavy);
    prefetch();
    EXPECT_EQ((*StorePackLists::appList(1))->size(), 500u);
    EXPECT_EQ(defaults().dataForKey("ArraySticker"), before);
    EXPECT_TRUE(log.contains("was not cached")) << log.text();
    // The limit is on the whole file, which holds the caches of the other kinds as well, hence a
    // multiple of the size allowed for one.
    EXPECT_LT(fs::file_size(defaults().file()), 4 * cachedAnswers::kMaxBytes);
}

TEST_F(StorePackListsTest, PacksWithUnsafeNamesAreLeftOut) {
    Json result = Json::array();
    // A pack's name becomes a folder name, so it must be one plain path part: "../../Library"
    // climbs out, "a/b" nests, ".hidden" starts with a dot and "" names nothing.
    for (const char* name : {"GOOD", "../../Library", "a/b", ".hidden", ""})
        result.push_back({{"id", "1"}, {"categoryName", name}});
    // This entry has no name at all. It is dropped like the others, and the answer as a whole
    // still counts as good.
    result.push_back({{"id", "2"}});
    auto packs = StorePackLists::packsFromAnswer(Json{{"Url", "https://h/"}, {"Result", result}}, 3);
    ASSERT_TRUE(packs);
    EXPECT_EQ(names(packs), std::vector<std::string>{"GOOD"});
}

TEST_F(StorePackListsTest, DatesReadTwentyFourHourTime) {
    struct Case {
        const char* text;
        const char* expected;  // written back in the same pattern; nullptr: no date
    };
    // 15:20:10 would be lost if hours were read on a twelve-hour clock. Hour 24 and 30 February
    // must give no date and not roll over to the next day, and the last text follows another
    // pattern.
    const Case cases[] = {
        {"2019-03-04 11:20:10", "2019-03-04 11:20:10"},
        {"2019-03-04 15:20:10", "2019-03-04 15:20:10"},
        {"2019-03-04 00:05:00", "2019-03-04 00:05:00"},
        {"2019-03-04 24:00:00", nullptr},
        {"2019-02-30 10:00:00", nullptr},
        {"04/03/2019", nullptr},
    };
    for (const auto& c : cases) {
        auto date = StorePackLists::dateFromString(c.text);
        if (!c.expected) {
            EXPECT_FALSE(date) << c.text;
            continue;
        }
        ASSERT_TRUE(date) << c.text;
        EXPECT_EQ(foundation::formatDate(*date, "yyyy-MM-dd HH:mm:ss"), c.expected);
    }
    // The answer's afternoon date reaches the record.
    prefetch();
    auto& pack = *(*StorePackLists::appList(1))->front();
    ASSERT_TRUE(pack.dateAdded);
    EXPECT_EQ(foundation::formatDate(*pack.dateAdded, "HH:mm"), "15:20");
}

TEST_F(StorePackListsTest, TheStartUpsStoreListPrefetches) {
    auto screen = ui::ScreenFactory::instantiate("Store", "StoreListViewController");
    // The screen is used through the StorePrefetching interface alone, so it must implement that
    // for the call below to be possible.
    auto prefetching = std::dynamic_pointer_cast<StorePrefetching>(screen);
    ASSERT_TRUE(prefetching);
    prefetching->prefetchData();
    // The five answers come back in any order; each handled one stores its count.
    auto handled = [&] {
        // Asks whether a value is stored and not what it is, since a missing number reads as 0,
        // just as a stored 0 would.
        for (const auto& kind : PackKind::all())
            if (!defaults().hasStoredValueForKey(kind.countKey)) return false;
        return true;
    };
    ASSERT_TRUE(loop().runUntil(handled, 20));
    // One request for each kind: making the screen and prefetching must not fetch a list twice.
    EXPECT_EQ(server_.requestCount(), 5u);
    for (const auto& kind : PackKind::all()) {
        std::string w = kind.word;
        EXPECT_EQ(names(*StorePackLists::appList(kind.itemType)), (std::vector<std::string>{w + "0", w + "1"}));
    }
}

}  // namespace
}  // namespace velta::storetest
