#include "store/StoreListViewController.h"

#include "platform/ui/ScreenFactory.h"
#include "store/StorePackLists.h"

namespace velta {

VELTA_REGISTER_SCREEN("Store", "StoreListViewController", StoreListViewController);

void StoreListViewController::prefetchData() { StorePackLists::prefetchData(); }

}  // namespace velta
