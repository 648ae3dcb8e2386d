// The cut-out display step: outline, palette, width, save and share.

#include "tools/effects/StickerDisplayViewController.h"

#include <algorithm>
#include <cmath>

#include "app/AppDelegate.h"
#include "kit/AdjustPanelRows.h"
#include "kit/PageBar.h"
#include "platform/foundation/Device.h"
#include "platform/ui/FlowLayout.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenFactory.h"
#include "platform/ui/Toast.h"
#include "platform/ui/Window.h"
#include "share/ShareViewController.h"
#include "tools/effects/CustomStickerFile.h"
#include "tools/effects/StickerOutline.h"

namespace velta {

VELTA_REGISTER_SCREEN("Image", "StickerDisplayViewController", StickerDisplayViewController);

using foundation::Rect;
using foundation::Size;
using graphics::Color;

namespace {

constexpr double kDisplayBarHeight = 44;
// Three rows of swatches, the two gaps between them and 16 spare points, which paletteInsets()
// splits into 8 above and 8 below.
constexpr double kPaletteHeight = 3 * StickerDisplayViewController::kColorCellSide +
                                  2 * StickerDisplayViewController::kColorSpacing + 16;
constexpr double kSliderHeight = 44;

}  // namespace

StickerDisplayViewController::StickerDisplayViewController() = default;
StickerDisplayViewController::~StickerDisplayViewController() = default;

// shared_from_this() needs a shared_ptr that already owns the screen, so this must not be called
// from the constructor.
std::shared_ptr<StickerDisplayViewController> StickerDisplayViewController::self() {
    return std::static_pointer_cast<StickerDisplayViewController>(shared_from_this());
}

void StickerDisplayViewController::loadView() {
    const Size screen = ui::Window::defaultScreenSize();
    const auto insets = foundation::Device::current().safeAreaInsets;
    auto root = std::make_shared<ui::View>(Rect{{0, 0}, screen});
    root->setBackgroundColor(Color::white(0.1));
    setView(root);

    // Frames are stacked from both ends, bar from the top, palette and slider from the bottom, and
    // the picture takes what is left with 16 points of margin. With a top inset of 44 the bar ends
    // at 88 and the picture starts at 104.
    const double top = insets.top + kDisplayBarHeight;
    const double paletteTop = screen.height - insets.bottom - kPaletteHeight;
    const double sliderTop = paletteTop - kSliderHeight;
    imgView = std::make_shared<ui::ImageView>(Rect{16, top + 16, screen.width - 32, sliderTop - top - 32});
    imgView->setContentMode(ui::ContentMode::ScaleAspectFit);
    imgView->setAccessibilityValue("imgView");
    root->addSubview(imgView);
    viewImage = std::make_shared<AHStrokedImageView>(imgView->frame());
    viewImage->setHidden(true);
    root->addSubview(viewImage);

    slider = std::make_shared<ui::ValueTrackingSlider>(Rect{24, sliderTop + 6, screen.width - 48, 32});
    slider->setAccessibilityValue("slider");
    slider->setAccessibilityLabel("Outline Width");
    root->addSubview(slider);

    auto layout = std::make_shared<ui::FlowLayout>();
    layout->setScrollDirection(ui::ScrollDirection::Horizontal);
    layout->setItemSize({kColorCellSide, kColorCellSide});
    layout->setMinimumLineSpacing(kColorSpacing);
    layout->setMinimumInteritemSpacing(kColorSpacing);
    cv = std::make_shared<ui::CollectionView>(Rect{0, paletteTop, screen.width, kPaletteHeight}, layout);
    cv->setBackgroundColor(Color::clear());
    cv->registerCellClass<ui::CollectionViewCell>("cellColor");
    root->addSubview(cv);

    btnBack = makeBarTitleButton("Back", {8, insets.top, 64, kDisplayBarHeight});
    btnHome = makeBarTitleButton("Home", {screen.width / 2 - 40, insets.top, 80, kDisplayBarHeight});
    btnSave = makeBarTitleButton("Save", {screen.width - 72, insets.top, 64, kDisplayBarHeight});
    for (const auto& button : {btnBack, btnHome, btnSave}) root->addSubview(button);
}

void StickerDisplayViewController::viewDidLoad() {
    selectedIndex = 0;
    // Must come before the data source is attached and before drawOutline(), which does nothing
    // while the palette is empty.
    arrColor = AppDelegate::shared()->getAllColor();
    // Read once, so the presenter has to set `delegate` before the view loads for Home to be
    // hidden.
    btnHome->setHidden(delegate != nullptr);

    // The handlers are stored in controls this screen owns; a strong reference in them would form
    // a cycle and keep the screen alive. With the weak one, a late event does nothing.
    std::weak_ptr<StickerDisplayViewController> weak = self();
    auto wire = [weak](const ui::ButtonPtr& button, void (StickerDisplayViewController::*action)()) {
        button->addTarget(ui::TouchUpInside, [weak, action](ui::Control&, ui::ControlEvent) {
            if (auto me = weak.lock()) ((*me).*action)();
        });
    };
    wire(btnBack, &StickerDisplayViewController::backClick);
    wire(btnHome, &StickerDisplayViewController::homeClick);
    wire(btnSave, &StickerDisplayViewController::saveClicked);

    slider->setDefaultValue(slider->minimumValue());
    slider->setDataSource(std::static_pointer_cast<ui::ValueTrackingSliderDataSource>(self()));
    slider->setMinimumValue(0);
    slider->setMaximumValue(kMaximumWidth);
    slider->setValue(kStartWidth);
    // Attached after the start value is set, so that setValue() cannot draw through it; the first
    // picture comes from drawOutline() below.
    slider->onValueChange = [weak](double, ui::TouchPhase) {
        if (auto me = weak.lock()) me->setBorderWidth();
    };
    cv->setDataSource(std::static_pointer_cast<ui::CollectionViewDataSource>(self()));
    cv->setDelegate(std::static_pointer_cast<ui::CollectionViewDelegate>(self()));
    // Comes last because it reads the slider's value and the palette set up above.
    drawOutline();
}

// ---- Outline

void StickerDisplayViewController::drawOutline() {
    // Without a cut-out or colours the view keeps what it had. If that is nothing, saveClicked()
    // reports an error and homeClick() does nothing.
    if (!image || arrColor.empty()) return;
    // The empty palette was ruled out above, so size() - 1 cannot wrap. An index of 9 with 6
    // colours falls back to 5.
    const Color colour = arrColor[std::min(selectedIndex, arrColor.size() - 1)];
    // Each redraw starts from the untouched `image`, not from the picture on display, so outlines
    // of earlier widths and colours don't pile up. The result in imgView is also what saving and
    // sharing read.
    imgView->setImage(
        StickerOutline::drawOutlineOn(image, path, colour, slider->value(), foundation::Device::current().scale));
}

void StickerDisplayViewController::setBorderWidth() { drawOutline(); }
void StickerDisplayViewController::setBorderColor() { drawOutline(); }

std::optional<std::string> StickerDisplayViewController::sliderStringForValue(ui::ValueTrackingSlider& s,
                                                                              double value) {
    // The slider's default is the reference for the pop-up text; the minimum stands in if no
    // default is set.
    const double reference = s.defaultValue().value_or(s.minimumValue());
    return AdjustPanelRows::popUpText(value, reference, s.minimumValue(), s.maximumValue());
}

// ---- Palette

foundation::EdgeInsets StickerDisplayViewController::paletteInsets(double stripHeight, double viewWidth,
                                                                   size_t colours, double itemSide, double interItem,
                                                                   double lineSpacing) {
    // Rounding down keeps the insets from taking more than the spare height, so the three rows
    // still fit.
    const double vertical = std::floor((stripHeight - 3 * itemSide - 2 * interItem) / 2);
    const double columns = static_cast<double>(colours / 3);
    // Centres the columns while they fit: 6 colours make 2 columns, and with side 40 and spacing
    // 10 in a width of 375 each margin is 142.5. With 30 colours the 10 columns need 490, the
    // result is -57.5, and the next line raises it to the spacing of 10.
    const double across = (viewWidth - columns * itemSide - (columns - 1) * lineSpacing) / 2;
    const double horizontal = std::max(across, lineSpacing);
    return {vertical, horizontal, vertical, horizontal};
}

std::optional<foundation::EdgeInsets> StickerDisplayViewController::insetForSection(ui::CollectionView& view,
                                                                                   ui::CollectionViewLayout&, int) {
    // The spacings passed here must match those given to the layout in loadView(), or the centring
    // is off.
    return paletteInsets(view.bounds().height(), this->view()->bounds().width(), arrColor.size(), kColorCellSide,
                         kColorSpacing, kColorSpacing);
}

int StickerDisplayViewController::numberOfItems(ui::CollectionView&, int) { return static_cast<int>(arrColor.size()); }

std::shared_ptr<ui::CollectionViewCell> StickerDisplayViewController::cellForItem(ui::CollectionView& view,
                                                                                  ui::IndexPath path) {
    auto cell = view.dequeueReusableCell("cellColor", path);
    const auto index = static_cast<size_t>(path.item);
    if (path.item < 0 || index >= arrColor.size()) return cell;
    cell->setBackgroundColor(arrColor[index]);
    cell->setCornerRadius(15);
    cell->setBorderColor(Color::whiteColor());
    cell->setBorderWidth(1);
    // Reused cells still carry their old marker, which would stack up under the new one. The loop
    // runs over a copy of the list because removing a subview changes the list itself.
    for (const auto& subview : std::vector<ui::ViewPtr>(cell->subviews()))
        if (subview->tag() == kMarkerTag) subview->removeFromSuperview();
    const Rect b = cell->bounds();
    // The lower bound of 0 keeps the marker's size from going negative in a cell under 8 points.
    auto marker = std::make_shared<ui::View>(Rect{4, 4, std::max(0.0, b.width() - 8), std::max(0.0, b.height() - 8)});
    marker->setTag(kMarkerTag);
    // Lets touches through to the cell, so that a tap on the marker still selects the colour.
    marker->setUserInteractionEnabled(false);
    marker->setCornerRadius((b.width() - 8) / 2);
    marker->setBackgroundColor(index == selectedIndex ? Color::white(0.2) : Color::clear());
    cell->addSubview(marker);
    return cell;
}

void StickerDisplayViewController::didSelectItem(ui::CollectionView& view, ui::IndexPath path) {
    if (path.item < 0 || static_cast<size_t>(path.item) >= arrColor.size()) return;
    selectedIndex = static_cast<size_t>(path.item);
    // cellForItem() compares with selectedIndex, so the index is set first; the reload then clears
    // the old marker and shows the new one.
    view.reloadData();
    setBorderColor();
}

// ---- Save, share, back

void StickerDisplayViewController::saveClicked() {
    const graphics::ImagePtr sticker = imgView->image();
    // The null test must stand first, as save() gets the dereferenced picture. On failure the
    // screen stays open, so the user can try again.
    if (!sticker || !CustomStickerFile::save(*sticker, CustomStickerFile::folder())) {
        ui::Toast::show(kErrorText);
        return;
    }
    ui::Toast::show(kSavedText);
    if (delegate) {
        auto keep = self();  // the receiver may pop this screen
        // With a receiver, leaving the screen is left to it; the pop below runs only without one.
        delegate->stickerCreatedFromImage(sticker, *this);
        return;
    }
    if (auto* nav = navigationController()) nav->popViewController(true);
}

void StickerDisplayViewController::backClick() {
    if (auto* nav = navigationController()) nav->popViewController(true);
}

// Passes on the picture as displayed, outline included, without saving it to the sticker folder.
// The cast yields null if the factory returns nothing or another type, and all three conditions
// are checked before anything is pushed.
void StickerDisplayViewController::homeClick() {
    auto share = std::dynamic_pointer_cast<ShareViewController>(ui::ScreenFactory::instantiate("Comman", "ShareViewController"));
    auto* nav = navigationController();
    if (!share || !nav || !imgView->image()) return;
    share->videoThumbImage = imgView->image();
    share->isImage = true;
    nav->pushViewController(share, true);
}

}  // namespace velta
