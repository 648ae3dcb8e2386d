#pragma once
// A date and time picker without wheels: a column per field (day, hour,
// minute; or day, month, year; or hour, minute) with a label and + / -
// buttons. Stepping a field wraps within the next larger one (minutes
// within the hour, hours within the day, days within the month) as the
// platform's wheels do; the day column of the date-and-time mode moves
// whole days. Minutes move by minuteInterval (a divisor of 60) and a
// picked date has its minute on that interval and no seconds. Dates stay
// within the minimum and maximum (rounded onto the interval), and every
// change made through the columns sends ValueChanged.

#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Date.h"
#include "platform/ui/Button.h"
#include "platform/ui/CalendarDate.h"
#include "platform/ui/Control.h"
#include "platform/ui/Label.h"

namespace ui {

enum class DatePickerMode { Time, Date, DateAndTime };
enum class DatePickerField { Year, Month, Day, Hour, Minute };

class DatePicker : public Control {
public:
    explicit DatePicker(foundation::Rect frame = {0, 0, 320, 216});
    const char* className() const override { return "DatePicker"; }

    DatePickerMode mode() const { return mode_; }
    void setMode(DatePickerMode mode);
    foundation::Date date() const { return date_; }
    // Clamped to the minimum and maximum; sends nothing.
    void setDate(foundation::Date date);
    const std::optional<foundation::Date>& minimumDate() const { return minimum_; }
    void setMinimumDate(std::optional<foundation::Date> date);
    const std::optional<foundation::Date>& maximumDate() const { return maximum_; }
    void setMaximumDate(std::optional<foundation::Date> date);
    int minuteInterval() const { return interval_; }
    // 1..30 dividing 60; other values are ignored.
    void setMinuteInterval(int minutes);
    // Seconds east of UTC the fields are shown in (the machine's by default).
    int timeZoneOffset() const { return offset_; }
    void setTimeZoneOffset(int seconds);

    // The fields shown for the mode, left to right.
    std::vector<DatePickerField> fields() const;
    // What a finger on a column's + (delta 1) or - (delta -1) does; sends ValueChanged.
    void step(DatePickerField field, int delta);
    // The text a column shows.
    std::string text(DatePickerField field) const;

protected:
    void layoutSubviews() override;

private:
    struct Column {
        DatePickerField field;
        std::shared_ptr<Button> up, down;
        std::shared_ptr<Label> label;
    };
    foundation::Date clamped(foundation::Date date) const;
    void rebuildColumns();
    void refreshLabels();

    DatePickerMode mode_ = DatePickerMode::DateAndTime;
    foundation::Date date_;
    std::optional<foundation::Date> minimum_, maximum_;
    int interval_ = 1;
    int offset_ = CalendarDate::localOffsetSeconds();
    std::vector<Column> columns_;
};

}  // namespace ui
