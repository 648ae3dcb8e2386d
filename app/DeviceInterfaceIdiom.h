#pragma once
// The kind of device the app runs on, numbered as the system numbers it:
// 0 a phone, 1 a tablet. Screens choose between a popover and a full-screen
// presentation, and between an alert and an action sheet, by it.

#include <cstdint>

namespace velta {

int64_t deviceInterfaceIdiom();

// True on a tablet: screens lay out more columns and present popovers.
bool isPad();

}  // namespace velta
