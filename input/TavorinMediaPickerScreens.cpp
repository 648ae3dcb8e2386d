// How the media picker is made by name.
//
// "TavorinMediaPicker" (initial controller): a navigation controller, bar
// hidden, whose top controller is a new picker; presenters configure the
// picker and set its delegate.
// "TavorinMediaPicker"/"TavorinMediaPickerController": a picker on its own
// (single pick of any media), whose answers are logged.
// "TavorinMediaPicker"/"MultiplePicks": a picker on its own for up to three
// items of any kind, in pick order, whose answers are logged.

#include "input/PickerAnswerLog.h"
#include "input/TavorinMediaPickerController.h"
#include "platform/foundation/RunLoop.h"
#include "platform/photos/Authorization.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenFactory.h"

namespace velta {

namespace {

std::shared_ptr<TavorinMediaPickerController> standalonePicker(uint64_t maximum) {
    auto picker = std::make_shared<TavorinMediaPickerController>();
    picker->deletage = std::make_shared<PickerAnswerLog>();
    if (maximum > 0) {
        picker->maximumNoOfImages = maximum;
        picker->isForEdit = true;
    }
    // Opened on its own there is no presenter to ask for photo access first:
    // ask here, and show the library once it is granted.
    if (photos::Authorization::status() == photos::AuthorizationStatus::NotDetermined) {
        std::weak_ptr<TavorinMediaPickerController> weak = picker;
        photos::Authorization::requestAuthorization([weak](photos::AuthorizationStatus status) {
            foundation::dispatchMain([weak, status] {
                auto p = weak.lock();
                if (p && status == photos::AuthorizationStatus::Authorized && p->isViewLoaded()) p->reloadLibrary();
            });
        });
    }
    return picker;
}

VELTA_REGISTER_INITIAL_SCREEN("TavorinMediaPicker", [] {
    auto nav = std::make_shared<ui::NavigationController>(std::make_shared<TavorinMediaPickerController>());
    nav->setNavigationBarHidden(true);
    return std::static_pointer_cast<ui::ViewController>(nav);
});

ui::ScreenFactory::Registrar single("TavorinMediaPicker", "TavorinMediaPickerController",
                                    [] { return std::static_pointer_cast<ui::ViewController>(standalonePicker(0)); });
ui::ScreenFactory::Registrar multiple("TavorinMediaPicker", "MultiplePicks",
                                      [] { return std::static_pointer_cast<ui::ViewController>(standalonePicker(3)); });

}  // namespace

}  // namespace velta
