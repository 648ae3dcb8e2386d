// The photo editor's watermark: the canvas button `btnWaterMark` (one of
// the top views, so it is part of the rendered picture) and its panel of
// sixteen rows: none, three custom text watermarks made from the user's
// name, and twelve built-in pictures. Tapping the highlighted row again
// switches the watermark between white and black.
//
// The user's text and its three rendered pictures live in the defaults
// under "CustomWatermarkText", "CustomWatermark", "CustomWatermark2" and
// "CustomWatermark3", shared by every watermark panel of the app; the
// editor's row goes under "WatermarkPhotoIndex", but every opening starts
// again without a watermark.

#include <algorithm>
#include <cctype>

#include "app/AppDelegate.h"
#include "app/AppPictures.h"
#include "editors/photo/ImageEditorViewController.h"
#include "kit/FilterCollectionViewCell.h"
#include "kit/WatermarkPictures.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/Context.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/LongPressGestureRecognizer.h"
#include "platform/ui/ViewRenderer.h"

namespace velta {

namespace {

using foundation::Rect;
using graphics::Color;

constexpr double kWatermarkPanelHeight = 150;
constexpr double kWatermarkHeight = 30;  // the canvas button's height; its width follows the picture
constexpr double kWatermarkMargin = 8;
constexpr const char* kRowKey = "WatermarkPhotoIndex";
constexpr const char* kTextKey = "CustomWatermarkText";

double screenScale() { return foundation::Device::current().scale; }

bool isCustomRow(size_t row) { return row >= 1 && row <= 3; }

std::string customText(size_t row, const std::string& name) { return WatermarkPictures::customText(row, name); }

}  // namespace

// ---- Building and set-up

void ImageEditorViewController::buildWatermarkPanel() {
    double width = view()->bounds().width();
    viewWatermark = std::make_shared<ui::View>(Rect{0, 0, width, kWatermarkPanelHeight});
    viewWatermark->setBackgroundColor(Color::rgba(0.08, 0.08, 0.09, 1));
    btnCancelWatermark = makeTitleButton("Cancel", {8, 0, 80, 40});
    btnDoneWatermark = makeTitleButton("Done", {width - 88, 0, 80, 40});
    collectionVwWatermark = makeStrip({0, 48, width, 95}, {58, 95});
    collectionVwWatermark->registerCellClass<FilterCollectionViewCell>("watermarkCell");
    for (const ui::ViewPtr& v : {ui::ViewPtr(btnCancelWatermark), ui::ViewPtr(btnDoneWatermark),
                                 ui::ViewPtr(collectionVwWatermark)})
        viewWatermark->addSubview(v);
    view()->addSubview(viewWatermark);
    panels_.push_back({viewWatermark, kWatermarkPanelHeight, 0});
    panels_.back().bottom = hiddenBottom(panels_.back());  // parked below the screen
    for (const auto& button : {btnCancelWatermark, btnDoneWatermark})
        onTap(button, &ImageEditorViewController::doneWatermarkClick);
    // A long press on a custom row (0.2 s) edits its text. One recogniser
    // for the whole strip: cells with recognisers of their own would no
    // longer take the taps that choose them.
    std::weak_ptr<ImageEditorViewController> weak = self();
    auto press = std::make_shared<ui::LongPressGestureRecognizer>([weak](ui::GestureRecognizer& g) {
        auto me = weak.lock();
        if (!me || g.state() != ui::GestureState::Began) return;
        auto path = me->collectionVwWatermark->indexPathForItemAtPoint(g.locationIn(me->collectionVwWatermark.get()));
        if (path && isCustomRow(size_t(path->item))) me->editWatermarkForIndexPath(size_t(path->item));
    });
    press->setMinimumPressDuration(0.2);
    collectionVwWatermark->addGestureRecognizer(press);
}

void ImageEditorViewController::viewWatermarkSetup() {
    adoptStrips({collectionVwWatermark});
    waterMarkColor = Color::whiteColor();
    auto book = graphics::Font("CircularStd-Book", 17);
    btnDoneWatermark->setTitleFont(book);
    btnCancelWatermark->setTitleFont(book);
    selectedIndexWatermark = 0;
    arrayWatermark = {"NoneWithoutMargin", "CUSTOM1",    "CUSTOM2",     "CUSTOM3",    "Watermark12", "Watermark6",
                      "Watermark10",       "Watermark9", "Watermark1",  "Watermark2", "Watermark11", "Watermark3",
                      "Watermark4",        "Watermark5", "Watermark7",  "Watermark8"};
    collectionVwWatermark->reloadData();
    AppDelegate::shared()->haptikFeedback();
    selectWatermark(0);
}

// ---- Panel

void ImageEditorViewController::watermarkClick() {
    auto& defaults = foundation::UserDefaults::standard();
    defaults.setBool("WatermarkImageEditor", true);
    defaults.synchronize();
    if (isPanelShown(viewWatermark)) return;
    hideAllOption();
    btnSave->setHidden(true);
    setTitleBarButtonsHidden(true);
    changeTitleTo("Watermark");
    showOptionViewWithAnimation(viewWatermark, viewBottom);
}

void ImageEditorViewController::doneWatermarkClick() {
    if (isPanelShown(viewWatermark)) closePanel(viewWatermark);
}

// The stored picture of a custom row at the screen's scale; nullptr when
// none is stored (or it cannot be decoded).
graphics::ImagePtr ImageEditorViewController::customWatermark(size_t row) const {
    return WatermarkPictures::storedCustomWatermark(row);
}

// Puts the picture in the canvas's bottom right corner (none: no watermark).
void ImageEditorViewController::showWatermarkPicture(const graphics::ImagePtr& picture) {
    btnWaterMark->setImage(picture);
    btnWaterMark->setHidden(!picture);
    if (!picture || picture->size().height <= 0) return;
    Rect canvas = viewMain->bounds();
    double height = kWatermarkHeight;
    double width = std::min(canvas.width() / 2, height * picture->size().width / picture->size().height);
    btnWaterMark->setFrame({canvas.width() - width - kWatermarkMargin, canvas.height() - height - kWatermarkMargin,
                            width, height});
    // It keeps to the corner when the canvas changes its shape.
    btnWaterMark->setAutoresizingMask(ui::FlexibleLeftMargin | ui::FlexibleTopMargin);
    manageFrontViewsOfMainView();
}

void ImageEditorViewController::selectWatermark(size_t row) {
    if (row >= arrayWatermark.size()) return;
    if (row == selectedIndexWatermark)
        waterMarkColor = waterMarkColor == Color::whiteColor() ? Color::black() : Color::whiteColor();
    selectedIndexWatermark = row;
    auto& defaults = foundation::UserDefaults::standard();
    if (row == 0) {
        defaults.setInteger(kRowKey, 0);
        showWatermarkPicture(nullptr);
    } else if (isCustomRow(row)) {
        if (auto stored = customWatermark(row)) {
            defaults.setInteger(kRowKey, int64_t(row));
            showWatermarkPicture(imageWithTint(waterMarkColor, stored));
        } else {
            editWatermarkForIndexPath(row);
        }
    } else {
        defaults.setInteger(kRowKey, int64_t(row));
        showWatermarkPicture(imageWithTint(waterMarkColor, AppPictures::named(arrayWatermark[row], screenScale())));
    }
    defaults.synchronize();
    collectionVwWatermark->reloadData();
}

// ---- The edit alert

void ImageEditorViewController::editWatermarkForIndexPath(size_t row) {
    auto stored = foundation::UserDefaults::standard().stringForKey(kTextKey);
    auto alert = ui::AlertController::make("Custom Watermark", "Enter your name for custom watermark.");
    alert->addAction(ui::AlertAction::make("Cancel", ui::AlertActionStyle::Destructive));
    std::weak_ptr<ImageEditorViewController> weak = self();
    std::weak_ptr<ui::AlertController> weakAlert = alert;
    auto done = ui::AlertAction::make("Done", ui::AlertActionStyle::Default, [weak, weakAlert, row](ui::AlertAction&) {
        auto me = weak.lock();
        auto sheet = weakAlert.lock();
        if (!me || !sheet || sheet->texts().empty()) return;
        std::string text = sheet->texts().front();
        WatermarkPictures::storeCustomWatermarks(text);
        auto& defaults = foundation::UserDefaults::standard();
        if (isCustomRow(row)) me->showWatermarkPicture(imageWithTint(WatermarkPictures::ink(), me->customWatermark(row)));
        defaults.setInteger(kRowKey, int64_t(row));
        defaults.synchronize();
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

// ---- Pictures

// The pictures are the kit's, shared with the template editor.
graphics::ImagePtr ImageEditorViewController::generateWatermarkFromText(const std::string& text) {
    return WatermarkPictures::generateWatermarkFromText(text);
}

graphics::ImagePtr ImageEditorViewController::imageWithTint(Color color, const graphics::ImagePtr& picture) {
    return WatermarkPictures::imageWithTint(color, picture);
}

// ---- Cells

std::shared_ptr<ui::CollectionViewCell> ImageEditorViewController::watermarkCell(ui::CollectionView& view,
                                                                                 ui::IndexPath path) {
    auto cell = std::static_pointer_cast<FilterCollectionViewCell>(view.dequeueReusableCell("watermarkCell", path));
    size_t row = size_t(std::max(0, path.item));
    cell->lblTitle->setFont(graphics::Font("CircularStd-Book", 10));
    cell->lblTitle->setTextColor(Color::whiteColor());
    if (row >= arrayWatermark.size()) return cell;
    cell->imageVw->setContentMode(ui::ContentMode::ScaleAspectFit);
    if (isCustomRow(row)) {
        cell->lblTitle->setText("Long press to edit");
        auto shown = customWatermark(row);
        if (!shown) shown = generateWatermarkFromText(customText(row, "Your Name"));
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
    cell->viewImageSelected->setBorderColor(row == selectedIndexWatermark ? Color::whiteColor() : Color::white(1, 0.2));
    cell->viewImageSelected->setCornerRadius(cell->bounds().width() / 2);
    cell->viewImageSelected->setClipsToBounds(true);
    return cell;
}

}  // namespace velta
