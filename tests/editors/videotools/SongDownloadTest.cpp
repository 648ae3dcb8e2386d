// Downloading songs and top-songs previews from the local back end into
// Documents/MUSIC, picking them, and the downloads that must not happen or
// must leave nothing behind.

#include <fstream>

#include "app/AppDelegate.h"
#include "editors/videotools/SongDownload.h"
#include "editors/videotools/SongListTableViewCell.h"
#include "editors/videotools/SongListViewController.h"
#include "editors/videotools/TrendingSongViewController.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/media/AudioPlayer.h"
#include "platform/net/HttpClient.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Toast.h"
#include "tests/editors/videotools/SongScreensFixture.h"
#include "tests/support/BackendProcess.h"
#include "tests/support/TestHttpServer.h"

namespace velta::songtest {
namespace {

using foundation::Json;

// Whether the file plays as sound: it opens as audio and lasts about `seconds`.
void expectSound(const fs::path& file, double seconds) {
    std::string error;
    auto player = media::AudioPlayer::createWithContentsOfPath(file.string(), &error);
    ASSERT_TRUE(player) << file << ": " << error;
    EXPECT_NEAR(player->duration(), seconds, 0.3) << file;
}

std::vector<std::string> filesUnder(const fs::path& root) {
    std::vector<std::string> out;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator(); ++it)
        if (it->is_regular_file()) out.push_back(fs::relative(it->path(), root).string());
    return out;
}

class SongDownloadTest : public SongScreensTest {
protected:
    bool idle() { return net::HttpClient::shared().activeCount() == 0; }

    std::shared_ptr<SongListTableViewCell> row(const std::string& name) {
        return std::dynamic_pointer_cast<SongListTableViewCell>(labelled(name));
    }
};

TEST_F(SongDownloadTest, ASongIsDownloadedIntoTheMusicFolderAndPicked) {
    testsupport::BackendProcess backend;
    useBackEnd(backend.origin(), backend.topSongsFeed());
    auto categories = openCategories();
    ASSERT_TRUE(categories && categories->arrayCategoryName) << backend.log();
    tapLabelled("Happy");
    auto list = top<SongListViewController>();
    ASSERT_TRUE(list) << "the tile opens the category's songs";
    EXPECT_EQ(list->strTitle, "Happy");
    EXPECT_EQ(list->arraySongList, categories->dictSongs["Happy"]) << "the list shares the category's records";
    EXPECT_EQ(list->lblCount->text(), "3 Songs");
    EXPECT_TRUE(foundation::UserDefaults::standard().boolForKey("BackgroundsTracks"));

    auto song = list->arraySongList->front();
    ASSERT_EQ(song->strDisplayName, "Sunny Steps");
    auto cell = row("Sunny Steps");
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->btnGet->title(), SongListTableViewCell::kDownloadTitle);
    tapLabelled("Sunny Steps");
    EXPECT_GT(song->progress, 0.0f) << "the download starts";
    ASSERT_TRUE(waitFor([&] { return song->progress == 1.0f && idle(); })) << backend.log();

    fs::path file = music() / "Happy_Sunny_Steps.m4a";
    expectSound(file, 4);
    EXPECT_EQ(filesUnder(music()), std::vector<std::string>{"Happy_Sunny_Steps.m4a"}) << "no partial file is left";
    cell = row("Sunny Steps");
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->btnGet->title(), SongListTableViewCell::kPlayTitle);
    EXPECT_TRUE(cell->circleProgress->isHidden());

    list->btnDownload(0);
    ASSERT_TRUE(list->player) << "a downloaded song's button plays it";
    EXPECT_TRUE(list->player->isPlaying());

    tapLabelled("Sunny Steps");
    ASSERT_EQ(host_->picks.size(), 1u);
    EXPECT_EQ(host_->picks[0].url, file);
    EXPECT_EQ(host_->picks[0].name, "Sunny Steps");
    EXPECT_EQ(nav_->viewControllers().size(), 1u) << "the pick returns to the screen that asked for music";
}

TEST_F(SongDownloadTest, AFailedOrRefusedDownloadLeavesNothing) {
    testsupport::BackendProcess backend;
    useBackEnd(backend.origin(), backend.topSongsFeed());
    const struct {
        const char* what;
        std::string url;
        std::string fileName;
        bool fetched;  // the request went out and failed
    } cases[] = {
        {"missing on the server", backend.contentUrl("songs", "Nothing_Here.m4a"), "Nothing_Here.m4a", true},
        {"not an http address", "file:///etc/hostname", "Local.m4a", false},
        {"a name that climbs out", backend.contentUrl("songs", "Happy_Sunny_Steps.m4a"), "../Escaped.m4a", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto song = std::make_shared<StickerClass>();
        song->strDisplayName = "Broken";
        song->strDescription = "Broken";
        song->strName = c.fileName;
        song->strUrl = c.url;
        auto list = std::dynamic_pointer_cast<SongListViewController>(
            ui::ScreenFactory::instantiate("Video", "SongListViewController"));
        ASSERT_TRUE(list);
        list->strTitle = "Broken";
        list->arraySongList->push_back(song);
        list->delegate = host_;
        nav_->pushViewController(list, false);
        settle();
        tapLabelled("Broken");
        ASSERT_TRUE(waitFor([&] { return idle(); }));
        EXPECT_EQ(song->progress, 0.0f) << "the song can be downloaded again";
        if (c.fetched) {
            EXPECT_TRUE(ui::Toast::isVisible());
            EXPECT_EQ(ui::Toast::text(), SongListViewController::kDownloadFailed);
        }
        EXPECT_TRUE(filesUnder(documents()).empty());
        auto cell = row("Broken");
        ASSERT_TRUE(cell);
        EXPECT_FALSE(cell->btnGet->isHidden());
        EXPECT_EQ(cell->btnGet->title(), SongListTableViewCell::kDownloadTitle);
        tapLabelled("Broken");
        EXPECT_TRUE(host_->picks.empty());
        nav_->popToRootViewController(false);
        settle();
    }
}

TEST_F(SongDownloadTest, WithoutConnectionADownloadIsRefused) {
    testsupport::BackendProcess backend;
    useBackEnd(backend.origin(), backend.topSongsFeed());
    auto categories = openCategories();
    ASSERT_TRUE(categories && categories->arrayCategoryName);
    tapLabelled("Calm");
    auto list = top<SongListViewController>();
    ASSERT_TRUE(list);
    net::Reachability::setOverride(net::ReachabilityStatus::NotReachable);
    settle();
    EXPECT_FALSE(list->lblNoInternetConnection->isHidden());
    tapLabelled("Still Water");
    ASSERT_TRUE(waitFor([&] { return idle(); }));
    EXPECT_EQ(list->arraySongList->front()->progress, 0.0f);
    EXPECT_FALSE(fs::exists(music()));
}

TEST_F(SongDownloadTest, TheTopSongsFeedIsReadAndAPreviewDownloaded) {
    testsupport::BackendProcess backend;
    useBackEnd(backend.origin(), backend.topSongsFeed());
    AppDelegate::shared()->arrayTrendingMusic.reset();
    auto categories = openCategories();
    ASSERT_TRUE(categories && categories->arrayCategoryName) << backend.log();
    tapLabelled("Trending");
    auto feed = top<TrendingSongViewController>();
    ASSERT_TRUE(feed);
    ASSERT_TRUE(waitFor([] {
        auto& list = AppDelegate::shared()->arrayTrendingMusic;
        return list && !list->empty() && !ui::ProgressHUD::isVisible();
    })) << backend.log();
    EXPECT_NE(backend.log().find("GET /velta/feed/us/rss/topsongs/limit=100/json -> 200"), std::string::npos)
        << backend.log();
    const auto& list = *AppDelegate::shared()->arrayTrendingMusic;
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0]->strId, "1001");
    EXPECT_EQ(feed->lblCount->text(), "3 Songs");
    EXPECT_TRUE(foundation::UserDefaults::standard().boolForKey("NewTrendingMusic"));

    tapLabelled("Summer Lights");
    auto sheet = std::dynamic_pointer_cast<ui::AlertController>(nav_->presentedViewController());
    ASSERT_TRUE(sheet) << "a song not downloaded offers the sheet";
    EXPECT_EQ(sheet->message(), "Summer Lights");
    ASSERT_EQ(sheet->actions().size(), 3u);
    EXPECT_EQ(sheet->actions()[0]->title(), "Buy on iTunes");
    auto freeButton = driver_->findByTitle("Use 30 seconds for FREE");
    ASSERT_TRUE(freeButton);
    driver_->tap(freeButton);
    settle();
    auto song = list[0];
    ASSERT_TRUE(waitFor([&] { return song->progress == 1.0f && idle(); })) << backend.log();
    fs::path preview = music() / "TRENDING" / "1001.m4a";
    expectSound(preview, 3);

    tapLabelled("Summer Lights");
    ASSERT_EQ(host_->picks.size(), 1u);
    EXPECT_EQ(host_->picks[0].url, preview);
    EXPECT_EQ(host_->picks[0].name, "Summer Lights");
    EXPECT_EQ(nav_->viewControllers().size(), 1u);
}

TEST_F(SongDownloadTest, HostileFeedEntriesNeverReachAFile) {
    testsupport::TestHttpServer server;
    useBackEnd(server.url(""), server.url("/get/feed/"));
    server.setFile("preview.m4a", std::string(2048, 'a'));
    auto entry = [&](const std::string& id, const std::string& name, const std::string& preview) {
        return Json{{"id", {{"attributes", {{"im:id", id}}}}},
                    {"im:name", {{"label", name}}},
                    {"link", Json::array({Json{{"attributes", {{"href", "https://store.invalid/"}}}},
                                          Json{{"attributes", {{"href", preview}}}}})}};
    };
    std::string body =
        Json{{"feed",
              {{"entry", Json::array({entry("../../evil", "Climber", server.url("/files/preview.m4a")),
                                      entry("2002", "Local File", "file:///etc/hostname"),
                                      entry("2003", "Good", server.url("/files/preview.m4a"))})}}}}
            .dump();
    server.onGet("/get/feed/us/rss/topsongs/limit=100/json", [&](const testsupport::TestHttpServer::Request&) {
        return testsupport::TestHttpServer::Answer{200, "application/json", body};
    });
    AppDelegate::shared()->arrayTrendingMusic.reset();
    auto feed = std::dynamic_pointer_cast<TrendingSongViewController>(
        ui::ScreenFactory::instantiate("Video", "TrendingSongViewController"));
    ASSERT_TRUE(feed);
    feed->strTitle = "Trending";
    feed->delegate = host_;
    nav_->pushViewController(feed, false);
    ASSERT_TRUE(waitFor([] { return AppDelegate::shared()->arrayTrendingMusic.has_value(); }));
    const auto list = *AppDelegate::shared()->arrayTrendingMusic;
    ASSERT_EQ(list.size(), 2u) << "the entry whose id is not a number is left out";

    for (const auto& song : list) feed->startDownloadWithObject(song, {0, 0});
    ASSERT_TRUE(waitFor([&] { return idle(); }));
    EXPECT_EQ(list[0]->progress, 0.0f) << "a file address is not fetched";
    EXPECT_EQ(list[1]->progress, 1.0f);
    EXPECT_EQ(filesUnder(documents()), std::vector<std::string>{"MUSIC/TRENDING/2003.m4a"});
    for (const auto& request : server.requests()) EXPECT_EQ(request.path.find(".."), std::string::npos);

    // A failing feed keeps the list the process has.
    server.onGet("/get/feed/us/rss/topsongs/limit=100/json", [](const testsupport::TestHttpServer::Request&) {
        return testsupport::TestHttpServer::Answer{503, "text/plain", "busy"};
    });
    feed->getData();
    ASSERT_TRUE(waitFor([] { return !ui::ProgressHUD::isVisible(); }));
    ASSERT_TRUE(AppDelegate::shared()->arrayTrendingMusic);
    EXPECT_EQ(AppDelegate::shared()->arrayTrendingMusic->size(), 2u);
}

}  // namespace
}  // namespace velta::songtest
