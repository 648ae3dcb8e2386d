#pragma once
// The shared store list (storyboard "Store", identifier
// "StoreListViewController"). For now it only answers the start-up's
// prefetchData by fetching the five pack lists; the list screen itself
// replaces this body.

#include "app/StorePrefetching.h"
#include "platform/ui/ViewController.h"

namespace velta {

class StoreListViewController : public ui::ViewController, public StorePrefetching {
public:
    void prefetchData() override;
};

}  // namespace velta
