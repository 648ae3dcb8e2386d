/*
 * Drives a date picker sheet from opening to closing: shown from an anchor button, stepped, then
 * finished, cancelled, or refused when the anchor is not on screen. The sheet's callbacks append
 * to picked or count up cancels, so a test can read the outcome once the sheet has left. Closing
 * takes time on the driver's clock: the picked date is still undelivered right after the tap on
 * Done, and arrives once ui->advance has run.
 */
#include "platform/ui/DatePickerSheet.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Log.h"
#include "platform/ui/CalendarDate.h"
#include "tests/platform/ui/ControlTestSupport.h"

using foundation::Date;
using foundation::Rect;
using ui::DatePickerField;
using ui::DatePickerSheet;

namespace {

class DatePickerSheetTest : public controltest::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        anchor = add(std::make_shared<ui::Button>(Rect{40, 500, 200, 44}));
        // The 31 seconds matter: with a one-minute interval the first whole minute not before now
        // is 11:08, not 11:07, and the first test checks exactly that.
        now = ui::CalendarDate{2026, 12, 14, 11, 7, 31}.toDate(0);
    }
    // A sheet like a scheduler asks for: from now on, minute by minute, starting now.
    std::shared_ptr<DatePickerSheet> sheet() {
        auto s = std::make_shared<DatePickerSheet>("Schedule time");
        s->startDate = now;
        s->minimumDate = now;
        s->minuteInterval = 1;
        s->onDone = [this](Date d) { picked.push_back(d); };
        s->onCancel = [this] { ++cancels; };
        return s;
    }

    std::shared_ptr<ui::Button> anchor;
    Date now;
    std::vector<Date> picked;
    int cancels = 0;
};

TEST_F(DatePickerSheetTest, DoneHandsOverThePickedDateAfterTheSheetHasGone) {
    auto s = sheet();
    ASSERT_TRUE(s->showFrom(anchor));
    ui->advance(1);
    EXPECT_EQ(ui->topViewController(), s);
    EXPECT_EQ(s->anchorRect(), (Rect{40, 500, 200, 44}));
    EXPECT_TRUE(ui->findByTitle("Schedule time"));
    auto picker = s->picker();
    ASSERT_TRUE(picker);
    // The expected fields are read at offset 0, as now was built, so the picker must step in that
    // zone too.
    picker->setTimeZoneOffset(0);
    EXPECT_EQ(picker->mode(), ui::DatePickerMode::DateAndTime);
    EXPECT_EQ(picker->minuteInterval(), 1);
    EXPECT_EQ(picker->date(), now);  // it starts now
    // Nothing before the present: stepping back lands on the first whole minute after it.
    picker->step(DatePickerField::Minute, -1);
    EXPECT_EQ(ui::CalendarDate::from(picker->date(), 0), (ui::CalendarDate{2026, 12, 14, 11, 8, 0}));

    // From 11:08:00 the hour step gives 12:08:00 and the minute step 12:09:00.
    picker->step(DatePickerField::Hour, 1);
    picker->step(DatePickerField::Minute, 1);
    Date chosen = picker->date();
    EXPECT_EQ(ui::CalendarDate::from(chosen, 0), (ui::CalendarDate{2026, 12, 14, 12, 9, 0}));
    ui->tap(s->doneButton());
    EXPECT_TRUE(picked.empty());  // not before the sheet has gone
    ui->advance(1);
    EXPECT_EQ(picked, (std::vector<Date>{chosen}));
    EXPECT_EQ(cancels, 0);
    EXPECT_EQ(ui->topViewController(), screen);
}

TEST_F(DatePickerSheetTest, CancelOrATapOutsideChangesNothing) {
    for (bool outside : {false, true}) {
        SCOPED_TRACE(outside ? "tap outside" : "Cancel");
        auto s = sheet();
        ASSERT_TRUE(s->showFrom(anchor));
        ui->advance(1);
        s->picker()->step(DatePickerField::Day, 1);
        if (outside) ui->tap(foundation::Point{195, 100});
        else ui->tap(s->cancelButton());
        ui->tap(foundation::Point{195, 100});  // a second tap while it leaves counts for nothing
        ui->advance(1);
        EXPECT_EQ(ui->topViewController(), screen);
    }
    // One cancel for each round, added up over the loop; if the extra tap counted, the total would
    // be higher.
    EXPECT_EQ(cancels, 2);
    EXPECT_TRUE(picked.empty());
}

TEST_F(DatePickerSheetTest, AnAnchorThatIsNotShownOpensNothing) {
    std::vector<std::string> logs;
    // The sink holds logs by reference, so the previous sink has to be put back before logs goes
    // out of scope.
    auto previous = foundation::setLogSink([&](std::string_view line) { logs.emplace_back(line); });
    auto s = sheet();
    EXPECT_FALSE(s->showFrom(nullptr));
    EXPECT_FALSE(s->showFrom(std::make_shared<ui::View>(Rect{0, 0, 10, 10})));  // in no window
    ui->advance(1);
    EXPECT_EQ(ui->topViewController(), screen);
    EXPECT_FALSE(s->anchorRect());
    // One line for each refused call, the null anchor and the view in no window.
    EXPECT_EQ(logs.size(), 2u);
    foundation::setLogSink(previous);

    // A start before the minimum opens at the minimum.
    auto early = sheet();
    early->startDate = Date{now.timeIntervalSinceReferenceDate - 86400};
    ASSERT_TRUE(early->showFrom(anchor));
    ui->advance(1);
    EXPECT_GE(early->picker()->date().timeIntervalSinceReferenceDate, now.timeIntervalSinceReferenceDate);
}

}  // namespace
