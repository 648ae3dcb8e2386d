// What the slideshow gives the kit's text panel: the shown slide's scroll
// view as the canvas (texts in its content coordinates), that slide's
// `arrayText` as the layer list, panels that slide in over the edit menu,
// and the strips and sliders of those panels. The differences from the
// other editors that share the text panel are in the text panel's row for
// this screen.

#include "editors/slideshow/SlideShowTextLayers.h"

#include "editors/slideshow/SlideShowViewController.h"
#include "kit/AdjustPanelRows.h"
#include "kit/EditorStrip.h"
#include "kit/FeaturedLabel.h"
#include "kit/GridView.h"
#include "kit/TextPanelPolicies.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Toast.h"
#include "store/StoreListViewController.h"

namespace velta {

namespace {

constexpr const char* kSlidesLoading = "The slides are still loading.";

}  // namespace

SlideShowTextLayers::SlideShowTextLayers(SlideShowViewController& screen)
    : PanelLayerHost(screen.view()), screen_(screen) {
    layerPolicy = textPanelPolicy(TextPanelScreen::Slideshow);
}

void SlideShowTextLayers::setup() {
    buildTextPanels();
    viewTextSetup();
    // The text sliders pop up a share of their way, not the speed's seconds.
    auto source = sharedOf<ui::ValueTrackingSliderDataSource>(this);
    for (const auto& slider :
         {slideTextSpacing, slideLineSpacing, sliderTextOpacity, slideShadowOutlineBg, sliderFontSize})
        if (slider) slider->setDataSource(source);
}

// ---- The shown slide's list

bool SlideShowTextLayers::bindShownSlide() {
    const auto& slides = screen_.arraySlide;
    size_t index = screen_.currentSlideIndex;
    auto scroll = screen_.getCurrentScrollView();
    // Not before the slide's picture is in place: a text in the cell would
    // keep the late picture out of it.
    if (index >= slides.size() || !scroll || scroll->tag() != int(index) ||
        scroll->accessibilityValue() != SlideShowViewController::kReady)
        return false;
    const auto& shown = slides[index];
    if (shown == bound_) return true;
    if (bound_) {
        endTextSelection();
        keepInSlide();
    }
    bound_ = shown;
    arrayStickers = shown->arrayText;
    return true;
}

void SlideShowTextLayers::keepInSlide() {
    if (bound_) bound_->arrayText = arrayStickers;
}

void SlideShowTextLayers::addText() {
    if (!bindShownSlide()) return ui::Toast::show(kSlidesLoading);
    screen_.changeTitleTo("Text");
    addTextAndShowTextOption();
    keepInSlide();
}

void SlideShowTextLayers::selectFavourite(size_t row) {
    if (!bindShownSlide()) return ui::Toast::show(kSlidesLoading);
    EditorTextLayers::selectFavourite(row);
    keepInSlide();
}

void SlideShowTextLayers::doneKeyboardMenuClick() {
    bindShownSlide();
    EditorTextLayers::doneKeyboardMenuClick();
    keepInSlide();
}

void SlideShowTextLayers::featuredLabelTapped(FeaturedLabel& label) {
    bindShownSlide();
    EditorTextLayers::featuredLabelTapped(label);
    keepInSlide();
}

void SlideShowTextLayers::featuredLabelWillDelete(FeaturedLabel& label) {
    bindShownSlide();
    EditorTextLayers::featuredLabelWillDelete(label);
    keepInSlide();
}

void SlideShowTextLayers::featuredLabelDuplicating(FeaturedLabel& label) {
    bindShownSlide();
    EditorTextLayers::featuredLabelDuplicating(label);
    keepInSlide();
}

void SlideShowTextLayers::closeLayerSelection() {
    bool open = parkAllPanels();
    endTextSelection();
    keepInSlide();
    if (!open) return;
    screen_.viewEdit->setTransform(foundation::AffineTransform::identity());
    screen_.viewEdit->setAlpha(1);
}

void SlideShowTextLayers::screenWillAppear() {
    if (collectionViewFontCategory) reloadFontLists();
}

void SlideShowTextLayers::prepareForSnapshot() {
    closeLayerSelection();
    for (const auto& slide : screen_.arraySlide)
        for (const auto& layer : slide->arrayText)
            if (auto label = std::dynamic_pointer_cast<FeaturedLabel>(layer)) label->hideEditingHandles();
}

// ---- What the kit asks of the editor

std::shared_ptr<ui::ViewController> SlideShowTextLayers::layerController() { return screen_.shared_from_this(); }

// The shown slide's scroll view; the slide area while no slide shows.
ui::View& SlideShowTextLayers::layerCanvas() {
    if (auto scroll = screen_.getCurrentScrollView()) return *scroll;
    return *screen_.viewSlideShow;
}

ui::ViewPtr SlideShowTextLayers::layerToolMenu() { return screen_.viewEdit; }

void SlideShowTextLayers::hideAllOption() { screen_.hideAllOption(); }

// Save and Back hide with the text menu; they come back once the edit
// panel, which hid them first, is closed too.
void SlideShowTextLayers::setLayerBarHidden(bool hidden) {
    if (!hidden && screen_.isPanelShown(screen_.viewEdit)) return;
    screen_.btnSave->setHidden(hidden);
    screen_.btnBack->setHidden(hidden);
}

void SlideShowTextLayers::showToolTitle(const std::string& title) { screen_.changeTitleTo(title); }

void SlideShowTextLayers::openFontStore() {
    StoreListViewController::pushFontStore(screen_.navigationController());
}

// ---- Strips and sliders

int SlideShowTextLayers::numberOfItems(ui::CollectionView& view, int) { return textStripCount(view).value_or(0); }

std::shared_ptr<ui::CollectionViewCell> SlideShowTextLayers::cellForItem(ui::CollectionView& view,
                                                                        ui::IndexPath path) {
    return textStripCell(view, path);
}

void SlideShowTextLayers::didSelectItem(ui::CollectionView& view, ui::IndexPath path) {
    if (path.item >= 0) textStripSelect(view, size_t(path.item));
}

std::optional<foundation::Size> SlideShowTextLayers::sizeForItem(ui::CollectionView& view, ui::CollectionViewLayout&,
                                                                 ui::IndexPath path) {
    return textStripItemSize(view, path);
}

std::optional<std::string> SlideShowTextLayers::sliderStringForValue(ui::ValueTrackingSlider& slider, double value) {
    double reference = slider.defaultValue().value_or(slider.minimumValue());
    return AdjustPanelRows::popUpText(value, reference, slider.minimumValue(), slider.maximumValue());
}

}  // namespace velta
