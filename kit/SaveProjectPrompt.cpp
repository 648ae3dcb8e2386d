/*
 * Turns the two callbacks into sheet actions that hold the editor weakly and check that it still
 * exists before calling back; both callbacks must be set, as they are called without a test.
 */
#include "kit/SaveProjectPrompt.h"

#include "app/BottomAction.h"
#include "kit/BottomAlertViewController.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/ViewController.h"

namespace velta {

void showSaveProjectPrompt(const std::string& title, const std::string& subtitle,
                           const std::shared_ptr<ui::ViewController>& editor, double delay,
                           std::function<void()> save, std::function<void()> discard) {
    std::weak_ptr<ui::ViewController> weak = editor;
    auto saveProject = std::make_shared<BottomAction>();
    saveProject->strTitle = "Save Project";
    saveProject->myBlock = [weak, delay, save = std::move(save)](const std::string&) {
        ui::ProgressHUD::show("Saving Project..");
        // Waiting on the run loop lets the indicator be drawn before the save occupies the main
        // thread. The timer holds its own copy of the callback, so it does not depend on the
        // sheet's action staying alive.
        foundation::RunLoop::main().after(delay, [weak, save] {
            if (weak.lock()) save();
        });
    };
    auto leave = std::make_shared<BottomAction>();
    leave->strTitle = "Discard";
    leave->myBlock = [weak, discard = std::move(discard)](const std::string&) {
        if (!weak.lock()) return;
        discard();
        ui::ProgressHUD::dismiss();
    };
    BottomAlertViewController::showAlertWithButtons({saveProject, leave}, title, subtitle, editor);
}

}  // namespace velta
