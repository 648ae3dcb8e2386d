// Downloading songs and top-songs previews from the local back end into
// Documents/MUSIC, picking them, and the downloads that must not happen or
// must leave nothing behind.

#include <fstream>
#include <iterator>

#include "app/AppDelegate.h"
#include "editors/videotools/SongDownload.h"
#include "editors/videotools/SongListTableViewCell.h"
#include "editors/videotools/SongListViewController.h"
#include "editors/videotools/TrendingSongViewController.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/media/AudioPlayer.h"
#include "platform/net/HttpClient.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Toast.h"
#include "tests/editors/videotools/SongScreensFixture.h"
#include "tests/support/BackendProcess.h"
#include "tests/support/SoundFiles.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestHttpServer.h"

namespace velta::songtest {
namespace {

using foundation::Json;

// Whether the file plays as sound: it opens as audio and lasts about `seconds`.
void expectSound(const fs::path& file, double seconds) {
    std::string error;
    auto player = media::AudioPlayer::createWithContentsOfPath(file.string(), &error);
    // ASSERT_TRUE in a void helper ends the helper alone, so a test that calls expectSound carries
    // on after a file that doesn't open. The ASSERT also keeps the null player from being used
    // below.
    ASSERT_TRUE(player) << file << ": " << error;
    // The 0.3 s tolerance means that a song expected to last 4 s passes from 3.7 to 4.3 s.
    EXPECT_NEAR(player->duration(), seconds, 0.3) << file;
}

// Walks the tree and gives regular files as paths relative to root; folders themselves are not
// listed. A root that doesn't exist sets ec and yields an empty list, so an empty result means "no
// files" whether or not the folder was created. The order of the walk is unspecified, which is why
// callers compare against one file at most.
std::vector<std::string> filesUnder(const fs::path& root) {
    std::vector<std::string> out;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator(); ++it)
        if (it->is_regular_file()) out.push_back(fs::relative(it->path(), root).string());
    return out;
}

// Opened in binary mode so that no byte is translated. A file that can't be opened gives an empty
// string rather than an error.
std::string readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The bytes of a short tone in an .m4a file.
std::string toneBytes() {
    // The bytes are read into the returned string before dir goes out of scope. EXPECT is used
    // because gtest's ASSERT macros can't stand in a function that returns a value.
    testsupport::TempDir dir;
    std::string error;
    EXPECT_TRUE(testsupport::writeToneFile(dir / "tone.m4a", 1, "", &error)) << error;
    return readBytes(dir / "tone.m4a");
}

// A top-songs feed entry as the feed writes it.
Json topSongEntry(const std::string& id, const std::string& name, const std::string& preview) {
    // The link array holds a store address first and the preview second, so a reader that took the
    // first link would get the wrong one. The .invalid ending is reserved and never resolves, so
    // the store address can't reach a real host.
    return Json{{"id", {{"attributes", {{"im:id", id}}}}},
                {"im:name", {{"label", name}}},
                {"link", Json::array({Json{{"attributes", {{"href", "https://store.invalid/"}}}},
                                      Json{{"attributes", {{"href", preview}}}}})}};
}

class SongDownloadTest : public SongScreensTest {
protected:
    // Counts the requests of the shared client, so it is also true before a download has begun.
    // Start the download first and then wait on it.
    bool idle() { return net::HttpClient::shared().activeCount() == 0; }

    // Null when nothing carries the label, and also when the last view that does is not a song
    // cell. The tests look the row up again after a download instead of relying on the cell they
    // found before it.
    std::shared_ptr<SongListTableViewCell> row(const std::string& name) {
        return std::dynamic_pointer_cast<SongListTableViewCell>(labelled(name));
    }
};

// The same tap on a row does two things in turn: it downloads a song that isn't there yet, and
// picks one that is. The test goes through both, playing the file in between.
TEST_F(SongDownloadTest, ASongIsDownloadedIntoTheMusicFolderAndPicked) {
    testsupport::BackendProcess backend;
    useBackEnd(backend.origin(), backend.topSongsFeed());
    // The addresses must be set before openCategories, which sends the catalogue request and waits
    // for it.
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
    // Asks for no more than a start: tapLabelled settles the screen before it returns, so a small
    // file may already be well on its way or complete.
    EXPECT_GT(song->progress, 0.0f) << "the download starts";
    // Full progress alone is not enough; the wait also needs the client to have no request left
    // before the folder is inspected.
    ASSERT_TRUE(waitFor([&] { return song->progress == 1.0f && idle(); })) << backend.log();

    fs::path file = music() / "Happy_Sunny_Steps.m4a";
    expectSound(file, 4);
    EXPECT_EQ(filesUnder(music()), std::vector<std::string>{"Happy_Sunny_Steps.m4a"}) << "no partial file is left";
    cell = row("Sunny Steps");
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->btnGet->title(), SongListTableViewCell::kPlayTitle);
    EXPECT_TRUE(cell->circleProgress->isHidden());

    // Calls the button's handler directly for row 0, the song just downloaded. A tap on the row
    // would pick the song and leave the screen.
    list->btnDownload(0);
    ASSERT_TRUE(list->player) << "a downloaded song's button plays it";
    EXPECT_TRUE(list->player->isPlaying());

    tapLabelled("Sunny Steps");
    ASSERT_EQ(host_->picks.size(), 1u);
    EXPECT_EQ(host_->picks[0].url, file);
    EXPECT_EQ(host_->picks[0].name, "Sunny Steps");
    // The stack held the host, the categories and the song list; a count of 1 shows that the pick
    // removed both song screens, not just the top one.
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
        // The record is made by hand because the cases need addresses and file names that are set
        // independently of the catalogue.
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
        // Where no request goes out this is true at once; for the missing file it waits until the
        // server's answer has been dealt with.
        ASSERT_TRUE(waitFor([&] { return idle(); }));
        EXPECT_EQ(song->progress, 0.0f) << "the song can be downloaded again";
        if (c.fetched) {
            EXPECT_TRUE(ui::Toast::isVisible());
            EXPECT_EQ(ui::Toast::text(), SongListViewController::kDownloadFailed);
        }
        // Looks at all of Documents, not just MUSIC: "../Escaped.m4a" taken from MUSIC would land
        // one level up, where a check of MUSIC alone would miss it.
        EXPECT_TRUE(filesUnder(documents()).empty());
        auto cell = row("Broken");
        ASSERT_TRUE(cell);
        EXPECT_FALSE(cell->btnGet->isHidden());
        EXPECT_EQ(cell->btnGet->title(), SongListTableViewCell::kDownloadTitle);
        // After a failure the row must not count as downloaded, so a second tap may try again but
        // must not hand the host a file that doesn't exist.
        tapLabelled("Broken");
        EXPECT_TRUE(host_->picks.empty());
        // Every case labels its row "Broken" and labelled() takes the last match, so the old
        // screen is removed before the next case pushes its own.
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
    // Set after the catalogue has loaded, since the screen needs its songs before there is a row
    // to tap. The fixture's TearDown lifts the override.
    net::Reachability::setOverride(net::ReachabilityStatus::NotReachable);
    settle();
    EXPECT_FALSE(list->lblNoInternetConnection->isHidden());
    tapLabelled("Still Water");
    ASSERT_TRUE(waitFor([&] { return idle(); }));
    EXPECT_EQ(list->arraySongList->front()->progress, 0.0f);
    // Stricter than an empty listing: a refused download must not even create the folder.
    EXPECT_FALSE(fs::exists(music()));
}

TEST_F(SongDownloadTest, TheTopSongsFeedIsReadAndAPreviewDownloaded) {
    testsupport::BackendProcess backend;
    useBackEnd(backend.origin(), backend.topSongsFeed());
    // The list belongs to the app delegate and outlives a screen. Left over from earlier, it could
    // satisfy the wait below without the feed being read.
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
    // The log ties the list to a request the back end answered with 200, and fixes the country and
    // limit parts of the address.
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
    // Keeps the record itself, whose progress the download updates. The sheet showed "Summer
    // Lights" and the file below is named 1001, so the two checks together tie that title to the
    // first entry.
    auto song = list[0];
    ASSERT_TRUE(waitFor([&] { return song->progress == 1.0f && idle(); })) << backend.log();
    // Previews lie in their own subfolder and are named after the feed's id, unlike catalogue
    // songs, which use the record's file name. The 3 s is the length expected of the local sample,
    // whatever the button's title says.
    fs::path preview = music() / "TRENDING" / "1001.m4a";
    expectSound(preview, 3);

    // Now that the file is there, the same tap picks it at once instead of offering the sheet.
    tapLabelled("Summer Lights");
    ASSERT_EQ(host_->picks.size(), 1u);
    EXPECT_EQ(host_->picks[0].url, preview);
    EXPECT_EQ(host_->picks[0].name, "Summer Lights");
    EXPECT_EQ(nav_->viewControllers().size(), 1u);
}

TEST_F(SongDownloadTest, HostileFeedEntriesNeverReachAFile) {
    testsupport::TestHttpServer server;
    useBackEnd(server.url(""), server.url("/get/feed/"));
    // The preview must be real sound, because a body that doesn't play is deleted and the good
    // entry would then fail too.
    server.setFile("preview.m4a", toneBytes());
    std::string body =
        Json{{"feed",
              {{"entry", Json::array({topSongEntry("../../evil", "Climber", server.url("/files/preview.m4a")),
                                      topSongEntry("2002", "Local File", "file:///etc/hostname"),
                                      topSongEntry("2003", "Good", server.url("/files/preview.m4a"))})}}}}
            .dump();
    // The app appends the country and limit to the feed address set above, so "/get/feed/" becomes
    // this path.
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
    // A copy of the list, though its elements still point to the shared records, so progress made
    // by the downloads shows here.
    const auto list = *AppDelegate::shared()->arrayTrendingMusic;
    ASSERT_EQ(list.size(), 2u) << "the entry whose id is not a number is left out";

    // Starts each download directly, without the sheet a tap would open, so the file address gets
    // as far as the download code.
    for (const auto& song : list) feed->startDownloadWithObject(song, {0, 0});
    ASSERT_TRUE(waitFor([&] { return idle(); }));
    // With the first of three entries dropped the rest move up: list[0] is 2002, the file address,
    // and list[1] is 2003, the good one.
    EXPECT_EQ(list[0]->progress, 0.0f) << "a file address is not fetched";
    EXPECT_EQ(list[1]->progress, 1.0f);
    EXPECT_EQ(filesUnder(documents()), std::vector<std::string>{"MUSIC/TRENDING/2003.m4a"});
    for (const auto& request : server.requests()) EXPECT_EQ(request.path.find(".."), std::string::npos);

    // A failing feed keeps the list the process has.
    server.onGet("/get/feed/us/rss/topsongs/limit=100/json", [](const testsupport::TestHttpServer::Request&) {
        return testsupport::TestHttpServer::Answer{503, "text/plain", "busy"};
    });
    feed->getData();
    // The list already has a value, so waiting for one would prove nothing; the progress display
    // going away marks the end of this load.
    ASSERT_TRUE(waitFor([] { return !ui::ProgressHUD::isVisible(); }));
    ASSERT_TRUE(AppDelegate::shared()->arrayTrendingMusic);
    EXPECT_EQ(AppDelegate::shared()->arrayTrendingMusic->size(), 2u);
}

// A download that arrives whole but is no sound (a picture served as a
// song) is deleted, not marked downloaded, and the screen says so; the
// song can be fetched again. Both kinds of song list share the download.
TEST_F(SongDownloadTest, ASongThatIsNotSoundIsDeletedAndSaid) {
    testsupport::TestHttpServer server;
    useBackEnd(server.url(""), server.url("/get/feed/"));
    auto jpeg = graphics::ImageCodec::encodeJPEG(*graphics::Image::create(64, 64), 0.8);
    ASSERT_TRUE(jpeg) << jpeg.error;
    // A valid picture under a sound's name, served as a normal file: neither the name nor the
    // status gives it away, only the content does.
    server.setFile("notaudio.m4a", std::string(jpeg.bytes.begin(), jpeg.bytes.end()));
    server.setFile("empty.m4a", "");
    std::string feed =
        Json{{"feed", {{"entry", Json::array({topSongEntry("3003", "Picture Song", server.url("/files/notaudio.m4a"))})}}}}
            .dump();
    server.onGet("/get/feed/us/rss/topsongs/limit=100/json", [&](const testsupport::TestHttpServer::Request&) {
        return testsupport::TestHttpServer::Answer{200, "application/json", feed};
    });

    // Each case pushes its screen and answers the song it downloads.
    auto catalogueSong = [&](const std::string& file) {
        // Returns an opener that runs when its case comes up. The file name is captured by copy
        // because the parameter is gone by then; the server is a local of the test and can be held
        // by reference.
        return [&, file]() -> std::shared_ptr<StickerClass> {
            auto song = std::make_shared<StickerClass>();
            song->strDisplayName = song->strDescription = "Picture Song";
            song->strName = file;
            song->strUrl = server.url("/files/" + file);
            auto list = std::dynamic_pointer_cast<SongListViewController>(
                ui::ScreenFactory::instantiate("Video", "SongListViewController"));
            // ASSERT can't be used in a lambda that returns a value, so null is returned and the
            // loop's ASSERT_TRUE(song) reports it.
            if (!list) return nullptr;
            list->strTitle = "Picture Song";
            list->arraySongList->push_back(song);
            list->delegate = host_;
            nav_->pushViewController(list, false);
            settle();
            return song;
        };
    };
    auto topSong = [&]() -> std::shared_ptr<StickerClass> {
        // Cleared so that the wait below sees the list read by this screen, not one an earlier
        // test left behind.
        AppDelegate::shared()->arrayTrendingMusic.reset();
        auto screen = std::dynamic_pointer_cast<TrendingSongViewController>(
            ui::ScreenFactory::instantiate("Video", "TrendingSongViewController"));
        if (!screen) return nullptr;
        screen->strTitle = "Trending";
        screen->delegate = host_;
        nav_->pushViewController(screen, false);
        if (!waitFor([] { return AppDelegate::shared()->arrayTrendingMusic.has_value(); })) return nullptr;
        auto& songs = *AppDelegate::shared()->arrayTrendingMusic;
        if (songs.size() != 1) return nullptr;
        // The download starts here because a tap would open the sheet first; this is why the top
        // song's case has tapToStart false.
        screen->startDownloadWithObject(songs.front(), {0, 0});
        return songs.front();
    };
    const struct {
        const char* what;
        std::function<std::shared_ptr<StickerClass>()> open;
        bool tapToStart;
    } cases[] = {
        {"a catalogue song that is a picture", catalogueSong("notaudio.m4a"), true},
        {"a catalogue song that is empty", catalogueSong("empty.m4a"), true},
        {"a top song that is a picture", topSong, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto song = c.open();
        ASSERT_TRUE(song);
        if (c.tapToStart) tapLabelled("Picture Song");
        ASSERT_TRUE(waitFor([&] { return idle(); }));
        EXPECT_EQ(song->progress, 0.0f) << "the song is not marked downloaded";
        EXPECT_TRUE(ui::Toast::isVisible());
        // A different message from kDownloadFailed, which is for a request that failed; here the
        // request worked and the content was refused.
        EXPECT_EQ(ui::Toast::text(), SongTableScreen::kNotSound);
        EXPECT_TRUE(filesUnder(documents()).empty()) << "nothing is kept in Documents/MUSIC";
        auto cell = row("Picture Song");
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->btnGet->title(), SongListTableViewCell::kDownloadTitle);
        // Progress is 0 both for a song never fetched and for one refused afterwards. The last
        // request starting with /files/ tells them apart, since the feed's path starts with /get/.
        EXPECT_EQ(server.requests().back().path.find("/files/"), 0u) << "the body was fetched";
        EXPECT_TRUE(host_->picks.empty());
        // Without this the toast could still be showing in the next case and pass its visibility
        // check for it.
        ui::Toast::dismiss();
        nav_->popToRootViewController(false);
        settle(2.5);
    }
}

}  // namespace
}  // namespace velta::songtest
