// The template editor's text panels: the text menu strip, the tool panel
// (fonts, alignment and spacing, colours with the shared slider and the
// feather switch, favourites), the toolbar that rides on the keyboard, and
// the cells of their strips (drawn by the kit's text-tool cells, as in the
// photo editor).

#include <algorithm>

#include "app/AppDelegate.h"
#include "kit/LayerTools.h"
#include "kit/EditItemsCollectionViewCell.h"
#include "kit/FeaturedLabel.h"
#include "kit/FilterCollectionViewCell.h"
#include "kit/KeyboardTopCollectionViewCell.h"
#include "kit/PageBar.h"
#include "kit/TextToolStrips.h"
#include "templates/editor/TemplateEditorViewController.h"

namespace velta {

namespace {

using foundation::Rect;
using foundation::Size;
using graphics::Color;

// The menu strip ends at 44 + 4 + 95 = 143 of its 150 points. The tool panel has 210 - 44 = 166
// points left under the Done row, and its pages are laid out by hand to fit that height, so a
// smaller panel means moving their controls too.
constexpr double kKeyboardMenuHeight = 150;
constexpr double kKeyboardHeight = 210;
constexpr double kDoneRow = 44;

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

// The name is only the accessibility label; nothing is drawn for it. The slider has to be
// continuous because the handlers in buildTextPanels act on the Moved phase.
std::shared_ptr<ui::ValueTrackingSlider> rangeSlider(Rect frame, const std::string& name, double low, double high) {
    auto slider = std::make_shared<ui::ValueTrackingSlider>(frame);
    slider->setAccessibilityLabel(name);
    slider->setContinuous(true);
    slider->setMinimumValue(low);
    slider->setMaximumValue(high);
    return slider;
}

// List order is stacking order: a later view lies in front of an earlier one.
void addAll(ui::View& parent, std::initializer_list<ui::ViewPtr> views) {
    for (const auto& v : views) parent.addSubview(v);
}

}  // namespace

// The panel's generic Done gives way to the tool's own action.
void TemplateEditorViewController::rewireDone(const ui::ViewPtr& panel, void (TemplateEditorViewController::*action)()) {
    auto done = std::dynamic_pointer_cast<ui::Button>(findViewWithTag(kPanelDoneTag, *panel));
    // A panel without a tagged button keeps whatever Done it has.
    if (!done) return;
    // onTap adds a target and does not replace one, so without this a single tap would run the
    // generic action and the tool's own.
    done->removeAllTargets();
    onTap(done, action);
}

void TemplateEditorViewController::buildTextPanels() {
    double width = view()->bounds().width();
    // Both panels must already be registered, because the result of panelFor is used without a
    // null check.
    for (auto [panel, height] : {std::pair{viewKeyboardMenu, kKeyboardMenuHeight}, std::pair{viewKeyboard, kKeyboardHeight}}) {
        auto* slot = panelFor(panel);
        slot->height = height;
        panel->setFrame({0, 0, width, height});
        // Parking comes after the new height is stored, since the closed offset is -(safe bottom +
        // height): with a bottom inset of 34 the 210 point panel parks at -244.
        parkPanel(panel);
    }
    rewireDone(viewKeyboardMenu, &TemplateEditorViewController::doneKeyboardMenuClick);
    rewireDone(viewKeyboard, &TemplateEditorViewController::doneTextOptionClick);
    collectionVwKeyboardMenu = makeStrip({0, kDoneRow + 4, width, 95}, {58, 95});
    collectionVwKeyboardMenu->registerCellClass<EditItemsCollectionViewCell>("cell");
    viewKeyboardMenu->addSubview(collectionVwKeyboardMenu);

    // The font, colour and favourites pages all get this same rectangle and cover each other, so
    // showing one means hiding the others. Starting at 44 keeps them off the Done button.
    Rect content{0, kDoneRow, width, kKeyboardHeight - kDoneRow};
    viewKeyboardFont = plainView(content);
    collectionViewFontCategory = makeStrip({0, 0, width, 40}, {60, 40});
    // The registered identifier and cell class must match what the cell code asks for; the font
    // strip below uses a different one, "fontCell".
    collectionViewFontCategory->registerCellClass<KeyboardTopCollectionViewCell>("cell");
    collectionVwfont = makeStrip({0, 46, width, 56}, {60, 56});
    collectionVwfont->registerCellClass<KeyboardTopCollectionViewCell>("fontCell");
    sliderFontSize = rangeSlider({30, 110, width - 60, 40}, "Font Size", 10, 120);
    addAll(*viewKeyboardFont, {collectionViewFontCategory, collectionVwfont, sliderFontSize});

    viewKeyboardColor = plainView(content);
    lblTextAlignment = smallLabel({16, 0, 90, 30}, "Alignment");
    btnTextLeft = makeBarTitleButton("Left", {110, 0, 60, 30});
    btnTextCenter = makeBarTitleButton("Centre", {176, 0, 70, 30});
    btnTextRight = makeBarTitleButton("Right", {252, 0, 60, 30});
    lblTextSpaching = smallLabel({16, 36, 90, 30}, "Spacing");
    // The sliders start right of the 90 point labels and stop 20 points before the edge: on a 390
    // wide screen they are 260 wide and run from 110 to 370.
    slideTextSpacing = rangeSlider({110, 36, width - 130, 30}, "Text Spacing", 0, 20);
    slideLineSpacing = rangeSlider({110, 72, width - 130, 30}, "Line Spacing", 0, 40);
    sliderTextOpacity = rangeSlider({110, 108, width - 130, 30}, "Text Opacity", 0, 1);
    addAll(*viewKeyboardColor, {lblTextAlignment, btnTextLeft, btnTextCenter, btnTextRight, lblTextSpaching,
                                slideTextSpacing, slideLineSpacing, sliderTextOpacity});
    onTap(btnTextLeft, &TemplateEditorViewController::textAlignLeft);
    onTap(btnTextCenter, &TemplateEditorViewController::textAlignCenter);
    onTap(btnTextRight, &TemplateEditorViewController::textAlignRight);

    // The colour strip (44 to 118) and the value slider (124 to 164) are separate views that do
    // not overlap, so they can be visible together or one without the other.
    viewKeyboardShadow = plainView({0, kDoneRow, width, 74});
    collectionVwShadowOutlineBgColor = makeStrip({0, 0, width, 70}, {50, 70});
    collectionVwShadowOutlineBgColor->registerCellClass<FilterCollectionViewCell>("filterCell");
    viewKeyboardShadow->addSubview(collectionVwShadowOutlineBgColor);
    viewKeyboardSlider = plainView({0, kDoneRow + 80, width, 40});
    // Ends at width - 90, which leaves 6 points before the Feather button.
    slideShadowOutlineBg = rangeSlider({30, 0, width - 120, 40}, "Text Style Value", 0, 1);
    btnFeather = makeBarTitleButton("Feather", {width - 84, 0, 76, 40});
    addAll(*viewKeyboardSlider, {slideShadowOutlineBg, btnFeather});
    onTap(btnFeather, &TemplateEditorViewController::featherClicked);

    viewKeyboardFavourite = plainView(content);
    collectionVwFavourite = makeStrip({0, 8, width, 100}, {100, 100});
    collectionVwFavourite->registerCellClass<FilterCollectionViewCell>("cell");
    // Lies over the strip's own area and in front of it, so it should be visible only while there
    // are no favourites to show.
    lblNoFavouriteText = smallLabel({16, 20, width - 32, 60}, TextFavourites::kEmptyText);
    // Zero lifts the line limit, so the text can wrap.
    lblNoFavouriteText->setNumberOfLines(0);
    lblNoFavouriteText->setTextAlignment(graphics::TextAlignment::Center);
    addAll(*viewKeyboardFavourite, {collectionVwFavourite, lblNoFavouriteText});
    addAll(*viewKeyboard, {viewKeyboardFont, viewKeyboardColor, viewKeyboardShadow, viewKeyboardSlider,
                           viewKeyboardFavourite});

    // The controller owns the sliders and they own these closures. A strong pointer here would
    // form a cycle and the screen would never be freed.
    std::weak_ptr<TemplateEditorViewController> weak = self();
    // This slider passes on every phase with its value and leaves the choice to the controller,
    // unlike the four below.
    slideShadowOutlineBg->onValueChange = [weak](double value, ui::TouchPhase phase) {
        if (auto me = weak.lock()) me->sliderShadowOutlineBgValueChanged(value, phase);
    };
    // The separate sliders act only while the finger moves on them.
    auto act = [weak](void (FeaturedLabel::*set)(double)) {
        // The selected label is looked up on each change and not captured, so one slider serves
        // whichever text is selected at that moment. With no text selected the change is dropped.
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
    buildKeyboardToolBar();
}

// The toolbar over the keyboard: paste, smaller, the point size, larger,
// (the favourites button, at index 2 while favourites exist) and done.
void TemplateEditorViewController::buildKeyboardToolBar() {
    auto bar = std::make_shared<ui::Toolbar>(Rect{0, 0, view()->bounds().width(), ui::Toolbar::height});
    bar->setBackgroundColor(Color::rgba(0.12, 0.12, 0.13, 1));
    bar->setTintColor(Color::whiteColor());
    std::weak_ptr<TemplateEditorViewController> weak = self();
    auto item = [weak](const std::string& title, void (TemplateEditorViewController::*action)()) {
        return ui::BarButtonItem::withTitle(title, [weak, action](ui::BarButtonItem&) {
            if (auto me = weak.lock()) ((*me).*action)();
        });
    };
    // Shows the size and has no action. It is kept in a member so that its title can be changed
    // later; "36.0" is only the starting text.
    barButtonFontSize = ui::BarButtonItem::withTitle("36.0", {});
    // Created with its action but left out of the items below, so the bar starts without it.
    barButtonFavourite = item("\u2661", &TemplateEditorViewController::showFavouriteText);
    bar->setItems({item("Paste", &TemplateEditorViewController::pasterTextEdititngClick),
                   item("A-", &TemplateEditorViewController::decreseFontSizeClick), barButtonFontSize,
                   item("A+", &TemplateEditorViewController::increseFontSizeClick), ui::BarButtonItem::flexibleSpace(),
                   item("Done Typing", &TemplateEditorViewController::doneTextEdititngClick)});
    tb = bar;
}

std::shared_ptr<ui::Toolbar> TemplateEditorViewController::keyboardToolBar() const {
    // `tb` is declared as a plain view, hence the cast. The result is null when it is unset or
    // holds another kind of view.
    return std::dynamic_pointer_cast<ui::Toolbar>(tb);
}

// ---- Strips of the text and sticker tools

std::optional<int> TemplateEditorViewController::layerStripCount(ui::CollectionView& view) const {
    // Strips are told apart by address. A strip not built yet is a null pointer and matches
    // nothing. Zero means one of these strips is empty, while no value means the view belongs to
    // another tool.
    if (&view == collectionVwKeyboardMenu.get()) return int(arrayKeyboardMenu.size());
    if (&view == collectionViewFontCategory.get()) return int(arrayFontCategory.size());
    if (&view == collectionVwfont.get()) return int(arrayFontName.size());
    // One strip serves several text styles, so its count depends on the selected menu row and the
    // strip needs a reload when that row changes.
    if (&view == collectionVwShadowOutlineBgColor.get())
        return int(texttool::colourCount(selectedIndexKeyboardMenu, arrayColors));
    if (&view == collectionVwFavourite.get()) return int(arrayFavourite.size());
    if (&view == collectionVwStickerCategory.get()) return int(arrayStickerCategory.size());
    // One cell more than there are colours: 20 colours give 21 cells, so a row here is not simply
    // a colour index with the same range.
    if (&view == collectionVwSticker.get()) return int(AppDelegate::shared()->getAllColor().size() + 1);
    return std::nullopt;
}

std::shared_ptr<ui::CollectionViewCell> TemplateEditorViewController::layerStripCell(ui::CollectionView& view,
                                                                                   ui::IndexPath path) {
    // Must come first: layerStripCount answers for the sticker strips as well, and they would
    // otherwise get text cells.
    if (&view == collectionVwStickerCategory.get() || &view == collectionVwSticker.get())
        return stickerStripCell(view, path);
    // Tests whether there is a count, not whether it is above zero.
    if (layerStripCount(view)) return textStripCell(view, path);
    return nullptr;
}

std::shared_ptr<ui::CollectionViewCell> TemplateEditorViewController::textStripCell(ui::CollectionView& view,
                                                                                  ui::IndexPath path) {
    // Weak, so that a cell holding the remove callback does not keep the editor alive.
    std::weak_ptr<TemplateEditorViewController> weak = self();
    return layertools::textStripCell(*this, view, path, [weak](int64_t index, TextFavouritePtr shown) {
        if (auto me = weak.lock()) me->removeFavourite(index, shown);
    });
}

bool TemplateEditorViewController::layerStripSelect(ui::CollectionView& view, ui::IndexPath path) {
    // A negative item becomes row 0; converted directly, -1 would turn into a huge index. The
    // upper end is not checked here.
    size_t row = size_t(std::max(0, path.item));
    if (&view == collectionVwKeyboardMenu.get()) selectKeyboardMenuRow(int(row));
    else if (&view == collectionViewFontCategory.get()) selectFontCategory(row);
    else if (&view == collectionVwfont.get()) selectFont(row);
    else if (&view == collectionVwShadowOutlineBgColor.get()) selectTextColor(row);
    else if (&view == collectionVwFavourite.get()) selectFavourite(row);
    else if (&view == collectionVwStickerCategory.get()) selectStickerCategory(row);
    else if (&view == collectionVwSticker.get()) selectStickerColor(row);
    else return false;
    // True tells the caller that the tap was handled; false leaves it free to try other strips.
    return true;
}

std::optional<Size> TemplateEditorViewController::layerStripItemSize(ui::CollectionView& view, ui::IndexPath path) {
    return layertools::stripItemSize(*this, view, path);
}

}  // namespace velta
