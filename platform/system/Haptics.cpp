/*
 * Turns each haptic request into a "haptic" event whose "type" tells the kinds apart, with the
 * enum's number as "style" or "feedback".
 */
#include "platform/system/Haptics.h"

#include "platform/system/EventRecorder.h"

namespace sys {

void Haptics::selectionChanged() { EventRecorder::shared().record("haptic", {{"type", "selection"}}); }

void Haptics::impact(ImpactStyle style) {
    EventRecorder::shared().record("haptic", {{"type", "impact"}, {"style", int(style)}});
}

void Haptics::notification(NotificationFeedback type) {
    EventRecorder::shared().record("haptic", {{"type", "notification"}, {"feedback", int(type)}});
}

}  // namespace sys
