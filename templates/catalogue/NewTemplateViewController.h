#pragma once
// The paged template catalogue: a strip of the catalogue's category names
// over a pager (NewTemplatePageViewController) with one template grid per
// category. A tap on a name turns to its page, a swipe moves the strip's
// selection. When no screen has built the catalogue yet it builds it from
// the cached answer ("GetTemplateJson") and asks the back end 0.5 s later;
// its "All" category asks for no page (its page loads by dragging).
//
// `storeType` is the selected category's index; a selection beyond the
// catalogue (an empty one, or a shorter one after a new answer) does
// nothing until that index exists.

#include <cstdint>
#include <memory>

#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewDataSource.h"
#include "platform/ui/CollectionViewDelegate.h"
#include "platform/ui/LayoutConstant.h"
#include "platform/ui/ViewController.h"
#include "templates/catalogue/NewTemplatePageViewController.h"
#include "templates/catalogue/TemplateCatalogue.h"

namespace velta {

class NewTemplateViewController : public ui::ViewController,
                                  public NewTemplatePageDelegate,
                                  public ui::CollectionViewDataSource,
                                  public ui::CollectionViewDelegate {
public:
    static constexpr double kHeaderHeight = 120, kRequestDelay = 0.5;
    const char* className() const override { return "NewTemplateViewController"; }

    std::shared_ptr<ui::CollectionView> collectionViewType;
    std::shared_ptr<ui::LayoutConstant> conViewHeaderHeight;
    std::shared_ptr<NewTemplatePageViewController> pageViewController;
    uint64_t storeType = 0;
    void setStoreType(uint64_t type) { storeType = type; }

    void checkTemplates();
    void getTemplate();
    bool createTemplateArray(const std::string& text);
    // Shows the category sheet for the first category with that id, on the
    // main queue's next turn; nothing when there is none.
    void goToCategoryWithId(int64_t categoryId);

    void pageChangedatIndex(size_t index) override;
    void topSapcingChanged(double) override {}

    int numberOfItems(ui::CollectionView&, int) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItem(ui::CollectionView& strip, ui::IndexPath path) override;
    std::optional<foundation::Size> sizeForItem(ui::CollectionView& strip, ui::CollectionViewLayout&,
                                                ui::IndexPath path) override;
    void didSelectItem(ui::CollectionView& strip, ui::IndexPath path) override;

    TemplateCatalogue& catalogue();

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    std::shared_ptr<TemplateCatalogue> catalogue_;
};

}  // namespace velta
