// The Design tab's taps: a preview downloads what its template lacks and
// opens the editor; "See All" opens the one-category screen.

#include <algorithm>

#include "app/AppDelegate.h"
#include "kit/DraftReopening.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/ScreenFactory.h"
#include "platform/ui/Toast.h"
#include "templates/catalogue/TemplateCategoryTaking.h"
#include "templates/catalogue/TemplateDownloads.h"
#include "templates/catalogue/TemplateEditorOpening.h"
#include "templates/catalogue/TemplateFolders.h"
#include "templates/catalogue/TemplatePresentViewController.h"
#include "templates/catalogue/TemplateTapFlow.h"
#include "templates/catalogue/TemplatesViewController.h"

namespace velta {

namespace {

// The pointer is borrowed and may be null; callers test it before use.
ui::NavigationController* mainNavigation() { return TemplateEditorOpening::mainNavigation(); }

}  // namespace

void TemplatesViewController::sectionHeaderView(HomeHeaderFooterView&, long section) {
    AppDelegate::shared()->haptikFeedback();
    const auto& categories = TemplateCatalogue::arrTemplate();
    // The header keeps the section number it was built with, and the catalogue may have changed by
    // the time of the tap.
    if (section < 0 || size_t(section) >= categories.size()) return;
    // The screen is made by name through the factory, so this code does not depend on its class.
    // The category goes in through the TemplateCategoryTaking interface instead.
    auto maker = ui::ScreenFactory::makerFor("Template", "TemplatePushViewController");
    // Prefers the main navigation, the reverse of getTopViewController, which starts with the
    // tab's own.
    auto* navigation = mainNavigation() ? mainNavigation() : getTopViewController();
    if (!maker || !navigation) {
        foundation::logLine("Design tab: the category screen is not available");
        return;
    }
    auto screen = maker();
    auto taking = std::dynamic_pointer_cast<TemplateCategoryTaking>(screen);
    if (!taking) {
        foundation::logLine("Design tab: the category screen takes no category");
        return;
    }
    // Set before the push, so the screen already has its category when it comes up.
    taking->setCategory(categories[size_t(section)]);
    navigation->pushViewController(screen, true);
}

void TemplatesViewController::goToCategoryWithId(int64_t categoryId) {
    TemplatePresentViewController::presentForCategoryWithId(categoryId);
}

void TemplatesViewController::didSelectItem(ui::CollectionView& grid, ui::IndexPath path) {
    if (auto t = templateAt(grid, path.item)) tapTemplate(t);
}

void TemplatesViewController::tapTemplate(const std::shared_ptr<Template>& t) {
    // The tap flow may call back after this screen has gone. The weak pointer lets the screen be
    // freed and turns a late call into nothing, while the captured t keeps the template alive.
    std::weak_ptr<TemplatesViewController> weak = weakSelf();
    TemplateTapFlow::tap(t, [weak, t] {
        if (auto s = weak.lock()) s->openTemplate(t);
    });
}

void TemplatesViewController::startDownloadWithObject(const std::shared_ptr<Template>& t) {
    if (!t) return;
    // When no download starts, the ring is redrawn here to show the template's present state.
    if (!TemplateDownloads::shared().startDownload(t)) refreshRing(*t);
}

void TemplatesViewController::openTemplate(const std::shared_ptr<Template>& t) {
    if (!t) return;
    // The editor is given a copy, kept in templeteSelected, and not the object the catalogue's
    // lists share.
    templeteSelected = t->mutableCopy();
    goInTemplateEditorWithImages(std::nullopt);
}

void TemplatesViewController::goInTemplateEditorWithImages(
    const std::optional<std::vector<photos::AssetPtr>>& images) {
    if (!templeteSelected) return;
    auto* navigation = getTopViewController();
    if (!navigation) return;
    // A fresh category that carries just the name; its template list is left empty.
    auto category = std::make_shared<TemplateCategory>();
    category->name = templeteSelected->categoryName;
    // The tab never asks for photos (the editor's empty slots do).
    auto editor = TemplateEditorOpening::makeEditor(templeteSelected, category, std::nullopt);
    if (!editor) return;
    // Photos passed in are only noted in the log; the editor opens all the same.
    if (images && !images->empty()) foundation::logLine("Design tab: photos are not handed to the editor");
    navigation->pushViewController(editor, true);
}

ui::NavigationController* TemplatesViewController::getTopViewController() {
    if (auto* navigation = navigationController()) return navigation;
    return mainNavigation();
}

}  // namespace velta
