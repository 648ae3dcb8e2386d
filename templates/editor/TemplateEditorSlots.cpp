// The photo slots: filling them from the library (album strip, picked
// photos, the picker), the adjust menu (change, rotate, crop, flips,
// delete) and the blurred backdrop that shows the last photo placed.
//
// A slot's photo view shows `image` (what filters change) and keeps the
// unfiltered source as `highlightedImage`; its scroll view zooms it between
// 0.1 and 2, starting at the zoom that fills the slot. Library photos are
// fetched as a square of the template's longer side, aspect-filled. A
// fetch that fails leaves the slot as it was (its earlier photo and
// library item) and says so.

#include <algorithm>

#include "app/AppDelegate.h"
#include "app/AppPictures.h"
#include "app/DeviceInterfaceIdiom.h"
#include "editors/photo/PhotoBackdrop.h"
#include "input/AlbumTableViewCell.h"
#include "input/PickedPhoto.h"
#include "input/TavorinMediaPickerController.h"
#include "input/VideoCollectionViewCell.h"
#include "kit/CropScreenController.h"
#include "kit/PictureOperations.h"
#include "model/EditFeatures.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/photos/FetchOptions.h"
#include "platform/photos/ImageManager.h"
#include "platform/photos/PhotoLibrary.h"
#include "platform/ui/Animation.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/ScreenFactory.h"
#include "platform/ui/Toast.h"
#include "templates/editor/TemplateEditorAnswers.h"
#include "templates/editor/TemplateEditorRules.h"
#include "templates/editor/TemplateEditorViewController.h"

namespace velta {

namespace {

using foundation::Point;
using foundation::Size;
using graphics::Color;

const Color kSlotsGroupedGrey = Color::rgba(242 / 255.0, 242 / 255.0, 247 / 255.0, 1);

// A null on either side never matches, so an empty slot is not taken for one that holds the photo.
// Equal identifiers count as well as equal pointers, because two fetches can return different
// objects for one library photo.
bool sameAsset(const photos::AssetPtr& a, const photos::AssetPtr& b) {
    return a && b && (a == b || a->localIdentifier == b->localIdentifier);
}

// An upright copy of the picture's pixels at scale 1.
graphics::ImagePtr freshCopy(const graphics::ImagePtr& picture) {
    if (!picture || picture->pixelWidth() <= 0 || picture->pixelHeight() <= 0) return nullptr;
    auto upright = picture->normalizedOrientation();
    auto copy = upright ? upright->copy() : nullptr;
    // At scale 1 the picture's size equals its pixel count, which is the unit the frame, the
    // content size and fillZoom then work in. The scale is set on the copy, so the caller's
    // picture keeps its own.
    if (copy) copy->setScale(1);
    return copy;
}

// Closes what the editor presented (presentations hang on its navigation stack).
void dismissPresented(ui::ViewController& editor, std::function<void()> completion = {}) {
    // The same choice of presenter as in cropImage and changeImage: the navigation controller,
    // else the editor itself. If one side changed alone, the dismissal would go to a controller
    // that presented nothing.
    ui::ViewController* context = editor.navigationController();
    if (!context) context = &editor;
    context->dismiss(true, std::move(completion));
}

}  // namespace

// ---- Slots and their views

std::vector<std::shared_ptr<TemplateComponent>> TemplateEditorViewController::photoSlots() const {
    // The slots come in the order of the template's components, and that order decides which empty
    // slot is filled next. Without a template the list is empty, so callers need no test of their
    // own.
    std::vector<std::shared_ptr<TemplateComponent>> slots;
    if (!templete) return slots;
    for (const auto& component : templete->components)
        if (component && component->type == 2) slots.push_back(component);
    return slots;
}

std::shared_ptr<TemplateComponent> TemplateEditorViewController::componentWithId(int32_t componentId) const {
    if (!templete) return nullptr;
    for (const auto& component : templete->components)
        if (component && component->templateComponentId == componentId) return component;
    return nullptr;
}

ui::ImageViewPtr TemplateEditorViewController::photoViewOf(const TemplateComponent& component) const {
    // The component holds its view weakly, so this gives null once the view is gone, and also when
    // the view is not an image view.
    return std::dynamic_pointer_cast<ui::ImageView>(component.viewObjcet.lock());
}

std::shared_ptr<ui::ScrollView> TemplateEditorViewController::scrollViewOf(const TemplateComponent& component) const {
    auto photo = photoViewOf(component);
    // The photo view must be a direct child of its scroll view: one step up is looked at and no
    // further. Callers have to expect null.
    if (!photo || !photo->superview()) return nullptr;
    return std::dynamic_pointer_cast<ui::ScrollView>(photo->superview()->shared_from_this());
}

bool TemplateEditorViewController::slotHasPicture(const TemplateComponent& component) const {
    auto photo = photoViewOf(component);
    // A slot counts as filled by the picture it shows, not by its asset: a camera picture arrives
    // without an asset, and a draft photo has its asset recorded in placeAsset before the picture
    // is there.
    return photo && photo->image();
}

bool TemplateEditorViewController::checkIfAssetsIsSelected(const photos::AssetPtr& asset) const {
    for (const auto& slot : photoSlots())
        if (sameAsset(slot->asset, asset)) return true;
    return false;
}

void TemplateEditorViewController::selectNextEmptySlot() {
    // With all slots filled nothing changes here. After the last slot has been filled
    // selectedComponent therefore still points at that slot, until a caller clears it or picks
    // another.
    for (const auto& slot : photoSlots()) {
        if (!slotHasPicture(*slot)) {
            selectedComponent = slot;
            return;
        }
    }
}

// ---- A slot's tap

void TemplateEditorViewController::selectImage(ui::GestureRecognizer& recognizer) {
    hideAllOption();
    auto tapped = recognizer.view();
    if (!tapped) return;
    int32_t id = 0;
    try {
        // The tapped view carries its component id as text in accessibilityValue. std::stoi throws
        // on text that does not start with a number and on one too large for an int; the tap is
        // then ignored.
        id = std::stoi(tapped->accessibilityValue());
    } catch (...) {
        return;
    }
    auto component = componentWithId(id);
    if (!component) return;
    selectedComponent = component;
    if (slotHasPicture(*component)) {
        if (!isPanelOpen(viewAdjust)) showAdjustOption();
    } else {
        changeImage();
    }
}

// ---- Placing a library photo

void TemplateEditorViewController::emptySlotsHolding(const photos::AssetPtr& asset) {
    for (const auto& slot : photoSlots()) {
        if (!sameAsset(slot->asset, asset)) continue;
        // The emptied slot becomes the chosen one, so the next photo goes into the gap. If several
        // slots hold the photo, all are emptied and the last of them stays chosen.
        selectedComponent = slot;
        if (auto photo = photoViewOf(*slot)) {
            photo->setImage(nullptr);
            photo->setHighlightedImage(nullptr);
        }
        slot->asset = nullptr;
        slot->assetIdentifier.reset();
        clearBackdrop();
    }
}

// A photo for the chosen slot: the first free one, or the only one.
void TemplateEditorViewController::placeAsset(const photos::AssetPtr& asset, bool fromDraftFolder) {
    auto slots = photoSlots();
    // Choosing a photo that is already placed takes it out again, so one tap puts a photo in and
    // the next removes it.
    if (checkIfAssetsIsSelected(asset)) return emptySlotsHolding(asset);
    size_t filled = size_t(std::count_if(slots.begin(), slots.end(), [this](const auto& s) { return slotHasPicture(*s); }));
    if (!selectedComponent) selectNextEmptySlot();
    // With three slots all filled, 3 >= 3 ends the call and nothing is overwritten. With one slot
    // the photo goes on and replaces the picture there. A template without slots also stops here.
    if (!selectedComponent || (filled >= slots.size() && slots.size() != 1)) return;
    auto slot = selectedComponent;
    if (fromDraftFolder) {
        slot->asset = asset;
        slot->assetIdentifier = asset->localIdentifier;
        return;  // the draft's own pictures are placed by the draft step
    }
    if (!fetchPhotoFromAsset(asset)) {
        ui::ProgressHUD::dismiss();
        ui::Toast::show(kPhotoFailedText);
    }
}

bool TemplateEditorViewController::fetchPhotoFromAsset(const photos::AssetPtr& asset) {
    if (!templete) return false;
    return placeLibraryPhoto(selectedComponent, asset, std::max(templete->size.width, templete->size.height));
}

// Records `asset` as the slot's library item and places its picture read
// at `side`; when the library gives none, the slot keeps its earlier item.
bool TemplateEditorViewController::placeLibraryPhoto(const std::shared_ptr<TemplateComponent>& slot,
                                                     const photos::AssetPtr& asset, double side) {
    if (!slot || !asset) return false;
    // Both values are saved before they are overwritten, because a failed read has to put them
    // back together: checkIfAssetsIsSelected goes by the asset, and a slot left with the new one
    // would mark a photo in the grid that is not shown.
    auto earlierAsset = slot->asset;
    auto earlierIdentifier = slot->assetIdentifier;
    slot->asset = asset;
    slot->assetIdentifier = asset->localIdentifier;
    if (auto picture = PickedPhoto::read(*asset, {side, side}, photos::ContentMode::AspectFill)) {
        // setImageWithImage works on selectedComponent, so the slot has to be chosen first. After
        // it returns, selectedComponent may already be the next empty slot, as showPicture moves
        // it on.
        selectedComponent = slot;
        setImageWithImage(nullptr, picture);
        return true;
    }
    slot->asset = earlierAsset;
    slot->assetIdentifier = earlierIdentifier;
    return false;
}

void TemplateEditorViewController::resetScrollView(ui::ScrollView& scrollView) {
    scrollView.setContentSize({0, 0});
    // Pinning both limits to 1 holds the zoom there until the next picture sets its own range.
    // Callers run this before a new picture gets its frame, which would otherwise be laid out
    // under the old picture's zoom.
    scrollView.setMinimumZoomScale(1);
    scrollView.setMaximumZoomScale(1);
    scrollView.setZoomScale(1);
    scrollView.setContentOffset({0, 0});
}

void TemplateEditorViewController::setImageWithImage(const graphics::ImagePtr&, const graphics::ImagePtr& picture) {
    auto slot = selectedComponent;
    auto shown = freshCopy(picture);
    // This returns before the slot's views are touched, so a picture without pixels leaves the
    // earlier one in view.
    if (!slot || !shown) return;
    auto photo = photoViewOf(*slot);
    auto scroll = scrollViewOf(*slot);
    if (!photo || !scroll) return;
    photo->setImage(nullptr);
    scroll->setBackgroundColor(kSlotsGroupedGrey);
    resetScrollView(*scroll);
    if (auto placeholder = findViewWithTag(kPlaceholderTag, *scroll)) placeholder->setHidden(true);
    showPicture(*slot, shown, picture, true);
}

// Shows a picture in the slot, zoomed to fill it; then the backdrop follows
// and the next free slot is chosen.
void TemplateEditorViewController::showPicture(TemplateComponent& slot, const graphics::ImagePtr& shown,
                                               const graphics::ImagePtr& source, bool centre) {
    auto photo = photoViewOf(slot);
    auto scroll = scrollViewOf(slot);
    if (!photo || !scroll || !shown) return;
    // The frame is set with the identity transform in force, since a frame set under a zoom
    // transform would not give the view the size asked for.
    photo->setTransform(foundation::AffineTransform::identity());
    photo->setImage(shown);
    photo->setHighlightedImage(source);
    Size size = shown->size();
    photo->setFrame({0, 0, size.width, size.height});
    scroll->setDelegate(std::static_pointer_cast<ui::ScrollViewDelegate>(std::static_pointer_cast<ui::CollectionViewDelegate>(self())));
    scroll->setContentSize(size);
    // The range is widened from the 1 to 1 left by resetScrollView before the zoom is set; a zoom
    // outside the range would be held at its limit.
    scroll->setMinimumZoomScale(TemplateEditorRules::kMinimumZoom);
    scroll->setMaximumZoomScale(TemplateEditorRules::kMaximumZoom);
    if (centre) {
        // A photo of 1200 by 1200 in a slot of 300 by 400 gets max(0.25, 0.333) = 0.333, so its
        // content becomes 400 by 400. The offset is then (50, 0), which cuts 50 from the left and
        // from the right.
        scroll->setZoomScale(TemplateEditorRules::fillZoom(scroll->bounds().size, size));
        scroll->setContentOffset(TemplateEditorRules::centredOffset(scroll->bounds().size, scroll->contentSize()));
    }
    blurIntoBackdrop(shown);
    ui::ProgressHUD::dismiss();
    // Moving on lets photos tapped one after another fill the slots in order. A caller that must
    // keep its slot has to save selectedComponent and put it back.
    selectNextEmptySlot();
}

// ---- The blurred backdrop: the first type-5 component

void TemplateEditorViewController::blurIntoBackdrop(const graphics::ImagePtr& picture) {
    if (!templete) return;
    for (const auto& component : templete->components) {
        if (!component || component->type != 5) continue;
        if (auto backdrop = std::dynamic_pointer_cast<ui::ImageView>(component->viewObjcet.lock()))
            backdrop->setImage(PhotoBackdrop::blurred(picture, 10));
        return;
    }
}

void TemplateEditorViewController::clearBackdrop() {
    if (!templete) return;
    for (const auto& component : templete->components) {
        if (!component || component->type != 5) continue;
        if (auto backdrop = std::dynamic_pointer_cast<ui::ImageView>(component->viewObjcet.lock())) {
            backdrop->setImage(nullptr);
            backdrop->setHighlightedImage(nullptr);
        }
        return;
    }
}

// ---- Adjust menu

void TemplateEditorViewController::viewAdjustSetup() {
    // The first text of each pair is the key that didSelectItem compares with, the second the name
    // of the icon picture. Both are looked up by their exact spelling, so an odd one such as
    // "HFilp" may not be tidied here alone.
    static constexpr std::pair<const char*, const char*> kItems[] = {
        {"Change", "addImage"}, {"Rotate", "Rotate"}, {"Crop", "Crop"},
        {"H-Flip", "HFilp"},    {"V-Flip", "VFilp"},  {"Delete", "deleteImage"},
    };
    arrayAdjust.clear();
    for (const auto& [title, icon] : kItems) {
        auto item = std::make_shared<EditFeatures>();
        item->strEditFeatureTitle = title;
        item->strEditFeatureImage = icon;
        arrayAdjust.push_back(item);
    }
    parkPanel(viewAdjust);
    collectionVwAdjust->reloadData();
}

void TemplateEditorViewController::showAdjustOption() {
    // Another open panel has to be closed first, because the adjust panel swaps with viewBottom
    // and needs the menu back in its place.
    hideAllOption();
    bool parked = false;
    for (const auto& panel : {viewImagePicer, viewWatermark}) {
        auto* p = panelFor(panel);
        if (p && p->bottom != closedBottom(*p)) {
            parkPanel(panel);
            parked = true;
        }
    }
    if (parked) {
        viewBottom->setTransform(foundation::AffineTransform::identity());
        viewBottom->setAlpha(1);
        setTopButtonsHidden(false);
    }
    showOptionViewWithAnimation(viewAdjust, viewBottom);
}

void TemplateEditorViewController::doneAdjustClick() {
    setTopButtonsHidden(false);
    // With the choice dropped, the next "Images" tap takes the first empty slot, or the first slot
    // when all are filled.
    selectedComponent = nullptr;
    hideOptionViewWithAnimation(viewBottom, viewAdjust);
}

// Rotate and flips: the zoom is reset at once, the pictures change on the
// next turn and the photo again fills the slot (offset not re-centred).
void TemplateEditorViewController::transformSlotPicture(graphics::ImagePtr (*operation)(const graphics::Image&)) {
    auto slot = selectedComponent;
    if (!slot) return;
    auto scroll = scrollViewOf(*slot);
    if (!scroll) return;
    resetScrollView(*scroll);
    std::weak_ptr<TemplateEditorViewController> weak = self();
    // The slot is captured instead of read from selectedComponent later, so a tap in between
    // cannot turn the operation on another slot. The views are looked up again, because they may
    // have gone by then. The operation is a plain function pointer, so the lambdas passed in may
    // not capture anything.
    foundation::RunLoop::main().async([weak, slot, operation] {
        auto me = weak.lock();
        if (!me) return;
        auto photo = me->photoViewOf(*slot);
        auto scroll = me->scrollViewOf(*slot);
        if (!photo || !scroll || !photo->image()) return;
        auto shown = operation(*photo->image());
        // The source is changed along with the shown picture; otherwise a filter applied afresh
        // from it would bring back the old orientation.
        auto source = photo->highlightedImage() ? operation(*photo->highlightedImage()) : nullptr;
        if (!shown) return;
        photo->setTransform(foundation::AffineTransform::identity());
        photo->setImage(shown);
        photo->setHighlightedImage(source);
        // A quarter turn swaps the sides, so frame, content size and zoom are all set again. In a
        // slot of 300 by 400 a photo of 1200 by 800 fills at max(0.25, 0.5) = 0.5, and as 800 by
        // 1200 at max(0.375, 0.333) = 0.375.
        Size size = shown->size();
        photo->setFrame({0, 0, size.width, size.height});
        scroll->setContentSize(size);
        scroll->setMinimumZoomScale(TemplateEditorRules::kMinimumZoom);
        scroll->setMaximumZoomScale(TemplateEditorRules::kMaximumZoom);
        scroll->setZoomScale(TemplateEditorRules::fillZoom(scroll->bounds().size, size));
    });
}

void TemplateEditorViewController::rotateImage() {
    transformSlotPicture([](const graphics::Image& image) { return PictureOperations::imageRotatedByDegrees(image, 90); });
}

void TemplateEditorViewController::horizonalFlipImage() {
    transformSlotPicture([](const graphics::Image& image) { return PictureOperations::horizontallyFlippedImage(image); });
}

void TemplateEditorViewController::verticalFlipImage() {
    transformSlotPicture([](const graphics::Image& image) { return PictureOperations::verticallyFlippedImage(image); });
}

void TemplateEditorViewController::cropImage() {
    auto slot = selectedComponent;
    auto photo = slot ? photoViewOf(*slot) : nullptr;
    if (!photo || !photo->image()) return;
    // The shown picture is cropped, with its filter if it has one, and not the source. The result
    // comes back through answers_, which is the delegate instead of the editor.
    auto crop = std::make_shared<CropScreenController>(photo->image());
    crop->delegate = std::static_pointer_cast<ui::CropScreenDelegate>(answers_);
    crop->setModalPresentationStyle(ui::ModalPresentationStyle::OverFullScreen);
    ui::ViewController* context = navigationController();
    (context ? context : this)->present(crop, true);
}

void TemplateEditorViewController::cropViewControllerDidCropToImage(const graphics::ImagePtr& image) {
    auto slot = selectedComponent;
    auto scroll = slot ? scrollViewOf(*slot) : nullptr;
    if (scroll && image && image->pixelWidth() > 0) {
        resetScrollView(*scroll);
        std::weak_ptr<TemplateEditorViewController> weak = self();
        foundation::RunLoop::main().async([weak, slot, image] {
            auto me = weak.lock();
            if (!me) return;
            auto photo = me->photoViewOf(*slot);
            auto scroll = me->scrollViewOf(*slot);
            if (!photo || !scroll) return;
            photo->setTransform(foundation::AffineTransform::identity());
            photo->setImage(image);
            // The cropped picture replaces the source as well. The old source still holds the
            // whole frame, so a filter started from it would undo the crop.
            photo->setHighlightedImage(image);
            Size size = image->size();
            photo->setFrame({0, 0, size.width, size.height});
            scroll->setContentSize(size);
            scroll->setMinimumZoomScale(TemplateEditorRules::kMinimumZoom);
            scroll->setMaximumZoomScale(TemplateEditorRules::kMaximumZoom);
            scroll->setZoomScale(TemplateEditorRules::fillZoom(scroll->bounds().size, size));
        });
    }
    dismissPresented(*this);
}

void TemplateEditorViewController::cropViewControllerDidFinishCancelled() { dismissPresented(*this); }

void TemplateEditorViewController::deleteImage() {
    auto slot = selectedComponent;
    auto photo = slot ? photoViewOf(*slot) : nullptr;
    auto scroll = slot ? scrollViewOf(*slot) : nullptr;
    if (photo && scroll) {
        photo->setImage(nullptr);
        photo->setHighlightedImage(nullptr);
        scroll->setBackgroundColor(kSlotsGroupedGrey);
        // Limits, zoom, content size, offset and inset are all put back, so that nothing of the
        // old photo's zoom or position is left in the empty slot. The content size equals the
        // bounds, which leaves nothing to scroll.
        scroll->setMinimumZoomScale(1);
        scroll->setMaximumZoomScale(1);
        scroll->setZoomScale(1);
        scroll->setContentSize(scroll->bounds().size);
        scroll->setContentOffset({0, 0});
        scroll->setContentInset({});
        photo->setTransform(foundation::AffineTransform::identity());
        photo->setFrame(scroll->bounds());
        if (auto placeholder = findViewWithTag(kPlaceholderTag, *scroll)) placeholder->setHidden(false);
        // Without this the grid would still mark the photo as used, and the next tap on it would
        // empty the slot instead of filling it.
        slot->asset = nullptr;
        slot->assetIdentifier.reset();
        clearBackdrop();
    }
    cv->reloadData();
    // This runs even when there was nothing to delete: the panel closes and selectedComponent is
    // cleared, so code after deleteImage may not count on a chosen slot.
    doneAdjustClick();
}

// ---- Change: the picker, one photo

void TemplateEditorViewController::changeImage() {
    auto navigation = std::dynamic_pointer_cast<ui::NavigationController>(
        ui::ScreenFactory::instantiateInitial("TavorinMediaPicker"));
    auto picker = navigation ? std::dynamic_pointer_cast<TavorinMediaPickerController>(navigation->topViewController())
                             : nullptr;
    if (!picker) {
        foundation::logLine("template editor: the media picker is not available");
        return;
    }
    picker->mediaType = 1;
    picker->accessibilityValue = "changeImage";
    picker->setDeletage(answers_);
    picker->minimumNoOfImages = 1;
    picker->maximumNoOfImages = 0;
    navigation->setModalPresentationStyle(ui::ModalPresentationStyle::FullScreen);
    ui::ViewController* context = navigationController();
    (context ? context : this)->present(navigation, true);
}

void TemplateEditorViewController::imageSelectionDidFinishWithImage(const photos::AssetPtr& asset) {
    // Each way out of this method has to take this display down again, including the early return
    // without a photo or a slot.
    ui::ProgressHUD::show(kProcessingText);
    dismissPresented(*this);
    auto slot = selectedComponent;
    if (!asset || !slot) return ui::ProgressHUD::dismiss();
    if (!placeLibraryPhoto(slot, asset, PickedPhoto::screenSide())) ui::Toast::show(kPhotoFailedText);
    ui::ProgressHUD::dismiss();
    cv->reloadData();
}

// A ready picture (camera or free-photo search): shown as it is; the slot's
// library item and the chosen slot stay.
void TemplateEditorViewController::imageSelectionDidFinishWithUIImage(const graphics::ImagePtr& picture) {
    auto slot = selectedComponent;
    auto copy = freshCopy(picture);
    auto scroll = slot ? scrollViewOf(*slot) : nullptr;
    auto photo = slot ? photoViewOf(*slot) : nullptr;
    if (scroll && photo && copy) {
        photo->setImage(nullptr);
        resetScrollView(*scroll);
        // showPicture ends by choosing the next empty slot. Saving and restoring the choice keeps
        // later adjust steps on the slot that was just changed.
        auto kept = selectedComponent;
        showPicture(*slot, picture, copy, true);
        selectedComponent = kept;
    }
    ui::ProgressHUD::dismiss();
    dismissPresented(*this);
}

void TemplateEditorViewController::imageSelectionDidCancel() {
    dismissPresented(*this, [] { ui::ProgressHUD::dismiss(); });
}

// ---- Album strip

std::vector<photos::AssetCollectionPtr> TemplateEditorViewController::fetchAlbums() const {
    using photos::CollectionSubtype;
    using photos::CollectionType;
    std::vector<photos::AssetCollectionPtr> albums;
    auto library = photos::PhotoLibrary::shared();
    if (!library) return albums;
    // The listed smart albums come first, in this order, then the ordinary albums. An album
    // without photos is not left out.
    for (auto subtype : {CollectionSubtype::SmartAlbumUserLibrary, CollectionSubtype::SmartAlbumFavorites,
                         CollectionSubtype::SmartAlbumSelfPortraits, CollectionSubtype::SmartAlbumSlomoVideos,
                         CollectionSubtype::SmartAlbumTimelapses})
        for (auto& album : library->fetchAssetCollectionsWithType(CollectionType::SmartAlbum, subtype))
            albums.push_back(album);
    for (auto& album : library->fetchAssetCollectionsWithType(CollectionType::Album, CollectionSubtype::Any))
        albums.push_back(album);
    return albums;
}

void TemplateEditorViewController::fetchPhotosForAlbum(const photos::AssetCollectionPtr& album) {
    if (!album) return;
    itemAlbumTitle->setTitle(album->localizedTitle);
    auto library = photos::PhotoLibrary::shared();
    // Without a library the grid is emptied instead of keeping the photos of the album before.
    // cellForRow counts with the same options, so the number in the list matches what the grid
    // shows.
    arrayVideos = library ? library->fetchAssetsInAssetCollection(
                                *album, photos::FetchOptions::newestFirst(photos::MediaType::Image))
                          : std::vector<photos::AssetPtr>{};
    cv->reloadData();
}

void TemplateEditorViewController::updateAlbumArrow() {
    double scale = foundation::Device::current().scale;
    itemArrow->setImage(AppPictures::named(conBlurViewBootom == 0 ? "ExpandMore" : "ExpandLess", scale));
}

void TemplateEditorViewController::tapAlbum() {
    tblView->setContentOffset({0, 0});
    // `open` is the state to reach, not the one found. Closing stores -conBlurViewHeight here, and
    // parkAlbumList takes off the bottom inset too; since 0 alone stands for open, both read as
    // closed.
    bool open = conBlurViewBootom != 0;
    conBlurViewBootom = open ? 0 : -conBlurViewHeight;
    blurView->setHidden(false);
    double top = 44;
    std::weak_ptr<TemplateEditorViewController> weak = self();
    ui::animate(kAlbumListAnimation, [this, open, top] {
        blurView->setFrame({0, open ? top : viewImagePicer->bounds().height(), blurView->bounds().width(),
                            conBlurViewHeight});
    }, [weak, open](bool) {
        auto me = weak.lock();
        if (!me) return;
        if (!open) me->blurView->setHidden(true);
        me->updateAlbumArrow();
    });
}

void TemplateEditorViewController::parkAlbumList() {
    conBlurViewBootom = -(foundation::Device::current().safeAreaInsets.bottom + conBlurViewHeight);
    blurView->setFrame({0, viewImagePicer->bounds().height(), blurView->bounds().width(), conBlurViewHeight});
    blurView->setHidden(true);
    updateAlbumArrow();
}

void TemplateEditorViewController::dismissImagePicker() {
    selectedComponent = nullptr;
    parkAlbumList();
    setTopButtonsHidden(false);
    hideOptionViewWithAnimation(viewBottom, viewImagePicer);
}

void TemplateEditorViewController::selectGridPhoto(size_t item) {
    if (item >= arrayVideos.size() || !arrayVideos[item]) return;
    auto asset = arrayVideos[item];
    auto slots = photoSlots();
    if (checkIfAssetsIsSelected(asset)) {
        emptySlotsHolding(asset);
    } else {
        size_t filled =
            size_t(std::count_if(slots.begin(), slots.end(), [this](const auto& s) { return slotHasPicture(*s); }));
        if (!selectedComponent) selectNextEmptySlot();
        if (selectedComponent && (filled < slots.size() || slots.size() == 1)) {
            auto slot = selectedComponent;
            ui::ProgressHUD::show(kProcessingText);
            std::weak_ptr<TemplateEditorViewController> weak = self();
            // The read gives its result directly and so holds up the main queue; the delay lets
            // the progress display be drawn first. The slot is captured because taps during the
            // wait may move selectedComponent.
            foundation::RunLoop::main().after(kGridFetchDelay, [weak, slot, asset] {
                auto me = weak.lock();
                // The progress display does not belong to the editor, so it must go even when the
                // editor is gone.
                if (!me) return ui::ProgressHUD::dismiss();
                me->selectedComponent = slot;
                if (!me->fetchPhotoFromAsset(asset)) {
                    ui::ProgressHUD::dismiss();
                    ui::Toast::show(kPhotoFailedText);
                }
                // The photo counts as used once it has been placed, which is later than the reload
                // at the end of the method, so the grid's marks are refreshed again here.
                me->cv->reloadData();
            });
        }
    }
    cv->reloadData();
}

int TemplateEditorViewController::numberOfRows(ui::TableView&, int) { return int(arrayAlbums.size()); }

std::shared_ptr<ui::TableViewCell> TemplateEditorViewController::cellForRow(ui::TableView& table, ui::IndexPath path) {
    auto cell = std::dynamic_pointer_cast<AlbumTableViewCell>(table.dequeueReusableCell("cellAlbums", path));
    if (!cell || size_t(path.item) >= arrayAlbums.size()) return cell;
    const auto& album = arrayAlbums[size_t(path.item)];
    auto library = photos::PhotoLibrary::shared();
    // The album's whole photo list is fetched for each row just to count it, which makes a row as
    // costly as opening the album. A null album or library shows 0.
    size_t count = library && album ? library->fetchAssetsInAssetCollection(
                                                  *album, photos::FetchOptions::newestFirst(photos::MediaType::Image))
                                          .size()
                                    : 0;
    for (const auto& label : {cell->textLabel, cell->detailTextLabel}) label->setFont(graphics::Font("CircularStd-Book", 18));
    cell->textLabel->setText(album ? album->localizedTitle : "");
    cell->detailTextLabel->setText(std::to_string(count));
    cell->setAccessibilityLabel(album ? album->localizedTitle : "");
    return cell;
}

void TemplateEditorViewController::didSelectRow(ui::TableView&, ui::IndexPath path) {
    if (size_t(path.item) >= arrayAlbums.size()) return;
    auto album = arrayAlbums[size_t(path.item)];
    parkAlbumList();
    fetchPhotosForAlbum(album);
}

std::shared_ptr<ui::CollectionViewCell> TemplateEditorViewController::gridCell(ui::CollectionView& view,
                                                                               ui::IndexPath path) {
    auto cell = std::dynamic_pointer_cast<VideoCollectionViewCell>(view.dequeueReusableCell("videoCell", path));
    if (!cell || size_t(path.item) >= arrayVideos.size()) return cell;
    const auto& asset = arrayVideos[size_t(path.item)];
    cell->lblTime->setHidden(true);
    double scale = foundation::Device::current().scale;
    Size side = cell->bounds().size;
    photos::ImageRequestOptions options;
    // The request must be synchronous: the callback writes into the local `thumb`, which is read
    // right after and is gone when the method returns. A photo that has to come over the network
    // holds up the main queue meanwhile.
    options.synchronous = true;
    options.networkAccessAllowed = true;
    options.resizeMode = photos::ImageResizeMode::Fast;
    graphics::ImagePtr thumb;
    if (asset)
        photos::ImageManager::defaultManager().requestImage(
            *asset, {side.width * scale, side.height * scale}, photos::ContentMode::AspectFit, options,
            [&thumb](graphics::ImagePtr image, const foundation::UserInfo&) { thumb = std::move(image); });
    cell->imgView->setImage(thumb);
    cell->viewSelected->setHidden(!checkIfAssetsIsSelected(asset));
    cell->setAccessibilityValue(asset ? asset->localIdentifier : "");
    return cell;
}

}  // namespace velta
