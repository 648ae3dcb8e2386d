// The collage picker's picks: taps on the grid (with the download of an
// item not stored on this device), removals, the layout strip drawn with
// the picked pictures, and the walk program's picking by file.

#include <algorithm>

#include "app/AppPictures.h"
#include "editors/collage/CollageCollectionViewCell.h"
#include "editors/collage/CollageImageSelectionViewController.h"
#include "editors/collage/CollageLayoutList.h"
#include "editors/collage/HorizontalViewCell.h"
#include "input/PhotoLibraryBrowsing.h"
#include "platform/foundation/Device.h"
#include "platform/photos/ImageManager.h"
#include "platform/ui/Toast.h"

namespace velta {

namespace {

// Keeps the picks in arraySelected and redraws what depends on them. A grid tap goes through
// tapItem, by way of a download if the item is not on the device, to addToSelection; a tap on a
// cell's delete button goes to deSelectImage. Both end in afterSelectionChange, which updates the
// button and the tapped cell and has the layouts in arr computed again. The strip is a collection
// view whose cells hold collection views of their own, and this controller serves them too,
// telling tiles apart by the view's tag.
constexpr size_t kStripPictureLimit = 256;
const graphics::Color kTileShadow = graphics::Color::white(0.33);

// Compares identifiers, not pointers, so a pick still matches after the album has been fetched
// again into new objects. Null matches nothing, not even null.
bool sameItem(const photos::AssetPtr& a, const photos::AssetPtr& b) {
    return a && b && a->localIdentifier == b->localIdentifier;
}

}  // namespace

// ---- Taps on the grid

void CollageImageSelectionViewController::didSelectItem(ui::CollectionView& view, ui::IndexPath path) {
    // The layout strip and the grid share this delegate method, so the view's address decides what
    // the tap means.
    if (&view == collectionViewLayout.get()) return chooseTile(path.item);
    if (&view != cv.get() || path.item < 0 || size_t(path.item) >= arrayVideos.size()) return;
    if (downloads_ > 0) return;  // one download at a time, as the overlay shows
    tapItem(arrayVideos[size_t(path.item)], path.item);
}

void CollageImageSelectionViewController::tapItem(const photos::AssetPtr& asset, int item) {
    if (!asset->locallyAvailable) return downloadAndTap(asset, item);
    addToSelection(asset, item);
}

void CollageImageSelectionViewController::addToSelection(const photos::AssetPtr& asset, int item) {
    // An item may be picked repeatedly, so there is no check for duplicates. At kMaximumSelection
    // the tap adds nothing, though the cell and strip are still refreshed.
    if (arraySelected.size() < kMaximumSelection) arraySelected.push_back(asset);
    afterSelectionChange(item);
}

void CollageImageSelectionViewController::deSelectImage(int tag) {
    if (tag < 0 || size_t(tag) >= arrayVideos.size()) return;
    const auto& asset = arrayVideos[size_t(tag)];
    // Removes the earliest pick of the item and leaves its repeats: picks A, B, A become B, A.
    // Since picks fill the layout cells in order, B then moves to the first cell.
    auto first = std::find_if(arraySelected.begin(), arraySelected.end(),
                              [&](const photos::AssetPtr& picked) { return sameItem(picked, asset); });
    if (first != arraySelected.end()) arraySelected.erase(first);
    afterSelectionChange(tag);
}

void CollageImageSelectionViewController::afterSelectionChange(int item) {
    btnFreeCollage->setEnabled(!arraySelected.empty());
    // The index may come from a download that ended after the grid changed to a shorter album, so
    // it is checked against the current count.
    if (item >= 0 && item < cv->numberOfItems(0)) cv->reloadItems({{0, item}});
    getDataAndReloadCollectionView();
}

// ---- Items stored elsewhere

void CollageImageSelectionViewController::downloadAndTap(const photos::AssetPtr& asset, int item) {
    showProgreeViewForCloudDownloading();
    auto weak = std::weak_ptr<CollageImageSelectionViewController>(self());
    // The handler may run off the main thread, so it copies the value and the error and passes
    // them to the main queue, where views may be touched.
    auto progress = [weak](double value, const std::string& error, bool*, const foundation::UserInfo&) {
        foundation::dispatchMain([weak, value, error] {
            if (auto s = weak.lock()) s->onDownloadProgress(value, error);
        });
    };
    // Runs on the main queue.
    auto answered = [weak, asset, item](bool arrived) {
        auto s = weak.lock();
        if (!s) return;
        if (s->downloads_ > 0) --s->downloads_;
        // Goes straight to addToSelection and not back through tapItem, whose test of
        // locallyAvailable could start another download.
        if (arrived) s->addToSelection(asset, item);  // now on this device
        s->hideProgressView();
    };
    auto& manager = photos::ImageManager::defaultManager();
    // Raised before the request is made, so that an answer given during the call still finds its
    // download counted.
    ++downloads_;
    if (asset->isVideo()) {
        photos::VideoRequestOptions options;
        options.networkAccessAllowed = true;
        options.version = photos::RequestVersion::Unadjusted;
        options.deliveryMode = photos::DeliveryMode::HighQualityFormat;
        options.progressHandler = progress;
        manager.requestAVAsset(*asset, options, [answered](media::AssetPtr movie, const foundation::UserInfo& info) {
            // Judged here because info is passed by reference for the length of this call; the
            // resulting bool alone travels to the main queue.
            bool arrived = movie && photos::infoString(info, photos::kImageErrorKey).empty() &&
                           !photos::infoFlag(info, photos::kImageCancelledKey);
            foundation::dispatchMain([answered, arrived] { answered(arrived); });
        });
        return;
    }
    photos::ImageRequestOptions options;
    options.networkAccessAllowed = true;
    options.deliveryMode = photos::DeliveryMode::HighQualityFormat;
    options.progressHandler = progress;
    manager.requestImage(*asset, photos::kImageManagerMaximumSize, photos::ContentMode::AspectFit, options,
                         [answered](graphics::ImagePtr image, const foundation::UserInfo& info) {
                             // An image is not enough: an error, a degraded picture or a cancelled
                             // request counts as not arrived, so the item is not picked.
                             answered(image && photos::infoString(info, photos::kImageErrorKey).empty() &&
                                      !photos::infoFlag(info, photos::kImageResultIsDegradedKey) &&
                                      !photos::infoFlag(info, photos::kImageCancelledKey));
                         });
}

void CollageImageSelectionViewController::onDownloadProgress(double progress, const std::string& error) {
    if (!error.empty()) {
        // Takes the overlay away but leaves downloads_ as it is. Taps on grid items stay ignored
        // until the request itself answers and lowers the count.
        ui::Toast::show(kDownloadFailed);
        hideProgressView();
    }
    // The ring takes a percentage, so a progress of 0.25 is set as 25.
    circleProgress->setValue(progress * 100);
}

// ---- The layout strip

void CollageImageSelectionViewController::getDataAndReloadCollectionView() {
    // Must come before the layouts are computed, since a single video among the picks changes
    // which layouts are offered and what tile 0 stands for.
    isVideoAssetSelected = std::any_of(arraySelected.begin(), arraySelected.end(),
                                       [](const photos::AssetPtr& picked) { return picked->isVideo(); });
    arr = CollageLayoutList::layoutsForSelection(arraySelected.size(), isVideoAssetSelected);
    // The instruction lies over the strip, so it shows exactly while there is no layout to choose.
    sv->setHidden(!arr.empty());
    collectionViewLayout->reloadData();
}

std::shared_ptr<ui::CollectionViewCell> CollageImageSelectionViewController::stripCell(ui::CollectionView& view,
                                                                                      ui::IndexPath path) {
    auto cell = std::static_pointer_cast<CollageCollectionViewCell>(view.dequeueReusableCell("cell", path));
    cell->setAccessibilityLabel("Layout " + std::to_string(path.item + 1));
    const auto& inner = cell->cvSub;
    // numberOfItems and tileCell read this tag to know which layout the inner view shows, so it
    // has to be set before reloadData.
    inner->setTag(path.item);
    // With touches off in the inner view, a tap lands on the strip's own cell and reaches
    // chooseTile.
    inner->setUserInteractionEnabled(false);
    inner->setShadow(ui::Shadow{kTileShadow, 0.6, {0, 0}, 4});
    inner->setClipsToBounds(false);
    auto weak = std::weak_ptr<CollageImageSelectionViewController>(self());
    inner->setDataSource(weak);
    inner->setDelegate(weak);
    cell->layout->delegate = weak;
    // A reused cell may still hold the frames of another layout, so they are thrown away before
    // the reload.
    cell->layout->invalidateLayout();
    inner->reloadData();
    return cell;
}

foundation::Rect CollageImageSelectionViewController::collectionViewRectForItemAtIndexPath(ui::CollectionView& view,
                                                                                          ui::IndexPath path) {
    // The section carries the tile's index in arr, and the item is the cell within that layout. A
    // position outside gives an empty rectangle.
    if (path.section < 0 || size_t(path.section) >= arr.size() || path.item < 0) return {};
    return CollageLayoutList::tileCellFrame(arr[size_t(path.section)], size_t(path.item), view.bounds().width());
}

std::shared_ptr<ui::CollectionViewCell> CollageImageSelectionViewController::tileCell(ui::CollectionView& view,
                                                                                     ui::IndexPath path) {
    auto cell = std::static_pointer_cast<HorizontalViewCell>(
        view.dequeueReusableCell(CollageCollectionViewCell::kInnerCell, path));
    int tile = view.tag();
    if (tile == 0 && !isVideoAssetSelected) {
        cell->imageView->setImage(AppPictures::named("FreeCollageLarge", foundation::Device::current().scale));
        return cell;
    }
    // A layout cell without a pick of the same index is returned without a new picture.
    if (path.item < 0 || size_t(path.item) >= arraySelected.size()) return cell;
    auto frame = collectionViewRectForItemAtIndexPath(view, {tile, path.item});
    cell->imageView->setImage(stripPicture(*arraySelected[size_t(path.item)], frame.size));
    return cell;
}

graphics::ImagePtr CollageImageSelectionViewController::stripPicture(const photos::Asset& asset,
                                                                     foundation::Size pointSize) {
    // The size is cut to whole points in the key, so 71.7 x 71.7 becomes "@71x71" and sizes that
    // differ by a fraction share one picture.
    auto key = asset.localIdentifier + "@" + std::to_string(int(pointSize.width)) + "x" +
               std::to_string(int(pointSize.height));
    if (auto known = stripPictures_.find(key); known != stripPictures_.end()) return known->second;
    graphics::ImagePtr picture;
    PhotoLibraryBrowsing::requestGridThumbnail(asset, pointSize, [&](const graphics::ImagePtr& image) { picture = image; });
    if (!picture) return nullptr;  // asked again next time
    // The whole cache is dropped when full, just before the insert, so it holds at most 256
    // pictures. The next drawing fills it again.
    if (stripPictures_.size() >= kStripPictureLimit) stripPictures_.clear();
    stripPictures_[key] = picture;
    return picture;
}

// ---- Scripts pick by file

ui::ViewPtr CollageImageSelectionViewController::viewForPickingFile(const std::filesystem::path& file) {
    if (isAlbumPanelOpen()) {
        // Closes the album panel at once, without the animation of setAlbumPanelOpen, so that the
        // grid is uncovered when the cell is returned.
        conBlurViewBootom = -conBlurViewHeight;
        blurView->setHidden(true);
        viewDidLayoutSubviews();
    }
    std::error_code ec;
    // Both paths are brought to canonical form, so a relative path or one through a symbolic link
    // still matches. The error code overload keeps a missing file from throwing.
    auto wanted = std::filesystem::weakly_canonical(file, ec);
    // Searches the album now in the grid and takes the first match; a file outside that album
    // gives nullptr.
    for (size_t item = 0; item < arrayVideos.size(); ++item)
        if (std::filesystem::weakly_canonical(arrayVideos[item]->filePath, ec) == wanted)
            return gridCellForItem(int(item));
    return nullptr;
}

}  // namespace velta
