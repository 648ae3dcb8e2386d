/*
 * Takes text layers from creation to removal and keeps the host's selectedText in step with what
 * the user does. New texts and favourites join the canvas and become the selection, taps move the
 * selection, and the menu's Done or a delete clears it. When typing begins, the label's centre and
 * transform are stored, and the end of typing hands them back, so the two answers depend on their
 * order. Panels, stacking order and the layer list belong to the host behind layers(), whose
 * layerPolicy switches the optional steps.
 */
#include "kit/EditorTextLayers.h"

#include <algorithm>
#include <cstdio>

#include "kit/FeaturedLabel.h"
#include "kit/LayerTools.h"
#include "kit/TextToolStrips.h"
#include "platform/system/Pasteboard.h"

namespace velta {

namespace {

constexpr double kNewTextSize = 36;

std::string pointSizeText(double size) {
    // One decimal is kept, so 36 gives "36.0". snprintf cuts a longer result at 31 characters
    // instead of writing past the buffer.
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", size);
    return text;
}

}  // namespace

// Both conditions count: where the policy has no captions, a meme label is handled as an ordinary
// text and gets the menu.
bool EditorTextLayers::isCaption(const FeaturedLabel& label) {
    return layers().layerPolicy.memeCaptions && label.isMeme();
}

// Spaces count as content, so a text of one space is not blank. The untouched default text is
// blank only where the policy says so.
bool EditorTextLayers::isBlank(const FeaturedLabel& label) {
    bool placeholder = layers().layerPolicy.placeholderCountsAsBlank;
    return label.text().empty() || (placeholder && label.text() == label.defaultText());
}

// ---- New texts

void EditorTextLayers::addTextLayer(const std::shared_ptr<FeaturedLabel>& label) {
    label->setDelegate(layers().sharedOf<FeaturedLabelDelegate>(this));
    if (auto bar = accessoryBar()) label->setAccessoryToolBar(bar);
    auto canvas = layers().layerCanvas().bounds();
    // The two centres differ when the bounds do not start at zero: with y origin 200 and height
    // 400, midY gives 400 and the other branch 200.
    if (layers().layerPolicy.newTextAtVisibleCentre) label->setCenter({canvas.midX(), canvas.midY()});
    else label->setCenter({canvas.width() / 2, canvas.height() / 2});
}

void EditorTextLayers::addTextAndShowTextOption() {
    auto& host = layers();
    if (host.layerPolicy.closePanelsBeforeNewText) host.hideAllOption();
    // Only the 100 x 84 size lasts; addTextLayer moves the centre straight away.
    auto label = FeaturedLabel::initWithFrame({50, 50, 100, 84});
    addTextLayer(label);
    // Without any registered font the policy's fallback stands in, at the same size.
    auto fallback = host.layerPolicy.fallbackFontName;
    label->setFont(!arrayFontName.empty() ? graphics::Font(arrayFontName.front(), 14)
                   : fallback         ? graphics::Font(*fallback, 14)
                                      : graphics::Font::systemFont(14));
    // Replaces the 14 points used to create the font, whichever branch supplied it.
    label->setFontSize(kNewTextSize);
    label->setTextBackgroundColor(graphics::Color::whiteColor());
    // The white background cannot be seen until its opacity is raised above 0.
    label->setTextBackgroundOpacity(0);
    label->setTextOutlineColor(graphics::Color::black());
    host.layerCanvas().addSubview(label);
    // addSubview puts the label on top, so the front views have to be lifted over it again.
    if (host.layerPolicy.newTextUnderFrontViews) host.raiseFrontViews();
    // Selected before the keyboard opens, because the toolbar's buttons act on the selection.
    host.selectedText = label;
    label->textView()->becomeFirstResponder();
    if (host.layerPolicy.listsTexts) host.arrayStickers.push_back(label);
    collectionVwKeyboardMenu->reloadData();
    showKeyboardMenuOption();
}

void EditorTextLayers::selectFavourite(size_t row) {
    auto& host = layers();
    if (row >= arrayFavourite.size() || !arrayFavourite[row]) return;
    auto label = TextFavourites::apply(*arrayFavourite[row], host.layerCanvas(),
                                       host.sharedOf<FeaturedLabelDelegate>(this), accessoryBar(),
                                       host.layerPolicy.favouriteKeepsFinalWidth);
    host.raiseFrontViews();
    if (host.layerPolicy.listsTexts) host.arrayStickers.push_back(label);
    // The tap answer does the selecting, so a favourite replaces the previous selection by the
    // same rules as a tapped text.
    featuredLabelTapped(*label);
    std::weak_ptr<FeaturedLabel> weakLabel = label;
    host.afterKeyboardDelay([weakLabel] {
        // The text may be gone when the delay ends; the superview test also catches one still in
        // memory but off the canvas.
        if (auto l = weakLabel.lock(); l && l->superview()) l->textView()->becomeFirstResponder();
    });
    doneTextOptionClick();
}

// ---- Text menu

void EditorTextLayers::showKeyboardMenuOption() {
    auto& host = layers();
    if (host.isLayerPanelOpen(viewKeyboardMenu)) return;
    if (host.layerPolicy.textMenuHidesBar) host.setLayerBarHidden(true);
    // -1 matches no menu row, so the menu opens with no tool chosen. It is set before the reload
    // that shows it.
    selectedIndexKeyboardMenu = -1;
    collectionVwKeyboardMenu->reloadData();
    host.showOptionViewWithAnimation(viewKeyboardMenu, host.layerToolMenu());
}

void EditorTextLayers::endTextSelection() {
    auto& host = layers();
    auto label = host.selectedLabel();
    if (!label) return;
    // The local shared pointer keeps the label alive, so its handles can still be hidden after it
    // has left the canvas.
    if (isBlank(*label)) host.removeLayer(label);
    label->hideEditingHandles();
    host.selectedText = nullptr;
}

void EditorTextLayers::doneKeyboardMenuClick() {
    auto& host = layers();
    endTextSelection();
    if (host.layerPolicy.textMenuHidesBar) host.setLayerBarHidden(false);
    host.showToolTitle("Edit");
    // Parking the tool panel is optional here, whereas closeMenuAfterDelete does it every time.
    if (host.layerPolicy.menuDoneParksToolPanel && host.isLayerPanelOpen(viewKeyboard))
        host.parkLayerPanel(viewKeyboard);
    if (host.isLayerPanelOpen(viewKeyboardMenu))
        host.hideOptionViewWithAnimation(host.layerToolMenu(), viewKeyboardMenu);
}

// ---- Keyboard toolbar

void EditorTextLayers::doneTextEdititngClick() {
    auto label = layers().selectedLabel();
    if (!label) return;
    label->textView()->resignFirstResponder();
    layers().typingEnded(*label);
}

void EditorTextLayers::increseFontSizeClick() {
    if (auto label = layers().selectedLabel()) label->increaseFontSize();
}

void EditorTextLayers::decreseFontSizeClick() {
    if (auto label = layers().selectedLabel()) label->decreaseFontSize();
}

void EditorTextLayers::pasterTextEdititngClick() {
    auto label = layers().selectedLabel();
    auto pasted = sys::Pasteboard::general().string();
    // The pasted text goes at the end, not at the cursor, and no space is added: "Hi" and "you"
    // become "Hiyou".
    if (label && pasted && !pasted->empty()) label->setText(label->text() + *pasted);
}

void EditorTextLayers::showFavouriteText() {
    if (auto label = layers().selectedLabel()) label->textView()->resignFirstResponder();
    // Uses the same path as a tap on the menu row, so the chosen row and the visible tool stay in
    // step.
    selectKeyboardMenuRow(texttool::kFavourite);
}

// ---- Answers to a text layer

void EditorTextLayers::featuredLabelFontChanged(FeaturedLabel& label) {
    barButtonFontSize->title = pointSizeText(label.TextFont().pointSize());
    toolBar->reloadItems();
}

void EditorTextLayers::featuredLabelDidBeginEditing(FeaturedLabel& label) {
    // Saved before the lift changes them. There is one slot for the editor, so it holds the place
    // of the text that most recently began typing.
    selectedTextCenter = label.center();
    selectedTextTransfrom = label.transform();
    barButtonFontSize->title = pointSizeText(label.TextFont().pointSize());
    layertools::showFavouriteButton(*toolBar, barButtonFavourite, !arrayFavourite.empty());
    if (!layers().layerPolicy.liftTextForTyping) return;
    layertools::liftForTyping(std::static_pointer_cast<FeaturedLabel>(label.shared_from_this()),
                              layers().layerCanvas().bounds().width());
}

void EditorTextLayers::featuredLabelDidEndEditing(FeaturedLabel& label) {
    if (!layers().layerPolicy.liftTextForTyping) return;
    layertools::settleAfterTyping(std::static_pointer_cast<FeaturedLabel>(label.shared_from_this()),
                                  selectedTextTransfrom, selectedTextCenter);
}

void EditorTextLayers::featuredLabelTapped(FeaturedLabel& tapped) {
    auto& host = layers();
    auto label = std::static_pointer_cast<FeaturedLabel>(tapped.shared_from_this());
    if (auto previous = host.selectedLabel()) {
        // Only a truly empty text goes here; an untouched placeholder stays even if the policy
        // counts it as blank. Tapping the selected text again never removes it, and it is selected
        // anew below.
        if (previous != label && previous->text().empty()) host.removeLayer(previous);
        previous->hideEditingHandles();
        host.selectedText = nullptr;
    }
    bool caption = isCaption(*label);
    if (!caption && host.layerPolicy.closePanelsOnTextTap) host.hideAllOption();
    host.selectedText = label;
    host.raiseLayer(label);
    // A caption goes straight to typing, without the text menu.
    if (caption) label->textView()->becomeFirstResponder();
    else showKeyboardMenuOption();
}

void EditorTextLayers::featuredLabelWillDelete(FeaturedLabel& deleted) {
    auto& host = layers();
    auto label = std::static_pointer_cast<FeaturedLabel>(deleted.shared_from_this());
    // Leaves the list at once, while the view itself stays until the animation is over. A text
    // that was never listed makes this a no-op.
    std::erase(host.arrayStickers, ui::ViewPtr(label));
    label->hideEditingHandles();
    std::weak_ptr<EditorTextLayers> weak = host.sharedOf(this);
    layertools::popAway(label, [weak, label] {
        auto me = weak.lock();
        if (!me) return;
        // Another text can be selected while this one shrinks, and that selection must survive.
        // The captured label keeps the comparison valid.
        if (me->layers().selectedText == label) me->layers().selectedText = nullptr;
        me->closeMenuAfterDelete();
    });
}

// The bar comes back, the tool panel parks at once and the menu slides out.
void EditorTextLayers::closeMenuAfterDelete() {
    auto& host = layers();
    if (host.layerPolicy.textMenuHidesBar) host.setLayerBarHidden(false);
    host.parkLayerPanel(viewKeyboard);
    host.showToolTitle("Edit");
    if (host.isLayerPanelOpen(viewKeyboardMenu))
        host.hideOptionViewWithAnimation(host.layerToolMenu(), viewKeyboardMenu);
}

void EditorTextLayers::featuredLabelDuplicating(FeaturedLabel& source) {
    auto& host = layers();
    // The previous selection may be a different text from the source, so its handles are hidden
    // separately.
    if (auto previous = host.selectedLabel()) previous->hideEditingHandles();
    auto copy = source.getDuplicateFeaturedLabel();
    if (isCaption(source)) copy->hideEditingHandles();
    else copy->showEditingHandles();
    host.selectedText = copy;
    host.addDuplicateLayer(copy);
}

void EditorTextLayers::featuredLabelFavourite(FeaturedLabel& label) {
    auto list = TextFavourites::add(label);
    // No list means nothing was added, so the current favourites and their strip stay as they are.
    if (!list) return;
    arrayFavourite = std::move(*list);
    collectionVwFavourite->reloadData();
    lblNoFavouriteText->setHidden(!arrayFavourite.empty());
}

void EditorTextLayers::stickerStartMovement(FeaturedLabel&) { layers().layerMovementStarted(); }
void EditorTextLayers::stickerEndMovement(FeaturedLabel&) { layers().layerMovementEnded(); }
// The first flag picks the guide, true for vertical; the second shows or hides it.
void EditorTextLayers::stickerAlignedVertically(FeaturedLabel&) { layers().showGuide(true, true); }
void EditorTextLayers::stickerNotAlignedVertically(FeaturedLabel&) { layers().showGuide(true, false); }
void EditorTextLayers::stickerAlignedHorizontally(FeaturedLabel&) { layers().showGuide(false, true); }
void EditorTextLayers::stickerNotAlignedHorizontally(FeaturedLabel&) { layers().showGuide(false, false); }

}  // namespace velta
