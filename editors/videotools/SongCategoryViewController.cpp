/*
 * Shows the song categories as coloured tiles, with the trending tile first, and opens the
 * matching song screen or the device's music picker. On loading it draws the cached catalogue, if
 * there is one, and then asks the server for a fresh one; both texts pass through
 * createTemplateArray, which rebuilds the names, the songs by name and the base address that the
 * tiles and taps read. The receiver in delegate is handed on to the song screens, or called
 * directly for a track from the device. Asynchronous callbacks hold the screen weakly, so a late
 * answer after it has closed does nothing to it.
 */
#include "editors/videotools/SongCategoryViewController.h"

#include <cmath>

#include "app/AppPictures.h"
#include "editors/videotools/SongListViewController.h"
#include "editors/videotools/TrendingSongViewController.h"
#include "input/VideoCollectionViewCell.h"
#include "kit/PickedMusic.h"
#include "model/BackEndRequest.h"
#include "model/CachedAnswers.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/FlowLayout.h"
#include "platform/ui/MediaPickerController.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/ScreenFactory.h"
#include "platform/ui/Window.h"

namespace velta {

VELTA_REGISTER_SCREEN("Video", "SongCategoryViewController", SongCategoryViewController);

namespace {

using foundation::Rect;
using foundation::Size;

constexpr double kTileBarHeight = 44, kTileTitleHeight = 50, kTileInset = 16, kTileLabelHeight = 24;

// Takes channels from 0 to 255 and scales them to fractions, so 255 becomes 1.
graphics::Color rgb(double r, double g, double b) { return graphics::Color::rgba(r / 255, g / 255, b / 255); }

}  // namespace

// Needs the screen to be owned by a shared_ptr already, so it cannot be called from a constructor.
std::weak_ptr<SongCategoryViewController> SongCategoryViewController::weakSelf() {
    return std::static_pointer_cast<SongCategoryViewController>(shared_from_this());
}

// ---- Life cycle

void SongCategoryViewController::loadView() {
    auto size = ui::Window::defaultScreenSize();
    double top = foundation::Device::current().safeAreaInsets.top;
    auto root = std::make_shared<ui::View>(Rect{{0, 0}, size});
    root->setBackgroundColor(graphics::Color::black());

    btnBack = std::make_shared<ui::Button>(Rect{8, top, 70, kTileBarHeight});
    btnBack->setTitleFont(graphics::Font("CircularStd-Book", 17));
    btnBack->setTitleColor(graphics::Color::whiteColor());
    root->addSubview(btnBack);
    btnLibrary = std::make_shared<ui::Button>();
    btnLibrary->setTitle("Music Library");
    btnLibrary->setTitleFont(graphics::Font("CircularStd-Book", 17));
    btnLibrary->setTitleColor(graphics::Color::whiteColor());
    btnLibrary->setFrameRule([top](Size s) { return Rect{s.width - 130, top, 122, kTileBarHeight}; });
    root->addSubview(btnLibrary);

    lblTitle = std::make_shared<ui::Label>();
    lblTitle->setTextColor(graphics::Color::whiteColor());
    lblTitle->setFrameRule([top](Size s) { return Rect{kTileInset, top + kTileBarHeight, s.width - 2 * kTileInset, kTileTitleHeight}; });
    root->addSubview(lblTitle);

    // The rows are stacked by adding heights. With a top inset of 20, the title starts at 64, the
    // no-connection label at 20 + 44 + 50 = 114 and the list at 114 + 24 = 138. The label's strip
    // stays reserved while it is hidden, so the list does not jump when the connection changes.
    double below = top + kTileBarHeight + kTileTitleHeight;
    lblNoInternetConnection = std::make_shared<ui::Label>();
    lblNoInternetConnection->setText("No Internet Connection");
    lblNoInternetConnection->setFont(graphics::Font("CircularStd-Book", 14));
    lblNoInternetConnection->setTextColor(rgb(221, 29, 91));
    lblNoInternetConnection->setTextAlignment(graphics::TextAlignment::Center);
    lblNoInternetConnection->setHidden(true);
    lblNoInternetConnection->setFrameRule([below](Size s) { return Rect{kTileInset, below, s.width - 2 * kTileInset, kTileLabelHeight}; });
    root->addSubview(lblNoInternetConnection);

    double listTop = below + kTileLabelHeight;
    auto layout = std::make_shared<ui::FlowLayout>();
    layout->setSectionInset({0, kTileInset, kTileInset, kTileInset});
    layout->setMinimumLineSpacing(kTileInset);
    cvCategoryName = std::make_shared<ui::CollectionView>(Rect{}, layout);
    cvCategoryName->setBackgroundColor(graphics::Color::clear());
    cvCategoryName->registerCellClass<VideoCollectionViewCell>("cell");
    // The height is held at 0 or more for a view shorter than the space above the list.
    cvCategoryName->setFrameRule([listTop](Size s) { return Rect{0, listTop, s.width, std::max(0.0, s.height - listTop)}; });
    root->addSubview(cvCategoryName);

    // A thin line on the list's top edge, hidden until scrollViewDidScroll finds the list scrolled
    // far enough.
    imgTopShadow = std::make_shared<ui::View>();
    imgTopShadow->setBackgroundColor(graphics::Color::white(1, 0.15));
    imgTopShadow->setHidden(true);
    imgTopShadow->setFrameRule([listTop](Size s) { return Rect{0, listTop, s.width, 2}; });
    root->addSubview(imgTopShadow);
    setView(root);
}

void SongCategoryViewController::viewDidLoad() {
    auto weak = weakSelf();
    btnBack->setTitle("Back");
    btnBack->addTarget(ui::TouchUpInside, [weak](ui::Control&, ui::ControlEvent) {
        if (auto s = weak.lock()) s->backClicked();
    });
    btnLibrary->addTarget(ui::TouchUpInside, [weak](ui::Control&, ui::ControlEvent) {
        if (auto s = weak.lock()) s->libraryClicked();
    });
    lblTitle->setFont(graphics::Font("CircularStd-Black", 32));
    lblTitle->setText("Select Track");
    auto self = weak.lock();
    cvCategoryName->setDataSource(std::static_pointer_cast<ui::CollectionViewDataSource>(self));
    cvCategoryName->setDelegate(std::static_pointer_cast<ui::CollectionViewDelegate>(self));
    // Both current statuses are applied before start returns, so this has to come after loadView
    // has made the no-connection label.
    availability.start([weak](net::ReachabilityStatus status) {
        if (auto s = weak.lock()) s->configureByAvailability(status);
    });
    // Drawing the cached text first gives the user tiles while the request is still running.
    // Without a usable cache the names stay unset and the list has no rows at all, not even the
    // trending one, until an answer arrives.
    if (auto cached = foundation::UserDefaults::standard().stringForKey(songs::kCatalogueCacheKey))
        createTemplateArray(*cached);
    getSongList();
    // The cached catalogue has already asked for a reload by now, while colorOfRow still answered
    // black for want of colours. The reload below makes the tiles pick up these colours.
    arrayColor = {rgb(96, 2, 238), rgb(255, 44, 177), rgb(0, 122, 255), rgb(247, 148, 29)};
    cvCategoryName->reloadData();
}

void SongCategoryViewController::configureByAvailability(net::ReachabilityStatus status) {
    songs::configureByAvailability(status, isInternetAvailable, lblNoInternetConnection.get());
}

// ---- The catalogue

void SongCategoryViewController::getSongList() {
    ui::ProgressHUD::show("Loading..");
    auto weak = weakSelf();
    BackEndRequest::send("getVideoMusicList", foundation::Json::object(),
                         [weak](const net::HttpResponse& response, const std::optional<foundation::Json>&) {
                             // Dismissed before the screen is looked up, so the loading sign goes
                             // away even when the screen has been closed in the meantime.
                             ui::ProgressHUD::dismiss();
                             if (auto s = weak.lock()) s->handleSongList(response);
                         });
}

void SongCategoryViewController::handleSongList(const net::HttpResponse& response) {
    // A request that did not go through is dropped quietly, leaving the cached tiles in place;
    // only an answer that arrived but cannot be used is logged below.
    if (!response.ok()) return;
    // The parse here serves only as a test, made before storing, so that an unusable body never
    // overwrites the cached catalogue. createTemplateArray then parses the same text again for its
    // contents.
    if (!response.hasSuccessStatus() || !songs::parseCatalogue(response.body)) {
        foundation::logLine("Songs: the catalogue answer (" + std::to_string(response.status) +
                            ") is not a catalogue; the last one stays");
        return;
    }
    // The raw text is stored, under the key that viewDidLoad reads the next time the screen opens.
    cachedAnswers::storeText("song catalogue", songs::kCatalogueCacheKey, response.body);
    createTemplateArray(response.body);
}

void SongCategoryViewController::createTemplateArray(std::string_view text) {
    // Nothing is touched until the text has parsed, so a bad one leaves the current tiles as they
    // are. After that the names, songs and base address are replaced together, because a tile
    // combines all three.
    auto catalogue = songs::parseCatalogue(text);
    if (!catalogue) return;
    musicURL = catalogue->musicURL;
    arrayCategoryName = std::vector<std::string>{};
    dictSongs.clear();
    for (auto& category : catalogue->categories) {
        // Names keep the order of the answer and are not made unique. Two categories of the same
        // name give two tiles, and both show the songs of the later one.
        arrayCategoryName->push_back(category.name);
        dictSongs[category.name] = category.songs;  // a later category of the same name wins
    }
    // Added after the loop, this moves every category down by one: the first of the answer is row
    // 1. The title gets no entry in dictSongs, so cellForItem and didSelectItem must handle row 0
    // before looking a name up. A catalogue without categories still shows this one tile.
    arrayCategoryName->insert(arrayCategoryName->begin(), songs::kTrendingTitle);
    cvCategoryName->reloadData();
}

void SongCategoryViewController::backClicked() {
    if (auto* nav = navigationController()) nav->popViewController(true);
}

// ---- Tiles

graphics::Color SongCategoryViewController::colorOfRow(size_t row) const {
    // The colours repeat down the list: with four of them, row 5 takes index 1. The empty check
    // also avoids a remainder by zero.
    return arrayColor.empty() ? graphics::Color::black() : arrayColor[row % arrayColor.size()];
}

int SongCategoryViewController::numberOfItems(ui::CollectionView&, int) {
    return arrayCategoryName ? static_cast<int>(arrayCategoryName->size()) : 0;
}

std::optional<Size> SongCategoryViewController::sizeForItem(ui::CollectionView& view, ui::CollectionViewLayout&,
                                                             ui::IndexPath) {
    // One tile fills a row between the insets and is half as high as it is wide: a list 375 wide
    // gives 375 - 32 = 343 by 171.5.
    float width = std::floor(static_cast<float>(view.bounds().width() - 2 * kTileInset));
    return Size{width, width / 2};
}

std::shared_ptr<ui::CollectionViewCell> SongCategoryViewController::cellForItem(ui::CollectionView& view,
                                                                                ui::IndexPath path) {
    // Cells are reused, so the look and texts are set afresh on each call. A row outside the names
    // returns the cell without filling it in.
    auto cell = std::dynamic_pointer_cast<VideoCollectionViewCell>(view.dequeueReusableCell("cell", path));
    if (!cell || !arrayCategoryName || path.item < 0 || static_cast<size_t>(path.item) >= arrayCategoryName->size())
        return cell;
    size_t row = static_cast<size_t>(path.item);
    cell->setCornerRadius(10);
    cell->setClipsToBounds(true);
    cell->setBackgroundColor(colorOfRow(row));
    cell->lblTime->setFont(graphics::Font("CircularStd-Bold", 32));
    // Both labels are placed from the bottom edge. In a tile 171.5 high the name runs from 91.5 to
    // 131.5 and the count starts at 133.5, leaving 14 free below it.
    cell->lblTime->setFrameRule([](Size s) { return Rect{kTileInset, s.height - 80, s.width - 2 * kTileInset, 40}; });
    cell->lblCount->setFont(graphics::Font("CircularStd-Book", 18));
    cell->lblCount->setFrameRule([](Size s) { return Rect{kTileInset, s.height - 38, s.width - 2 * kTileInset, kTileLabelHeight}; });
    cell->lblCount->setHidden(false);
    SongTableScreen::readOverPicture(*cell->lblTime);
    SongTableScreen::readOverPicture(*cell->lblCount);
    cell->contentView()->addSubview(cell->lblCount);  // the picker keeps it in its hidden selection overlay
    cell->imgView->setContentMode(ui::ContentMode::ScaleAspectFill);
    const std::string& name = (*arrayCategoryName)[row];
    cell->setAccessibilityLabel(name);
    cell->lblTime->setText(name);
    if (row == 0) {
        // A fixed text, matching the limit=100 that topSongsAddress asks for; the feed has not
        // been read at this point, so it is not a real count.
        cell->lblCount->setText("100 Songs");
        cell->imgView->setImage(AppPictures::named("iTunes", foundation::Device::current().scale));
        return cell;
    }
    auto songs = dictSongs.find(name);
    // Looked up with find so that drawing a tile never adds an empty entry to dictSongs; a name
    // without songs reads "0 Songs".
    cell->lblCount->setText(std::to_string(songs == dictSongs.end() ? 0 : songs->second->size()) + " Songs");
    cell->imgView->setImageWithURL(songs::categoryPictureAddress(musicURL, name), nullptr);
    return cell;
}

void SongCategoryViewController::didSelectItem(ui::CollectionView&, ui::IndexPath path) {
    if (!arrayCategoryName || path.item < 0 || static_cast<size_t>(path.item) >= arrayCategoryName->size()) return;
    // Without a navigation controller there is nowhere to push, so the tap is ignored before any
    // screen is created.
    auto* nav = navigationController();
    if (!nav) return;
    size_t row = static_cast<size_t>(path.item);
    const std::string& name = (*arrayCategoryName)[row];
    if (row == 0) {
        auto trending = std::dynamic_pointer_cast<TrendingSongViewController>(
            ui::ScreenFactory::instantiate("Video", "TrendingSongViewController"));
        if (!trending) return;
        // The inputs are set before the push so that the new screen has them when it appears.
        // Passing the same delegate lets a song chosen there reach the receiver this screen was
        // given.
        trending->color = colorOfRow(0);
        trending->delegate = delegate;
        trending->strTitle = name;
        nav->pushViewController(trending, true);
        return;
    }
    auto list = std::dynamic_pointer_cast<SongListViewController>(
        ui::ScreenFactory::instantiate("Video", "SongListViewController"));
    auto songs = dictSongs.find(name);
    if (!list || songs == dictSongs.end()) return;
    // The list takes the tile's own colour and picture address, built by the same calls as in
    // cellForItem, so a change to either must be made in both places.
    list->color = colorOfRow(row);
    list->delegate = delegate;
    list->arraySongList = songs->second;
    list->strTitle = name;
    list->imageURL = songs::categoryPictureAddress(musicURL, name);
    nav->pushViewController(list, true);
}

void SongCategoryViewController::scrollViewDidScroll(ui::ScrollView& scrollView) {
    // Runs on every scroll step and compares the offset afresh, so the line also disappears again
    // when the list returns to the top.
    imgTopShadow->setHidden(scrollView.contentOffset().y < kShadowOffset);
}

// ---- Device music

void SongCategoryViewController::libraryClicked() {
    // The picker reports back through mediaPicker or mediaPickerDidCancel below, and each of them
    // has to close it.
    auto picker = std::make_shared<ui::MediaPickerController>();
    picker->delegate = std::static_pointer_cast<ui::MediaPickerControllerDelegate>(weakSelf().lock());
    present(picker, true);
}

void SongCategoryViewController::mediaPicker(ui::MediaPickerController& picker,
                                             const std::vector<sys::MusicItem>& items) {
    if (picker.presentingViewController()) picker.dismiss(true);
    auto file = pickedMusicFile(items);
    auto receiver = delegate.lock();
    // Without a file or a receiver that takes songs, the picker closes but this screen stays open,
    // so the user can choose something else.
    if (!file || !receiver || !receiver->respondsToSongPickedwith()) return;
    // Reading the first item relies on pickedMusicFile giving no file for an empty selection. The
    // title is copied before the screen is popped.
    std::string title = items.front().title;
    // Popping may drop the last owner of this screen while its own method is still running; this
    // pointer holds it until the receiver has been called. The pop is started first, so the
    // receiver gets the song with this screen already on its way out.
    auto keepAlive = shared_from_this();
    backClicked();
    receiver->songPickedwith(*file, title);
}

void SongCategoryViewController::mediaPickerDidCancel(ui::MediaPickerController& picker) {
    if (picker.presentingViewController()) picker.dismiss(true);
}

}  // namespace velta
