/*
 * Drives text fields and text views with simulated taps and typing, and checks delegate vetoes,
 * control events, keyboard notifications, drawing, typing attributes, the accessory bar and
 * malformed input. Small helpers log or count what they are told, and many tests compare a whole
 * log with an exact list, so that a missing, extra or misplaced call fails. Some logs are cleared
 * midway so that a later check covers only the later steps.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/NotificationNames.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Window.h"
#include "tests/platform/ui/ControlTestSupport.h"

using foundation::Rect;
using graphics::Color;
using graphics::TextRange;
using ui::TextField;
using ui::TextView;
namespace names = foundation::notifications;

namespace {

// Keeps the keyboard notifications: "show h" / "hide h" with the frame height.
struct KeyboardLog {
    // Both lists grow together in note(), so frames[i] is the end frame that came with entries[i].
    std::vector<std::string> entries;
    std::vector<Rect> frames;
    foundation::ObserverToken show, hide;
    KeyboardLog() {
        auto& nc = foundation::NotificationCenter::defaultCenter();
        // The handlers capture this, so the log must stay at the same address for as long as they
        // are registered.
        show = nc.addObserver(names::kKeyboardWillShow, [this](auto& n) { note("show", n); });
        hide = nc.addObserver(names::kKeyboardWillHide, [this](auto& n) { note("hide", n); });
    }
    void note(const char* what, const foundation::Notification& n) {
        entries.push_back(what);
        const Rect* frame = n.value<Rect>(names::kKeyboardFrameEndKey);
        // A notification without a frame adds an empty Rect, which keeps the two lists the same
        // length.
        frames.push_back(frame ? *frame : Rect{});
    }
};

// Vetoes digits, answers return as told, and notes what it was asked.
class FieldDelegate : public ui::TextFieldDelegate {
public:
    std::vector<std::string> calls;
    bool allowReturn = true;
    bool shouldChangeCharactersInRange(TextField& f, TextRange r, const std::string& s) override {
        // Logged before the verdict, so refused changes appear too. The entry gives location,
        // length, replacement and the text before the change: typing 7 after "ab" gives "change
        // 2,0 '7' of 'ab'".
        calls.push_back("change " + std::to_string(r.location) + "," + std::to_string(r.length) + " '" + s + "' of '" +
                        f.text() + "'");
        // A digit anywhere refuses the whole replacement, so "a1b" does not get its letters in
        // either.
        return s.find_first_of("0123456789") == std::string::npos;
    }
    bool textFieldShouldReturn(TextField&) override { calls.push_back("return"); return allowReturn; }
    void textFieldDidBeginEditing(TextField&) override { calls.push_back("begin"); }
    void textFieldDidEndEditing(TextField&) override { calls.push_back("end"); }
};

class ViewDelegate : public ui::TextViewDelegate {
public:
    int changes = 0;
    bool shouldChangeTextInRange(TextView&, TextRange, const std::string& s) override { return s != "!"; }
    void textViewDidChange(TextView&) override { ++changes; }
};

class TextInputTest : public controltest::ScreenTest {
protected:
    std::vector<std::string> events;  // outlives the fields that write to it
};

TEST_F(TextInputTest, FieldTakesTypingVettedByItsDelegateAndShowsTheKeyboard) {
    KeyboardLog keyboard;
    auto field = add(std::make_shared<TextField>(Rect{20, 100, 300, 40}));
    auto delegate = std::make_shared<FieldDelegate>();
    field->setDelegate(delegate);
    field->addTarget(ui::AllEditingEvents, [&](ui::Control&, ui::ControlEvent e) {
        // One handler receives the whole group of editing events; whatever is not one of the three
        // named here is logged as "didEnd".
        events.push_back(e == ui::EditingDidBegin ? "didBegin" : e == ui::EditingChanged ? "changed"
                         : e == ui::EditingDidEndOnExit ? "endOnExit" : "didEnd");
    });

    ui->typeText("ignored");  // nothing is the first responder yet
    ui->tap(field);
    ASSERT_TRUE(field->isFirstResponder());
    ASSERT_EQ(keyboard.entries, (std::vector<std::string>{"show"}));
    // The frame is in screen terms, 390 wide and 844 high: the keyboard spans the full width and
    // its lower edge lies on the bottom of the screen.
    EXPECT_EQ(keyboard.frames[0], (Rect{0, 844 - ui::Window::keyboardHeight, 390, ui::Window::keyboardHeight}));

    ui->typeText("a1b");  // one insertion, vetoed as a whole
    ui->typeText("ab");
    ui->typeText("7");
    // A backspace is offered to the delegate like any other change, as an empty replacement for
    // the character before the caret: range 1,1 of "ab", which leaves "a".
    ui->typeText("\b");
    EXPECT_EQ(field->text(), "a");
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"begin", "change 0,0 'a1b' of ''", "change 0,0 'ab' of ''",
                                                         "change 2,0 '7' of 'ab'", "change 1,1 '' of 'ab'"}));
    delegate->calls.clear();
    ui->typeText("\n");
    delegate->allowReturn = false;
    ui->typeText("\n");
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"return", "return"}));
    // Two "changed" come from "ab" and the backspace, as vetoed insertions send none. Both returns
    // asked the delegate, but only the allowed one sent "endOnExit". No "didEnd" is there yet:
    // return alone has not ended the editing.
    EXPECT_EQ(events, (std::vector<std::string>{"didBegin", "changed", "changed", "endOnExit"}));

    field->resignFirstResponder();
    ui->settle();
    EXPECT_EQ(keyboard.entries, (std::vector<std::string>{"show", "hide"}));
    // Once hidden, the keyboard has its top at 844, the bottom edge of the screen, so none of it
    // is left in view.
    EXPECT_EQ(keyboard.frames[1].minY(), 844);
    EXPECT_EQ(events.back(), "didEnd");
    EXPECT_FALSE(ui->window()->isKeyboardShown());
}

TEST_F(TextInputTest, MovingBetweenInputsKeepsTheKeyboardUp) {
    KeyboardLog keyboard;
    auto first = add(std::make_shared<TextField>(Rect{20, 100, 300, 40}));
    auto second = add(std::make_shared<TextField>(Rect{20, 200, 300, 40}));
    ui->tap(first);
    ui->tap(second);
    EXPECT_TRUE(second->isFirstResponder());
    EXPECT_FALSE(first->isEditing());
    // Handing over from one field to the other sends neither a "hide" nor a second "show"; the log
    // still holds the first entry alone.
    EXPECT_EQ(keyboard.entries, (std::vector<std::string>{"show"}));
    EXPECT_TRUE(ui::Keyboard::endEditing(*root()));
    EXPECT_EQ(keyboard.entries, (std::vector<std::string>{"show", "hide"}));
    // The return value tells whether there was any editing to end. The call above ended it, so
    // this one finds nothing.
    EXPECT_FALSE(ui::Keyboard::endEditing(*root()));
}

TEST_F(TextInputTest, DisabledOrVetoedFieldDoesNotBeginEditing) {
    struct NoBegin : ui::TextFieldDelegate {
        bool textFieldShouldBeginEditing(TextField&) override { return false; }
    };
    auto field = add(std::make_shared<TextField>(Rect{20, 100, 300, 40}));
    auto veto = std::make_shared<NoBegin>();
    field->setDelegate(veto);
    ui->tap(field);
    EXPECT_FALSE(field->isFirstResponder());
    // Removes the veto first, so that the disabled state is the only reason left for the next tap
    // to be refused.
    field->setDelegate({});
    field->setEnabled(false);
    ui->tap(field);
    EXPECT_FALSE(field->isFirstResponder());
    // The closing tap is the control: the same field at the same place does begin editing once
    // nothing forbids it.
    field->setEnabled(true);
    ui->tap(field);
    EXPECT_TRUE(field->isFirstResponder());
}

TEST_F(TextInputTest, FieldDrawsPlaceholderTextOrBulletsInsideItsSideViews) {
    auto field = add(std::make_shared<TextField>(Rect{0, 0, 300, 40}));
    field->setBackgroundColor(Color::whiteColor());
    auto pad = std::make_shared<ui::View>(Rect{0, 0, 50, 40});
    pad->setBackgroundColor(Color::rgba(0, 1, 0));
    field->setLeftView(pad);
    field->setLeftViewMode(ui::TextFieldViewMode::Always);
    field->setFont(graphics::Font::boldSystemFont(30));
    field->setTextColor(Color::rgba(1, 0, 0));
    field->setPlaceholderColor(Color::rgba(0, 0, 1));
    field->setPlaceholder("MMM");
    ui->settle();
    EXPECT_EQ(field->textRect(), (Rect{50, 0, 250, 40}));
    // Takes a new screenshot on each call and counts the pixels of the field's 300 by 40 area that
    // are close to the colour. Background, side view, placeholder and text each have a colour of
    // their own, so a count picks out one of them. The second value is the leftmost matching
    // column, or 1000 if nothing matched.
    auto inkOf = [&](Color c) {
        auto shot = ui->screenshot();
        int n = 0, left = 1000;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 300; ++x)
                if (controltest::near(shot->colorAt(x, y), c, 0.15)) { ++n; left = std::min(left, x); }
        return std::pair{n, left};
    };
    auto [placeholderInk, placeholderLeft] = inkOf(Color::rgba(0, 0, 1));
    // Has to hold for the next check to mean anything: with no ink at all, the leftmost column
    // would stay at 1000 and pass it.
    EXPECT_GT(placeholderInk, 50);
    EXPECT_GE(placeholderLeft, 50);
    field->setText("MMM");
    EXPECT_EQ(inkOf(Color::rgba(0, 0, 1)).first, 0);
    int plainInk = inkOf(Color::rgba(1, 0, 0)).first;
    field->setSecureTextEntry(true);
    int bulletInk = inkOf(Color::rgba(1, 0, 0)).first;
    EXPECT_GT(bulletInk, 20);
    EXPECT_LT(bulletInk, plainInk / 2);  // three dots hold far less ink than three Ms
    // Secure entry changes only what is drawn; the field still returns the real characters.
    EXPECT_EQ(field->text(), "MMM");
}

TEST_F(TextInputTest, TextViewTypesInItsTypingAttributesAtTheCaret) {
    auto view = add(std::make_shared<TextView>(Rect{0, 100, 390, 200}));
    auto delegate = std::make_shared<ViewDelegate>();
    view->setDelegate(delegate);
    const Color red = Color::rgba(1, 0, 0), blue = Color::rgba(0, 0, 1);
    view->setAttributedText(graphics::AttributedString("Hello", graphics::TextAttributes(graphics::Font::systemFont(20), red)));
    // Setting the text also sets the typing attributes, here to the red of its characters.
    EXPECT_EQ(view->typingAttributes().color, red);
    ui->tap(view);
    ASSERT_TRUE(view->isFirstResponder());

    view->setSelectedRange({5, 0});
    graphics::TextAttributes typing(graphics::Font::boldSystemFont(24), blue);
    // Must come after the caret is placed, because moving the caret takes the typing attributes
    // from the character before it and would replace these.
    view->setTypingAttributes(typing);
    ui->typeText(" World!");  // one piece with "!" is allowed; only a lone "!" is vetoed
    ui->typeText("!");
    EXPECT_EQ(view->text(), "Hello World!");
    EXPECT_EQ(view->attributedText().attributesAt(0).color, red);
    // Index 5 is the typed space and index 6 the "W", so this reads a character that came from
    // typing, while index 0 belongs to the original text.
    EXPECT_EQ(view->attributedText().attributesAt(6), typing);
    EXPECT_EQ(delegate->changes, 1);

    view->setSelectedRange({2, 0});  // the typing attributes follow the character before the caret
    EXPECT_EQ(view->typingAttributes().color, red);
    ui->typeText("X");
    EXPECT_EQ(view->text(), "HeXllo World!");
    EXPECT_EQ(view->attributedText().attributesAt(2).color, red);
    EXPECT_EQ(view->selectedRange(), (TextRange{3, 0}));
    // One call, two deletions: the caret at 3 removes the "X", then the "e". With " World!" and
    // "X" before them, that brings the delegate's count to 4.
    ui->typeText("\b\b");
    EXPECT_EQ(view->text(), "Hllo World!");
    EXPECT_EQ(delegate->changes, 4);

    view->setSelectedRange({0, 4});  // a selection is replaced as a whole
    // The four selected characters are "Hllo", so one "Y" takes their place and the rest stays.
    ui->typeText("Y");
    EXPECT_EQ(view->text(), "Y World!");
}

TEST_F(TextInputTest, AccessoryBarRidesOnTheKeyboardWhileTheTextViewEdits) {
    KeyboardLog keyboard;
    auto view = add(std::make_shared<TextView>(Rect{0, 100, 390, 200}));
    auto bar = std::make_shared<ui::View>(Rect{0, 0, 390, 44});
    view->setInputAccessoryView(bar);
    ui->tap(view);
    ASSERT_EQ(keyboard.entries.size(), 1u);
    double keyboardTop = keyboard.frames[0].minY();
    // The test never adds the bar to a view; beginning to edit is what puts it into the window.
    EXPECT_EQ(bar->window(), ui->window().get());
    // The bar's lower edge meets the top of the keyboard: it starts its own height of 44 above
    // keyboardTop.
    EXPECT_EQ(bar->frame(), (Rect{0, keyboardTop - 44, 390, 44}));
    EXPECT_EQ(ui::Keyboard::shared().accessoryBar(), bar);
    view->resignFirstResponder();
    // Ending the edit takes the bar out of the view tree again, not merely out of sight.
    EXPECT_EQ(bar->superview(), nullptr);
    EXPECT_EQ(keyboard.entries.back(), "hide");
}

// Typed bytes that are not well-formed UTF-8 (a stray continuation byte, a
// cut sequence, an overlong form, a surrogate) change nothing and are never
// offered to the delegate; the text stays valid for the caret to walk.
TEST_F(TextInputTest, MalformedTypingIsRefusedByFieldsAndTextViews) {
    // Two entries start with good letters, "ab" and "x", and so show that a string is refused
    // whole and not just from its first bad byte. The last one has the form of a four-byte
    // sequence but lies beyond U+10FFFF, the highest code point.
    const char* const malformed[] = {"\x80", "ab\xc3", "\xc0\xaf", "\xed\xa0\x80", "\xff", "x\xf4\x90\x80\x80"};
    auto field = add(std::make_shared<TextField>(Rect{20, 100, 300, 40}));
    auto fieldDelegate = std::make_shared<FieldDelegate>();
    field->setDelegate(fieldDelegate);
    auto view = add(std::make_shared<TextView>(Rect{0, 200, 390, 200}));
    auto viewDelegate = std::make_shared<ViewDelegate>();
    view->setDelegate(viewDelegate);

    ui->tap(field);
    ui->typeText("é");
    ui->tap(view);
    ui->typeText("é");
    // Drops what typing the valid "é" logged, so that the loop sees only what the malformed
    // strings cause.
    fieldDelegate->calls.clear();
    viewDelegate->changes = 0;
    for (const char* bytes : malformed) {
        SCOPED_TRACE(testing::PrintToString(std::string(bytes)));
        ui->tap(field);
        ui->typeText(bytes);
        EXPECT_EQ(field->text(), "é");
        // Each pass moves the focus from one input to the other, which may log "begin" and "end",
        // so only entries that start with "change" count as failures.
        for (const auto& call : fieldDelegate->calls) EXPECT_FALSE(call.starts_with("change")) << call;
        ui->tap(view);
        ui->typeText(bytes);
        EXPECT_EQ(view->text(), "é");
        EXPECT_EQ(viewDelegate->changes, 0);
    }
    // One delete takes the whole character.
    view->setSelectedRange({2, 0});
    // Ranges count bytes here: "é" takes two in UTF-8, so location 2 is its end. Removing a single
    // byte would leave a lone lead byte in the text.
    ui->typeText("\b");
    EXPECT_EQ(view->text(), "");
    ui->tap(field);
    ui->typeText("\b");
    EXPECT_EQ(field->text(), "");
}

}  // namespace
