#pragma once
// What the second store home's pager tells its owner: the page now shown,
// and the collapsing header's new top offset (both optional).

#include <cstdint>

namespace velta {

class NewStorePageDelegate {
public:
    virtual ~NewStorePageDelegate() = default;
    virtual void pageChangedatIndex(uint64_t) {}
    virtual void topSapcingChanged(double) {}
};

}  // namespace velta
