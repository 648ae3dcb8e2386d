/*
 * Runs a crop screen with a strip of ratio presets and forwards its results to a delegate typed
 * for this class. Loading fills the preset list first, because the base class's viewDidLoad()
 * calls willAddToolbar(), which places the bar, builds the strip above it and gives the picture
 * the space left. The strip then asks this object for its cells and reports taps to it. A tap
 * changes selectedRatio, passes the row to the base class as the preset index and reloads the
 * strip, so the highlight is always drawn from that one field.
 */
#include "kit/CropScreenController.h"

#include "app/AppPictures.h"
#include "platform/foundation/Device.h"
#include "platform/system/Application.h"
#include "platform/ui/FlowLayout.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace velta {

using foundation::Rect;
using foundation::Size;

namespace {

constexpr double kSpacing = 8;
constexpr double kHairline = 0.5;

graphics::Color stripColor() { return graphics::Color::rgba(25 / 255.0, 25 / 255.0, 25 / 255.0); }

// The bar, the strip and the hairline all subtract this inset, so they move up together on devices
// that have one.
double bottomInset() { return foundation::Device::current().safeAreaInsets.bottom; }

}  // namespace

// ---- Answers to the platform screen

void CropScreenControllerDelegate::cropScreenDidCropToImage(ui::CropScreen& screen, const graphics::ImagePtr& image,
                                                            const Rect& pixels, int angle) {
    // The platform reports its own screen type. The cast hands the result on only when the sender
    // is this class; results from other crop screens are dropped here.
    if (auto* controller = dynamic_cast<CropScreenController*>(&screen))
        cropViewControllerDidCropToImage(*controller, image, pixels, angle);
}

void CropScreenControllerDelegate::cropScreenDidFinishCancelled(ui::CropScreen& screen, bool cancelled) {
    if (auto* controller = dynamic_cast<CropScreenController*>(&screen))
        cropViewControllerDidFinishCancelled(*controller, cancelled);
}

// ---- The screen

CropScreenController::CropScreenController(graphics::ImagePtr image) : ui::CropScreen(std::move(image)) {}

// The order matters: didSelectItem() passes the row straight to setAspectRatioPreset(), so moving
// an entry would make its label and icon select a different shape.
std::vector<CropRatio> CropScreenController::ratioPresets() {
    return {{"1:1", "ratio_1x1"},     {"No Frame", "ratio_original"}, {"4:5", "ratio_4x5"},
            {"4:3", "ratio_4x3"},     {"2:1", "ratio_2x1"},           {"2:3", "ratio_2x3"},
            {"16:9", "ratio_16x9"},   {"5:4", "ratio_5x4"},           {"3:4", "ratio_3x4"},
            {"1:2", "ratio_1x2"},     {"3:2", "ratio_3x2"},           {"9:16", "ratio_9x16"},
            {"5:7", "ratio_5x7"},     {"7:5", "ratio_7x5"},           {"3:5", "ratio_3x5"},
            {"5:3", "ratio_5x3"},     {"10:16", "ratio_10x16"},       {"16:10", "ratio_16x10"},
            {"9:21", "ratio_9x21"},   {"21:9", "ratio_21x9"}};
}

void CropScreenController::viewDidLoad() {
    // Must come before the base call, which builds the strip that reads this list.
    arrayRatio = ratioPresets();
    ui::CropScreen::viewDidLoad();  // crop view, bar wiring, then willAddToolbar()
    // The bar's button can be reached only after the base class has loaded the view and wired the
    // bar.
    toolbar()->aspectRatioButton()->setUserInteractionEnabled(false);
    hideStatusBar();
}

void CropScreenController::viewWillAppear(bool animated) {
    ui::CropScreen::viewWillAppear(animated);
    hideStatusBar();
}

void CropScreenController::viewWillDisappear(bool animated) {
    ui::CropScreen::viewWillDisappear(animated);
    restoreStatusBar();
}

void CropScreenController::hideStatusBar() {
    auto& app = sys::Application::shared();
    // Both viewDidLoad() and viewWillAppear() call this. Without the check the second call would
    // save the already hidden state, and restoreStatusBar() would then leave the bar hidden for
    // good.
    if (hidingStatusBar_) return;
    hidingStatusBar_ = true;
    statusBarWasHidden_ = app.isStatusBarHidden();
    app.setStatusBarHidden(true, true);
}

void CropScreenController::restoreStatusBar() {
    // Restores only after a matching hide. Clearing the flag lets a later viewWillAppear() save
    // the state afresh and hide the bar again.
    if (!hidingStatusBar_) return;
    hidingStatusBar_ = false;
    sys::Application::shared().setStatusBarHidden(statusBarWasHidden_, true);
}

void CropScreenController::willAddToolbar(ui::CropToolbar& toolbar) {
    // The bar sits above the bottom safe area, the strip right above the bar
    // and the picture above both.
    const Rect b = view()->bounds();
    // With a view 800 high, an inset of 34 and a bar of 44, the bar starts at 722. The strip
    // starts at 800 - 128 - 34 = 638 and is 84 high, so it ends exactly at 722, and the picture
    // gets the 638 above it. Without the strip the picture reaches down to the bar.
    const double barTop = b.height() - ui::CropToolbar::height - bottomInset();
    toolbar.setFrame({0, barTop, b.width(), ui::CropToolbar::height});
    double pictureBottom = barTop;
    if (!shouldCvHidden) {
        // The bar's frame has to be set before this call, which takes the strip's width from it;
        // cv exists only afterwards.
        myEditToolBar(toolbar);
        pictureBottom = cv->frame().minY();
    }
    cropView()->setFrame({0, 0, b.width(), pictureBottom});
}

void CropScreenController::myEditToolBar(ui::CropToolbar& toolbar) {
    const Rect b = view()->bounds();
    const double width = toolbar.frame().width();
    auto layout = std::make_shared<ui::FlowLayout>();
    layout->setScrollDirection(ui::ScrollDirection::Horizontal);
    layout->setSectionInset({0, kSpacing, 0, kSpacing});
    layout->setMinimumInteritemSpacing(kSpacing);
    layout->setMinimumLineSpacing(kSpacing);
    cv = std::make_shared<ui::CollectionView>(
        Rect{0, b.height() - 128 - bottomInset(), width, kStripHeight}, layout);
    cv->setBackgroundColor(stripColor());
    cv->setOpaque(true);
    cv->setShowsHorizontalScrollIndicator(false);
    cv->setShowsVerticalScrollIndicator(false);
    // A flexible width and top margin keep the strip's height and its distance from the bottom
    // edge when the view is resized.
    cv->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleTopMargin);
    cv->registerCellClass<ui::CollectionViewCell>(kCellIdentifier);
    auto self = std::static_pointer_cast<CropScreenController>(shared_from_this());
    cv->setDataSource(std::static_pointer_cast<ui::CollectionViewDataSource>(self));
    cv->setDelegate(std::static_pointer_cast<ui::CollectionViewDelegate>(self));
    view()->addSubview(cv);

    // Added after the strip, so it lies over the strip's last half point, directly above the bar.
    hairline_ = std::make_shared<ui::View>(
        Rect{0, b.height() - ui::CropToolbar::height - kHairline - bottomInset(), width, kHairline});
    hairline_->setBackgroundColor(stripColor());
    hairline_->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleTopMargin);
    view()->addSubview(hairline_);
}

// ---- Strip

int CropScreenController::numberOfItems(ui::CollectionView&, int) { return int(arrayRatio.size()); }

std::optional<Size> CropScreenController::sizeForItem(ui::CollectionView& view, ui::CollectionViewLayout&,
                                                      ui::IndexPath) {
    const double h = view.bounds().height();
    // The 20 points by which the height exceeds the width are the label's row under the square
    // icon: 84 gives a cell of 54 x 74.
    return Size{h - 30, h - 10};
}

std::shared_ptr<ui::CollectionViewCell> CropScreenController::cellForItem(ui::CollectionView& view,
                                                                          ui::IndexPath path) {
    auto cell = view.dequeueReusableCell(kCellIdentifier, path);
    // Must stay equal to the width from sizeForItem(), or the icon and label would no longer fit
    // the cell.
    const double side = view.bounds().height() - 30;  // the item's width
    if (path.item >= 0 && size_t(path.item) < arrayRatio.size()) configure(*cell, size_t(path.item), side);
    return cell;
}

void CropScreenController::configure(ui::CollectionViewCell& cell, size_t row, double side) const {
    const auto& content = cell.contentView();
    // A reused cell still carries the icon and label from its earlier row. They are found by tag
    // and removed, or the new ones would pile up on top of them.
    for (int tag : {kIconTag, kLabelTag})
        if (auto old = content->viewWithTag(tag)) old->removeFromSuperview();

    auto icon = std::make_shared<ui::ImageView>(Rect{0, 0, side, side});
    icon->setTag(kIconTag);
    icon->setImage(AppPictures::named(arrayRatio[row].image, foundation::Device::current().scale));
    icon->setRenderingMode(ui::ImageRenderingMode::Template);
    icon->setTintColor(graphics::Color::whiteColor());
    icon->setContentMode(ui::ContentMode::Center);
    icon->setBorderWidth(1);
    // With nothing selected, selectedRatio is kNoRatio, which equals no row, so every border is
    // the dim one.
    icon->setBorderColor(row == selectedRatio ? graphics::Color::whiteColor() : graphics::Color::white(0.2));
    // Half the side turns the square into a circle: 27 for a side of 54.
    icon->setCornerRadius(side / 2);
    icon->setClipsToBounds(true);
    content->addSubview(icon);

    auto label = std::make_shared<ui::Label>(Rect{0, side, side, 20});
    label->setTag(kLabelTag);
    label->setText(arrayRatio[row].name);
    label->setFont(graphics::Font("CircularStd-Book", 12));
    label->setTextColor(graphics::Color::whiteColor());
    label->setTextAlignment(graphics::TextAlignment::Center);
    content->addSubview(label);
}

void CropScreenController::didSelectItem(ui::CollectionView& view, ui::IndexPath path) {
    if (path.item < 0 || size_t(path.item) >= arrayRatio.size()) return;
    const size_t row = size_t(path.item);
    // From no selection, tapping row 2 ("4:5") stores 2, applies preset 2 and locks the ratio. A
    // second tap stores kNoRatio and only releases the lock; no preset is applied.
    if (row == selectedRatio) {
        selectedRatio = kNoRatio;
        setAspectRatioLockEnabled(false);
    } else {
        selectedRatio = row;
        setAspectRatioPreset(int(row), true);
        setAspectRatioLockEnabled(true);
    }
    // A change of preset affects two cells, the one losing the highlight and the one gaining it,
    // so the whole strip is reloaded rather than the tapped cell alone.
    view.reloadData();
}

}  // namespace velta
