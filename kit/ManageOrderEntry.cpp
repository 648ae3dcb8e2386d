/*
 * Supplies the strip's extra cell, built on first use and then shared by all callers, and forwards
 * its opening to MenuOrderViewController.
 */
#include "kit/ManageOrderEntry.h"

#include "kit/MenuOrderViewController.h"

namespace velta {

const std::shared_ptr<EditFeatures>& ManageOrderEntry::item() {
    static const auto entry = EditFeatures::editFeatureWithTitle(kTitle, kImage, 0);
    return entry;
}

void ManageOrderEntry::open(uint64_t menu, ui::ViewController& editor) {
    MenuOrderViewController::openForMenu(menu, editor);
}

}  // namespace velta
