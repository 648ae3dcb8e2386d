#pragma once
// A category of design templates; its name is also its folder under
// Documents/TEMPLATE.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/Template.h"

namespace velta {

class TemplateCategory {
public:
    int32_t categoryId = 0;
    std::string name;
    int32_t value = 0;
    std::vector<std::shared_ptr<Template>> templates;
    std::optional<std::string> imageURL;

    // A new category with a new list holding the same templates.
    std::shared_ptr<TemplateCategory> mutableCopy() const { return std::make_shared<TemplateCategory>(*this); }
};

}  // namespace velta
