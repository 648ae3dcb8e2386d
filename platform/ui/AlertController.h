#pragma once
// An alert (a card in the middle) or an action sheet (a list at the
// bottom, its cancel action apart) with a title, a message, text fields
// (alerts only) and actions. Present it like any screen: it shows over
// full screen, cross-dissolving. A tap on an enabled action dismisses the
// alert and then runs the action's handler; a tap outside an action sheet
// counts as its cancel action. Actions with an enabledWhen rule are
// re-enabled from the fields' texts after every edit.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/AlertAction.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"

namespace ui {

enum class AlertControllerStyle { ActionSheet, Alert };

class AlertController : public ViewController {
public:
    static std::shared_ptr<AlertController> make(std::string title, std::string message,
                                                 AlertControllerStyle style = AlertControllerStyle::Alert);
    AlertController(std::string title, std::string message, AlertControllerStyle style);
    const char* className() const override { return "AlertController"; }

    const std::string& alertTitle() const { return title_; }
    const std::string& message() const { return message_; }
    AlertControllerStyle preferredStyle() const { return style_; }

    void addAction(const AlertActionPtr& action);
    const std::vector<AlertActionPtr>& actions() const { return actions_; }
    AlertActionPtr preferredAction() const { return preferred_; }
    void setPreferredAction(const AlertActionPtr& action) { preferred_ = action; }
    // Alerts only; `configure` sets the new field up (placeholder, secure entry ...).
    void addTextField(const std::function<void(TextField&)>& configure = {});
    const std::vector<TextFieldPtr>& textFields() const { return fields_; }
    std::vector<std::string> texts() const;

    // The button of an action (after the view loaded).
    ButtonPtr buttonFor(const AlertAction& action) const;

protected:
    void loadView() override;
    void viewDidAppear(bool animated) override;

private:
    void tapped(const AlertActionPtr& action);
    void refreshEnabled();
    ButtonPtr makeButton(const AlertActionPtr& action);
    void layOutAlert(View& root);
    void layOutSheet(View& root);

    std::string title_, message_;
    AlertControllerStyle style_;
    std::vector<AlertActionPtr> actions_;
    AlertActionPtr preferred_;
    std::vector<TextFieldPtr> fields_;
    std::vector<std::pair<AlertActionPtr, ButtonPtr>> buttons_;
    bool acted_ = false;
};

}  // namespace ui
