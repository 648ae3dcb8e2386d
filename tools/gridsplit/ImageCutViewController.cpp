// The grid split editor: loading, appearing, the picture's fit, the menu
// and panels, the layout and colour choices, the preview, Done and Back.

#include "tools/gridsplit/ImageCutViewController.h"

#include <algorithm>
#include <cmath>

#include "app/AppDelegate.h"
#include "kit/BottomAlertViewController.h"
#include "kit/ColorPickerViewController.h"
#include "platform/foundation/Device.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/system/Application.h"
#include "platform/ui/Animation.h"
#include "platform/ui/FlowLayout.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenFactory.h"
#include "platform/ui/ViewRenderer.h"
#include "tools/gridsplit/GridTiles.h"
#include "tools/gridsplit/ImageCutDisplayViewController.h"
#include "tools/gridsplit/ImageCutInstructionViewController.h"
#include "tools/gridsplit/ImageCutShareViewController.h"

namespace velta {

// Lets the user place a picture inside a grid canvas, choose a layout and a colour, add text and
// stickers, and turn the canvas into one picture for cutting. viewDidLoad connects the lists and
// fills their data; viewWillAppear then sizes the canvas for the chosen layout and fits the
// picture into it. Choices end up in `selectedIndexLayout` and `selectedColor`, after which the
// lists that depend on them are reloaded. Preview and Done both draw the canvas through
// canvasSnapshot: Preview cuts it here, while Done passes it whole, with the layout, to the
// posting screen.
VELTA_REGISTER_SCREEN("Tools", "ImageCutViewController", ImageCutViewController);

using foundation::Size;
using graphics::Color;

namespace {

std::shared_ptr<EditFeatures> menuItem(const char* title, const char* icon) {
    auto item = std::make_shared<EditFeatures>();
    item->strEditFeatureTitle = title;
    item->strEditFeatureImage = icon;
    return item;
}

}  // namespace

std::shared_ptr<ImageCutViewController> ImageCutViewController::self() {
    return std::static_pointer_cast<ImageCutViewController>(shared_from_this());
}

// ---- Loading and appearing

void ImageCutViewController::viewDidLoad() {
    view()->layoutIfNeeded();
    auto me = self();
    auto source = std::static_pointer_cast<ui::CollectionViewDataSource>(me);
    auto delegate = std::static_pointer_cast<ui::CollectionViewDelegate>(me);
    // The lists get their data source before the setup steps, because those steps reload them and
    // a reload asks the source for counts and cells.
    for (const auto& list : {collectionVwGrid, cvBottom, collectionVwLayout, collectionVwBackgrounds}) {
        list->setDataSource(source);
        list->setDelegate(delegate);
    }
    setupView();
    setupBottom();
    setupLayout();
    setupBackground();
    viewTextSetup();
    viewStickerSetup();
    // The grid is reloaded last, when the layout and the colour have their starting values.
    collectionVwGrid->reloadData();
}

void ImageCutViewController::setupView() {
    // Opened by name without a picture (the walk program), it splits a plain one.
    if (!originalImage) originalImage = graphics::Image::filled(900, 900, Color::white(0.5));
    // The picture starts at its natural size, and the content size matches it. Fitting it to the
    // canvas is left to arrangeScrollView, which needs the canvas size.
    imageView = std::make_shared<ui::ImageView>(foundation::Rect{{0, 0}, originalImage->size()});
    imageView->setImage(originalImage);
    scroll->setContentSize(originalImage->size());
    scroll->addSubview(imageView);
    scroll->setDelegate(std::static_pointer_cast<ui::ScrollViewDelegate>(
        std::static_pointer_cast<ui::CollectionViewDelegate>(self())));
}

void ImageCutViewController::setupBottom() {
    // didSelectItem compares these titles to decide what to open, so a title changed here must be
    // changed there as well.
    array = {menuItem("Layout", "Canvas"), menuItem("Color", "Background"), menuItem("Text", "Text"),
             menuItem("Sticker", "Stickers")};
    cvBottom->reloadData();
}

void ImageCutViewController::setupLayout() {
    arrayLayout = ImageCutObject::allLayouts();
    // Counts in the order of allLayouts(): row 2 is the plain layout of three rows, with ratio 1.
    selectedIndexLayout = ImageCutObject::kDefaultLayout;
    collectionVwLayout->reloadData();
}

void ImageCutViewController::setupBackground() {
    // Item -1 matches no row, so no colour counts as chosen at the start.
    indexPathSelectedBackground = ui::IndexPath::forItem(-1, 0);
    arrayColors = AppDelegate::shared()->getAllColor();
    sliderBackgroundOpaacity->setMinimumValue(0);
    sliderBackgroundOpaacity->setMaximumValue(1);
    sliderBackgroundOpaacity->setValue(0.6);
    sliderBackgroundOpaacity->setDataSource(std::static_pointer_cast<ui::ValueTrackingSliderDataSource>(self()));
    // The default is the point sliderStringForValue measures from. With the default at 0, the
    // starting value of 0.6 reads as 60.
    sliderBackgroundOpaacity->setDefaultValue(sliderBackgroundOpaacity->minimumValue());
    selectedColor = Color::whiteColor().withAlpha(sliderBackgroundOpaacity->minimumValue());
    // The starting colour is white at the slider's current value, 0.6, so colour and slider agree
    // before the first touch.
    selectedColor = selectedColor.withAlpha(sliderBackgroundOpaacity->value());
    collectionVwBackgrounds->reloadData();
}

void ImageCutViewController::viewWillAppear(bool) {
    sys::Application::shared().setStatusBarHidden(true, true);
    // The order matters: the ratio is set first, the canvas is laid out with it, and the picture
    // is fitted last because the fit reads the scroll view's bounds. Each run puts the picture
    // back to the centred fill.
    if (auto layout = selectedLayout()) conMainViewRatio = layout->ratio;
    layoutCanvas();
    arrangeScrollView();
}

ImageCutObjectPtr ImageCutViewController::selectedLayout() const {
    // Gives null for an index past the end, which includes the time before setupLayout has filled
    // the table. Callers have to check.
    return selectedIndexLayout < arrayLayout.size() ? arrayLayout[selectedIndexLayout] : nullptr;
}

// ---- The picture's fit

void ImageCutViewController::arrangeScrollView() {
    if (!originalImage || !scroll) return;
    const Size picture = originalImage->size();
    const Size frame = scroll->bounds().size;
    // Written as a negated comparison so that NaN is turned away along with zero and negative
    // sizes, before the divisions below.
    if (!(picture.width > 0) || !(picture.height > 0)) return;
    scroll->setMinimumZoomScale(0.05);
    scroll->setMaximumZoomScale(3);
    // The larger of the two ratios makes the picture cover the canvas. A 900 x 600 picture in a
    // 300 x 300 frame gives 0.33 and 0.5; 0.5 shows it at 450 x 300, while 0.33 would leave empty
    // bands.
    scroll->setZoomScale(std::max(frame.width / picture.width, frame.height / picture.height));
    // The content size is read after zooming, since the zoom changes it. In the same example the
    // offset is (450 - 300) / 2 = 75 across and 0 down, so the middle shows; the max keeps a
    // smaller picture from getting a negative offset.
    const Size content = scroll->contentSize();
    scroll->setContentOffset({std::max(0.0, (content.width - frame.width) * 0.5),
                              std::max(0.0, (content.height - frame.height) * 0.5)});
}

std::shared_ptr<ui::View> ImageCutViewController::viewForZooming(ui::ScrollView& scrollView) {
    // This object is also the delegate of the lists, so other scroll views are turned away. The
    // first subview is the one that scales, so the picture has to stay first in `scroll`.
    if (&scrollView != scroll.get() || scrollView.subviews().empty()) return nullptr;
    return scrollView.subviews().front();
}

// A picture zoomed out below the canvas may be moved anywhere inside it.
void ImageCutViewController::scrollViewDidZoom(ui::ScrollView& scrollView) {
    if (&scrollView != scroll.get()) return;
    const Size frame = scrollView.frame().size;
    const Size content = scrollView.contentSize();
    // The full difference goes on both sides, not half of it. A picture 200 wide in a 300 wide
    // frame gets 100 left and right, so it can slide from one edge to the other; once it covers
    // the frame the inset is 0.
    const double sides = content.width < frame.width ? frame.width - content.width : 0;
    const double ends = content.height < frame.height ? frame.height - content.height : 0;
    scrollView.setContentInset({ends, sides, ends, sides});
}

// ---- Panels

void ImageCutViewController::showLayout() {
    // Closes whatever is open first, so that two panels don't overlap and no layer stays selected
    // underneath.
    hideAllOption();
    panels_.show(viewLayout, viewBottom, kPanelAnimation);
}

void ImageCutViewController::hideLayout() {
    // Without this check a call with the panel already closed would start the hiding animation
    // again.
    if (panels_.isShown(viewLayout)) panels_.hide(viewBottom, viewLayout, kPanelAnimation);
}

void ImageCutViewController::showBackground() {
    hideAllOption();
    panels_.show(viewBackground, viewBottom, kPanelAnimation);
}

void ImageCutViewController::hideBackground() {
    if (panels_.isShown(viewBackground)) panels_.hide(viewBottom, viewBackground, kPanelAnimation);
}

// Ends a text or sticker selection (its handles hide) and closes every
// panel at once.
void ImageCutViewController::hideAllOption() {
    // Remembered before the pointers are cleared, because the decision further down needs to know
    // whether anything was selected.
    const bool selection = selectedText || selectedSticker;
    hideLayerHandles();
    selectedText = nullptr;
    selectedSticker = nullptr;
    // Run on its own line and not inside the condition: `||` would skip parkAll whenever a
    // selection existed, and the panels would stay open.
    const bool parked = !panels_.parkAll().empty();
    // With no selection ended and no panel closed, the bottom menu is left alone.
    if (!selection && !parked) return;
    // Puts the menu back in its resting place at full strength, without animation, so the next
    // panel starts from a known state.
    viewBottom->setTransform(foundation::AffineTransform::identity());
    viewBottom->setAlpha(1);
    setLayerBarHidden(false);
    view()->layoutIfNeeded();
}

void ImageCutViewController::textClicked() { addTextAndShowTextOption(); }

void ImageCutViewController::stickerClicked() { showStickerPicker(); }

// ---- Layout and colour

void ImageCutViewController::selectLayout(size_t row) {
    // A row outside the table changes nothing.
    if (row >= arrayLayout.size()) return;
    selectedIndexLayout = row;
    collectionVwLayout->reloadData();
    // The line count changes at once, while the new ratio takes effect on the canvas inside the
    // animation.
    gridView->numberOfLine = arrayLayout[row]->numberOfLine;
    conMainViewRatio = arrayLayout[row]->ratio;
    std::weak_ptr<ImageCutViewController> weak = self();
    // The grid is reloaded when the animation ends, because sizeForItem takes the tile side from
    // the canvas width, which is final by then. The picture is fitted again right after the
    // canvas, as its frame has changed.
    ui::animate(
        kLayoutAnimation,
        [weak] {
            if (auto me = weak.lock()) {
                me->layoutCanvas();
                me->arrangeScrollView();
            }
        },
        [weak](bool) {
            if (auto me = weak.lock()) me->collectionVwGrid->reloadData();
        });
}

void ImageCutViewController::selectBackground(size_t row) {
    // Row 0 opens the colour picker, and the chosen colour comes back through colorPicked. The
    // later rows are the fixed colours, shifted by one: row 3 is `arrayColors[2]`.
    if (row == 0) {
        ColorPickerViewController::showColorPicker(std::static_pointer_cast<ColorPickerDelegate>(self()), 0,
                                                   AppDelegate::shared()->tabBarController);
        return;
    }
    // Row 0 has already returned, so `row - 1` can't wrap round.
    if (row - 1 >= arrayColors.size()) return;
    // Stores the row in the list, not the index into `arrayColors`.
    indexPathSelectedBackground = ui::IndexPath::forItem(int(row), 0);
    selectedColor = arrayColors[row - 1].withAlpha(sliderBackgroundOpaacity->value());
    collectionVwBackgrounds->reloadData();
    collectionVwGrid->reloadData();
}

void ImageCutViewController::colorPicked(const Color& color, ColorPickerViewController& picker) {
    // A picker opened for another purpose reports to the same method; its colour must not change
    // the tiles.
    if (picker.usedFor != 0) return;
    selectedColor = color.withAlpha(sliderBackgroundOpaacity->value());
    collectionVwBackgrounds->reloadData();
    collectionVwGrid->reloadData();
}

void ImageCutViewController::sliderBackgroundOpacityChanged(double value) {
    // Replaces the alpha and keeps the colour, so moving the slider needs no record of which
    // swatch was chosen.
    selectedColor = selectedColor.withAlpha(value);
    collectionVwGrid->reloadData();
}

// From the default (the minimum here) to the far end: 0 to 100.
std::optional<std::string> ImageCutViewController::sliderStringForValue(ui::ValueTrackingSlider& slider,
                                                                        double value) {
    // Measures the distance from the default as a percentage of the way to the end on that side.
    // With a default of 0 on a range of 0 to 1, 0.25 gives "25".
    const double base = slider.defaultValue().value_or(slider.minimumValue());
    const double bound = value < base ? slider.minimumValue() : slider.maximumValue();
    const double span = bound - base;
    char text[32];
    // A span of zero, when the default sits on the end being measured to, gives 0 instead of a
    // division by zero.
    std::snprintf(text, sizeof text, "%.0f", span == 0 ? 0.0 : std::fabs(value - base) / span * 100);
    return std::string(text);
}

// ---- Lists

int ImageCutViewController::numberOfItems(ui::CollectionView& view, int) {
    // The text and sticker strips are asked first; an empty answer means the list is one of the
    // editor's own.
    if (auto count = layerStripCount(view)) return *count;
    if (&view == collectionVwGrid.get()) return kGridCells;
    if (&view == cvBottom.get()) return int(array.size());
    if (&view == collectionVwLayout.get()) return int(arrayLayout.size());
    // One more than the colours, for the picker in row 0. selectBackground undoes this shift.
    if (&view == collectionVwBackgrounds.get()) return int(arrayColors.size()) + 1;
    return 0;
}

std::shared_ptr<ui::CollectionViewCell> ImageCutViewController::cellForItem(ui::CollectionView& view,
                                                                           ui::IndexPath path) {
    if (&view == collectionVwGrid.get()) return gridCell(view, path);
    if (&view == cvBottom.get()) return menuCell(view, path);
    if (&view == collectionVwLayout.get()) return layoutCell(view, path);
    if (&view == collectionVwBackgrounds.get()) return colourCell(view, path);
    if (&view == collectionVwStickerCategory.get() || &view == collectionVwSticker.get())
        return stickerStripCell(view, path);
    // A list that matched none of the checks above is treated as a text strip, so a new list needs
    // its own line before this one.
    return textStripCell(view, path);
}

void ImageCutViewController::didSelectItem(ui::CollectionView& view, ui::IndexPath path) {
    // The layer strips get the tap first and may use it up. A negative item is dropped before the
    // cast to an unsigned row.
    if (layerStripSelect(view, path) || path.item < 0) return;
    const size_t row = size_t(path.item);
    if (&view == collectionVwLayout.get()) return selectLayout(row);
    if (&view == collectionVwBackgrounds.get()) return selectBackground(row);
    if (&view != cvBottom.get() || row >= array.size()) return;
    // An item without a title becomes an empty string, which matches none of the entries.
    const std::string title = array[row]->strEditFeatureTitle.value_or("");
    if (title == "Layout") showLayout();
    else if (title == "Color") showBackground();
    else if (title == "Text") textClicked();
    else if (title == "Sticker") stickerClicked();
}

std::optional<Size> ImageCutViewController::sizeForItem(ui::CollectionView& view, ui::CollectionViewLayout&,
                                                        ui::IndexPath path) {
    // Sticker strips are asked before the general strip check, so a strip with a sticker size
    // never gets the text size.
    if (auto size = stickerStripItemSize(view)) return size;
    if (layerStripCount(view)) return textStripItemSize(view, path);
    if (&view == collectionVwGrid.get()) {
        // Three tiles share the canvas's present width, 120 each at 360, so the grid must be
        // reloaded after the canvas changes size.
        const double side = viewMain->bounds().width() / 3;
        return Size{side, side};
    }
    if (&view == collectionVwBackgrounds.get()) return Size{50, 70};
    return Size{kMenuCellWidth, kMenuCellHeight};
}

// The bottom menu is centred.
std::optional<foundation::EdgeInsets> ImageCutViewController::insetForSection(ui::CollectionView& view,
                                                                             ui::CollectionViewLayout& layout, int) {
    if (&view == collectionVwGrid.get()) return foundation::EdgeInsets{};
    // No answer leaves other lists with the inset of their own layout.
    if (&view != cvBottom.get() && &view != collectionVwKeyboardMenu.get()) return std::nullopt;
    auto* flow = dynamic_cast<ui::FlowLayout*>(&layout);
    const double spacing = flow ? flow->minimumLineSpacing() : 0;
    const double n = double(numberOfItems(view, 0));
    // n cells have n - 1 gaps, and half of the remaining width goes on each side. If a cell were
    // 60 wide and the spacing 10, four would take 270 of 375 and leave 52.5 a side. A row wider
    // than the view would give a negative inset, so the spacing is the least it can be.
    const double side = std::max(spacing, (view.bounds().width() - kMenuCellWidth * n - spacing * (n - 1)) / 2);
    return foundation::EdgeInsets{0, side, 0, side};
}

// ---- Snapshot, preview, Done, Back

graphics::ImagePtr ImageCutViewController::createSnapShotImagesFromView(const ui::View& view, double scale) {
    return ui::snapshot(view, scale);
}

graphics::ImagePtr ImageCutViewController::canvasSnapshot() {
    // A colour or layout chosen a moment ago is in the picture.
    collectionVwGrid->layoutIfNeeded();
    // The grid lines would otherwise be drawn into the tiles. The view is shown again below, so a
    // return added between the two calls would leave the lines hidden.
    gridView->setHidden(true);
    // The tiles keep the photo's own resolution, not the screen's.
    const int pictureWidth = originalImage ? originalImage->orientedPixelWidth() : 0;
    // The picture's pixel width and its width on screen together tell how dense it is: 3000 pixels
    // shown 500 points wide is 6 pixels a point. The frame is used because it includes the zoom.
    const double scale = GridTiles::snapshotScale(viewMain->bounds().size, pictureWidth, imageView->frame().width(),
                                                  foundation::Device::current().scale, graphics::kMaxPicturePixels);
    auto picture = createSnapShotImagesFromView(*viewMain, scale);
    gridView->setHidden(false);
    return picture;
}

std::vector<graphics::ImagePtr> ImageCutViewController::getImages(const graphics::ImagePtr& picture) const {
    auto layout = selectedLayout();
    // Without a picture or a layout the result is an empty list, which the preview is then given.
    if (!picture || !layout) return {};
    return GridTiles::cut(*picture, layout->ratio);
}

void ImageCutViewController::previewClicked() {
    auto preview = std::dynamic_pointer_cast<ImageCutDisplayViewController>(
        ui::ScreenFactory::instantiate(ImageCutDisplayViewController::kStoryboard,
                                       ImageCutDisplayViewController::kIdentifier));
    if (!preview) return;
    // The tiles go in as cut, in grid order; the posting screen is the one that reverses them.
    preview->setArray(getImages(canvasSnapshot()));
    present(preview, true);
}

void ImageCutViewController::instructionClicked() {
    auto screen = ui::ScreenFactory::instantiate(ImageCutInstructionViewController::kStoryboard,
                                                 ImageCutInstructionViewController::kIdentifier);
    if (screen) present(screen, true);
}

void ImageCutViewController::doneClicked() {
    // Comes before the snapshot, so the handles of a selected text or sticker are hidden when the
    // canvas is drawn.
    hideAllOption();
    AppDelegate::shared()->haptikFeedback();
    auto snapshot = canvasSnapshot();
    auto posting = std::dynamic_pointer_cast<ImageCutShareViewController>(
        ui::ScreenFactory::instantiate(ImageCutShareViewController::kStoryboard,
                                       ImageCutShareViewController::kIdentifier));
    auto* nav = navigationController();
    // If any of the three is missing, the editor stays open and nothing is pushed.
    if (!posting || !nav || !snapshot) return;
    // Both are set before the push, because the posting screen reads them when it loads. It gets
    // the whole snapshot and cuts it with this layout's ratio.
    posting->originalImage = snapshot;
    posting->imagCutObject = selectedLayout();
    nav->pushViewController(posting, true);
}

void ImageCutViewController::backClicked() {
    std::weak_ptr<ImageCutViewController> weak = self();
    auto yes = std::make_shared<BottomAction>();
    yes->strTitle = "Yes";
    // Yes leaves by one screen. The weak pointer keeps an open question from holding the editor
    // and its picture in memory.
    yes->myBlock = [weak](const std::string&) {
        if (auto me = weak.lock())
            if (auto* nav = me->navigationController()) nav->popViewController(true);
    };
    auto no = std::make_shared<BottomAction>();
    no->strTitle = "No";
    BottomAlertViewController::showAlertWithButtons({yes, no}, std::string(kLeaveQuestion), std::nullopt, self());
}

}  // namespace velta
