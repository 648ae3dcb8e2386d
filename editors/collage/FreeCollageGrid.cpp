// The collage's grid mode: the grid of cells built from the chosen layout,
// the spacing and shuffle buttons, swapping two photos with a long press,
// the layout panel with its previews and the layout-settings panel, and
// the photo actions that act on a cell's picture.

#include <algorithm>

#include "app/AppDelegate.h"
#include "app/NotBuiltYet.h"
#include "editors/collage/CollageCollectionViewCell.h"
#include "editors/collage/CollageDraftStore.h"
#include "editors/collage/GridFrames.h"
#include "editors/collage/FreeCollageAnswers.h"
#include "editors/collage/FreeCollageViewController.h"
#include "editors/collage/HorizontalViewCell.h"
#include "editors/collage/ScrollablePhotoCell.h"
#include "input/PickedPhoto.h"
#include "input/TavorinMediaPickerController.h"
#include "kit/LayerTools.h"
#include "kit/PictureOperations.h"
#include "kit/TesselCollectionViewWaterfallFooter.h"
#include "kit/TesselCollectionViewWaterfallHeader.h"
#include "kit/TesselCollectionViewWaterfallLayout.h"
#include "model/DBController.h"
#include "model/FrameString.h"
#include "platform/foundation/Log.h"
#include "platform/ui/Animation.h"
#include "platform/ui/CropScreen.h"
#include "platform/ui/FlowLayout.h"
#include "platform/ui/LongPressGestureRecognizer.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/Toast.h"

namespace velta {

namespace {

using foundation::AffineTransform;
using foundation::Point;
using foundation::Rect;
using foundation::Size;
using graphics::Color;

// How long a finger must rest on a photo before it is lifted.
constexpr double kLongPress = 0.25;
// The lifted copy shrinks to 0.7 of its size, so a cell 100 wide is carried as 70. kLift times
// that shrinking, kReturn the flight back home or to the target cell.
constexpr double kLiftScale = 0.7, kLift = 0.1, kReturn = 0.2;
constexpr double kSpring = 0.4, kSpringDamping = 0.6, kSpringVelocity = 0.8;
constexpr double kPressedAlpha = 0.5;
constexpr double kLayoutPanelHeight = 150, kLayoutStripTop = 48, kLayoutStripHeight = 95;
constexpr double kShadowOpacity = 0.8;
const Color kPreviewShadow = Color::rgba(0.33, 0.33, 0.33, 1);

}  // namespace

// ---- The grid

void FreeCollageViewController::mainLayoutSetup() {
    // An existing grid is left untouched, so a new layout or spacing only shows after removeGrid;
    // rebuildGrid does the two in the right order.
    if (collectionViewMain) return;
    // The canvas must have its final size first, because the frames computed next and the grid's
    // own rectangle are both taken from viewMain's bounds.
    view()->layoutIfNeeded();
    // arrMain has one section holding one frame string per cell. Its size is the cell count that
    // the settings handlers and setGridCellsAlpha loop over, so it has to match what the layout is
    // given below.
    arrMain = {cellSizeSetWithNo(unsigned(selectedRatio), arrSelectedFrames)};
    gridLayout_ = std::make_shared<TesselCollectionViewWaterfallLayout>();
    gridLayout_->isFullView = true;
    gridLayout_->isVertical = true;
    gridLayout_->scale_ratio = 1;
    gridLayout_->arrFrames = arrMain;
    Size canvas = viewMain->bounds().size;
    collectionViewMain = std::make_shared<ui::CollectionView>(Rect{0, 0, canvas.width, canvas.height}, gridLayout_);
    collectionViewMain->setShowsHorizontalScrollIndicator(false);
    collectionViewMain->setShowsVerticalScrollIndicator(false);
    collectionViewMain->setBackgroundColor(Color::clear());
    collectionViewMain->setScrollEnabled(false);
    collectionViewMain->setAccessibilityLabel("Grid");
    collectionViewMain->registerCellClass<ScrollablePhotoCell>(ScrollablePhotoCell::kIdentifier);
    collectionViewMain->registerSupplementaryView(TesselCollectionElementKindSectionHeader, "WaterfallHeader",
                                                  [] { return std::make_shared<TesselCollectionViewWaterfallHeader>(); });
    collectionViewMain->registerSupplementaryView(TesselCollectionElementKindSectionFooter, "WaterfallFooter",
                                                  [] { return std::make_shared<TesselCollectionViewWaterfallFooter>(); });
    adoptStrips({collectionViewMain});
    // The grid goes directly above the blurred background when that picture lies on the canvas,
    // and to the very bottom otherwise. Either way, layers already above the background stay above
    // the photos.
    if (mainBlurImageView && mainBlurImageView->superview() == viewMain.get())
        viewMain->insertSubviewAbove(collectionViewMain, mainBlurImageView.get());
    else
        viewMain->insertSubview(collectionViewMain, 0);
    std::weak_ptr<FreeCollageViewController> weak = self();
    auto press = std::make_shared<ui::LongPressGestureRecognizer>([weak](ui::GestureRecognizer& g) {
        if (auto me = weak.lock()) me->handleImageMove(g);
    });
    press->setMinimumPressDuration(kLongPress);
    collectionViewMain->addGestureRecognizer(press);
    // The reload and the layout pass create the cells now. The three handlers called below reach
    // cells through gridCell, which finds none before that, and the slider values would then be
    // missing from the new grid.
    collectionViewMain->reloadData();
    collectionViewMain->layoutIfNeeded();
    // What the settings show is what the cells show (and what a save keeps).
    sliderLayoutShadowValueChanged();
    sliderLayoutRadiusValueChanged();
    sliderLayoutWidthValueChanged();
}

// Also ends a drag in progress: the floating copy leaves the screen and cellPhoto is cleared, so
// later events of the same press find nothing lifted and do nothing.
void FreeCollageViewController::removeGrid() {
    if (!collectionViewMain) return;
    if (movingScrollview) movingScrollview->removeFromSuperview();
    movingScrollview = nullptr;
    cellPhoto = nullptr;
    collectionViewMain->removeFromSuperview();
    collectionViewMain = nullptr;
    gridLayout_ = nullptr;
}

// The old grid must go first, because mainLayoutSetup returns at once while one exists. The photos
// survive in images and originalImages; the cells are new and are filled from those lists again.
void FreeCollageViewController::rebuildGrid() {
    removeGrid();
    mainLayoutSetup();
}

// The first argument is not used: the canvas shape comes from viewMain's bounds, and only the
// frames and the current spacing step decide the result.
std::vector<std::string> FreeCollageViewController::cellSizeSetWithNo(unsigned, const std::vector<std::string>& frames) {
    return GridFrames::canvasFrames(frames, selectedFrame_space, viewMain->bounds().size);
}

// Gives nullptr when there is no grid, when the row has no cell or when the cell is of another
// class. Callers test the result, since there can be more photos than the layout has cells.
std::shared_ptr<ScrollablePhotoCell> FreeCollageViewController::gridCell(size_t row) const {
    if (!collectionViewMain) return nullptr;
    return std::dynamic_pointer_cast<ScrollablePhotoCell>(collectionViewMain->cellForItem({0, int(row)}));
}

// Only the step changes here; the new gaps appear because the rebuild computes the frames again
// from selectedFrame_space.
void FreeCollageViewController::changeSpacing() {
    selectedFrame_space = GridFrames::nextSpacing(selectedFrame_space);
    rebuildGrid();
}

void FreeCollageViewController::shuffleClick() {
    // The pick is an index into arr, the layouts loaded for the current number of photos. Without
    // a pick the grid stays as it is and the user is told.
    auto pick = GridFrames::shufflePick(arr.size(), shuffleRandom_);
    if (!pick) {
        ui::Toast::show(kNoLayoutsText);
        return;
    }
    arrSelectedFrames = arr[*pick];
    rebuildGrid();
}

std::shared_ptr<ui::CollectionViewCell> FreeCollageViewController::gridItemCell(ui::CollectionView& view,
                                                                              ui::IndexPath path) {
    auto cell = view.dequeueReusableCell(ScrollablePhotoCell::kIdentifier, path);
    if (auto photo = std::dynamic_pointer_cast<ScrollablePhotoCell>(cell)) setUpCellWithCell(*photo, path);
    return cell;
}

// The picture and its kept source by row, covering the cell at zoom 1,
// centred; one tap on it selects it for the photo panel.
void FreeCollageViewController::setUpCellWithCell(ScrollablePhotoCell& cell, ui::IndexPath path) {
    size_t row = size_t(std::max(0, path.item));
    // A row past the end of images gives an empty cell, and a photo without a kept source serves
    // as its own source, so filters always have something to start from when there is a picture.
    auto picture = row < images.size() ? images[row] : nullptr;
    auto source = row < originalImages.size() && originalImages[row] ? originalImages[row] : picture;
    // The cell needs its final size before fitPicture below can fit the picture to it.
    cell.layoutIfNeeded();
    // The tag is the link from a selected image view back to its row: the photo actions, the
    // border and the filters all use it as an index into images. The scroll view's tag is one
    // higher, so row 0 carries 1 there.
    cell.imageView->setTag(int(row));
    cell.imageView->setImage(picture);
    cell.imageView->setHighlightedImage(source);
    cell.imageView->setAccessibilityLabel("Cell " + std::to_string(row + 1));
    cell.scrollView->setTag(path.item + 1);
    cell.fitPicture();
    cell.setBackgroundColor(Color::clear());
    cell.scrollView->setBackgroundColor(Color::clear());
    cell.containerView()->setBackgroundColor(Color::clear());
    // The same cell is set up again after a swap, a turn or a crop. Without this removal each
    // round would add another recognizer, and one tap would fire several times. The loop runs over
    // a copy of the list because removing changes the list itself.
    for (const auto& recognizer : std::vector(cell.imageView->gestureRecognizers()))
        cell.imageView->removeGestureRecognizer(recognizer.get());
    std::weak_ptr<FreeCollageViewController> weak = self();
    cell.imageView->addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>([weak](ui::GestureRecognizer& g) {
        if (auto me = weak.lock()) me->doubleTap(g);
    }));
    cell.imageView->setUserInteractionEnabled(true);
    // The border is decided anew on each setup, so a cell that is used again does not keep the
    // border of an earlier selection.
    cell.setBorderWidth(selectedImageView == cell.imageView ? kSelectedCellBorder : 0);
}

// ---- Swapping two photos

std::shared_ptr<ui::ScrollView> FreeCollageViewController::copyOfScrollView(const ui::ScrollView& scroll) {
    auto copy = std::make_shared<ui::ScrollView>(scroll.frame());
    // The frame gives only place and size; the bounds also carry the origin, that is, how far the
    // photo is scrolled, so the copy shows the same part of it.
    copy->setBounds(scroll.bounds());
    copy->setContentSize(scroll.contentSize());
    copy->setBackgroundColor(Color::clear());
    // The copy floats under the finger and must not take touches meant for the grid.
    copy->setUserInteractionEnabled(false);
    copy->setShowsHorizontalScrollIndicator(false);
    copy->setShowsVerticalScrollIndicator(false);
    copy->setClipsToBounds(true);
    copy->setCornerRadius(scroll.cornerRadius());
    for (const auto& sub : scroll.subviews()) {
        auto picture = std::dynamic_pointer_cast<ui::ImageView>(sub);
        // Subviews that are not pictures are left out; the copy needs only what the photo looks
        // like.
        if (!picture) continue;
        auto shown = std::make_shared<ui::ImageView>(Rect{0, 0, 1, 1});
        shown->setImage(picture->image());
        shown->setContentMode(picture->contentMode());
        shown->setClipsToBounds(true);
        // Bounds and centre are copied rather than the frame, because a frame already includes the
        // transform; setting it and then the transform would apply the zoom twice.
        shown->setBounds(picture->bounds());
        shown->setCenter(picture->center());
        shown->setTransform(picture->transform());
        copy->addSubview(shown);
    }
    return copy;
}

// One press runs through Began, Changed and an end state, sharing cellPhoto, movingScrollview,
// initialIndexPath, initialTouchLocation and initialCenter. A press that starts outside any cell
// leaves cellPhoto null, and the later states then do nothing.
void FreeCollageViewController::handleImageMove(ui::GestureRecognizer& gesture) {
    if (!collectionViewMain) return;
    Point point = gesture.locationIn(collectionViewMain.get());
    auto under = collectionViewMain->indexPathForItemAtPoint(point);
    switch (gesture.state()) {
        case ui::GestureState::Began: {
            initialTouchLocation = point;
            foundation::logf("free collage: a photo is lifted at (%.1f, %.1f)", point.x, point.y);
            cellPhoto = under ? std::dynamic_pointer_cast<ScrollablePhotoCell>(collectionViewMain->cellForItem(*under))
                              : nullptr;
            if (!cellPhoto) return;
            initialIndexPath = *under;
            movingScrollview = copyOfScrollView(*cellPhoto->scrollView);
            // The dimming is on the scroll view inside the cell, not on the cell.
            // setGridCellsAlpha writes the cell's own alpha, so the lifted photo stays dim while
            // the highlight moves from cell to cell.
            cellPhoto->scrollView->setAlpha(kPressedAlpha);
            Point inCell = cellPhoto->convertPointFrom(point, collectionViewMain.get());
            Size half{movingScrollview->bounds().width() / 2, movingScrollview->bounds().height() / 2};
            // The touch point less its place inside the cell is the cell's corner in the grid, and
            // half the size leads to the centre. A touch at (130, 90) that is (30, 40) inside a
            // 100 by 100 cell gives the corner (100, 50) and the centre (150, 100).
            initialCenter = {point.x - inCell.x + half.width, point.y - inCell.y + half.height};
            movingScrollview->setCenter(initialCenter);
            collectionViewMain->addSubview(movingScrollview);
            auto copy = movingScrollview;
            ui::animate(kLift, [copy] { copy->setTransform(AffineTransform::scale(kLiftScale, kLiftScale)); });
            return;
        }
        case ui::GestureState::Changed:
            if (!cellPhoto || !movingScrollview) return;
            // The distance is measured from the first touch, not from the last event, so no
            // rounding builds up. With the centre at (150, 100), a finger moved from (130, 90) to
            // (150, 95) puts the copy at (170, 105).
            movingScrollview->setCenter({point.x - initialTouchLocation.x + initialCenter.x,
                                         point.y - initialTouchLocation.y + initialCenter.y});
            setGridCellsAlpha(under);
            return;
        case ui::GestureState::Ended:
        case ui::GestureState::Cancelled:
        case ui::GestureState::Failed:
            if (!cellPhoto) return;
            // Takes the highlight off the target cell whichever way the press ends. The lifted
            // photo's own dimming is undone later, at the end of the flight.
            setGridCellsAlpha(std::nullopt);
            // Letting go outside the cells, or over the cell the photo came from, sends the copy
            // home and leaves the lists alone.
            if (!under || *under == initialIndexPath) returnMovingCopy();
            else dropMovingCopy(*under);
            cellPhoto = nullptr;
            return;
        default:
            return;
    }
}

// The cell under the finger dims; every other cell of the layout shows fully.
void FreeCollageViewController::setGridCellsAlpha(std::optional<ui::IndexPath> under) {
    size_t count = arrMain.empty() ? 0 : arrMain[0].size();
    for (size_t i = 0; i < count; ++i)
        if (auto cell = gridCell(i)) cell->setAlpha(under && under->item == int(i) ? kPressedAlpha : 1);
}

void FreeCollageViewController::returnMovingCopy() {
    auto copy = movingScrollview;
    auto start = cellPhoto;
    Point home = initialCenter;
    // The member is cleared before the animation starts, and the blocks hold the copy and the cell
    // themselves. A new press during the flight can then set up its own copy without disturbing
    // this one.
    movingScrollview = nullptr;
    if (!copy || !start) return;
    // Two steps in a row: the copy glides home still shrunk, then springs back to full size. Only
    // after that does the real photo become fully visible and the copy go, so the hand-over is not
    // seen.
    ui::animate(kReturn, [copy, home] { copy->setCenter(home); }, [copy, start](bool) {
        ui::animateSpring(kSpring, 0, kSpringDamping, kSpringVelocity, ui::CurveEaseOut,
                          [copy] { copy->setTransform(AffineTransform::identity()); },
                          [copy, start](bool) {
                              start->scrollView->setAlpha(1);
                              copy->removeFromSuperview();
                          });
    });
}

// The two photos change places in the lists at once; the copy flies to the
// target cell, takes its shape, and both cells are set up again.
void FreeCollageViewController::dropMovingCopy(ui::IndexPath target) {
    auto copy = movingScrollview;
    auto start = cellPhoto;
    ui::IndexPath from = initialIndexPath;
    movingScrollview = nullptr;
    auto to = std::dynamic_pointer_cast<ScrollablePhotoCell>(collectionViewMain->cellForItem(target));
    if (!copy || !start || !to) return returnMovingCopy();
    size_t a = size_t(from.item), b = size_t(target.item);
    size_t needed = std::max(a, b) + 1;
    // A layout can have more cells than there are photos. With three photos and a swap of cells 0
    // and 4, the list grows to five entries; the photo moves to cell 4 and cell 0 becomes empty.
    if (images.size() < needed) images.resize(needed);
    // The sources are kept as long as the pictures, so both swaps below use valid indices and each
    // photo keeps its own source.
    if (originalImages.size() < images.size()) originalImages.resize(images.size());
    std::swap(images[a], images[b]);
    std::swap(originalImages[a], originalImages[b]);
    std::weak_ptr<FreeCollageViewController> weak = self();
    Point centre = to->center();
    Rect frame = to->frame();
    ui::animate(kReturn, [copy, centre] { copy->setCenter(centre); }, [copy, frame, start, to, from, target, weak](bool) {
        ui::animateSpring(kSpring, 0, kSpringDamping, kSpringVelocity, ui::CurveEaseOut, [copy, frame] {
            copy->setTransform(AffineTransform::identity());
            copy->setFrame(frame);
            for (const auto& sub : copy->subviews()) {
                auto picture = std::dynamic_pointer_cast<ui::ImageView>(sub);
                if (!picture || !picture->image()) continue;
                // The picture is sized to cover the target frame and then centred in it. A cover
                // of 200 by 100 in a frame of 100 by 100 gives the offset (50, 0), which cuts 50
                // off each side.
                Size cover = GridFrames::coverSize(picture->image()->size(), frame.size);
                picture->setTransform(AffineTransform::identity());
                picture->setFrame({0, 0, cover.width, cover.height});
                copy->setContentSize(cover);
                copy->setContentOffset({(cover.width - frame.width()) / 2, (cover.height - frame.height()) / 2});
            }
        }, [copy, start, to, from, target, weak](bool) {
            // The copy is removed before the editor is looked up, so it leaves the screen even
            // when the editor is already gone.
            copy->removeFromSuperview();
            auto me = weak.lock();
            if (!me) return;
            // Zoom and scroll position belong to the photo that was there before; they are reset
            // so that the photo arriving in the cell does not inherit them.
            start->scrollView->setZoomScale(1);
            start->scrollView->setContentOffset({0, 0});
            to->scrollView->setZoomScale(1);
            me->setUpCellWithCell(*start, from);
            me->setUpCellWithCell(*to, target);
            // The cell that was lifted from now holds the other photo. It starts invisible at 0.7
            // of its size and springs to full, which also ends the dimming set when the press
            // began.
            start->scrollView->setAlpha(0);
            start->scrollView->setTransform(AffineTransform::scale(kLiftScale, kLiftScale));
            ui::animateSpring(kSpring, 0, kSpringDamping, kSpringVelocity, ui::CurveEaseOut, [start] {
                start->scrollView->setAlpha(1);
                start->scrollView->setTransform(AffineTransform::identity());
            });
        });
    });
}

// ---- The layout panel

void FreeCollageViewController::buildLayoutPanel() {
    std::weak_ptr<FreeCollageViewController> weak = self();
    viewLayout = buildPanel(kLayoutPanelHeight, btnCancelLayout, btnDoneLayout, [weak] {
        if (auto me = weak.lock()) me->doneLayoutClick();
    });
    collectionViewLayout = makeStrip({0, kLayoutStripTop, view()->bounds().width(), kLayoutStripHeight},
                                     {kLayoutStripHeight, kLayoutStripHeight});
    collectionViewLayout->registerCellClass<CollageCollectionViewCell>("cell");
    viewLayout->addSubview(collectionViewLayout);
}

void FreeCollageViewController::viewLayoutSetup() {
    view()->layoutIfNeeded();
    btnDoneLayout->setTitleFont(graphics::Font("CircularStd-Book", 17));
    auto n = std::to_string(images.size());
    // The layouts are looked up by the number of photos, with the premium ones after the others.
    // arr is then the one list that the strip, its previews, selectLayout and shuffleClick index,
    // so a row means the same layout in each of them.
    arr = DBController::selectAllDecks(n);
    for (auto& premium : DBController::selectAllDecksPrem(n)) arr.push_back(std::move(premium));
    adoptStrips({collectionViewLayout}, true);
}

void FreeCollageViewController::showLayoutOption() {
    adoptStrips({collectionViewLayout}, true);
    showOptionViewWithAnimation(viewLayout, viewBottom);
}

void FreeCollageViewController::doneLayoutClick() { closePanel(viewLayout, viewBottom); }

// The panel stays open on the new layout.
void FreeCollageViewController::selectLayout(size_t row) {
    if (row >= arr.size()) return;
    arrSelectedFrames = arr[row];
    rebuildGrid();
}

// The editor is data source for the grid, the layout strip and the small preview inside each strip
// cell. The previews have no member to compare with, so they are known by the type of their layout
// object; the strip itself is ruled out first.
bool FreeCollageViewController::isLayoutPreview(const ui::CollectionView& view) const {
    return &view != collectionViewLayout.get() &&
           dynamic_cast<CollageCollectionViewLayout*>(view.collectionViewLayout().get()) != nullptr;
}

std::shared_ptr<ui::CollectionViewCell> FreeCollageViewController::layoutStripCell(ui::CollectionView& view,
                                                                                 ui::IndexPath path) {
    auto cell = std::static_pointer_cast<CollageCollectionViewCell>(view.dequeueReusableCell("cell", path));
    cell->setAccessibilityLabel("Layout " + std::to_string(path.item + 1));
    const auto& preview = cell->cvSub;
    // The tag tells later calls which layout this preview draws; it is set on each use because
    // strip cells are reused for other rows.
    preview->setTag(path.item);
    // Touches go through the preview to the strip cell, so a tap on it chooses the layout.
    preview->setUserInteractionEnabled(false);
    preview->setShadow(ui::Shadow{kPreviewShadow, 0.6, {0, 0}, 4});
    preview->setClipsToBounds(false);
    auto me = self();
    preview->setDataSource(std::static_pointer_cast<ui::CollectionViewDataSource>(me));
    preview->setDelegate(std::static_pointer_cast<ui::CollectionViewDelegate>(me));
    // The delegate supplies the cell rectangles, so it is set before the layout is invalidated and
    // the preview reloaded; the other order would lay the preview out without them.
    cell->layout->delegate = std::static_pointer_cast<CollageCollectionViewLayoutDelegate>(me);
    cell->layout->invalidateLayout();
    preview->reloadData();
    return cell;
}

std::shared_ptr<ui::CollectionViewCell> FreeCollageViewController::layoutPreviewCell(ui::CollectionView& view,
                                                                                   ui::IndexPath path) {
    auto cell = std::static_pointer_cast<HorizontalViewCell>(
        view.dequeueReusableCell(CollageCollectionViewCell::kInnerCell, path));
    size_t row = size_t(std::max(0, path.item));
    // Setting nullptr matters as much as setting a picture: a reused cell could otherwise still
    // show the photo of an earlier row.
    cell->imageView->setImage(row < images.size() ? images[row] : nullptr);
    return cell;
}

// Cell j of preview i: the j-th cell string of layout i scaled to the
// preview's width; a string that is no cell takes no room.
Rect FreeCollageViewController::collectionViewRectForItemAtIndexPath(ui::CollectionView& view, ui::IndexPath path) {
    // Here the section is the number of the layout in arr and the item is the cell within it.
    // Indices outside either list give an empty rectangle.
    if (path.section < 0 || size_t(path.section) >= arr.size() || path.item < 0) return {};
    const auto& layout = arr[size_t(path.section)];
    if (size_t(path.item) >= layout.size()) return {};
    auto cell = GridFrames::designCell(layout[size_t(path.item)]);
    return cell ? FrameString::thumbnailRect(*cell, view.bounds().width()) : Rect{};
}

// ---- The layout-settings panel

void FreeCollageViewController::buildLayoutSettingsPanel() {
    std::weak_ptr<FreeCollageViewController> weak = self();
    viewLayoutSetting = buildPanel(kLayoutPanelHeight, btnCancelLayoutSetting, btnDoneLayoutSetting, [weak] {
        if (auto me = weak.lock()) me->doneLayoutSettingsClick();
    });
    double width = view()->bounds().width();
    // The slider and label fields are references to the editor's members, so the loop below fills
    // the members themselves while it walks this local table.
    struct Row {
        const char* name;
        double high;
        std::shared_ptr<ui::ValueTrackingSlider>& slider;
        ui::LabelPtr& label;
        void (FreeCollageViewController::*changed)();
    };
    Row rows[] = {
        {"Width", 0.3, sliderLayoutWidth, lblLayoutWidth, &FreeCollageViewController::sliderLayoutWidthValueChanged},
        {"Radius", 30, sliderLayoutRadius, lblLayoutRadius, &FreeCollageViewController::sliderLayoutRadiusValueChanged},
        {"Shadow", 10, sliderLayoutShadow, lblLayoutShadow, &FreeCollageViewController::sliderLayoutShadowValueChanged},
    };
    // Rows are 34 high and 35 apart, at 42, 77 and 112. The last one ends at 146, just inside the
    // panel's height of 150; a fourth row would not fit.
    double y = 42;
    for (auto& row : rows) {
        row.label = std::make_shared<ui::Label>(Rect{12, y, 70, 34});
        row.label->setText(row.name);
        row.label->setTextColor(Color::whiteColor());
        row.slider = layertools::rangeSlider({86, y, width - 104, 34}, row.name, 0, row.high);
        row.slider->setValue(0);
        // The member pointer is copied out because the table is gone once this function returns,
        // while the callback lives on with the slider.
        auto changed = row.changed;
        row.slider->onValueChange = [weak, changed](double, ui::TouchPhase) {
            if (auto me = weak.lock()) ((*me).*changed)();
        };
        viewLayoutSetting->addSubview(row.label);
        viewLayoutSetting->addSubview(row.slider);
        y += 35;
    }
}

// Runs after buildLayoutSettingsPanel, which creates the labels, buttons and sliders used here.
// Each slider's default is its minimum, so it stands for no added width, radius or shadow.
void FreeCollageViewController::layoutSettingsSetup() {
    for (const auto& label : {lblLayoutWidth, lblLayoutRadius, lblLayoutShadow})
        label->setFont(graphics::Font("CircularStd-Book", 12));
    for (const auto& button : {btnDoneLayoutSetting, btnCancelLayoutSetting})
        button->setTitleFont(graphics::Font("CircularStd-Book", 17));
    auto source = std::static_pointer_cast<ui::ValueTrackingSliderDataSource>(self());
    for (const auto& slider : {sliderLayoutWidth, sliderLayoutRadius, sliderLayoutShadow}) {
        slider->setDataSource(source);
        slider->setDefaultValue(slider->minimumValue());
    }
}

void FreeCollageViewController::showLayoutSettingsOption() { showOptionViewWithAnimation(viewLayoutSetting, viewBottom); }

void FreeCollageViewController::doneLayoutSettingsClick() { closePanel(viewLayoutSetting, viewBottom); }

void FreeCollageViewController::sliderLayoutWidthValueChanged() {
    // The spacing slider scales each cell's container instead of computing the frames again, so
    // the gaps change live without a rebuild, and the zoom and position of the photos are kept.
    double scale = GridFrames::widthScale(sliderLayoutWidth->value());
    size_t count = arrMain.empty() ? 0 : arrMain[0].size();
    for (size_t i = 0; i < count; ++i)
        if (auto cell = gridCell(i)) cell->containerView()->setTransform(AffineTransform::scale(scale, scale));
}

void FreeCollageViewController::sliderLayoutRadiusValueChanged() {
    double radius = sliderLayoutRadius->value();
    size_t count = arrMain.empty() ? 0 : arrMain[0].size();
    for (size_t i = 0; i < count; ++i) {
        if (auto cell = gridCell(i)) {
            // Both views need the radius: the container carries the shadow and the scroll view
            // holds the picture. With only one of them rounded, the shadow and the photo would
            // have different corners.
            cell->containerView()->setCornerRadius(radius);
            cell->scrollView->setCornerRadius(radius);
        }
    }
}

void FreeCollageViewController::sliderLayoutShadowValueChanged() {
    double radius = sliderLayoutShadow->value();
    size_t count = arrMain.empty() ? 0 : arrMain[0].size();
    for (size_t i = 0; i < count; ++i) {
        if (auto cell = gridCell(i)) {
            cell->containerView()->setShadow(ui::Shadow{Color::black(), kShadowOpacity, {0, 0}, radius});
            // The shadow is drawn outside the container's edge and would be cut off if the
            // container clipped. The photo is still confined by its scroll view.
            cell->containerView()->setClipsToBounds(false);
        }
    }
}

// ---- Photo actions on a cell

void FreeCollageViewController::markSelectedCell(double borderWidth) {
    // Goes from the selected image view through its tag to the cell, so it does nothing in free
    // mode or without a selection. A width of 0 takes the border away again.
    if (isFreeCollage || !selectedImageView) return;
    if (auto cell = gridCell(size_t(std::max(0, selectedImageView->tag())))) {
        cell->setBorderColor(Color::black());
        cell->setBorderWidth(borderWidth);
    }
}

// The cell's picture and its kept source turn together; the cell fits
// the turned picture again.
void FreeCollageViewController::turnGridPhoto(const std::function<graphics::ImagePtr(const graphics::Image&)>& turn) {
    if (!selectedImageView) return;
    size_t row = size_t(std::max(0, selectedImageView->tag()));
    if (row >= images.size() || !images[row]) return;
    if (originalImages.size() < images.size()) originalImages.resize(images.size());
    // A failed turn leaves the picture and its source as they were. If only the source cannot be
    // turned, the turned picture replaces it below, because an old source would bring the former
    // direction back with the next filter.
    auto turned = turn(*images[row]);
    if (!turned) return;
    auto source = originalImages[row] ? turn(*originalImages[row]) : nullptr;
    images[row] = turned;
    originalImages[row] = source ? source : turned;
    if (auto cell = gridCell(row)) setUpCellWithCell(*cell, {0, int(row)});
}

// Returns true when the title has been dealt with here and false when the caller should go on with
// its own action, as it does for each title in free mode.
bool FreeCollageViewController::gridPhotoAction(const std::string& title) {
    if (isFreeCollage) return false;
    if (title == "Rotate") {
        turnGridPhoto([](const graphics::Image& p) { return PictureOperations::imageRotatedByDegrees(p, 90); });
    } else if (title == "H-Flip") {
        turnGridPhoto([](const graphics::Image& p) { return PictureOperations::horizontallyFlippedImage(p); });
    } else if (title == "V-Flip") {
        turnGridPhoto([](const graphics::Image& p) { return PictureOperations::verticallyFlippedImage(p); });
    } else if (title == "Change") {
        changeImage();
    } else if (title == "Crop") {
        return false;  // the crop screen opens as in the free collage; its answer comes to cropGridPhoto
    } else {
        sayNotBuiltYet("Free collage", "\"" + title + "\" in the grid layout mode");
    }
    return true;
}

// The cell shows the cropped picture; its kept source is cut to the same
// box and angle.
void FreeCollageViewController::cropGridPhoto(const graphics::ImagePtr& cropped, const Rect& pixels, int angle) {
    // An empty result of the crop is refused here, before either list is touched, so the cell
    // keeps its photo.
    if (!selectedImageView || !cropped || cropped->pixelWidth() <= 0 || cropped->pixelHeight() <= 0) return;
    size_t row = size_t(std::max(0, selectedImageView->tag()));
    if (row >= images.size()) return;
    if (originalImages.size() < images.size()) originalImages.resize(images.size());
    auto source = originalImages[row] ? ui::CropScreen::croppedImage(originalImages[row], pixels, angle) : nullptr;
    images[row] = cropped;
    // When the source cannot be cut, the cropped picture becomes the source, so that a later
    // filter does not bring back the part that was cropped away.
    originalImages[row] = source && source->pixelWidth() > 0 ? source : cropped;
    if (auto cell = gridCell(row)) setUpCellWithCell(*cell, {0, int(row)});
}

void FreeCollageViewController::changeImage() {
    if (!selectedImageView) return;
    // Remembers the cell now, because the answer arrives later through changeGridPhoto, which uses
    // this value to tell a replacement from other picks.
    changingCell_ = size_t(std::max(0, selectedImageView->tag()));
    presentPicker([this](TavorinMediaPickerController& picker) {
        // The answering object is made on first use and used again for later pickers.
        if (!answers_) answers_ = std::make_shared<FreeCollageAnswers>(self());
        picker.setDeletage(answers_);
        picker.isForEdit = true;  // no counts: a tap picks the one photo
    });
}

// Returns false when no cell is waiting for a photo, which leaves the picks to the caller.
// Otherwise the picks are used up here, even when none of them can be read.
bool FreeCollageViewController::changeGridPhoto(const std::vector<PickedMedia>& picks) {
    if (!changingCell_) return false;
    size_t row = *changingCell_;
    // Cleared before the picture is read, so a failed pick also ends the change and the next picks
    // are not taken for this cell.
    changingCell_.reset();
    graphics::ImagePtr picture;
    for (const auto& pick : picks) {
        auto asset = pickedAsset(pick);
        // The first readable pick wins: if the first of three cannot be read and the second can,
        // the second is used and the third is not looked at.
        if ((picture = asset ? PickedPhoto::screenSized(*asset) : nullptr)) break;
    }
    if (!picture || picture->pixelWidth() <= 0 || picture->pixelHeight() <= 0) {
        foundation::logLine("free collage: the photo picked for a cell could not be read");
        ui::Toast::show(missingPhotosText(1));
    } else if (row < images.size()) {
        if (originalImages.size() < images.size()) originalImages.resize(images.size());
        images[row] = picture;
        // The new photo becomes its own source, so a later filter starts from it and not from the
        // photo it replaced.
        originalImages[row] = picture;
        if (auto cell = gridCell(row)) setUpCellWithCell(*cell, {0, int(row)});
    }
    dismissPresented([] { ui::ProgressHUD::dismiss(); });
    return true;
}

// ---- Drafts

// One record per photo in cell order, with the zoom and offset of its
// cell when the grid shows it; photos beyond the layout's cells are kept.
std::vector<CollagePhotoState> FreeCollageViewController::gridPhotoStates() {
    std::vector<CollagePhotoState> states;
    for (size_t i = 0; i < images.size(); ++i) {
        // Empty places give no record, but the tag and index path keep the original row: a photo,
        // a gap and a photo give two records, with the tags 0 and 2.
        if (!images[i]) continue;
        CollagePhotoState state;
        state.image = images[i];
        state.sourceImage = i < originalImages.size() && originalImages[i] ? originalImages[i] : images[i];
        state.indexPath = foundation::ArchiveIndexPath{{0, int64_t(i)}};
        state.tag = int64_t(i);
        // Zoom 1 stands for a photo that has no cell at the moment; a photo with a cell takes the
        // live values below.
        state.zoomScale = 1;
        if (auto cell = gridCell(i)) {
            state.zoomScale = cell->scrollView->zoomScale();
            state.contentOffset = cell->scrollView->contentOffset();
            state.contentSize = cell->scrollView->contentSize();
        }
        states.push_back(std::move(state));
    }
    return states;
}

void FreeCollageViewController::restoreGridState(const CollageGridState& grid) {
    // The frames and the spacing are set at once because mainLayoutSetup reads them while it
    // builds the grid. The slider values wait in pendingGrid_ until applyPendingGridState.
    arrSelectedFrames = grid.arrSelectedFrames.value_or(std::vector<std::string>{});
    // The limit is applied while the value is still 64 bits wide. Narrowed first, a very large
    // stored number could turn negative and slip past the upper limit.
    selectedFrame_space = int32_t(std::min<uint64_t>(grid.layoutSpacing, GridFrames::kSpacingSteps - 1));
    pendingGrid_ = std::make_unique<CollageGridState>(grid);
}

// Once the grid is up: each shown cell takes its saved zoom and offset,
// then the settings are applied in the order shadow, radius, width.
void FreeCollageViewController::applyPendingGridState() {
    for (size_t i = 0; i < pendingPhotos_.size(); ++i) {
        const auto& photo = pendingPhotos_[i];
        auto cell = gridCell(i);
        // A stored zoom of 0 or less is no usable scale; the cell then stays as setUpCellWithCell
        // fitted it.
        if (!cell || photo.zoomScale <= 0) continue;
        // The zoom goes first because it changes the size of the content, and with it which
        // offsets make sense; the offset then places the zoomed photo.
        cell->scrollView->setZoomScale(photo.zoomScale);
        cell->scrollView->setContentOffset(photo.contentOffset);
    }
    // Cleared even when no settings are waiting, so a second call cannot put old zooms over what
    // the user has changed since.
    pendingPhotos_.clear();
    if (!pendingGrid_) return;
    // All three sliders get their values before any handler runs, and the handlers are called
    // directly so that the cells take the restored values.
    sliderLayoutShadow->setValue(pendingGrid_->layoutShadow);
    sliderLayoutRadius->setValue(pendingGrid_->layoutRadius);
    sliderLayoutWidth->setValue(pendingGrid_->layoutWidth);
    sliderLayoutShadowValueChanged();
    sliderLayoutRadiusValueChanged();
    sliderLayoutWidthValueChanged();
    pendingGrid_.reset();
}

}  // namespace velta
