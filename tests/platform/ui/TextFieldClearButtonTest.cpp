/*
 * Checks when a text field shows its clear button and what a tap on that button does to the text,
 * the editing state and the number of change events. The tests get their fields from one fixture
 * helper, which also attaches a handler that counts EditingChanged into a shared counter.
 * Simulated taps and typing then drive each field, and the delegate used here can refuse the
 * clearing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/TextField.h"
#include "tests/platform/ui/ControlTestSupport.h"

using foundation::Rect;
using ui::TextField;
using ui::TextFieldViewMode;

namespace {

class ClearDelegate : public ui::TextFieldDelegate {
public:
    bool textFieldShouldClear(TextField& field) override {
        // Copies the text as it stands when the question comes, so a logged "hello" proves that
        // nothing had been cleared yet.
        asked.push_back(field.text());
        return allow;
    }
    bool allow = true;
    std::vector<std::string> asked;
};

class TextFieldClearButtonTest : public controltest::ScreenTest {
protected:
    std::shared_ptr<TextField> field(TextFieldViewMode mode, const std::string& text) {
        auto f = add(std::make_shared<TextField>(Rect{20, 100, 300, 40}));
        f->setClearButtonMode(mode);
        f->setText(text);
        // Attached after the initial text is set, so that text cannot enter the count, whatever
        // setText sends.
        f->addTarget(ui::EditingChanged, [this](ui::Control&, ui::ControlEvent) { ++changes; });
        ui->settle();
        return f;
    }
    bool showing(const TextField& f) { return !f.clearButton()->isHidden(); }
    // Starts at zero for each test, since the framework builds a new fixture, but it adds up
    // across the passes of a loop inside one test.
    int changes = 0;
};

TEST_F(TextFieldClearButtonTest, ShowsByItsModeOnlyWhileThereIsText) {
    struct Case { TextFieldViewMode mode; std::string text; bool idle, editing; };
    const Case cases[] = {
        {TextFieldViewMode::Never, "abc", false, false},
        {TextFieldViewMode::Always, "abc", true, true},
        {TextFieldViewMode::Always, "", false, false},
        {TextFieldViewMode::WhileEditing, "abc", false, true},
        {TextFieldViewMode::UnlessEditing, "abc", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.mode) << " '" << c.text << "'");
        auto f = field(c.mode, c.text);
        EXPECT_EQ(showing(*f), c.idle);
        ui->tap(f);
        ui->settle();
        ASSERT_TRUE(f->isEditing());
        EXPECT_EQ(showing(*f), c.editing);
        // The text makes room for the button.
        double room = c.editing ? TextField::clearButtonSize + 2 * TextField::clearButtonGap : 0;
        // The field is being edited by now, so only the editing state matters: UnlessEditing with
        // "abc" expects the full 300 although its button showed before the tap.
        EXPECT_DOUBLE_EQ(f->textRect().width(), 300 - room);
        f->resignFirstResponder();
        f->removeFromSuperview();
    }
}

TEST_F(TextFieldClearButtonTest, TapAsksTheDelegateBeforeClearing) {
    auto delegate = std::make_shared<ClearDelegate>();
    for (bool allow : {false, true}) {
        SCOPED_TRACE(allow);
        // Both passes run on the same fixture, so the count and the delegate's log have to be
        // emptied by hand.
        changes = 0;
        delegate->allow = allow;
        delegate->asked.clear();
        auto f = field(TextFieldViewMode::Always, "hello");
        f->setDelegate(delegate);
        ui->tap(f->clearButton());
        ui->settle();
        EXPECT_EQ(delegate->asked, std::vector<std::string>{"hello"});
        EXPECT_EQ(f->text(), allow ? "" : "hello");
        EXPECT_EQ(changes, allow ? 1 : 0);
        EXPECT_EQ(f->isEditing(), allow);  // clearing starts editing
        EXPECT_EQ(showing(*f), !allow);     // nothing left to clear
        f->resignFirstResponder();
        f->removeFromSuperview();
    }
}

TEST_F(TextFieldClearButtonTest, WithoutADelegateTheTextClearsAndTypingGoesOn) {
    auto f = field(TextFieldViewMode::WhileEditing, "");
    ui->tap(f);
    // Goes in as a single insertion and so adds one to the count, not three.
    ui->typeText("abc");
    ui->settle();
    ASSERT_TRUE(showing(*f));
    ui->tap(f->clearButton());
    EXPECT_EQ(f->text(), "");
    ui->typeText("x");
    EXPECT_EQ(f->text(), "x");
    EXPECT_EQ(changes, 3);  // the typing, the clear, the typing
}

}  // namespace
