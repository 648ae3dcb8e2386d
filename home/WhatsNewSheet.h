#pragma once
// The what's-new sheet as the home screens open it from a button (the
// store button of the more-tools screen, the store and "New" buttons of
// the second home): the button's tag is stored as the integer "UpdateNo",
// the button's badge (its last subview, when that is a label) goes, and
// "Extra"/"HomeInstructionViewController" is presented over the current
// context, animated. A button whose tag is above the stored "UpdateNo"
// wears the badge until then.

#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"

namespace velta {

class WhatsNewSheet {
public:
    static constexpr const char* kUpdateNoKey = "UpdateNo";
    static constexpr const char* kBadgeText = "1";
    // The tag of the buttons that lead to the sheet: the newest update.
    static constexpr int kLatestUpdate = 1;

    // Returns false (logged) when the sheet is not in this build; the tag
    // and the badge are handled either way.
    static bool open(ui::View& sender, ui::ViewController* from);
    // Puts the badge on `button` when its tag has not been seen yet.
    static void showBadgeIfUnseen(ui::View& button);
};

}  // namespace velta
