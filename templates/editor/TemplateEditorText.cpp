// The template editor's text tools: a new text from the "Text" tool or a
// favourite, the text menu and its tool panel, the keyboard toolbar, and
// the editor's answers to a text layer (tap, typing, delete, duplicate,
// favourite, font change). The template's own texts and a draft's texts are
// built by the canvas; they are edited the same way.
//
// A text left empty goes when another text is selected and when the menu's
// Done is pressed. A draft text whose font is no longer registered shows the
// system font at its own size.

#include <algorithm>
#include <cstdio>

#include "app/AppDelegate.h"
#include "app/DeviceInterfaceIdiom.h"
#include "kit/LayerTools.h"
#include "kit/FeaturedLabel.h"
#include "kit/TextToolStrips.h"
#include "model/DBController.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/system/Pasteboard.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/ViewRenderer.h"
#include "templates/editor/TemplateEditorViewController.h"

namespace velta {

namespace {

using foundation::AffineTransform;
using graphics::Color;

constexpr double kTypingAnimation = 0.2;
constexpr double kPopAnimation = 0.1;
constexpr double kSettleAnimation = 0.2;
constexpr double kFavouriteReloadDelay = 0.3;
constexpr double kNewTextSize = 36;

bool isTablet() { return deviceInterfaceIdiom() == 1; }

std::string pointSizeText(double size) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", size);
    return text;
}

}  // namespace

std::shared_ptr<FeaturedLabel> TemplateEditorViewController::selectedLabel() const {
    return std::dynamic_pointer_cast<FeaturedLabel>(selectedText);
}

// ---- Set-up

void TemplateEditorViewController::viewTextSetup() {
    auto book = graphics::Font("CircularStd-Book", 12);
    for (const auto& label : {lblTextSpaching, lblTextAlignment, lblNoFavouriteText}) label->setFont(book);
    arrayColors = AppDelegate::shared()->getAllColor();
    arrayColors.insert(arrayColors.begin(), Color::clear());
    selectedIndexTextColor = 0;
    selectedIndexTextShadow = selectedIndexTextOutline = selectedIndexBackground = 1;
    selectedIndexFontCategory = 0;
    indexPathSelectedFont = {0, 0};
    arrayKeyboardMenu = texttool::keyboardMenu("Text");
    collectionVwKeyboardMenu->reloadData();
    std::weak_ptr<ui::ValueTrackingSliderDataSource> source =
        std::static_pointer_cast<ui::ValueTrackingSliderDataSource>(self());
    for (const auto& slider : {slideTextSpacing, slideLineSpacing, sliderTextOpacity}) {
        slider->setDataSource(source);
        slider->setDefaultValue(slider->minimumValue());
    }
    slideShadowOutlineBg->setDataSource(source);
    parkPanel(viewKeyboardMenu);
    reloadFontLists();
    arrayFavourite = TextFavourites::load();
    lblNoFavouriteText->setHidden(!arrayFavourite.empty());
}

// The packs and the chosen pack's fonts, read afresh (packs installed from
// the store appear on return). The chosen pack is found again by name.
void TemplateEditorViewController::reloadFontLists() {
    std::string chosen = selectedIndexFontCategory < arrayFontCategory.size() ? arrayFontCategory[selectedIndexFontCategory] : "";
    arrayFontCategory = DBController::getCategoryFonts();
    arrayFontCategory.push_back("STORE");
    auto found = std::find(arrayFontCategory.begin(), arrayFontCategory.end() - 1, chosen);
    selectedIndexFontCategory = found != arrayFontCategory.end() - 1 ? size_t(found - arrayFontCategory.begin()) : 0;
    arrayFontName = arrayFontCategory.size() > 1
                        ? DBController::getFontForCategory(arrayFontCategory[selectedIndexFontCategory])
                        : std::vector<std::string>{};
    collectionViewFontCategory->reloadData();
    collectionVwfont->reloadData();
}

void TemplateEditorViewController::fallBackMissingFonts() {
    for (const auto& layer : arrayStickers) {
        auto label = std::dynamic_pointer_cast<FeaturedLabel>(layer);
        if (!label || label->TextFont().isAvailable()) continue;
        foundation::logLine("template editor: the font \"" + label->TextFont().name() +
                            "\" is not installed, the system font stands in");
        label->setFont(graphics::Font::systemFont(label->TextFont().pointSize()));
    }
}

// ---- Layers on the canvas

void TemplateEditorViewController::raiseLayer(const ui::ViewPtr& layer) {
    viewTemplate->bringSubviewToFront(layer.get());
    manageFrontViewsOfTemplate();
    std::erase(arrayStickers, layer);
    arrayStickers.push_back(layer);
}

void TemplateEditorViewController::removeLayer(const ui::ViewPtr& layer) {
    std::erase(arrayStickers, layer);
    layer->removeFromSuperview();
}

void TemplateEditorViewController::addDuplicateLayer(const ui::ViewPtr& copy) {
    viewTemplate->addSubview(copy);
    raiseLayer(copy);
    auto rest = copy->transform();
    auto start = copy->center();
    ui::animate(kPopAnimation, [copy, rest, start] {
        copy->setTransform(rest.scaled(1.2, 1.2));
        copy->setCenter({start.x + 10, start.y + 10});
    }, [copy, rest](bool) { ui::animate(kSettleAnimation, [copy, rest] { copy->setTransform(rest); }); });
}

void TemplateEditorViewController::addTextAndShowTextOption() {
    hideAllOption();
    auto label = FeaturedLabel::initWithFrame({50, 50, 100, 84});
    label->setDelegate(std::static_pointer_cast<FeaturedLabelDelegate>(self()));
    if (!isTablet()) label->setAccessoryToolBar(tb);
    label->setCenter({viewTemplate->bounds().width() / 2, viewTemplate->bounds().height() / 2});
    // Without any registered font the system font stands in, at the same size.
    label->setFont(arrayFontName.empty() ? graphics::Font::systemFont(14) : graphics::Font(arrayFontName.front(), 14));
    label->setFontSize(kNewTextSize);
    label->setTextBackgroundColor(Color::whiteColor());
    label->setTextBackgroundOpacity(0);
    label->setTextOutlineColor(Color::black());
    viewTemplate->addSubview(label);
    selectedText = label;
    label->textView()->becomeFirstResponder();
    arrayStickers.push_back(label);
    collectionVwKeyboardMenu->reloadData();
    showKeyboardMenuOption();
}

// ---- Text menu

void TemplateEditorViewController::showKeyboardMenuOption() {
    if (isPanelOpen(viewKeyboardMenu)) return;
    setTopButtonsHidden(true);
    selectedIndexKeyboardMenu = -1;
    collectionVwKeyboardMenu->reloadData();
    showOptionViewWithAnimation(viewKeyboardMenu, viewBottom);
}

void TemplateEditorViewController::doneKeyboardMenuClick() {
    if (auto label = selectedLabel()) {
        if (label->text().empty()) removeLayer(label);
        label->hideEditingHandles();
    }
    selectedText = nullptr;
    setTopButtonsHidden(false);
    if (isPanelOpen(viewKeyboard)) parkPanel(viewKeyboard);
    if (isPanelOpen(viewKeyboardMenu)) hideOptionViewWithAnimation(viewBottom, viewKeyboardMenu);
}

void TemplateEditorViewController::doneTextOptionClick() {
    if (isPanelOpen(viewKeyboard)) hideOptionViewWithAnimation(viewKeyboardMenu, viewKeyboard);
}

void TemplateEditorViewController::selectKeyboardMenuRow(int row) {
    if (row < 0 || row >= int(arrayKeyboardMenu.size())) return;
    selectedIndexKeyboardMenu = row;
    collectionVwKeyboardMenu->reloadData();
    auto label = selectedLabel();
    if (row == texttool::kKeyboard) {
        if (label) label->textView()->becomeFirstResponder();
        return;
    }
    if (label) label->textView()->resignFirstResponder();  // the keyboard makes way for the tool
    viewKeyboardFont->setHidden(row != texttool::kFont);
    viewKeyboardColor->setHidden(row != texttool::kAlignment);
    viewKeyboardShadow->setHidden(row < texttool::kTextColor || row > texttool::kBackground);
    viewKeyboardSlider->setHidden(row < texttool::kTextColor || row > texttool::kBackground);
    btnFeather->setHidden(row != texttool::kShadow);
    viewKeyboardFavourite->setHidden(row != texttool::kFavourite);
    if (auto setting = texttool::chooseSliderTool(row, label.get())) {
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
    collectionVwShadowOutlineBgColor->setContentOffset({0, 0});
    if (!isPanelOpen(viewKeyboard)) showOptionViewWithAnimation(viewKeyboard, viewKeyboardMenu);
}

// ---- Tool panel controls

void TemplateEditorViewController::sliderShadowOutlineBgValueChanged(double value, ui::TouchPhase phase) {
    auto label = selectedLabel();
    if (label && phase == ui::TouchPhase::Moved) texttool::applySliderValue(selectedIndexKeyboardMenu, *label, value);
}

void TemplateEditorViewController::setTextAlignment(int64_t alignment) {
    if (auto label = selectedLabel()) label->setTextAlignment(alignment);
    tintAlignmentButtons();
}

void TemplateEditorViewController::tintAlignmentButtons() {
    auto label = selectedLabel();
    int64_t chosen = label ? label->TextAlignment() : 1;
    int64_t index = 0;
    for (const auto& button : {btnTextLeft, btnTextCenter, btnTextRight})
        button->setTintColor(Color::white(index++ == chosen ? 1 : 0.2));
}

void TemplateEditorViewController::featherClicked() {
    btnFeather->setSelected(!btnFeather->isSelected());
    if (auto label = selectedLabel()) label->setFeatherEnable(btnFeather->isSelected());
}

void TemplateEditorViewController::selectTextColor(size_t row) {
    int tool = selectedIndexKeyboardMenu;
    if (texttool::applyColour(tool, row, arrayColors, selectedLabel().get())) {
        if (tool == texttool::kTextColor) selectedIndexTextColor = row;
        else if (tool == texttool::kShadow) selectedIndexTextShadow = row;
        else if (tool == texttool::kOutline) selectedIndexTextOutline = row;
        else selectedIndexBackground = row;
    }
    collectionVwShadowOutlineBgColor->reloadData();
}

void TemplateEditorViewController::selectFontCategory(size_t row) {
    if (row >= arrayFontCategory.size()) return;
    if (arrayFontCategory[row] == "STORE") {
        goToStoreFont();
        return;
    }
    selectedIndexFontCategory = row;
    collectionViewFontCategory->reloadData();
    arrayFontName = DBController::getFontForCategory(arrayFontCategory[row]);
    collectionVwfont->reloadData();
}

void TemplateEditorViewController::selectFont(size_t row) {
    if (row >= arrayFontName.size()) return;
    indexPathSelectedFont = {int(selectedIndexFontCategory), int(row)};
    collectionVwfont->reloadData();
    if (auto label = selectedLabel()) label->setFontWithName(arrayFontName[row]);
}

// ---- Keyboard toolbar

void TemplateEditorViewController::doneTextEdititngClick() {
    if (auto label = selectedLabel()) label->textView()->resignFirstResponder();
}

void TemplateEditorViewController::increseFontSizeClick() {
    if (auto label = selectedLabel()) label->increaseFontSize();
}

void TemplateEditorViewController::decreseFontSizeClick() {
    if (auto label = selectedLabel()) label->decreaseFontSize();
}

void TemplateEditorViewController::pasterTextEdititngClick() {
    auto label = selectedLabel();
    auto pasted = sys::Pasteboard::general().string();
    if (label && pasted && !pasted->empty()) label->setText(label->text() + *pasted);
}

void TemplateEditorViewController::showFavouriteText() {
    if (auto label = selectedLabel()) label->textView()->resignFirstResponder();
    selectKeyboardMenuRow(texttool::kFavourite);
}

void TemplateEditorViewController::doneClick() { ui::Keyboard::endEditing(*view()); }

// ---- Answers to a text layer

void TemplateEditorViewController::featuredLabelFontChanged(FeaturedLabel& label) {
    barButtonFontSize->title = pointSizeText(label.TextFont().pointSize());
    if (auto bar = keyboardToolBar()) bar->reloadItems();
}

void TemplateEditorViewController::featuredLabelDidBeginEditing(FeaturedLabel& label) {
    barButtonFontSize->title = pointSizeText(label.TextFont().pointSize());
    selectedTextCenter = label.center();
    selectedTextTransfrom = label.transform();
    if (auto bar = keyboardToolBar()) layertools::showFavouriteButton(*bar, barButtonFavourite, !arrayFavourite.empty());
    layertools::liftForTyping(std::static_pointer_cast<FeaturedLabel>(label.shared_from_this()), viewTemplate->bounds().width());
}

void TemplateEditorViewController::featuredLabelDidEndEditing(FeaturedLabel& label) {
    layertools::settleAfterTyping(std::static_pointer_cast<FeaturedLabel>(label.shared_from_this()), selectedTextTransfrom,
                                  selectedTextCenter);
}

void TemplateEditorViewController::featuredLabelTapped(FeaturedLabel& tapped) {
    auto label = std::static_pointer_cast<FeaturedLabel>(tapped.shared_from_this());
    if (auto previous = selectedLabel()) {
        if (previous != label && previous->text().empty()) removeLayer(previous);
        previous->hideEditingHandles();
        selectedText = nullptr;
    }
    hideAllOption();
    selectedText = label;
    raiseLayer(label);
    showKeyboardMenuOption();
}

void TemplateEditorViewController::featuredLabelWillDelete(FeaturedLabel&) {
    auto label = selectedLabel();
    if (!label) return;
    std::erase(arrayStickers, ui::ViewPtr(label));
    label->hideEditingHandles();
    std::weak_ptr<TemplateEditorViewController> weak = self();
    layertools::popAway(label, [weak, label] {
        auto me = weak.lock();
        if (!me) return;
        if (me->selectedText == label) me->selectedText = nullptr;
        me->setTopButtonsHidden(false);
        me->parkPanel(me->viewKeyboard);
        if (me->isPanelOpen(me->viewKeyboardMenu)) me->hideOptionViewWithAnimation(me->viewBottom, me->viewKeyboardMenu);
    });
}

void TemplateEditorViewController::featuredLabelDuplicating(FeaturedLabel&) {
    auto source = selectedLabel();
    if (!source) return;
    source->hideEditingHandles();
    auto copy = source->getDuplicateFeaturedLabel();
    copy->showEditingHandles();
    selectedText = copy;
    addDuplicateLayer(copy);
}

// ---- Favourites

graphics::ImagePtr TemplateEditorViewController::getImageFromLabel(FeaturedLabel& label) {
    label.hideEditingHandles();
    auto picture = createSnapShotImagesFromView(label);
    label.showEditingHandles();
    return picture;
}

graphics::ImagePtr TemplateEditorViewController::createSnapShotImagesFromView(ui::View& view) {
    return ui::snapshot(view, foundation::Device::current().scale);
}

void TemplateEditorViewController::featuredLabelFavourite(FeaturedLabel& label) {
    auto list = TextFavourites::add(label);
    if (!list) return;
    arrayFavourite = std::move(*list);
    collectionVwFavourite->reloadData();
    lblNoFavouriteText->setHidden(!arrayFavourite.empty());
}

void TemplateEditorViewController::removeFavourite(int64_t index, const TextFavouritePtr& shown) {
    auto found = layertools::favouriteIndex(arrayFavourite, index, shown);
    if (!found || !TextFavourites::remove(arrayFavourite, *found)) return;
    lblNoFavouriteText->setHidden(!arrayFavourite.empty());
    std::weak_ptr<TemplateEditorViewController> weak = self();
    foundation::RunLoop::main().after(kFavouriteReloadDelay, [weak] {
        if (auto me = weak.lock()) me->collectionVwFavourite->reloadData();
    });
}

void TemplateEditorViewController::selectFavourite(size_t row) {
    if (row >= arrayFavourite.size() || !arrayFavourite[row]) return;
    auto label = TextFavourites::apply(*arrayFavourite[row], *viewTemplate,
                                       std::static_pointer_cast<FeaturedLabelDelegate>(self()),
                                       isTablet() ? nullptr : tb, true);
    manageFrontViewsOfTemplate();
    arrayStickers.push_back(label);
    featuredLabelTapped(*label);
    label->textView()->becomeFirstResponder();
    doneTextOptionClick();
}

}  // namespace velta
