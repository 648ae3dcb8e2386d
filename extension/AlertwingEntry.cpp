// The plug-in's entry point: the system asks it for the principal object.

#include "extension/NotificationService.h"

extern "C" __attribute__((visibility("default"))) notifications::NotificationServiceExtension*
NotificationServiceExtensionCreate() {
    return new alertwing::NotificationService();
}
