#pragma once
// The slideshow's text layers: the kit's text panel (EditorTextLayers) on
// the slide on screen. The editor owns one of these and sends it the edit
// menu's "Text", its closing of every panel, its reappearance and its save.
//
//   slides     each slide keeps its own texts in its `arrayText`; they live
//              in that slide's scroll view, in its content coordinates, so
//              they show with their slide (and in its movie frames) and
//              nowhere else. The layer list the kit works on
//              (`arrayStickers`) is the shown slide's list: it is written
//              back to the slide after every change, and when another
//              slide comes on screen the selection on the old one ends (a
//              blank text leaves it) before the new slide's list is taken.
//   menu       the text menu comes over the edit menu and hides Save and
//              Back; closing it gives the edit menu back.
//
// Implemented in SlideShowText.cpp.

#include <memory>
#include <optional>
#include <string>

#include "editors/slideshow/Slideshow.h"
#include "kit/EditorLayers.h"
#include "kit/EditorTextLayers.h"
#include "kit/PanelLayerHost.h"
#include "platform/ui/CollectionViewDataSource.h"
#include "platform/ui/CollectionViewDelegate.h"
#include "platform/ui/ValueTrackingSliderDataSource.h"

namespace velta {

class SlideShowViewController;

class SlideShowTextLayers : public PanelLayerHost,
                            public EditorTextLayers,
                            public ui::ValueTrackingSliderDataSource {
public:
    // Parks nothing yet: the panels are built by setup().
    explicit SlideShowTextLayers(SlideShowViewController& screen);

    // ---- What the editor sends
    // The text panels, parked, while the editor loads.
    void setup();
    // "Text": a new text on the shown slide with the text menu; says on
    // screen that texts wait for the slides while none is shown yet.
    void addText();
    // Every text panel parked and the selection ended (a blank text goes).
    void closeLayerSelection();
    // The packs and fonts read again (a pack installed from the store shows).
    void screenWillAppear();
    // Before the movie writer photographs the slides: no panel, no handles.
    void prepareForSnapshot();

    // ---- What the kit asks of the editor
    EditorLayers& layers() override { return *this; }
    std::shared_ptr<ui::ViewController> layerController() override;
    ui::View& layerCanvas() override;
    ui::ViewPtr layerToolMenu() override;
    void hideAllOption() override;
    void setLayerBarHidden(bool hidden) override;
    void showToolTitle(const std::string& title) override;
    void openFontStore() override;

    // ---- Answers that change the shown slide's list
    void selectFavourite(size_t row) override;
    void doneKeyboardMenuClick() override;
    void featuredLabelTapped(FeaturedLabel& label) override;
    void featuredLabelWillDelete(FeaturedLabel& label) override;
    void featuredLabelDuplicating(FeaturedLabel& label) override;

    // ---- The panels' strips and sliders
    int numberOfItems(ui::CollectionView& view, int section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItem(ui::CollectionView& view, ui::IndexPath path) override;
    void didSelectItem(ui::CollectionView& view, ui::IndexPath path) override;
    std::optional<foundation::Size> sizeForItem(ui::CollectionView& view, ui::CollectionViewLayout&,
                                                ui::IndexPath path) override;
    std::optional<std::string> sliderStringForValue(ui::ValueTrackingSlider& slider, double value) override;

private:
    // Takes the shown slide's list when another slide came on screen;
    // false while no slide is on screen.
    bool bindShownSlide();
    // The layer list written back into the slide it belongs to.
    void keepInSlide();

    SlideShowViewController& screen_;
    SlideshowPtr bound_;  // the slide whose texts `arrayStickers` holds
};

}  // namespace velta
