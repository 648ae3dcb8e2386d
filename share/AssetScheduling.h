#pragma once
// What the share screen asks of the post scheduler's screen ("Tools",
// "NewInstagramPostViewController"): schedule a post of this library item.
// The post screen implements it; the share screen pushes it after.

#include "platform/photos/Asset.h"

namespace velta {

class AssetScheduling {
public:
    virtual ~AssetScheduling() = default;
    virtual void setAsset(photos::AssetPtr asset) = 0;
};

}  // namespace velta
