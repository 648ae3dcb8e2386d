#pragma once
// The pictures of the app's album "Ridud Uvudar" ("Comman",
// "PhotoAlbumViewController"): a full-screen pager of the album's photos,
// newest first, with a strip of thumbnails below it. A page zooms from 1
// to 5; a tap on the pager shows or hides the bars; Share opens the share
// screen on the picture shown (already in the album, so never saved again).
// Without the album, or with no photo in it, the pager is empty and Share
// does nothing.
//
// Thumbnails are h x h for a strip h points high; the selected one is
// (h x its picture's width / height + 40) wide.

#include <memory>
#include <vector>

#include "platform/photos/Asset.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewDataSource.h"
#include "platform/ui/CollectionViewDelegate.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"

namespace velta {

class PhotoAlbumViewController : public ui::ViewController,
                                 public ui::CollectionViewDataSource,
                                 public ui::CollectionViewDelegate {
public:
    static constexpr const char* kAlbumName = "Ridud Uvudar";
    static constexpr double kMinimumZoom = 1, kMaximumZoom = 5;
    static constexpr double kBarsSeconds = 0.4;

    const char* className() const override { return "PhotoAlbumViewController"; }

    std::vector<photos::AssetPtr> arrayPhotos;
    unsigned selectedCategoryIndex = 0;

    std::shared_ptr<ui::CollectionView> cv, cvThumb;
    std::shared_ptr<ui::View> viewTop, viewBottom;
    std::shared_ptr<ui::Label> lblTitle;
    std::shared_ptr<ui::Button> btnBack, btnStore;

    void back();
    void share();
    void tapOnCv();

    // A thumbnail's width in a strip `h` high: h for the others, h x w / h
    // of its picture + 40 for the selected one.
    static double thumbnailWidth(double h, bool selected, int pixelWidth, int pixelHeight);
    // Selects a page as a tap on its thumbnail does.
    void selectPhoto(unsigned index);

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    int numberOfItems(ui::CollectionView& view, int section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItem(ui::CollectionView& view, ui::IndexPath path) override;
    std::optional<foundation::Size> sizeForItem(ui::CollectionView& view, ui::CollectionViewLayout& layout,
                                                ui::IndexPath path) override;
    void didSelectItem(ui::CollectionView& view, ui::IndexPath path) override;
    void scrollViewDidEndDecelerating(ui::ScrollView& view) override;
    std::shared_ptr<ui::View> viewForZooming(ui::ScrollView& view) override;

private:
    std::weak_ptr<PhotoAlbumViewController> weakSelf();
    void loadAlbum();
    void showSelection(unsigned previous, bool scrollPager);
    std::shared_ptr<ui::CollectionViewCell> pageCell(ui::IndexPath path);
    std::shared_ptr<ui::CollectionViewCell> thumbnailCell(ui::IndexPath path);
};

}  // namespace velta
