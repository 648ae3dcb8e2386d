// The real program against a back end that answers with hostile data: JSON
// nested hundreds of thousands of levels deep, a pack list far past any
// real size, and picture bombs for every pack picture. Each run must end
// normally with the screen usable, a log line saying what was refused,
// and a small defaults file.

#include <filesystem>
#include <string>

#include "model/CachedAnswers.h"
#include "platform/foundation/Json.h"
#include "platform/net/HttpRequest.h"
#include "store/StoreLoadingStatus.h"
#include "tests/devtools/WalkFixture.h"
#include "tests/support/TestHttpServer.h"
#include "tests/support/HostilePictures.h"

namespace {

using HostileBackEndWalkTest = walktest::WalkFixture;
using HostileAnswer = testsupport::TestHttpServer::Answer;
namespace fs = std::filesystem;

const std::string kDeepJson = std::string(300000, '[') + std::string(300000, ']');

// A sticker list of `count` packs whose pictures lie under `url`.
std::string hostileStickerList(size_t count, const std::string& url, size_t descriptionBytes = 20) {
    std::string text = R"({"Status":1,"Url":")" + url + R"(","Result":[)";
    const std::string description(descriptionBytes, 'd');
    for (size_t i = 0; i < count; ++i)
        text += (i ? "," : "") + std::string(R"({"id":")") + std::to_string(i) + R"(","categoryName":"Bomb)" +
                std::to_string(i) + R"(","displayName":"Bomb )" + std::to_string(i) + R"(","description":")" +
                description + R"(","count":"1","isGIF":"0","isColor":"1"})";
    return text + "]}";
}

// The store catalogue with one sticker section of `count` packs, their
// pictures under `url` + "STICKER/".
std::string stickerCatalogue(size_t count, const std::string& url) {
    foundation::Json items = foundation::Json::array();
    for (size_t i = 0; i < count; ++i)
        items.push_back({{"id", std::to_string(i)}, {"categoryName", "Bomb" + std::to_string(i)},
                         {"displayName", "Bomb " + std::to_string(i)}, {"description", "d"}, {"count", "1"},
                         {"isGIF", "0"}, {"isColor", "1"}, {"type", "1"}, {"suburl", "STICKER"}});
    foundation::Json section{{"id", "2"}, {"name", "Stickers"}, {"moreTitle", "see all"}, {"type", "1"}, {"items", items}};
    return foundation::Json{{"Status", "1"}, {"Url", url}, {"Category", foundation::Json::array({section})}}.dump();
}

std::string hostileSettings(const testsupport::TestHttpServer& server) {
    return foundation::Json{{"backEnd", server.url("/post")}}.dump();
}

// A sticker list of 60 MB (every entry well formed) at start-up, and a store
// catalogue and trending list nested 300,000 levels deep: the store shows
// its message, More Tools stays usable, and nothing of it reaches the
// defaults.
TEST_F(HostileBackEndWalkTest, DeepAndHugeAnswersAreRefusedAndTheAppStaysUsable) {
    testsupport::TestHttpServer server;
    const std::string huge = hostileStickerList(60000, server.url("/files/"), 900);
    ASSERT_GT(huge.size(), size_t{50} << 20);
    server.onPost("/post/velta/api/getSticker", [&](const auto&) { return HostileAnswer{200, "application/json", huge}; });
    for (const char* endpoint : {"getStore", "getTrendingTemplateCategory", "getTemplateFromCategory", "getNewMaterial"})
        server.onPost(std::string("/post/velta/api/") + endpoint,
                      [](const auto&) { return HostileAnswer{200, "application/json", kDeepJson}; });

    struct Case {
        const char* name;
        std::string script;
        const char* shown;  // a text on screen at the end, if any
    };
    const Case cases[] = {
        {"the store home", walktest::kStartUp + "tap \"Store\"\nwait-for Store/StoreViewController\nwait 5\n",
         velta::StoreLoadingStatus::kFailureText},
        {"More Tools", walktest::kToMoreTools + "wait 5\nwait-for Home/HomeViewController\n", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string script = c.script + (c.shown ? "expect \"" + std::string(c.shown) + "\"\n" : "");
        auto run = walk({}, script, hostileSettings(server));
        ASSERT_EQ(run.status, 0) << run.errors;
        EXPECT_NE(run.errors.find("The answer is larger than " + std::to_string(net::kMaxJsonAnswerBytes)),
                  std::string::npos)
            << run.errors;
        EXPECT_NE(run.errors.find("was refused: the text nests deeper than 256 levels"), std::string::npos) << run.errors;
        std::error_code ec;
        auto size = fs::file_size(preferences(runs_), ec);
        EXPECT_FALSE(ec);
        EXPECT_LT(size, velta::cachedAnswers::kMaxBytes) << "the defaults file";
    }
}

// Every picture of the store's sticker section and of the sticker list is
// a GIF bomb: the even packs' a 16392 x 2062 screen (read at the size of
// its tile), the odd packs' a frame declaring 65535 x 65535 pixels (refused
// with a log line naming it). The sticker list shows its packs and stays
// usable: a search narrows it to the pack asked for.
TEST_F(HostileBackEndWalkTest, GifBombsAsStickerPicturesAreReadSmallOrRefusedAndTheListStaysUsable) {
    testsupport::TestHttpServer server;
    constexpr size_t kPacks = 12;
    const std::string vastScreen = testsupport::gifBomb(16392, 2062);
    const std::string vastFrame = testsupport::gifBomb(16392, 2062, 65535, 65535);
    for (size_t i = 0; i < kPacks; ++i) {
        const std::string name = "Bomb" + std::to_string(i);
        for (const std::string& file : {name + ".jpeg", "STICKER/" + name + ".jpeg", name + "_Full.jpeg"})
            server.setFile(file, i % 2 ? vastFrame : vastScreen);
    }
    const std::string list = hostileStickerList(kPacks, server.url("/files/"));
    server.onPost("/post/velta/api/getSticker", [&](const auto&) { return HostileAnswer{200, "application/json", list}; });
    const std::string catalogue = stickerCatalogue(kPacks, server.url("/files/"));
    server.onPost("/post/velta/api/getStore", [&](const auto&) { return HostileAnswer{200, "application/json", catalogue}; });

    // The list needs the catalogue's sticker section (its "See All") and the
    // sticker list answered at start-up; the pictures load as rows show.
    const std::string script = walktest::kStartUp +
                               "tap \"Store\"\nwait-for Store/StoreViewController\nwait 3\n"
                               "tap \"See All Stickers\"\nwait-for Store/StoreListViewController\nwait 5\n"
                               "expect \"Bomb 0\" \"Bomb 1\"\n"
                               "tap \"Search\"\ntype \"Bomb 3\"\nwait 2\n"
                               "expect \"Bomb 3\"\nexpect-absent \"Bomb 2\"\n";
    auto run = walk({}, script, hostileSettings(server));
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_NE(run.errors.find("/files/Bomb1.jpeg: GIF picture too large"), std::string::npos) << run.errors;
    EXPECT_EQ(run.errors.find("/files/Bomb0.jpeg: GIF picture too large"), std::string::npos)
        << "a vast screen is read at the size of its tile\n" << run.errors;
    // The sticker list's rows asked for their pictures.
    size_t rowPictures = 0;
    for (const auto& request : server.requests())
        if (request.path.rfind("/files/Bomb", 0) == 0) ++rowPictures;
    EXPECT_GT(rowPictures, 0u);
}

}  // namespace
