// The Design tab's taps: a preview downloads what its template lacks and
// opens the editor; "See All" opens the one-category screen.

#include <algorithm>

#include "app/AppDelegate.h"
#include "home/DraftReopening.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/ScreenFactory.h"
#include "platform/ui/Toast.h"
#include "templates/catalogue/TemplateCategoryTaking.h"
#include "templates/catalogue/TemplateDownloads.h"
#include "templates/catalogue/TemplateFolders.h"
#include "templates/catalogue/TemplatesViewController.h"

namespace velta {

namespace {

ui::NavigationController* mainNavigation() {
    auto app = AppDelegate::shared();
    return app->tabBarController ? app->tabBarController->navigationController() : nullptr;
}

}  // namespace

void TemplatesViewController::sectionHeaderView(HomeHeaderFooterView&, long section) {
    AppDelegate::shared()->haptikFeedback();
    const auto& categories = TemplateCatalogue::arrTemplate();
    if (section < 0 || size_t(section) >= categories.size()) return;
    auto maker = ui::ScreenFactory::makerFor("Template", "TemplatePushViewController");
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
    taking->setCategory(categories[size_t(section)]);
    navigation->pushViewController(screen, true);
}

void TemplatesViewController::goToCategoryWithId(int64_t categoryId) {
    const auto& categories = TemplateCatalogue::arrTemplate();
    auto it = std::find_if(categories.begin(), categories.end(),
                           [&](const auto& c) { return c && c->categoryId == categoryId; });
    if (it == categories.end()) return;
    auto category = *it;
    foundation::dispatchMain([category] {
        auto app = AppDelegate::shared();
        auto maker = ui::ScreenFactory::makerFor("Template", "TemplatePresentViewController");
        auto sheet = maker ? maker() : nullptr;
        auto taking = std::dynamic_pointer_cast<TemplateCategoryTaking>(sheet);
        if (!taking || !app->tabBarController) {
            foundation::logLine("Design tab: the category sheet is not available");
            return;
        }
        taking->setCategory(category);
        sheet->setModalPresentationStyle(ui::ModalPresentationStyle::OverCurrentContext);
        app->tabBarController->present(sheet, true);
    });
}

void TemplatesViewController::didSelectItem(ui::CollectionView& grid, ui::IndexPath path) {
    if (auto t = templateAt(grid, path.item)) tapTemplate(t);
}

void TemplatesViewController::tapTemplate(const std::shared_ptr<Template>& t) {
    auto& downloads = TemplateDownloads::shared();
    if (downloads.isDownloading(*t)) return;  // one tap at a time per template
    if (!TemplateFolders::makeCategoryFolder(t->categoryName)) {
        foundation::logf("Template %s not opened: its category name is refused", t->name.c_str());
        return;
    }
    bool onDisk = TemplateFolders::isPackageOnDisk(t->categoryName, t->name);
    if (t->isZipRequire && (t->progress != 1 || !onDisk)) {
        if (t->progress == 1) t->progress = 0;  // the folder went away: fetch it again
        startDownloadWithObject(t);
        return;
    }
    if (TemplateDownloads::areTextFontsPresent(*t)) {
        openTemplate(t);
        return;
    }
    std::weak_ptr<TemplatesViewController> weak = weakSelf();
    downloads.downloadFonts(t, [weak, t](bool allPresent) {
        if (auto s = weak.lock(); s && allPresent) s->openTemplate(t);
    });
}

void TemplatesViewController::startDownloadWithObject(const std::shared_ptr<Template>& t) {
    if (!t) return;
    if (!TemplateDownloads::shared().startDownload(t)) refreshRing(*t);
}

void TemplatesViewController::openTemplate(const std::shared_ptr<Template>& t) {
    if (!t) return;
    templeteSelected = t->mutableCopy();
    goInTemplateEditorWithImages(std::nullopt);
}

void TemplatesViewController::goInTemplateEditorWithImages(
    const std::optional<std::vector<photos::AssetPtr>>& images) {
    if (!templeteSelected) return;
    if (templeteSelected->isVideoSupported) {
        ui::Toast::show(kVideoTemplateText);
        return;
    }
    auto* navigation = getTopViewController();
    // Made through the factory so the screen carries its storyboard names.
    auto editor = navigation ? ui::ScreenFactory::instantiate("Template", "TemplateEditorViewController") : nullptr;
    if (!editor) {
        foundation::logLine("Design tab: the template editor is not available");
        return;
    }
    auto taking = std::dynamic_pointer_cast<DraftReopening>(editor);
    if (!taking) {
        foundation::logLine("Design tab: the template editor takes no template");
        return;
    }
    auto category = std::make_shared<TemplateCategory>();
    category->name = templeteSelected->categoryName;
    taking->setTemplete(templeteSelected);
    taking->setCategory(category);
    // The tab never asks for photos (the editor's empty slots do), so no
    // photos are ever handed over here.
    if (images && !images->empty()) foundation::logLine("Design tab: photos are not handed to the editor");
    navigation->pushViewController(editor, true);
}

ui::NavigationController* TemplatesViewController::getTopViewController() {
    if (auto* navigation = navigationController()) return navigation;
    return mainNavigation();
}

}  // namespace velta
