// The template editor's bottom tool menu, the panels that slide in over it,
// the one data source and delegate of every strip, the store links, the
// sliders' pop-up text and the views kept in front of the canvas.
//
// A panel is open when its bottom offset is 0 and closed at
// -(bottom safe inset + its height). Opening: the panel starts at alpha 0
// and scale 0.8, the menu shrinks away (0.2 s), then the panel grows in
// (0.2 s). Closing runs the other way and parks the panel at the end.
// "Save" and "Back" hide together while a menu tool's panel is open.

#include <algorithm>

#include "app/AppDelegate.h"
#include "app/AppPictures.h"
#include "app/DeviceInterfaceIdiom.h"
#include "kit/BlendingView.h"
#include "kit/EditItemsCollectionViewCell.h"
#include "kit/FeaturedLabel.h"
#include "kit/PanelSwap.h"
#include "kit/StickerView.h"
#include "kit/StoreItem.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/Log.h"
#include "platform/ui/Animation.h"
#include "platform/ui/FlowLayout.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenFactory.h"
#include "store/StoreListViewController.h"
#include "templates/editor/TemplateEditorRules.h"
#include "templates/editor/TemplateEditorViewController.h"

namespace velta {

namespace {

using foundation::Size;
using graphics::Color;

// The title is both the caption shown and the key that showOptionsForFeatureAtIndexPath matches
// taps on, so the two places must be changed together. The icon is a picture name that menuCell
// looks up.
std::shared_ptr<EditFeatures> menuItem(const char* title, const char* icon) {
    auto item = std::make_shared<EditFeatures>();
    item->strEditFeatureTitle = title;
    item->strEditFeatureImage = icon;
    return item;
}

}  // namespace

// ---- Menu

void TemplateEditorViewController::viewBottomSetup() {
    arrayEditFeatures.clear();
    bool hasBlend = false;
    if (templete)
        for (const auto& component : templete->components) hasBlend = hasBlend || (component && component->type == 7);
    // Taps are matched by title and not by position, so leaving out "Effect" or "Background" does
    // not shift the meaning of the entries after them.
    arrayEditFeatures.push_back(menuItem("Images", "addImage"));
    if (hasBlend) arrayEditFeatures.push_back(menuItem("Effect", "editBlend"));
    arrayEditFeatures.push_back(menuItem("Watermark", "Watermark"));
    if (templete && templete->backgroundColor) arrayEditFeatures.push_back(menuItem("Background", "Background"));
    arrayEditFeatures.push_back(menuItem("Filter", "filter"));
    arrayEditFeatures.push_back(menuItem("Text", "Text"));
    arrayEditFeatures.push_back(menuItem("Sticker", "Stickers"));
    collectionVw->reloadData();
}

void TemplateEditorViewController::setTopButtonsHidden(bool hidden) {
    btnSave->setHidden(hidden);
    btnBack->setHidden(btnSave->isHidden());
}

void TemplateEditorViewController::showOptionsForFeatureAtIndexPath(ui::IndexPath path) {
    if (path.item < 0 || size_t(path.item) >= arrayEditFeatures.size() || !arrayEditFeatures[size_t(path.item)]) return;
    std::string title = arrayEditFeatures[size_t(path.item)]->strEditFeatureTitle.value_or("");
    if (title == "Background") {
        setTopButtonsHidden(true);
        showBackgroundOption();
    } else if (title == "Filter") {
        setTopButtonsHidden(true);
        showFilterOption();
    } else if (title == "Watermark") {
        setTopButtonsHidden(true);
        watermarkClick();
    } else if (title == "Images") {
        setTopButtonsHidden(true);
        // The slot is chosen before the panel opens, because a photo tapped in the grid goes to
        // selectedComponent. If the panel is open already, the slot and the strip are refreshed
        // and the swap is not run a second time.
        chooseSlotForImages();
        collectionVw->reloadData();
        if (!isPanelOpen(viewImagePicer)) showOptionViewWithAnimation(viewImagePicer, viewBottom);
    } else if (title == "Effect") {
        // Each tap moves the counter on one step and applies the mode at once; no panel opens, so
        // Save and Back stay as they are. The counter advances even when there is no blendingView
        // to change.
        overlayType += 1;
        if (blendingView) blendingView->changeBlendMode(getCGBlenModeFrom(overlayType));
    } else if (title == "Text") {
        addTextAndShowTextOption();
    } else if (title == "Sticker") {
        showStickerPicker();
    }
}

// "Images": the only slot, else the first empty one; with every slot
// filled the chosen slot stays (the first when none was chosen).
void TemplateEditorViewController::chooseSlotForImages() {
    auto slots = photoSlots();
    if (slots.empty()) return;
    // A single slot is taken even when it is filled, so the next photo replaces the one in it.
    if (slots.size() == 1) {
        selectedComponent = slots.front();
        return;
    }
    // With A filled and B and C empty this picks B, even if C was the chosen slot; the earlier
    // choice counts only when no slot is empty.
    for (const auto& slot : slots) {
        if (!slotHasPicture(*slot)) {
            selectedComponent = slot;
            return;
        }
    }
    if (!selectedComponent) selectedComponent = slots.front();
}

// ---- Panels

double TemplateEditorViewController::closedBottom(const Panel& panel) const {
    // With a bottom inset of 34 and a height of 210 this is -244. It is worked out afresh on each
    // call, so it follows a change of the inset or of the panel's height.
    return -(foundation::Device::current().safeAreaInsets.bottom + panel.height);
}

TemplateEditorViewController::Panel* TemplateEditorViewController::panelFor(const ui::ViewPtr& view) {
    // The match is by view identity. The pointer leads into panels_ itself, so callers change the
    // stored entry; null means that the view is not registered as a panel.
    for (auto& panel : panels_)
        if (panel.view == view) return &panel;
    return nullptr;
}

const TemplateEditorViewController::Panel* TemplateEditorViewController::panelFor(const ui::ViewPtr& view) const {
    for (const auto& panel : panels_)
        if (panel.view == view) return &panel;
    return nullptr;
}

bool TemplateEditorViewController::isPanelOpen(const ui::ViewPtr& panel) const {
    auto* p = panelFor(panel);
    // Comparing with exactly 0 works because opening stores a literal 0 and parking stores the
    // negative closed offset. While the closing animation runs the panel still counts as open, as
    // it is parked in the completion.
    return p && p->bottom == 0;
}

double TemplateEditorViewController::panelBottom(const ui::ViewPtr& panel) const {
    auto* p = panelFor(panel);
    return p ? p->bottom : 0;
}

void TemplateEditorViewController::placePanel(Panel& panel) {
    auto root = view();
    // The offset is measured up from the safe area. With a root 812 high, an inset of 34 and a
    // panel of 210, offset 0 puts the top at 812 - 34 - 210 = 568, and the closed offset -244 puts
    // it at 812, just below the visible area.
    double safeBottom = root->bounds().height() - foundation::Device::current().safeAreaInsets.bottom;
    panel.view->setFrame({0, safeBottom - panel.height - panel.bottom, root->bounds().width(), panel.height});
    // A panel that is not fully open is made invisible here, but nothing in this method brings its
    // alpha back; opening relies on swapPanelViews for that.
    if (panel.bottom != 0) panel.view->setAlpha(0);
}

void TemplateEditorViewController::parkPanel(const ui::ViewPtr& panel) {
    if (auto* p = panelFor(panel)) {
        p->bottom = closedBottom(*p);
        placePanel(*p);
    }
}

void TemplateEditorViewController::showOptionViewWithAnimation(const ui::ViewPtr& panel, const ui::ViewPtr& over) {
    auto* slot = panelFor(panel);
    if (!slot || !over) return;
    swapPanelViews(over, panel, kPanelAnimation);
    // The slot is marked open straight after the swap is started and not in a completion, so
    // isPanelOpen answers true while the panel is still growing in.
    slot->bottom = 0;
    placePanel(*slot);
}

void TemplateEditorViewController::hideOptionViewWithAnimation(const ui::ViewPtr& returning, const ui::ViewPtr& panel) {
    if (!returning || !panelFor(panel)) return;
    std::weak_ptr<TemplateEditorViewController> weak = self();
    // The panel leaves, the returning view comes in, and the offset is set to closed at the end.
    // The weak reference lets the editor go away during the animation.
    swapPanelViews(panel, returning, kPanelAnimation, [weak, panel] {
        if (auto me = weak.lock()) me->parkPanel(panel);
    });
}

// Closes the panels named below without animation, so it has to restore by hand what the closing
// swap would: the menu's transform and alpha. selectImage and showAdjustOption call it before
// another panel opens.
void TemplateEditorViewController::hideAllOption() {
    bool closed = false;
    if (auto label = std::dynamic_pointer_cast<FeaturedLabel>(selectedText)) {
        for (const auto& panel : {viewKeyboard, viewKeyboardMenu}) parkPanel(panel);
        label->hideEditingHandles();
        selectedText = nullptr;
        closed = true;
    }
    for (const auto& panel : {viewBackground, viewFilter, viewWatermark, viewAdjust, viewImagePicer}) {
        auto* p = panelFor(panel);
        // The exact comparison holds because parkPanel stored the result of the same calculation.
        // If the inset or height has changed since, the values differ and the panel is parked
        // again at its new place.
        if (!p || p->bottom == closedBottom(*p)) continue;
        parkPanel(panel);
        closed = true;
    }
    // With nothing closed, the menu and the Save and Back buttons keep the state they were in.
    if (!closed) return;
    viewBottom->setTransform(foundation::AffineTransform::identity());
    viewBottom->setAlpha(1);
    setTopButtonsHidden(false);
    view()->layoutIfNeeded();
}

void TemplateEditorViewController::manageFrontViewsOfTemplate() {
    // Each view is raised in turn, so the last one, viewAlignHorizontal, ends on top. Views that
    // are null or sit in another parent are passed over, since raising works among viewTemplate's
    // own children.
    for (const ui::ViewPtr& front : {ui::ViewPtr(btnWaterMark), gridView, viewAlignVerticle, viewAlignHorizontal})
        if (front && front->superview() == viewTemplate.get()) viewTemplate->bringSubviewToFront(front.get());
}

// ---- Store links

void TemplateEditorViewController::goToStoreSticker() { openStoreList(1); }
void TemplateEditorViewController::goToStoreFilter() { openStoreList(2); }
void TemplateEditorViewController::goToStoreBorder() { openStoreList(3); }
void TemplateEditorViewController::goToStoreFont() { openStoreList(4); }
void TemplateEditorViewController::goToStoreOverlay() { openStoreList(5); }

void TemplateEditorViewController::openStoreList(int sectionType) {
    StoreListViewController::pushSection(navigationController(), sectionType);
}

// ---- Sliders

std::optional<std::string> TemplateEditorViewController::sliderStringForValue(ui::ValueTrackingSlider& slider,
                                                                             double value) {
    double defaultValue = slider.defaultValue().value_or(slider.minimumValue());
    return TemplateEditorRules::sliderText(value, defaultValue, slider.minimumValue(), slider.maximumValue());
}

// ---- Strips: the tool menu, the adjust menu and the photo grid

int TemplateEditorViewController::numberOfItems(ui::CollectionView& view, int) {
    // An empty optional means that the strip is not one of the layer tools', while a count of 0 is
    // an answer and ends the search.
    if (auto count = layerStripCount(view)) return *count;
    if (&view == collectionVw.get()) return int(arrayEditFeatures.size());
    if (&view == collectionVwAdjust.get()) return int(arrayAdjust.size());
    if (&view == cv.get()) return int(arrayVideos.size());
    if (auto count = packPanelItemCount(view)) return *count;
    return 0;
}

std::shared_ptr<ui::CollectionViewCell> TemplateEditorViewController::menuCell(ui::CollectionView& view,
                                                                               ui::IndexPath path,
                                                                               const EditFeatures::List& items,
                                                                               const char* identifier) {
    auto cell = std::dynamic_pointer_cast<EditItemsCollectionViewCell>(view.dequeueReusableCell(identifier, path));
    if (!cell || size_t(path.item) >= items.size() || !items[size_t(path.item)]) return cell;
    const auto& item = *items[size_t(path.item)];
    std::string title = item.strEditFeatureTitle.value_or("");
    cell->lblTitle->setText(title);
    cell->lblTitle->setFont(graphics::Font("CircularStd-Book", 12));
    cell->lblTitle->setTextColor(Color::whiteColor());
    auto icon = AppPictures::named(item.strEditFeatureImage.value_or(""), foundation::Device::current().scale);
    // The menu's icons are drawn in the dark template ink: white over the dark panel.
    cell->imageVw->setImage(icon ? icon->withTemplateRendering() : nullptr);
    cell->imageVw->setTintColor(Color::whiteColor());
    cell->imageVw->setBackgroundColor(Color::clear());
    // The ring goes on viewImageSuper when the cell has one, else on the picture itself. For a
    // cell 58 wide the radius is 29.
    auto& round = cell->viewImageSuper ? *cell->viewImageSuper : *cell->imageVw;
    round.setBorderWidth(2);
    round.setBorderColor(Color::white(0.2));
    round.setCornerRadius(cell->bounds().width() / 2);
    round.setClipsToBounds(true);
    cell->setAccessibilityLabel(title);
    return cell;
}

std::shared_ptr<ui::CollectionViewCell> TemplateEditorViewController::cellForItem(ui::CollectionView& view,
                                                                                ui::IndexPath path) {
    if (auto cell = layerStripCell(view, path)) return cell;
    if (&view == collectionVw.get()) return menuCell(view, path, arrayEditFeatures, "cellEdit");
    if (&view == collectionVwAdjust.get()) return menuCell(view, path, arrayAdjust, "cellEdit");
    if (auto cell = packPanelCell(view, path)) return cell;
    // The grid is the fallback for a view that nothing above claimed, so a new strip needs its own
    // test before this line.
    return gridCell(view, path);
}

void TemplateEditorViewController::didSelectItem(ui::CollectionView& view, ui::IndexPath path) {
    AppDelegate::shared()->haptikFeedback();
    if (layerStripSelect(view, path)) return;
    if (&view == collectionVw.get()) {
        showOptionsForFeatureAtIndexPath(path);
        collectionVw->reloadData();
        return;
    }
    if (&view == collectionVwAdjust.get()) {
        if (size_t(path.item) >= arrayAdjust.size() || !arrayAdjust[size_t(path.item)]) return;
        std::string title = arrayAdjust[size_t(path.item)]->strEditFeatureTitle.value_or("");
        // These titles must match the ones set in viewAdjustSetup; an unknown title does nothing.
        if (title == "Rotate") rotateImage();
        else if (title == "Crop") cropImage();
        else if (title == "H-Flip") horizonalFlipImage();
        else if (title == "V-Flip") verticalFlipImage();
        else if (title == "Change") changeImage();
        else if (title == "Delete") {
            deleteImage();
            for (const auto& subview : viewTemplate->subviews()) subview->setNeedsDisplay();
        }
        return;
    }
    if (&view == cv.get()) selectGridPhoto(size_t(path.item));
    else packPanelSelect(view, path);
}

std::optional<Size> TemplateEditorViewController::sizeForItem(ui::CollectionView& view, ui::CollectionViewLayout& layout,
                                                              ui::IndexPath path) {
    if (auto size = layerStripItemSize(view, path)) return size;
    if (&view == collectionVw.get() || &view == collectionVwAdjust.get())
        return Size{TemplateEditorRules::kMenuItemWidth, TemplateEditorRules::kMenuItemHeight};
    if (auto size = packPanelItemSize(view)) return size;
    int columns = deviceInterfaceIdiom() == 1 ? 6 : 4;
    auto* flow = dynamic_cast<ui::FlowLayout*>(&layout);
    double spacing = flow ? flow->minimumInteritemSpacing() : 0;
    // Four columns in a width of 375 with a spacing of 1 give (375 - 3) / 4 = 93 for each side of
    // the square.
    double side = (view.frame().width() - (columns - 1) * spacing) / columns;
    return Size{side, side};
}

std::optional<foundation::EdgeInsets> TemplateEditorViewController::insetForSection(ui::CollectionView& view,
                                                                                   ui::CollectionViewLayout& layout, int) {
    if (&view != collectionVw.get() && &view != collectionVwAdjust.get()) return std::nullopt;
    auto* flow = dynamic_cast<ui::FlowLayout*>(&layout);
    double spacing = flow ? flow->minimumLineSpacing() : 0;
    // `this->` is needed because the parameter `view` hides the method of that name. The count
    // comes from numberOfItems, so the inset fits the entries in the strip, with or without the
    // optional ones.
    double side = TemplateEditorRules::menuSideInset(numberOfItems(view, 0), this->view()->bounds().width(), spacing);
    return foundation::EdgeInsets{0, side, 0, side};
}

}  // namespace velta
