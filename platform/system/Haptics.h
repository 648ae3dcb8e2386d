#pragma once
// Haptic feedback. This system has no vibration motor to drive: each
// request is recorded (kind "haptic") so that tests can assert on it.

namespace sys {

enum class ImpactStyle { Light = 0, Medium = 1, Heavy = 2, Soft = 3, Rigid = 4 };
enum class NotificationFeedback { Success = 0, Warning = 1, Error = 2 };

class Haptics {
public:
    static void selectionChanged();
    static void impact(ImpactStyle style);
    static void notification(NotificationFeedback type);
};

}  // namespace sys
