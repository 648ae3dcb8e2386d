#pragma once
// The Design tab (storyboard "Template", "TemplatesViewController"): one
// table section per category of AppDelegate::arrTemplate, each a header
// with the category's name and "See All" over a horizontal strip of up to
// six template previews. A tap downloads a missing package (ring on the
// preview), or the missing text fonts (ring at 99), and opens the template
// editor once everything is there. The home screen pushes it; the five-tab
// container holds it as its Design tab.
//
// The catalogue comes from "getTemplate" (cached under "GetTemplateJson")
// through the shared catalogue core; packages and fonts through
// TemplateDownloads, whose rings this screen draws for whichever preview
// shows the template record. The editor is made through the screen factory
// and handed the template through DraftReopening; a video template is not
// opened (a toast says so).

#include <memory>
#include <optional>
#include <vector>

#include "app/CatalogueLoading.h"
#include "kit/HomeHeaderFooterView.h"
#include "model/Template.h"
#include "model/TemplateCategory.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewDataSource.h"
#include "platform/ui/CollectionViewDelegate.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstant.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextFieldDelegate.h"
#include "platform/ui/WaterfallLayout.h"
#include "platform/ui/ViewController.h"
#include "platform/photos/Asset.h"
#include "templates/catalogue/TemplateCatalogue.h"
#include "templates/catalogue/TemplateEditorOpening.h"
#include "templates/catalogue/TemplateNetworkNotice.h"

namespace velta {

class StoreCollectionViewCell;

class TemplatesViewController : public ui::ViewController,
                                public CatalogueLoading,
                                public HomeHeaderFooterViewDelegate,
                                public ui::TableViewDataSource,
                                public ui::TableViewDelegate,
                                public ui::CollectionViewDataSource,
                                public ui::CollectionViewDelegate,
                                public ui::TextFieldDelegate,
                                public ui::WaterfallLayoutDelegate {
public:
    static constexpr int kGridTagBase = 100;
    static constexpr int kMaximumPreviews = 6;
    static constexpr const char* kVideoTemplateText = TemplateEditorOpening::kVideoTemplateText;

    TemplatesViewController();
    ~TemplatesViewController() override;
    const char* className() const override { return "TemplatesViewController"; }

    // Outlets.
    std::shared_ptr<ui::TableView> tblView;
    std::shared_ptr<ui::View> viewProgres;
    std::shared_ptr<ui::Label> lblTitle;
    std::shared_ptr<ui::Label> lblNoInternetConnection;
    std::shared_ptr<ui::Button> btnSearch;
    std::shared_ptr<ui::Button> btnBack;
    TemplateNetworkNotice network;  // the no-connection notice's monitors
    bool isInternetAvailable() const { return network.isInternetAvailable; }

    std::shared_ptr<Template> templeteSelected;

    // ---- Search (TemplatesViewControllerSearch.cpp): an overlay whose
    // header slides in from above the top edge; the return key asks the
    // back end for pages of 14 results, a drag past the end for the next.
    // A new search forgets the answers of every earlier one, and while a
    // page loads no further page is asked for.
    std::shared_ptr<ui::View> viewSearch;        // the overlay
    std::shared_ptr<ui::View> viewSearchHeader;  // holds the field
    std::shared_ptr<ui::LayoutConstant> viewSearchHeaderTopConstrain, viewSearchHeaderHeightConstrain;
    std::shared_ptr<ui::TextField> searchBar;
    std::shared_ptr<ui::TapGestureRecognizer> tapSearch;
    std::vector<std::shared_ptr<Template>> arraySearch;
    std::shared_ptr<ui::CollectionView> cvSearch;
    std::shared_ptr<ui::View> viewSearchLoading, viewLoadeMore;
    bool isRecordAvailable = false;      // more pages may exist
    bool isFetchingTransaction = false;  // a search page is being asked for

    void searchClick();
    void searchCancelClick();
    void tapSearchView();
    bool textFieldShouldReturn(ui::TextField& field) override;
    bool textFieldShouldClear(ui::TextField& field) override;
    // Asks for the page after the results held; nothing while one loads.
    void searchTemplate(const std::string& text);
    void scrollViewDidEndDragging(ui::ScrollView& scrollView, bool willDecelerate) override;
    double heightForItem(ui::CollectionView& grid, ui::WaterfallLayout&, ui::IndexPath path) override;
    // The results grid's column width for its current width.
    double searchItemWidth() const;
    static constexpr const char* kNoTemplateText = "No template found!";

    // ---- Catalogue
    void getData() override;
    void getTemplate();
    bool createTemplateArray(const std::string& text);
    std::shared_ptr<TemplateCatalogue> catalogue() const { return catalogue_; }

    // ---- Actions
    void sectionHeaderView(HomeHeaderFooterView& header, long section) override;
    // Presents the category sheet for the first category with that id, on
    // the main queue's next turn; nothing when there is none.
    void goToCategoryWithId(int64_t categoryId);
    void openTemplate(const std::shared_ptr<Template>& t);
    void goInTemplateEditorWithImages(const std::optional<std::vector<photos::AssetPtr>>& images);
    void startDownloadWithObject(const std::shared_ptr<Template>& t);
    ui::NavigationController* getTopViewController();
    void checkReachbility();
    void backAction();

    // ---- Table
    // The row collections' overloads of the same names stay callable.
    using ui::CollectionViewDataSource::numberOfSections;
    using ui::CollectionViewDelegate::willDisplayCell;
    int numberOfSections(ui::TableView&) override;
    int numberOfRows(ui::TableView&, int) override { return 1; }
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView&, ui::IndexPath path) override;
    std::optional<double> heightForRow(ui::TableView&, ui::IndexPath path) override;
    std::optional<double> heightForHeader(ui::TableView&, int) override { return 45; }
    std::optional<double> heightForFooter(ui::TableView&, int) override { return 0; }
    std::shared_ptr<ui::View> viewForHeader(ui::TableView&, int section) override;
    void willDisplayCell(ui::TableView&, ui::TableViewCell& cell, ui::IndexPath) override;

    // ---- Grids
    int numberOfItems(ui::CollectionView& grid, int) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItem(ui::CollectionView& grid, ui::IndexPath path) override;
    void didSelectItem(ui::CollectionView& grid, ui::IndexPath path) override;
    std::optional<foundation::Size> sizeForItem(ui::CollectionView& grid, ui::CollectionViewLayout&,
                                                ui::IndexPath path) override;
    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;

    // ---- Sizes
    // The preview base width for a strip `width` wide (15-point insets, 10-point gaps).
    static double baseWidth(double width);
    static double rowHeight(double tableWidth, const TemplateCategory* category);
    static foundation::Size previewSize(double gridWidth, const Template& t);

    // The category a grid shows and the template of one of its items.
    std::shared_ptr<TemplateCategory> categoryOfGrid(const ui::CollectionView& grid) const;
    std::shared_ptr<Template> templateAt(const ui::CollectionView& grid, int item) const;
    // Draws the ring of every preview on screen that shows `t`.
    void refreshRing(const Template& t);
    static void configureRing(StoreCollectionViewCell& cell, const Template& t);

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    std::weak_ptr<TemplatesViewController> weakSelf();
    void buildBar(const std::shared_ptr<ui::View>& root, double top);
    void makeCatalogue();
    void catalogueShown();
    void tapTemplate(const std::shared_ptr<Template>& t);
    void buildSearch(const std::shared_ptr<ui::View>& root);
    void setUpSearch();
    void startSearchRequest(const std::string& text);
    void searchAnswered(uint64_t generation, bool answered, std::vector<std::shared_ptr<Template>> results);
    void dimSearch(bool dimmed);

    std::shared_ptr<TemplateCatalogue> catalogue_;
    uint64_t downloadObserver_ = 0;
    uint64_t searchGeneration_ = 0;  // the search whose answers count
};

}  // namespace velta
