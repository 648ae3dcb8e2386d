#include "kit/EditorWatermark.h"

#include <algorithm>
#include <tuple>

#include "app/AppDelegate.h"
#include "app/AppPictures.h"
#include "kit/FilterCollectionViewCell.h"
#include "kit/WatermarkPictures.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/LongPressGestureRecognizer.h"

namespace velta {

namespace {

constexpr double kWatermarkPanelHeight = 150;
constexpr double kWatermarkMargin = 8;
constexpr const char* kEditKey = "WatermarkPhotoIndex";

double screenScale() { return foundation::Device::current().scale; }

}  // namespace

// ---- Building: Cancel and Done over the strip

void EditorWatermark::buildWatermarkPanel() {
    viewWatermark = layers().newLayerPanel(kWatermarkPanelHeight, "Watermark");
    collectionVwWatermark = layers().makeLayerStrip({0, 48, viewWatermark->bounds().width(), 95}, {58, 95});
    collectionVwWatermark->registerCellClass<FilterCollectionViewCell>("watermarkCell");
    viewWatermark->addSubview(collectionVwWatermark);
    std::weak_ptr<EditorWatermark> weak = layers().sharedOf(this);
    std::tie(btnCancelWatermark, btnDoneWatermark) = layers().addCancelAndDone(viewWatermark, [weak] {
        if (auto me = weak.lock()) me->doneWatermarkClick();
    });
    addLongPress();
}

// One recogniser for the whole strip: cells with recognisers of their own
// would no longer take the taps that choose them.
void EditorWatermark::addLongPress() {
    std::weak_ptr<EditorWatermark> weak = layers().sharedOf(this);
    auto press = std::make_shared<ui::LongPressGestureRecognizer>([weak](ui::GestureRecognizer& g) {
        auto me = weak.lock();
        if (!me || g.state() != ui::GestureState::Began) return;
        auto path = me->collectionVwWatermark->indexPathForItemAtPoint(g.locationIn(me->collectionVwWatermark.get()));
        if (path && WatermarkPictures::isCustomRow(size_t(path->item)))
            me->editWatermarkForIndexPath(size_t(path->item));
    });
    press->setMinimumPressDuration(0.2);
    collectionVwWatermark->addGestureRecognizer(press);
}

void EditorWatermark::viewWatermarkSetup() {
    waterMarkColor = graphics::Color::whiteColor();
    auto book = graphics::Font("CircularStd-Book", 17);
    btnDoneWatermark->setTitleFont(book);
    btnCancelWatermark->setTitleFont(book);
    layers().parkLayerPanel(viewWatermark);
    selectedIndexWatermark = 0;
    arrayWatermark = WatermarkPictures::rowNames();
    collectionVwWatermark->reloadData();
    if (layers().layerPolicy.watermarkSetupTick) AppDelegate::shared()->haptikFeedback();
    selectWatermark(0);
}

// ---- The panel

void EditorWatermark::watermarkClick() {
    auto& host = layers();
    if (const auto& seen = host.layerPolicy.watermarkSeenKey; !seen.empty()) {
        auto& defaults = foundation::UserDefaults::standard();
        defaults.setBool(seen, true);
        defaults.synchronize();
    }
    if (host.isLayerPanelOpen(viewWatermark)) return;
    host.hideAllOption();
    host.setLayerBarHidden(true);
    host.showToolTitle("Watermark");
    host.showOptionViewWithAnimation(viewWatermark, host.layerToolMenu());
}

void EditorWatermark::doneWatermarkClick() {
    auto& host = layers();
    if (!host.isLayerPanelOpen(viewWatermark)) return;
    host.setLayerBarHidden(false);
    host.showToolTitle("Edit");
    host.hideOptionViewWithAnimation(host.layerToolMenu(), viewWatermark);
}

void EditorWatermark::rememberRow(const std::string& key, size_t row) {
    auto& defaults = foundation::UserDefaults::standard();
    defaults.setInteger(key, int64_t(row));
    defaults.synchronize();
}

void EditorWatermark::selectWatermark(size_t row) {
    if (row >= arrayWatermark.size()) return;
    if (row == selectedIndexWatermark)
        waterMarkColor =
            waterMarkColor == graphics::Color::whiteColor() ? graphics::Color::black() : graphics::Color::whiteColor();
    selectedIndexWatermark = row;
    const auto& key = layers().layerPolicy.watermarkRowKey;
    if (row == 0) {
        rememberRow(key, 0);
        placeWatermark(nullptr);
    } else if (WatermarkPictures::isCustomRow(row)) {
        if (auto stored = WatermarkPictures::storedCustomWatermark(row)) {
            rememberRow(key, row);
            placeWatermark(imageWithTint(waterMarkColor, stored));
        } else {
            editWatermarkForIndexPath(row);
        }
    } else {
        rememberRow(key, row);
        placeWatermark(imageWithTint(waterMarkColor, AppPictures::named(arrayWatermark[row], screenScale())));
    }
    collectionVwWatermark->reloadData();
}

// The policy's height (the width following the picture) or the picture's
// own size, never wider than half the canvas.
foundation::Size EditorWatermark::watermarkSize(foundation::Size picture, double canvasWidth) {
    auto height = layers().layerPolicy.watermarkHeight;
    foundation::Size size = height ? foundation::Size{*height * picture.width / picture.height, *height} : picture;
    if (size.width <= canvasWidth / 2) return size;
    if (height) return {canvasWidth / 2, size.height};
    return {canvasWidth / 2, size.height * canvasWidth / 2 / size.width};
}

void EditorWatermark::placeWatermark(const graphics::ImagePtr& picture) {
    btnWaterMark->setImage(picture);
    btnWaterMark->setHidden(!picture);
    if (!picture || picture->size().width <= 0 || picture->size().height <= 0) return;
    foundation::Rect canvas = layers().layerCanvas().bounds();
    foundation::Size size = watermarkSize(picture->size(), canvas.width());
    btnWaterMark->setFrame({canvas.width() - size.width - kWatermarkMargin, canvas.height() - size.height - kWatermarkMargin, size.width,
                            size.height});
    // It keeps to the corner when the canvas changes its shape.
    btnWaterMark->setAutoresizingMask(ui::FlexibleLeftMargin | ui::FlexibleTopMargin);
    layers().raiseFrontViews();
}

// ---- The name alert

void EditorWatermark::editWatermarkForIndexPath(size_t row) {
    auto stored = WatermarkPictures::storedName();
    auto alert = ui::AlertController::make("Custom Watermark", "Enter your name for custom watermark.");
    alert->addAction(ui::AlertAction::make("Cancel", ui::AlertActionStyle::Destructive));
    std::weak_ptr<EditorWatermark> weak = layers().sharedOf(this);
    std::weak_ptr<ui::AlertController> weakAlert = alert;
    auto done = ui::AlertAction::make("Done", ui::AlertActionStyle::Default, [weak, weakAlert, row](ui::AlertAction&) {
        auto me = weak.lock();
        auto sheet = weakAlert.lock();
        if (!me || !sheet || sheet->texts().empty() || sheet->texts().front().empty()) return;
        WatermarkPictures::storeCustomWatermarks(sheet->texts().front());
        me->showEditedName(row);
        me->rememberRow(kEditKey, row);
        me->collectionVwWatermark->reloadData();
    });
    done->setEnabled(stored && !stored->empty());
    done->enabledWhen = [](const std::vector<std::string>& texts) { return !texts.empty() && !texts.back().empty(); };
    alert->addAction(done);
    alert->addTextField([stored](ui::TextField& field) {
        field.setText(stored.value_or(""));
        field.setPlaceholder("Enter text for watermark");
    });
    layers().layerController()->present(alert, true);
}

// The canvas shows the new name picture at once: painted in the ink and
// placed again, or unpainted where the button is.
void EditorWatermark::showEditedName(size_t row) {
    auto picture = WatermarkPictures::storedCustomWatermark(row);
    if (!picture) return;
    if (layers().layerPolicy.paintEditedWatermark) {
        placeWatermark(imageWithTint(WatermarkPictures::ink(), picture));
        return;
    }
    btnWaterMark->setImage(picture);
    btnWaterMark->setHidden(false);
}

// ---- Pictures and cells

graphics::ImagePtr EditorWatermark::generateWatermarkFromText(const std::string& text) {
    return WatermarkPictures::generateWatermarkFromText(text);
}

graphics::ImagePtr EditorWatermark::imageWithTint(graphics::Color color, const graphics::ImagePtr& picture) {
    return WatermarkPictures::imageWithTint(color, picture);
}

std::shared_ptr<ui::CollectionViewCell> EditorWatermark::watermarkCell(ui::CollectionView& view, ui::IndexPath path) {
    auto cell = std::dynamic_pointer_cast<FilterCollectionViewCell>(view.dequeueReusableCell("watermarkCell", path));
    size_t row = size_t(std::max(0, path.item));
    if (!cell) return cell;
    cell->lblTitle->setFont(graphics::Font("CircularStd-Book", 10));
    cell->lblTitle->setTextColor(graphics::Color::whiteColor());
    if (row >= arrayWatermark.size()) return cell;
    cell->imageVw->setContentMode(ui::ContentMode::ScaleAspectFit);
    if (WatermarkPictures::isCustomRow(row)) {
        cell->lblTitle->setText("Long press to edit");
        auto shown = WatermarkPictures::storedCustomWatermark(row);
        if (!shown) shown = generateWatermarkFromText(WatermarkPictures::customText(row, "Your Name"));
        cell->imageVw->setImage(shown ? shown->withTemplateRendering() : nullptr);
        cell->imageVw->setTintColor(graphics::Color::whiteColor());
        cell->setAccessibilityLabel("Custom Watermark " + std::to_string(row));
    } else {
        cell->lblTitle->setText("");
        cell->imageVw->setImage(AppPictures::named(arrayWatermark[row], screenScale()));
        cell->setAccessibilityLabel(arrayWatermark[row]);
    }
    cell->viewImageSelected->setHidden(false);
    cell->viewImageSelected->setBorderWidth(2);
    bool chosen = row == selectedIndexWatermark;
    cell->viewImageSelected->setBorderColor(chosen ? graphics::Color::whiteColor() : layers().layerPolicy.dimmed);
    cell->viewImageSelected->setCornerRadius(cell->bounds().width() / 2);
    cell->viewImageSelected->setClipsToBounds(true);
    return cell;
}

}  // namespace velta
