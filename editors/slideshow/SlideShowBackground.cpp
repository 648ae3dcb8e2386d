// The background behind every fitted slide: a plain colour from the
// palette or the colour sheet, or a tiled pattern of a background pack
// (Documents/BORDER/<pack>/Thumb/<k>.png shown, Main/<k>.png laid, k from
// 1) at the pattern-size slider's scale. Each slide's scroll view takes it
// when its cell is configured; the shown slide is repainted at once. A
// pattern picture that cannot be read leaves the background as it was.

#include <algorithm>

#include "app/AppDelegate.h"
#include "editors/slideshow/SlideShowViewController.h"
#include "kit/BackgroundCategories.h"
#include "kit/ColorPickerDelegate.h"
#include "kit/ColorPickerViewController.h"
#include "kit/EditorStrip.h"
#include "kit/FilterCollectionViewCell.h"
#include "kit/PackCategoryCells.h"
#include "kit/StoreMatirialDownloadView.h"

namespace velta {

namespace {

using foundation::Rect;
using graphics::Color;

// Fits the lowest views exactly: the slider row at 176 + 40 and the download view at 94 + 122 both
// end at 216.
constexpr double kBackgroundPanelHeight = 216;
constexpr double kSizeMinimum = 0.5, kSizeMaximum = 6, kSizeStart = 2;
// The row of the colour category, used as the first selection and as the fallback when the shown
// category disappears from a refreshed list.
constexpr size_t kColourCategory = 0;

const BackgroundCategories& backgroundCategories() {
    // Built on first use and shared by every slideshow editor from then on; it holds no per-editor
    // state, which is why the category list and selection are passed in.
    static const BackgroundCategories list({BackgroundCategories::kColor});
    return list;
}

// Joins the app's default and additional packs into a new list at each call, so changes to them
// show up the next time the panel opens. A missing additional list counts as empty.
PackCategoryStrip::List freshBackgroundCategories() {
    auto app = AppDelegate::shared();
    return backgroundCategories().build(app->arrayDefaultBorder, app->arrBorders.value_or(PackCategoryStrip::List{}));
}

// The colour sheet's answer for the slides' background (usedFor 0).
class SlideColourAnswer : public ColorPickerDelegate {
public:
    explicit SlideColourAnswer(std::weak_ptr<SlideShowViewController> editor) : editor_(std::move(editor)) {}
    void colorPicked(const Color& colour, ColorPickerViewController& sheet) override {
        // Answers from a sheet opened for another use are ignored, as are those that come after
        // the editor has gone.
        if (auto me = editor_.lock(); me && sheet.usedFor == 0) me->backgroundColourPicked(colour);
    }

private:
    std::weak_ptr<SlideShowViewController> editor_;
};

}  // namespace

void SlideShowViewController::buildBackgroundPanel() {
    // Stacks the category strip at 44 to 94, the item strip at 100 to 170 and the slider at 176 to
    // 216. Only builds the views; their data follows in viewBackgroundSetup.
    viewBackground = buildPanel(kBackgroundPanelHeight, "Background panel", &SlideShowViewController::doneBackgroundClick);
    const double width = viewBackground->bounds().width();
    collectionVwBackgroundCategory = makeEditorStrip({0, 44, width, 50}, {90, 50});
    collectionVwBackgroundCategory->registerCellClass<FilterCollectionViewCell>("backgroundCategoryCell");
    collectionVwBackgrounds = makeEditorStrip({0, 100, width, 70}, {50, 70});
    collectionVwBackgrounds->registerCellClass<FilterCollectionViewCell>("filterCell");
    viewBackgroundSize = std::make_shared<ui::View>(Rect{0, 176, width, 40});
    sliderBackgroundSize = std::make_shared<ui::ValueTrackingSlider>(Rect{30, 0, width - 60, 40});
    sliderBackgroundSize->setAccessibilityLabel("Pattern Size");
    sliderBackgroundSize->setContinuous(true);
    sliderBackgroundSize->setMinimumValue(kSizeMinimum);
    sliderBackgroundSize->setMaximumValue(kSizeMaximum);
    sliderBackgroundSize->setValue(kSizeStart);
    viewBackgroundSize->addSubview(sliderBackgroundSize);
    // Spans 94 to 216, so while shown it covers both the item strip and the slider.
    btnBackgroundDownload = std::make_shared<StoreMatirialDownloadView>(Rect{0, 94, width, 122});
    btnBackgroundDownload->useCompactLayout();
    btnBackgroundDownload->setHidden(true);
    std::weak_ptr<SlideShowViewController> weak = self();
    sliderBackgroundSize->onValueChange = [weak](double, ui::TouchPhase) {
        if (auto me = weak.lock()) me->sliderBackgroundSizeChanged();
    };
    // The download view comes last so that it lies above the views it has to cover.
    for (const ui::ViewPtr& v : {ui::ViewPtr(collectionVwBackgroundCategory), ui::ViewPtr(collectionVwBackgrounds),
                                 viewBackgroundSize, ui::ViewPtr(btnBackgroundDownload)})
        viewBackground->addSubview(v);
}

void SlideShowViewController::viewBackgroundSetup() {
    // Works on the views made by buildBackgroundPanel, so that has to run first.
    btnBackgroundDownload->setDelegate(filterDownloadAnswer_);
    arrayBackgroundCategory = freshBackgroundCategories();
    selectedBackgroundCategory = kColourCategory;
    indexPathSelectedBackground.reset();
    sliderBackgroundSize->setDefaultValue(sliderBackgroundSize->minimumValue());
    sliderBackgroundSize->setDataSource(std::static_pointer_cast<ui::ValueTrackingSliderDataSource>(self()));
    viewBackgroundSize->setHidden(true);
}

void SlideShowViewController::showBackgroundOption() {
    // The selection stores its category as a position, which a refreshed list may shift, so the
    // category's name is noted before the list is replaced. A pack that moves from place 3 to 4
    // then has its section set to 4 with the row kept; if the pack is gone, the mark is cleared
    // but the slides keep their background.
    std::string chosen = indexPathSelectedBackground
                             ? PackCategoryStrip::nameAt(arrayBackgroundCategory, size_t(indexPathSelectedBackground->section))
                             : std::string();
    auto places = PackCategoryStrip::replace(arrayBackgroundCategory, freshBackgroundCategories(),
                                             selectedBackgroundCategory, selectedBackgroundCategory, kColourCategory);
    selectedBackgroundCategory = places.shown;
    if (indexPathSelectedBackground) {
        auto again = PackCategoryStrip::position(arrayBackgroundCategory, chosen);
        if (again) indexPathSelectedBackground->section = int(*again);
        else indexPathSelectedBackground.reset();
    }
    adopt(collectionVwBackgroundCategory);
    adopt(collectionVwBackgrounds);
    // Selecting the category again, even when it has not changed, reloads both strips and brings
    // the download view and the slider up to date.
    selectBackgroundCategory(selectedBackgroundCategory);
    changeTitleTo("Background");
    showTitleButtons(false);
    panels_.show(viewBackground, viewEdit, kPanelAnimation);
}

void SlideShowViewController::doneBackgroundClick() {
    showTitleButtons(true);
    cv->setUserInteractionEnabled(false);
    changeTitleTo("Edit");
    panels_.hide(viewEdit, viewBackground, kPanelAnimation);
}

void SlideShowViewController::selectBackgroundCategory(size_t row) {
    if (row >= arrayBackgroundCategory.size() || !arrayBackgroundCategory[row]) return;
    // Hidden before the store branch returns, so that the download view of an earlier category
    // does not linger.
    btnBackgroundDownload->setHidden(true);
    const std::string name = PackCategoryStrip::nameAt(arrayBackgroundCategory, row);
    // The store tile is a door and not a category: it returns before the selection changes, so the
    // strip keeps showing the category it had.
    if (name == PackCategoryStrip::kStore) return goToStoreBorder();
    selectedBackgroundCategory = row;
    // Progress below 1 means the pack has not fully arrived, so its items are covered by the
    // download view.
    if (arrayBackgroundCategory[row]->progress < 1) {
        btnBackgroundDownload->setSticker(arrayBackgroundCategory[row]);
        btnBackgroundDownload->setHidden(false);
    }
    collectionVwBackgrounds->setContentOffset({0, 0});
    collectionVwBackgroundCategory->reloadData();
    collectionVwBackgrounds->reloadData();
    // Follows the pattern now on the slides, not the category being browsed: with a pattern laid,
    // the slider stays while the user looks through the colours.
    viewBackgroundSize->setHidden(!patternImage);
}

void SlideShowViewController::selectBackgroundItem(size_t row) {
    // The strip's own count bounds the row, so a tap that arrives after the list has shrunk is
    // dropped before any item is looked up.
    auto count = backgroundStripCount(*collectionVwBackgrounds);
    if (!count || row >= size_t(*count)) return;
    const auto& category = arrayBackgroundCategory[selectedBackgroundCategory];
    if (PackCategoryStrip::nameAt(arrayBackgroundCategory, selectedBackgroundCategory) == BackgroundCategories::kColor) {
        indexPathSelectedBackground = ui::IndexPath{int(selectedBackgroundCategory), int(row)};
        // Row 0 opens the colour sheet and the palette follows from row 1, so row 3 picks palette
        // entry 2. The sheet answers later through SlideColourAnswer.
        if (row == 0) {
            ColorPickerViewController::showColorPicker(std::make_shared<SlideColourAnswer>(self()), 0);
        } else {
            auto palette = AppDelegate::shared()->getAllColor();
            if (row - 1 < palette.size()) backgroundColourPicked(palette[row - 1]);
        }
    } else if (backgroundCategories().isPack(*category)) {
        auto pattern = PackCategoryCells::decoded(backgroundCategories().patternFile(*category, row));
        if (!pattern) return;  // an unreadable pattern changes nothing
        indexPathSelectedBackground = ui::IndexPath{int(selectedBackgroundCategory), int(row)};
        patternImage = pattern;
        paintShownSlide();
    }
    collectionVwBackgrounds->reloadData();
    // Opening the colour sheet changes no background yet, so with a pattern laid the slider stays
    // until a colour really is picked.
    viewBackgroundSize->setHidden(!patternImage);
}

void SlideShowViewController::backgroundColourPicked(const Color& colour) {
    // The pattern has to go before the repaint, or patternTile would lay it over the new colour.
    patternImage = nullptr;
    bgColor = colour;
    paintShownSlide();
    viewBackgroundSize->setHidden(true);
}

// The slider reports continuously, so the shown slide is repainted, with a newly scaled tile, at
// each step of a drag.
void SlideShowViewController::sliderBackgroundSizeChanged() { paintShownSlide(); }

graphics::ImagePtr SlideShowViewController::patternTile() const {
    if (!patternImage) return nullptr;
    // Scales a copy, so the chosen pattern keeps its own scale. A larger scale means fewer points
    // per pixel: a picture 200 pixels wide repeats every 100 points at 2 and every 400 at 0.5.
    auto tile = patternImage->copy();
    tile->setScale(sliderBackgroundSize->value());
    return tile;
}

void SlideShowViewController::paintBackground(ui::ScrollView& scroll) const {
    // Colour and pattern are both set each time, because the scroll view may still carry an
    // earlier choice. With a plain colour the tile is null.
    scroll.setBackgroundColor(bgColor);
    scroll.setBackgroundPattern(patternTile());
}

void SlideShowViewController::paintShownSlide() {
    // Without a current slide there is nothing to repaint; the choice is kept in bgColor and
    // patternImage for the cells configured later.
    if (auto scroll = getCurrentScrollView()) paintBackground(*scroll);
}

// ---- Strips

std::optional<int> SlideShowViewController::backgroundStripCount(ui::CollectionView& view) {
    // The strips are told apart by address. No value means the view is neither of them, which the
    // caller can tell from a strip that is merely empty.
    if (&view == collectionVwBackgroundCategory.get()) return int(arrayBackgroundCategory.size());
    if (&view != collectionVwBackgrounds.get()) return std::nullopt;
    return int(backgroundCategories().shownItemCount(arrayBackgroundCategory, selectedBackgroundCategory,
                                                     AppDelegate::shared()->getAllColor().size()));
}

std::shared_ptr<ui::CollectionViewCell> SlideShowViewController::backgroundStripCell(ui::CollectionView& view,
                                                                                    ui::IndexPath path) {
    if (&view == collectionVwBackgroundCategory.get())
        return backgroundCategories().categoryCell(view, path, arrayBackgroundCategory, selectedBackgroundCategory);
    // Null says the view is not a background strip, in step with the empty answer of
    // backgroundStripCount.
    if (&view != collectionVwBackgrounds.get()) return nullptr;
    return backgroundCategories().itemCell(view, path, arrayBackgroundCategory, selectedBackgroundCategory,
                                           indexPathSelectedBackground, AppDelegate::shared()->getAllColor());
}

bool SlideShowViewController::backgroundStripSelect(ui::CollectionView& view, size_t row) {
    // The result says whether the tap belonged to one of these strips, not whether it changed
    // anything: an out-of-range row still gives true.
    if (&view == collectionVwBackgroundCategory.get()) selectBackgroundCategory(row);
    else if (&view == collectionVwBackgrounds.get()) selectBackgroundItem(row);
    else return false;
    return true;
}

}  // namespace velta
