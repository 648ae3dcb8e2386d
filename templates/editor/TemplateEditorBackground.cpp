// The template editor's background: the canvas behind the components
// takes a plain colour or a pattern picture from a background pack, tiled
// at the size slider's scale (a larger value, smaller tiles: a tile is the
// picture's pixel size / value points).
//
// Kinds, as tabs: "COLOR" (row 0 the colour sheet, row n palette colour
// n - 1), the built-in background packs, the catalogue's installed packs,
// its other packs and "STORE", in PackCategoryStrip's order. Item k of a pack
// shows BORDER/<pack>/Thumb/<k+1>.png and lays Main/<k+1>.png. A pack that
// is not installed shows no items and the download offer.
//
// The draft records what the canvas shows: the pattern
// "/<pack>/Main/<k+1>.png" with the slider's value (type 1) while a pattern
// is laid, else the canvas colour (type 0), and always the colour under
// the pattern; browsing a kind without
// choosing an item changes neither. A draft whose pattern pack or picture
// is gone reopens on "COLOR" with the template's own colour.

#include <algorithm>
#include <cmath>

#include "app/AppDelegate.h"
#include "editors/photo/PhotoBackgroundCategories.h"
#include "kit/PackCategoryCells.h"
#include "kit/PackCategoryStrip.h"
#include "kit/ColorPickerDelegate.h"
#include "kit/ColorPickerViewController.h"
#include "kit/FilterCollectionViewCell.h"
#include "kit/LayerTools.h"
#include "kit/StoreMatirialDownloadView.h"
#include "model/TemplateEditor.h"
#include "platform/foundation/Log.h"
#include "templates/editor/TemplateEditorViewController.h"

namespace velta {

namespace {

using foundation::Rect;
using graphics::Color;
using Categories = PhotoBackgroundCategories;

constexpr double kSizeMin = 1, kSizeMax = 6, kSizeStart = 3;

// The colour sheet's answer for the canvas colour (usedFor 0). The sheet
// holds it; it reaches the editor weakly.
class CanvasColorAnswer : public ColorPickerDelegate {
public:
    explicit CanvasColorAnswer(std::weak_ptr<TemplateEditorViewController> editor) : editor_(std::move(editor)) {}
    void colorPicked(const Color& color, ColorPickerViewController& sheet) override {
        if (sheet.usedFor != 0) return;
        if (auto editor = editor_.lock()) editor->setCanvasColor(color);
    }

private:
    std::weak_ptr<TemplateEditorViewController> editor_;
};

}  // namespace

// ---- Building: Cancel, the size slider and Done over the kind tabs and
// the item strip; the download offer over the strip.

void TemplateEditorViewController::buildBackgroundPanel() {
    double width = viewBackground->bounds().width();
    btnDoneBackground = std::dynamic_pointer_cast<ui::Button>(viewBackground->viewWithTag(kPanelDoneTag));
    btnCancelBackground = std::make_shared<ui::Button>(Rect{8, 0, 64, 44});
    btnCancelBackground->setTitle("Cancel");
    btnCancelBackground->setTitleColor(Color::whiteColor());
    btnCancelBackground->setAccessibilityLabel("Cancel");
    viewBackgroundSize = std::make_shared<ui::View>(Rect{80, 2, width - 160, 40});
    sliderBackgroundSize = layertools::rangeSlider({0, 0, width - 160, 40}, "Pattern Size", kSizeMin, kSizeMax);
    sliderBackgroundSize->setValue(kSizeStart);
    viewBackgroundSize->addSubview(sliderBackgroundSize);
    viewBackgroundSize->setHidden(true);
    // No blurred backdrop is offered here: its slider stays hidden.
    sliderBackgroundBlur = layertools::rangeSlider({80, 2, width - 160, 40}, "Background Blur", 0, 60);
    sliderBackgroundBlur->setHidden(true);
    collectionVwBackgroundCategory = makeStrip({0, 46, width, 50}, {90, 50});
    collectionVwBackgroundCategory->registerCellClass<FilterCollectionViewCell>("backgroundCategoryCell");
    collectionVwBackgrounds = makeStrip({0, 104, width, 70}, {50, 70});
    collectionVwBackgrounds->registerCellClass<FilterCollectionViewCell>("filterCell");
    btnBackgroundDownload = std::make_shared<StoreMatirialDownloadView>(Rect{0, 98, width, 118});
    btnBackgroundDownload->useCompactLayout();
    btnBackgroundDownload->setHidden(true);
    for (const ui::ViewPtr& v : {ui::ViewPtr(btnCancelBackground), viewBackgroundSize, ui::ViewPtr(sliderBackgroundBlur),
                                 ui::ViewPtr(collectionVwBackgroundCategory), ui::ViewPtr(collectionVwBackgrounds),
                                 ui::ViewPtr(btnBackgroundDownload)})
        viewBackground->addSubview(v);
    if (btnDoneBackground) {
        btnDoneBackground->removeAllTargets();
        onTap(btnDoneBackground, &TemplateEditorViewController::doneBackgroundClick);
    }
    onTap(btnCancelBackground, &TemplateEditorViewController::doneBackgroundClick);
    std::weak_ptr<TemplateEditorViewController> weak = self();
    sliderBackgroundSize->onValueChange = [weak](double, ui::TouchPhase) {
        if (auto me = weak.lock()) me->sliderBackgroundSizeChanged();
    };
}

// ---- Set-up, while the screen loads; a draft's background comes back
// after setupView has built the canvas (restoreDraftBackground).

void TemplateEditorViewController::viewBackgroundSetup() {
    btnBackgroundDownload->setDelegate(std::static_pointer_cast<StoreMatirialDownloadDelegate>(self()));
    auto app = AppDelegate::shared();
    arrayBackgroundCategory =
        PackCategoryStrip::build({Categories::kColor}, app->arrayDefaultBorder, app->arrBorders.value_or(PackList{}), 3);
    selectedBackgroundCategory = 0;
    indexPathSelectedBackground = {0, -1};
    patternImage = nullptr;
    parkPanel(viewBackground);
    for (const auto& button : {btnDoneBackground, btnCancelBackground})
        if (button) button->setTitleFont(graphics::Font("CircularStd-Book", 17));
    auto source = std::static_pointer_cast<ui::ValueTrackingSliderDataSource>(self());
    for (const auto& slider : {sliderBackgroundBlur, sliderBackgroundSize}) {
        slider->setDataSource(source);
        slider->setDefaultValue(slider->minimumValue());
    }
    if (templete) viewTemplate->setBackgroundColor(templete->backgroundColor.value_or(Color::whiteColor()));
}

void TemplateEditorViewController::restoreDraftBackground() {
    const auto& record = *draft->draftTemplate;
    if (record.backgroundType == 0) {
        selectedBackgroundCategory = 0;
        setCanvasColor(record.backgroundColor.value_or(viewTemplate->backgroundColor().value_or(Color::whiteColor())));
        return;
    }
    if (record.backgroundType != 1) return;
    if (std::isfinite(record.backgroundIntensity) && record.backgroundIntensity > 0)
        sliderBackgroundSize->setValue(record.backgroundIntensity);
    std::string path = record.strPatternImagePath.value_or("");
    auto item = PackCategoryStrip::parseDraftPath(path);
    auto kind = item ? PackCategoryStrip::position(arrayBackgroundCategory, item->pack) : std::nullopt;
    auto pattern = kind && item->number > 0 ? PackCategoryCells::decoded(PackCategoryStrip::draftFile(Categories::kFolder, path))
                                            : nullptr;
    if (!pattern) {
        // The pack was removed or its picture is unreadable: the template's
        // own colour, on the "COLOR" tab.
        foundation::logLine("template editor: the draft's pattern " + path + " is not installed; the template colour shows");
        selectedBackgroundCategory = 0;
        indexPathSelectedBackground = {0, -1};
        setCanvasColor(templete && templete->backgroundColor ? *templete->backgroundColor : Color::whiteColor());
        return;
    }
    selectedBackgroundCategory = *kind;
    indexPathSelectedBackground = {int(*kind), int(item->number - 1)};
    patternImage = pattern;
    showPattern();
    viewBackgroundSize->setHidden(false);
}

void TemplateEditorViewController::fillBackgroundDraft(TemplateEditor& record) const {
    // The colour under any pattern: a reopened draft's template takes it,
    // so the "Background" tool stays and a lost pattern falls back to it.
    record.backgroundColor = viewTemplate->backgroundColor();
    size_t section = size_t(std::max(0, indexPathSelectedBackground.section));
    bool laid = patternImage && indexPathSelectedBackground.item >= 0 && section < arrayBackgroundCategory.size() &&
                arrayBackgroundCategory[section] && Categories::isPack(*arrayBackgroundCategory[section]);
    if (laid) {
        record.backgroundType = 1;
        record.backgroundIntensity = sliderBackgroundSize->value();
        record.strPatternImagePath = Categories::draftPath(*arrayBackgroundCategory[section]->strName,
                                                           size_t(indexPathSelectedBackground.item));
    } else {
        record.backgroundType = 0;
        record.strPatternImagePath.reset();
    }
}

// ---- The panel

void TemplateEditorViewController::showBackgroundOption() {
    auto app = AppDelegate::shared();
    auto places = PackCategoryStrip::replace(
        arrayBackgroundCategory,
        PackCategoryStrip::build({Categories::kColor}, app->arrayDefaultBorder, app->arrBorders.value_or(PackList{}), 3),
        selectedBackgroundCategory, size_t(std::max(0, indexPathSelectedBackground.section)), 0);
    selectedBackgroundCategory = places.shown;
    if (places.chosen) {
        indexPathSelectedBackground.section = int(*places.chosen);
    } else if (patternImage) {
        // The pattern's pack left the list: the canvas goes back to its colour.
        indexPathSelectedBackground = {0, -1};
        patternImage = nullptr;
        showPattern();
    }
    collectionVwBackgroundCategory->reloadData();
    collectionVwBackgrounds->reloadData();
    viewBackgroundSize->setHidden(!patternImage);
    selectBackgroundCategory(selectedBackgroundCategory);
    showOptionViewWithAnimation(viewBackground, viewBottom);
}

void TemplateEditorViewController::doneBackgroundClick() {
    setTopButtonsHidden(false);
    hideOptionViewWithAnimation(viewBottom, viewBackground);
}

void TemplateEditorViewController::selectBackgroundCategory(size_t category) {
    if (category >= arrayBackgroundCategory.size() || !arrayBackgroundCategory[category]) return;
    auto kind = arrayBackgroundCategory[category];
    if (kind->strName == PackCategoryStrip::kStore) return goToStoreBorder();
    btnBackgroundDownload->setHidden(true);
    if (Categories::isPack(*kind) && kind->progress < 1) {
        btnBackgroundDownload->setSticker(kind);
        btnBackgroundDownload->setHidden(false);
    }
    selectedBackgroundCategory = category;
    collectionVwBackgrounds->setContentOffset({0, 0});
    collectionVwBackgroundCategory->reloadData();
    collectionVwBackgrounds->reloadData();
    viewBackgroundSize->setHidden(!patternImage);
}

void TemplateEditorViewController::selectBackground(size_t row) {
    if (selectedBackgroundCategory >= arrayBackgroundCategory.size() || !arrayBackgroundCategory[selectedBackgroundCategory])
        return;
    const auto& kind = *arrayBackgroundCategory[selectedBackgroundCategory];
    ui::IndexPath chosen{int(selectedBackgroundCategory), int(row)};
    if (kind.strName == Categories::kColor) {
        auto palette = AppDelegate::shared()->getAllColor();
        indexPathSelectedBackground = chosen;
        if (row == 0) {
            std::weak_ptr<TemplateEditorViewController> weak = self();
            ColorPickerViewController::showColorPicker(std::make_shared<CanvasColorAnswer>(weak), 0);
        } else if (row - 1 < palette.size()) {
            setCanvasColor(palette[row - 1]);
        }
    } else if (Categories::isPack(kind)) {
        auto pattern = PackCategoryCells::decoded(Categories::patternFile(kind, row));
        if (pattern) {
            indexPathSelectedBackground = chosen;
            patternImage = pattern;
            showPattern();
        } else {
            foundation::logLine("template editor: the pattern " + std::to_string(row + 1) + " of " +
                                kind.strName.value_or("") + " is missing");
        }
    }
    collectionVwBackgrounds->reloadData();
    viewBackgroundSize->setHidden(!patternImage);
}

// The colour sheet's answer and the palette: a plain colour, no pattern.
void TemplateEditorViewController::setCanvasColor(const Color& color) {
    patternImage = nullptr;
    showPattern();
    viewTemplate->setBackgroundColor(color);
    viewBackgroundSize->setHidden(true);
    collectionVwBackgrounds->reloadData();
}

void TemplateEditorViewController::sliderBackgroundSizeChanged() { showPattern(); }

void TemplateEditorViewController::showPattern() {
    if (!patternImage) {
        viewTemplate->setBackgroundPattern(nullptr);
        return;
    }
    auto tile = patternImage->copy();
    tile->setScale(sliderBackgroundSize->value());
    viewTemplate->setBackgroundPattern(tile);
}

// ---- Strips

size_t TemplateEditorViewController::backgroundItemCount() const {
    if (selectedBackgroundCategory >= arrayBackgroundCategory.size() || !arrayBackgroundCategory[selectedBackgroundCategory])
        return 0;
    return Categories::itemCount(*arrayBackgroundCategory[selectedBackgroundCategory],
                                 AppDelegate::shared()->getAllColor().size());
}

std::shared_ptr<ui::CollectionViewCell> TemplateEditorViewController::backgroundStripCell(ui::CollectionView& view,
                                                                                         ui::IndexPath path) {
    size_t row = size_t(std::max(0, path.item));
    if (&view == collectionVwBackgroundCategory.get()) {
        auto cell = std::dynamic_pointer_cast<FilterCollectionViewCell>(
            view.dequeueReusableCell("backgroundCategoryCell", path));
        if (!cell || row >= arrayBackgroundCategory.size() || !arrayBackgroundCategory[row]) return cell;
        const auto& kind = *arrayBackgroundCategory[row];
        std::string name = kind.strName.value_or("");
        graphics::ImagePtr thumb;
        if (name == PackCategoryStrip::kStore) thumb = PackCategoryCells::picture("StoreThumb");
        else if (name == Categories::kColor) thumb = PackCategoryCells::picture("ColorBackground");
        else thumb = PackCategoryCells::decoded(PackCategoryStrip::packFile(Categories::kFolder, name, name + ".png"));
        PackCategoryCells::showCategory(*cell, kind, row == selectedBackgroundCategory, thumb);
        return cell;
    }
    auto cell = std::dynamic_pointer_cast<FilterCollectionViewCell>(view.dequeueReusableCell("filterCell", path));
    if (!cell || selectedBackgroundCategory >= arrayBackgroundCategory.size() ||
        !arrayBackgroundCategory[selectedBackgroundCategory])
        return cell;
    const auto& kind = *arrayBackgroundCategory[selectedBackgroundCategory];
    std::string title = PackCategoryCells::itemTitle(kind.strName.value_or(""), row);
    PackCategoryCells::showItem(*cell, title);
    cell->imageVw->setContentMode(ui::ContentMode::ScaleAspectFill);
    cell->imageVw->setClipsToBounds(true);
    cell->imageVw->setBackgroundPattern(nullptr);
    if (kind.strName == Categories::kColor) {
        cell->imageVw->setImage(nullptr);
        auto palette = AppDelegate::shared()->getAllColor();
        if (row == 0) cell->imageVw->setBackgroundPattern(PackCategoryCells::picture("ColorPicker"));
        else if (row - 1 < palette.size()) cell->imageVw->setBackgroundColor(palette[row - 1]);
    } else {
        cell->imageVw->setBackgroundColor(Color::clear());
        cell->imageVw->setImage(PackCategoryCells::decoded(Categories::thumbnailFile(kind, row)));
    }
    PackCategoryCells::showChosen(*cell, indexPathSelectedBackground == ui::IndexPath{int(selectedBackgroundCategory), int(row)});
    cell->viewImageSelected->setHidden(true);
    cell->setAccessibilityLabel(title);
    return cell;
}

}  // namespace velta
