#pragma once
// Opening the template editor from a template screen, one way for all of
// them: the editor is made through the screen factory ("Template",
// "TemplateEditorViewController") and takes the template, the category and
// any chosen photos through DraftReopening.
//
// "RecentTemplate" (user defaults) lists the ids of recently opened
// templates as decimal text, newest first, at most kRecentLimit: an id
// already listed moves to the front, a new one drops the oldest when the
// list is full. A stored list that is longer, or holds other values, is
// trimmed and cleaned when it is next written.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/Template.h"
#include "model/TemplateCategory.h"
#include "platform/photos/Asset.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewController.h"

namespace velta {

class TemplateEditorOpening {
public:
    static constexpr size_t kRecentLimit = 48;
    static constexpr const char* kRecentKey = "RecentTemplate";
    static constexpr const char* kVideoTemplateText = "Video templates are not supported here.";

    static void rememberRecent(int32_t templateId);
    static std::vector<std::string> recentTemplates();

    // The category the editor gets: `shown`, or for the "All" category the
    // first category of the catalogue with the template's id (nothing when
    // the catalogue has none).
    static std::shared_ptr<TemplateCategory> categoryFor(const std::shared_ptr<TemplateCategory>& shown,
                                                         const Template& t);
    // A new editor holding the template, or nothing (logged) when none is
    // registered or it takes no template. The editor makes still pictures:
    // a video template is not opened (a toast says so).
    static std::shared_ptr<ui::ViewController> makeEditor(const std::shared_ptr<Template>& templete,
                                                          const std::shared_ptr<TemplateCategory>& category,
                                                          const std::optional<std::vector<photos::AssetPtr>>& images);
    // The navigation stack of AppDelegate's tab bar controller.
    static ui::NavigationController* mainNavigation();
    static bool isAll(const TemplateCategory* category) { return category && category->name == "All"; }
};

}  // namespace velta
