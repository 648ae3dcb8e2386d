// The template editor's watermark: the canvas button `btnWaterMark` (kept
// in front of every layer, so the rendered design carries it) and its
// panel of sixteen rows: none, three pictures made from the user's name
// (kit/WatermarkPictures), twelve ready-made pictures. Tapping the chosen
// row again switches the colour between white and black; the editor
// starts without a watermark, in black. The watermark is not part of the
// draft.
//
// A tap writes its row under "WatermarkIndex"; editing the name writes the
// row under "WatermarkPhotoIndex". Both keys are shared with other editors.

#include <algorithm>

#include "app/AppDelegate.h"
#include "app/AppPictures.h"
#include "kit/FilterCollectionViewCell.h"
#include "kit/WatermarkPictures.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/LongPressGestureRecognizer.h"
#include "templates/editor/TemplateEditorViewController.h"

namespace velta {

namespace {

using foundation::Rect;
using graphics::Color;

constexpr double kMargin = 8;
constexpr const char* kTapKey = "WatermarkIndex";
constexpr const char* kEditKey = "WatermarkPhotoIndex";

double screenScale() { return foundation::Device::current().scale; }

void remember(const char* key, size_t row) {
    auto& defaults = foundation::UserDefaults::standard();
    defaults.setInteger(key, int64_t(row));
    defaults.synchronize();
}

}  // namespace

// ---- Building: Cancel and Done over the strip. One long-press recogniser
// on the strip edits the name of rows 1 to 3 (0.2 s), so the cells keep
// taking the taps that choose them.

void TemplateEditorViewController::buildWatermarkPanel() {
    double width = viewWatermark->bounds().width();
    btnDoneWatermark = std::dynamic_pointer_cast<ui::Button>(viewWatermark->viewWithTag(kPanelDoneTag));
    btnCancelWatermark = std::make_shared<ui::Button>(Rect{8, 0, 64, 44});
    btnCancelWatermark->setTitle("Cancel");
    btnCancelWatermark->setTitleColor(Color::whiteColor());
    btnCancelWatermark->setAccessibilityLabel("Cancel");
    collectionVwWatermark = makeStrip({0, 48, width, 95}, {58, 95});
    collectionVwWatermark->registerCellClass<FilterCollectionViewCell>("watermarkCell");
    viewWatermark->addSubview(btnCancelWatermark);
    viewWatermark->addSubview(collectionVwWatermark);
    if (btnDoneWatermark) {
        btnDoneWatermark->removeAllTargets();
        onTap(btnDoneWatermark, &TemplateEditorViewController::doneWatermarkClick);
    }
    onTap(btnCancelWatermark, &TemplateEditorViewController::doneWatermarkClick);
    std::weak_ptr<TemplateEditorViewController> weak = self();
    auto press = std::make_shared<ui::LongPressGestureRecognizer>([weak](ui::GestureRecognizer& g) {
        auto me = weak.lock();
        if (!me || g.state() != ui::GestureState::Began) return;
        auto path = me->collectionVwWatermark->indexPathForItemAtPoint(g.locationIn(me->collectionVwWatermark.get()));
        if (path && WatermarkPictures::isCustomRow(size_t(path->item))) me->editWatermarkForIndexPath(size_t(path->item));
    });
    press->setMinimumPressDuration(0.2);
    collectionVwWatermark->addGestureRecognizer(press);
}

void TemplateEditorViewController::viewWatermarkSetup() {
    waterMarkColor = Color::whiteColor();
    for (const auto& button : {btnDoneWatermark, btnCancelWatermark})
        if (button) button->setTitleFont(graphics::Font("CircularStd-Book", 17));
    parkPanel(viewWatermark);
    selectedIndexWatermark = 0;
    arrayWatermark = WatermarkPictures::rowNames();
    collectionVwWatermark->reloadData();
    // Row 0 is already the chosen row, so this also turns the colour black.
    selectWatermark(0);
}

// ---- The panel

void TemplateEditorViewController::watermarkClick() {
    hideAllOption();
    setTopButtonsHidden(true);
    if (!isPanelOpen(viewWatermark)) showOptionViewWithAnimation(viewWatermark, viewBottom);
}

void TemplateEditorViewController::doneWatermarkClick() {
    setTopButtonsHidden(false);
    hideOptionViewWithAnimation(viewBottom, viewWatermark);
}

void TemplateEditorViewController::selectWatermark(size_t row) {
    if (row >= arrayWatermark.size()) return;
    if (row == selectedIndexWatermark)
        waterMarkColor = waterMarkColor == Color::whiteColor() ? Color::black() : Color::whiteColor();
    selectedIndexWatermark = row;
    if (row == 0) {
        remember(kTapKey, 0);
        placeWatermark(nullptr);
    } else if (WatermarkPictures::isCustomRow(row)) {
        if (auto stored = WatermarkPictures::storedCustomWatermark(row)) {
            remember(kTapKey, row);
            placeWatermark(WatermarkPictures::imageWithTint(waterMarkColor, stored));
        } else {
            editWatermarkForIndexPath(row);
        }
    } else {
        remember(kTapKey, row);
        placeWatermark(WatermarkPictures::imageWithTint(waterMarkColor, AppPictures::named(arrayWatermark[row], screenScale())));
    }
    collectionVwWatermark->reloadData();
}

// The button takes the picture's size (at most half the canvas wide) and
// sits 8 points in from the canvas's bottom-right corner.
void TemplateEditorViewController::placeWatermark(const graphics::ImagePtr& picture) {
    btnWaterMark->setImage(picture);
    btnWaterMark->setHidden(!picture);
    if (!picture || picture->size().width <= 0 || picture->size().height <= 0) return;
    Rect canvas = viewTemplate->bounds();
    double width = picture->size().width, height = picture->size().height;
    if (width > canvas.width() / 2) {
        height *= canvas.width() / 2 / width;
        width = canvas.width() / 2;
    }
    btnWaterMark->setFrame({canvas.width() - width - kMargin, canvas.height() - height - kMargin, width, height});
    manageFrontViewsOfTemplate();
}

// ---- The name alert: "Done" stays disabled while the field is empty.

void TemplateEditorViewController::editWatermarkForIndexPath(size_t row) {
    auto stored = WatermarkPictures::storedName();
    auto alert = ui::AlertController::make("Custom Watermark", "Enter your name for custom watermark.");
    alert->addAction(ui::AlertAction::make("Cancel", ui::AlertActionStyle::Destructive));
    std::weak_ptr<TemplateEditorViewController> weak = self();
    std::weak_ptr<ui::AlertController> weakAlert = alert;
    auto done = ui::AlertAction::make("Done", ui::AlertActionStyle::Default, [weak, weakAlert, row](ui::AlertAction&) {
        auto me = weak.lock();
        auto sheet = weakAlert.lock();
        if (!me || !sheet || sheet->texts().empty() || sheet->texts().front().empty()) return;
        WatermarkPictures::storeCustomWatermarks(sheet->texts().front());
        if (auto picture = WatermarkPictures::storedCustomWatermark(row)) {
            me->btnWaterMark->setImage(picture);
            me->btnWaterMark->setHidden(false);
        }
        remember(kEditKey, row);
        me->collectionVwWatermark->reloadData();
    });
    done->setEnabled(stored && !stored->empty());
    done->enabledWhen = [](const std::vector<std::string>& texts) { return !texts.empty() && !texts.back().empty(); };
    alert->addAction(done);
    alert->addTextField([stored](ui::TextField& field) {
        field.setText(stored.value_or(""));
        field.setPlaceholder("Enter text for watermark");
    });
    present(alert, true);
}

// ---- Cells

std::shared_ptr<ui::CollectionViewCell> TemplateEditorViewController::watermarkCell(ui::CollectionView& view,
                                                                                   ui::IndexPath path) {
    auto cell = std::dynamic_pointer_cast<FilterCollectionViewCell>(view.dequeueReusableCell("watermarkCell", path));
    size_t row = size_t(std::max(0, path.item));
    if (!cell) return cell;
    cell->lblTitle->setFont(graphics::Font("CircularStd-Book", 10));
    cell->lblTitle->setTextColor(Color::whiteColor());
    if (row >= arrayWatermark.size()) return cell;
    cell->imageVw->setContentMode(ui::ContentMode::ScaleAspectFit);
    if (WatermarkPictures::isCustomRow(row)) {
        cell->lblTitle->setText("Long press to edit");
        auto shown = WatermarkPictures::storedCustomWatermark(row);
        if (!shown) shown = WatermarkPictures::generateWatermarkFromText(WatermarkPictures::customText(row, "Your Name"));
        cell->imageVw->setImage(shown ? shown->withTemplateRendering() : nullptr);
        cell->imageVw->setTintColor(Color::whiteColor());
        cell->setAccessibilityLabel("Custom Watermark " + std::to_string(row));
    } else {
        cell->lblTitle->setText("");
        cell->imageVw->setImage(AppPictures::named(arrayWatermark[row], screenScale()));
        cell->setAccessibilityLabel(arrayWatermark[row]);
    }
    cell->viewImageSelected->setHidden(false);
    cell->viewImageSelected->setBorderWidth(2);
    cell->viewImageSelected->setBorderColor(row == selectedIndexWatermark ? Color::whiteColor() : Color::white(0.2));
    cell->viewImageSelected->setCornerRadius(cell->bounds().width() / 2);
    cell->viewImageSelected->setClipsToBounds(true);
    return cell;
}

}  // namespace velta
