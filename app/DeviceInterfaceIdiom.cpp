#include "app/DeviceInterfaceIdiom.h"

#include "platform/foundation/Device.h"

namespace velta {

int64_t deviceInterfaceIdiom() { return static_cast<int64_t>(foundation::Device::current().idiom); }

}  // namespace velta
