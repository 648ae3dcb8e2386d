/*
 * Adapts the one-category grid to a page that may show "All", whose list grows by dragging instead
 * of being requested when the page appears. comeOnScreen and the drag handler test for "All" in
 * opposite ways, so a page uses one route or the other.
 */
#include "templates/catalogue/TemplateListViewController.h"

#include "platform/foundation/Log.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenFactory.h"
#include "templates/catalogue/TemplateEditorOpening.h"

namespace velta {

VELTA_REGISTER_SCREEN("Template", "TemplateListViewController", TemplateListViewController);

void TemplateListViewController::comeOnScreen() {
    if (TemplateEditorOpening::isAll(categorySelected.get())) return;
    TemplatePushCointenerViewController::comeOnScreen();
}

bool TemplateListViewController::reloadsFor(const TemplateCategory& answered) const {
    return categorySelected && categorySelected->categoryId == answered.categoryId;
}

void TemplateListViewController::scrollViewDidEndDragging(ui::ScrollView& scrollView, bool) {
    if (&scrollView != cv.get() || !TemplateEditorOpening::isAll(categorySelected.get())) return;
    // For content 2000 high in a grid of 700 the limit is 1300: an offset of 1300 asks for
    // nothing, 1301 asks. Content shorter than the grid gives a negative limit, so a drag ending
    // at 0 asks too.
    if (!isPastEnd(scrollView.contentOffset().y, scrollView.contentSize().height, scrollView.bounds().height())) return;
    foundation::logLine("scrollViewDidEndDragging");
    getAllTemplate();
}

void TemplateListViewController::pushEditor(const std::shared_ptr<ui::ViewController>& editor) {
    if (auto* navigation = navigationController()) {
        navigation->pushViewController(editor, true);
        return;
    }
    TemplatePushCointenerViewController::pushEditor(editor);
}

}  // namespace velta
