#pragma once
// What the song list and the top-songs feed share: the dark page with the
// coloured header (title, "%lu Songs", picture), the table of
// SongListTableViewCell rows, the no-connection label, the per-row download
// with its progress (a failed one says so and leaves nothing), the preview
// player and the pick.
//
// A row chosen with progress 0 offers the download (the subclass says how);
// with progress 1 it picks the song; any other value does nothing. A row's
// button with progress 1 plays the preview from its beginning, replacing
// the player before. A pick (only when `delegate` answers songPickedwith)
// stops the preview, pops back to the screen that asked for music when it
// is the third from the top of the stack (the video editor, the slideshow,
// the add-music tool or the video collage) and hands the delegate the
// local file and the song's name.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "editors/videotools/SongAvailability.h"
#include "editors/videotools/SongCatalogue.h"
#include "kit/SongPickerDelegate.h"
#include "platform/media/AudioPlayer.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

namespace velta {

class SongListTableViewCell;

class SongTableScreen : public ui::ViewController, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    // Shown when a download did not complete (the row offers it again).
    static constexpr const char* kDownloadFailed = "Download failed.";
    // Shown when a downloaded song holds no sound (it is not kept) or a
    // song's file cannot be played.
    static constexpr const char* kNotSound = "This song could not be read.";
    // A white title over a category's picture, shadowed to read on any.
    static void readOverPicture(ui::Label& label);

    std::weak_ptr<SongPickerDelegate> delegate;
    std::string strTitle;
    graphics::Color color = graphics::Color::rgba(96.0 / 255, 2.0 / 255, 238.0 / 255);
    std::shared_ptr<media::AudioPlayer> player;
    bool isInternetAvailable = false;
    songs::SongAvailability availability;

    std::shared_ptr<ui::TableView> tblSongList;
    std::shared_ptr<ui::Label> lblTitle, lblCount, lblNoInternetConnection;
    std::shared_ptr<ui::ImageView> imgTop;
    std::shared_ptr<ui::Button> btnBack;

    // The row's button (tag = row).
    void btnDownload(int row);
    void startDownloadWithObject(const std::shared_ptr<StickerClass>& song, ui::IndexPath path);
    // Back: stops the preview and pops the screen.
    void cancel();
    void configureByAvailability(net::ReachabilityStatus status);

    // ---- Table
    int numberOfSections(ui::TableView&) override { return 1; }
    int numberOfRows(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView&, ui::IndexPath path) override;
    void didSelectRow(ui::TableView&, ui::IndexPath path) override;

protected:
    void loadView() override;
    void viewDidLoad() override;

    // The songs the rows show.
    virtual const songs::SongList& songList() const = 0;
    // Where a song's downloaded file lives; nothing for an unusable name.
    virtual std::optional<std::filesystem::path> localFile(const StickerClass& song) const = 0;
    // A row with progress 0 was chosen or its button tapped.
    virtual void offerDownload(const std::shared_ptr<StickerClass>& song, ui::IndexPath path) = 0;
    // The "new" flag this screen clears by setting it to YES.
    virtual const char* seenFlagKey() const = 0;
    // Fills the header picture.
    virtual void showHeaderPicture() = 0;
    virtual void configureRow(SongListTableViewCell&, const StickerClass&) {}

    void refreshCount();
    std::shared_ptr<StickerClass> songAt(int row) const;
    bool isDownloaded(const StickerClass& song) const;

private:
    void playPreview(const StickerClass& song);
    void pickSong(const StickerClass& song);
    void refreshRow(const std::shared_ptr<StickerClass>& song);
    std::weak_ptr<SongTableScreen> weakSelf();
};

}  // namespace velta
