/*
 * Makes a template editor ready to show and keeps the list of recently opened ids. No state is
 * held here: the recent list is read from user defaults again for each change, and categories come
 * from the shared catalogue. makeEditor takes its category as given, so for "All" categoryFor has
 * to run first. It neither shows the editor nor records the template; pushing it and calling
 * rememberRecent are separate steps for the caller.
 */
#include "templates/catalogue/TemplateEditorOpening.h"

#include <algorithm>

#include "app/AppDelegate.h"
#include "kit/DraftReopening.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/ScreenFactory.h"
#include "platform/ui/Toast.h"
#include "templates/catalogue/TemplateCatalogue.h"

namespace velta {

std::vector<std::string> TemplateEditorOpening::recentTemplates() {
    std::vector<std::string> ids;
    auto stored = foundation::UserDefaults::standard().arrayForKey(kRecentKey);
    if (!stored) return ids;
    for (const auto& value : *stored)
        if (const auto* text = value.string()) ids.push_back(*text);
    return ids;
}

void TemplateEditorOpening::rememberRecent(int32_t templateId) {
    auto ids = recentTemplates();
    std::string id = std::to_string(templateId);
    auto it = std::find(ids.begin(), ids.end(), id);
    if (it != ids.end()) ids.erase(it);
    // Room is made before the insert, so the limit holds: with 48 stored ids a new one cuts them
    // to 47 and ends at 48, while an id already listed left 47 after the erase and nothing is
    // dropped.
    if (ids.size() >= kRecentLimit) ids.resize(kRecentLimit - 1);
    ids.insert(ids.begin(), id);
    foundation::PropertyList::Array stored;
    for (auto& text : ids) stored.emplace_back(std::move(text));
    auto& defaults = foundation::UserDefaults::standard();
    defaults.setObject(kRecentKey, std::move(stored));
    defaults.synchronize();
}

std::shared_ptr<TemplateCategory> TemplateEditorOpening::categoryFor(const std::shared_ptr<TemplateCategory>& shown,
                                                                     const Template& t) {
    // A null `shown` is not "All", so it comes back as null without a catalogue search.
    if (!isAll(shown.get())) return shown;
    const auto& categories = TemplateCatalogue::arrTemplate();
    auto it = std::find_if(categories.begin(), categories.end(),
                           [&](const auto& c) { return c && !isAll(c.get()) && c->categoryId == t.categoryId; });
    return it == categories.end() ? nullptr : *it;
}

std::shared_ptr<ui::ViewController> TemplateEditorOpening::makeEditor(
    const std::shared_ptr<Template>& templete, const std::shared_ptr<TemplateCategory>& category,
    const std::optional<std::vector<photos::AssetPtr>>& images) {
    if (!templete) return nullptr;
    if (templete->isVideoSupported) {
        ui::Toast::show(kVideoTemplateText);
        return nullptr;
    }
    auto editor = ui::ScreenFactory::instantiate("Template", "TemplateEditorViewController");
    auto taking = std::dynamic_pointer_cast<DraftReopening>(editor);
    if (!taking) {
        foundation::logLine("Template screens: the template editor is not available");
        return nullptr;
    }
    taking->setTemplete(templete);
    taking->setCategory(category);
    // An empty list is still handed over; only a missing one leaves the editor's pictures
    // untouched.
    if (images) taking->setArrayImages(*images);
    return editor;
}

ui::NavigationController* TemplateEditorOpening::mainNavigation() {
    auto app = AppDelegate::shared();
    return app->tabBarController ? app->tabBarController->navigationController() : nullptr;
}

}  // namespace velta
