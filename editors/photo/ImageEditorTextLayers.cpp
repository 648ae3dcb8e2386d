// The photo editor's text layers: a new layer from the "Text" tool, the
// keyboard menu and its option panel, the typing toolbar, and the editor's
// answers to a text layer (tap, typing position, delete, duplicate,
// favourite). The panels are built in ImageEditorTextPanel.cpp.

#include <algorithm>
#include <cstdio>

#include "app/AppDelegate.h"
#include "editors/photo/ImageEditorViewController.h"
#include "kit/LayerTools.h"
#include "kit/FeaturedLabel.h"
#include "kit/TextToolStrips.h"
#include "model/DBController.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/system/Pasteboard.h"
#include "platform/ui/Animation.h"

namespace velta {

namespace {

using foundation::AffineTransform;
using foundation::Rect;
using graphics::Color;

constexpr double kTypingAnimation = 0.2;
constexpr double kPopAnimation = 0.1;
constexpr double kSettleAnimation = 0.2;
constexpr double kFirstResponderDelay = 0.2;
constexpr double kFavouriteReloadDelay = 0.3;
// Index of the favourites entry in the keyboard menu. selectKeyboardMenuRow and showFavouriteText
// both rely on it, so it has to match the order in which texttool::keyboardMenu lists its rows.
constexpr int kFavouriteRow = 7;

bool isTablet() { return foundation::Device::current().idiom == foundation::DeviceIdiom::Tablet; }

// One decimal place, so 36 becomes "36.0", the same form the toolbar's size item starts with in
// buildTextPanels.
std::string pointSizeText(double size) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", size);
    return text;
}

// Whether a layer holds no text of its own (empty, or only its placeholder).
bool isBlank(const FeaturedLabel& label) {
    // Text that equals the placeholder counts as blank too, so endTextSelection also removes a
    // layer the user never typed into.
    return label.text().empty() || label.text() == label.defaultText();
}

}  // namespace

// The cast gives null when nothing is selected and also when the selected view is not a
// FeaturedLabel, so callers have to allow for null.
std::shared_ptr<FeaturedLabel> ImageEditorViewController::selectedLabel() const {
    return std::dynamic_pointer_cast<FeaturedLabel>(selectedText);
}

// ---- Set-up

void ImageEditorViewController::viewTextSetup() {
    adoptStrips({collectionVwKeyboardMenu, collectionViewFontCategory, collectionVwfont, collectionVwShadowOutlineBgColor,
                 collectionVwFavourite});
    auto book = graphics::Font("CircularStd-Book", 12);
    for (const auto& label : {lblTextSpaching, lblTextAlignment, lblNoFavouriteText}) label->setFont(book);
    arrayColors = AppDelegate::shared()->getAllColor();
    // Clear goes in front of the app's colours: index 0 means no colour, and the colours from
    // getAllColor each sit one place later than in their own list.
    arrayColors.insert(arrayColors.begin(), Color::clear());
    selectedIndexTextColor = 0;
    // Index 1 is the first real colour after the clear entry, while the text colour above starts
    // on the clear entry itself.
    selectedIndexTextShadow = selectedIndexTextOutline = selectedIndexBackground = 1;
    selectedIndexFontCategory = 0;
    indexPathSelectedFont = {0, 0};
    arrayKeyboardMenu = texttool::keyboardMenu("Font");
    std::weak_ptr<ui::ValueTrackingSliderDataSource> source =
        std::static_pointer_cast<ui::ValueTrackingSliderDataSource>(self());
    for (const auto& slider : {slideTextSpacing, slideLineSpacing, sliderTextOpacity, slideShadowOutlineBg}) {
        slider->setDataSource(source);
        slider->setDefaultValue(slider->minimumValue());
    }
    // slideShadowOutlineBg is left out here because it is shared by several tools;
    // selectKeyboardMenuRow gives it a value each time one of them is chosen.
    for (const auto& slider : {slideTextSpacing, slideLineSpacing, sliderTextOpacity})
        slider->setValue(slider->minimumValue());
    // Has to run before the first text layer is made, since addTextAndShowTextOption takes its
    // font from the front of arrayFontName.
    reloadFontLists();
    arrayFavourite = TextFavourites::load();
    lblNoFavouriteText->setHidden(!arrayFavourite.empty());
}

void ImageEditorViewController::reloadFontLists() {
    arrayFontCategory = DBController::getCategoryFonts();
    arrayFontCategory.push_back("STORE");
    // The last entry is "STORE", which is no category, so the index must stay below size - 1. With
    // three categories the size is 4, and an index of 3 gives 3 + 1 >= 4 and falls back to 0.
    if (selectedIndexFontCategory + 1 >= arrayFontCategory.size()) selectedIndexFontCategory = 0;
    // A size of 1 means that "STORE" stands alone, so there is no category to ask for and the font
    // list stays empty.
    arrayFontName = arrayFontCategory.size() > 1
                        ? DBController::getFontForCategory(arrayFontCategory[selectedIndexFontCategory])
                        : std::vector<std::string>{};
    collectionViewFontCategory->reloadData();
    collectionVwfont->reloadData();
}

// ---- Layers on the canvas

void ImageEditorViewController::raiseLayer(const ui::ViewPtr& layer) {
    // Bringing the layer to the front also covers the guides, the grid and the watermark button,
    // so manageFrontViewsOfMainView has to follow to lift them again.
    viewMain->bringSubviewToFront(layer.get());
    manageFrontViewsOfMainView();
    // Erasing before appending keeps one entry per layer and moves it to the end, so the list
    // follows the stacking order on the canvas.
    std::erase(arrayStickers, layer);
    arrayStickers.push_back(layer);
}

void ImageEditorViewController::addDuplicateLayer(const ui::ViewPtr& copy) {
    viewMain->addSubview(copy);
    raiseLayer(copy);
    // Both values are read before the animation starts, because the animation changes them. The
    // copy grows to 1.2 times its size and then settles back to this transform, but the 10 point
    // shift stays, so it does not hide the layer it came from.
    auto rest = copy->transform();
    auto start = copy->center();
    ui::animate(kPopAnimation, [copy, rest, start] {
        copy->setTransform(rest.scaled(1.2, 1.2));
        copy->setCenter({start.x + 10, start.y + 10});
    }, [copy, rest](bool) { ui::animate(kSettleAnimation, [copy, rest] { copy->setTransform(rest); }); });
}

// Leaves selectedText alone: a caller that removes the selected layer clears the selection itself.
void ImageEditorViewController::removeLayer(const ui::ViewPtr& layer) {
    std::erase(arrayStickers, layer);
    layer->removeFromSuperview();
}

// Prepares the label but does not put it on the canvas: adding it to viewMain and to arrayStickers
// is left to the caller. The centre is taken from viewMain's bounds, so it is right only for a
// direct subview of viewMain.
void ImageEditorViewController::addTextLayer(const std::shared_ptr<FeaturedLabel>& label) {
    label->setDelegate(std::static_pointer_cast<FeaturedLabelDelegate>(self()));
    if (!isTablet()) label->setAccessoryToolBar(toolBar);
    label->setCenter({viewMain->bounds().midX(), viewMain->bounds().midY()});
}

void ImageEditorViewController::addTextAndShowTextOption() {
    hideAllOption();
    auto label = FeaturedLabel::initWithFrame({50, 50, 100, 84});
    addTextLayer(label);
    // An empty font list falls back to Helvetica. The 14 here gives way to the 36 set on the next
    // line, which agrees with the toolbar's initial "36.0".
    label->setFont(graphics::Font(arrayFontName.empty() ? "Helvetica" : arrayFontName.front(), 14));
    label->setFontSize(36);
    label->setTextBackgroundColor(Color::whiteColor());
    // With opacity 0 the white background is not seen until the user raises it with the background
    // tool.
    label->setTextBackgroundOpacity(0);
    label->setTextOutlineColor(Color::black());
    viewMain->addSubview(label);
    manageFrontViewsOfMainView();
    // Set before the text view becomes first responder, because the toolbar actions and sliders
    // find their layer through selectedLabel.
    selectedText = label;
    label->textView()->becomeFirstResponder();
    arrayStickers.push_back(label);
    collectionVwKeyboardMenu->reloadData();
    if (!isPanelShown(viewKeyboardMenu)) showKeyboardMenuOption();
}

// ---- Keyboard menu

void ImageEditorViewController::showKeyboardMenuOption() {
    if (isPanelShown(viewKeyboardMenu)) return;
    setTitleBarButtonsHidden(true);
    // -1 stands for no chosen row, so the menu opens without a marked tool.
    selectedIndexKeyboardMenu = -1;
    collectionVwKeyboardMenu->reloadData();
    showOptionViewWithAnimation(viewKeyboardMenu, viewBottom);
}

// Ends the text selection: a layer left without text goes.
void ImageEditorViewController::endTextSelection() {
    auto label = selectedLabel();
    if (!label) return;
    if (isBlank(*label)) removeLayer(label);
    // The local pointer keeps the label alive here even if removeLayer has just dropped it from
    // the canvas and the list.
    label->hideEditingHandles();
    selectedText = nullptr;
}

void ImageEditorViewController::doneKeyboardMenuClick() {
    endTextSelection();
    setTitleBarButtonsHidden(false);
    changeTitleTo("Edit");
    if (isPanelShown(viewKeyboardMenu)) hideOptionViewWithAnimation(viewBottom, viewKeyboardMenu);
}

// Row 0 goes back to typing. The other rows put the keyboard away and show their part of the
// option panel: 1 fonts, 2 alignment and spacing, 3 to 6 the colour strip with the shared slider,
// 7 the favourites.
void ImageEditorViewController::selectKeyboardMenuRow(int row) {
    if (row < 0 || row >= int(arrayKeyboardMenu.size())) return;
    selectedIndexKeyboardMenu = row;
    collectionVwKeyboardMenu->reloadData();
    auto label = selectedLabel();
    if (row == 0) {
        std::weak_ptr<ImageEditorViewController> weak = self();
        // The layer is looked up when the delay ends, not now, so the keyboard opens for whichever
        // text is selected by then, or not at all if the screen or the selection is gone.
        foundation::RunLoop::main().after(kFirstResponderDelay, [weak] {
            auto me = weak.lock();
            if (auto l = me ? me->selectedLabel() : nullptr) l->textView()->becomeFirstResponder();
        });
        return;
    }
    if (label) label->textView()->resignFirstResponder();
    viewKeyboardFont->setHidden(row != 1);
    viewKeyboardColor->setHidden(row != 2);
    viewKeyboardShadow->setHidden(row < 3 || row > 6);
    btnFeather->setHidden(row != 4);
    viewKeyboardFavourite->setHidden(row != kFavouriteRow);
    viewKeyboardSlider->setHidden(row < 3 || row > 6);
    // One slider serves several tools, so its range, default and value are replaced for the chosen
    // row. Without a setting for the row the slider is left as it was.
    if (auto setting = texttool::chooseSliderTool(row, label.get())) {
        slideShadowOutlineBg->setMinimumValue(setting->minimum);
        slideShadowOutlineBg->setMaximumValue(setting->maximum);
        slideShadowOutlineBg->setDefaultValue(setting->defaultValue);
        slideShadowOutlineBg->setValue(setting->value);
    }
    if (row == texttool::kAlignment) tintAlignmentButtons();
    if (row == kFavouriteRow) {
        collectionVwFavourite->reloadData();
        lblNoFavouriteText->setHidden(!arrayFavourite.empty());
    }
    collectionVwShadowOutlineBgColor->reloadData();
    // The same strip shows the colours of each tool, so it is scrolled back to its start instead
    // of keeping the last tool's position.
    collectionVwShadowOutlineBgColor->setContentOffset({0, 0});
    if (!isPanelShown(viewKeyboard)) showOptionViewWithAnimation(viewKeyboard, viewKeyboardMenu);
}

void ImageEditorViewController::doneTextOptionClick() {
    if (isPanelShown(viewKeyboard)) hideOptionViewWithAnimation(viewKeyboardMenu, viewKeyboard);
}

// ---- Option panel controls

void ImageEditorViewController::sliderShadowOutlineBgValueChanged(double value, ui::TouchPhase phase) {
    auto label = selectedLabel();
    // Values reported at the start or end of a touch are dropped. The row chosen in the keyboard
    // menu decides which property a move changes.
    if (!label || phase != ui::TouchPhase::Moved) return;
    texttool::applySliderValue(selectedIndexKeyboardMenu, *label, value);
}

void ImageEditorViewController::setTextAlignment(int64_t alignment) {
    if (auto label = selectedLabel()) label->setTextAlignment(alignment);
    tintAlignmentButtons();
}

void ImageEditorViewController::tintAlignmentButtons() {
    auto label = selectedLabel();
    // The number matches the button order: 0 left, 1 centre, 2 right. Without a selected layer the
    // centre button is lit; with 2 the alphas become 0.2, 0.2 and 1.
    int64_t chosen = label ? label->TextAlignment() : 1;
    int64_t index = 0;
    for (const auto& button : {btnTextLeft, btnTextCenter, btnTextRight})
        button->setTintColor(Color::white(1, index++ == chosen ? 1 : 0.2));
}

void ImageEditorViewController::featherClicked() {
    btnFeather->setSelected(!btnFeather->isSelected());
    if (auto label = selectedLabel()) label->setFeatherEnable(btnFeather->isSelected());
}

// A colour cell of the shadow / outline / background / text colour strip.
void ImageEditorViewController::selectTextColor(size_t index) {
    int tool = selectedIndexKeyboardMenu;
    // A refused colour returns before any index changes, so the strip keeps its old mark.
    if (!texttool::applyColour(tool, index, arrayColors, selectedLabel().get())) return;
    // Each tool remembers its own cell. The final branch takes whatever other tool applyColour
    // accepted and counts it as background.
    if (tool == texttool::kTextColor) selectedIndexTextColor = index;
    else if (tool == texttool::kShadow) selectedIndexTextShadow = index;
    else if (tool == texttool::kOutline) selectedIndexTextOutline = index;
    else selectedIndexBackground = index;
    collectionVwShadowOutlineBgColor->reloadData();
}

void ImageEditorViewController::selectFontCategory(size_t row) {
    if (row >= arrayFontCategory.size()) return;
    if (arrayFontCategory[row] == "STORE") {
        foundation::logLine("photo editor: the font store is not available yet");
        return;
    }
    selectedIndexFontCategory = row;
    collectionViewFontCategory->reloadData();
    arrayFontName = DBController::getFontForCategory(arrayFontCategory[row]);
    collectionVwfont->reloadData();
}

void ImageEditorViewController::selectFont(size_t row) {
    if (row >= arrayFontName.size()) return;
    // The category is stored together with the row, since the same row number occurs in each
    // category.
    indexPathSelectedFont = {int(selectedIndexFontCategory), int(row)};
    collectionVwfont->reloadData();
    if (auto label = selectedLabel()) label->setFontWithName(arrayFontName[row]);
}

// ---- Typing toolbar

void ImageEditorViewController::doneTextEdititngClick() {
    auto label = selectedLabel();
    if (!label) return;
    label->textView()->resignFirstResponder();
    // An ordinary layer stays selected with its menu open. A meme is finished here: its handles
    // go, it is put in place, and it is removed if its text is empty.
    if (!label->isMeme()) return;
    label->hideEditingHandles();
    placeMeme(*label);
    if (label->text().empty()) {
        removeLayer(label);
        selectedText = nullptr;
    }
}

void ImageEditorViewController::increseFontSizeClick() {
    if (auto label = selectedLabel()) label->increaseFontSize();
}

void ImageEditorViewController::decreseFontSizeClick() {
    if (auto label = selectedLabel()) label->decreaseFontSize();
}

void ImageEditorViewController::pasterTextEdititngClick() {
    auto label = selectedLabel();
    auto pasted = sys::Pasteboard::general().string();
    // Pasted text goes to the end of the layer's text, not to the cursor. A missing or empty
    // clipboard string changes nothing.
    if (label && pasted && !pasted->empty()) label->setText(label->text() + *pasted);
}

void ImageEditorViewController::showFavouriteText() {
    if (auto label = selectedLabel()) label->textView()->resignFirstResponder();
    selectKeyboardMenuRow(kFavouriteRow);
}

// ---- Answers to a text layer

void ImageEditorViewController::featuredLabelFontChanged(FeaturedLabel& label) {
    barButtonFontSize->title = pointSizeText(label.TextFont().pointSize());
    toolBar->reloadItems();
}

void ImageEditorViewController::featuredLabelDidBeginEditing(FeaturedLabel& label) {
    // Stored before liftForTyping gets the layer, and handed to settleAfterTyping when typing
    // ends. There is a single pair of fields, so it serves one typing layer at a time.
    selectedTextCenter = label.center();
    selectedTextTransfrom = label.transform();
    barButtonFontSize->title = pointSizeText(label.TextFont().pointSize());
    layertools::showFavouriteButton(*toolBar, barButtonFavourite, !arrayFavourite.empty());
    layertools::liftForTyping(std::static_pointer_cast<FeaturedLabel>(label.shared_from_this()), viewMain->bounds().width());
}

void ImageEditorViewController::featuredLabelDidEndEditing(FeaturedLabel& label) {
    layertools::settleAfterTyping(std::static_pointer_cast<FeaturedLabel>(label.shared_from_this()), selectedTextTransfrom,
                                  selectedTextCenter);
}

void ImageEditorViewController::featuredLabelTapped(FeaturedLabel& tapped) {
    auto label = std::static_pointer_cast<FeaturedLabel>(tapped.shared_from_this());
    if (auto previous = selectedLabel()) {
        // The layer left behind goes if its text is empty, but not when the same layer is tapped
        // again.
        if (previous != label && previous->text().empty()) removeLayer(previous);
        previous->hideEditingHandles();
        selectedText = nullptr;
    }
    // Tapping a meme leaves open panels alone and starts typing directly; other layers close the
    // panels and get the keyboard menu.
    if (!label->isMeme()) hideAllOption();
    selectedText = label;
    raiseLayer(label);
    if (label->isMeme()) label->textView()->becomeFirstResponder();
    else showKeyboardMenuOption();
}

void ImageEditorViewController::featuredLabelWillDelete(FeaturedLabel& deleted) {
    auto label = std::static_pointer_cast<FeaturedLabel>(deleted.shared_from_this());
    // Leaves the list at once, while the view itself is handed to popAway. The closure holds the
    // label strongly and the screen weakly.
    std::erase(arrayStickers, ui::ViewPtr(label));
    label->hideEditingHandles();
    std::weak_ptr<ImageEditorViewController> weak = self();
    layertools::popAway(label, [weak, label] {
        auto me = weak.lock();
        if (!me) return;
        // Another layer may have been selected before this closure runs, so the selection is
        // cleared only if it still is the deleted one.
        if (me->selectedText == label) me->selectedText = nullptr;
        me->setTitleBarButtonsHidden(false);
        // The option panel is placed at its hidden position without animation; the keyboard menu
        // below it is the one that slides away.
        if (auto* slot = me->panelFor(me->viewKeyboard)) {
            slot->bottom = me->hiddenBottom(*slot);
            me->placePanel(*slot);
        }
        me->changeTitleTo("Edit");
        if (me->isPanelShown(me->viewKeyboardMenu)) me->hideOptionViewWithAnimation(me->viewBottom, me->viewKeyboardMenu);
    });
}

void ImageEditorViewController::featuredLabelDuplicating(FeaturedLabel& source) {
    if (auto previous = selectedLabel()) previous->hideEditingHandles();
    auto copy = source.getDuplicateFeaturedLabel();
    if (source.isMeme()) copy->hideEditingHandles();
    else copy->showEditingHandles();
    selectedText = copy;
    addDuplicateLayer(copy);
}

// ---- Favourites

void ImageEditorViewController::featuredLabelFavourite(FeaturedLabel& label) {
    auto list = TextFavourites::add(label);
    // No list means that nothing was added, so the strip and its hint stay as they are.
    if (!list) return;
    arrayFavourite = std::move(*list);
    collectionVwFavourite->reloadData();
    lblNoFavouriteText->setHidden(true);
}

void ImageEditorViewController::removeFavourite(int64_t index, const TextFavouritePtr& shown) {
    // The strip reloads 0.3 s after a removal, so a cell tapped meanwhile may carry an outdated
    // index. That is why the favourite the cell shows is passed along with it.
    auto found = layertools::favouriteIndex(arrayFavourite, index, shown);
    if (!found || !TextFavourites::remove(arrayFavourite, *found)) return;
    lblNoFavouriteText->setHidden(!arrayFavourite.empty());
    std::weak_ptr<ImageEditorViewController> weak = self();
    foundation::RunLoop::main().after(kFavouriteReloadDelay, [weak] {
        if (auto me = weak.lock()) me->collectionVwFavourite->reloadData();
    });
}

void ImageEditorViewController::selectFavourite(size_t row) {
    if (row >= arrayFavourite.size() || !arrayFavourite[row]) return;
    auto label = TextFavourites::apply(*arrayFavourite[row], *viewMain,
                                       std::static_pointer_cast<FeaturedLabelDelegate>(self()),
                                       isTablet() ? nullptr : ui::ViewPtr(toolBar), true);
    manageFrontViewsOfMainView();
    // featuredLabelTapped calls raiseLayer, which erases this entry and appends it again, so the
    // layer still ends up in the list once.
    arrayStickers.push_back(label);
    featuredLabelTapped(*label);
    std::weak_ptr<FeaturedLabel> weakLabel = label;
    foundation::RunLoop::main().after(kFirstResponderDelay, [weakLabel] {
        // A layer taken off the canvas during the delay has no superview and must not open the
        // keyboard.
        if (auto l = weakLabel.lock(); l && l->superview()) l->textView()->becomeFirstResponder();
    });
    doneTextOptionClick();
}

}  // namespace velta
