#pragma once
// The pattern maker: one picture repeated over a canvas in one of five
// fixed designs, on a background colour, at a chosen aspect ratio; Save
// renders the canvas with its longer side at imageQuality x 1024 pixels and
// pushes the share screen (PatternMakerRules holds the numbers).
//
// The repeated picture is the sample "FbAdIcon1" at first; "Sticker" takes
// one from the sticker picker, "Clipping" a cut-out made from a photo in the
// cut-out sticker creator. A pick that yields no picture dismisses the
// picker, shows "Error!" and opens nothing; a sticker file that cannot be
// read keeps the current picture.
//
// Made from the factory as ("Tools", "CustomBgViewController"), nothing set.
// The designs are view trees of our own layout:
//   1, 4, 5  a vertical PatternStackView whose rows each hold a horizontal
//            PatternStackView of picture views (4: CustomBackgroundImageView
//            with a random angle, then a random scale; 1 spaced 10 points)
//   2, 3     picture views straight inside the design view.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/ColorPickerDelegate.h"
#include "kit/StickerViewControllerDelegate.h"
#include "input/TavorinMediaPickerDelegate.h"
#include "model/EditFeatures.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewDataSource.h"
#include "platform/ui/CollectionViewDelegate.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/ViewController.h"
#include "tools/effects/PatternMakerRules.h"

namespace velta {

class CustomBgViewController : public ui::ViewController,
                               public StickerViewControllerDelegate,
                               public TavorinMediaPickerDelegate,
                               public ColorPickerDelegate,
                               public ui::CollectionViewDataSource,
                               public ui::CollectionViewDelegate {
public:
    static constexpr const char* kErrorText = "Error!";
    static constexpr double kToolCellWidth = 58, kToolCellHeight = 95;
    static constexpr double kColorCellWidth = 50, kColorCellHeight = 70;
    static constexpr double kLineSpacing = 10;
    static constexpr double kPanelAnimation = 0.2;
    static constexpr double kRatioAnimation = 0.25;
    static constexpr double kDesignSpacing = 10;

    CustomBgViewController() = default;
    const char* className() const override { return "CustomBgViewController"; }

    // ---- Outlets and state
    graphics::ImagePtr imageMain;
    ui::ViewPtr viewMain;       // the canvas
    ui::ViewPtr viewContainer;  // what the canvas is fitted into
    double conViewMainRatio = 1;  // the canvas's width / height
    std::vector<ui::ViewPtr> viewDesignTypes;  // viewDesignType1 ... 5
    ui::ViewPtr viewBottom;
    std::shared_ptr<ui::CollectionView> collectionVw;
    EditFeatures::List arrayEditFeatures;
    ui::ViewPtr viewBackground;
    std::shared_ptr<ui::CollectionView> collectionVwBackgrounds;
    ui::IndexPath indexPathSelectedBackground{0, -1};
    ui::ViewPtr viewPattern;
    ui::ViewPtr viewRatio;
    std::shared_ptr<ui::CollectionView> collectionVwRatio;
    std::vector<PatternRatio> arrayRatio;
    size_t selectedRatio = 0;
    ui::ButtonPtr btnBack, btnSave;
    std::vector<graphics::Color> palette;  // AppDelegate getAllColor

    // ---- Actions
    void back();
    void saveClick();
    void patternChange(int tag);
    void showBackground();
    void showPattern();
    void showRatio();
    void hideBackground();
    void hidePattern();
    void hideRatio();
    void openStickerPicker();
    void openMediaPicker();
    void selectBackground(ui::IndexPath path);
    void selectRatio(size_t index);

    // ---- Own operations
    void fillDesigns();
    void fillDesign(size_t design);
    // Applies arrayRatio[selectedRatio]; false when the canvas already had it.
    bool applyRatio(bool animated);
    // The canvas at imageQuality x 1024 pixels on its longer side.
    graphics::ImagePtr renderedCanvas() const;
    // The design on show (1 to 5).
    int visibleDesign() const;
    // The picture views of a design, in tree order.
    std::vector<std::shared_ptr<ui::View>> designPictures(size_t design) const;
    // A cut-out arrived from the sticker creator opened by "Clipping".
    void stickerCreatedFromImage(const graphics::ImagePtr& image, ui::ViewController& controller);

    // ---- Answers
    bool respondsToDidFinishPickingSticker() const override { return true; }
    void stickerViewControllerDidFinishPickingSticker(const std::shared_ptr<StickerClass>& sticker) override;
    void imageSelectionDidFinishWithImage(const PickedMedia& media, const Picker& controller) override;
    void imageSelectionDidFinishWithUIImage(const graphics::ImagePtr& image, const Picker& controller) override;
    void imageSelectionDidCancelByController(const Picker& controller) override;
    void colorPicked(const graphics::Color& color, ColorPickerViewController& controller) override;
    int numberOfItems(ui::CollectionView& view, int section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItem(ui::CollectionView& view, ui::IndexPath path) override;
    void didSelectItem(ui::CollectionView& view, ui::IndexPath path) override;
    std::optional<foundation::EdgeInsets> insetForSection(ui::CollectionView& view, ui::CollectionViewLayout& layout,
                                                          int section) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    std::shared_ptr<CustomBgViewController> self();
    // Views (CustomBgViewControllerViews.cpp).
    void buildTitleBar(ui::View& root);
    void buildCanvas(ui::View& root);
    void buildDesigns();
    void buildToolBar(ui::View& root);
    void buildPanels(ui::View& root);
    ui::ViewPtr makePanel(ui::View& root, const std::string& name, void (CustomBgViewController::*done)());
    foundation::Rect panelFrame(const ui::View& panel, bool shown);
    void showPanel(const ui::ViewPtr& panel);
    void hidePanel(const ui::ViewPtr& panel);
    void layoutCanvas();
    std::shared_ptr<ui::CollectionViewCell> toolCell(ui::CollectionView& view, ui::IndexPath path);
    std::shared_ptr<ui::CollectionViewCell> colorCell(ui::CollectionView& view, ui::IndexPath path);
    std::shared_ptr<ui::CollectionViewCell> ratioCell(ui::CollectionView& view, ui::IndexPath path);
    void openStickerCreator(const graphics::ImagePtr& photo, const Picker& picker);
    void failPick(const Picker& picker);
    void setImageMain(const graphics::ImagePtr& picture);
};

}  // namespace velta
