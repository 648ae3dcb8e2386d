#pragma once
// The text and sticker layers of an editor's canvas, and what the editor
// gives its layer tools (EditorStickerLayers, EditorTextPanel,
// EditorTextLayers, EditorWatermark): its canvas, the fixed views kept in
// front of the layers, its bottom panels, its title bar. An editor derives
// from this class and from the tools it offers, answers the operations
// below and fills `layerPolicy`.
//
//   layers      `arrayStickers` holds the canvas's texts and stickers in
//               stacking order; a layer that is added, selected or
//               duplicated moves to its end and to the front of the canvas,
//               under the fixed front views.
//   duplicate   the copy pops out (1.2 times its transform, 10 points down
//               and right, 0.1 s) and settles back to its size (0.2 s).
//   guides      the grid shows while a layer moves; a guide that turns
//               visible gives one haptic tick.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "kit/EditorLayerPolicy.h"
#include "platform/foundation/Geometry.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/ValueTrackingSliderDataSource.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"

namespace velta {

class FeaturedLabel;
class StickerView;

class EditorLayers {
public:
    virtual ~EditorLayers() = default;

    std::vector<ui::ViewPtr> arrayStickers;  // text and sticker layers, in stacking order
    ui::ViewPtr selectedText, selectedSticker;
    EditorLayerPolicy layerPolicy;

    std::shared_ptr<FeaturedLabel> selectedLabel() const;
    std::shared_ptr<StickerView> selectedStickerView() const;

    // ---- What the editor gives its layer tools
    // The editor itself, which presents sheets and outlives its tools.
    virtual std::shared_ptr<ui::ViewController> layerController() = 0;
    virtual ui::View& layerCanvas() = 0;
    // Raises the fixed views kept in front of the layers.
    virtual void raiseFrontViews() = 0;
    struct Guides {
        ui::ViewPtr grid, vertical, horizontal;
    };
    virtual Guides layerGuides() = 0;
    // A horizontal strip whose data source and delegate are the editor.
    virtual std::shared_ptr<ui::CollectionView> makeLayerStrip(foundation::Rect frame, foundation::Size itemSize) = 0;
    // A new bottom panel of `height`, parked below the screen.
    virtual ui::ViewPtr addLayerPanel(double height, const std::string& title) = 0;
    virtual bool isLayerPanelOpen(const ui::ViewPtr& panel) const = 0;
    virtual void showOptionViewWithAnimation(const ui::ViewPtr& panel, const ui::ViewPtr& over) = 0;
    virtual void hideOptionViewWithAnimation(const ui::ViewPtr& returning, const ui::ViewPtr& panel) = 0;
    virtual void parkLayerPanel(const ui::ViewPtr& panel) = 0;
    // Parked: takes the height at once; open: grows or shrinks to it (0.2 s).
    virtual void resizeLayerPanel(const ui::ViewPtr& panel, double height) = 0;
    // The tool menu the panels slide in over.
    virtual ui::ViewPtr layerToolMenu() = 0;
    // Closes every panel and ends the selection.
    virtual void hideAllOption() = 0;
    // Save and the other title-bar buttons.
    virtual void setLayerBarHidden(bool hidden) = 0;
    virtual void showToolTitle(const std::string&) {}
    virtual void openFontStore() = 0;
    // Typing in `label` ended from the keyboard's bar.
    virtual void typingEnded(FeaturedLabel&) {}

    // ---- Shared operations
    // A bottom panel of a layer tool (made by addLayerPanel).
    ui::ViewPtr newLayerPanel(double height, const std::string& title);
    bool anyLayerPanelOpen() const;
    // A title button on a layer panel's top row, sending `action`: "Cancel"
    // at the left, any other (tagged as the policy says) at the right.
    ui::ButtonPtr addPanelButton(const ui::ViewPtr& panel, const std::string& title, std::function<void()> action);
    // Cancel and Done, both sending `close`.
    std::pair<ui::ButtonPtr, ui::ButtonPtr> addCancelAndDone(const ui::ViewPtr& panel,
                                                             const std::function<void()>& close);
    void raiseLayer(const ui::ViewPtr& layer);
    void removeLayer(const ui::ViewPtr& layer);
    void addDuplicateLayer(const ui::ViewPtr& copy);
    void layerMovementStarted();
    void layerMovementEnded();
    void showAlignmentLine(const ui::ViewPtr& line, bool shown);
    void showGuide(bool vertical, bool shown);
    bool isTablet() const;
    // `part` (a tool of this editor) sharing the editor's lifetime.
    template <class T>
    std::shared_ptr<T> sharedOf(T* part) {
        return std::shared_ptr<T>(layerController(), part);
    }
    std::weak_ptr<ui::ValueTrackingSliderDataSource> sliderSource();
    void logLayerLine(const std::string& text) const;
    // Runs `step` after the policy's keyboard delay (at once without one).
    void afterKeyboardDelay(std::function<void()> step) const;

private:
    std::vector<ui::ViewPtr> layerPanels_;
};

}  // namespace velta
