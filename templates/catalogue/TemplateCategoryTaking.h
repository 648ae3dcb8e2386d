#pragma once
// What a screen that shows one template category offers the screens that
// open it through the screen factory: it takes the category before it is
// pushed. A registered screen without it is not opened.

#include <memory>

#include "model/TemplateCategory.h"

namespace velta {

class TemplateCategoryTaking {
public:
    virtual ~TemplateCategoryTaking() = default;
    virtual void setCategory(const std::shared_ptr<TemplateCategory>& category) = 0;
};

}  // namespace velta
