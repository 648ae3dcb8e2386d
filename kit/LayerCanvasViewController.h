#pragma once
// A canvas for trying the layers by hand and in tests: a generated photo
// with buttons that add a sticker of the built-in "EMOJI" pack, a custom
// sticker (a file of Documents/CUSTOM STICKER; one is drawn there when the
// folder has none) and a text layer, save the canvas as a photo-editor
// draft (type 0) through the draft archive, and reopen that draft into the
// canvas. Layers are moved, turned, resized and flipped with their own
// gestures and handles; a tap on a selected text layer edits its text, a
// tap on the photo hides every handle.
//
// Storyboard "Kit", identifier "LayerCanvas".

#include <memory>
#include <string>
#include <vector>

#include "kit/FeaturedLabel.h"
#include "kit/FeaturedLabelDelegate.h"
#include "kit/StickerView.h"
#include "kit/StickerViewDelegate.h"
#include "model/Draft.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"

namespace velta {

class StickerClass;

class LayerCanvasViewController : public ui::ViewController,
                                  public StickerViewDelegate,
                                  public FeaturedLabelDelegate {
public:
    static constexpr double kStickerSide = 140;

    const char* className() const override { return "LayerCanvasViewController"; }

    // ---- Outlets
    ui::ViewPtr canvas;
    ui::ImageViewPtr photoView;
    ui::LabelPtr lblStatus;
    ui::ViewPtr toolBar;  // above the keyboard while a text is edited: "Done"

    // ---- Actions (the buttons call these; tests may too). Each returns
    // whether it did what it says; the status line tells the person why not.
    StickerViewPtr addPackSticker();
    StickerViewPtr addCustomSticker();
    // Opens the sticker picker; what it answers becomes sticker layers.
    void openStickerPicker();
    // One picked sticker (`strUrl` its picture file) as a layer.
    StickerViewPtr addPickedSticker(const StickerClass& picked);
    FeaturedLabelPtr addTextLayer(const std::string& text);
    bool saveDraft();
    bool reopenDraft();

    // ---- State
    const std::vector<ui::ViewPtr>& layers() const { return layers_; }
    const std::shared_ptr<Draft>& draft() const { return draft_; }
    void setDraft(std::shared_ptr<Draft> draft) { draft_ = std::move(draft); }
    // What the canvas shows, without any handles: the draft's thumbnail.
    graphics::ImagePtr canvasSnapshot(double scale);
    void hideAllHandles();

    // ---- Sticker answers
    void stickerTapped(StickerView& sticker) override;
    void stickerDeleting(StickerView& sticker) override;
    void stickerDuplicating(StickerView& sticker) override;

    // ---- Text answers
    void featuredLabelTapped(FeaturedLabel& label) override;
    void featuredLabelWillDelete(FeaturedLabel& label) override;
    void featuredLabelDuplicating(FeaturedLabel& label) override;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    void buildToolBar();
    void addLayer(const ui::ViewPtr& layer);
    void removeLayer(const ui::View& layer);
    void select(const ui::View* layer);
    void removeLayers();
    void status(const std::string& text);
    std::shared_ptr<LayerCanvasViewController> self();
    bool fillDraft(const std::filesystem::path& folder, Draft& draft);

    std::vector<ui::ViewPtr> layers_;
    std::shared_ptr<Draft> draft_;
    int packStickers_ = 0;
};

}  // namespace velta
