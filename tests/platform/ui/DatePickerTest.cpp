/*
 * Checks the calendar arithmetic beneath a date picker, then the picker itself: stepping its
 * columns, clamping to limits and tapping its buttons. Expected dates are built by at() in the
 * same offset, kOffset, that picker() sets on the control, so the two agree on where a day or an
 * hour begins. The fixture counts ValueChanged events, which come from steps and button taps but
 * not from setDate.
 */
#include "platform/ui/DatePicker.h"

#include <gtest/gtest.h>

#include "platform/ui/CalendarDate.h"
#include "tests/platform/ui/ControlTestSupport.h"

using foundation::Date;
using ui::CalendarDate;
using ui::DatePicker;
using ui::DatePickerField;

namespace {

constexpr int kOffset = 3600;  // UTC+1

Date at(int y, int mo, int d, int h, int mi, double s = 0) { return CalendarDate{y, mo, d, h, mi, s}.toDate(kOffset); }

class DatePickerTest : public controltest::ScreenTest {
protected:
    std::shared_ptr<DatePicker> picker() {
        auto p = add(std::make_shared<DatePicker>());
        p->setTimeZoneOffset(kOffset);
        p->addTarget(ui::ValueChanged, [this](ui::Control&, ui::ControlEvent) { ++changes; });
        return p;
    }
    int changes = 0;
};

TEST(CalendarDateTest, FieldsRoundTripAcrossLeapDaysAndOffsets) {
    struct Case {
        CalendarDate c;
        // Monday counts as 1: 1 January 2001 was a Monday, and 29 February 2024, a Thursday, gives
        // 4.
        int weekday;
    } cases[] = {
        {{2001, 1, 1, 0, 0, 0}, 1},       {{2024, 2, 29, 23, 59, 30}, 4}, {{1969, 12, 31, 12, 0, 0}, 3},
        {{2100, 3, 1, 6, 7, 0}, 1},       {{2000, 2, 29, 0, 0, 0}, 2},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.c.year);
        for (int offset : {0, kOffset, -5 * 3600}) {
            EXPECT_EQ(CalendarDate::from(k.c.toDate(offset), offset), k.c);
        }
        EXPECT_EQ(k.c.weekday(), k.weekday);
    }
    // Dates count seconds from midnight UTC on 1 January 2001, so that instant is zero.
    EXPECT_EQ((CalendarDate{2001, 1, 1, 0, 0, 0}.toDate(0).timeIntervalSinceReferenceDate), 0);
    // A century year is a leap year only when 400 divides it: 2000 is, 2100 is not.
    EXPECT_EQ(CalendarDate::daysInMonth(2100, 2), 28);
    EXPECT_EQ(CalendarDate::daysInMonth(2000, 2), 29);
}

TEST_F(DatePickerTest, ColumnsStepAndWrapLikeWheelsOnTheMinuteInterval) {
    auto p = picker();
    p->setMinuteInterval(15);
    p->setDate(at(2024, 2, 28, 23, 52, 10));
    // 52 minutes shows as the quarter hour below it, so the first step goes from 45 round to 00,
    // leaving the hour at 23.
    EXPECT_EQ(p->text(DatePickerField::Minute), "45");
    struct Step {
        DatePickerField field;
        int delta;
        Date want;
    } steps[] = {
        {DatePickerField::Minute, 1, at(2024, 2, 28, 23, 0)},   // wraps within the hour, no seconds
        {DatePickerField::Minute, -1, at(2024, 2, 28, 23, 45)},
        {DatePickerField::Hour, 1, at(2024, 2, 28, 0, 45)},     // wraps within the day
        {DatePickerField::Day, 1, at(2024, 2, 29, 0, 45)},      // a whole day on
        {DatePickerField::Day, 1, at(2024, 3, 1, 0, 45)},
    };
    for (const Step& s : steps) {
        p->step(s.field, s.delta);
        EXPECT_EQ(p->date(), s.want) << CalendarDate::from(p->date(), kOffset).day;
    }
    // Five steps, five events; the setDate before them added none.
    EXPECT_EQ(changes, 5);
    EXPECT_EQ(p->text(DatePickerField::Day), "Fri 1 Mar");

    p->setMode(ui::DatePickerMode::Date);
    p->setDate(at(2024, 1, 31, 10, 0));
    p->step(DatePickerField::Month, 1);  // 31 January + a month: the last of February
    EXPECT_EQ(p->date(), at(2024, 2, 29, 10, 0));
    p->step(DatePickerField::Year, 1);
    EXPECT_EQ(p->date(), at(2025, 2, 28, 10, 0));
    // In Date mode the day column turns within its month, 28 back to 1, whereas in the mode used
    // above a day step carried 29 February over to 1 March.
    p->step(DatePickerField::Day, 1);  // wraps within the month
    EXPECT_EQ(p->date(), at(2025, 2, 1, 10, 0));
    p->setMinuteInterval(7);  // not a divisor of 60: ignored
    EXPECT_EQ(p->minuteInterval(), 15);
}

TEST_F(DatePickerTest, DatesStayWithinTheLimitsOnTheInterval) {
    auto p = picker();
    p->setMinuteInterval(5);
    p->setMinimumDate(at(2024, 5, 10, 9, 2, 30));
    p->setMaximumDate(at(2024, 5, 12, 18, 58));
    p->setDate(at(2024, 5, 1, 0, 0));
    EXPECT_EQ(p->date(), at(2024, 5, 10, 9, 5));  // the first interval at or after the minimum
    p->setDate(at(2024, 6, 1, 0, 0));
    // The maximum rounds down, 18:58 to 18:55, while the minimum rounds up, 9:02:30 to 9:05, so
    // both results lie inside the limits.
    EXPECT_EQ(p->date(), at(2024, 5, 12, 18, 55));
    p->step(DatePickerField::Day, 1);
    EXPECT_EQ(p->date(), at(2024, 5, 12, 18, 55));
    p->setDate(at(2024, 5, 10, 10, 0));
    p->step(DatePickerField::Hour, -1);  // 9:00 is before the minimum
    EXPECT_EQ(p->date(), at(2024, 5, 10, 9, 5));
    p->setMaximumDate(at(2024, 5, 1, 0, 0));  // below the minimum: the minimum follows
    EXPECT_EQ(*p->minimumDate(), at(2024, 5, 1, 0, 0));
}

TEST_F(DatePickerTest, PlusAndMinusButtonsAreWhatAFingerTaps) {
    auto p = picker();
    p->setMode(ui::DatePickerMode::Time);
    p->setDate(at(2024, 5, 10, 9, 30));
    ui->settle();
    ui->tap(ui->findByTitle("hour +"));
    ui->tap(ui->findByTitle("minute -"));
    // 9:30 becomes 10:30, then 10:29.
    EXPECT_EQ(p->date(), at(2024, 5, 10, 10, 29));
    EXPECT_EQ(std::static_pointer_cast<ui::Label>(ui->findByTitle("hour"))->text(), "10");
    EXPECT_EQ(changes, 2);
}

}  // namespace
