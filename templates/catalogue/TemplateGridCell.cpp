/*
 * Fills a store cell for one template and works out the sizes of the waterfall columns. dress sets
 * the fixed look and the picture, then ends with configureRing, which can also run alone to follow
 * a download without loading the picture again. The ring's state is read from the shared
 * TemplateDownloads each time, not kept here.
 */
#include "templates/catalogue/TemplateGridCell.h"

#include "app/AppPictures.h"
#include "platform/foundation/Device.h"
#include "store/StoreCollectionViewCell.h"
#include "templates/catalogue/TemplateDownloads.h"

namespace velta {

namespace {
const graphics::Color kLightGrey = graphics::Color::white(0.67);
}  // namespace

void TemplateGridCell::dress(StoreCollectionViewCell& cell, const Template& t, Frame frame) {
    ui::View& framed = frame == Frame::Cell ? static_cast<ui::View&>(cell) : *cell.imgViewMain;
    framed.setCornerRadius(4);
    framed.setBorderWidth(0.5);
    framed.setBorderColor(kLightGrey);
    framed.setClipsToBounds(true);
    if (frame == Frame::Preview) {
        for (ui::View* view : {static_cast<ui::View*>(cell.imgBackground.get()), static_cast<ui::View*>(cell.tagNew.get())}) {
            view->setCornerRadius(4);
            view->setClipsToBounds(true);
        }
    }
    cell.imgViewMain->setContentMode(ui::ContentMode::ScaleAspectFill);
    // A reused cell may still hold another template's picture, so it is emptied before the new one
    // is asked for.
    cell.imgViewMain->setImage(nullptr);
    auto placeholder = AppPictures::named("TavorinThumb", foundation::Device::current().scale);
    if (auto address = TemplateDownloads::encodedAddress(t.imagePath, t.name))
        cell.imgViewMain->setImageWithURL(*address, placeholder);
    else
        cell.imgViewMain->setImage(placeholder);

    auto& ring = *cell.circleProgress;
    ring.startRotation = 0.5;
    ring.progressColor = graphics::Color::whiteColor();
    ring.lineWidth = 8;
    ring.trackColor = graphics::Color::black().withAlpha(0.7);
    ring.trackLineWidth = 0;
    ring.showsText = true;
    ring.valueFontSize = 20;
    ring.textColor = graphics::Color::whiteColor();
    ring.unitString = "";
    cell.btnGet->setUserInteractionEnabled(false);
    cell.setAccessibilityValue("Template " + t.name);
    cell.setAccessibilityLabel(t.name);
    configureRing(cell, t);
}

void TemplateGridCell::configureRing(StoreCollectionViewCell& cell, const Template& t) {
    auto ring = TemplateDownloads::shared().ring(t);
    cell.circleProgress->setValue(ring.value);
    cell.circleProgress->setHidden(!ring.visible);
    cell.tagNew->setHidden(!ring.visible);
    cell.btnGet->setHidden(true);
}

int TemplateGridCell::columnCount() {
    return foundation::Device::current().idiom == foundation::DeviceIdiom::Tablet ? 4 : 2;
}

double TemplateGridCell::columnWidth(double gridWidth, int columns, double margin) {
    // With a grid 375 wide, margin 16 and 2 columns, 375 - 32 - (32 - 16) = 327 is left, so a
    // column is 163.5. A grid narrower than its margins gives 0, not a negative width; `columns`
    // must not be 0.
    float spare = static_cast<float>(gridWidth - margin - margin - (margin * columns - margin));
    return std::max(0.0f, spare / static_cast<float>(columns));
}

double TemplateGridCell::itemHeight(double columnWidth, const Template* t) {
    // This also keeps a zero width out of the division below. A 1000 by 1500 template in a column
    // of 163.5 is 245.25 high.
    if (!t || t->size.width <= 0 || t->size.height <= 0) return 0;
    return columnWidth * t->size.height / t->size.width;
}

}  // namespace velta
