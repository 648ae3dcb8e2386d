/*
 * Turns an index in the shared catalogue into a page and a page back into its index. The page
 * array and currentIndex are the state: the neighbour callbacks look a page up by address, a
 * finished swipe stores the index it finds and tells the host, and gotoIndex sets the index
 * itself. Pages are built when the view loads, so a catalogue that arrives later gets its pages at
 * the next gotoIndex or reloadController.
 */
#include "templates/catalogue/NewTemplatePageViewController.h"

#include "templates/catalogue/TemplateCatalogue.h"

namespace velta {

void NewTemplatePageViewController::viewDidLoad() {
    PageViewController::viewDidLoad();
    reloadController();
}

void NewTemplatePageViewController::buildPages() {
    arrayController.clear();
    for (const auto& category : TemplateCatalogue::arrTemplate()) {
        auto page = std::make_shared<TemplateListViewController>();
        page->setStoryboardNames("Template", "TemplateListViewController");
        page->setCategorySelected(category);
        arrayController.push_back(std::move(page));
    }
}

void NewTemplatePageViewController::reloadController() {
    currentIndex = 0;
    buildPages();
    // shared_from_this needs the pager to be owned by a shared_ptr already, so this cannot run
    // from a constructor.
    auto self = std::static_pointer_cast<NewTemplatePageViewController>(shared_from_this());
    setDataSource(std::static_pointer_cast<ui::PageViewControllerDataSource>(self));
    setDelegate(std::static_pointer_cast<ui::PageViewControllerDelegate>(self));
    if (!arrayController.empty())
        setViewControllers({arrayController.front()}, ui::PageViewControllerNavigationDirection::Forward, true);
}

size_t NewTemplatePageViewController::indexOf(const ui::ViewController& page) const {
    for (size_t i = 0; i < arrayController.size(); ++i)
        if (arrayController[i].get() == &page) return i;
    return arrayController.size();
}

ui::ViewControllerPtr NewTemplatePageViewController::viewControllerBefore(ui::PageViewController&,
                                                                         ui::ViewController& page) {
    size_t index = indexOf(page);
    // Index 0 has to stop here because index - 1 would wrap round in size_t. A page that is not in
    // the array has index == size and gets no neighbour.
    if (index == 0 || index >= arrayController.size()) return nullptr;
    return arrayController[index - 1];
}

ui::ViewControllerPtr NewTemplatePageViewController::viewControllerAfter(ui::PageViewController&,
                                                                        ui::ViewController& page) {
    size_t index = indexOf(page);
    // Adding 1 on the left avoids size() - 1, which would wrap for an empty array. With 3 pages,
    // page 2 gives 3 >= 3 and ends the row.
    if (index + 1 >= arrayController.size()) return nullptr;
    return arrayController[index + 1];
}

void NewTemplatePageViewController::didFinishAnimating(ui::PageViewController&, bool,
                                                       const std::vector<ui::ViewControllerPtr>&, bool) {
    auto shown = viewControllers();
    if (shown.empty()) return;
    // The index comes from the page now shown, not from the two flags, which are ignored. The host
    // is told even when the index did not change.
    size_t index = indexOf(*shown.front());
    if (index >= arrayController.size()) return;
    currentIndex = index;
    if (auto host = templateDelegate.lock()) host->pageChangedatIndex(currentIndex);
}

void NewTemplatePageViewController::gotoIndex(size_t n) {
    if (arrayController.size() != TemplateCatalogue::arrTemplate().size()) buildPages();
    if (n >= arrayController.size()) return;  // no such category (yet)
    // The old index is read before it is overwritten because it gives the direction: 4 to 1 is
    // Reverse, while 1 to 4 and 1 to 1 are Forward.
    size_t old = currentIndex;
    currentIndex = n;
    setViewControllers({arrayController[n]},
                       n < old ? ui::PageViewControllerNavigationDirection::Reverse
                               : ui::PageViewControllerNavigationDirection::Forward,
                       true);
    if (auto host = templateDelegate.lock()) host->topSapcingChanged(0);
}

}  // namespace velta
