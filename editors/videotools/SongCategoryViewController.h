#pragma once
// "Select Track" (storyboard "Video", "SongCategoryViewController"): the
// back end's song catalogue as wide coloured tiles, "Trending" first (the
// top-songs feed), then one tile per category (its song list). The screens
// that add music set `delegate` (or call makeSongPicker, kit/SongPickerDelegate.h)
// and push it; the screen passes the delegate
// on to the list it opens, and the pick goes from there to the delegate.
// The title bar's "Music Library" button offers the device's own songs
// through the music picker; a song that is only in the cloud is refused
// with "Cloud music not supported.".
//
// The last catalogue answer is kept as text under "GetVideoMusicListJson"
// and shown at once on the next opening. Only a 2xx answer that is a
// catalogue (SongCatalogue.h) replaces it; anything else is logged and
// changes nothing.
//
// Tiles: width = the list's width less its section insets, height half of
// that; colour arrayColor[row % 4].

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editors/videotools/SongAvailability.h"
#include "editors/videotools/SongCatalogue.h"
#include "kit/SongPickerDelegate.h"
#include "platform/net/HttpResponse.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/MediaPickerControllerDelegate.h"
#include "platform/ui/ViewController.h"

namespace velta {

class SongCategoryViewController : public ui::ViewController,
                                   public ui::CollectionViewDataSource,
                                   public ui::CollectionViewDelegate,
                                   public ui::MediaPickerControllerDelegate,
                                   public SongPickerScreen {
public:
    static constexpr double kShadowOffset = 8;

    const char* className() const override { return "SongCategoryViewController"; }

    std::weak_ptr<SongPickerDelegate> delegate;
    std::string musicURL;
    std::optional<std::vector<std::string>> arrayCategoryName;
    std::map<std::string, songs::SharedSongList> dictSongs;
    std::vector<graphics::Color> arrayColor;
    bool isInternetAvailable = false;
    songs::SongAvailability availability;

    std::shared_ptr<ui::CollectionView> cvCategoryName;
    std::shared_ptr<ui::Label> lblTitle, lblNoInternetConnection;
    std::shared_ptr<ui::Button> btnBack, btnLibrary;
    std::shared_ptr<ui::View> imgTopShadow;

    void setSongPickerDelegate(std::weak_ptr<SongPickerDelegate> receiver) override { delegate = std::move(receiver); }

    // Asks the back end for the fresh catalogue.
    void getSongList();
    // The catalogue answer (main thread).
    void handleSongList(const net::HttpResponse& response);
    // Rebuilds the tiles from an answer's text; text that is not a catalogue changes nothing.
    void createTemplateArray(std::string_view text);
    void backClicked();
    // Presents the device's music picker.
    void libraryClicked();
    void configureByAvailability(net::ReachabilityStatus status);

    // ---- Tiles
    int numberOfItems(ui::CollectionView&, int) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItem(ui::CollectionView&, ui::IndexPath path) override;
    std::optional<foundation::Size> sizeForItem(ui::CollectionView&, ui::CollectionViewLayout&, ui::IndexPath) override;
    void didSelectItem(ui::CollectionView&, ui::IndexPath path) override;
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;

    // ---- Device music
    void mediaPicker(ui::MediaPickerController& picker, const std::vector<sys::MusicItem>& items) override;
    void mediaPickerDidCancel(ui::MediaPickerController& picker) override;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    graphics::Color colorOfRow(size_t row) const;
    std::weak_ptr<SongCategoryViewController> weakSelf();
};

}  // namespace velta
