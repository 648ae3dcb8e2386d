#pragma once
// What an editor whose layers live apart from its own screen class gives
// the kit's layer tools, written once: the tool panels slide in over the
// screen's menu through one OptionPanels, their strips answer to the host,
// and a grid with two alignment guides is put on the canvas when a layer
// first moves and kept over the canvas's visible part, in front. An editor
// derives from it and names its canvas, its menu and what differs.

#include <memory>
#include <string>

#include "kit/EditorLayers.h"
#include "kit/OptionPanels.h"
#include "platform/ui/CollectionViewDataSource.h"
#include "platform/ui/CollectionViewDelegate.h"

namespace velta {

class PanelLayerHost : public EditorLayers,
                       public ui::CollectionViewDataSource,
                       public ui::CollectionViewDelegate {
public:
    // The panels are added to `screenView`.
    explicit PanelLayerHost(const ui::ViewPtr& screenView) { panels_.setHost(screenView); }

    void raiseFrontViews() override;
    Guides layerGuides() override;
    std::shared_ptr<ui::CollectionView> makeLayerStrip(foundation::Rect frame, foundation::Size itemSize) override;
    ui::ViewPtr addLayerPanel(double height, const std::string& title) override;
    bool isLayerPanelOpen(const ui::ViewPtr& panel) const override { return panels_.isShown(panel); }
    void showOptionViewWithAnimation(const ui::ViewPtr& panel, const ui::ViewPtr& over) override;
    void hideOptionViewWithAnimation(const ui::ViewPtr& returning, const ui::ViewPtr& panel) override;
    void parkLayerPanel(const ui::ViewPtr& panel) override { panels_.park(panel); }
    void resizeLayerPanel(const ui::ViewPtr& panel, double height) override;

    // The panels placed again after the screen's layout changed.
    void layoutPanels() { panels_.layout(); }

protected:
    // Parks every open panel; true when one was open.
    bool parkAllPanels() { return !panels_.parkAll().empty(); }

private:
    OptionPanels panels_;
    Guides guides_;
};

}  // namespace velta
