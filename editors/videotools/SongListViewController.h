#pragma once
// The songs of one catalogue category (storyboard "Video",
// "SongListViewController"): each row downloads its song into
// Documents/MUSIC/<file name>, plays it once it is there, and picks it
// (SongTableScreen). The presenter sets `delegate`, `arraySongList` (its
// own list object, so download states are shared with it), `strTitle`,
// `imageURL` and `color` before the push. Showing the screen sets the
// "BackgroundsTracks" flag.

#include "editors/videotools/SongTableScreen.h"

namespace velta {

class SongListViewController : public SongTableScreen {
public:
    const char* className() const override { return "SongListViewController"; }

    songs::SharedSongList arraySongList = std::make_shared<songs::SongList>();
    std::string imageURL;

protected:
    const songs::SongList& songList() const override { return *arraySongList; }
    std::optional<std::filesystem::path> localFile(const StickerClass& song) const override;
    void offerDownload(const std::shared_ptr<StickerClass>& song, ui::IndexPath path) override;
    const char* seenFlagKey() const override { return "BackgroundsTracks"; }
    void showHeaderPicture() override;
};

}  // namespace velta
