#pragma once
// Stands for an item or album created in a change block before it exists.

#include <string>

namespace photos {

struct ObjectPlaceholder {
    std::string localIdentifier;
    bool operator==(const ObjectPlaceholder&) const = default;
};

}  // namespace photos
