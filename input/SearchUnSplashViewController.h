#pragma once
// The free-photo search ("Home"/"SearchUnSplashViewController"): the
// latest photos of the free-photo service, page after page, or the photos
// found for a word typed in the search field. A tapped photo is downloaded
// once into Documents/UNSPLASH/<id> and handed to the delegate, or, without
// a delegate that takes it, opened in the photo editor pushed on this
// screen's navigation stack.
//
// While a list request is out `isLoadingData` holds and the loading footer
// shows; every answer clears it, a failed one included, and only a usable
// answer (FreePhotoService::recordsOf) adds photos. A search answer that
// arrives after the word changed is dropped. A cached file that does not
// decode is removed and "Error" shows; the next tap downloads it again.
// A failed list request that leaves nothing to show says so over the grid:
// kOfflineText while the network is unavailable, else kNoPhotosText.

#include <cstdint>
#include <memory>
#include <string>

#include "input/FreePhotoService.h"
#include "input/SearchUnsplashDelegate.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewDataSource.h"
#include "platform/ui/CollectionViewDelegate.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextFieldDelegate.h"
#include "platform/ui/ViewController.h"

namespace velta {

class SearchUnSplashViewController : public ui::ViewController,
                                     public ui::CollectionViewDataSource,
                                     public ui::CollectionViewDelegate,
                                     public ui::TextFieldDelegate {
public:
    static constexpr const char* kDownloading = "Downloading..";
    static constexpr const char* kError = "Error";
    static constexpr const char* kOfflineText = "The network is unavailable: free photos cannot be loaded.";
    static constexpr const char* kNoPhotosText = "No photos could be loaded.";
    static constexpr double kFooterHeight = 50;
    const char* className() const override { return "SearchUnSplashViewController"; }

    std::shared_ptr<SearchUnsplashDelegate> delegate;

    // Pushes the search on the app's main stack (else on `screen`'s) with
    // `answer` as its delegate; false, logged for `who`, when it cannot be
    // shown.
    static bool pushOnMainStack(const ui::ViewController& screen, std::shared_ptr<SearchUnsplashDelegate> answer,
                                const std::string& who);

    FreePhotoService::Records arrayData, arraySearch;
    uint64_t page = 1, pageSearch = 1;
    bool isLoadingData = false;

    std::shared_ptr<ui::TextField> searchBar;
    std::shared_ptr<ui::CollectionView> collectionView;
    std::shared_ptr<ui::View> footerView;  // the loading footer
    std::shared_ptr<ui::Button> btnBack;
    std::shared_ptr<ui::Label> lblMessage;  // why the grid is empty, over it

    void backClicked();
    void imageSelected(const graphics::ImagePtr& picture);
    void getPhotos();
    void searchPhotosWithText(const std::string& text);
    // Paging, as when a drag ends past the end of the grid.
    void loadNextPage();

    // ---- Grid
    int numberOfItems(ui::CollectionView&, int section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItem(ui::CollectionView&, ui::IndexPath path) override;
    std::optional<foundation::Size> sizeForItem(ui::CollectionView&, ui::CollectionViewLayout&,
                                                ui::IndexPath) override;
    void didSelectItem(ui::CollectionView&, ui::IndexPath path) override;
    void scrollViewDidEndDragging(ui::ScrollView&, bool willDecelerate) override;

    // ---- Search field
    bool textFieldShouldReturn(ui::TextField&) override;
    bool textFieldShouldClear(ui::TextField&) override;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    bool showsSearch() const;
    const FreePhotoService::Records& shownList() const;
    void setLoading(bool loading);
    // After a list answer: the message over an empty grid, or none.
    void showListResult(bool failed);
    void pick(const foundation::Json& record);
    uint64_t searchGeneration_ = 0;
};

}  // namespace velta
