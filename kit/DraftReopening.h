#pragma once
// What an editor offers the drafts lists so they can reopen a draft in it
// without knowing its class: it takes the draft (and, for a template
// draft, the template and category rebuilt from it) before it is pushed.
// Editors not built yet are simply not registered; a registered editor
// that does not take drafts is not opened.

#include <memory>
#include <vector>

#include "platform/photos/Asset.h"

namespace velta {

class Draft;
class Template;
class TemplateCategory;

class DraftReopening {
public:
    virtual ~DraftReopening() = default;
    virtual void setDraft(const std::shared_ptr<Draft>& draft) = 0;
    virtual void setIsFreeCollage(bool) {}
    virtual void setTemplete(const std::shared_ptr<Template>&) {}
    virtual void setCategory(const std::shared_ptr<TemplateCategory>&) {}
    // Photos chosen before the editor opened, one per empty photo slot.
    virtual void setArrayImages(std::vector<photos::AssetPtr>) {}
};

}  // namespace velta
