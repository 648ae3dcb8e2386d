// The pattern maker: loading, the tools, the designs, colours and ratios,
// the pickers' and the creator's answers, Save and Back.

#include "tools/effects/CustomBgViewController.h"

#include <algorithm>
#include <cmath>

#include "app/AppDelegate.h"
#include "app/AppPictures.h"
#include "app/CustomBackgroundImageView.h"
#include "input/PickedPhoto.h"
#include "input/PickerDismissal.h"
#include "input/TavorinMediaPickerController.h"
#include "kit/ColorPickerViewController.h"
#include "kit/NewStickerViewController.h"
#include "kit/StickerCreatorCallback.h"
#include "kit/ToolScreenInput.h"
#include "model/StickerClass.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Random.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/system/Application.h"
#include "platform/ui/Animation.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenFactory.h"
#include "platform/ui/Toast.h"
#include "platform/ui/ViewRenderer.h"
#include "platform/ui/Window.h"
#include "tools/effects/EffectCanvas.h"
#include "tools/effects/EffectScreenParts.h"
#include "tools/effects/StickerCreatorOpening.h"
#include "tools/effects/StickerCreatorViewController.h"
#include "tools/effects/PatternStackView.h"

namespace velta {

VELTA_REGISTER_SCREEN("Tools", "CustomBgViewController", CustomBgViewController);

using foundation::Size;

// Works only while a shared_ptr owns the screen, so it must not be called from a constructor.
std::shared_ptr<CustomBgViewController> CustomBgViewController::self() {
    return std::static_pointer_cast<CustomBgViewController>(shared_from_this());
}

// ---- Loading

void CustomBgViewController::viewDidLoad() {
    // Set before fillDesigns, which puts `imageMain` into every design's picture views.
    imageMain = AppPictures::named("FbAdIcon1", foundation::Device::current().scale);
    fillDesigns();
    // The watermark choice starts on "none" and the canvas carries none.
    foundation::UserDefaults::standard().setInteger("WatermarkIndex", 0);
    // The titles double as keys: didSelectItem compares them as text, so a title changed here must
    // be changed there too, or the tap does nothing.
    arrayEditFeatures = {EditFeatures::editFeatureWithMainTitle("Clipping", "Clipping", "cut"),
                         EditFeatures::editFeatureWithMainTitle("Sticker", "Sticker", "Stickers"),
                         EditFeatures::editFeatureWithMainTitle("Pattern", "Pattern", "Adjust"),
                         EditFeatures::editFeatureWithMainTitle("Background", "Background", "Background"),
                         EditFeatures::editFeatureWithMainTitle("Ratio", "Ratio", "Canvas")};
    palette = AppDelegate::shared()->getAllColor();
    auto me = self();
    // One object answers for all three strips; the answers tell them apart by comparing addresses
    // with these members.
    for (const auto& strip : {collectionVw, collectionVwBackgrounds, collectionVwRatio}) {
        strip->setDataSource(std::static_pointer_cast<ui::CollectionViewDataSource>(me));
        strip->setDelegate(std::static_pointer_cast<ui::CollectionViewDelegate>(me));
    }
    collectionVw->reloadData();
    // The panels start in their hidden frames.
    for (const auto& panel : {viewBackground, viewPattern, viewRatio}) panel->setFrame(panelFrame(*panel, false));
    arrayRatio = PatternMakerRules::ratios();
    selectedRatio = 0;
    // The member's default of 1 would equal a square first ratio, and applyRatio would then return
    // before laying out the canvas.
    conViewMainRatio = 0;  // no ratio applied yet
    applyRatio(false);
    collectionVwRatio->reloadData();
    collectionVwBackgrounds->reloadData();
}

// Runs on each appearance, so the status bar is hidden again on the way back from a pushed screen.
void CustomBgViewController::viewWillAppear(bool) { sys::Application::shared().setStatusBarHidden(true, true); }

// ---- Designs

std::vector<std::shared_ptr<ui::View>> CustomBgViewController::designPictures(size_t design) const {
    // `design` counts from 1 while the vector counts from 0, so design 3 is element 2. A number
    // out of range, or a tree without the expected children, gives an empty list, which callers
    // can loop over without a check.
    std::vector<std::shared_ptr<ui::View>> out;
    if (design < 1 || design > viewDesignTypes.size()) return out;
    const auto& view = viewDesignTypes[design - 1];
    if (design == 2 || design == 3) return view->subviews();
    if (view->subviews().empty()) return out;
    // The first child is the column. Each of its children is a container whose own first child is
    // the row, and the row holds the pictures; an empty container is skipped.
    for (const auto& container : view->subviews().front()->subviews())
        if (!container->subviews().empty())
            for (const auto& picture : container->subviews().front()->subviews()) out.push_back(picture);
    return out;
}

void CustomBgViewController::fillDesign(size_t design) {
    // Both directions need the spacing: the column's sets the gap between rows, each row's the gap
    // between its pictures. The casts leave the tree as it is when a view isn't a
    // PatternStackView.
    if (design == 1 && !viewDesignTypes.empty() && !viewDesignTypes[0]->subviews().empty()) {
        if (auto* column = dynamic_cast<PatternStackView*>(viewDesignTypes[0]->subviews().front().get())) {
            column->setSpacing(kDesignSpacing);
            for (const auto& container : column->subviews()) {
                if (container->subviews().empty()) continue;
                if (auto* row = dynamic_cast<PatternStackView*>(container->subviews().front().get()))
                    row->setSpacing(kDesignSpacing);
            }
        }
    }
    for (const auto& view : designPictures(design)) {
        auto picture = std::dynamic_pointer_cast<ui::ImageView>(view);
        if (!picture) continue;
        picture->setImage(imageMain);
        if (design != 4) continue;
        if (auto turned = std::dynamic_pointer_cast<CustomBackgroundImageView>(picture)) {
            auto& random = foundation::Random::shared();
            // Two numbers are drawn for each picture, the angle's first. Swapping the lines would
            // give other patterns for the same random sequence. As this runs on every fill, a new
            // picture also rearranges design 4.
            turned->setAngle(PatternMakerRules::randomBetween(0.1f, float(M_PI), random.next()));
            turned->setScale(PatternMakerRules::randomBetween(0.4f, 1.2f, random.next()));
        }
    }
}

void CustomBgViewController::fillDesigns() {
    for (size_t design = 1; design <= viewDesignTypes.size(); ++design) fillDesign(design);
}

void CustomBgViewController::setImageMain(const graphics::ImagePtr& picture) {
    // Written as !(x > 0) so that a NaN size is refused along with zero and negative ones. A
    // refused picture leaves the current one on show.
    if (!picture || !(picture->size().width > 0) || !(picture->size().height > 0)) return;
    imageMain = picture;
    fillDesigns();
}

// Answers the first design that isn't hidden, or 0 when all are hidden or none exist.
int CustomBgViewController::visibleDesign() const {
    for (size_t i = 0; i < viewDesignTypes.size(); ++i)
        if (!viewDesignTypes[i]->isHidden()) return int(i) + 1;
    return 0;
}

void CustomBgViewController::patternChange(int tag) {
    // Tags 1001 to 1005 stand for designs 1 to 5: 1003 shows element 2, design 3, and hides the
    // rest. Any other tag is dropped here, since it would hide them all.
    if (tag < 1001 || tag > 1005) return;
    for (size_t i = 0; i < viewDesignTypes.size(); ++i) viewDesignTypes[i]->setHidden(tag != 1001 + int(i));
    // Choosing design 4, even when it is already on show, draws new angles and scales.
    if (visibleDesign() == 4) fillDesign(4);
}

// ---- Tools and panels

void CustomBgViewController::showBackground() { showPanel(viewBackground); }
void CustomBgViewController::showPattern() { showPanel(viewPattern); }
void CustomBgViewController::showRatio() { showPanel(viewRatio); }
void CustomBgViewController::hideBackground() { hidePanel(viewBackground); }
void CustomBgViewController::hidePattern() { hidePanel(viewPattern); }
void CustomBgViewController::hideRatio() { hidePanel(viewRatio); }

void CustomBgViewController::openStickerPicker() {
    auto picker = std::dynamic_pointer_cast<NewStickerViewController>(
        ui::ScreenFactory::instantiate("Sticker", "NewStickerViewController"));
    // Both are checked before anything is presented; if either is missing, the screen stays as it
    // was and a line is logged.
    auto* nav = navigationController();
    if (!picker || !nav) return foundation::logLine("pattern maker: the sticker picker is not available");
    picker->setDeletage(std::static_pointer_cast<StickerViewControllerDelegate>(self()));
    picker->isSingleSelection = true;
    auto sheet = std::make_shared<ui::NavigationController>(picker);
    // The clear background and the over-context style let this screen show behind the picker.
    sheet->view()->setBackgroundColor(graphics::Color::clear());
    sheet->setModalPresentationStyle(ui::ModalPresentationStyle::OverCurrentContext);
    sheet->setModalTransitionStyle(ui::ModalTransitionStyle::CrossDissolve);
    nav->present(sheet, false);
}

void CustomBgViewController::openMediaPicker() {
    auto navigation = std::dynamic_pointer_cast<ui::NavigationController>(
        ui::ScreenFactory::instantiateInitial("TavorinMediaPicker"));
    // The factory yields a navigation controller with the picker on top. The settings go to the
    // picker, but the navigation controller is what gets presented.
    auto picker = navigation ? std::dynamic_pointer_cast<TavorinMediaPickerController>(navigation->topViewController())
                             : nullptr;
    if (!picker) return foundation::logLine("pattern maker: the media picker is not available");
    picker->mediaType = 1;
    picker->setDeletage(std::static_pointer_cast<TavorinMediaPickerDelegate>(self()));
    picker->isForEdit = true;
    navigation->setModalPresentationStyle(ui::ModalPresentationStyle::OverFullScreen);
    present(navigation, true);
}

// ---- Colours

void CustomBgViewController::selectBackground(ui::IndexPath path) {
    // Item 0 opens the colour picker and the palette follows from item 1, so an item equal to the
    // palette's size is still valid: with 20 colours the items run from 0 to 20, and item 20 takes
    // palette[19].
    if (path.item < 0 || size_t(path.item) > palette.size()) return;
    // Stored before the reload, so that cells built by it can already read the new choice.
    indexPathSelectedBackground = path;
    collectionVwBackgrounds->reloadData();
    // The canvas keeps its colour until the picker answers through colorPicked.
    if (path.item == 0) {
        ColorPickerViewController::showColorPicker(std::static_pointer_cast<ColorPickerDelegate>(self()), 0,
                                                   AppDelegate::shared()->tabBarController);
        return;
    }
    viewMain->setBackgroundColor(palette[size_t(path.item) - 1]);
}

void CustomBgViewController::colorPicked(const graphics::Color& color, ColorPickerViewController& controller) {
    // Answers from a picker opened for another use are ignored.
    if (controller.usedFor == 0) viewMain->setBackgroundColor(color);
}

// ---- Ratio

void CustomBgViewController::selectRatio(size_t index) {
    if (index >= arrayRatio.size()) return;
    selectedRatio = index;
    collectionVwRatio->reloadData();
    applyRatio(true);
}

// The ratio is worked out from the container's size too, so the same choice can give a new value
// once the container has changed. If the value is the same, nothing is laid out or animated.
bool CustomBgViewController::applyRatio(bool animated) {
    if (selectedRatio >= arrayRatio.size()) return false;
    const double ratio = PatternMakerRules::ratioValue(arrayRatio[selectedRatio], viewContainer->bounds().size);
    if (ratio == conViewMainRatio) return false;
    // Must come before layoutCanvas, which takes no argument and so can learn of the new ratio
    // only from the members.
    conViewMainRatio = ratio;
    std::weak_ptr<CustomBgViewController> weak = self();
    if (!animated) {
        layoutCanvas();
        return true;
    }
    ui::animate(kRatioAnimation, [weak] {
        if (auto me = weak.lock()) me->layoutCanvas();
    });
    return true;
}

// ---- Answers of the strips

int CustomBgViewController::numberOfItems(ui::CollectionView& view, int) {
    if (&view == collectionVw.get()) return int(arrayEditFeatures.size());
    // One more than the palette, for the colour picker's item at the front.
    if (&view == collectionVwBackgrounds.get()) return int(palette.size()) + 1;
    if (&view == collectionVwRatio.get()) return int(arrayRatio.size());
    return 0;
}

std::shared_ptr<ui::CollectionViewCell> CustomBgViewController::cellForItem(ui::CollectionView& view,
                                                                              ui::IndexPath path) {
    if (&view == collectionVw.get()) return toolCell(view, path);
    if (&view == collectionVwBackgrounds.get()) return colorCell(view, path);
    // Any view that isn't one of the first two strips is treated as the ratio strip.
    return ratioCell(view, path);
}

void CustomBgViewController::didSelectItem(ui::CollectionView& view, ui::IndexPath path) {
    if (&view == collectionVwBackgrounds.get()) return selectBackground(path);
    // Both branches are void, which lets the whole choice be returned. The sign is tested before
    // the cast, as -1 would become a huge size_t.
    if (&view == collectionVwRatio.get()) return path.item >= 0 ? selectRatio(size_t(path.item)) : void();
    if (path.item < 0 || size_t(path.item) >= arrayEditFeatures.size()) return;
    // A feature without a title becomes "", which matches no branch, so the tap is ignored.
    const std::string title = arrayEditFeatures[size_t(path.item)]->strEditFeatureTitle.value_or("");
    if (title == "Sticker") openStickerPicker();
    else if (title == "Background") showBackground();
    else if (title == "Pattern") showPattern();
    else if (title == "Clipping") openMediaPicker();
    else if (title == "Ratio") showRatio();
}

std::optional<foundation::EdgeInsets> CustomBgViewController::insetForSection(ui::CollectionView& view,
                                                                              ui::CollectionViewLayout&, int) {
    // Only the tool strip gets an inset, worked out from its present width, the number of tools,
    // the 58-point cells and the 10-point gaps. Left and right are equal, which keeps the row
    // centred.
    if (&view != collectionVw.get()) return std::nullopt;
    const double side = PatternMakerRules::toolInset(view.bounds().width(), arrayEditFeatures.size(), kToolCellWidth,
                                                     kLineSpacing);
    return foundation::EdgeInsets{0, side, 0, side};
}

// ---- Pickers and the creator

void CustomBgViewController::stickerViewControllerDidFinishPickingSticker(const std::shared_ptr<StickerClass>& sticker) {
    if (!sticker || !sticker->strUrl) return;
    // `strUrl` is used as a file path, and the picture is decoded at the device's scale.
    auto result = graphics::ImageCodec::decodeFile(*sticker->strUrl, foundation::Device::current().scale);
    if (!result) {
        // The designs keep the picture they show.
        foundation::logLine("pattern maker: the sticker could not be read: " + result.error);
        return;
    }
    setImageMain(result.image);
}

void CustomBgViewController::failPick(const Picker& picker) {
    // The message is handed over as the dismissal's callback rather than shown here at once. A
    // cancelled pick passes no callback and so shows no message.
    dismissMediaPicker(picker, [] { ui::Toast::show(kErrorText); });
}

void CustomBgViewController::imageSelectionDidFinishWithImage(const PickedMedia& media, const Picker& controller) {
    auto asset = pickedAsset(media);
    if (!asset) return failPick(controller);
    const Size screen = ui::Window::defaultScreenSize();
    // The longer screen side is used for both directions, so the result doesn't depend on how the
    // device is held: a 390 x 844 screen asks for a picture fitted into 844 x 844. A failed read
    // needs no check here, because openStickerCreator turns away an empty picture.
    const double side = std::max(screen.width, screen.height);
    openStickerCreator(PickedPhoto::read(*asset, {side, side}, photos::ContentMode::AspectFit), controller);
}

void CustomBgViewController::imageSelectionDidFinishWithUIImage(const graphics::ImagePtr& image,
                                                                const Picker& controller) {
    openStickerCreator(image, controller);
}

void CustomBgViewController::imageSelectionDidCancelByController(const Picker& controller) {
    dismissMediaPicker(controller, nullptr);
}

// The creator is pushed on this screen's stack, then the picker goes. A pick
// without a picture opens nothing.
void CustomBgViewController::openStickerCreator(const graphics::ImagePtr& photo, const Picker& picker) {
    if (!photo || !(photo->size().width > 0) || !(photo->size().height > 0)) return failPick(picker);
    // The creator holds the callback and may outlive this screen, so the pointer is weak; a
    // cut-out that arrives too late is dropped.
    std::weak_ptr<CustomBgViewController> weak =
        std::static_pointer_cast<CustomBgViewController>(shared_from_this());
    auto creator = StickerCreatorOpening::makeCreator(
        photo, std::make_shared<StickerCreatorCallback>([weak](const graphics::ImagePtr& sticker, ui::ViewController& from) {
            if (auto me = weak.lock()) me->stickerCreatedFromImage(sticker, from);
        }));
    auto* nav = navigationController();
    // Here the photo was good but there is nowhere to open it, so the picker goes without the
    // error message and the reason is only logged.
    if (!creator || !nav) {
        foundation::logLine("pattern maker: the sticker creator is not available");
        return dismissMediaPicker(picker, nullptr);
    }
    // Pushing first means the creator is already in place underneath when the picker goes away.
    nav->pushViewController(creator, true);
    dismissMediaPicker(picker, nullptr);
}

void CustomBgViewController::stickerCreatedFromImage(const graphics::ImagePtr& image, ui::ViewController& controller) {
    // The designs are filled before the pop, so the new picture is there when this screen comes
    // back into view. An empty picture changes nothing, but the pop still takes place.
    setImageMain(image);
    // Popping to this screen, rather than by one step, also removes whatever the creator may have
    // pushed above itself.
    if (auto* nav = controller.navigationController()) nav->popToViewController(this, true);
}

// ---- Save, Back

graphics::ImagePtr CustomBgViewController::renderedCanvas() const {
    const Size size = viewMain->bounds().size;
    const EffectCanvasSize pixels = effectCanvasSize(size, EffectScreenParts::qualityScale(size));
    // A canvas with no pixel width gives null instead of a snapshot.
    if (pixels.pixelWidth <= 0) return nullptr;
    // Only `viewMain` is drawn, so the background colour and the visible design are saved while
    // the panels and bars around the canvas are left out.
    return ui::snapshot(*viewMain, pixels.scale);
}

void CustomBgViewController::saveClick() { EffectScreenParts::pushShare(*this, renderedCanvas()); }

void CustomBgViewController::back() { EffectScreenParts::confirmLeaving(self()); }

}  // namespace velta
