/*
 * Keeps one date and shows it as a row of columns, each a + button, a label and a - button. A tap
 * reaches step, which splits the date into calendar fields at the time zone offset, changes one,
 * joins them again, clamps the result, refreshes the labels and sends ValueChanged. The setters
 * for the date and its limits share that clamping but send nothing. Columns are built at
 * construction and on a mode change; otherwise only their text is rewritten.
 */
#include "platform/ui/DatePicker.h"

#include <cmath>
#include <cstdio>

namespace ui {

using foundation::Date;
using foundation::Rect;

namespace {

const char* fieldName(DatePickerField f) {
    switch (f) {
        case DatePickerField::Year: return "year";
        case DatePickerField::Month: return "month";
        case DatePickerField::Day: return "day";
        case DatePickerField::Hour: return "hour";
        case DatePickerField::Minute: return "minute";
    }
    return "";
}

// Brings value into lo..lo + count - 1. The second "+ count" is there because % keeps the sign in
// C++: stepping back from January is wrap(0, 1, 12), where -1 % 12 is -1, then 11, so the result
// is 12.
int wrap(int value, int lo, int count) { return lo + ((value - lo) % count + count) % count; }

}  // namespace

// date_ must hold a value before the columns are built, since rebuildColumns ends by filling the
// labels from it.
DatePicker::DatePicker(Rect frame) : Control(frame), date_(Date::now()) { rebuildColumns(); }

void DatePicker::setMode(DatePickerMode mode) {
    mode_ = mode;
    rebuildColumns();
}

std::vector<DatePickerField> DatePicker::fields() const {
    switch (mode_) {
        case DatePickerMode::Time: return {DatePickerField::Hour, DatePickerField::Minute};
        case DatePickerMode::Date: return {DatePickerField::Day, DatePickerField::Month, DatePickerField::Year};
        case DatePickerMode::DateAndTime: break;
    }
    return {DatePickerField::Day, DatePickerField::Hour, DatePickerField::Minute};
}

// A date inside the limits comes back untouched; one outside becomes the nearer limit, rounded
// inwards. With a 15 minute interval a minimum of 10:07 gives 10:15 (10:00 plus one interval), and
// a maximum of 10:07 gives 10:00.
Date DatePicker::clamped(Date date) const {
    // The limits, moved onto the minute interval inside themselves.
    auto onInterval = [&](Date d, bool up) {
        // The interval is counted on the minute as shown, so the offset has to be applied before
        // rounding and taken out again after.
        CalendarDate c = CalendarDate::from(d, offset_);
        bool exact = c.second == 0 && c.minute % interval_ == 0;
        c.second = 0;
        c.minute -= c.minute % interval_;
        Date result = c.toDate(offset_);
        return up && !exact ? result.addingTimeInterval(interval_ * 60.0) : result;
    };
    if (minimum_ && date < *minimum_) return onInterval(*minimum_, true);
    if (maximum_ && date > *maximum_) return onInterval(*maximum_, false);
    return date;
}

void DatePicker::setDate(Date date) {
    // A NaN or infinite time is ignored and the current date stays.
    if (!std::isfinite(date.timeIntervalSinceReferenceDate)) return;
    date_ = clamped(date);
    refreshLabels();
}

void DatePicker::setMinimumDate(std::optional<Date> date) {
    minimum_ = date;
    // When the limits would cross, the one set last wins and drags the other along, so minimum <=
    // maximum holds before the date is clamped again.
    if (minimum_ && maximum_ && *maximum_ < *minimum_) maximum_ = minimum_;
    setDate(date_);
}

void DatePicker::setMaximumDate(std::optional<Date> date) {
    maximum_ = date;
    if (minimum_ && maximum_ && *maximum_ < *minimum_) minimum_ = maximum_;
    setDate(date_);
}

void DatePicker::setMinuteInterval(int minutes) {
    // The interval must divide 60 so that a minute wrapped past the hour lands on a multiple of it
    // again; this also keeps zero out of the % operations.
    if (minutes < 1 || minutes > 30 || 60 % minutes != 0) return;
    interval_ = minutes;
    refreshLabels();
}

void DatePicker::setTimeZoneOffset(int seconds) {
    offset_ = seconds;
    refreshLabels();
}

void DatePicker::step(DatePickerField field, int delta) {
    CalendarDate c = CalendarDate::from(date_, offset_);
    // The minute is rounded down before stepping: at an interval of 5, 10:07 becomes 10:05, and +
    // then gives 10:10.
    c.second = 0;
    c.minute -= c.minute % interval_;
    switch (field) {
        // The hour is not carried: 10:55 plus 5 minutes gives 10:00, not 11:00.
        case DatePickerField::Minute: c.minute = wrap(c.minute + delta * interval_, 0, 60); break;
        case DatePickerField::Hour: c.hour = wrap(c.hour + delta, 0, 24); break;
        case DatePickerField::Day:
            if (mode_ == DatePickerMode::DateAndTime) {
                // Going through a Date carries into the month and year, so 31 January steps to 1
                // February. The offset is the same both ways, so the time of day is kept.
                c = CalendarDate::from(c.toDate(offset_).addingTimeInterval(delta * 86400.0), offset_);
            } else {
                c.day = wrap(c.day + delta, 1, CalendarDate::daysInMonth(c.year, c.month));
            }
            break;
        case DatePickerField::Month:
            c.month = wrap(c.month + delta, 1, 12);
            // The day is cut to the length of the new month: 31 January plus one month is the last
            // day of February. The year stays the same, even from December to January.
            c.day = std::min(c.day, CalendarDate::daysInMonth(c.year, c.month));
            break;
        case DatePickerField::Year:
            c.year += delta;
            // Only 29 February is affected: 29 February 2024 plus one year becomes 28 February
            // 2025.
            c.day = std::min(c.day, CalendarDate::daysInMonth(c.year, c.month));
            break;
    }
    // Clamping may undo the step at a limit; ValueChanged is sent even then. The labels are
    // refreshed first, so listeners find them up to date.
    date_ = clamped(c.toDate(offset_));
    refreshLabels();
    sendActions(ValueChanged);
}

std::string DatePicker::text(DatePickerField field) const {
    static const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    static const char* days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    CalendarDate c = CalendarDate::from(date_, offset_);
    char buffer[32];
    switch (field) {
        case DatePickerField::Year: std::snprintf(buffer, sizeof buffer, "%d", c.year); break;
        case DatePickerField::Month: std::snprintf(buffer, sizeof buffer, "%s", months[c.month - 1]); break;
        case DatePickerField::Day:
            if (mode_ == DatePickerMode::DateAndTime)
                std::snprintf(buffer, sizeof buffer, "%s %d %s", days[c.weekday()], c.day, months[c.month - 1]);
            else std::snprintf(buffer, sizeof buffer, "%d", c.day);
            break;
        case DatePickerField::Hour: std::snprintf(buffer, sizeof buffer, "%02d", c.hour); break;
        case DatePickerField::Minute: std::snprintf(buffer, sizeof buffer, "%02d", c.minute - c.minute % interval_); break;
    }
    return buffer;
}

void DatePicker::rebuildColumns() {
    // The old views must leave the view tree before columns_ forgets them, or they would stay on
    // screen under the new ones.
    for (auto& c : columns_) {
        c.up->removeFromSuperview();
        c.down->removeFromSuperview();
        c.label->removeFromSuperview();
    }
    columns_.clear();
    for (DatePickerField field : fields()) {
        Column c{field, std::make_shared<Button>(), std::make_shared<Button>(), std::make_shared<Label>()};
        c.up->setTitle("+");
        c.down->setTitle("-");
        c.up->setAccessibilityLabel(std::string(fieldName(field)) + " +");
        c.down->setAccessibilityLabel(std::string(fieldName(field)) + " -");
        for (auto* b : {c.up.get(), c.down.get()}) {
            b->setTitleColor(graphics::Color::rgba(0, 122.0 / 255, 1));
            b->setTitleFont(graphics::Font::systemFont(28));
        }
        c.up->addTarget(TouchUpInside, [this, field](Control&, ControlEvent) { step(field, 1); });
        c.down->addTarget(TouchUpInside, [this, field](Control&, ControlEvent) { step(field, -1); });
        c.label->setTextAlignment(graphics::TextAlignment::Center);
        c.label->setFont(graphics::Font::systemFont(21));
        c.label->setAccessibilityLabel(fieldName(field));
        addSubview(c.up);
        addSubview(c.label);
        addSubview(c.down);
        columns_.push_back(std::move(c));
    }
    refreshLabels();
    setNeedsLayout();
}

void DatePicker::refreshLabels() {
    for (auto& c : columns_) c.label->setText(text(c.field));
}

void DatePicker::layoutSubviews() {
    Rect b = bounds();
    if (columns_.empty()) return;
    // Three equal rows: at 320 by 216 with two columns, each button and label is 160 wide and 72
    // high.
    double w = b.width() / double(columns_.size()), h = b.height() / 3;
    for (size_t i = 0; i < columns_.size(); ++i) {
        double x = b.minX() + double(i) * w;
        columns_[i].up->setFrame({x, b.minY(), w, h});
        columns_[i].label->setFrame({x, b.minY() + h, w, h});
        columns_[i].down->setFrame({x, b.minY() + 2 * h, w, h});
    }
}

}  // namespace ui
