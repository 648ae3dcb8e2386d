#pragma once
// What the start-up asks of the shared store list: load the five pack lists
// (stickers, filters, backgrounds, fonts, overlays). The store's list screen
// implements it; until that screen exists the start-up finds none.

namespace velta {

class StorePrefetching {
public:
    virtual ~StorePrefetching() = default;
    virtual void prefetchData() = 0;
};

}  // namespace velta
