#pragma once
// The one place that plays haptic feedback. Types: 0 selection; 1, 2, 3
// light, medium and heavy impacts; 4, 5, 6 success, warning and error
// notifications. Any other type (negative ones included) plays nothing.

#include <cstdint>

#include "platform/system/Haptics.h"

namespace velta {

class HapticHelper {
public:
    static void generateFeedback(int32_t type);
    static void generateSelectionFeedback();
    static void generateImpactFeedback(sys::ImpactStyle style);
    static void generateNotificationFeedback(sys::NotificationFeedback type);
};

}  // namespace velta
