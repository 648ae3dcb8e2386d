// The photo editor's text panels: the keyboard menu strip, the option
// panel (fonts, alignment and spacing, colours, the shared slider, the
// favourites) and the typing toolbar, with the cells of their strips.

#include <algorithm>

#include "editors/photo/ImageEditorViewController.h"
#include "kit/LayerTools.h"
#include "kit/EditItemsCollectionViewCell.h"
#include "kit/FeaturedLabel.h"
#include "kit/FilterCollectionViewCell.h"
#include "kit/KeyboardTopCollectionViewCell.h"
#include "kit/TextToolStrips.h"
#include "platform/foundation/Device.h"

namespace velta {

namespace {

using foundation::Rect;
using foundation::Size;
using graphics::Color;

// The strip starts at 48 and is 95 high, so it ends at 143 and fits within 150.
constexpr double kKeyboardMenuHeight = 150;
constexpr double kKeyboardHeight = 200;
const Color kPanelColor = Color::rgba(0.08, 0.08, 0.09, 1);

ui::ViewPtr plainView(Rect frame) {
    auto view = std::make_shared<ui::View>(frame);
    view->setBackgroundColor(Color::clear());
    return view;
}

ui::LabelPtr smallLabel(Rect frame, const std::string& text) {
    auto label = std::make_shared<ui::Label>(frame);
    label->setText(text);
    label->setTextColor(Color::whiteColor());
    return label;
}

}  // namespace

// Builds both panels and the typing toolbar during loadView. It needs the root view and the host
// of panels_ to be set, and viewTextSetup relies on the strips, sliders and labels made here. The
// contents of the panels get their data later.
void ImageEditorViewController::buildTextPanels() {
    double width = view()->bounds().width();
    viewKeyboardMenu = plainView({0, 0, width, kKeyboardMenuHeight});
    viewKeyboardMenu->setBackgroundColor(kPanelColor);
    btnDoneKeyboardMenu = makeTitleButton("Done", {width - 88, 0, 80, 40});
    collectionVwKeyboardMenu = makeStrip({0, 48, width, 95}, {58, 95});
    collectionVwKeyboardMenu->registerCellClass<EditItemsCollectionViewCell>("cell");
    viewKeyboardMenu->addSubview(btnDoneKeyboardMenu);
    viewKeyboardMenu->addSubview(collectionVwKeyboardMenu);
    view()->addSubview(viewKeyboardMenu);
    // hiddenBottom works from the panel's entry, so the entry is pushed with a bottom of 0 first
    // and its real position is filled in on the next line.
    panels_.push_back({viewKeyboardMenu, kKeyboardMenuHeight, 0});
    panels_.back().bottom = hiddenBottom(panels_.back());  // parked below the screen
    onTap(btnDoneKeyboardMenu, &ImageEditorViewController::doneKeyboardMenuClick);

    viewKeyboard = plainView({0, 0, width, kKeyboardHeight});
    viewKeyboard->setBackgroundColor(kPanelColor);
    btnDoneTextOption = makeTitleButton("Done", {width - 88, 0, 80, 40});
    onTap(btnDoneTextOption, &ImageEditorViewController::doneTextOptionClick);
    // The 44 points above are kept for the Done button, which leaves 156. The lowest control, the
    // font size slider, ends at 110 + 40 = 150.
    Rect content{0, 44, width, kKeyboardHeight - 44};
    viewKeyboardFont = plainView(content);
    collectionViewFontCategory = makeStrip({0, 0, width, 40}, {60, 40});
    collectionViewFontCategory->registerCellClass<KeyboardTopCollectionViewCell>("cell");
    collectionVwfont = makeStrip({0, 46, width, 56}, {60, 56});
    collectionVwfont->registerCellClass<KeyboardTopCollectionViewCell>("fontCell");
    sliderFontSize = rangeSlider({30, 110, width - 60, 40}, "Font Size", 10, 120);
    // The explicit conversions give the list one element type; the controls' own pointer types
    // differ.
    for (const ui::ViewPtr& v : {ui::ViewPtr(collectionViewFontCategory), ui::ViewPtr(collectionVwfont),
                                 ui::ViewPtr(sliderFontSize)})
        viewKeyboardFont->addSubview(v);

    viewKeyboardColor = plainView(content);
    lblTextAlignment = smallLabel({16, 0, 90, 30}, "Alignment");
    btnTextLeft = makeTitleButton("Left", {110, 0, 60, 30});
    btnTextCenter = makeTitleButton("Centre", {176, 0, 70, 30});
    btnTextRight = makeTitleButton("Right", {252, 0, 60, 30});
    lblTextSpaching = smallLabel({16, 36, 90, 30}, "Spacing");
    slideTextSpacing = rangeSlider({110, 36, width - 130, 30}, "Text Spacing", 0, 20);
    slideLineSpacing = rangeSlider({110, 72, width - 130, 30}, "Line Spacing", 0, 40);
    sliderTextOpacity = rangeSlider({110, 108, width - 130, 30}, "Text Opacity", 0, 1);
    for (const ui::ViewPtr& v : {ui::ViewPtr(lblTextAlignment), ui::ViewPtr(btnTextLeft), ui::ViewPtr(btnTextCenter),
                                 ui::ViewPtr(btnTextRight), ui::ViewPtr(lblTextSpaching), ui::ViewPtr(slideTextSpacing),
                                 ui::ViewPtr(slideLineSpacing), ui::ViewPtr(sliderTextOpacity)})
        viewKeyboardColor->addSubview(v);
    onTap(btnTextLeft, &ImageEditorViewController::textAlignLeft);
    onTap(btnTextCenter, &ImageEditorViewController::textAlignCenter);
    onTap(btnTextRight, &ImageEditorViewController::textAlignRight);

    // Shown together with viewKeyboardSlider for rows 3 to 6, so the two must not overlap: this
    // one covers 44 to 118 and the slider 120 to 160.
    viewKeyboardShadow = plainView({0, 44, width, 74});
    collectionVwShadowOutlineBgColor = makeStrip({0, 0, width, 70}, {50, 70});
    collectionVwShadowOutlineBgColor->registerCellClass<FilterCollectionViewCell>("filterCell");
    viewKeyboardShadow->addSubview(collectionVwShadowOutlineBgColor);
    viewKeyboardSlider = plainView({0, 120, width, 40});
    // The range of 0 to 1 is a starting value; selectKeyboardMenuRow replaces it with that of the
    // chosen tool. The slider ends at width - 90, just before the Feather button at width - 84.
    slideShadowOutlineBg = rangeSlider({30, 0, width - 120, 40}, "Text Style Value", 0, 1);
    btnFeather = makeTitleButton("Feather", {width - 84, 0, 76, 40});
    viewKeyboardSlider->addSubview(slideShadowOutlineBg);
    viewKeyboardSlider->addSubview(btnFeather);
    onTap(btnFeather, &ImageEditorViewController::featherClicked);

    viewKeyboardFavourite = plainView(content);
    collectionVwFavourite = makeStrip({0, 8, width, 100}, {100, 100});
    collectionVwFavourite->registerCellClass<FilterCollectionViewCell>("cell");
    // Lies over the same area as the favourites strip and is hidden whenever arrayFavourite has
    // entries.
    lblNoFavouriteText = smallLabel({16, 20, width - 32, 60}, TextFavourites::kEmptyText);
    lblNoFavouriteText->setNumberOfLines(0);
    lblNoFavouriteText->setTextAlignment(graphics::TextAlignment::Center);
    viewKeyboardFavourite->addSubview(collectionVwFavourite);
    viewKeyboardFavourite->addSubview(lblNoFavouriteText);

    // These views overlap in the panel. selectKeyboardMenuRow hides and shows them so that the
    // chosen row's controls are the ones seen; the Done button stays above them all the time.
    for (const ui::ViewPtr& v : {ui::ViewPtr(btnDoneTextOption), viewKeyboardFont, viewKeyboardColor, viewKeyboardShadow,
                                 viewKeyboardSlider, viewKeyboardFavourite})
        viewKeyboard->addSubview(v);
    view()->addSubview(viewKeyboard);
    panels_.push_back({viewKeyboard, kKeyboardHeight, 0});
    panels_.back().bottom = hiddenBottom(panels_.back());  // parked below the screen

    // The screen owns the sliders and the toolbar, and they own these handlers, so a strong
    // pointer here would form a cycle that keeps the screen alive.
    std::weak_ptr<ImageEditorViewController> weak = self();
    slideShadowOutlineBg->onValueChange = [weak](double value, ui::TouchPhase phase) {
        if (auto me = weak.lock()) me->sliderShadowOutlineBgValueChanged(value, phase);
    };
    // The text sliders act only while the finger moves on them.
    auto act = [weak](void (FeaturedLabel::*set)(double)) {
        // Takes a setter of FeaturedLabel and returns a slider handler that calls it. The layer is
        // looked up on every change, so one slider serves whichever text is selected at that
        // moment.
        return [weak, set](double value, ui::TouchPhase phase) {
            auto me = weak.lock();
            auto label = me ? me->selectedLabel() : nullptr;
            if (label && phase == ui::TouchPhase::Moved) ((*label).*set)(value);
        };
    };
    sliderFontSize->onValueChange = act(&FeaturedLabel::setFontSize);
    slideTextSpacing->onValueChange = act(&FeaturedLabel::setCharacterSpacing);
    slideLineSpacing->onValueChange = act(&FeaturedLabel::setTextLineSpacing);
    sliderTextOpacity->onValueChange = act(&FeaturedLabel::setTextOpacity);

    // Not added to a view here: addTextLayer and selectFavourite attach it to a label as its
    // accessory bar, and leave it out on a tablet.
    toolBar = std::make_shared<ui::Toolbar>(Rect{0, 0, width, ui::Toolbar::height});
    toolBar->setBackgroundColor(Color::rgba(0.12, 0.12, 0.13, 1));
    toolBar->setTintColor(Color::whiteColor());
    auto item = [weak](const std::string& title, void (ImageEditorViewController::*action)()) {
        return ui::BarButtonItem::withTitle(title, [weak, action](ui::BarButtonItem&) {
            if (auto me = weak.lock()) ((*me).*action)();
        });
    };
    // Has no action and serves as a display. featuredLabelFontChanged and
    // featuredLabelDidBeginEditing write the current size into its title.
    barButtonFontSize = ui::BarButtonItem::withTitle("36.0", {});
    // Missing from the items set below on purpose of display: featuredLabelDidBeginEditing hands
    // it to showFavouriteButton together with whether there are favourites to offer.
    barButtonFavourite = item("\u2661", &ImageEditorViewController::showFavouriteText);
    toolBar->setItems({item("Paste", &ImageEditorViewController::pasterTextEdititngClick),
                       item("A-", &ImageEditorViewController::decreseFontSizeClick), barButtonFontSize,
                       item("A+", &ImageEditorViewController::increseFontSizeClick),
                       ui::BarButtonItem::flexibleSpace(),
                       item("Done Typing", &ImageEditorViewController::doneTextEdititngClick)});
}

// ---- Cells

std::shared_ptr<ui::CollectionViewCell> ImageEditorViewController::textStripCell(ui::CollectionView& view,
                                                                                 ui::IndexPath path) {
    std::weak_ptr<ImageEditorViewController> weak = self();
    // The delete answer carries both the index and the favourite shown, which removeFavourite
    // needs to find the right entry when indexes have moved.
    return layertools::textStripCell(*this, view, path, [weak](int64_t index, TextFavouritePtr shown) {
        if (auto me = weak.lock()) me->removeFavourite(index, shown);
    });
}

std::optional<Size> ImageEditorViewController::layerStripItemSize(ui::CollectionView& view, ui::IndexPath path) {
    // The meme and watermark strips use the same 58 by 95 cell as the main tool strip; the other
    // strips get their size from layertools.
    if (&view == collectionVwMeme.get() || &view == collectionVwWatermark.get()) return Size{58, 95};
    return layertools::stripItemSize(*this, view, path);
}

}  // namespace velta
