// The selfie camera's stickers: the panel, the catalogue from the back
// end, sticker downloads, face detection on the camera's frames, placement
// on the preview and burning into a shot.

#include <algorithm>

#include "app/AppDelegate.h"
#include "input/NewCameraViewController.h"
#include "input/SelfiePreviewScaleFilter.h"
#include "input/SelfieStickerCatalogue.h"
#include "input/SelfieStickerPlacement.h"
#include "kit/FilterCollectionViewCell.h"
#include "kit/GridView.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/Log.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/graphics/ImageOps.h"
#include "platform/ui/FlowLayout.h"
#include "store/StoreCollectionViewCell.h"

namespace velta {

namespace {

using foundation::Rect;
using foundation::Size;

// Face detection works on frames no larger than this on their long side.
constexpr int kDetectionSide = 480;

// Each entry is compared whole with the machine string, so a model that is not spelled out here,
// such as "iPhone8,1", does not match.
constexpr const char* kUnavailableModels[] = {"iPhone5,1", "iPhone5,2", "iPhone5,3", "iPhone5,4",
                                              "iPhone6,1", "iPhone6,2", "iPhone7,1", "iPhone7,2"};

// Builds both collection views of the panel, so the category row and the sticker grid share their
// spacing and differ only in direction. The clear background lets the panel's own dimming show
// through.
std::shared_ptr<ui::CollectionView> stickerStrip(Rect frame, bool horizontal) {
    auto layout = std::make_shared<ui::FlowLayout>();
    layout->setScrollDirection(horizontal ? ui::ScrollDirection::Horizontal : ui::ScrollDirection::Vertical);
    layout->setMinimumLineSpacing(8);
    layout->setMinimumInteritemSpacing(8);
    auto view = std::make_shared<ui::CollectionView>(frame, layout);
    view->setBackgroundColor(graphics::Color::clear());
    return view;
}

}  // namespace

// Lays the panel out just below the visible area: its top is at size.height, so it stays out of
// sight until its frame is moved up. Inside, the categories take 40 to 84 and the grid starts at
// 92 with a height of 210 - 96 = 114, which ends it at 206, 4 points above the panel's bottom.
void NewCameraViewController::buildStickerPanel(Size size) {
    constexpr double kHeight = 210;
    viewStickers = std::make_shared<ui::View>(Rect{0, size.height, size.width, kHeight});
    viewStickers->setBackgroundColor(graphics::Color::rgba(0, 0, 0, 0.6));
    btnDownStickers = std::make_shared<ui::Button>(Rect{size.width - 50, 0, 44, 36});
    btnDownStickers->setTitle("Close Stickers");
    btnDownStickers->setAccessibilityValue("Close Stickers");
    collectionViewStickerCategory = stickerStrip({8, 40, size.width - 16, 44}, true);
    collectionViewStickerCategory->registerCellClass<FilterCollectionViewCell>("optionCell");
    collectionViewSticker = stickerStrip({8, 92, size.width - 16, kHeight - 96}, false);
    collectionViewSticker->registerCellClass<StoreCollectionViewCell>("cell");
    for (auto& v : std::vector<ui::ViewPtr>{btnDownStickers, collectionViewStickerCategory, collectionViewSticker})
        viewStickers->addSubview(v);
    view()->addSubview(viewStickers);
}

// True means the machine is in kUnavailableModels, so a caller has to read true as "no stickers
// here".
bool NewCameraViewController::checkForStickerFeatureAvailability() {
    const auto& machine = foundation::Device::current().machine;
    return std::any_of(std::begin(kUnavailableModels), std::end(kUnavailableModels),
                       [&](const char* model) { return machine == model; });
}

// ---- Panel and catalogue

void NewCameraViewController::viewStickerSetup() {
    // Category rows count from 1, because row 0 is the "None" cell. The choice {1, -1} means the
    // first category with no sticker chosen, since no cell has item -1.
    selectedIndexStickerCategory = 1;
    selectedIndexPathStickers = {1, -1};
    const auto& list = SelfieStickerCatalogue::arraySelfieSticker();
    btnStickers->setHidden(list.empty());
    // With nothing in the catalogue the views are not connected yet; getStickers does that when
    // the answer arrives. A disabled feature skips the request and connects them to the empty
    // list, with the button hidden.
    if (list.empty() && !isStickerfFeatureDisable) {
        getStickers();
        return;
    }
    for (auto& cv : {collectionViewStickerCategory, collectionViewSticker}) {
        cv->setDataSource(weakSelf());
        cv->setDelegate(weakSelf());
        cv->reloadData();
    }
}

// Fetches the catalogue and then connects and fills both views. The callback holds the controller
// weakly, so a pending request does not keep the screen alive, and an answer without a list leaves
// the catalogue and the button as they were.
void NewCameraViewController::getStickers() {
    auto weak = weakSelf();
    stickerRequest_ = SelfieStickerCatalogue::getStickers([weak](std::optional<SelfieStickerList> list) {
        auto self = weak.lock();
        if (!self || !list) return;
        // The list goes into the shared catalogue, not into this controller, so a later
        // viewStickerSetup that finds it filled does not ask again.
        SelfieStickerCatalogue::arraySelfieSticker() = list->categories;
        AppDelegate::shared()->selfieStickerBaseURL = list->url;
        for (auto& cv : {self->collectionViewStickerCategory, self->collectionViewSticker}) {
            cv->setDataSource(weak);
            cv->setDelegate(weak);
            cv->reloadData();
        }
        self->btnStickers->setHidden(SelfieStickerCatalogue::arraySelfieSticker().empty());
    });
}

// Maps the selected row to its category: row 1 is list[0]. With three categories, row 3 gives
// list[2], while row 0 ("None") and row 4 give nullptr, which callers must check.
std::shared_ptr<TemplateCategory> NewCameraViewController::shownCategory() const {
    const auto& list = SelfieStickerCatalogue::arraySelfieSticker();
    if (selectedIndexStickerCategory < 1 || selectedIndexStickerCategory > list.size()) return nullptr;
    return list[selectedIndexStickerCategory - 1];
}

// Serves both collection views and tells them apart by the class of the cell, so the two views
// must keep registering different cell classes.
void NewCameraViewController::configureStickerCell(ui::CollectionViewCell& cell, ui::IndexPath path) {
    const auto& list = SelfieStickerCatalogue::arraySelfieSticker();
    if (auto* c = dynamic_cast<FilterCollectionViewCell*>(&cell)) {  // a category
        c->lblTitle->setHidden(true);
        c->setCornerRadius(20);
        c->setBackgroundColor(uint64_t(path.item) == selectedIndexStickerCategory ? graphics::Color::whiteColor()
                                                                                  : graphics::Color::white(1, 0.4));
        // The picture is cleared because a reused cell may still hold that of another category.
        if (path.item == 0) {
            c->setAccessibilityValue("None");
            c->imageVw->setImage(nullptr);
        } else if (size_t(path.item) <= list.size()) {
            const auto& category = list[path.item - 1];
            c->setAccessibilityValue(category->name);
            if (category->imageURL) c->imageVw->setImageWithURL(*category->imageURL);
        }
        return;
    }
    auto* c = dynamic_cast<StoreCollectionViewCell*>(&cell);
    auto category = shownCategory();
    // shownCategory is empty for the "None" row, and an item past the end can come from an
    // outdated layout; either way the cell is left untouched.
    if (!c || !category || size_t(path.item) >= category->templates.size()) return;
    const auto& sticker = category->templates[path.item];
    // The choice is kept as (category row, item), whereas the grid itself has only section 0.
    // Comparing with the shown category, not path.section, keeps the border off the same item of
    // another category.
    const bool chosen = selectedIndexPathStickers.section == int(selectedIndexStickerCategory) &&
                        selectedIndexPathStickers.item == path.item;
    c->setAccessibilityValue(sticker->name);
    c->setAccessibilityLabel(sticker->name);
    c->viewBg->setCornerRadius(4);
    c->viewBg->setBorderColor(graphics::Color::whiteColor());
    c->viewBg->setBorderWidth(chosen ? 1 : 0);
    if (sticker->thumbURL) c->imgViewMain->setImageWithURL(*sticker->thumbURL);
    c->imgBackground->setHidden(true);
    c->circleProgress->progressColor = graphics::Color::whiteColor();
    c->circleProgress->trackColor = graphics::Color::rgba(0, 0, 0, 0.7);
    // The progress is a fraction and the ring takes percent: 0.25 becomes 25. The ring is visible
    // only strictly between 0 and 1, so neither an untouched nor a finished sticker shows it.
    c->circleProgress->setValue(sticker->progress * 100);
    c->circleProgress->setHidden(!(sticker->progress > 0 && sticker->progress < 1));
}

// ---- Choosing and downloading

void NewCameraViewController::selectStickerAt(ui::IndexPath indexPath) {
    // The section of this index path is the category row counted from 1, not a section of the
    // grid: {2, 0} means the first sticker of list[1]. Callers have to translate a tapped grid
    // cell accordingly.
    const auto& list = SelfieStickerCatalogue::arraySelfieSticker();
    if (indexPath.section < 1 || size_t(indexPath.section) > list.size()) return;
    auto category = list[indexPath.section - 1];
    if (indexPath.item < 0 || size_t(indexPath.item) >= category->templates.size()) return;
    auto sticker = category->templates[indexPath.item];
    std::error_code ec;
    if (sticker->progress >= 1 && std::filesystem::exists(sticker->imagePath, ec)) {
        auto picture = graphics::ImageCodec::decodeFile(sticker->imagePath).image;
        if (!picture) {
            // A file that cannot be decoded is deleted and its progress reset, so that the next
            // tap downloads it again. The earlier choice stays in place.
            sticker->progress = 0;
            std::filesystem::remove(sticker->imagePath, ec);
            return;
        }
        selectedTemplate = sticker->mutableCopy();
        selectedIndexPathStickers = indexPath;
        collectionViewSticker->reloadData();
        // The old views come off whatever the new type is. A type 0 sticker then gets its views
        // from placeFaces once a frame has been searched, while type 1 is placed right below.
        removeStickerViews();
        overlayImage = picture;
        if (sticker->type == 1) {
            const Size view = viewCamera->bounds().size;
            auto sv = std::make_shared<ui::ImageView>(SelfieStickerPlacement::fixedOverlayFrame(
                view, sticker->widthScale, sticker->position, picture->size()));
            sv->setImage(picture);
            // The tag is how removeStickerViews and burnStickers recognise a sticker among the
            // preview's other subviews; a sticker view without it would stay on screen and be
            // missing from the shot.
            sv->setTag(kStickerViewTag);
            sv->setUserInteractionEnabled(false);
            viewCamera->insertSubviewBelow(sv, gridView.get());
        }
        return;
    }
    if (sticker->progress <= 0) {
        // The small value also marks the download as begun: a second tap no longer meets progress
        // <= 0 and starts no second one.
        sticker->progress = 0.01f;  // the ring shows at once
        collectionViewSticker->reloadItems({{0, indexPath.item}});
        startDownloadWithObject(category, indexPath);
    }
}

// Starts the download and keeps its handle in downloads_. The callbacks hold the controller weakly
// and carry the category row, because the person may have switched category or left the screen by
// the time they run.
void NewCameraViewController::startDownloadWithObject(const std::shared_ptr<TemplateCategory>& category,
                                                      ui::IndexPath indexPath) {
    auto sticker = category->templates[indexPath.item];
    auto weak = weakSelf();
    const int categoryRow = indexPath.section;
    auto refresh = [weak, categoryRow, indexPath] {
        auto self = weak.lock();
        // The grid shows one category at a time, so reloading this item while another is shown
        // would redraw an unrelated sticker.
        if (self && int(self->selectedIndexStickerCategory) == categoryRow)
            self->collectionViewSticker->reloadItems({{0, indexPath.item}});
    };
    downloads_.push_back(SelfieStickerCatalogue::startDownload(
        sticker, [refresh](double) { refresh(); },
        [weak, categoryRow, indexPath, refresh](bool ok) {
            auto self = weak.lock();
            if (!self) return;
            // The cell is refreshed after a failure too. Success goes back through
            // selectStickerAt, which now takes its branch for a file on disk.
            refresh();
            // Applied at once only while its category is still shown.
            if (ok && int(self->selectedIndexStickerCategory) == categoryRow) self->selectStickerAt(indexPath);
        }));
}

// Each lookup yields one view, so the search repeats until no tagged view is left; the removal in
// the body is what ends the loop.
void NewCameraViewController::removeStickerViews() {
    while (auto v = viewCamera->viewWithTag(kStickerViewTag)) v->removeFromSuperview();
}

// ---- Faces

void NewCameraViewController::handleFrame(const graphics::ImagePtr& frame) {
    // Only type 0 stickers follow faces, so without one chosen no frame is worth the detection
    // work.
    if (!faceDetector || !selectedTemplate || selectedTemplate->type != 0 || !frame) return;
    // exchange returns the old value: the first frame finds false and goes on, and those after it
    // find true until the background block stores false. Any new way out of that block must clear
    // the flag as well, or detection stops for good.
    if (detecting_->exchange(true)) return;  // one frame at a time; later ones are dropped meanwhile
    auto detector = faceDetector;
    auto busy = detecting_;
    auto weak = weakSelf();
    foundation::dispatchBackground([frame, detector, busy, weak] {
        // A 1920 x 1080 frame is searched at 480 x 270. An unchanged width means the frame was
        // small enough already and is used as it is. The resize is given the size divided by the
        // frame's scale, so 480 pixels at scale 2 are asked for as 240.
        auto fitted = SelfiePreviewScaleFilter::fittedSize(frame->pixelWidth(), frame->pixelHeight(), kDetectionSide);
        auto small = fitted.width == frame->pixelWidth()
                         ? frame
                         : graphics::ImageOps::resize(*frame, {fitted.width / frame->scale(), fitted.height / frame->scale()},
                                                      graphics::ResizeMode::Stretch);
        // A failed resize counts as no faces, so the flag is still cleared and placeFaces still
        // runs.
        auto faces = small ? detector->detect(*small) : std::vector<imaging::Face>{};
        busy->store(false);
        foundation::dispatchMain([weak, faces, fitted] {
            if (auto self = weak.lock()) self->placeFaces(faces, fitted);
        });
    });
}

// Replaces the sticker views with one for each face found. The type is tested again because the
// choice may have changed while the frame was being searched. `frame` must be the reduced size the
// detector saw, since the faces are measured in it.
void NewCameraViewController::placeFaces(const std::vector<imaging::Face>& faces, Size frame) {
    if (!selectedTemplate || selectedTemplate->type != 0) return;
    removeStickerViews();
    // The notice needs a loaded picture and no face; without a picture there is nothing to place,
    // so it stays hidden.
    lblNoFace->setHidden(!(overlayImage && faces.empty()));
    if (!overlayImage) return;
    const Size view = viewCamera->bounds().size;
    for (const auto& face : faces) {
        auto place = SelfieStickerPlacement::faceSticker(face, frame, view, selectedTemplate->widthScale,
                                                         overlayImage->size());
        // The size is set while the view has no transform yet; centre and transform follow, so the
        // frame is never assigned to a turned view.
        auto sv = std::make_shared<ui::ImageView>(Rect{0, 0, place.size.width, place.size.height});
        sv->setImage(overlayImage);
        sv->setCenter(place.center);
        sv->setTransform(place.transform);
        sv->setTag(kStickerViewTag);
        sv->setUserInteractionEnabled(false);
        viewCamera->insertSubviewBelow(sv, gridView.get());
    }
}

// Collects the stickers from the views on the preview, so the shot gets them as they are placed at
// that moment, in subview order. Without stickers the same shot is returned, not a copy.
graphics::ImagePtr NewCameraViewController::burnStickers(const graphics::ImagePtr& shot) const {
    std::vector<BurntSticker> stickers;
    for (const auto& v : viewCamera->subviews()) {
        auto image = std::dynamic_pointer_cast<ui::ImageView>(v);
        if (!image || v->tag() != kStickerViewTag || !image->image()) continue;
        // The bounds size goes along with the frame because the frame of a turned view no longer
        // tells the view's own size.
        stickers.push_back({image->image(), v->frame(), v->bounds().size, v->transform()});
    }
    if (stickers.empty()) return shot;
    return SelfieStickerPlacement::burn(shot, viewCamera->bounds().size, stickers);
}

}  // namespace velta
