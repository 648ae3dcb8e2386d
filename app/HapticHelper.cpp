/*
 * Maps a numeric feedback type to one of three system haptic calls: selection, impact or
 * notification. Callers may also use the three typed methods directly, which skip the version and
 * range checks made here.
 */
#include "app/HapticHelper.h"

#include "platform/foundation/Device.h"

namespace velta {

void HapticHelper::generateFeedback(int32_t type) {
    // The unsigned cast lets one comparison refuse both ends: -1 becomes 4294967295, which is
    // above 6.
    if (!foundation::Device::systemVersionAtLeast("10") || static_cast<uint32_t>(type) > 6) return;
    switch (type) {
    case 0: generateSelectionFeedback(); break;
    case 1: generateImpactFeedback(sys::ImpactStyle::Light); break;
    case 2: generateImpactFeedback(sys::ImpactStyle::Medium); break;
    case 3: generateImpactFeedback(sys::ImpactStyle::Heavy); break;
    case 4: generateNotificationFeedback(sys::NotificationFeedback::Success); break;
    case 5: generateNotificationFeedback(sys::NotificationFeedback::Warning); break;
    // Only 6 gets here.
    default: generateNotificationFeedback(sys::NotificationFeedback::Error); break;
    }
}

void HapticHelper::generateSelectionFeedback() { sys::Haptics::selectionChanged(); }
void HapticHelper::generateImpactFeedback(sys::ImpactStyle style) { sys::Haptics::impact(style); }
void HapticHelper::generateNotificationFeedback(sys::NotificationFeedback type) { sys::Haptics::notification(type); }

}  // namespace velta
