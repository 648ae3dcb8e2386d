#pragma once
// The extra cell at the end of an editor's tool strip: it is not one of the
// editor's tools, and choosing it opens the tool-order editor for the
// editor's menu type. Strips draw it like a tool from item().

#include <cstdint>
#include <memory>

#include "model/EditFeatures.h"
#include "platform/ui/ViewController.h"

namespace velta {

class ManageOrderEntry {
public:
    static constexpr const char* kTitle = "Manage";
    static constexpr const char* kImage = "ManageOrder";

    // What the strip shows for the entry (never stored in a menu).
    static const std::shared_ptr<EditFeatures>& item();
    // Opens the tool-order editor for `menu` from `editor`.
    static void open(uint64_t menu, ui::ViewController& editor);
};

}  // namespace velta
