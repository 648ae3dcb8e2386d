/*
 * Shows a three-column grid that is fed by one of two lists, the latest photos or the search
 * results, and turns a tapped record into a full picture. The text in the search field decides
 * which list the grid reads, so the data source, taps and paging all follow it. Each list request
 * switches the loading state on, appends its records when they arrive, then switches the state
 * off, which reloads the grid. Callbacks hold the screen weakly and do nothing to it once it is
 * gone. A chosen picture leaves through the delegate or the photo editor.
 */
#include "input/SearchUnSplashViewController.h"

#include "app/AppPictures.h"
#include "app/SettingsActions.h"
#include "input/PhotoEditorInput.h"
#include "input/UnsplashCollectionViewCell.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PercentEncoding.h"
#include "platform/net/Reachability.h"
#include "platform/ui/FlowLayout.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/ScreenFactory.h"
#include "platform/ui/Toast.h"
#include "platform/ui/Window.h"

namespace velta {

// The two names are the key that pushOnMainStack passes to the screen factory, so both places must
// change together.
VELTA_REGISTER_SCREEN("Home", "SearchUnSplashViewController", SearchUnSplashViewController);

namespace {
// The first three are heights and margins in layout units. kColumns is a double because
// sizeForItem divides a width by it.
constexpr double kBar = 50, kField = 40, kGap = 10, kColumns = 3;

// shared_from_this needs a shared_ptr that already owns the screen, so this must not be called
// from a constructor.
std::shared_ptr<SearchUnSplashViewController> self(SearchUnSplashViewController& screen) {
    return std::static_pointer_cast<SearchUnSplashViewController>(screen.shared_from_this());
}
}  // namespace

// ---- Layout and life cycle

void SearchUnSplashViewController::loadView() {
    const auto size = ui::Window::defaultScreenSize();
    const auto insets = foundation::Device::current().safeAreaInsets;
    auto root = std::make_shared<ui::View>(foundation::Rect{{0, 0}, size});
    root->setBackgroundColor(graphics::Color::whiteColor());

    btnBack = std::make_shared<ui::Button>(foundation::Rect{kGap, insets.top + 3, 60, 44});
    btnBack->setTitle("Back");
    btnBack->setAccessibilityLabel("Back");
    btnBack->setTitleColor(graphics::Color::white(0.1));
    root->addSubview(btnBack);

    searchBar = std::make_shared<ui::TextField>(
        foundation::Rect{kGap, insets.top + kBar, size.width - 2 * kGap, kField});
    searchBar->setPlaceholder("Search photos");
    searchBar->setAccessibilityLabel("Search photos");
    searchBar->setBackgroundColor(graphics::Color::white(0.94));
    searchBar->setCornerRadius(8);
    searchBar->setAutoresizingMask(ui::FlexibleWidth);
    root->addSubview(searchBar);

    // The grid starts below the bar, the field and a gap: with a top inset of 20 that is 20 + 50 +
    // 40 + 10 = 120. Its height then leaves out the bottom inset and the footer, so the spinner
    // never covers a photo.
    const double gridTop = insets.top + kBar + kField + kGap;
    auto layout = std::make_shared<ui::FlowLayout>();
    // Both spacings are counted again in sizeForItem; change them together or three cells may no
    // longer fit in a row.
    layout->setMinimumLineSpacing(2);
    layout->setMinimumInteritemSpacing(2);
    collectionView = std::make_shared<ui::CollectionView>(
        foundation::Rect{0, gridTop, size.width, size.height - gridTop - insets.bottom - kFooterHeight}, layout);
    collectionView->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
    root->addSubview(collectionView);

    footerView = std::make_shared<ui::View>(
        foundation::Rect{0, size.height - insets.bottom - kFooterHeight, size.width, kFooterHeight});
    footerView->setAccessibilityLabel("Loading");
    // The grid absorbs changes in height while the flexible top margin keeps the footer at the
    // bottom edge.
    footerView->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleTopMargin);
    auto spinner = std::make_shared<ui::ActivityIndicatorView>();
    spinner->setCenter({size.width / 2, kFooterHeight / 2});
    spinner->setAutoresizingMask(ui::FlexibleLeftMargin | ui::FlexibleRightMargin);
    spinner->startAnimating();
    footerView->addSubview(spinner);
    footerView->setHidden(true);
    root->addSubview(footerView);

    // Added after the grid so that it is drawn over it; it starts hidden and showListResult
    // decides when it appears.
    lblMessage = std::make_shared<ui::Label>(foundation::Rect{2 * kGap, gridTop + 40, size.width - 4 * kGap, 80});
    lblMessage->setAutoresizingMask(ui::FlexibleWidth);
    lblMessage->setNumberOfLines(0);
    lblMessage->setTextAlignment(graphics::TextAlignment::Center);
    lblMessage->setTextColor(graphics::Color::white(0.35));
    lblMessage->setHidden(true);
    root->addSubview(lblMessage);
    setView(root);
}

void SearchUnSplashViewController::viewDidLoad() {
    auto me = self(*this);
    collectionView->registerCellClass<UnsplashCollectionViewCell>(UnsplashCollectionViewCell::kIdentifier);
    collectionView->setDataSource(me);
    collectionView->setDelegate(me);
    searchBar->setDelegate(me);
    searchBar->setReturnKeyType(ui::ReturnKeyType::Search);
    searchBar->setClearButtonMode(ui::TextFieldViewMode::WhileEditing);
    // The screen owns the button and the button keeps this closure, so a strong capture would form
    // a cycle and the screen would never be freed.
    std::weak_ptr<SearchUnSplashViewController> weak = me;
    btnBack->addTarget(ui::TouchUpInside, [weak](ui::Control&, ui::ControlEvent) {
        if (auto screen = weak.lock()) screen->backClicked();
    });
    page = 1;
    arrayData.clear();
    getPhotos();
    pageSearch = 1;
    arraySearch.clear();
}

// ---- Requests

void SearchUnSplashViewController::setLoading(bool loading) {
    // Reloads the grid on both edges of a request. Callers must therefore append new records
    // before passing false, or the grid would be drawn without them. The view checks let the flag
    // change even before the views exist.
    isLoadingData = loading;
    if (footerView) footerView->setHidden(!loading);
    if (loading && lblMessage) lblMessage->setHidden(true);
    if (collectionView) collectionView->reloadData();
}

void SearchUnSplashViewController::getPhotos() {
    setLoading(true);
    // Weak, so an answer that arrives after the screen was closed finds nothing to lock and is
    // ignored.
    std::weak_ptr<SearchUnSplashViewController> weak = self(*this);
    FreePhotoService::requestList(FreePhotoService::latestAddress(page), false,
                                  [weak](std::optional<FreePhotoService::Records> records) {
                                      auto screen = weak.lock();
                                      if (!screen) return;
                                      // Pages are appended, not replaced, so the latest photos
                                      // grow as the user scrolls. A failed answer leaves the
                                      // earlier pages in place.
                                      if (records)
                                          screen->arrayData.insert(screen->arrayData.end(), records->begin(),
                                                                   records->end());
                                      screen->setLoading(false);
                                      screen->showListResult(!records);
                                  });
}

void SearchUnSplashViewController::showListResult(bool failed) {
    const bool empty = shownList().empty();
    // A message needs both a failure and an empty list. A failed third page, for example, keeps
    // the photos of the first two visible and shows no text, and a successful answer without
    // records shows none either.
    lblMessage->setText(!failed || !empty ? "" : net::Reachability::connected() ? kNoPhotosText : kOfflineText);
    lblMessage->setHidden(lblMessage->text().empty());
}

void SearchUnSplashViewController::searchPhotosWithText(const std::string& text) {
    setLoading(true);
    std::weak_ptr<SearchUnSplashViewController> weak = self(*this);
    // The number is captured when the request starts and compared when it ends. If "cat" starts as
    // 1 and "dog" raises the counter to 2, the late answer for "cat" still carries 1 and its
    // photos are not added. Paging leaves the counter alone, so further pages of the same word are
    // accepted.
    const uint64_t generation = searchGeneration_;
    FreePhotoService::requestList(FreePhotoService::searchAddress(text, pageSearch), true,
                                  [weak, generation](std::optional<FreePhotoService::Records> records) {
                                      auto screen = weak.lock();
                                      if (!screen) return;
                                      // Photos of a word no longer searched for are dropped.
                                      if (records && generation == screen->searchGeneration_)
                                          screen->arraySearch.insert(screen->arraySearch.end(), records->begin(),
                                                                     records->end());
                                      screen->setLoading(false);
                                      // An answer to an earlier word must not put its failure text
                                      // over the results of the current one.
                                      if (generation == screen->searchGeneration_) screen->showListResult(!records);
                                  });
}

void SearchUnSplashViewController::loadNextPage() {
    // A list that is still empty does not advance its page number, so paging starts only after a
    // first page has delivered something. Each list has its own counter, and clearing the field
    // later resumes the latest photos where they stopped.
    if (!searchBar->text().empty() && !arraySearch.empty()) {
        ++pageSearch;
        searchPhotosWithText(searchBar->text());
    } else if (searchBar->text().empty() && !arrayData.empty()) {
        ++page;
        getPhotos();
    }
}

// ---- Search field

bool SearchUnSplashViewController::textFieldShouldReturn(ui::TextField& field) {
    // The counter must rise before searchPhotosWithText captures it, otherwise the new request
    // would share its number with the old one and both answers would be mixed in arraySearch.
    ++searchGeneration_;
    arraySearch.clear();
    pageSearch = 1;
    // A search reloads the grid through setLoading; an empty field sends no request, so the grid
    // is reloaded here and falls back to arrayData.
    if (!field.text().empty()) searchPhotosWithText(field.text());
    else collectionView->reloadData();
    field.resignFirstResponder();
    return true;
}

bool SearchUnSplashViewController::textFieldShouldClear(ui::TextField& field) {
    ++searchGeneration_;
    // The text is emptied by hand because shownList reads it: reloadData has to see an empty field
    // to show the latest photos. Returning false then tells the field that no clearing of its own
    // is needed.
    field.setText("");
    arraySearch.clear();
    pageSearch = 1;
    collectionView->reloadData();
    field.resignFirstResponder();
    return false;
}

// ---- Grid

bool SearchUnSplashViewController::showsSearch() const { return searchBar && !searchBar->text().empty(); }

// The reference points into a member vector, so don't keep it across anything that inserts into or
// clears the lists.
const FreePhotoService::Records& SearchUnSplashViewController::shownList() const {
    return showsSearch() ? arraySearch : arrayData;
}

int SearchUnSplashViewController::numberOfItems(ui::CollectionView&, int) { return int(shownList().size()); }

std::shared_ptr<ui::CollectionViewCell> SearchUnSplashViewController::cellForItem(ui::CollectionView& view,
                                                                                  ui::IndexPath path) {
    auto cell = std::dynamic_pointer_cast<UnsplashCollectionViewCell>(
        view.dequeueReusableCell(UnsplashCollectionViewCell::kIdentifier, path));
    if (!cell) return nullptr;
    const auto& list = shownList();
    // A reused cell still carries the picture of its former item, so it is blanked before the
    // index check can return early.
    cell->imageVw->setImage(nullptr);
    if (path.item < 0 || size_t(path.item) >= list.size()) return cell;
    const auto& record = list[size_t(path.item)];
    cell->setAccessibilityLabel(FreePhotoService::idOf(record));
    auto thumb = FreePhotoService::urlOf(record, "thumb");
    auto placeholder = AppPictures::named("TavorinThumb", foundation::Device::current().scale);
    // A record without a thumbnail address keeps the placeholder; otherwise the placeholder stands
    // in while the address is loaded.
    if (thumb.empty())
        cell->imageVw->setImage(placeholder);
    else
        cell->imageVw->setImageWithURL(foundation::percentEncodeQuery(thumb), placeholder);
    return cell;
}

std::optional<foundation::Size> SearchUnSplashViewController::sizeForItem(ui::CollectionView& view,
                                                                          ui::CollectionViewLayout&, ui::IndexPath) {
    // Three columns have two gaps of 2 between them, so 4 is taken off before dividing. A grid 320
    // wide gives (320 - 4) / 3, about 105.3 per side.
    const double side = (view.bounds().width() - 2 * 2) / kColumns;
    return foundation::Size{side, side};
}

void SearchUnSplashViewController::scrollViewDidEndDragging(ui::ScrollView& scroll, bool) {
    // With content 1000 high in a grid 600 high, the drag must end beyond an offset of 400.
    // Content shorter than the grid makes the limit negative, so a drag ending at offset 0 also
    // asks for the next page.
    if (scroll.contentOffset().y > scroll.contentSize().height - scroll.bounds().height()) loadNextPage();
}

void SearchUnSplashViewController::didSelectItem(ui::CollectionView&, ui::IndexPath path) {
    const auto& list = shownList();
    // The tap is checked against the current list, which may have been cleared or swapped since
    // the cell was drawn.
    if (path.item < 0 || size_t(path.item) >= list.size()) return;
    pick(list[size_t(path.item)]);
}

void SearchUnSplashViewController::pick(const foundation::Json& record) {
    const auto id = FreePhotoService::idOf(record);
    // The id names the cached file and the download, so a record without one cannot be picked.
    if (id.empty()) return;
    // A cached photo is answered at once, with no progress display and no request.
    if (FreePhotoService::isCached(id)) {
        auto picture = FreePhotoService::cachedPicture(id);
        if (!picture) return ui::Toast::show(kError);
        return imageSelected(picture);
    }
    ui::ProgressHUD::show(kDownloading, true);
    std::weak_ptr<SearchUnSplashViewController> weak = self(*this);
    FreePhotoService::download(id, FreePhotoService::urlOf(record, "regular"), nullptr,
                               [weak](graphics::ImagePtr picture) {
                                   // Dismissed before the screen is checked, because the progress
                                   // display would otherwise stay up if the user had left during
                                   // the download.
                                   ui::ProgressHUD::dismiss();
                                   auto screen = weak.lock();
                                   if (!picture) return ui::Toast::show(kError);
                                   if (screen) screen->imageSelected(picture);
                               });
}

// ---- Answers

void SearchUnSplashViewController::imageSelected(const graphics::ImagePtr& picture) {
    // A delegate that declines through respondsToSearchingDidComplete is treated like no delegate,
    // and the editor opens instead.
    if (delegate && delegate->respondsToSearchingDidComplete())
        return delegate->searchingDidCompleteWithImage(picture, *this);
    auto screen = ui::ScreenFactory::instantiate("Image", "ImageEditorViewController");
    // Both names refer to one object: the cast gives access to setImage, while the screen pointer
    // is what gets pushed. A factory that returns null also ends in the check below, since casting
    // null gives null.
    auto editor = std::dynamic_pointer_cast<PhotoEditorInput>(screen);
    auto* navigation = navigationController();
    if (!editor || !navigation) {
        foundation::logLine("Free photos: there is no photo editor to open the photo in");
        return;
    }
    // The picture is set before the push so that the editor already has it when it appears.
    editor->setImage(picture, true);
    navigation->pushViewController(screen, true);
}

void SearchUnSplashViewController::backClicked() {
    // A delegate that takes the cancel is also responsible for closing the screen, because the pop
    // below is then skipped.
    if (delegate && delegate->respondsToSearchingDidCancel()) return delegate->searchingDidCancelWithController(*this);
    if (auto* navigation = navigationController()) navigation->popViewController(true);
}

bool SearchUnSplashViewController::pushOnMainStack(const ui::ViewController& screen,
                                                   std::shared_ptr<SearchUnsplashDelegate> answer,
                                                   const std::string& who) {
    auto search = std::dynamic_pointer_cast<SearchUnSplashViewController>(
        ui::ScreenFactory::instantiate("Home", "SearchUnSplashViewController"));
    auto navigation = SettingsActions::mainNavigation(&screen);
    // Both are checked before the delegate is moved in, so a false result has changed no
    // navigation stack.
    if (!search || !navigation) {
        foundation::logLine(who + ": the free-photo search cannot be shown");
        return false;
    }
    search->delegate = std::move(answer);
    navigation->pushViewController(search, true);
    return true;
}

}  // namespace velta
