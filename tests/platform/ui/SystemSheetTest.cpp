/*
 * Checks the share sheet and the web page controller against the system services they talk to,
 * without leaving the test process. The fixture empties the shared sheet list and event record and
 * installs a launcher that only notes its last argument. Each test presents a controller, advances
 * time until it is up, answers or closes it, and then compares what the service and the completion
 * handler saw.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/system/Application.h"
#include "platform/system/EventRecorder.h"
#include "platform/system/ShareSheet.h"
#include "platform/system/UrlLauncher.h"
#include "platform/ui/ActivityViewController.h"
#include "platform/ui/WebViewController.h"
#include "tests/platform/ui/ControlTestSupport.h"

namespace {

class SystemSheetTest : public controltest::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        sys::ShareSheet::shared().reset();
        sys::EventRecorder::shared().clear();
        // The launcher captures this fixture, which is why TearDown() has to replace it before the
        // fixture is destroyed. It starts nothing, returns true and needs at least one argument,
        // since it reads the last.
        sys::UrlLauncher::setLauncher([this](const std::vector<std::string>& argv) {
            launched.push_back(argv.back());
            return true;
        });
    }
    void TearDown() override {
        sys::UrlLauncher::setLauncher(nullptr);
        sys::ShareSheet::shared().reset();
        ScreenTest::TearDown();
    }
    std::vector<std::string> launched;
};

TEST_F(SystemSheetTest, ActivitySheetHandsItsItemsToTheSystemAndReportsTheAnswer) {
    auto sheet = std::make_shared<ui::ActivityViewController>(
        std::vector<sys::ShareItem>{{"Made with Velta", nullptr, ""}, {"", nullptr, "https://example.org/a"}});
    sheet->excludedActivityTypes = {"com.example.print"};
    // The handler notes whether the sheet is still presented when it is called. An answer without
    // "(still shown)" proves that the sheet was gone first.
    std::vector<std::string> answers;
    sheet->completionWithItemsHandler = [&](const std::string& type, bool completed) {
        answers.push_back(type + (completed ? " done" : " cancelled") +
                          (screen->presentedViewController() ? " (still shown)" : ""));
    };
    screen->present(sheet, true);
    ui->advance(1);
    auto open = sys::ShareSheet::shared().openSheets();
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0].id, sheet->sheetId());
    ASSERT_EQ(open[0].items.size(), 2u);
    EXPECT_EQ(open[0].items[1].url, "https://example.org/a");
    EXPECT_EQ(open[0].excludedActivityTypes, sheet->excludedActivityTypes);

    // Plays the system's part: it completes the open sheet with an activity type, which must reach
    // the handler unchanged.
    ASSERT_TRUE(sys::ShareSheet::shared().answerNext(true, "com.example.save"));
    ui->advance(1);
    EXPECT_EQ(answers, (std::vector<std::string>{"com.example.save done"}));
    EXPECT_EQ(screen->presentedViewController(), nullptr);
}

TEST_F(SystemSheetTest, CancelOnTheSheetAnswersItAsCancelled) {
    auto sheet = std::make_shared<ui::ActivityViewController>(std::vector<sys::ShareItem>{{"hello", nullptr, ""}});
    std::vector<std::string> answers;
    sheet->completionWithItemsHandler = [&](const std::string& type, bool completed) {
        // The brackets make an empty type visible: cancelling gives "[] cancelled".
        answers.push_back("[" + type + "]" + (completed ? " done" : " cancelled"));
    };
    screen->present(sheet, true);
    ui->advance(1);
    ui->tap(ui->findByTitle("Cancel"));
    ui->advance(1);
    EXPECT_EQ(answers, (std::vector<std::string>{"[] cancelled"}));
    // Cancelling inside the app must also withdraw the sheet from the system's list, or it would
    // stay open there.
    EXPECT_TRUE(sys::ShareSheet::shared().openSheets().empty());
}

TEST_F(SystemSheetTest, WebPageAsksTheSystemToOpenItsAddressOnceAndCloses) {
    auto page = std::make_shared<ui::WebViewController>("https://example.org/terms", "Terms");
    screen->present(page, true);
    ui->advance(1);
    // Opening is confirmed through the event loop, so the test runs the loop until the result is
    // there, with 5 as the limit.
    ASSERT_TRUE(loop().runUntil([&] { return page->opened().has_value(); }, 5));
    EXPECT_EQ(sys::EventRecorder::shared().eventsOfKind("openURL").size(), 1u);
    EXPECT_TRUE(ui->findByAccessibilityValue("https://example.org/terms"));
    ui->tap(ui->findByTitle("Done"));
    ui->advance(1);
    EXPECT_EQ(screen->presentedViewController(), nullptr);
    // The count is taken again after closing, to show that Done does not open the address a second
    // time. It is exact because SetUp() cleared the record.
    EXPECT_EQ(sys::EventRecorder::shared().eventsOfKind("openURL").size(), 1u);
}

}  // namespace
