#pragma once
// The grid split editor: one picture on a canvas shaped by the chosen grid
// layout (ImageCutObject), movable and zoomable under a three-column grid,
// with a fill colour over the layout's covered tiles, a tile preview, and
// Done, which hands a snapshot of the canvas to the posting screen
// (ImageCutShareViewController).
//
// Made from the factory as ("Tools", "ImageCutViewController"); the opener
// sets `originalImage` (ToolScreenInput from the home screens,
// OriginalImageTaking from the share screen) and pushes it.
//
//   canvas    `viewMain` keeps width / height = the layout's ratio, as
//             large as its area allows; the picture fills it, centred,
//             whenever the screen appears and whenever a layout is chosen.
//   colour    covered tiles show `selectedColor`, whose alpha is always the
//             opacity slider's value (0.6 at start, white).
//   snapshot  the canvas without its grid lines, at the photo's own
//             resolution within the picture budget (GridTiles::snapshotScale).
//   layers    texts and stickers on the canvas through the kit's layer
//             tools (ImageCutLayers.cpp); Done ends any selection first, so
//             no handles reach the tiles.

#include <memory>
#include <string>
#include <vector>

#include "kit/ColorPickerDelegate.h"
#include "kit/EditorLayers.h"
#include "kit/EditorStickerLayers.h"
#include "kit/EditorTextLayers.h"
#include "kit/OptionPanels.h"
#include "kit/GridView.h"
#include "kit/ToolScreenInput.h"
#include "model/EditFeatures.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewDataSource.h"
#include "platform/ui/CollectionViewDelegate.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ValueTrackingSlider.h"
#include "platform/ui/ValueTrackingSliderDataSource.h"
#include "platform/ui/ViewController.h"
#include "share/OriginalImageTaking.h"
#include "tools/gridsplit/ImageCutObject.h"

namespace velta {

class ImageCutViewController : public ui::ViewController,
                               public ToolScreenInput,
                               public OriginalImageTaking,
                               public ui::CollectionViewDataSource,
                               public ui::CollectionViewDelegate,
                               public ui::ValueTrackingSliderDataSource,
                               public ColorPickerDelegate,
                               public EditorLayers,  // and the layer tools on it:
                               public EditorStickerLayers,
                               public EditorTextLayers {
public:
    static constexpr const char* kStoryboard = "Tools";
    static constexpr const char* kIdentifier = "ImageCutViewController";
    static constexpr double kMenuCellWidth = 58, kMenuCellHeight = 95;
    static constexpr double kLayoutPanelHeight = 130, kBackgroundPanelHeight = 190;
    static constexpr double kLayoutAnimation = 0.25, kPanelAnimation = 0.2;
    static constexpr int kGridCells = 15;
    static constexpr const char* kLeaveQuestion = "Are you sure you want to end editing?";

    ImageCutViewController();
    const char* className() const override { return "ImageCutViewController"; }

    // ---- Set by the opener
    graphics::ImagePtr originalImage;
    void setOriginalImage(graphics::ImagePtr image) override { originalImage = std::move(image); }
    void setOriginalImage(const graphics::ImagePtr& image, bool) override { originalImage = image; }

    // ---- State
    std::vector<ImageCutObjectPtr> arrayLayout;
    size_t selectedIndexLayout = ImageCutObject::kDefaultLayout;
    graphics::Color selectedColor = graphics::Color::white(1, 0.6);
    ui::IndexPath indexPathSelectedBackground{0, -1};
    std::vector<graphics::Color> arrayColors;  // the shared palette
    EditFeatures::List array;                  // the bottom menu

    // ---- Views
    ui::ViewPtr viewMain, viewBottom, viewLayout, viewBackground;
    std::shared_ptr<ui::ScrollView> scroll;
    std::shared_ptr<ui::ImageView> imageView;
    std::shared_ptr<ui::CollectionView> collectionVwGrid, cvBottom, collectionVwLayout, collectionVwBackgrounds;
    std::shared_ptr<GridView> gridView;
    std::shared_ptr<ui::ValueTrackingSlider> sliderBackgroundOpaacity;
    ui::ButtonPtr btnBack, btnDone, btnPreview, btnInstruction;
    ui::ViewPtr viewGuides, viewAlignVerticle, viewAlignHorizontal;  // shown while a layer moves
    double conMainViewRatio = 1;  // the canvas's width / height

    // ---- Actions
    void backClicked();
    void doneClicked();
    void previewClicked();
    void instructionClicked();
    void showLayout();
    void hideLayout();
    void showBackground();
    void hideBackground();
    void hideAllOption() override;
    void selectLayout(size_t row);
    void selectBackground(size_t row);
    void sliderBackgroundOpacityChanged(double value);
    void textClicked();
    void stickerClicked();

    // ---- Own operations
    void setupView();
    void setupBottom();
    void setupLayout();
    void setupBackground();
    void arrangeScrollView();
    ImageCutObjectPtr selectedLayout() const;
    // The canvas as the tiles show it: grid lines hidden, at the screen scale.
    graphics::ImagePtr canvasSnapshot();
    static graphics::ImagePtr createSnapShotImagesFromView(const ui::View& view, double scale);
    std::vector<graphics::ImagePtr> getImages(const graphics::ImagePtr& picture) const;

    // ---- Answers
    int numberOfItems(ui::CollectionView& view, int section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItem(ui::CollectionView& view, ui::IndexPath path) override;
    void didSelectItem(ui::CollectionView& view, ui::IndexPath path) override;
    std::optional<foundation::Size> sizeForItem(ui::CollectionView& view, ui::CollectionViewLayout&,
                                                ui::IndexPath) override;
    std::optional<foundation::EdgeInsets> insetForSection(ui::CollectionView& view, ui::CollectionViewLayout&,
                                                          int) override;
    std::shared_ptr<ui::View> viewForZooming(ui::ScrollView& scrollView) override;
    void scrollViewDidZoom(ui::ScrollView& scrollView) override;
    std::optional<std::string> sliderStringForValue(ui::ValueTrackingSlider& slider, double value) override;
    void colorPicked(const graphics::Color& color, ColorPickerViewController& picker) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // ---- What the layer tools ask of this editor (ImageCutLayers.cpp)
    EditorLayers& layers() override { return *this; }
    std::shared_ptr<ui::ViewController> layerController() override;
    ui::View& layerCanvas() override { return *viewMain; }
    void raiseFrontViews() override;
    Guides layerGuides() override { return {viewGuides, viewAlignVerticle, viewAlignHorizontal}; }
    std::shared_ptr<ui::CollectionView> makeLayerStrip(foundation::Rect frame, foundation::Size itemSize) override;
    ui::ViewPtr addLayerPanel(double height, const std::string& title) override;
    bool isLayerPanelOpen(const ui::ViewPtr& panel) const override { return panels_.isShown(panel); }
    void showOptionViewWithAnimation(const ui::ViewPtr& panel, const ui::ViewPtr& over) override;
    void hideOptionViewWithAnimation(const ui::ViewPtr& returning, const ui::ViewPtr& panel) override;
    void parkLayerPanel(const ui::ViewPtr& panel) override { panels_.park(panel); }
    void resizeLayerPanel(const ui::ViewPtr& panel, double height) override;
    ui::ViewPtr layerToolMenu() override { return viewBottom; }
    void setLayerBarHidden(bool hidden) override;
    void openFontStore() override;

private:
    std::shared_ptr<ImageCutViewController> self();
    void buildGuides();
    void hideLayerHandles();
    std::optional<int> layerStripCount(ui::CollectionView& view);
    bool layerStripSelect(ui::CollectionView& view, ui::IndexPath path);
    void buildCanvas(ui::View& root);
    void buildBottom(ui::View& root);
    void buildLayoutPanel(ui::View& root);
    void buildBackgroundPanel(ui::View& root);
    void layoutCanvas();
    std::shared_ptr<ui::CollectionViewCell> menuCell(ui::CollectionView& view, ui::IndexPath path);
    std::shared_ptr<ui::CollectionViewCell> layoutCell(ui::CollectionView& view, ui::IndexPath path);
    std::shared_ptr<ui::CollectionViewCell> colourCell(ui::CollectionView& view, ui::IndexPath path);
    std::shared_ptr<ui::CollectionViewCell> gridCell(ui::CollectionView& view, ui::IndexPath path);
    OptionPanels panels_;
    foundation::Rect canvasArea_;
};

}  // namespace velta
