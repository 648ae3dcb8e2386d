#pragma once
// One page of the paged template catalogue (storyboard "Template",
// "TemplateListViewController"): the one-category grid, with four
// differences:
// 1. Shown with "All", it asks for nothing: the catalogue build gives "All"
//    its list, and further pages come from dragging.
// 2. A drag of the "All" grid that ends past the end of its content
//    (offset strictly greater than content height - grid height) asks for
//    the next page (none while one loads).
// 3. The editor goes on the navigation stack that holds the page, else on
//    the main one.
// 4. A category answer reloads the grid only when it is this page's
//    category (same id).

#include "templates/catalogue/TemplatePushCointenerViewController.h"

namespace velta {

class TemplateListViewController : public TemplatePushCointenerViewController {
public:
    const char* className() const override { return "TemplateListViewController"; }

    void scrollViewDidEndDragging(ui::ScrollView& scrollView, bool willDecelerate) override;
    void scrollViewDidScroll(ui::ScrollView&) override {}
    // Whether a drag ending at `offsetY` asks for the next "All" page.
    static bool isPastEnd(double offsetY, double contentHeight, double gridHeight) {
        return offsetY > contentHeight - gridHeight;
    }

protected:
    void comeOnScreen() override;
    bool reloadsFor(const TemplateCategory& answered) const override;
    void pushEditor(const std::shared_ptr<ui::ViewController>& editor) override;
};

}  // namespace velta
