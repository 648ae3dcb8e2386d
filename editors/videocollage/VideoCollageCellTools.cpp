// The selected cell's tools: the Adjust panel's strip (a clip offers
// Change, Crop, Trim, Volume and Filter; a photo Change, Rotate, Crop,
// H-Flip, V-Flip and Filter), the volume sub-panel, the photo's turns and
// flips, and the answers of the screens the tools open (media picker,
// crop screens, trim screen).
//
// A photo cell's record keeps what the cell shows in `image` (and the base
// filters start from in `originalImage`) with its size, so every rebuild of
// the cells shows the picture as last changed. Rebuilding the cells takes
// away only the cell containers: text and sticker layers stay on the canvas.

#include <algorithm>
#include <functional>

#include "app/AppDelegate.h"
#include "app/AppPictures.h"
#include "app/NotBuiltYet.h"
#include "editors/video/ClipCropping.h"
#include "editors/videocollage/TrimVideoCollageDelegate.h"
#include "editors/videocollage/TrimVideoCollageViewController.h"
#include "editors/videocollage/VideoCollageRules.h"
#include "editors/videocollage/VideoCollagePanels.h"
#include "editors/videocollage/VideoCollageViewController.h"
#include "input/TavorinMediaPickerController.h"
#include "kit/CropScreenController.h"
#include "kit/CropScreenControllerDelegate.h"
#include "kit/EditItemsCollectionViewCell.h"
#include "kit/EditorStrip.h"
#include "kit/LayerTools.h"
#include "kit/PictureOperations.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/GeometryStrings.h"
#include "platform/foundation/Log.h"
#include "platform/media/Asset.h"
#include "platform/media/AssetTrack.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/ScreenFactory.h"
#include "platform/ui/Toast.h"
#include "share/export/VideoOrientation.h"

namespace velta {

// What the picker, the image crop screen and the trim screen answer; each
// answer goes on to the collage while it lives (the picker keeps its
// delegate, so the collage is held weakly here).
class VideoCollageCellAnswers : public TavorinMediaPickerDelegate,
                                public CropScreenControllerDelegate,
                                public TrimVidoeCollageDelegate,
                                public CollageObjectUpdating {
public:
    explicit VideoCollageCellAnswers(std::weak_ptr<VideoCollageViewController> collage)
        : collage_(std::move(collage)) {}

    // Locking keeps the collage alive until the answer has been handled; if it is already gone,
    // the answer is dropped.
    void imageSelectionDidFinishWithImage(const PickedMedia& media, const Picker&) override {
        if (auto me = collage_.lock()) me->imageSelectionDidFinishWithImage(media);
    }
    void imageSelectionDidCancelByController(const Picker&) override {
        if (auto me = collage_.lock()) me->imageSelectionDidCancel();
    }
    // The crop rectangle and the angle are not passed on: the collage takes the cropped picture as
    // the cell's new picture.
    void cropViewControllerDidCropToImage(CropScreenController&, const graphics::ImagePtr& image,
                                          const foundation::Rect&, int) override {
        if (auto me = collage_.lock()) me->cropDidFinishWithImage(image);
    }
    void cropViewControllerDidFinishCancelled(CropScreenController&, bool) override {
        if (auto me = collage_.lock()) me->cropDidCancel();
    }
    void trimCompletedForCollageobject(const std::shared_ptr<CollageObject>& cell) override {
        if (auto me = collage_.lock()) me->trimCompletedForCollageobject(cell);
    }
    // The cell pointer says which record was cropped, so this answer does not depend on which cell
    // is selected when it comes.
    void updateVideoObject(const std::shared_ptr<CollageObject>& cell, const std::filesystem::path& cropped) override {
        if (auto me = collage_.lock()) me->updateVideoObject(cell, cropped);
    }

private:
    // The collage holds this object in cellAnswers_, so a strong pointer back would keep both
    // alive for good.
    std::weak_ptr<VideoCollageViewController> collage_;
};

namespace {

using foundation::Rect;
using graphics::Color;

constexpr double kToolCellWidth = 58, kToolCellHeight = 95;
// Heights follow the contents: the tool strip ends at 50 + 95 = 145 of 150, the volume slider at
// 50 + 40 = 90 of 100.
constexpr double kAdjustHeight = 150, kVolumeHeight = 100;
constexpr const char* kChangePurpose = "changeImage";

struct AdjustItem {
    const char* title;
    const char* image;
};

// The titles are more than labels: collectionVwAdjustDidSelect compares them as text, so a title
// changed here must be changed there too or its tool does nothing. Order here is order in the
// strip.
const std::vector<AdjustItem> kClipItems = {
    {"Change", "addImage"}, {"Crop", "Crop"}, {"Trim", "TrimClip"}, {"Volume", "MusicVolume"}, {"Filter", "filter"}};
const std::vector<AdjustItem> kPhotoItems = {{"Change", "addImage"}, {"Rotate", "Rotate"}, {"Crop", "Crop"},
                                             {"H-Flip", "HFilp"},    {"V-Flip", "VFilp"},   {"Filter", "filter"}};

// Null for a clip cell, whose content is a live video view, and for a cell that has no content
// yet.
graphics::ImagePtr shownPicture(const CellPlayback& place) {
    auto picture = std::dynamic_pointer_cast<ui::ImageView>(place.content);
    return picture ? picture->image() : nullptr;
}

}  // namespace

// ---- The panels

void VideoCollageViewController::setupAdjust() {
    double width = view()->bounds().width();
    viewAdjust = buildPanel(kAdjustHeight, "Cell Tools", &VideoCollageViewController::hideAdjust);
    collectionVwAdjust = makeEditorStrip({0, 50, width, kToolCellHeight}, {kToolCellWidth, kToolCellHeight});
    collectionVwAdjust->registerCellClass<EditItemsCollectionViewCell>("cell");
    viewAdjust->addSubview(collectionVwAdjust);

    viewAdjustVideoVolume = buildPanel(kVolumeHeight, "Volume", &VideoCollageViewController::hideAdjustVideoVolume);
    sliderAdjustVideoVolume = layertools::rangeSlider({16, 50, width - 32, 40}, "Volume", 0, 1);
    sliderAdjustVideoVolume->setDefaultValue(0);
    // A starting value only; showAdjustVideoVolume puts in the selected cell's own volume each
    // time the panel opens.
    sliderAdjustVideoVolume->setValue(1);
    sliderAdjustVideoVolume->setDataSource(std::static_pointer_cast<ui::ValueTrackingSliderDataSource>(self()));
    std::weak_ptr<VideoCollageViewController> weak = self();
    // Attached after setValue, so the starting value is not written to a cell. The weak capture
    // avoids a cycle through the slider, which the controller holds.
    sliderAdjustVideoVolume->onValueChange = [weak](double value, ui::TouchPhase phase) {
        if (auto me = weak.lock()) me->sliderAdjustVideoVolumeChanged(value, phase);
    };
    viewAdjustVideoVolume->addSubview(sliderAdjustVideoVolume);
}

void VideoCollageViewController::showAdjustIsVideo(bool isVideo) {
    // The list is filled again on each call, because the tapped cell may hold the other kind of
    // media than the last one. It must be complete before the strip is adopted and asks for its
    // cells.
    arrayAdjust.clear();
    for (const auto& entry : isVideo ? kClipItems : kPhotoItems) {
        auto item = std::make_shared<EditFeatures>();
        item->strEditFeatureTitle = entry.title;
        item->strEditFeatureImage = entry.image;
        item->menuVisibility = true;
        arrayAdjust.push_back(item);
    }
    adopt(collectionVwAdjust);
    // The volume panel belongs to the cell tapped before, so it is put away without animation.
    panels_.park(viewAdjustVideoVolume);
    // Opening the volume panel pushes the tool strip aside, and parking that panel does not bring
    // the strip back. These three lines do, in case the strip still counts as shown and the call
    // to show is skipped.
    viewAdjust->setHidden(false);
    viewAdjust->setAlpha(1);
    viewAdjust->setTransform(foundation::AffineTransform::identity());
    if (!panels_.isShown(viewAdjust)) panels_.show(viewAdjust, viewBottom, kPanelAnimation);
}

// Ends work on the cell: it clears the selection as well as the panels, after which
// selectedCellIndex gives nothing. Code that still needs the index must read it first.
void VideoCollageViewController::hideAdjust() {
    if (selectedView) {
        selectedView->setBorderColor(Color::black());
        selectedView->setBorderWidth(0);
        selectedView = nullptr;
    }
    panels_.park(viewAdjustVideoVolume);
    // The filter panel, open over the cell tools, goes with them.
    if (filter && panels_.isShown(filter->viewFilter)) {
        // The tool strip is parked without animation so that one animation, the filter panel's,
        // brings the bottom bar back.
        panels_.park(viewAdjust);
        panels_.hide(viewBottom, filter->viewFilter, kPanelAnimation);
    } else if (panels_.isShown(viewAdjust)) {
        panels_.hide(viewBottom, viewAdjust, kPanelAnimation);
    }
}

std::shared_ptr<ui::CollectionViewCell> VideoCollageViewController::adjustCell(ui::CollectionView& view,
                                                                             ui::IndexPath path) {
    // A path outside the list still has to yield a cell, so an unfilled one is returned.
    if (path.item < 0 || size_t(path.item) >= arrayAdjust.size()) return view.dequeueReusableCell("cell", path);
    const auto& item = *arrayAdjust[size_t(path.item)];
    auto cell = std::static_pointer_cast<EditItemsCollectionViewCell>(view.dequeueReusableCell("cell", path));
    std::string title = item.strEditFeatureTitle.value_or("");
    cell->showTool(title, item.strEditFeatureImage.value_or(""));
    cell->ringIcon(Color::white(0.2));
    return cell;
}

// Works back from the selected scroll view to its container's tag and from there to the index. A
// result is below the size of both arrays, so callers can index either without a further check.
std::optional<size_t> VideoCollageViewController::selectedCellIndex() const {
    auto* container = selectedView ? selectedView->superview() : nullptr;
    if (!container) return std::nullopt;
    int index = container->tag() - VideoCollageRules::kCellTagBase;
    // The sign is tested before the cast: a container with a tag under the base would otherwise
    // become a huge index.
    if (index < 0 || size_t(index) >= arrayVideoURLs.size() || size_t(index) >= cellPlayback.size())
        return std::nullopt;
    return size_t(index);
}

// ---- The strip's tools

namespace {

// A quarter turn clockwise, or a mirror copy, of what a photo cell shows
// and of its base; the record keeps both and the new size.
void transformPhoto(CollageObject& cell, CellPlayback& place,
                    const std::function<graphics::ImagePtr(const graphics::Image&)>& change) {
    // The change starts from the picture on screen, so a filter already applied to it is turned
    // along with it.
    auto shown = shownPicture(place);
    auto picture = std::dynamic_pointer_cast<ui::ImageView>(place.content);
    if (!shown || !picture) return;
    auto turned = change(*shown);
    // Nothing has been written yet, so a failed change leaves the record and the cell as they
    // were.
    if (!turned) return;
    // The base must turn with the shown picture; otherwise the next filter, which starts from the
    // base, would bring back the old direction.
    if (cell.originalImage)
        if (auto base = change(*cell.originalImage)) cell.originalImage = base;
    cell.image = turned;
    // fitCell reads the size from the record. A quarter turn of a 400 by 300 picture stores 300 by
    // 400; a mirror copy keeps the size.
    cell.originalVideoSize = foundation::stringFromSize(turned->size());
    picture->setImage(turned);
}

// Fixes the angle so that the turn has the same one-argument form as the two flips and fits the
// same function pointer.
graphics::ImagePtr quarterTurn(const graphics::Image& picture) {
    return PictureOperations::imageRotatedByDegrees(picture, 90);
}

// The screens a tool opens for cell record `cell`; their answers come back
// through `answers`.
void openPicker(VideoCollageViewController& collage, const std::shared_ptr<VideoCollageCellAnswers>& answers) {
    // The storyboard's first screen is expected to be a navigation stack with the picker on top.
    // If either cast fails, picker is null and the notice below is shown instead.
    auto navigation = std::dynamic_pointer_cast<ui::NavigationController>(
        ui::ScreenFactory::instantiateInitial("TavorinMediaPicker"));
    auto picker = navigation ? std::dynamic_pointer_cast<TavorinMediaPickerController>(navigation->topViewController())
                             : nullptr;
    if (!picker) return sayNotBuiltYet(VideoCollageViewController::kWho, "TavorinMediaPicker");
    picker->accessibilityValue = kChangePurpose;
    // The delegate and the edit flag are set before the picker is presented, so it has them from
    // its first appearance.
    picker->setDeletage(answers);
    picker->isForEdit = true;
    navigation->setModalPresentationStyle(ui::ModalPresentationStyle::OverFullScreen);
    collage.present(navigation, true);
}

void openClipCrop(VideoCollageViewController& collage, const std::shared_ptr<CollageObject>& cell,
                  const std::shared_ptr<VideoCollageCellAnswers>& answers) {
    auto screen = ui::ScreenFactory::instantiate("Video", "CropVideoViewController");
    // The crop screen is reached through an interface, so this file need not know its class. The
    // same object is kept in two forms: cropping takes the record, screen is what can be
    // presented.
    auto cropping = std::dynamic_pointer_cast<ClipCropping>(screen);
    auto* nav = collage.navigationController();
    if (!cropping || !nav) return sayNotBuiltYet(VideoCollageViewController::kWho, "CropVideoViewController");
    // The record itself is shared with the screen, not a copy; updateVideoObject later finds the
    // cell by comparing this pointer.
    cropping->setCollageObject(cell, std::static_pointer_cast<CollageObjectUpdating>(answers));
    screen->setModalPresentationStyle(ui::ModalPresentationStyle::OverFullScreen);
    nav->present(screen, true);
}

void openPhotoCrop(VideoCollageViewController& collage, const graphics::ImagePtr& shown,
                   const std::shared_ptr<VideoCollageCellAnswers>& answers) {
    // Nothing is shown for a cell without a picture, so no empty crop screen opens.
    if (!shown) return;
    auto crop = std::make_shared<CropScreenController>(shown);
    crop->delegate = std::static_pointer_cast<ui::CropScreenDelegate>(answers);
    collage.present(crop, true);
}

void openTrim(VideoCollageViewController& collage, const std::shared_ptr<CollageObject>& cell,
              const std::shared_ptr<VideoCollageCellAnswers>& answers) {
    // The trim screen covers the collage, whose clips would otherwise go on playing behind it.
    // When trimming is done, rebuildCells sets the players up again.
    collage.pauseAllVideoPlayer();
    auto trim = std::dynamic_pointer_cast<TrimVideoCollageViewController>(
        ui::ScreenFactory::instantiate("FreeCollage", "TrimVideoCollageViewController"));
    // This screen is pushed, not presented, so it cannot open without a navigation stack.
    auto* nav = collage.navigationController();
    if (!trim || !nav) return sayNotBuiltYet(VideoCollageViewController::kWho, "TrimVideoCollageViewController");
    trim->setDelegate(std::static_pointer_cast<TrimVidoeCollageDelegate>(answers));
    trim->setCollageObject(cell);
    nav->pushViewController(trim, true);
}

}  // namespace

// Runs the tool in the tapped row on the selected cell. Tools that open a screen or a panel finish
// through their own callbacks; the turn and the flips are done here at once.
void VideoCollageViewController::collectionVwAdjustDidSelect(size_t row) {
    auto index = selectedCellIndex();
    if (row >= arrayAdjust.size() || !index) return;
    std::string title = arrayAdjust[row]->strEditFeatureTitle.value_or("");
    const auto& cell = arrayVideoURLs[*index];
    auto& place = cellPlayback[*index];
    // Made on first use and kept for the later tools, so the answers object outlives the screen
    // that was opened last.
    if (!cellAnswers_) cellAnswers_ = std::make_shared<VideoCollageCellAnswers>(self());
    // Stays null for tools that open something. The rotate and flip rows set it, and the shared
    // code after the chain applies it.
    graphics::ImagePtr (*change)(const graphics::Image&) = nullptr;
    if (title == "Change") openPicker(*this, cellAnswers_);
    else if (title == "Crop" && cell->isVideo()) openClipCrop(*this, cell, cellAnswers_);
    else if (title == "Crop") openPhotoCrop(*this, shownPicture(place), cellAnswers_);
    else if (title == "Trim") openTrim(*this, cell, cellAnswers_);
    else if (title == "Volume") showAdjustVideoVolume();
    else if (title == "Filter") filter->showFilter();
    else if (title == "Rotate") change = &quarterTurn;
    else if (title == "H-Flip") change = &PictureOperations::horizontallyFlippedImage;
    else if (title == "V-Flip") change = &PictureOperations::verticallyFlippedImage;
    // A flip keeps the picture's size, so the cell's zoom and offset stay as the user left them; a
    // turn swaps width and height and needs a new fit.
    if (!change) return;
    transformPhoto(*cell, place, change);
    // A turn changes the picture's shape: the cell fits it again.
    if (title == "Rotate" && place.scroll) setScrollViewZoom(*place.scroll);
}

// ---- Volume

void VideoCollageViewController::showAdjustVideoVolume() {
    auto index = selectedCellIndex();
    if (!index) return;
    // One slider serves all the clips, so it takes the selected cell's stored volume before it
    // appears.
    sliderAdjustVideoVolume->setValue(arrayVideoURLs[*index]->videoVolume);
    panels_.show(viewAdjustVideoVolume, viewAdjust, kPanelAnimation);
}

void VideoCollageViewController::hideAdjustVideoVolume() {
    // Returns to the cell tools, not to the bottom bar; the cell stays selected.
    panels_.hide(viewAdjust, viewAdjustVideoVolume, kPanelAnimation);
}

// Only a moving finger sets the volume; a tap that does not move keeps it.
void VideoCollageViewController::sliderAdjustVideoVolumeChanged(double value, ui::TouchPhase phase) {
    auto index = selectedCellIndex();
    if (phase != ui::TouchPhase::Moved || !index) return;
    auto& cell = *arrayVideoURLs[*index];
    // The record keeps the volume, so it lasts when the player is replaced; the clamp holds it
    // between 0 and 1, and a value of 1.2 is stored as 1.
    cell.videoVolume = std::clamp(value, 0.0, 1.0);
    // A cell without a player still has its volume recorded.
    if (const auto& player = cellPlayback[*index].player) player->setVolume(float(cell.videoVolume));
}

// ---- Answers

void VideoCollageViewController::imageSelectionDidFinishWithImage(const PickedMedia& media) {
    // Read now and captured by value, because hideAdjust inside the closure clears the selection
    // before the index is used.
    auto index = selectedCellIndex();
    std::weak_ptr<VideoCollageViewController> weak = self();
    // Takes the new media's record, or null on failure. Both ways into it, library asset and file,
    // end here, so errors and the closing of the picker are handled in one place.
    auto replace = [weak, index](std::shared_ptr<CollageObject> fresh) {
        auto me = weak.lock();
        if (!me) return;
        me->hideAdjust();
        if (!fresh || !index || *index >= me->arrayVideoURLs.size()) {
            ui::ProgressHUD::dismiss();
            ui::Toast::show(kErrorText);
        } else {
            // The new record takes over the old one's initialIndex, so the replaced cell keeps its
            // number.
            fresh->initialIndex = me->arrayVideoURLs[*index]->initialIndex;
            me->arrayVideoURLs[*index] = fresh;
            // The zoom and offset in the draft record were made for the old media; without the
            // record, fitCell fills the cell and centres the new one.
            me->cellPlayback[*index].record = nullptr;
            me->viewSetupBottom();
            // Replacing the last clip with a photo leaves nothing to play, so the button goes; a
            // new clip brings it back.
            me->btnPlayPause->setHidden(!VideoCollageRules::hasVideo(me->arrayVideoURLs));
            me->rebuildCells();
        }
        ui::ViewController* context = me->navigationController();
        (context ? context : me.get())->dismiss(true);
    };
    // A library asset hands its record to replace when it is ready, by which time the collage may
    // be gone; hence the weak capture.
    if (auto asset = pickedAsset(media)) return getVideoUrlFromAsset(asset, replace);
    auto file = pickedFile(media);
    // A file is turned into a record at once. No file becomes null, which leads to the error
    // message.
    replace(file.empty() ? nullptr : getCollageObjectFromFile(file, nullptr));
}

// What the collage presented goes, whether it or its navigation stack presented it.
void VideoCollageViewController::imageSelectionDidCancel() {
    // Typed as the base class so that it and the collage can stand in the same conditional
    // expression.
    ui::ViewController* context = navigationController();
    (context ? context : this)->dismiss(true);
}

void VideoCollageViewController::cropDidFinishWithImage(const graphics::ImagePtr& cropped) {
    auto index = selectedCellIndex();
    // Null when no cell is selected or the selected one holds a clip; the crop is then dropped,
    // but the screen is still closed below.
    auto picture = index ? std::dynamic_pointer_cast<ui::ImageView>(cellPlayback[*index].content) : nullptr;
    if (cropped && picture) {
        auto& cell = *arrayVideoURLs[*index];
        // The crop becomes the new base as well as the shown picture, so a filter chosen later
        // starts from the cropped picture.
        cell.originalImage = cropped;
        cell.image = cropped;
        cell.originalVideoSize = foundation::stringFromSize(cropped->size());
        picture->setImage(cropped);
        // Fitted last, because the fit reads the size just stored in the record.
        if (const auto& scroll = cellPlayback[*index].scroll) setScrollViewZoom(*scroll);
    }
    cropDidCancel();
}

void VideoCollageViewController::cropDidCancel() { imageSelectionDidCancel(); }

// The cropped working file of a clip cell: the cell plays it at its own
// size and length, its kept range cut to the new file.
void VideoCollageViewController::updateVideoObject(const std::shared_ptr<CollageObject>& cell,
                                                   const std::filesystem::path& cropped) {
    // The file is opened and checked before the record is touched. If it cannot be opened or has
    // no video track, the cell keeps its former clip and its panel stays open.
    auto movie = media::Asset::open(cropped.string());
    std::vector<std::shared_ptr<media::AssetTrack>> tracks;
    if (movie) tracks = movie->tracksWithMediaType(media::MediaType::Video);
    // Compares pointers, so the record must be the one in the collage now; one replaced in the
    // meantime is not found.
    auto found = std::find(arrayVideoURLs.begin(), arrayVideoURLs.end(), cell);
    if (!cell || found == arrayVideoURLs.end() || tracks.empty()) {
        foundation::logLine("Video collage: the cropped clip cannot be used: " + cropped.string());
        return ui::Toast::show(kErrorText);
    }
    const auto& track = *tracks.front();
    cell->mainURL = cropped;
    // The upright size is stored, so a clip filmed on its side gets a frame of the shape it is
    // seen in.
    cell->originalVideoSize = foundation::stringFromSize(VideoOrientation::uprightSize(track));
    cell->videoOrientation = VideoOrientation::codeOfTransform(track.preferredTransform);
    media::Time end = cell->videoEndTime;
    // The kept range may not run past the new file: with a range from 2 to 9 seconds and a new
    // file of 6, the range becomes 2 to 6.
    if (movie->duration().seconds() < end.seconds()) end = movie->duration();
    cell->setRange(cell->videoStartTime, end);
    // Comes after the record is complete, because the new players and views are made from it.
    rebuildCells();
    hideAdjust();
}

void VideoCollageViewController::trimCompletedForCollageobject(const std::shared_ptr<CollageObject>& cell) {
    // Passes the record's own start and end back through setRange. With no cell the ranges stay as
    // they are, but the cells are rebuilt all the same.
    if (cell) cell->setRange(cell->videoStartTime, cell->videoEndTime);
    rebuildCells();
    hideAdjust();
}

// Throws away the cells' views and makes them again from the records. The loop leaves slot and
// record alone, so it does not itself disturb a cell's place or its draft zoom.
void VideoCollageViewController::rebuildCells() {
    pauseAllVideoPlayer();
    for (size_t i = 0; i < cellPlayback.size(); ++i) {
        // The container must leave the canvas, because updateUserInterface builds a cell where it
        // finds no container with that tag. The scroll view, content and recognizers go with it.
        if (auto container = cellContainer(i)) container->removeFromSuperview();
        cellPlayback[i].scroll = nullptr;
        cellPlayback[i].content = nullptr;
        cellPlayback[i].videoView = nullptr;
    }
    // Before the views, since makeCellContent hands each clip view the player that its entry holds
    // at that moment.
    initializeVideoPlayer();
    updateUserInterface();
}

}  // namespace velta
