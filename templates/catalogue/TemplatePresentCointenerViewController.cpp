/*
 * Opens the editor from inside a sheet: with a parent, the parent is dismissed and the editor
 * pushed in the completion; without one, the base class pushes it.
 */
#include "templates/catalogue/TemplatePresentCointenerViewController.h"

#include "platform/ui/NavigationController.h"
#include "templates/catalogue/TemplateEditorOpening.h"

namespace velta {

void TemplatePresentCointenerViewController::pushEditor(const std::shared_ptr<ui::ViewController>& editor) {
    auto* sheet = parent();
    if (!sheet) {
        TemplatePushCointenerViewController::pushEditor(editor);
        return;
    }
    // The block holds the editor but not this grid, which may be gone with the sheet by then.
    sheet->dismiss(true, [editor] {
        if (auto* navigation = TemplateEditorOpening::mainNavigation()) navigation->pushViewController(editor, true);
    });
}

}  // namespace velta
