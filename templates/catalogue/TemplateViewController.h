#pragma once
// The full template catalogue screen (storyboard "Template",
// "TemplateViewController"): a header with the title "Designs", a back
// button and the strip of category names, over a grid of template previews
// in two columns (four on a tablet). A tap on a category shows its
// templates; a tap on a template downloads what it lacks (TemplateTapFlow),
// asks the photo picker for as many photos as it has photo slots and opens
// the template editor with them.
//
// Grid: column width (W - 40) / N, top inset the header's height, bottom
// inset 50, each item under the shortest column.
// A picked slow-motion video is exported (SlowMotionExport: a new file,
// never one that exists); when that fails the progress display and the
// picker go away and a toast says so. A video template opens nothing after
// its video is chosen: a toast says that video templates are not supported
// here.
// The selected category is remembered by index and checked against the
// catalogue before every use (clamped to the first category).

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "input/TavorinMediaPickerDelegate.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewDataSource.h"
#include "platform/ui/CollectionViewDelegate.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstant.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/WaterfallLayout.h"
#include "templates/catalogue/TemplateCatalogue.h"
#include "templates/catalogue/TemplateNetworkNotice.h"

namespace velta {

class TemplateViewController : public ui::ViewController,
                               public TavorinMediaPickerDelegate,
                               public ui::CollectionViewDataSource,
                               public ui::CollectionViewDelegate,
                               public ui::WaterfallLayoutDelegate {
public:
    static constexpr double kHeaderHeight = 130, kGridSpare = 40, kBottomInset = 50, kDelay = 0.5;
    static constexpr const char* kProcessingText = "Processing..";
    static constexpr const char* kVideoFailedText = "The video could not be prepared.";
    static constexpr const char* kPickerPurpose = "Template";
    const char* className() const override { return "TemplateViewController"; }

    // Outlets.
    std::shared_ptr<ui::CollectionView> collectionViewCategoryName;
    std::shared_ptr<ui::CollectionView> cv;
    std::shared_ptr<ui::Label> lblTitle, lblNoInternetConnection;
    std::shared_ptr<ui::Button> btnBack;
    std::shared_ptr<ui::View> viewHeader, viewProgress;
    std::shared_ptr<ui::LayoutConstant> conHeaderTop;
    TemplateNetworkNotice network;

    std::shared_ptr<TemplateCategory> categorySelected;
    std::shared_ptr<Template> templeteSelected;
    uint64_t selectedIndex() const { return catalogue_ ? catalogue_->selectedIndex : 0; }
    TemplateCatalogue& catalogue();

    // ---- Actions
    void selectCategoryAt(size_t index);  // as a tap on the strip does
    void openTemplate(const std::shared_ptr<Template>& t);
    void goInTemplateEditorWithImages(const std::optional<std::vector<photos::AssetPtr>>& images);
    void goInVideoTemplateEditorWithURL(const std::optional<std::filesystem::path>& file);
    // Selects the first category with that id 0.5 s later; nothing when none.
    void goToCategoryWithId(const std::string& categoryId);
    void backClick();

    // ---- Picker answers
    void imageSelectionDidCancelByController(const Picker& controller) override;
    void imageSelectionDidFinishWithImages(const std::vector<PickedMedia>& images, const Picker& controller) override;
    void imageSelectionDidFinishWithImage(const PickedMedia& media, const Picker& controller) override;

    // ---- Strip and grid
    int numberOfItems(ui::CollectionView& view, int) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItem(ui::CollectionView& view, ui::IndexPath path) override;
    std::optional<foundation::Size> sizeForItem(ui::CollectionView& view, ui::CollectionViewLayout&,
                                                ui::IndexPath path) override;
    void didSelectItem(ui::CollectionView& view, ui::IndexPath path) override;
    double heightForItem(ui::CollectionView& grid, ui::WaterfallLayout&, ui::IndexPath path) override;
    double itemWidth() const;
    static double itemWidth(double gridWidth, int columns) { return (gridWidth - kGridSpare) / columns; }
    std::shared_ptr<TemplateCategory> shownCategory() const;
    std::shared_ptr<Template> templateAt(int item) const;
    void refreshRing(const Template& t);

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    std::weak_ptr<TemplateViewController> weakSelf();
    void catalogueBuilt();
    void tapTemplate(const std::shared_ptr<Template>& t);
    void presentPicker(const Template& t, size_t slots);
    void dismissPicker(const Picker& controller);
    void videoReady(std::optional<std::filesystem::path> file, const Picker& controller);

    std::shared_ptr<TemplateCatalogue> catalogue_;
    uint64_t downloadObserver_ = 0;
};

}  // namespace velta
