#pragma once
// A sheet for picking a date: a bar with Cancel, the title and Done over a
// date picker, rising from the bottom over a dimmed screen. It is shown
// from a view (its anchor): the controller that shows that view presents
// it, and the anchor's rectangle in window coordinates is recorded.
//
// Done dismisses the sheet and then hands the picked date to onDone;
// Cancel, or a tap on the dimmed screen, dismisses it and then calls
// onCancel. The picker starts at the start date within the minimum and
// maximum, its minutes on the minute step.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Date.h"
#include "platform/ui/Button.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/ViewController.h"

namespace ui {

class DatePickerSheet : public ViewController {
public:
    explicit DatePickerSheet(std::string title, DatePickerMode mode = DatePickerMode::DateAndTime);
    const char* className() const override { return "DatePickerSheet"; }

    const std::string& sheetTitle() const { return title_; }
    // Set before showing.
    foundation::Date startDate = foundation::Date::now();
    std::optional<foundation::Date> minimumDate, maximumDate;
    int minuteInterval = 1;
    std::function<void(foundation::Date)> onDone;
    std::function<void()> onCancel;

    // Presents the sheet from the controller whose view holds `anchor`.
    // False (and logged) when the anchor is gone or in no shown screen.
    bool showFrom(const ViewPtr& anchor, bool animated = true);
    // Where the anchor was when shown (window coordinates).
    const std::optional<foundation::Rect>& anchorRect() const { return anchorRect_; }

    // After the view loaded.
    const std::shared_ptr<DatePicker>& picker() const { return picker_; }
    const ButtonPtr& doneButton() const { return done_; }
    const ButtonPtr& cancelButton() const { return cancel_; }

protected:
    void loadView() override;

private:
    void finish(bool done);

    std::string title_;
    DatePickerMode mode_;
    std::shared_ptr<DatePicker> picker_;
    ButtonPtr done_, cancel_;
    std::optional<foundation::Rect> anchorRect_;
    bool finished_ = false;
};

}  // namespace ui
