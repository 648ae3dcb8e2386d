#pragma once
// The paged catalogue's pager: one TemplateListViewController page per
// category of the catalogue, in order, built when its view loads. A swipe
// shows the neighbouring page (none before the first or after the last)
// and tells the host; gotoIndex shows a page directly, rebuilding the
// pages first when their number no longer matches the catalogue's.

#include <memory>
#include <vector>

#include "platform/ui/PageViewController.h"
#include "templates/catalogue/TemplateListViewController.h"

namespace velta {

class NewTemplatePageDelegate {
public:
    virtual ~NewTemplatePageDelegate() = default;
    virtual void pageChangedatIndex(size_t) {}
    virtual void topSapcingChanged(double) {}
};

class NewTemplatePageViewController : public ui::PageViewController,
                                      public ui::PageViewControllerDataSource,
                                      public ui::PageViewControllerDelegate {
public:
    const char* className() const override { return "NewTemplatePageViewController"; }

    std::vector<std::shared_ptr<TemplateListViewController>> arrayController;
    size_t currentIndex = 0;
    // The host, held weakly: it holds the pager.
    std::weak_ptr<NewTemplatePageDelegate> templateDelegate;
    void setTemplateDelegate(const std::shared_ptr<NewTemplatePageDelegate>& d) { templateDelegate = d; }

    void reloadController();
    // Shows page n (nothing when there is no such page).
    void gotoIndex(size_t n);

    ui::ViewControllerPtr viewControllerBefore(ui::PageViewController&, ui::ViewController& page) override;
    ui::ViewControllerPtr viewControllerAfter(ui::PageViewController&, ui::ViewController& page) override;
    void didFinishAnimating(ui::PageViewController&, bool finished, const std::vector<ui::ViewControllerPtr>& previous,
                            bool completed) override;

    // The index of a page in arrayController (the count when it is none).
    size_t indexOf(const ui::ViewController& page) const;

protected:
    void viewDidLoad() override;

private:
    void buildPages();
};

}  // namespace velta
