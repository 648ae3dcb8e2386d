// The photo editor's canvas shape and frame: the "Size" panel's 22 shapes
// (PhotoCanvasRatio), the title bar's own-shape toggle, the re-layout that
// follows every change of shape, and the "Frame" panel's thirteen frames,
// which the pipeline draws around the photo.
//
// The row in force is stored under "Layout" after every choice, so the
// next new photo starts on the last shape used. The toggle switches to row
// 1 (the photo's own shape) and back to the row it left (row 0 when the
// editor started on row 1).

#include <algorithm>
#include <cmath>

#include "app/AppDelegate.h"
#include "app/AppPictures.h"
#include "editors/photo/ImageEditorViewController.h"
#include "editors/photo/PhotoCanvasRatio.h"
#include "kit/EditItemsCollectionViewCell.h"
#include "kit/FeaturedLabel.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Animation.h"

namespace velta {

namespace {

using foundation::Rect;
using graphics::Color;

// The strip starts at y 60 and is 95 high, so it ends at 155 of these 200 points; the frame strip
// runs from 50 to 145 of its 150. A taller cell or a lower strip needs a taller panel.
constexpr double kRatioPanelHeight = 200;
constexpr double kFramePanelHeight = 150;
constexpr double kRelayoutDuration = 0.25;
// Counts the real frames only. Row 0 of the strip is "None", so valid rows run from 0 to 13, and
// the range checks below use > rather than >=.
constexpr size_t kFrameCount = 13;

graphics::ImagePtr framePicture(const std::string& name) {
    return AppPictures::named(name, foundation::Device::current().scale);
}

// Shared look of the ratio and frame cells. Cells are reused, so every property is set again on
// each call. The corner radius follows the cell width, 29 for a 58-point cell. The border colour
// is left to the caller, because the ratio strip uses it to mark the row in force.
void styleCell(EditItemsCollectionViewCell& cell, const std::string& title, const graphics::ImagePtr& icon) {
    cell.lblTitle->setText(title);
    cell.lblTitle->setFont(graphics::Font("CircularStd-Book", 12));
    cell.lblTitle->setTextColor(Color::whiteColor());
    cell.imageVw->setImage(icon);
    cell.viewImageSuper->setBorderWidth(2);
    cell.viewImageSuper->setCornerRadius(cell.bounds().width() / 2);
    cell.viewImageSuper->setClipsToBounds(true);
    cell.lblSubTile->setHidden(true);
    cell.dotNew->setHidden(true);
    cell.setAccessibilityLabel(title);
}

}  // namespace

// ---- Set-up

void ImageEditorViewController::viewRatioSetup() {
    double width = view()->bounds().width();
    viewRatio = buildGeometryPanel(kRatioPanelHeight, btnCanelRatio, btnDoneRatio, "Size Panel");
    collectionVwRatio = makeStrip({0, 60, width, 95}, {58, 95});
    // The identifier has to match the one ratioCell dequeues with.
    collectionVwRatio->registerCellClass<EditItemsCollectionViewCell>("ratioCell");
    viewRatio->addSubview(collectionVwRatio);
    // Both buttons share one handler that just closes the panel, since a row takes effect as soon
    // as it is tapped.
    for (const auto& button : {btnDoneRatio, btnCanelRatio}) {
        button->setTitleFont(graphics::Font("CircularStd-Book", 17));
        onTap(button, &ImageEditorViewController::doneRatioClick);
    }
    // The starting row was chosen when the canvas was laid out.
    lastSelectedRatio = 0;
    // resizeViewMain reads this selected state to decide which way to switch, so it has to agree
    // with selectedRatio from the start.
    btnResizeMainView->setSelected(selectedRatio == PhotoCanvasRatio::kOwnShapeRow);
    onTap(btnResizeMainView, &ImageEditorViewController::resizeViewMain);
    collectionVwRatio->reloadData();
}

void ImageEditorViewController::viewFrameSetup() {
    double width = view()->bounds().width();
    viewFrame = buildGeometryPanel(kFramePanelHeight, btnCanelFrame, btnDoneFrame, "Frame Panel");
    collectionVwFrame = makeStrip({0, 50, width, 95}, {58, 95});
    // frameCell dequeues with this same identifier.
    collectionVwFrame->registerCellClass<EditItemsCollectionViewCell>("cellEdit");
    viewFrame->addSubview(collectionVwFrame);
    for (const auto& button : {btnDoneFrame, btnCanelFrame}) {
        button->setTitleFont(graphics::Font("CircularStd-Book", 17));
        onTap(button, &ImageEditorViewController::doneFrameClick);
    }
    // A reopened draft's frame comes back with the rest of its state.
    if (!draft) selectedIndexFrame = 0;
}

// ---- Ratio panel

void ImageEditorViewController::showRatioOption() {
    auto me = self();
    // The strip gets its data source and delegate here, on each showing, and not at set-up. The
    // reload comes after them so that the rows and the white border reflect the current
    // selectedRatio.
    collectionVwRatio->setDataSource(std::static_pointer_cast<ui::CollectionViewDataSource>(me));
    collectionVwRatio->setDelegate(std::static_pointer_cast<ui::CollectionViewDelegate>(me));
    collectionVwRatio->reloadData();
    adjustSliderAccordingToImage();
    showOptionViewWithAnimation(viewRatio, viewBottom);
}

void ImageEditorViewController::doneRatioClick() { closePanel(viewRatio); }

void ImageEditorViewController::selectRatio(size_t row) {
    // A row outside the table is dropped before anything changes, so what gets stored below is a
    // valid index.
    if (row >= PhotoCanvasRatio::arrayRatio().size()) return;
    selectedRatio = row;
    // ratioCell compares each row with selectedRatio, so the reload that moves the white border
    // has to follow the assignment.
    collectionVwRatio->reloadData();
    auto& defaults = foundation::UserDefaults::standard();
    defaults.setInteger(PhotoCanvasRatio::kLayoutKey, int64_t(row));
    defaults.synchronize();
    btnResizeMainView->setSelected(row == PhotoCanvasRatio::kOwnShapeRow);
    updateVideoDisplayAccordingToRatioWithAnimation(true);
}

// The button's selected state serves as the mode. With row 4 in force and the button unselected, a
// tap stores 4 in lastSelectedRatio and switches to row 1; the next tap finds the button selected
// and brings row 4 back.
void ImageEditorViewController::resizeViewMain() {
    if (btnResizeMainView->isSelected()) {
        selectedRatio = lastSelectedRatio;
    } else {
        // The row being left has to be saved before the next line overwrites it.
        lastSelectedRatio = selectedRatio;
        selectedRatio = PhotoCanvasRatio::kOwnShapeRow;
    }
    auto& defaults = foundation::UserDefaults::standard();
    defaults.setInteger(PhotoCanvasRatio::kLayoutKey, int64_t(selectedRatio));
    defaults.synchronize();
    updateVideoDisplayAccordingToRatioWithAnimation(true);
    bool ownShape = selectedRatio == PhotoCanvasRatio::kOwnShapeRow;
    // The state is derived from the resulting row instead of being flipped, so button and row
    // cannot drift apart here.
    btnResizeMainView->setSelected(ownShape);
    if (viewAdjustSlider) viewAdjustSlider->setHidden(ownShape);
    if (collectionVwRatio) collectionVwRatio->reloadData();
}

// The canvas takes the shape of the row in force and the photo is fitted
// into it again, unturned and centred; the backdrop covers the canvas and
// the meme captions go back over its top and bottom edges.
void ImageEditorViewController::updateVideoDisplayAccordingToRatioWithAnimation(bool animated) {
    collectionVw->reloadData();
    // Both blocks hold the editor weakly and lock it when they run, so a pending animation neither
    // keeps it alive nor touches it after it is gone.
    std::weak_ptr<ImageEditorViewController> weak = self();
    // A duration of 0 sends the unanimated case through the same two blocks, so both cases share
    // one layout path.
    ui::animate(animated ? kRelayoutDuration : 0, [weak] {
        auto me = weak.lock();
        if (!me) return;
        // This has to come first: the backdrop and the captions are placed from the canvas bounds
        // read after it.
        me->layoutCanvas();
        Rect canvas = me->viewMain->bounds();
        if (me->mainBlurImageView) me->mainBlurImageView->setFrame({0, 0, canvas.width(), canvas.height()});
        // A caption that was never added, or a tagged view of another type, gives a null cast and
        // is skipped.
        for (int tag : {kTopMemeTag, kBottomMemeTag})
            if (auto caption = std::dynamic_pointer_cast<FeaturedLabel>(me->viewMain->viewWithTag(tag))) me->placeMeme(*caption);
    }, [weak](bool) {
        // The slider is adjusted in the completion block, after the new layout has been applied.
        if (auto me = weak.lock()) me->adjustSliderAccordingToImage();
    });
}

std::shared_ptr<ui::CollectionViewCell> ImageEditorViewController::ratioCell(ui::CollectionView& view, ui::IndexPath path) {
    auto cell = std::static_pointer_cast<EditItemsCollectionViewCell>(view.dequeueReusableCell("ratioCell", path));
    const auto& rows = PhotoCanvasRatio::arrayRatio();
    size_t row = size_t(path.item);
    if (row >= rows.size()) return cell;
    // The picture may be missing, so it is tested before the template version is made. Template
    // rendering lets the white tint below colour the icon.
    auto icon = framePicture(rows[row].at("image"));
    styleCell(*cell, rows[row].at("name"), icon ? icon->withTemplateRendering() : nullptr);
    cell->imageVw->setTintColor(Color::whiteColor());
    cell->imageVw->setContentMode(ui::ContentMode::ScaleAspectFill);
    cell->imageVw->setClipsToBounds(true);
    cell->viewImageSuper->setBackgroundColor(Color::clear());
    // Both outcomes are set explicitly, because a reused cell may still carry the border of the
    // row it showed before.
    cell->viewImageSuper->setBorderColor(row == selectedRatio ? Color::whiteColor() : Color::white(0.2));
    return cell;
}

// ---- Frame panel

void ImageEditorViewController::showFrameOption() {
    auto me = self();
    collectionVwFrame->setDataSource(std::static_pointer_cast<ui::CollectionViewDataSource>(me));
    collectionVwFrame->setDelegate(std::static_pointer_cast<ui::CollectionViewDelegate>(me));
    collectionVwFrame->reloadData();
    showOptionViewWithAnimation(viewFrame, viewBottom);
}

void ImageEditorViewController::doneFrameClick() { closePanel(viewFrame); }

// Row 0 removes the frame and rows 1 to 13 pick one. The index is stored first, then
// universalImageEdit redraws the photo with it. Unlike the ratio row, the choice is not written to
// the user defaults here.
void ImageEditorViewController::selectFrame(size_t row) {
    if (row > kFrameCount) return;
    selectedIndexFrame = long(row);
    universalImageEdit();
}

std::shared_ptr<ui::CollectionViewCell> ImageEditorViewController::frameCell(ui::CollectionView& view, ui::IndexPath path) {
    auto cell = std::static_pointer_cast<EditItemsCollectionViewCell>(view.dequeueReusableCell("cellEdit", path));
    size_t row = size_t(path.item);
    if (row > kFrameCount) return cell;
    std::string number = std::to_string(row);
    // Row 0 uses "None" as both title and picture name; row 7 gives the title "F7" and the picture
    // "FrameThumb_7".
    styleCell(*cell, row == 0 ? "None" : "F" + number, framePicture(row == 0 ? "None" : "FrameThumb_" + number));
    cell->imageVw->setBackgroundColor(Color::white(0.2));
    // The border does not depend on selectedIndexFrame, so selectFrame has no need to reload this
    // strip.
    cell->viewImageSuper->setBorderColor(Color::white(0.2));
    return cell;
}

// ---- The strips of this area

bool ImageEditorViewController::isGeometryStrip(const ui::CollectionView& view) const {
    // Strips are told apart by address. One that has not been built yet is a null pointer and
    // matches no view.
    return &view == collectionVwAdjust.get() || &view == collectionVwRatio.get() || &view == collectionVwFrame.get();
}

// An empty result tells the caller that the strip is not one of these three, which differs from a
// strip with zero items.
std::optional<int> ImageEditorViewController::geometryItemCount(const ui::CollectionView& view) const {
    if (&view == collectionVwAdjust.get()) return int(arrayAdjust.size());
    if (&view == collectionVwRatio.get()) return int(PhotoCanvasRatio::arrayRatio().size());
    // Thirteen frames plus the "None" row make 14 items.
    if (&view == collectionVwFrame.get()) return int(kFrameCount + 1);
    return std::nullopt;
}

std::shared_ptr<ui::CollectionViewCell> ImageEditorViewController::geometryCell(ui::CollectionView& view,
                                                                                ui::IndexPath path) {
    if (&view == collectionVwAdjust.get()) return adjustCell(view, path);
    if (&view == collectionVwRatio.get()) return ratioCell(view, path);
    if (&view == collectionVwFrame.get()) return frameCell(view, path);
    return nullptr;
}

// Returns whether the tap belonged to one of these strips, not whether it changed anything: a row
// past 4 in the adjust strip does nothing and still returns true.
bool ImageEditorViewController::geometrySelect(ui::CollectionView& view, ui::IndexPath path) {
    // A negative item would turn into a huge number in the size_t cast, so it is stopped first.
    if (path.item < 0) return isGeometryStrip(view);
    size_t row = size_t(path.item);
    if (&view == collectionVwAdjust.get()) {
        // The case numbers are positions in arrayAdjust, so reordering that array means reordering
        // these cases.
        switch (row) {
            case 0: rotateImage(); break;
            case 1: shadowImage(); break;
            case 2: horizonalFlipImage(); break;
            case 3: verticalFlipImage(); break;
            case 4: resetImage(); break;
            default: break;
        }
        return true;
    }
    if (&view == collectionVwRatio.get()) {
        // Range checks are left to selectRatio, and likewise to selectFrame below.
        selectRatio(row);
        return true;
    }
    if (&view == collectionVwFrame.get()) {
        selectFrame(row);
        return true;
    }
    return false;
}

}  // namespace velta
