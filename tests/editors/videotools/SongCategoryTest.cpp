// "Select Track": the catalogue from the local back end and its cache, bad
// answers that must not replace the cache, and device songs that are only
// in the cloud.

#include <cmath>
#include <fstream>

#include "app/AppDelegate.h"
#include "editors/videotools/SongListViewController.h"
#include "input/VideoCollectionViewCell.h"
#include "platform/foundation/PercentEncoding.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/system/MusicLibrary.h"
#include "platform/ui/MediaPickerController.h"
#include "platform/ui/Toast.h"
#include "tests/editors/videotools/SongScreensFixture.h"
#include "tests/support/BackendProcess.h"
#include "tests/support/SoundFiles.h"
#include "tests/support/TestHttpServer.h"

namespace velta::songtest {
namespace {

using foundation::Json;

// Drives the category screen against a local back end process, a scripted HTTP server or an
// address used where no answer is needed. Tests set the addresses with useBackEnd before
// openCategories, since opening the screen starts the loading. The state that outlives a screen is
// the catalogue text in the user defaults: a good answer is stored there, a bad one must leave it
// alone, and a later screen lists its tiles from it. The Trending tile is not part of the
// catalogue; the screen puts it first when there is one to list. Device songs take another way,
// through the media picker to the host's picks.
std::vector<std::string> sampleTiles() { return {"Trending", "Happy", "Calm", "Energetic"}; }

class SongCategoryTest : public SongScreensTest {
protected:
    // Gives the stored answer as raw text, or nothing when none was ever kept, so tests can
    // compare it byte for byte.
    static std::optional<std::string> cached() {
        return foundation::UserDefaults::standard().stringForKey(songs::kCatalogueCacheKey);
    }
};

TEST_F(SongCategoryTest, TheCatalogueIsListedAndKept) {
    testsupport::BackendProcess backend;
    useBackEnd(backend.origin(), backend.topSongsFeed());
    auto screen = openCategories();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(screen->arrayCategoryName) << backend.log();
    EXPECT_EQ(*screen->arrayCategoryName, sampleTiles());
    EXPECT_EQ(screen->lblTitle->text(), "Select Track");
    // The log shows that the request was made and answered, so the tiles cannot have come from an
    // older cache alone.
    EXPECT_NE(backend.log().find("POST /velta/api/getVideoMusicList -> 200"), std::string::npos) << backend.log();

    // The tiles as the user sees them.
    auto happy = std::dynamic_pointer_cast<VideoCollectionViewCell>(labelled("Happy"));
    ASSERT_TRUE(happy);
    EXPECT_EQ(happy->lblTime->text(), "Happy");
    EXPECT_EQ(happy->lblCount->text(), "3 Songs");
    EXPECT_TRUE(driver_->findByTitle("3 Songs")) << "the song count shows on the tile";
    EXPECT_EQ(happy->backgroundColor(), graphics::Color::rgba(1, 44.0 / 255, 177.0 / 255));
    auto trending = std::dynamic_pointer_cast<VideoCollectionViewCell>(labelled("Trending"));
    ASSERT_TRUE(trending);
    // The figure agrees with the limit=100 in the feed's address.
    EXPECT_EQ(trending->lblCount->text(), "100 Songs");
    // The width is floored before halving: a tile 187.5 points wide would be 93.5 high, not 93.75.
    EXPECT_EQ(trending->frame().height(), std::floor(trending->frame().width()) / 2);

    // The answer is kept and shows at once the next time, even when the back end is gone.
    ASSERT_TRUE(cached());
    EXPECT_TRUE(songs::parseCatalogue(*cached()));
    // With the back end stopped and the first screen popped, the tiles of the next screen can come
    // only from the stored text.
    backend.stop();
    nav_->popToRootViewController(false);
    settle();
    auto again = openCategories();
    ASSERT_TRUE(again && again->arrayCategoryName);
    EXPECT_EQ(*again->arrayCategoryName, sampleTiles());
    EXPECT_FALSE(ui::ProgressHUD::isVisible()) << "a failed request leaves no indicator";
}

TEST_F(SongCategoryTest, AnAnswerThatIsNoCatalogueKeepsTheCache) {
    testsupport::TestHttpServer server;
    useBackEnd(server.url(""), server.url("/get/feed/"));
    // A complete catalogue with a category of its own, "Kept", so that its tile can be told from
    // anything a bad answer might bring.
    const std::string good =
        Json{{"Url", server.url("/files/")},
             {"Category", Json::array({Json{{"name", "Kept"},
                                            {"songs", Json::array({Json{{"id", "1"}, {"name", "One"},
                                                                        {"fileName", "One.m4a"}}})}}})}}
            .dump();
    // The first body is a well-formed catalogue, so the status 500 alone must rule it out. The
    // last has the right shape but holds the byte 0xFF, which never occurs in UTF-8.
    const struct {
        const char* what;
        int status;
        std::string body;
    } cases[] = {
        {"a server error carrying a catalogue", 500, Json{{"Url", "http://127.0.0.1/"}, {"Category", Json::array()}}.dump()},
        {"not JSON", 200, "<html>maintenance</html>"},
        {"an error object", 200, R"({"Status": "0", "message": "busy"})"},
        {"Category not a list", 200, R"({"Url": "http://127.0.0.1/", "Category": {"name": "x"}})"},
        {"a file address", 200, R"({"Url": "file:///etc/", "Category": []})"},
        {"not UTF-8", 200, std::string("{\"Url\": \"http://127.0.0.1/\xff\", \"Category\": []}")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The cache is filled again for each case, so that one case's damage cannot show up as the
        // next one's failure.
        foundation::UserDefaults::standard().setString(songs::kCatalogueCacheKey, good);
        server.onPost("/velta/api/getVideoMusicList", [&](const testsupport::TestHttpServer::Request&) {
            return testsupport::TestHttpServer::Answer{c.status, "application/json", c.body};
        });
        // Counted before the screen opens, because opening may already send the request.
        size_t before = server.requestCount();
        auto screen = openCategories();
        ASSERT_TRUE(screen);
        // The hidden indicator alone would not do, as it is also hidden before loading starts; a
        // new request must have arrived too.
        ASSERT_TRUE(waitFor([&] { return server.requestCount() > before && !ui::ProgressHUD::isVisible(); }));
        EXPECT_EQ(cached(), good);
        ASSERT_TRUE(screen->arrayCategoryName);
        EXPECT_EQ(*screen->arrayCategoryName, (std::vector<std::string>{"Trending", "Kept"}));
        nav_->popToRootViewController(false);
        settle();
    }
}

// Category names come from outside: each goes into its picture's address
// as one path part, so "/", "?", "#", spaces and ".." can neither climb
// out of the pictures' folder nor cut the address short.
TEST_F(SongCategoryTest, ACategoryNameStaysOnePathPartOfItsPictureAddress) {
    testsupport::TestHttpServer server;
    useBackEnd(server.url(""), server.url("/get/feed/"));
    const std::string base = server.url("/files/pictures/");
    // The first name tries to climb out of the folder, the second holds the marks that begin a
    // query and a fragment, and the third is the parent folder's own name.
    const std::vector<std::string> names = {"Up/../../Down", "What? #1", ".."};
    Json categories = Json::array();
    for (const auto& name : names) {
        categories.push_back(Json{{"name", name},
                                  {"songs", Json::array({Json{{"id", "1"}, {"name", "One"}, {"fileName", "One.m4a"}}})}});
    }
    const std::string answer = Json{{"Url", base}, {"Category", categories}}.dump();
    server.onPost("/velta/api/getVideoMusicList", [&](const testsupport::TestHttpServer::Request&) {
        return testsupport::TestHttpServer::Answer{200, "application/json", answer};
    });
    auto screen = openCategories();
    ASSERT_TRUE(screen && screen->arrayCategoryName);
    // One more than the names, for the Trending tile.
    ASSERT_EQ(screen->arrayCategoryName->size(), names.size() + 1);
    // The pictures are fetched after the tiles appear, so the test waits until the server has seen
    // at least one request per name.
    ASSERT_TRUE(waitFor([&] {
        size_t pictures = 0;
        for (const auto& r : server.requests()) pictures += r.path.rfind("/files/pictures/", 0) == 0;
        return pictures >= names.size();
    }));

    // The server's path is compared in decoded form. The empty query proves that a "?" in a name
    // was escaped and did not split the address.
    auto requested = [&](const std::string& path) {
        auto all = server.requests();
        return std::any_of(all.begin(), all.end(), [&](const auto& r) { return r.path == path && r.query.empty(); });
    };
    for (const auto& name : names) {
        SCOPED_TRACE(name);
        std::string address = songs::categoryPictureAddress(base, name);
        // Stops here if the address does not begin with the folder, since the substr below takes
        // the rest for the name's part.
        ASSERT_EQ(address.rfind(base, 0), 0u);
        std::string part = address.substr(base.size());
        EXPECT_EQ(part.find_first_of("/?# "), std::string::npos) << part;
        // Decoding must give the name back unchanged with .png added. For ".." that is "...png",
        // an ordinary file name and no longer a step upwards.
        EXPECT_EQ(foundation::percentDecode(part), name + ".png");
        EXPECT_TRUE(requested("/files/pictures/" + name + ".png")) << "the server is asked for the name whole";
    }

    tapLabelled("What? #1");
    auto list = top<SongListViewController>();
    ASSERT_TRUE(list);
    // The song list receives the address already escaped: "?" as %3F, the space as %20 and "#" as
    // %23.
    EXPECT_EQ(list->imageURL, base + "What%3F%20%231.png");
}

TEST_F(SongCategoryTest, WithoutConnectionOrCacheNoTileShows) {
    net::Reachability::setOverride(net::ReachabilityStatus::NotReachable);
    useBackEnd("http://127.0.0.1:1", "http://127.0.0.1:1/feed/");
    auto screen = openCategories();
    ASSERT_TRUE(screen);
    // No list at all, not an empty one, so even the Trending tile stays away.
    EXPECT_FALSE(screen->arrayCategoryName);
    EXPECT_EQ(screen->cvCategoryName->numberOfItems(0), 0);
    EXPECT_FALSE(screen->lblNoInternetConnection->isHidden());
    EXPECT_FALSE(cached());
}

TEST_F(SongCategoryTest, ADeviceSongOnlyInTheCloudIsRefused) {
    useBackEnd("http://127.0.0.1:1", "http://127.0.0.1:1/feed/");
    auto screen = openCategories();
    ASSERT_TRUE(screen);
    screen->libraryClicked();
    settle();
    auto picker = std::dynamic_pointer_cast<ui::MediaPickerController>(nav_->presentedViewController());
    ASSERT_TRUE(picker) << "the music library button opens the music picker";

    // The asset address is left empty, which is how a song without a file on the device appears.
    sys::MusicItem cloud;
    cloud.title = "Streamed Only";
    screen->mediaPicker(*picker, {cloud});
    settle();
    EXPECT_TRUE(ui::Toast::isVisible());
    EXPECT_EQ(ui::Toast::text(), "Cloud music not supported.");
    EXPECT_TRUE(host_->picks.empty());
    EXPECT_EQ(nav_->viewControllers().back(), screen) << "the screen stays for another choice";
    EXPECT_FALSE(nav_->presentedViewController()) << "the picker closes";

    sys::MusicItem local;
    local.title = "On Disk";
    local.assetURL = tempDir_ / "Music" / "ondisk.m4a";
    std::string error;
    ASSERT_TRUE(testsupport::writeToneFile(local.assetURL, 1, "On Disk", &error)) << error;
    // The refusal closed the first picker, so the library has to be opened again for the second
    // choice.
    screen->libraryClicked();
    settle();
    auto second = std::dynamic_pointer_cast<ui::MediaPickerController>(nav_->presentedViewController());
    ASSERT_TRUE(second);
    screen->mediaPicker(*second, {local});
    settle();
    ASSERT_EQ(host_->picks.size(), 1u);
    EXPECT_EQ(host_->picks[0].url, local.assetURL);
    // The item's title and the file's tag are both "On Disk", so the check holds whichever of them
    // the name is read from.
    EXPECT_EQ(host_->picks[0].name, "On Disk");
    // Only the root is left: a successful pick pops the category screen, where the refused one
    // left it in place.
    EXPECT_EQ(nav_->viewControllers().size(), 1u) << "the pick returns to the screen that asked";
}

}  // namespace
}  // namespace velta::songtest
