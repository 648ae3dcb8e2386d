#pragma once
// The one-category template grid: every template of `categorySelected` in
// a waterfall of two columns (four on a tablet), each preview keeping its
// template's aspect ratio. Each time it comes on screen it asks the back
// end again: the category's templates, or for "All" its next page. A tap
// downloads what the template lacks (TemplateTapFlow) or opens it in the
// editor, with the template's own category when the grid shows "All".
//
// The category screen embeds it (TemplatePushViewController); the category
// sheet and the paged catalogue's pages are this grid with the differences
// their subclasses make through the hooks below.
//
// Geometry (TemplateGridCell): column width (W - 16 - 16 - (16 n - 16)) / n
// from the grid's width after its first layout, margins 16, top inset 0,
// bottom inset 50.

#include <memory>
#include <optional>
#include <vector>

#include "model/Template.h"
#include "model/TemplateCategory.h"
#include "platform/photos/Asset.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewDataSource.h"
#include "platform/ui/CollectionViewDelegate.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/WaterfallLayout.h"
#include "templates/catalogue/TemplateCatalogue.h"
#include "templates/catalogue/TemplateNetworkNotice.h"

namespace velta {

class TemplatePushCointenerViewController : public ui::ViewController,
                                            public ui::CollectionViewDataSource,
                                            public ui::CollectionViewDelegate,
                                            public ui::WaterfallLayoutDelegate {
public:
    static constexpr double kMargin = 16, kBottomInset = 50;

    TemplatePushCointenerViewController();
    ~TemplatePushCointenerViewController() override;
    const char* className() const override { return "TemplatePushCointenerViewController"; }

    std::shared_ptr<TemplateCategory> categorySelected;
    void setCategorySelected(const std::shared_ptr<TemplateCategory>& category) { categorySelected = category; }

    // Outlets.
    std::shared_ptr<ui::CollectionView> cv;
    std::shared_ptr<ui::Label> lblNoInternetConnection;
    std::shared_ptr<ui::View> viewProgress;
    TemplateNetworkNotice network;
    bool isInternetAvailable() const { return network.isInternetAvailable; }

    std::shared_ptr<Template> templeteSelected;
    bool isFetchingAllTemplates() const { return catalogue_ && catalogue_->isFetchingAllTemplates; }

    // ---- Catalogue
    void getTemplateForCategory(const std::shared_ptr<TemplateCategory>& category);
    void getAllTemplate();
    TemplateCatalogue& catalogue();

    // ---- Opening
    void openTemplate(const std::shared_ptr<Template>& t);
    void goInTemplateEditorWithImages(const std::optional<std::vector<photos::AssetPtr>>& images);

    // ---- Grid
    int numberOfItems(ui::CollectionView&, int) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItem(ui::CollectionView& grid, ui::IndexPath path) override;
    void didSelectItem(ui::CollectionView& grid, ui::IndexPath path) override;
    double heightForItem(ui::CollectionView& grid, ui::WaterfallLayout&, ui::IndexPath path) override;
    std::shared_ptr<Template> templateAt(int item) const;
    double itemWidth() const;
    void refreshRing(const Template& t);

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // Coming on screen: the category's templates, or the next "All" page.
    virtual void comeOnScreen();
    // Whether a category answer reloads this grid (every answer does here).
    virtual bool reloadsFor(const TemplateCategory&) const { return true; }
    // Shows the editor made for the chosen template: pushed on the root
    // navigation stack here.
    virtual void pushEditor(const std::shared_ptr<ui::ViewController>& editor);

private:
    std::shared_ptr<TemplateCatalogue> catalogue_;
    uint64_t downloadObserver_ = 0;
};

}  // namespace velta
