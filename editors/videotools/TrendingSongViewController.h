#pragma once
// The top-songs feed (storyboard "Video", "TrendingSongViewController"): the
// top 100 songs of the device's country, kept in
// AppDelegate::arrayTrendingMusic for the rest of the process. A row not
// yet downloaded offers "Buy on iTunes" (the song's store page), "Use 30
// seconds for FREE" (downloads the preview into
// Documents/MUSIC/TRENDING/<id>.m4a) and "Cancel"; a downloaded one plays
// and picks like a catalogue song (SongTableScreen). Showing the screen sets
// the "NewTrendingMusic" flag.
//
// The feed is fetched when the list is empty: a GET of the feed address +
// country + "/rss/topsongs/limit=100/json" (SongCatalogue.h), the feed
// address being the back end's "<backEnd>/velta/feed/" unless the
// "topSongsFeedURL" setting names another. A transport failure or an
// answer without a 2xx status leaves the list as it was.

#include "editors/videotools/SongTableScreen.h"
#include "platform/net/HttpResponse.h"

namespace velta {

class TrendingSongViewController : public SongTableScreen {
public:
    static constexpr const char* kFeedSetting = "topSongsFeedURL";

    const char* className() const override { return "TrendingSongViewController"; }

    // Fetches the feed and rebuilds the list.
    void getData();
    // The feed's answer (main thread).
    void handleFeed(const net::HttpResponse& response);

protected:
    void viewDidLoad() override;
    const songs::SongList& songList() const override;
    std::optional<std::filesystem::path> localFile(const StickerClass& song) const override;
    void offerDownload(const std::shared_ptr<StickerClass>& song, ui::IndexPath path) override;
    const char* seenFlagKey() const override { return "NewTrendingMusic"; }
    void showHeaderPicture() override;
    void configureRow(SongListTableViewCell& cell, const StickerClass& song) override;
};

}  // namespace velta
