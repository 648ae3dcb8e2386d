// The slides: preparing the records, asking the library for pictures,
// the slide pager's cells and their zooming scroll views, what the user's
// zooming and scrolling write back, and Rotate.

#include "editors/slideshow/SlideShowViewController.h"

#include "editors/slideshow/SlideshowRules.h"
#include "kit/PictureOperations.h"
#include "share/SlideCollectionViewCell.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/GeometryStrings.h"
#include "platform/photos/ImageManager.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ProgressHUD.h"

namespace velta {

using foundation::Point;
using foundation::Rect;
using foundation::Size;

// Makes one record per entry of arrayImages, in the same order, so that a record's index is also
// its pager item. Running it again drops the zoom, filters and texts held in the old records.
void SlideShowViewController::createSlidershowArray() {
    Size area = viewSlideShow->bounds().size;
    double scale = foundation::Device::current().scale;
    arraySlide.clear();
    for (const auto& asset : arrayImages) {
        auto slide = std::make_shared<Slideshow>();
        slide->asset = asset;
        // An entry without an asset still gets a record, which keeps later indexes in line;
        // requestPicture passes over it.
        if (asset) {
            auto place = SlideshowRules::placeSlide(area, scale, asset->pixelWidth, asset->pixelHeight, isAspectFit);
            slide->sizeForSlideShow = place.sizeForSlideShow;
            slide->minimumZoomScale = place.minimumZoomScale;
            // Each slide starts fully zoomed out. From here zoomScale follows the user, while
            // minimumZoomScale stays the lower limit.
            slide->zoomScale = place.minimumZoomScale;
            slide->offsetString = foundation::stringFromPoint(place.offset);
        }
        arraySlide.push_back(slide);
    }
    // Opens saveClick, so it is set only when the array is complete.
    prepared_ = true;
    ui::ProgressHUD::dismiss();
    cv->reloadData();
    manageSlideControls();
}

// Asks the library for the slide's picture and stores it in the record when it arrives. With
// placeInCell it is also put on screen; without, it only waits for slideCell to use it.
void SlideShowViewController::requestPicture(size_t index, bool placeInCell) {
    if (index >= arraySlide.size() || !arraySlide[index]->asset) return;
    auto slide = arraySlide[index];
    photos::ImageRequestOptions options;
    options.networkAccessAllowed = true;
    options.resizeMode = photos::ImageResizeMode::Exact;
    std::weak_ptr<SlideShowViewController> weak = self();
    photos::ImageManager::defaultManager().requestImage(
        *slide->asset, slide->sizeForSlideShow, photos::ContentMode::AspectFill, options,
        [weak, slide, placeInCell](graphics::ImagePtr image, const foundation::UserInfo& info) {
            // The library may send a rough preview first. It has to be skipped, because the first
            // picture stored below is the one that stays.
            if (!image || info.count(photos::kImageErrorKey) || photos::infoFlag(info, photos::kImageResultIsDegradedKey))
                return;
            auto me = weak.lock();
            if (!me) return;
            // The same slide can be asked for twice, once ahead of time and once by its cell. Only
            // the first answer is stored, so a later one can't undo a filter or a rotation.
            if (!slide->displayImage) {
                slide->displayImage = image;
                slide->originalImage = image->copy();
                slide->originalImage->setScale(1);
            }
            if (!placeInCell) return;
            // The answer belongs to this slide: it goes only into a cell that still shows it.
            auto at = std::find(me->arraySlide.begin(), me->arraySlide.end(), slide);
            if (at == me->arraySlide.end()) return;
            // The position is looked up at the time of the answer, as it may differ from the index
            // asked for.
            int item = int(at - me->arraySlide.begin());
            auto cell = std::dynamic_pointer_cast<SlideCollectionViewCell>(me->cv->cellForItem(ui::IndexPath::forItem(item, 0)));
            // A cell that already has subviews has been filled, and a second picture would lie on
            // top of the first.
            if (cell && cell->sv->tag() == item && cell->sv->subviews().empty()) me->placePicture(*cell, *slide);
        });
}

void SlideShowViewController::downloadNextImageForIndex(size_t index) {
    // The range check lets slideCell pass index + 1 even for the last slide.
    if (index >= arraySlide.size() || arraySlide[index]->displayImage) return;
    requestPicture(index, false);
}

// Empties a reused cell and fills it for the slide at this position, at once if its picture is
// loaded and otherwise when the answer comes. In both cases the next slide's picture is asked for
// ahead of time.
std::shared_ptr<ui::CollectionViewCell> SlideShowViewController::slideCell(ui::CollectionView& view,
                                                                          ui::IndexPath path) {
    auto cell = std::static_pointer_cast<SlideCollectionViewCell>(view.dequeueReusableCell("cell", path));
    // A reused cell's motion belongs to the slide it showed: it ends before
    // the cell takes another slide, so it writes nothing into the new one.
    cell->sv->setAccessibilityValue("");
    cell->sv->stopScrolling();
    cell->sv->setDelegate(std::static_pointer_cast<ui::ScrollViewDelegate>(
        std::static_pointer_cast<ui::CollectionViewDelegate>(self())));
    // The write-back, the snapshot and the late placing of a picture all use this tag to tell
    // which slide the scroll view shows.
    cell->sv->setTag(path.item);
    cell->sv->setClipsToBounds(true);
    // Goes through a copy, because removing a view changes the list being walked.
    for (const auto& sub : std::vector<ui::ViewPtr>(cell->sv->subviews())) sub->removeFromSuperview();
    paintBackground(*cell->sv);
    size_t index = size_t(path.item);
    if (index >= arraySlide.size()) return cell;
    if (arraySlide[index]->displayImage) {
        downloadNextImageForIndex(index + 1);
        placePicture(*cell, *arraySlide[index]);
    } else {
        requestPicture(index, true);
        downloadNextImageForIndex(index + 1);
    }
    return cell;
}

// Needs a loaded displayImage and an empty scroll view: the picture has to be the first subview,
// which viewForZooming and the intensity slider rely on.
void SlideShowViewController::placePicture(SlideCollectionViewCell& cell, const Slideshow& slide) {
    auto picture = std::make_shared<ui::ImageView>(Rect{{0, 0}, slide.displayImage->size()});
    picture->setImage(slide.displayImage);
    picture->setContentMode(ui::ContentMode::ScaleAspectFit);
    cell.sv->addSubview(picture);
    manageScrollviewOfCell(cell, picture, slide);
}

void SlideShowViewController::manageScrollviewOfCell(SlideCollectionViewCell& cell, const ui::ViewPtr& imageView,
                                                     const Slideshow& slide) {
    auto& sv = *cell.sv;
    sv.setAccessibilityValue("");  // the set-up's own scrolling is not the user's
    // Zooming works by a transform on the picture view, and a frame set under a transform would
    // come out wrong, so the zoom goes back to 1 first.
    sv.setZoomScale(1);
    Size pager = cv->bounds().size;
    if (isAspectFit) {
        // Sized so that the minimum zoom brings it back to the pager: at 0.5 a pager 300 wide
        // gives a picture view 600 wide, shown as 300. Equal minimum and maximum then lock the
        // zoom.
        Size size{pager.width / slide.minimumZoomScale, pager.height / slide.minimumZoomScale};
        imageView->setFrame({{0, 0}, size});
        sv.setContentSize(size);
        sv.setMinimumZoomScale(slide.minimumZoomScale);
        sv.setMaximumZoomScale(slide.minimumZoomScale);
        sv.setZoomScale(slide.minimumZoomScale);
    } else {
        imageView->setFrame({{0, 0}, slide.sizeForSlideShow});
        sv.setContentSize(slide.sizeForSlideShow);
        // The limits go in before the zoom, which is held within them, and the offset goes last,
        // because changing the zoom moves it.
        sv.setMinimumZoomScale(slide.minimumZoomScale);
        sv.setMaximumZoomScale(kMaximumZoom);
        sv.setZoomScale(slide.zoomScale);
        sv.setContentOffset(foundation::pointFromString(slide.offsetString));
    }
    paintBackground(sv);
    // From here on scrolling and zooming are written back to the slide.
    sv.setAccessibilityValue(kReady);
    // Labels left from an earlier set-up go before the slide's own texts are added, so none shows
    // twice or belongs to another slide.
    for (const auto& sub : std::vector<ui::ViewPtr>(sv.subviews()))
        if (std::string(sub->className()) == "FeaturedLabel") sub->removeFromSuperview();
    for (const auto& text : slide.arrayText) sv.addSubview(text);
}

std::shared_ptr<ui::ScrollView> SlideShowViewController::getCurrentScrollView() const {
    auto cell = std::dynamic_pointer_cast<SlideCollectionViewCell>(cv->cellForItem(ui::IndexPath::forItem(int(currentSlideIndex), 0)));
    return cell ? cell->sv : nullptr;
}

// ---- Write-back of the user's zooming and scrolling

std::shared_ptr<ui::View> SlideShowViewController::viewForZooming(ui::ScrollView& scroll) {
    // Null for the pager, so that only the picture inside a cell zooms and never the row of
    // slides.
    if (scroll.subviews().empty() || &scroll == cv.get()) return nullptr;
    return scroll.subviews().front();
}

void SlideShowViewController::scrollViewDidEndZooming(ui::ScrollView& scroll, ui::View*, double scale) {
    // Only a scroll view that has finished its set-up may write, and its tag must name an existing
    // slide; otherwise the set-up's own movements would replace the user's values.
    if (scroll.accessibilityValue() != kReady || scroll.tag() < 0 || size_t(scroll.tag()) >= arraySlide.size()) return;
    auto& slide = *arraySlide[size_t(scroll.tag())];
    // Zooming moves the content too, so the offset is saved with the scale; manageScrollviewOfCell
    // restores both.
    slide.offsetString = foundation::stringFromPoint(scroll.contentOffset());
    slide.zoomScale = scale;
}

void SlideShowViewController::scrollViewDidScroll(ui::ScrollView& scroll) {
    if (scroll.accessibilityValue() != kReady || scroll.tag() < 0 || size_t(scroll.tag()) >= arraySlide.size()) return;
    arraySlide[size_t(scroll.tag())]->offsetString = foundation::stringFromPoint(scroll.contentOffset());
}

// ---- Rotate

void SlideShowViewController::rotateImage() {
    if (currentSlideIndex >= arraySlide.size()) return;
    auto& slide = *arraySlide[currentSlideIndex];
    if (!slide.displayImage || !slide.originalImage) return;  // nothing loaded to turn yet
    slide.displayImage = PictureOperations::imageRotatedByDegrees(*slide.displayImage, 90);
    // Both pictures turn together, so a filter chosen or changed later starts from the turned
    // picture and does not bring the old direction back.
    slide.originalImage = PictureOperations::imageRotatedByDegrees(*slide.originalImage, 90);
    // The old offset pointed into the picture as it lay before the turn, so the slide starts again
    // from the top left corner.
    slide.offsetString = foundation::stringFromPoint({0, 0});
    cv->reloadItems({ui::IndexPath::forItem(int(currentSlideIndex), 0)});
}

}  // namespace velta
