// The video collage's canvas: its shape (the ratio strip), the layout's
// cell frames with the spacing step, the cells themselves (container,
// scroll view, content) and their fit, the layout chooser and shuffle, the
// inner gap, corner and shadow sliders, and a tap on a cell.

#include <algorithm>
#include <random>

#include "app/AppDelegate.h"
#include "app/AppPictures.h"
#include "app/NotBuiltYet.h"
#include "editors/collage/CollageCollectionViewCell.h"
#include "editors/collage/CollageLayoutList.h"
#include "editors/collage/HorizontalViewCell.h"
#include "editors/videocollage/VideoCollageLayers.h"
#include "editors/videocollage/VideoCollageRules.h"
#include "editors/videocollage/VideoCollagePanels.h"
#include "editors/videocollage/VideoCollageViewController.h"
#include "input/PhotoLibraryBrowsing.h"
#include "kit/AdjustPanelRows.h"
#include "kit/EditItemsCollectionViewCell.h"
#include "kit/EditorStrip.h"
#include "kit/LayerTools.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/GeometryStrings.h"
#include "platform/foundation/Log.h"
#include "platform/ui/Animation.h"
#include "platform/ui/FlowLayout.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/LongPressGestureRecognizer.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace velta {

namespace {

using foundation::Rect;
using foundation::Size;
using graphics::Color;

// Strip cells are 95 high, so the ratio strip, placed at y 50, ends at 145 inside its panel of
// 150.
constexpr double kStripCellWidth = 58, kStripCellHeight = 95;
constexpr double kLayoutStripHeight = 110;
constexpr double kSwapPressSeconds = 0.25;
// Upper ends of the three sliders in the Adjust panel. Each starts at 0, where the cells have no
// extra gap, square corners and no shadow.
constexpr double kGapMaximum = 0.5, kRadiusMaximum = 30, kShadowMaximum = 20;

}  // namespace

// ---- Panels

void VideoCollageViewController::buildRatioPanel() {
    viewRatio = buildPanel(150, "Ratio", &VideoCollageViewController::hideRatio);
    collectionVwRatio = makeEditorStrip({0, 50, view()->bounds().width(), kStripCellHeight},
                                        {kStripCellWidth, kStripCellHeight});
    collectionVwRatio->registerCellClass<EditItemsCollectionViewCell>("cell");
    viewRatio->addSubview(collectionVwRatio);
}

void VideoCollageViewController::buildLayoutPanel() {
    // The height follows the strip: 50 + 110 gives a panel of 160, and the strip set at y 45 ends
    // at 155. Changing kLayoutStripHeight moves both.
    viewLayout = buildPanel(50 + kLayoutStripHeight, "Layout", &VideoCollageViewController::hideLayout);
    auto strip = std::make_shared<ui::FlowLayout>();
    strip->setScrollDirection(ui::ScrollDirection::Horizontal);
    strip->setSectionInset({kEditorStripSpacing, kEditorStripSpacing, kEditorStripSpacing, kEditorStripSpacing});
    strip->setMinimumLineSpacing(kEditorStripSpacing);
    collectionVwLayout = std::make_shared<ui::CollectionView>(Rect{0, 45, view()->bounds().width(), kLayoutStripHeight},
                                                              strip);
    collectionVwLayout->setBackgroundColor(Color::clear());
    collectionVwLayout->registerCellClass<CollageCollectionViewCell>("cell");
    viewLayout->addSubview(collectionVwLayout);
}

// Builds three label and slider pairs from one table, so a new slider needs a row here, a member
// to hold it and a handler, plus a taller panel.
void VideoCollageViewController::buildLayoutSettingPanel() {
    viewLayoutSetting = buildPanel(190, "Adjust", &VideoCollageViewController::hideLayoutSetting);
    double width = view()->bounds().width();
    // The slider field points at the controller's own member, which the loop fills in. The table
    // lives on the stack, so nothing that outlasts this call may keep a pointer to a row.
    struct Row {
        const char* name;
        double maximum;
        std::shared_ptr<ui::ValueTrackingSlider>* slider;
        void (VideoCollageViewController::*changed)();
    };
    // Corner and Shadow share one handler because applyCorners reads both sliders each time,
    // whichever of them moved.
    const Row rows[] = {
        {"Inner Gap", kGapMaximum, &sliderLayoutWidth, &VideoCollageViewController::sliderLayoutWidthValueChanged},
        {"Corner", kRadiusMaximum, &sliderLayoutRadius, &VideoCollageViewController::sliderLayoutCornerValueChanged},
        {"Shadow", kShadowMaximum, &sliderLayoutShadow, &VideoCollageViewController::sliderLayoutCornerValueChanged},
    };
    std::weak_ptr<VideoCollageViewController> weak = self();
    // Rows start at 48, 94 and 140 and are 40 high, so the last ends at 180 in a panel of 190.
    double y = 48;
    for (const auto& row : rows) {
        auto label = std::make_shared<ui::Label>(Rect{12, y, 80, 40});
        label->setText(row.name);
        label->setFont(graphics::Font("CircularStd-Book", 12));
        label->setTextColor(Color::whiteColor());
        viewLayoutSetting->addSubview(label);
        // The slider starts 16 after the label's box and leaves 16 at the right: in a view 390
        // wide it is 278 wide and ends at 374.
        auto slider = layertools::rangeSlider({96, y, width - 112, 40}, row.name, 0, row.maximum);
        slider->setDefaultValue(0);
        slider->setValue(0);
        slider->setDataSource(std::static_pointer_cast<ui::ValueTrackingSliderDataSource>(self()));
        // Attached after the starting value is set, so building the panel does not run the
        // handler. The handler pointer is copied out of the row, and the controller is captured
        // weakly because it holds the slider that holds this closure.
        slider->onValueChange = [weak, changed = row.changed](double, ui::TouchPhase) {
            if (auto me = weak.lock()) ((*me).*changed)();
        };
        viewLayoutSetting->addSubview(slider);
        *row.slider = slider;
        y += 46;
    }
}

// Show takes the panel to open first and the view it replaces second; hide takes the returning
// view first. Swapping them would move the wrong one.
void VideoCollageViewController::showRatio() {
    adopt(collectionVwRatio);
    panels_.show(viewRatio, viewBottom, kPanelAnimation);
}

void VideoCollageViewController::hideRatio() { panels_.hide(viewBottom, viewRatio, kPanelAnimation); }

void VideoCollageViewController::showLayout() {
    adopt(collectionVwLayout);
    panels_.show(viewLayout, viewBottom, kPanelAnimation);
}

void VideoCollageViewController::hideLayout() { panels_.hide(viewBottom, viewLayout, kPanelAnimation); }

void VideoCollageViewController::showLayoutSetting() { panels_.show(viewLayoutSetting, viewBottom, kPanelAnimation); }

void VideoCollageViewController::hideLayoutSetting() { panels_.hide(viewBottom, viewLayoutSetting, kPanelAnimation); }

// Parks the open panels without the hide animation. selectedView is left as it is, unlike in
// hideAdjust, and doubleTap relies on that when it calls this after choosing a cell.
void VideoCollageViewController::hideAllOption() {
    canvasLayers->closeLayerSelection();
    if (panels_.parkAll().empty()) return;
    // No hide animation runs here to bring the bottom bar back, so its transform and alpha are
    // reset by hand.
    viewBottom->setTransform(foundation::AffineTransform::identity());
    viewBottom->setAlpha(1);
    view()->layoutIfNeeded();
}

// ---- Canvas shape

void VideoCollageViewController::setupRatio() {
    // Stays empty when the draft, its collage, its ratio dictionary or the "ratio" key is absent;
    // startingRatioRow then has to choose a row without a stored value.
    std::optional<std::string> stored;
    if (draft && draft->draftCollage && draft->draftCollage->dictRatio) {
        auto it = draft->draftCollage->dictRatio->find("ratio");
        if (it != draft->draftCollage->dictRatio->end()) stored = it->second;
    }
    selectedRatio = VideoCollageRules::startingRatioRow(stored);
    // Without animation the frames are in place when this returns, so code that runs next can
    // already read them.
    updateVideoDisplayAccordingToRatioWithAnimation(false);
    adopt(collectionVwRatio);
}

void VideoCollageViewController::selectRatio(size_t row) {
    if (row >= VideoCollageRules::arrayRatio().size()) return;
    // Set before the reload, because ratioCell compares each row with selectedRatio to decide
    // which icon gets the bright ring.
    selectedRatio = row;
    collectionVwRatio->reloadData();
    updateVideoDisplayAccordingToRatioWithAnimation(true);
}

// The canvas takes the row's shape in its area and the cells their frames
// on it, together (animated when asked); the movie size follows.
void VideoCollageViewController::updateVideoDisplayAccordingToRatioWithAnimation(bool animated) {
    Size area = viewVideo->bounds().size;
    double r = VideoCollageRules::ratioOfRow(selectedRatio, area);
    Rect frame = VideoCollageRules::canvasFrame(r, {{0, 0}, area});
    std::weak_ptr<VideoCollageViewController> weak = self();
    // The frame is worked out beforehand, but the layout and spacing are read when the block runs.
    // Running everything inside one block lets the canvas and its cells move in the same
    // animation.
    auto change = [weak, frame] {
        auto me = weak.lock();
        if (!me) return;
        me->viewMain->setFrame(frame);
        // Cell frames are in the canvas's own coordinates, so they depend on its size and not its
        // origin. They must be renewed before updateUserInterface, whose cells read
        // arrayLayoutFrames through cellFrame.
        me->arrayLayoutFrames = VideoCollageRules::cellFrames(me->arrSelectedFrames, me->selectedFrame_space, frame.size);
        me->updateUserInterface();
    };
    // The finished flag is ignored, so the movie size is set whatever value the animation reports.
    // Until done runs, an animated change leaves the former videoOutputResolution in place.
    auto done = [weak, r](bool) {
        if (auto me = weak.lock()) me->videoOutputResolution = VideoCollageRules::outputResolution(r);
    };
    if (!animated) {
        change();
        return done(true);
    }
    ui::animate(kRatioAnimation, change, done);
}

// ---- Cells

ui::ViewPtr VideoCollageViewController::cellContainer(size_t index) const {
    // The tag is the link between a container and its cell: index 2 has tag kCellTagBase + 2, and
    // doubleTap and selectedCellIndex subtract the base to get 2 back. Null means the cell has not
    // been built.
    return viewMain->viewWithTag(VideoCollageRules::kCellTagBase + int(index));
}

// Builds the cells that have no container yet and fits all those that have both a media record and
// a playback entry. It can be called repeatedly: existing containers are kept, so rebuildCells
// must remove them first to get new ones.
void VideoCollageViewController::updateUserInterface() {
    if (arrayVideoURLs.empty()) return;
    for (size_t i = 0; i < arrayVideoURLs.size() && i < cellPlayback.size(); ++i) {
        if (!cellContainer(i)) buildCell(i);
        fitCell(i, draftZoomPending_);
    }
    // Comes after the loop so that newly built containers also get the present radius and shadow.
    applyCorners();
}

// Container (tagged, behind every layer of the canvas), its scroll view and
// the content at the media's upright size.
void VideoCollageViewController::buildCell(size_t index) {
    auto container = std::make_shared<ui::View>(cellFrame(index));
    container->setTag(VideoCollageRules::kCellTagBase + int(index));
    container->setBackgroundColor(Color::clear());
    container->setAccessibilityLabel("Cell " + std::to_string(index + 1));
    auto scroll = std::make_shared<ui::ScrollView>(Rect{{0, 0}, container->bounds().size});
    scroll->setDelegate(std::static_pointer_cast<ui::CollectionViewDelegate>(self()));
    scroll->setShowsHorizontalScrollIndicator(false);
    scroll->setShowsVerticalScrollIndicator(false);
    auto content = makeCellContent(index);
    scroll->addSubview(content);
    std::weak_ptr<VideoCollageViewController> weak = self();
    std::weak_ptr<ui::View> weakContainer = container;
    // The index is read from the tag when the tap comes. The container is captured weakly because
    // it holds the scroll view, which holds this recognizer; a strong capture would close a cycle
    // and keep the cell alive after removal.
    auto tap = std::make_shared<ui::TapGestureRecognizer>([weak, weakContainer](ui::GestureRecognizer&) {
        auto me = weak.lock();
        auto box = weakContainer.lock();
        if (me && box) me->doubleTap(size_t(box->tag() - VideoCollageRules::kCellTagBase));
    });
    scroll->addGestureRecognizer(tap);
    auto press = std::make_shared<ui::LongPressGestureRecognizer>([weak](ui::GestureRecognizer& gesture) {
        if (auto me = weak.lock()) me->handleImageMove(gesture);
    });
    // A short hold of a quarter of a second separates moving a cell from tapping it or dragging
    // its content.
    press->setMinimumPressDuration(kSwapPressSeconds);
    container->addGestureRecognizer(press);
    container->addSubview(scroll);
    // Index 0 puts the cell below everything already on the canvas, so a cell rebuilt later does
    // not cover text or stickers.
    viewMain->insertSubview(container, 0);
    // fitCell returns early without these two, and viewForZooming finds the content by comparing
    // scroll views, so both are stored as soon as the cell stands.
    cellPlayback[index].scroll = scroll;
    cellPlayback[index].content = content;
}

// A photo's picture, or a clip's live picture fed by the cell's player.
ui::ViewPtr VideoCollageViewController::makeCellContent(size_t index) {
    const auto& cell = *arrayVideoURLs[index];
    // The frame uses the record's stored size, not the picture's own, so whoever changes the media
    // must also update originalVideoSize.
    Rect frame{{0, 0}, foundation::sizeFromString(cell.originalVideoSize)};
    if (!cell.isVideo()) {
        auto picture = std::make_shared<ui::ImageView>(frame);
        picture->setImage(cell.image);
        return picture;
    }
    auto live = std::make_shared<ui::LiveVideoView>(frame);
    live->setVideoGravity(media::VideoGravity::ResizeAspectFill);
    live->setAccessibilityLabel("Clip");
    // The player is taken from cellPlayback as it stands now, which is why rebuildCells runs
    // initializeVideoPlayer before the cells are built.
    live->setPlayer(cellPlayback[index].player);
    cellPlayback[index].videoView = live;
    // The cell's filter strength lives in its record, so a rebuilt clip view gets its effect again
    // from there.
    if (filter) filter->applyEffectsToVideoPlayer(index, cell.filterIntensity);
    return live;
}

// The cell's layout frame, less the inner gap when one is set.
Rect VideoCollageViewController::cellFrame(size_t index) const {
    // A cell sits in the frame of its slot, which may differ from its index. With slot 2, cell 0
    // takes the third layout frame while its media record stays first.
    size_t slot = index < cellPlayback.size() ? cellPlayback[index].slot : index;
    // A slot beyond the layout gives an empty frame.
    if (slot >= arrayLayoutFrames.size()) return {};
    Rect frame = arrayLayoutFrames[slot];
    double v = sliderLayoutWidth ? sliderLayoutWidth->value() : 0;
    // Covers a gap of 0 and also the time before the Adjust panel is built, when the slider is
    // null and v is 0.
    if (!(v > 0)) return frame;
    // The smallest side is measured over the frames of all the cells, so each cell's gap is worked
    // out from the same base and not from its own size.
    std::vector<Rect> used;
    for (const auto& place : cellPlayback)
        if (place.slot < arrayLayoutFrames.size()) used.push_back(arrayLayoutFrames[place.slot]);
    return VideoCollageRules::gapFrame(frame, VideoCollageRules::smallestSide(used), v, {frame.midX(), frame.midY()});
}

// Lays cell `index` into its frame with its content filling it, centred;
// or, `fromRecord`, at the zoom and offset of the draft record it came from.
void VideoCollageViewController::fitCell(size_t index, bool fromRecord) {
    auto container = cellContainer(index);
    auto& place = cellPlayback[index];
    if (!container || !place.scroll || !place.content) return;
    auto& scroll = *place.scroll;
    // Both limits and the zoom go back to 1 before the content gets its natural frame; otherwise
    // the last fit's zoom would still be in force while the new sizes are set.
    scroll.setMinimumZoomScale(1);
    scroll.setMaximumZoomScale(1);
    scroll.setZoomScale(1);
    scroll.setContentSize({0, 0});
    scroll.setContentOffset({0, 0});
    // The container comes first, because the scroll view takes its size from the container's
    // bounds and the fill zoom is then worked out from the scroll view's bounds.
    container->setFrame(cellFrame(index));
    scroll.setFrame({{0, 0}, container->bounds().size});
    Size content = foundation::sizeFromString(arrayVideoURLs[index]->originalVideoSize);
    place.content->setFrame({{0, 0}, content});
    scroll.setContentSize(content);
    // The least zoom at which the content covers the cell. A 600 by 400 picture in a 300 by 300
    // cell needs 300 / 400 = 0.75, which shows it at 450 by 300.
    double fill = VideoCollageRules::fillZoom(content, scroll.bounds().size);
    // Small media needs more than the usual maximum to cover its cell.
    double most = std::max(kMaximumZoom, fill);
    scroll.setMinimumZoomScale(fill);
    scroll.setMaximumZoomScale(most);
    const auto& record = place.record;
    if (fromRecord && record && record->zoomScale > 0) {
        // A stored zoom below the fill would leave part of the cell bare: with a fill of 0.4, a
        // record of 0.2 becomes 0.4. The clamp needs its lower bound no higher than its upper,
        // which the max above guarantees.
        scroll.setZoomScale(std::clamp(record->zoomScale, fill, most));
        scroll.setContentOffset(record->contentOffset);
        return;
    }
    scroll.setZoomScale(fill);
    // Set after the zoom, since the offset is counted in zoomed content: 450 wide in a cell of 300
    // is centred at x 75.
    scroll.setContentOffset(VideoCollageRules::centredOffset(content, scroll.zoomScale(), scroll.bounds().size));
    scroll.setContentInset({});
}

// Names the view that a cell's scroll view scales. A scroll view that belongs to no cell gets
// null.
std::shared_ptr<ui::View> VideoCollageViewController::viewForZooming(ui::ScrollView& scroll) {
    for (const auto& place : cellPlayback)
        if (place.scroll.get() == &scroll) return place.content;
    return nullptr;
}

// After a cell's content changed: fitted again, zooming in no further than
// 1 (or than the fill, for media smaller than its cell).
void VideoCollageViewController::setScrollViewZoom(ui::ScrollView& scroll) {
    for (size_t i = 0; i < cellPlayback.size(); ++i) {
        if (cellPlayback[i].scroll.get() != &scroll) continue;
        fitCell(i, false);
        // Must follow fitCell, which sets both limits anew. A minimum of 0.4 gives a maximum of 1;
        // a minimum of 2.5 gives 2.5, so that cell cannot be zoomed at all.
        scroll.setMaximumZoomScale(std::max(1.0, scroll.minimumZoomScale()));
        return;
    }
}

// ---- Spacing, shuffle and the layout chooser

void VideoCollageViewController::changeSpacing() {
    AppDelegate::shared()->haptikFeedback();
    // The new step takes effect because the update below recomputes arrayLayoutFrames from it; the
    // media and their slots stay as they are.
    selectedFrame_space = VideoCollageRules::nextSpacing(selectedFrame_space);
    updateVideoDisplayAccordingToRatioWithAnimation(true);
}

void VideoCollageViewController::shuffleClick() {
    AppDelegate::shared()->haptikFeedback();
    // Also keeps the remainder below from dividing by zero.
    if (arrayLayout.empty()) return;
    // Seeded once per run and shared by later shuffles. The pick is independent of the present
    // layout, so the same one can come up twice in a row.
    static std::mt19937 random{std::random_device{}()};
    size_t index = size_t(random() % arrayLayout.size());
    foundation::logf("----%zu-----", index);
    selectLayout(index);
}

void VideoCollageViewController::setupLayout() {
    // The choice of layouts depends on the number of picked items, so pending_ must be filled
    // before this runs.
    arrayLayout = CollageLayoutList::layoutsForSelection(pending_.size(), true);
}

void VideoCollageViewController::selectLayout(size_t index) {
    if (index >= arrayLayout.size()) return;
    arrSelectedFrames = arrayLayout[index];
    // Cell i goes back to frame i, which drops any exchange of places made in the former layout.
    for (size_t i = 0; i < cellPlayback.size(); ++i) cellPlayback[i].slot = i;
    updateVideoDisplayAccordingToRatioWithAnimation(true);
}

std::shared_ptr<ui::CollectionViewCell> VideoCollageViewController::layoutCell(ui::CollectionView& view,
                                                                             ui::IndexPath path) {
    auto cell = std::static_pointer_cast<CollageCollectionViewCell>(view.dequeueReusableCell("cell", path));
    cell->setAccessibilityLabel("Layout " + std::to_string(path.item + 1));
    const auto& inner = cell->cvSub;
    // The small collection view inside the cell draws the layout's tiles, and its tag tells
    // previewCell which layout that is. The tag must be set before reloadData asks for the tiles.
    inner->setTag(path.item);
    // Lets a tap pass through the preview to the strip's own cell, which is what gets selected.
    inner->setUserInteractionEnabled(false);
    inner->setShadow(ui::Shadow{Color::rgba(0.33, 0.33, 0.33, 1), 0.6, {0, 0}, 4});
    inner->setClipsToBounds(false);
    auto weak = std::weak_ptr<VideoCollageViewController>(self());
    inner->setDataSource(weak);
    inner->setDelegate(weak);
    cell->layout->delegate = weak;
    // A reused cell may still hold the tile frames of another layout, so they are dropped before
    // the reload.
    cell->layout->invalidateLayout();
    inner->reloadData();
    return cell;
}

// Here the section carries the index of a layout, not a section on screen; previewCell passes the
// inner view's tag for it. Negative numbers are refused before the casts, which would turn them
// into huge indexes.
Rect VideoCollageViewController::collectionViewRectForItemAtIndexPath(ui::CollectionView& view, ui::IndexPath path) {
    if (path.section < 0 || size_t(path.section) >= arrayLayout.size() || path.item < 0) return {};
    return CollageLayoutList::tileCellFrame(arrayLayout[size_t(path.section)], size_t(path.item), view.bounds().width());
}

std::shared_ptr<ui::CollectionViewCell> VideoCollageViewController::previewCell(ui::CollectionView& view,
                                                                              ui::IndexPath path) {
    auto cell = std::static_pointer_cast<HorizontalViewCell>(
        view.dequeueReusableCell(CollageCollectionViewCell::kInnerCell, path));
    if (path.item < 0 || size_t(path.item) >= assets.size() || !assets[size_t(path.item)]) return cell;
    auto frame = collectionViewRectForItemAtIndexPath(view, {view.tag(), path.item});
    std::weak_ptr<HorizontalViewCell> weakCell = cell;
    // Asks for a thumbnail at the tile's size in this layout. The cell is held weakly, so a
    // picture that arrives after the cell is gone is dropped.
    PhotoLibraryBrowsing::requestGridThumbnail(*assets[size_t(path.item)], frame.size,
                                               [weakCell](const graphics::ImagePtr& picture) {
                                                   if (auto target = weakCell.lock()) target->imageView->setImage(picture);
                                               });
    return cell;
}

std::shared_ptr<ui::CollectionViewCell> VideoCollageViewController::ratioCell(ui::CollectionView& view,
                                                                            ui::IndexPath path) {
    auto cell = std::static_pointer_cast<EditItemsCollectionViewCell>(view.dequeueReusableCell("cell", path));
    const auto& rows = VideoCollageRules::arrayRatio();
    // A negative item counts as row 0; a row past the end gives back the cell unfilled.
    size_t row = size_t(std::max(0, path.item));
    if (row >= rows.size()) return cell;
    std::string name = rows[row].at("name");
    cell->showTool(name, rows[row].at("image"));
    cell->imageVw->setContentMode(ui::ContentMode::ScaleAspectFill);
    cell->imageVw->setClipsToBounds(true);
    cell->ringIcon(row == selectedRatio ? Color::whiteColor() : Color::white(0.2));
    cell->viewImageSuper->setBackgroundColor(Color::white(25.0 / 255));
    return cell;
}

// ---- Inner gap, corners and shadow

void VideoCollageViewController::sliderLayoutWidthValueChanged() {
    // Refits at the plain fill, since the gap changes each cell's size: zoom and offset set by
    // hand return to centred while the slider moves.
    for (size_t i = 0; i < arrayVideoURLs.size() && i < cellPlayback.size(); ++i) fitCell(i, false);
}

void VideoCollageViewController::sliderLayoutCornerValueChanged() { applyCorners(); }

void VideoCollageViewController::applyCorners() {
    double radius = sliderLayoutRadius ? sliderLayoutRadius->value() : 0;
    double shadow = sliderLayoutShadow ? sliderLayoutShadow->value() : 0;
    for (size_t i = 0; i < cellPlayback.size(); ++i) {
        auto container = cellContainer(i);
        if (!container) continue;
        container->setCornerRadius(radius);
        // At 0 the shadow is fully transparent; any value above 0 makes it opaque, and the value
        // sets how far it spreads.
        container->setShadow(ui::Shadow{Color::black(), shadow > 0 ? 1.0 : 0.0, {0, 0}, shadow});
        // Clipping is split between the two views: the container must not clip or its shadow would
        // be cut off, while the scroll view must clip or the content would show past the rounded
        // corners.
        container->setClipsToBounds(false);
        if (const auto& scroll = cellPlayback[i].scroll) {
            scroll->setCornerRadius(radius);
            scroll->setClipsToBounds(true);
        }
    }
}

std::optional<std::string> VideoCollageViewController::sliderStringForValue(ui::ValueTrackingSlider& slider,
                                                                          double value) {
    // The same data source serves the volume slider and the canvas sliders, so the volume slider
    // is told apart by its address.
    if (&slider == sliderAdjustVideoVolume.get()) return VideoCollageRules::volumeText(value);
    double reference = slider.defaultValue().value_or(slider.minimumValue());
    return AdjustPanelRows::popUpText(value, reference, slider.minimumValue(), slider.maximumValue());
}

// ---- A tap on a cell

void VideoCollageViewController::doubleTap(size_t index) {
    if (index >= cellPlayback.size()) return;
    AppDelegate::shared()->haptikFeedback();
    if (selectedView) {
        selectedView->setBorderColor(Color::black());
        selectedView->setBorderWidth(0);
        selectedView = nullptr;
    }
    // The selection is the cell's scroll view, not its container; selectedCellIndex goes up one
    // level to reach the tag.
    selectedView = cellPlayback[index].scroll;
    if (selectedView) {
        selectedView->setBorderColor(Color::black());
        selectedView->setBorderWidth(kCellBorder);
    }
    // An open filter panel stays and works on the tapped cell.
    if (filter && panels_.isShown(filter->viewFilter)) return filter->switchToSelectedCell();
    // Other panels are parked before the cell tools open, so two panels do not stand over the
    // bottom bar together.
    hideAllOption();
    showAdjustIsVideo(arrayVideoURLs[index]->isVideo());
}

}  // namespace velta
