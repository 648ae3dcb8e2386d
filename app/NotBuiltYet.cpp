/*
 * Logs who asked for which screen, then shows one fixed toast text that names neither of them.
 */
#include "app/NotBuiltYet.h"

#include "platform/foundation/Log.h"
#include "platform/ui/Toast.h"

namespace velta {

void sayNotBuiltYet(const std::string& who, const std::string& screen) {
    foundation::logLine(who + ": " + screen + " is not built yet");
    ui::Toast::show(kScreenNotAvailableText, ui::Toast::kDefaultDuration, false);
}

}  // namespace velta
