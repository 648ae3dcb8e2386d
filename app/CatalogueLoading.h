#pragma once
// What the five-tab container asks of its Design and Store screens when it
// loads: start loading their catalogues (the cached answer first, then the
// back end). The template catalogue and the store screen implement it; a
// placeholder screen does not, and is simply not asked.

namespace velta {

class CatalogueLoading {
public:
    virtual ~CatalogueLoading() = default;
    virtual void getData() = 0;
};

}  // namespace velta
