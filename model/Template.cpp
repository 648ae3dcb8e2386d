/*
 * Copies a template with its elements: the copied list first shares the source's pointers, then
 * gets element copies, without null entries.
 */
#include "model/Template.h"

namespace velta {

std::shared_ptr<Template> Template::mutableCopy() const {
    auto copy = std::make_shared<Template>(*this);
    copy->components.clear();
    copy->components.reserve(components.size());
    for (const auto& component : components) {
        if (component) copy->components.push_back(component->mutableCopy());
    }
    return copy;
}

}  // namespace velta
