#pragma once
// The batch editor: one canvas ratio, one background and one colour filter
// chosen once for a list of photos, shown as a grid of tiles that are
// already drawn with them, and saved to the album one picture after
// another (BatchExport). Grid item 0 is the add tile; item i >= 1 shows
// photo i - 1. Photos can be reordered (long press), removed (badges, while
// more than two are listed) and added (while fewer than 12 are listed).
// Nothing is kept once the screen is popped.
//
// Made from the factory as ("Tools", "MultiCutViewController") with the
// photos set through ToolScreenInput::setArrayImages.
//
// Choices are kept by category name, not by position, so a pack list that
// changed between two openings of a panel never moves a choice onto
// another pack; the effects follow the category named "EFFECT".

#include <memory>
#include <string>
#include <vector>

#include "input/TavorinMediaPickerDelegate.h"
#include "kit/PackCategoryStrip.h"
#include "kit/ToolScreenInput.h"
#include "model/EditFeatures.h"
#include "platform/graphics/Color.h"
#include "platform/photos/Asset.h"
#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewDataSource.h"
#include "platform/ui/CollectionViewDelegate.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/Label.h"
#include "platform/ui/ValueTrackingSlider.h"
#include "platform/ui/ValueTrackingSliderDataSource.h"
#include "platform/ui/ViewController.h"
#include "tools/gridsplit/BatchExport.h"
#include "tools/gridsplit/BatchPicture.h"

namespace velta {

class ImageOrderCollectionViewCell;

class MultiCutViewController : public ui::ViewController,
                               public ToolScreenInput,
                               public TavorinMediaPickerDelegate,
                               public ui::CollectionViewDataSource,
                               public ui::CollectionViewDelegate,
                               public ui::ValueTrackingSliderDataSource {
public:
    static constexpr size_t kAddLimit = 12;
    static constexpr size_t kKeptPhotos = 2;  // deleting stops here
    static constexpr double kPanelAnimation = 0.2;
    static constexpr double kReorderReload = 0.5;
    static constexpr const char* kBlur = "BLUR";
    static constexpr const char* kPolka = "POLKA";
    static constexpr const char* kColor = "COLOR";
    static constexpr const char* kFav = "FAV";
    static constexpr int kPatternExportShrink = 11;  // export tiles are 11 x larger
    static constexpr int kItemPictureTag = 601;      // the picture of a category or item tile

    MultiCutViewController() = default;
    const char* className() const override { return "MultiCutViewController"; }

    // ---- Photos
    std::vector<photos::AssetPtr> arrayImages;
    size_t processingIndex() const { return exporter ? exporter->processingIndex() : 0; }
    void setArrayImages(const std::vector<photos::AssetPtr>& assets) override { arrayImages = assets; }

    // ---- Ratio, background, filter
    size_t selectedRatio = 0;
    PackCategoryStrip::List arrayBackgroundCategory;
    size_t selectedBackgroundCategory = 2;
    std::string chosenBackgroundCategory = kColor;  // the category of the chosen background
    int chosenBackgroundRow = 0;
    graphics::Color colorBG = graphics::Color::whiteColor();
    graphics::ImagePtr patternImage;
    graphics::ImagePtr patternPreview, patternExport;  // the pattern at the preview's and the export's scale
    PackCategoryStrip::List arrayFilterCategory;
    size_t selectedFilterCategory = 0;
    std::string chosenFilterCategory;  // "" = none chosen
    int chosenFilterRow = 0;
    graphics::ImagePtr lutImageForFilter;
    std::vector<graphics::Color> palette;
    // The effect rows' thumbnails: the first photo, small, through each
    // effect (made when the filter panel opens).
    std::vector<graphics::ImagePtr> effectThumbnails;
    std::shared_ptr<BatchExport> exporter;

    // ---- Outlets
    ui::LabelPtr lblTitle;
    ui::ButtonPtr btnBack, btnSave;
    std::shared_ptr<ui::CollectionView> cv, cvBottom, collectionVwRatio;
    std::shared_ptr<ui::CollectionView> collectionVwBackgroundCategory, collectionVwBackgrounds;
    std::shared_ptr<ui::CollectionView> collectionVwFilterCategory, collectionVwFilters;
    ui::ViewPtr viewBottom, viewRatio, viewBackground, viewFilter, viewBackgroundSize, viewFilterIntensity;
    std::shared_ptr<ui::ValueTrackingSlider> sliderBackgroundBlur, sliderPolka, sliderBackgroundSize,
        sliderFilterIntensity;
    EditFeatures::List array;

    // ---- Actions
    void backClick();
    void done();
    void addImages();
    void deleteImage(int tag);
    void doneRatioClick();
    void doneBackgroundClick();
    void doneFilterClick();
    void showBackgroundOption();
    void showFilterOption();
    void selectRatio(size_t row);
    void selectBackgroundCategory(size_t row);
    void selectBackgroundItem(size_t row);
    void selectFilterCategory(size_t row);
    void selectFilterItem(size_t row);
    void sliderBackgroundSizeChanged();
    // Reloads the visible tiles, each composed again.
    void refreshPreview();

    // What the tiles and the export use now.
    BatchLook currentLook(bool forExport) const;
    double currentRatio() const;

    // ---- Answers
    void imageSelectionDidFinishWithImages(const std::vector<PickedMedia>& images, const Picker& controller) override;
    void imageSelectionDidCancelByController(const Picker& controller) override;
    int numberOfItems(ui::CollectionView& view, int section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItem(ui::CollectionView& view, ui::IndexPath path) override;
    void didSelectItem(ui::CollectionView& view, ui::IndexPath path) override;
    std::optional<foundation::Size> sizeForItem(ui::CollectionView& view, ui::CollectionViewLayout& layout,
                                                ui::IndexPath path) override;
    bool canMoveItem(ui::CollectionView& view, ui::IndexPath path) override;
    ui::IndexPath targetIndexPathForMove(ui::CollectionView& view, ui::IndexPath original,
                                         ui::IndexPath proposed) override;
    void moveItem(ui::CollectionView& view, ui::IndexPath from, ui::IndexPath to) override;
    std::optional<std::string> sliderStringForValue(ui::ValueTrackingSlider& slider, double value) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    std::shared_ptr<MultiCutViewController> self();
    // Views (MultiCutViewControllerViews.cpp).
    void buildGrid(ui::View& root);
    void buildBottom(ui::View& root);
    void buildPanels(ui::View& root);
    ui::ViewPtr makePanel(ui::View& root, const std::string& name, double height, void (MultiCutViewController::*done)());
    std::shared_ptr<ui::CollectionView> makeStrip(foundation::Rect frame, foundation::Size item, const char* cell);
    std::shared_ptr<ui::ValueTrackingSlider> makeSlider(ui::View& panel, foundation::Rect frame, const std::string& name,
                                                        double minimum, double maximum, double value);
    void showPanel(const ui::ViewPtr& panel);
    void hidePanel(const ui::ViewPtr& panel);
    foundation::Rect panelFrame(const ui::View& panel, bool shown);
    void handleLongPress(ui::GestureRecognizer& recognizer);
    // Cells.
    std::shared_ptr<ui::CollectionViewCell> photoCell(ui::CollectionView& view, ui::IndexPath path);
    void composeTile(ImageOrderCollectionViewCell& cell, const photos::AssetPtr& asset);
    static std::shared_ptr<ui::ImageView> tilePicture(const std::shared_ptr<ui::CollectionViewCell>& cell);
    std::shared_ptr<ui::CollectionViewCell> menuCell(ui::CollectionView& view, ui::IndexPath path,
                                                     const std::string& title, const std::string& picture,
                                                     bool marked);
    std::shared_ptr<ui::CollectionViewCell> itemCell(ui::CollectionView& view, ui::IndexPath path,
                                                     const std::string& title, bool marked);
    // Panels (MultiCutPanels.cpp).
    void applyBackgroundVisibility();
    void rebuildPattern();
    size_t backgroundItemCount(size_t category) const;
    size_t filterItemCount(size_t category) const;
    std::shared_ptr<ui::CollectionViewCell> backgroundCell(ui::CollectionView& view, ui::IndexPath path, bool category);
    std::shared_ptr<ui::CollectionViewCell> filterCell(ui::CollectionView& view, ui::IndexPath path, bool category);
    void openStore(uint64_t sectionType);
};

}  // namespace velta
