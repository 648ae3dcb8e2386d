/*
 * Presents alerts and action sheets on a test screen and works them by taps and typed text. Each
 * action gets a handler that notes its name, so a test can compare which ones ran, in what order,
 * and whether the alert had already left. Time moves only through the test's advance calls, which
 * let the presenting and leaving animations end.
 */
#include "platform/ui/AlertController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/platform/ui/ControlTestSupport.h"

using ui::AlertAction;
using ui::AlertActionStyle;
using ui::AlertController;

namespace {

class AlertTest : public controltest::ScreenTest {
protected:
    // One second on the clock lets the alert finish appearing before a test taps it.
    void present(const std::shared_ptr<AlertController>& alert) {
        screen->present(alert, true);
        ui->advance(1);
    }
    std::vector<std::string> handled;
    // Adds a mark when the alert is still presented at the time of the call. Comparing with the
    // bare name therefore also proves that the handler ran after the alert had gone.
    AlertAction::Handler note(std::string name) {
        return [this, name](AlertAction&) {
            handled.push_back(name + (screen->presentedViewController() ? " (still shown)" : ""));
        };
    }
};

TEST_F(AlertTest, ActionsEnabledByTextRunAfterTheAlertHasGone) {
    auto alert = AlertController::make("Rename", "Give the project a name");
    alert->addTextField([](ui::TextField& f) { f.setPlaceholder("Name"); });
    auto save = AlertAction::make("Save", AlertActionStyle::Default, note("save"));
    // The condition receives the texts of the alert's fields. Index 0 exists because one field was
    // added above.
    save->enabledWhen = [](const std::vector<std::string>& texts) { return !texts[0].empty(); };
    alert->addAction(AlertAction::make("Cancel", AlertActionStyle::Cancel, note("cancel")));
    alert->addAction(save);
    present(alert);

    // The field has the focus without a tap, and so the typing below reaches it.
    ASSERT_TRUE(alert->textFields()[0]->isFirstResponder());
    auto button = ui->findByTitle("Save");
    ASSERT_TRUE(button);
    EXPECT_FALSE(save->isEnabled());
    // A tap on the disabled button must neither run the handler nor dismiss the alert.
    ui->tap(button);
    ui->advance(1);
    EXPECT_TRUE(handled.empty());
    EXPECT_EQ(screen->presentedViewController(), alert);

    ui->typeText("Trip");
    EXPECT_TRUE(save->isEnabled());
    // Four backspaces remove the four letters of "Trip", and the action is disabled again.
    ui->typeText("\b\b\b\b");
    EXPECT_FALSE(save->isEnabled());
    ui->typeText("Beach");
    ui->tap(ui->findByTitle("Save"));
    ui->tap(ui->findByTitle("Cancel"));  // a second tap while leaving does nothing
    ui->advance(1);
    EXPECT_EQ(handled, (std::vector<std::string>{"save"}));
    EXPECT_EQ(screen->presentedViewController(), nullptr);
    // The typed text stays readable after the alert has left, which is when handlers need it.
    EXPECT_EQ(alert->texts(), (std::vector<std::string>{"Beach"}));
}

TEST_F(AlertTest, TwoActionsSitSideBySideWithCancelOnTheLeft) {
    auto alert = AlertController::make("Delete?", "");
    // Added before Cancel, so the left place of Cancel must come from its style and not from the
    // order of adding.
    alert->addAction(AlertAction::make("Delete", AlertActionStyle::Destructive, note("delete")));
    alert->addAction(AlertAction::make("Cancel", AlertActionStyle::Cancel, note("cancel")));
    present(alert);
    auto del = ui->findByTitle("Delete"), cancel = ui->findByTitle("Cancel");
    ASSERT_TRUE(del && cancel);
    EXPECT_LT(ui->centerOf(cancel).x, ui->centerOf(del).x);
    EXPECT_NEAR(ui->centerOf(cancel).y, ui->centerOf(del).y, 0.5);
    ui->tap(ui->centerOf(del));
    ui->advance(1);
    EXPECT_EQ(handled, (std::vector<std::string>{"delete"}));
}

TEST_F(AlertTest, ActionSheetListsActionsAboveCancelAndATapOutsideCancels) {
    auto sheet = AlertController::make("", "Choose", ui::AlertControllerStyle::ActionSheet);
    sheet->addAction(AlertAction::make("Camera", AlertActionStyle::Default, note("camera")));
    // Added between the two others, yet it must end up below both, while Camera and Library keep
    // their order.
    sheet->addAction(AlertAction::make("Cancel", AlertActionStyle::Cancel, note("cancel")));
    sheet->addAction(AlertAction::make("Library", AlertActionStyle::Default, note("library")));
    sheet->addTextField();  // action sheets have no fields
    present(sheet);
    EXPECT_TRUE(sheet->textFields().empty());
    double camera = ui->centerOf(ui->findByTitle("Camera")).y, library = ui->centerOf(ui->findByTitle("Library")).y,
           cancel = ui->centerOf(ui->findByTitle("Cancel")).y;
    EXPECT_LT(camera, library);
    EXPECT_LT(library, cancel);
    EXPECT_GT(cancel, 700);
    // This point lies well above the sheet's buttons. The tap counts as choosing Cancel, so its
    // handler runs.
    ui->tap(foundation::Point{195, 100});
    ui->advance(1);
    EXPECT_EQ(handled, (std::vector<std::string>{"cancel"}));
}

}  // namespace
