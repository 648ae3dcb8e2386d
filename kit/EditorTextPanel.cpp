/*
 * Builds the text menu and its tool panel and applies their controls to the host's selected text.
 * buildTextPanels creates the views and has to run before viewTextSetup, which fills the lists and
 * slider defaults. A tapped menu row is kept in selectedIndexKeyboardMenu, and that index then
 * decides what the shared style slider and colour strip edit. The strip answers recognise their
 * collection view by address and decline others. Control callbacks hold the panel weakly and look
 * up the selection when they fire, so they follow it from text to text.
 */
#include "kit/EditorTextPanel.h"

#include <algorithm>

#include "app/AppDelegate.h"
#include "kit/EditItemsCollectionViewCell.h"
#include "kit/FeaturedLabel.h"
#include "kit/FilterCollectionViewCell.h"
#include "kit/KeyboardTopCollectionViewCell.h"
#include "kit/LayerTools.h"
#include "kit/PageBar.h"
#include "kit/TextToolStrips.h"
#include "model/DBController.h"
#include "platform/foundation/RunLoop.h"

namespace velta {

namespace {

constexpr double kKeyboardMenuHeight = 150;
// The top band of a panel, kept free for its title and Done button; tool content starts below it.
constexpr double kDoneRow = 44;
constexpr double kFavouriteReloadDelay = 0.3;

ui::ViewPtr plainView(foundation::Rect frame) {
    auto view = std::make_shared<ui::View>(frame);
    view->setBackgroundColor(graphics::Color::clear());
    return view;
}

ui::LabelPtr smallLabel(foundation::Rect frame, const std::string& text) {
    auto label = std::make_shared<ui::Label>(frame);
    label->setText(text);
    label->setTextColor(graphics::Color::whiteColor());
    return label;
}

// Later views lie above earlier ones, so the order of the list matters where frames overlap.
void addAll(ui::View& parent, std::initializer_list<ui::ViewPtr> views) {
    for (const auto& v : views) parent.addSubview(v);
}

}  // namespace

// ---- Building

void EditorTextPanel::buildTextPanels() {
    buildMenuPanel();
    double height = layers().layerPolicy.textToolPanelHeight;
    viewKeyboard = layers().newLayerPanel(height, "Text Style");
    btnDoneTextOption = panelDone(viewKeyboard, &EditorTextPanel::doneTextOptionClick);
    // The width comes from the finished panel, so the panel must exist before any tool view is
    // built.
    double width = viewKeyboard->bounds().width();
    // The font, alignment and favourite views share this rectangle and lie on top of one another;
    // showToolViews decides which is seen.
    foundation::Rect content{0, kDoneRow, width, height - kDoneRow};
    buildFontView(content);
    buildAlignmentView(content);
    buildColourViews(width);
    buildFavouriteView(content);
    addAll(*viewKeyboard, {viewKeyboardFont, viewKeyboardColor, viewKeyboardShadow, viewKeyboardSlider,
                           viewKeyboardFavourite});
    // Comes after the builders, because it sets handlers on sliders they create.
    wireSliders();
    buildToolBar(width);
}

// The action is called through a member pointer, so for a virtual method such as
// doneKeyboardMenuClick the derived class's override runs. The weak reference keeps the button
// from holding the editor alive.
ui::ButtonPtr EditorTextPanel::panelDone(const ui::ViewPtr& panel, void (EditorTextPanel::*action)()) {
    std::weak_ptr<EditorTextPanel> weak = layers().sharedOf(this);
    return layers().addPanelButton(panel, "Done", [weak, action] {
        if (auto me = weak.lock()) ((*me).*action)();
    });
}

void EditorTextPanel::buildMenuPanel() {
    viewKeyboardMenu = layers().newLayerPanel(kKeyboardMenuHeight, "Text");
    btnDoneKeyboardMenu = panelDone(viewKeyboardMenu, &EditorTextPanel::doneKeyboardMenuClick);
    // The strip starts at 48 and is 95 high, ending at 143 inside the 150-point panel.
    collectionVwKeyboardMenu =
        layers().makeLayerStrip({0, kDoneRow + 4, viewKeyboardMenu->bounds().width(), 95}, {58, 95});
    collectionVwKeyboardMenu->registerCellClass<EditItemsCollectionViewCell>("cell");
    viewKeyboardMenu->addSubview(collectionVwKeyboardMenu);
}

// The three rows end at 40, 102 and 150. With the 44-point band above, the panel needs a height of
// at least 194 to show the size slider whole.
void EditorTextPanel::buildFontView(foundation::Rect content) {
    double width = content.width();
    viewKeyboardFont = plainView(content);
    collectionViewFontCategory = layers().makeLayerStrip({0, 0, width, 40}, {60, 40});
    collectionViewFontCategory->registerCellClass<KeyboardTopCollectionViewCell>("cell");
    collectionVwfont = layers().makeLayerStrip({0, 46, width, 56}, {60, 56});
    collectionVwfont->registerCellClass<KeyboardTopCollectionViewCell>("fontCell");
    sliderFontSize = layertools::rangeSlider({30, 110, width - 60, 40}, "Font Size", 10, 120);
    addAll(*viewKeyboardFont, {collectionViewFontCategory, collectionVwfont, sliderFontSize});
}

void EditorTextPanel::buildAlignmentView(foundation::Rect content) {
    double width = content.width();
    // Despite its name, this view holds alignment, spacing and opacity; the colours are in
    // viewKeyboardShadow.
    viewKeyboardColor = plainView(content);
    lblTextAlignment = smallLabel({16, 0, 90, 30}, "Alignment");
    btnTextLeft = makeBarTitleButton("Left", {110, 0, 60, 30});
    btnTextCenter = makeBarTitleButton("Centre", {176, 0, 70, 30});
    btnTextRight = makeBarTitleButton("Right", {252, 0, 60, 30});
    lblTextSpaching = smallLabel({16, 36, 90, 30}, "Spacing");
    slideTextSpacing = layertools::rangeSlider({110, 36, width - 130, 30}, "Text Spacing", 0, 20);
    slideLineSpacing = layertools::rangeSlider({110, 72, width - 130, 30}, "Line Spacing", 0, 40);
    sliderTextOpacity = layertools::rangeSlider({110, 108, width - 130, 30}, "Text Opacity", 0, 1);
    addAll(*viewKeyboardColor, {lblTextAlignment, btnTextLeft, btnTextCenter, btnTextRight, lblTextSpaching,
                                slideTextSpacing, slideLineSpacing, sliderTextOpacity});
    std::weak_ptr<EditorTextPanel> weak = layers().sharedOf(this);
    // Each button captures its number as its handler is made: left 0, centre 1, right 2.
    // tintAlignmentButtons walks the buttons in the same order, so the two lists must match.
    int64_t alignment = 0;
    for (const auto& button : {btnTextLeft, btnTextCenter, btnTextRight})
        button->addTarget(ui::TouchUpInside, [weak, chosen = alignment++](ui::Control&, ui::ControlEvent) {
            if (auto me = weak.lock()) me->setTextAlignment(chosen);
        });
}

// The colour strip and its slider are separate views, from 44 to 118 and from 120 to 160, and are
// shown and hidden together.
void EditorTextPanel::buildColourViews(double width) {
    viewKeyboardShadow = plainView({0, kDoneRow, width, 74});
    collectionVwShadowOutlineBgColor = layers().makeLayerStrip({0, 0, width, 70}, {50, 70});
    collectionVwShadowOutlineBgColor->registerCellClass<FilterCollectionViewCell>("filterCell");
    viewKeyboardShadow->addSubview(collectionVwShadowOutlineBgColor);
    viewKeyboardSlider = plainView({0, kDoneRow + 76, width, 40});
    // The slider ends at width - 90, leaving 6 points before the Feather button: at width 390 it
    // ends at 300 and the button runs from 306 to 382. The 0 to 1 range is only a start, as
    // selectKeyboardMenuRow sets the range of the chosen tool.
    slideShadowOutlineBg = layertools::rangeSlider({30, 0, width - 120, 40}, "Text Style Value", 0, 1);
    btnFeather = makeBarTitleButton("Feather", {width - 84, 0, 76, 40});
    addAll(*viewKeyboardSlider, {slideShadowOutlineBg, btnFeather});
    std::weak_ptr<EditorTextPanel> weak = layers().sharedOf(this);
    btnFeather->addTarget(ui::TouchUpInside, [weak](ui::Control&, ui::ControlEvent) {
        if (auto me = weak.lock()) me->featherClicked();
    });
}

void EditorTextPanel::buildFavouriteView(foundation::Rect content) {
    viewKeyboardFavourite = plainView(content);
    collectionVwFavourite = layers().makeLayerStrip({0, 8, content.width(), 100}, {100, 100});
    collectionVwFavourite->registerCellClass<FilterCollectionViewCell>("cell");
    lblNoFavouriteText = smallLabel({16, 20, content.width() - 32, 60}, TextFavourites::kEmptyText);
    // Zero lines means no limit, so the notice can wrap.
    lblNoFavouriteText->setNumberOfLines(0);
    lblNoFavouriteText->setTextAlignment(graphics::TextAlignment::Center);
    addAll(*viewKeyboardFavourite, {collectionVwFavourite, lblNoFavouriteText});
}

// The text sliders act only while the finger moves on them.
void EditorTextPanel::wireSliders() {
    std::weak_ptr<EditorTextPanel> weak = layers().sharedOf(this);
    // This slider serves several tools, so it goes through a method that checks the chosen one;
    // the sliders below each have a fixed setter.
    slideShadowOutlineBg->onValueChange = [weak](double value, ui::TouchPhase phase) {
        if (auto me = weak.lock()) me->sliderShadowOutlineBgValueChanged(value, phase);
    };
    // Makes a handler from a FeaturedLabel setter. Without a selected text, or once the panel is
    // gone, the handler does nothing.
    auto act = [weak](void (FeaturedLabel::*set)(double)) {
        return [weak, set](double value, ui::TouchPhase phase) {
            auto me = weak.lock();
            auto label = me ? me->layers().selectedLabel() : nullptr;
            if (label && phase == ui::TouchPhase::Moved) ((*label).*set)(value);
        };
    };
    sliderFontSize->onValueChange = act(&FeaturedLabel::setFontSize);
    slideTextSpacing->onValueChange = act(&FeaturedLabel::setCharacterSpacing);
    slideLineSpacing->onValueChange = act(&FeaturedLabel::setTextLineSpacing);
    sliderTextOpacity->onValueChange = act(&FeaturedLabel::setTextOpacity);
}

// Paste, smaller, the point size, larger, (the favourites button, third
// while favourites exist) and done.
void EditorTextPanel::buildToolBar(double width) {
    toolBar = std::make_shared<ui::Toolbar>(foundation::Rect{0, 0, width, ui::Toolbar::height});
    toolBar->setBackgroundColor(graphics::Color::rgba(0.12, 0.12, 0.13, 1));
    toolBar->setTintColor(graphics::Color::whiteColor());
    std::weak_ptr<EditorTextPanel> weak = layers().sharedOf(this);
    auto item = [weak](const std::string& title, void (EditorTextPanel::*action)()) {
        return ui::BarButtonItem::withTitle(title, [weak, action](ui::BarButtonItem&) {
            if (auto me = weak.lock()) ((*me).*action)();
        });
    };
    // Only displays the size, hence the empty action. EditorTextLayers rewrites the title when
    // typing begins or the font changes.
    barButtonFontSize = ui::BarButtonItem::withTitle("36.0", {});
    // Created here but left out of the items below; it is handed to showFavouriteButton when
    // typing begins.
    barButtonFavourite = item("\u2661", &EditorTextPanel::showFavouriteText);
    toolBar->setItems({item("Paste", &EditorTextPanel::pasterTextEdititngClick),
                       item("A-", &EditorTextPanel::decreseFontSizeClick), barButtonFontSize,
                       item("A+", &EditorTextPanel::increseFontSizeClick), ui::BarButtonItem::flexibleSpace(),
                       item("Done Typing", &EditorTextPanel::doneTextEdititngClick)});
}

// The toolbar is built on a tablet too, so code that updates its titles needs no check; it is just
// not attached to the keyboard.
ui::ViewPtr EditorTextPanel::accessoryBar() { return layers().isTablet() ? nullptr : ui::ViewPtr(toolBar); }

// ---- Set-up

void EditorTextPanel::viewTextSetup() {
    auto book = graphics::Font("CircularStd-Book", 12);
    for (const auto& label : {lblTextSpaching, lblTextAlignment, lblNoFavouriteText}) label->setFont(book);
    arrayColors = AppDelegate::shared()->getAllColor();
    // Clear becomes index 0 and the app's colours start at 1. The list is assigned afresh first,
    // so running the set-up again does not add a second clear.
    arrayColors.insert(arrayColors.begin(), graphics::Color::clear());
    selectedIndexTextColor = 0;
    selectedIndexTextShadow = selectedIndexTextOutline = selectedIndexBackground = 1;
    selectedIndexFontCategory = 0;
    indexPathSelectedFont = {0, 0};
    arrayKeyboardMenu = texttool::keyboardMenu(layers().layerPolicy.fontMenuIcon.c_str());
    collectionVwKeyboardMenu->reloadData();
    auto source = layers().sliderSource();
    for (const auto& slider : {slideTextSpacing, slideLineSpacing, sliderTextOpacity, slideShadowOutlineBg}) {
        slider->setDataSource(source);
        slider->setDefaultValue(slider->minimumValue());
    }
    for (const auto& slider : {slideTextSpacing, slideLineSpacing, sliderTextOpacity})
        slider->setValue(slider->minimumValue());
    layers().parkLayerPanel(viewKeyboardMenu);
    // Must follow the index resets above, since it reads those indices to find what was chosen. On
    // a first run the lists are empty and the first pack is taken.
    reloadFontLists();
    arrayFavourite = TextFavourites::load();
    lblNoFavouriteText->setHidden(!arrayFavourite.empty());
}

// Loads the packs and fonts again without losing the user's choice. Positions can shift when packs
// come or go, so the choices are turned into names first and looked up afterwards: with B chosen
// at 1 in A, B, a new list N, A, B gives 2.
void EditorTextPanel::reloadFontLists() {
    auto nameAt = [](const std::vector<std::string>& list, int64_t index) {
        // An index outside the list, including the -1 used for no highlight, gives an empty name.
        return index >= 0 && size_t(index) < list.size() ? list[size_t(index)] : std::string();
    };
    std::string chosen = nameAt(arrayFontCategory, int64_t(selectedIndexFontCategory));
    // The highlighted font, by its pack's name and (in the shown pack) its own.
    std::string fontPack = nameAt(arrayFontCategory, indexPathSelectedFont.section);
    // arrayFontName holds just the shown pack's fonts, so a highlighted font in another pack
    // cannot be named here, and its item number is then kept unchanged.
    std::string fontName = fontPack == chosen ? nameAt(arrayFontName, indexPathSelectedFont.item) : "";
    arrayFontCategory = DBController::getCategoryFonts();
    arrayFontCategory.push_back("STORE");
    // Points at the "STORE" entry and serves as the end of the searches, so the store is never
    // taken for a pack. It is taken after push_back, which can invalidate iterators.
    auto packs = arrayFontCategory.end() - 1;
    auto found = std::find(arrayFontCategory.begin(), packs, chosen);
    // A pack that has gone falls back to the first one.
    selectedIndexFontCategory = found != packs ? size_t(found - arrayFontCategory.begin()) : 0;
    // A size of 1 means the store entry stands alone, so there is no pack to ask fonts for.
    arrayFontName = arrayFontCategory.size() > 1
                        ? DBController::getFontForCategory(arrayFontCategory[selectedIndexFontCategory])
                        : std::vector<std::string>{};
    if (!fontPack.empty()) {
        auto pack = std::find(arrayFontCategory.begin(), packs, fontPack);
        // -1 leaves the highlight on no pack when the font's own pack is gone.
        indexPathSelectedFont.section = pack != packs ? int(pack - arrayFontCategory.begin()) : -1;
        if (!fontName.empty()) {
            auto font = std::find(arrayFontName.begin(), arrayFontName.end(), fontName);
            indexPathSelectedFont.item = font != arrayFontName.end() ? int(font - arrayFontName.begin()) : -1;
        }
    }
    collectionViewFontCategory->reloadData();
    collectionVwfont->reloadData();
}

// ---- Menu rows

void EditorTextPanel::selectKeyboardMenuRow(int row) {
    if (row < 0 || row >= int(arrayKeyboardMenu.size())) return;
    // Set before the reloads below, because the colour strip's count depends on the chosen tool.
    selectedIndexKeyboardMenu = row;
    collectionVwKeyboardMenu->reloadData();
    auto label = layers().selectedLabel();
    if (row == texttool::kKeyboard) {
        std::weak_ptr<EditorTextPanel> weak = layers().sharedOf(this);
        // The selection is looked up again after the delay, as it may have changed or gone. This
        // row opens no tool panel, so it returns early.
        layers().afterKeyboardDelay([weak] {
            auto me = weak.lock();
            if (auto l = me ? me->layers().selectedLabel() : nullptr) l->textView()->becomeFirstResponder();
        });
        return;
    }
    if (label) label->textView()->resignFirstResponder();  // the keyboard makes way for the tool
    showToolViews(row);
    if (auto setting = texttool::chooseSliderTool(row, label.get())) {
        // The range goes in before the value, so the new value never meets the previous tool's
        // limits. A tool without a slider setting skips this block.
        slideShadowOutlineBg->setMinimumValue(setting->minimum);
        slideShadowOutlineBg->setMaximumValue(setting->maximum);
        slideShadowOutlineBg->setDefaultValue(setting->defaultValue);
        slideShadowOutlineBg->setValue(setting->value);
    }
    if (row == texttool::kAlignment) tintAlignmentButtons();
    if (row == texttool::kFavourite) {
        collectionVwFavourite->reloadData();
        lblNoFavouriteText->setHidden(!arrayFavourite.empty());
    }
    collectionVwShadowOutlineBgColor->reloadData();
    // Four tools share this strip, so each starts from its first colour instead of where the last
    // one was scrolled to.
    collectionVwShadowOutlineBgColor->setContentOffset({0, 0});
    // With the panel already open, the tools have simply been swapped inside it and no animation
    // is needed.
    if (!layers().isLayerPanelOpen(viewKeyboard)) layers().showOptionViewWithAnimation(viewKeyboard, viewKeyboardMenu);
}

void EditorTextPanel::showToolViews(int row) {
    // Relies on the colour tools having consecutive row numbers; a new row placed between them
    // would be shown as a colour tool.
    bool colours = row >= texttool::kTextColor && row <= texttool::kBackground;
    viewKeyboardFont->setHidden(row != texttool::kFont);
    viewKeyboardColor->setHidden(row != texttool::kAlignment);
    viewKeyboardShadow->setHidden(!colours);
    viewKeyboardSlider->setHidden(!colours);
    // The button sits inside viewKeyboardSlider, so it also disappears whenever that view is
    // hidden.
    btnFeather->setHidden(row != texttool::kShadow);
    viewKeyboardFavourite->setHidden(row != texttool::kFavourite);
}

void EditorTextPanel::doneTextOptionClick() {
    // selectFavourite calls this too, possibly after the panels have been closed, and the check
    // then keeps the menu from sliding in a second time.
    if (layers().isLayerPanelOpen(viewKeyboard)) layers().hideOptionViewWithAnimation(viewKeyboardMenu, viewKeyboard);
}

// ---- Tool panel controls

void EditorTextPanel::sliderShadowOutlineBgValueChanged(double value, ui::TouchPhase phase) {
    auto label = layers().selectedLabel();
    if (label && phase == ui::TouchPhase::Moved) texttool::applySliderValue(selectedIndexKeyboardMenu, *label, value);
}

void EditorTextPanel::setTextAlignment(int64_t alignment) {
    if (auto label = layers().selectedLabel()) label->setTextAlignment(alignment);
    // Reads the alignment back from the label, so the tint shows what the text has.
    tintAlignmentButtons();
}

// The chosen alignment's button white, the others dimmed.
void EditorTextPanel::tintAlignmentButtons() {
    auto label = layers().selectedLabel();
    // Without a selected text the centre button is the white one.
    int64_t chosen = label ? label->TextAlignment() : 1;
    int64_t index = 0;
    for (const auto& button : {btnTextLeft, btnTextCenter, btnTextRight})
        button->setTintColor(index++ == chosen ? graphics::Color::whiteColor() : layers().layerPolicy.dimmed);
}

void EditorTextPanel::featherClicked() {
    btnFeather->setSelected(!btnFeather->isSelected());
    if (auto label = layers().selectedLabel()) label->setFeatherEnable(btnFeather->isSelected());
}

// A colour cell of the text colour / shadow / outline / background strip.
void EditorTextPanel::selectTextColor(size_t row) {
    int tool = selectedIndexKeyboardMenu;
    // The highlight moves only if the colour was applied. Each tool has its own index, so
    // switching tools keeps every tool's last choice.
    if (texttool::applyColour(tool, row, arrayColors, layers().selectedLabel().get())) {
        if (tool == texttool::kTextColor) selectedIndexTextColor = row;
        else if (tool == texttool::kShadow) selectedIndexTextShadow = row;
        else if (tool == texttool::kOutline) selectedIndexTextOutline = row;
        else selectedIndexBackground = row;
    }
    collectionVwShadowOutlineBgColor->reloadData();
}

void EditorTextPanel::selectFontCategory(size_t row) {
    if (row >= arrayFontCategory.size()) return;
    // The store entry is an action, not a pack: the shown pack and its highlight stay.
    if (arrayFontCategory[row] == "STORE") {
        layers().openFontStore();
        return;
    }
    // indexPathSelectedFont is left alone, because looking through packs does not change the
    // chosen font.
    selectedIndexFontCategory = row;
    collectionViewFontCategory->reloadData();
    arrayFontName = DBController::getFontForCategory(arrayFontCategory[row]);
    collectionVwfont->reloadData();
}

void EditorTextPanel::selectFont(size_t row) {
    if (row >= arrayFontName.size()) return;
    // The pack is stored with the row, since a row number alone would mean a different font in
    // each pack. The highlight moves even when no text is selected.
    indexPathSelectedFont = {int(selectedIndexFontCategory), int(row)};
    collectionVwfont->reloadData();
    if (auto label = layers().selectedLabel()) label->setFontWithName(arrayFontName[row]);
}

void EditorTextPanel::removeFavourite(int64_t index, const TextFavouritePtr& shown) {
    // An earlier removal can leave a cell's index out of date until the strip reloads, so the
    // favourite it shows is passed along as well. If no position is found, nothing is removed.
    auto found = layertools::favouriteIndex(arrayFavourite, index, shown);
    if (!found || !TextFavourites::remove(arrayFavourite, *found)) return;
    lblNoFavouriteText->setHidden(!arrayFavourite.empty());
    std::weak_ptr<EditorTextPanel> weak = layers().sharedOf(this);
    // The notice changes at once but the strip reloads 0.3 s later, by which time the editor may
    // have closed.
    foundation::RunLoop::main().after(kFavouriteReloadDelay, [weak] {
        if (auto me = weak.lock()) me->collectionVwFavourite->reloadData();
    });
}

// ---- Strips

std::optional<int> EditorTextPanel::textStripCount(const ui::CollectionView& view) const {
    // Zero means one of these strips is empty; no value means the view is not one of them. The
    // methods below use that difference as their ownership test.
    if (&view == collectionVwKeyboardMenu.get()) return int(arrayKeyboardMenu.size());
    if (&view == collectionViewFontCategory.get()) return int(arrayFontCategory.size());
    if (&view == collectionVwfont.get()) return int(arrayFontName.size());
    if (&view == collectionVwShadowOutlineBgColor.get())
        return int(texttool::colourCount(selectedIndexKeyboardMenu, arrayColors));
    if (&view == collectionVwFavourite.get()) return int(arrayFavourite.size());
    return std::nullopt;
}

std::shared_ptr<ui::CollectionViewCell> EditorTextPanel::textStripCell(ui::CollectionView& view, ui::IndexPath path) {
    if (!textStripCount(view)) return nullptr;
    std::weak_ptr<EditorTextPanel> weak = layers().sharedOf(this);
    // The callback goes into the cell and can outlive the panel, hence the weak reference.
    return layertools::textStripCell(*this, view, path, [weak](int64_t index, TextFavouritePtr shown) {
        if (auto me = weak.lock()) me->removeFavourite(index, shown);
    });
}

// True means the strip belongs here, even if the row was out of range and its handler ignored it.
bool EditorTextPanel::textStripSelect(const ui::CollectionView& view, size_t row) {
    if (&view == collectionVwKeyboardMenu.get()) selectKeyboardMenuRow(int(row));
    else if (&view == collectionViewFontCategory.get()) selectFontCategory(row);
    else if (&view == collectionVwfont.get()) selectFont(row);
    else if (&view == collectionVwShadowOutlineBgColor.get()) selectTextColor(row);
    else if (&view == collectionVwFavourite.get()) selectFavourite(row);
    else return false;
    return true;
}

std::optional<foundation::Size> EditorTextPanel::textStripItemSize(ui::CollectionView& view, ui::IndexPath path) const {
    // An empty strip still passes, because the optional holds a zero.
    if (!textStripCount(view)) return std::nullopt;
    return layertools::stripItemSize(*this, view, path);
}

}  // namespace velta
