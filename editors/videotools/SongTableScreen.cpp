/*
 * Runs a page of songs whose rows download, preview and pick. The subclass provides the list and
 * the file locations, while each song's `progress` decides what a tap does: 0 offers the download,
 * 1 plays or picks, and values between are ignored. Downloads report back through refreshRow,
 * which redraws just the row concerned. List, title and colour have to be set before the view
 * loads, because viewDidLoad reads them once.
 */
#include "editors/videotools/SongTableScreen.h"

#include <algorithm>

#include "editors/videotools/SongDownload.h"
#include "editors/videotools/SongListTableViewCell.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Toast.h"
#include "platform/ui/Window.h"

namespace velta {

namespace {

constexpr double kSongBarHeight = 44, kHeaderHeight = 150, kSide = 16, kRowHeight = 60, kSongLabelHeight = 24;

// The screens a pick returns to when one of them sits below the category screen.
bool asksForMusic(const ui::ViewController& screen) {
    // Compared by class name, so this code needs none of these screens' headers; renaming one of
    // them means changing its entry here.
    static const char* const hosts[] = {"VideoEditorViewController", "SlideShowViewController",
                                        "AddMusicToVideoToolViewController", "VideoCollageViewController"};
    std::string name = screen.className();
    return std::any_of(std::begin(hosts), std::end(hosts), [&](const char* host) { return name == host; });
}

}  // namespace

// shared_from_this() needs a screen already held by a shared_ptr, so this cannot be called from a
// constructor.
std::weak_ptr<SongTableScreen> SongTableScreen::weakSelf() {
    return std::static_pointer_cast<SongTableScreen>(shared_from_this());
}

// ---- Life cycle

void SongTableScreen::loadView() {
    using foundation::Rect;
    using foundation::Size;
    auto size = ui::Window::defaultScreenSize();
    double top = foundation::Device::current().safeAreaInsets.top;
    auto root = std::make_shared<ui::View>(Rect{{0, 0}, size});
    root->setBackgroundColor(graphics::Color::black());

    btnBack = std::make_shared<ui::Button>(Rect{8, top, 70, kSongBarHeight});
    btnBack->setTitleFont(graphics::Font("CircularStd-Book", 17));
    btnBack->setTitleColor(graphics::Color::whiteColor());
    root->addSubview(btnBack);

    // The page is stacked from here down. With a top inset of 47 the header starts at 91, the
    // connection label at 249 and the table at 273. The frame rules capture these numbers by
    // value, so a later change of the inset does not move them.
    double headerTop = top + kSongBarHeight;
    imgTop = std::make_shared<ui::ImageView>();
    imgTop->setContentMode(ui::ContentMode::ScaleAspectFill);
    imgTop->setFrameRule([headerTop](Size s) { return Rect{kSide, headerTop, s.width - 2 * kSide, kHeaderHeight}; });
    root->addSubview(imgTop);

    lblTitle = std::make_shared<ui::Label>();
    lblTitle->setTextColor(graphics::Color::whiteColor());
    lblTitle->setFrameRule([headerTop](Size s) {
        return Rect{2 * kSide, headerTop + kHeaderHeight - 80, s.width - 4 * kSide, 40};
    });
    root->addSubview(lblTitle);
    lblCount = std::make_shared<ui::Label>();
    lblCount->setTextColor(graphics::Color::whiteColor());
    lblCount->setFrameRule([headerTop](Size s) {
        return Rect{2 * kSide, headerTop + kHeaderHeight - 38, s.width - 4 * kSide, kSongLabelHeight};
    });
    root->addSubview(lblCount);

    double below = headerTop + kHeaderHeight + 8;
    lblNoInternetConnection = std::make_shared<ui::Label>();
    lblNoInternetConnection->setText("No Internet Connection");
    lblNoInternetConnection->setFont(graphics::Font("CircularStd-Book", 14));
    lblNoInternetConnection->setTextColor(SongListTableViewCell::kAccent);
    lblNoInternetConnection->setTextAlignment(graphics::TextAlignment::Center);
    lblNoInternetConnection->setHidden(true);
    lblNoInternetConnection->setFrameRule([below](Size s) { return Rect{kSide, below, s.width - 2 * kSide, kSongLabelHeight}; });
    root->addSubview(lblNoInternetConnection);

    // The label's height is reserved even while it is hidden, so the table does not jump when the
    // connection comes or goes.
    double tableTop = below + kSongLabelHeight;
    tblSongList = std::make_shared<ui::TableView>(Rect{});
    tblSongList->setBackgroundColor(graphics::Color::clear());
    tblSongList->setRowHeight(kRowHeight);
    tblSongList->registerCellClass<SongListTableViewCell>("cell");
    tblSongList->setFrameRule([tableTop](Size s) { return Rect{0, tableTop, s.width, std::max(0.0, s.height - tableTop)}; });
    root->addSubview(tblSongList);
    setView(root);
}

void SongTableScreen::viewDidLoad() {
    // Handlers kept by the screen's own button and availability watcher hold it weakly; a strong
    // pointer would form a cycle and the screen would never be released.
    auto weak = weakSelf();
    btnBack->setTitle("Back");
    btnBack->addTarget(ui::TouchUpInside, [weak](ui::Control&, ui::ControlEvent) {
        if (auto s = weak.lock()) s->cancel();
    });
    lblTitle->setFont(graphics::Font("CircularStd-Bold", 32));
    lblTitle->setText(strTitle);
    lblCount->setFont(graphics::Font("CircularStd-Book", 18));
    readOverPicture(*lblTitle);
    readOverPicture(*lblCount);
    refreshCount();
    imgTop->setBackgroundColor(color);
    imgTop->setCornerRadius(10);
    imgTop->setClipsToBounds(true);
    showHeaderPicture();
    auto self = weak.lock();
    tblSongList->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
    tblSongList->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
    // `isInternetAvailable` is false until a status arrives, and until then
    // startDownloadWithObject does nothing.
    availability.start([weak](net::ReachabilityStatus status) {
        if (auto s = weak.lock()) s->configureByAvailability(status);
    });
    auto& defaults = foundation::UserDefaults::standard();
    defaults.setBool(seenFlagKey(), true);
    defaults.synchronize();
}

void SongTableScreen::readOverPicture(ui::Label& label) {
    label.setTextColor(graphics::Color::whiteColor());
    label.setTextShadow(graphics::TextShadow{graphics::Color::rgba(0, 0, 0, 0.6), {0, 1}, 4});
}

void SongTableScreen::refreshCount() { lblCount->setText(std::to_string(songList().size()) + " Songs"); }

void SongTableScreen::configureByAvailability(net::ReachabilityStatus status) {
    // The qualified name reaches the shared function instead of this method, and hands it the flag
    // and the label to keep in step.
    songs::configureByAvailability(status, isInternetAvailable, lblNoInternetConnection.get());
}

// ---- Actions

void SongTableScreen::cancel() {
    // The preview ends before the pop, so it does not play on after the page has gone.
    if (player) player->stop();
    player.reset();
    if (auto* nav = navigationController()) nav->popViewController(true);
}

void SongTableScreen::btnDownload(int row) {
    auto song = songAt(row);
    if (!song) return;
    // Comparing floats exactly works because SongDownload assigns literal 0 and 1 for these states
    // and keeps a running download between 0.01 and 0.99.
    if (song->progress == 0) offerDownload(song, {0, row});
    else if (song->progress == 1) playPreview(*song);
}

void SongTableScreen::didSelectRow(ui::TableView&, ui::IndexPath path) {
    auto song = songAt(path.item);
    if (!song) return;
    // Same rule as the button's, except that a finished song is picked here instead of previewed.
    if (song->progress == 0) offerDownload(song, path);
    else if (song->progress == 1) pickSong(*song);
}

void SongTableScreen::startDownloadWithObject(const std::shared_ptr<StickerClass>& song, ui::IndexPath) {
    if (!isInternetAvailable || !song) return;
    auto file = localFile(*song);
    if (!file) {
        foundation::logLine("Error: a song with an unusable file name is not downloaded");
        return;
    }
    auto weak = weakSelf();
    // The callback holds the song strongly but the screen weakly: progress goes on being recorded
    // in the shared song after the screen has closed, and only the redraw is skipped. The returned
    // task is not kept, so leaving the page does not cancel it here.
    songs::startSongDownload(
        song, *file,
        [weak, song] {
            if (auto s = weak.lock()) s->refreshRow(song);
        },
        [](songs::SongDownloadFailure failure) {
            ui::Toast::show(failure == songs::SongDownloadFailure::NotSound ? kNotSound : kDownloadFailed);
        });
}

void SongTableScreen::playPreview(const StickerClass& song) {
    // The old preview is stopped before the new file is looked up, so two never overlap, and a
    // song without a usable file leaves silence.
    if (player) player->stop();
    player.reset();
    auto file = localFile(song);
    if (!file) return;
    std::string error;
    player = media::AudioPlayer::createWithContentsOfPath(file->string(), &error);
    if (!player) {
        foundation::logLine("Songs: the preview cannot play: " + error);
        ui::Toast::show(kNotSound);
        return;
    }
    player->setCurrentTime(0);
    player->play();
}

void SongTableScreen::pickSong(const StickerClass& song) {
    auto receiver = delegate.lock();
    auto file = localFile(song);
    // Checked before anything changes: without a willing receiver or a file name, the page stays
    // and the preview keeps playing.
    if (!receiver || !receiver->respondsToSongPickedwith() || !file) return;
    std::string name = song.strDisplayName.value_or("");
    auto keepAlive = shared_from_this();  // popping may release this screen and its songs
    if (player) player->pause();
    player.reset();
    if (auto* nav = navigationController()) {
        // With the stack [video editor, categories, this list], size - 3 is 0 and the pop lands on
        // the editor. When that place holds some other screen, or the stack is shorter, nothing is
        // popped here and the receiver alone decides what follows.
        const auto& stack = nav->viewControllers();
        if (stack.size() >= 3 && asksForMusic(*stack[stack.size() - 3]))
            nav->popToViewController(stack[stack.size() - 3].get(), true);
    }
    // Comes after the pop, so the receiver is called once the return to its screen has been
    // requested. The locked pointer keeps it alive until then.
    receiver->songPickedwith(*file, name);
}

// ---- Rows

std::shared_ptr<StickerClass> SongTableScreen::songAt(int row) const {
    const auto& list = songList();
    // Rows come from button tags and index paths, so one outside the current list gives null,
    // which callers have to check.
    if (row < 0 || static_cast<size_t>(row) >= list.size()) return nullptr;
    return list[static_cast<size_t>(row)];
}

bool SongTableScreen::isDownloaded(const StickerClass& song) const {
    std::error_code ec;
    auto file = localFile(song);
    // The error_code overload does not throw; a path that cannot be examined counts as not
    // downloaded, and so does a folder.
    return file && std::filesystem::is_regular_file(*file, ec);
}

int SongTableScreen::numberOfRows(ui::TableView&, int) { return static_cast<int>(songList().size()); }

std::shared_ptr<ui::TableViewCell> SongTableScreen::cellForRow(ui::TableView& table, ui::IndexPath path) {
    auto cell = std::dynamic_pointer_cast<SongListTableViewCell>(table.dequeueReusableCell("cell", path));
    auto song = songAt(path.item);
    // The table always gets some cell: the dequeued one as it stands when the song is missing, or
    // a plain one when the dequeue fails.
    if (!cell || !song) return cell ? cell : std::make_shared<ui::TableViewCell>();
    configureRow(*cell, *song);
    cell->showSong(*song, static_cast<size_t>(path.item), isDownloaded(*song));
    auto weak = weakSelf();
    // A reused cell still has the handler from its last row. Without this, one tap would call
    // btnDownload several times.
    cell->btnGet->removeAllTargets();
    cell->btnGet->addTarget(ui::TouchUpInside, [weak](ui::Control& button, ui::ControlEvent) {
        if (auto s = weak.lock()) s->btnDownload(button.tag());
    });
    return cell;
}

void SongTableScreen::refreshRow(const std::shared_ptr<StickerClass>& song) {
    // A song whose `strDescription` differs from this page's title is not redrawn here.
    if (!isViewLoaded() || song->strDescription.value_or("") != strTitle) return;
    const auto& list = songList();
    // Found by pointer, not by a row remembered at the start, so the right row is updated even if
    // the list has changed during the download.
    auto it = std::find(list.begin(), list.end(), song);
    if (it == list.end()) return;
    auto cell = std::dynamic_pointer_cast<SongListTableViewCell>(
        tblSongList->cellForRow({0, static_cast<int>(it - list.begin())}));
    // A row without a cell at this moment is skipped; cellForRow reads the same `progress` when it
    // is next shown.
    if (cell) cell->showProgress(song->progress, isDownloaded(*song));
}

}  // namespace velta
