// The real program against a back end that answers with hostile data: JSON
// nested hundreds of thousands of levels deep and a pack list far past any
// real size. Each run must end normally with the screen
// usable, a log line saying what was refused, and a small defaults file.

#include <filesystem>
#include <string>

#include "model/CachedAnswers.h"
#include "platform/foundation/Json.h"
#include "platform/net/HttpRequest.h"
#include "store/StoreLoadingStatus.h"
#include "tests/devtools/WalkFixture.h"
#include "tests/support/TestHttpServer.h"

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

}  // namespace
