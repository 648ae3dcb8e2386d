/*
 * Fetches a feed of top songs and lists them, with a choice of buying a song or downloading its
 * preview. The list lives in AppDelegate, not in the screen, so a later screen finds it filled and
 * skips the request. getData builds the address and starts the request; handleFeed parses the
 * answer, replaces the shared list and reloads the table, which reads the songs through songList.
 */
#include "editors/videotools/TrendingSongViewController.h"

#include "app/AppDelegate.h"
#include "app/AppPictures.h"
#include "app/DeviceInterfaceIdiom.h"
#include "editors/videotools/SongListTableViewCell.h"
#include "model/BackEndRequest.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Settings.h"
#include "platform/net/HttpClient.h"
#include "platform/system/Application.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/ScreenFactory.h"

namespace velta {

VELTA_REGISTER_SCREEN("Video", "TrendingSongViewController", TrendingSongViewController);

namespace {

constexpr double kFeedTimeout = 8;

// Stands in an empty list while AppDelegate holds none, so callers need no null check. handleFeed
// replaces the shared list, so call this again after a fetch instead of keeping the reference.
const songs::SongList& trendingList() {
    static const songs::SongList empty;
    auto& list = AppDelegate::shared()->arrayTrendingMusic;
    return list ? *list : empty;
}

}  // namespace

void TrendingSongViewController::viewDidLoad() {
    SongTableScreen::viewDidLoad();
    // A failed fetch leaves the list empty, so the next screen to load tries again.
    if (trendingList().empty()) getData();
}

const songs::SongList& TrendingSongViewController::songList() const { return trendingList(); }

std::optional<std::filesystem::path> TrendingSongViewController::localFile(const StickerClass& song) const {
    return songs::previewFile(song);
}

void TrendingSongViewController::getData() {
    // A setting that is missing and one that is stored empty are treated alike: both fall back to
    // the back end's address.
    auto feed = foundation::Settings::text(kFeedSetting).value_or("");
    if (feed.empty()) feed = BackEndRequest::feedAddress();
    std::string address = songs::topSongsAddress(feed, songs::currentCountry());
    // Checked before the progress display goes up, because this early return has nothing that
    // would take it down again.
    if (!songs::isWebAddress(address)) {
        foundation::logLine("Songs: the top-songs feed address is not http(s); nothing is fetched");
        return;
    }
    ui::ProgressHUD::show("Loading..");
    std::weak_ptr<TrendingSongViewController> weak =
        std::static_pointer_cast<TrendingSongViewController>(shared_from_this());
    net::HttpClient::shared().get(address, kFeedTimeout, "topsongs", [weak](const net::HttpResponse& response) {
        // Dismissed before the weak pointer is tested: the progress display is not owned by this
        // screen and must go even if the screen was closed during the request.
        ui::ProgressHUD::dismiss();
        if (auto self = weak.lock()) self->handleFeed(response);
    });
}

void TrendingSongViewController::handleFeed(const net::HttpResponse& response) {
    if (!response.ok() || !response.hasSuccessStatus()) {
        foundation::logLine("Songs: the top-songs feed failed (" + std::to_string(response.status) + ")");
        return;
    }
    auto list = songs::parseTopSongs(response.body);
    AppDelegate::shared()->arrayTrendingMusic = list;
    refreshCount();
    // Runs before the table reloads, so the rows are drawn after the check for previews already on
    // disk.
    songs::checkForAlredyDownlodedPreviews(list);
    tblSongList->reloadData();
}

void TrendingSongViewController::offerDownload(const std::shared_ptr<StickerClass>& song, ui::IndexPath path) {
    auto style = deviceInterfaceIdiom() == 1 ? ui::AlertControllerStyle::Alert : ui::AlertControllerStyle::ActionSheet;
    auto sheet = ui::AlertController::make("", song->strDisplayName.value_or(""), style);
    // The handler holds the song itself, so the song outlives a replacement of the shared list
    // while the sheet is open.
    sheet->addAction(ui::AlertAction::make("Buy on iTunes", ui::AlertActionStyle::Default, [song](ui::AlertAction&) {
        // Despite its name, strPrice holds the address of the song's store page. A missing one
        // becomes an empty string, which ends in the log line.
        std::string page = song->strPrice.value_or("");
        if (songs::isWebAddress(page)) sys::Application::shared().openURL(page);
        else foundation::logLine("Songs: the song's store page is not an http(s) address");
    }));
    std::weak_ptr<TrendingSongViewController> weak =
        std::static_pointer_cast<TrendingSongViewController>(shared_from_this());
    sheet->addAction(ui::AlertAction::make("Use 30 seconds for FREE", ui::AlertActionStyle::Default,
                                           [weak, song, path](ui::AlertAction&) {
                                               if (auto self = weak.lock()) self->startDownloadWithObject(song, path);
                                           }));
    sheet->addAction(ui::AlertAction::make("Cancel", ui::AlertActionStyle::Destructive));
    // Presented from the navigation controller when there is one, otherwise from this screen.
    if (auto* nav = navigationController()) nav->present(sheet, true);
    else present(sheet, true);
}

void TrendingSongViewController::showHeaderPicture() {
    imgTop->setImage(AppPictures::named("iTunes", foundation::Device::current().scale));
}

void TrendingSongViewController::configureRow(SongListTableViewCell& cell, const StickerClass& song) {
    cell.imageView->setHidden(false);
    cell.imageView->setCornerRadius(4);
    cell.imageView->setClipsToBounds(true);
    auto placeholder = AppPictures::named("TavorinThumb", foundation::Device::current().scale);
    std::string art = song.strThumbImageUrl.value_or("");
    // Both branches set a picture, so a song without a usable artwork address does not keep what
    // the cell showed before.
    if (songs::isWebAddress(art)) cell.imageView->setImageWithURL(art, placeholder);
    else cell.imageView->setImage(placeholder);
}

}  // namespace velta
