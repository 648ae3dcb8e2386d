/*
 * Reads the current device's idiom on every call, as a number or a tablet test.
 */
#include "app/DeviceInterfaceIdiom.h"

#include "platform/foundation/Device.h"

namespace velta {

int64_t deviceInterfaceIdiom() { return static_cast<int64_t>(foundation::Device::current().idiom); }

bool isPad() { return foundation::Device::current().idiom == foundation::DeviceIdiom::Tablet; }

}  // namespace velta
