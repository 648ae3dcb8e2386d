/*
 * Runs the watermark strip: it keeps the rows, the chosen row and the ink, and turns a tap or a
 * name edit into a picture for the screen. The row list is empty until resetWatermarkRows has run,
 * and until then selectWatermark does nothing. A tap reaches selectWatermark, which passes a
 * tinted picture to showWatermark or opens the name alert; the alert's Done stores the name and,
 * by default, reaches showWatermark through customWatermarkEdited. The strip's source and the
 * closures hold the picker weakly, so they do not prolong the screen's life.
 */
#include "kit/WatermarkPicker.h"

#include <algorithm>

#include "app/AppPictures.h"
#include "kit/FilterCollectionViewCell.h"
#include "kit/WatermarkPictures.h"
#include "platform/foundation/Device.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/CollectionViewDataSource.h"
#include "platform/ui/CollectionViewDelegate.h"
#include "platform/ui/FlowLayout.h"
#include "platform/ui/LongPressGestureRecognizer.h"

namespace velta {

namespace {

double pickerScreenScale() { return foundation::Device::current().scale; }

}  // namespace

// The strip's questions answered by its picker (for screens whose own
// lists do not route them).
class WatermarkStripSource : public ui::CollectionViewDataSource, public ui::CollectionViewDelegate {
public:
    // The picker owns this source through stripSource_, so a strong pointer back would form a
    // cycle and neither would be released.
    explicit WatermarkStripSource(std::weak_ptr<WatermarkPicker> picker) : picker_(std::move(picker)) {}
    int numberOfItems(ui::CollectionView&, int) override {
        auto picker = picker_.lock();
        return picker ? int(picker->arrayWatermark.size()) : 0;
    }
    std::shared_ptr<ui::CollectionViewCell> cellForItem(ui::CollectionView& view, ui::IndexPath path) override {
        auto picker = picker_.lock();
        return picker ? picker->watermarkCell(view, path) : view.dequeueReusableCell("watermarkCell", path);
    }
    void didSelectItem(ui::CollectionView&, ui::IndexPath path) override {
        // A negative item is raised to 0 first, because converting it straight to size_t would
        // give a huge row number.
        if (auto picker = picker_.lock()) picker->selectWatermark(size_t(std::max(0, path.item)));
    }
    std::optional<foundation::Size> sizeForItem(ui::CollectionView&, ui::CollectionViewLayout&,
                                                ui::IndexPath) override {
        return foundation::Size{WatermarkPicker::kCellWidth, WatermarkPicker::kCellHeight};
    }

private:
    std::weak_ptr<WatermarkPicker> picker_;
};

WatermarkPicker::~WatermarkPicker() = default;

std::shared_ptr<WatermarkPicker> WatermarkPicker::pickerSelf() {
    // The aliasing constructor gives a pointer to this picker that counts as a reference to the
    // controller, so weak pointers made from it expire together with the screen. It relies on the
    // controller really owning this object. If watermarkController returns null, the result owns
    // nothing and a weak pointer made from it is expired from the start.
    return std::shared_ptr<WatermarkPicker>(watermarkController(), this);
}

// ---- The strip

std::shared_ptr<ui::CollectionView> WatermarkPicker::makeWatermarkStrip(foundation::Rect frame) {
    auto layout = std::make_shared<ui::FlowLayout>();
    layout->setScrollDirection(ui::ScrollDirection::Horizontal);
    layout->setItemSize({kCellWidth, kCellHeight});
    layout->setMinimumLineSpacing(8);
    layout->setSectionInset({0, 8, 0, 8});
    collectionVwWatermark = std::make_shared<ui::CollectionView>(frame, layout);
    collectionVwWatermark->setBackgroundColor(graphics::Color::clear());
    collectionVwWatermark->setShowsHorizontalScrollIndicator(false);
    collectionVwWatermark->setAccessibilityLabel("Watermarks");
    // The identifier and the cell class must match what watermarkCell dequeues and casts to.
    collectionVwWatermark->registerCellClass<FilterCollectionViewCell>("watermarkCell");
    stripSource_ = std::make_shared<WatermarkStripSource>(pickerSelf());
    collectionVwWatermark->setDataSource(stripSource_);
    collectionVwWatermark->setDelegate(stripSource_);
    // Has to come after collectionVwWatermark is assigned, since the recogniser is added to that
    // view. A screen with its own strip must keep the same order.
    addWatermarkLongPress();
    return collectionVwWatermark;
}

// One recogniser for the whole strip: cells with recognisers of their own
// would no longer take the taps that choose them.
void WatermarkPicker::addWatermarkLongPress() {
    std::weak_ptr<WatermarkPicker> weak = pickerSelf();
    auto press = std::make_shared<ui::LongPressGestureRecognizer>([weak](ui::GestureRecognizer& g) {
        auto me = weak.lock();
        // A long press goes on reporting states while the finger stays down; acting on Began alone
        // opens one alert per press.
        if (!me || g.state() != ui::GestureState::Began) return;
        // The point is taken in the strip's own coordinates, and a press that hits no cell gives
        // no path.
        auto path = me->collectionVwWatermark->indexPathForItemAtPoint(g.locationIn(me->collectionVwWatermark.get()));
        if (path && WatermarkPictures::isCustomRow(size_t(path->item))) me->editWatermarkForIndexPath(size_t(path->item));
    });
    press->setMinimumPressDuration(0.2);
    collectionVwWatermark->addGestureRecognizer(press);
}

void WatermarkPicker::resetWatermarkRows() {
    waterMarkColor = graphics::Color::whiteColor();
    selectedIndexWatermark = 0;
    arrayWatermark = WatermarkPictures::rowNames();
    if (collectionVwWatermark) collectionVwWatermark->reloadData();
}

// ---- Choosing a row

graphics::ImagePtr WatermarkPicker::tintedWatermark(size_t row) const {
    if (row == 0 || row >= arrayWatermark.size()) return nullptr;
    // Custom rows are read from the user defaults on every call, so a newly stored name shows
    // without any cache to refresh.
    auto picture = WatermarkPictures::isCustomRow(row) ? WatermarkPictures::storedCustomWatermark(row)
                                                       : AppPictures::named(arrayWatermark[row], pickerScreenScale());
    return picture ? imageWithTint(waterMarkColor, picture) : nullptr;
}

void WatermarkPicker::selectWatermark(size_t row) {
    if (row >= arrayWatermark.size()) return;
    // The comparison needs the old selection, so it comes before the assignment below. The ink
    // outlasts a change of row: from white, tapping row 5 twice turns it black, and tapping row 7
    // next paints that picture black too.
    if (row == selectedIndexWatermark)
        waterMarkColor =
            waterMarkColor == graphics::Color::whiteColor() ? graphics::Color::black() : graphics::Color::whiteColor();
    selectedIndexWatermark = row;
    // A stored picture that cannot be decoded counts as absent here. On this path the selection
    // has already moved to the row, but neither showWatermark nor watermarkRowChosen is called.
    if (WatermarkPictures::isCustomRow(row) && !WatermarkPictures::storedCustomWatermark(row)) {
        editWatermarkForIndexPath(row);
    } else {
        showWatermark(tintedWatermark(row));
        watermarkRowChosen(row);
    }
    if (collectionVwWatermark) collectionVwWatermark->reloadData();
}

// ---- The name alert

void WatermarkPicker::editWatermarkForIndexPath(size_t row) {
    auto stored = WatermarkPictures::storedName();
    auto alert = ui::AlertController::make("Custom Watermark", "Enter your name for custom watermark.");
    alert->addAction(ui::AlertAction::make("Cancel", ui::AlertActionStyle::Destructive));
    std::weak_ptr<WatermarkPicker> weak = pickerSelf();
    // The alert holds the action and the action holds this closure, so a strong pointer to the
    // alert here would keep it alive forever.
    std::weak_ptr<ui::AlertController> weakAlert = alert;
    auto done = ui::AlertAction::make("Done", ui::AlertActionStyle::Default, [weak, weakAlert, row](ui::AlertAction&) {
        auto me = weak.lock();
        auto sheet = weakAlert.lock();
        if (!me || !sheet || sheet->texts().empty() || sheet->texts().front().empty()) return;
        // Must precede customWatermarkEdited, whose default version reads the new picture back
        // from the defaults.
        WatermarkPictures::storeCustomWatermarks(sheet->texts().front());
        me->customWatermarkEdited(row);
        if (me->collectionVwWatermark) me->collectionVwWatermark->reloadData();
    });
    // The field is filled with the stored name below, so Done starts enabled exactly when that
    // name is not empty; enabledWhen then judges the text by the same rule.
    done->setEnabled(stored && !stored->empty());
    done->enabledWhen = [](const std::vector<std::string>& texts) { return !texts.empty() && !texts.back().empty(); };
    alert->addAction(done);
    alert->addTextField([stored](ui::TextField& field) {
        field.setText(stored.value_or(""));
        field.setPlaceholder("Enter text for watermark");
    });
    if (auto screen = watermarkController()) screen->present(alert, true);
}

void WatermarkPicker::customWatermarkEdited(size_t row) {
    if (WatermarkPictures::isCustomRow(row)) showWatermark(tintedWatermark(row));
}

// ---- Pictures, places and cells

graphics::ImagePtr WatermarkPicker::generateWatermarkFromText(const std::string& text) {
    return WatermarkPictures::generateWatermarkFromText(text);
}

graphics::ImagePtr WatermarkPicker::imageWithTint(graphics::Color color, const graphics::ImagePtr& picture) {
    return WatermarkPictures::imageWithTint(color, picture);
}

// With a 400 x 300 area and a fixed height of 30, a 200 x 50 picture becomes 120 x 30 at (272,
// 262). Without a height, a 400 x 100 picture is limited to half the area and becomes 200 x 50 at
// (192, 242).
foundation::Rect WatermarkPicker::cornerFrame(foundation::Size area, foundation::Size picture,
                                              std::optional<double> height) {
    foundation::Size size = picture;
    // A picture of zero height has no ratio to follow and keeps its own size.
    if (height && picture.height > 0) size = {*height * picture.width / picture.height, *height};
    double widest = area.width / 2;
    if (size.width > widest) {
        // Scales by the old width, so it must run before the width is overwritten. A fixed height
        // is left alone, and the frame then no longer has the picture's proportions.
        if (!height && size.width > 0) size.height *= widest / size.width;
        size.width = widest;
    }
    return {area.width - size.width - kCornerMargin, area.height - size.height - kCornerMargin, size.width,
            size.height};
}

std::shared_ptr<ui::CollectionViewCell> WatermarkPicker::watermarkCell(ui::CollectionView& view, ui::IndexPath path) {
    auto cell = std::dynamic_pointer_cast<FilterCollectionViewCell>(view.dequeueReusableCell("watermarkCell", path));
    size_t row = size_t(std::max(0, path.item));
    if (!cell) return cell;
    // Cells are reused, so the look is set again on each call rather than once at creation.
    cell->lblTitle->setFont(graphics::Font("CircularStd-Book", 10));
    cell->lblTitle->setTextColor(graphics::Color::whiteColor());
    if (row >= arrayWatermark.size()) return cell;
    cell->imageVw->setContentMode(ui::ContentMode::ScaleAspectFit);
    if (WatermarkPictures::isCustomRow(row)) {
        cell->lblTitle->setText("Long press to edit");
        cell->lblTitle->setAdjustsFontSizeToFitWidth(true);  // the hint fits the tile's width
        cell->lblTitle->setMinimumScaleFactor(0.5);
        auto shown = WatermarkPictures::storedCustomWatermark(row);
        // With no stored picture the tile previews the row's layout with a placeholder name, which
        // is not saved.
        if (!shown) shown = generateWatermarkFromText(WatermarkPictures::customText(row, "Your Name"));
        // The name pictures are drawn in dark ink; template rendering lets the tint colour replace
        // it, so the tile is white whatever waterMarkColor is.
        cell->imageVw->setImage(shown ? shown->withTemplateRendering() : nullptr);
        cell->imageVw->setTintColor(graphics::Color::whiteColor());
        cell->setAccessibilityLabel("Custom Watermark " + std::to_string(row));
    } else {
        cell->lblTitle->setText("");
        cell->imageVw->setImage(AppPictures::named(arrayWatermark[row], pickerScreenScale()));
        cell->setAccessibilityLabel(arrayWatermark[row]);
    }
    // Only a ring: the white name pictures show on the panel's dark colour.
    cell->viewImageSelected->setHidden(false);
    cell->viewImageSelected->setBackgroundColor(graphics::Color::clear());
    cell->viewImageSelected->setBorderWidth(2);
    bool chosen = row == selectedIndexWatermark;
    cell->viewImageSelected->setBorderColor(chosen ? graphics::Color::whiteColor() : watermarkRingColor());
    // Half the cell's width, which is 29 for a cell 58 wide.
    cell->viewImageSelected->setCornerRadius(cell->bounds().width() / 2);
    cell->viewImageSelected->setClipsToBounds(true);
    return cell;
}

}  // namespace velta
