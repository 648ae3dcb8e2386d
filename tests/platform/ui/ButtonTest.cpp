/*
 * Drives Button objects through touches, state changes and layout queries, and checks the events
 * they send, the title or image a state shows, and where it is laid out and drawn. Tests that need
 * touches or pixels put a button on the screen with `add`, act through `ui` and read colours back
 * from a screenshot; pure layout tests build a Button on the stack and ask for its rectangles or
 * fitting size. The ink helpers treat one snapshot pixel as one point, so they need rectangles in
 * screen coordinates.
 */
#include "platform/ui/Button.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/graphics/TextLayout.h"
#include "tests/platform/ui/ControlTestSupport.h"
#include "tests/support/TestColors.h"

using foundation::EdgeInsets;
using foundation::Point;
using foundation::Rect;
using foundation::Size;
using graphics::AttributedString;
using graphics::Color;
using graphics::Font;
using graphics::Image;
using graphics::TextAlignment;
using graphics::TextAttributes;
using ui::Button;
using ui::ControlEvent;

namespace {

using testsupport::kBlue;
using testsupport::kGreen;
using testsupport::kRed;

// Names the events a control sends, in order.
struct EventLog {
    std::vector<std::string> names;
    // `events` is a bit mask. The action captures `this`, so the log has to stay at one address
    // and outlive the last event the control sends.
    void attach(ui::Control& c, unsigned events = ui::AllEvents) {
        c.addTarget(events, [this](ui::Control&, ControlEvent e) { names.push_back(name(e)); });
    }
    // An event without a name here is logged as "other", so it breaks a sequence comparison
    // instead of going unnoticed.
    static std::string name(ControlEvent e) {
        switch (e) {
            case ui::TouchDown: return "down";
            case ui::TouchDragInside: return "dragInside";
            case ui::TouchDragOutside: return "dragOutside";
            case ui::TouchDragEnter: return "enter";
            case ui::TouchDragExit: return "exit";
            case ui::TouchUpInside: return "upInside";
            case ui::TouchUpOutside: return "upOutside";
            case ui::TouchCancel: return "cancel";
            case ui::ValueChanged: return "valueChanged";
            default: return "other";
        }
    }
};

// Inside a test, `ui` alone is the inherited driver, while `ui::` still reaches the namespace,
// because lookup of a name before `::` ignores variables.
class ButtonTest : public controltest::ScreenTest {};

// A bold heading, an empty line and a long sentence, centred as a paragraph.
AttributedString settingsTitle() {
    graphics::ParagraphStyle centred;
    centred.alignment = TextAlignment::Center;
    AttributedString title("Open Settings", TextAttributes(Font::boldSystemFont(32), kRed), centred);
    // The two newlines end the heading and leave an empty paragraph, so the text has three
    // paragraphs. Unbroken, it is wider than the 240-point buttons below.
    title.append("\n\nAccess to photos is needed to provide the main feature of application.",
                 TextAttributes(Font::systemFont(16), kRed));
    return title;
}

// The box around the pixels of a snapshot that are not white, within `area`
// (an empty rect at the origin when there are none).
Rect inkBox(const Image& shot, const Rect& area) {
    // The area grows to whole pixels and is then clipped to the image, so colorAt stays in range.
    // An area from x 10.4 to 20.2 scans columns 10 to 20.
    int x0 = std::max(0, int(area.minX())), x1 = std::min(shot.pixelWidth(), int(std::ceil(area.maxX())));
    int y0 = std::max(0, int(area.minY())), y1 = std::min(shot.pixelHeight(), int(std::ceil(area.maxY())));
    // The extremes start inverted, so the first inked pixel sets all four; maxX stays -1 when
    // there is none.
    int minX = x1, minY = y1, maxX = -1, maxY = -1;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            // The wide tolerance skips the palest edge pixels of antialiased glyphs, which would
            // stretch the box.
            if (controltest::near(shot.colorAt(x, y), Color::whiteColor(), 0.25)) continue;
            minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
        }
    if (maxX < 0) return {};
    // The maxima are inclusive, hence the + 1: ink in columns 10 to 19 is 10 wide.
    return {double(minX), double(minY), double(maxX - minX + 1), double(maxY - minY + 1)};
}

double lineHeight(const Font& font) {
    return graphics::TextLayout::measure(AttributedString("x", TextAttributes(font))).height;
}

// The default slack absorbs the difference between ink boxes, which are whole pixels, and layout
// rectangles, which can be fractional. Pass 0 when both come from layout.
void expectInside(const Rect& inner, const Rect& outer, double slack = 1.5) {
    SCOPED_TRACE(testing::Message() << "inner " << inner.minX() << "," << inner.minY() << " " << inner.width() << "x"
                                    << inner.height() << " outer " << outer.minX() << "," << outer.minY() << " "
                                    << outer.width() << "x" << outer.height());
    EXPECT_GE(inner.minX(), outer.minX() - slack);
    EXPECT_LE(inner.maxX(), outer.maxX() + slack);
    EXPECT_GE(inner.minY(), outer.minY() - slack);
    EXPECT_LE(inner.maxY(), outer.maxY() + slack);
}

// The log takes all events, so the exact comparison also shows that a plain tap sends no drag or
// cancel event.
TEST_F(ButtonTest, TapSendsDownThenUpInsideAndHighlightsOnlyWhileTouched) {
    auto button = add(std::make_shared<Button>(Rect{50, 100, 120, 44}));
    EventLog log;
    log.attach(*button);

    auto touch = ui->touchDown(ui->centerOf(button));
    EXPECT_TRUE(button->isHighlighted());
    EXPECT_TRUE(button->isTracking());
    ui->touchUp(touch);
    EXPECT_FALSE(button->isHighlighted());
    EXPECT_EQ(log.names, (std::vector<std::string>{"down", "upInside"}));
}

// The button covers y 100 to 144, so 130 is inside and 400 lies 256 points below its edge. Each
// move sends its drag event first and, if it crosses the boundary, an exit or enter right after.
// Lifting outside sends upOutside, so the tap counter stays at 0.
TEST_F(ButtonTest, DraggingFarOutsideLosesTheHighlightAndEndsOutside) {
    auto button = add(std::make_shared<Button>(Rect{50, 100, 120, 44}));
    EventLog log;
    log.attach(*button);
    int taps = 0;
    button->addTarget(ui::TouchUpInside, [&](ui::Control&, ControlEvent) { ++taps; });

    auto touch = ui->touchDown({110, 122});
    ui->touchMove(touch, {110, 130});  // still inside
    ui->touchMove(touch, {110, 400});  // far beyond the slop
    EXPECT_FALSE(button->isHighlighted());
    ui->touchMove(touch, {110, 125});  // back in
    EXPECT_TRUE(button->isHighlighted());
    ui->touchMove(touch, {110, 400});
    ui->touchUp(touch);
    EXPECT_EQ(taps, 0);
    EXPECT_EQ(log.names, (std::vector<std::string>{"down", "dragInside", "dragOutside", "exit", "dragInside",
                                                   "enter", "dragOutside", "exit", "upOutside"}));
}

// `behind` is added first and so lies under `button`, and it contains the tapped centre (110,
// 122). Added the other way round, it would cover `button` and take both taps.
TEST_F(ButtonTest, DisabledButtonIgnoresTapsAndLetsThemThroughToWhatIsBehind) {
    auto behind = add(std::make_shared<Button>(Rect{0, 80, 300, 100}));
    auto button = add(std::make_shared<Button>(Rect{50, 100, 120, 44}));
    int behindTaps = 0, taps = 0;
    behind->addTarget(ui::TouchUpInside, [&](ui::Control&, ControlEvent) { ++behindTaps; });
    button->addTarget(ui::TouchUpInside, [&](ui::Control&, ControlEvent) { ++taps; });

    button->setEnabled(false);
    ui->tap(ui->centerOf(button));
    EXPECT_EQ(taps, 0);
    EXPECT_EQ(behindTaps, 1);
    button->setEnabled(true);
    ui->tap(ui->centerOf(button));
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(behindTaps, 1);
}

TEST_F(ButtonTest, ActionsCanBeRemovedEvenWhileTheyAreBeingSent) {
    auto button = add(std::make_shared<Button>(Rect{50, 100, 120, 44}));
    std::vector<std::string> calls;
    // Declared ahead of the first action, which captures it by reference; it gets its real id when
    // the second action is added, before any tap.
    ui::Control::TargetId second = 0;
    auto first = button->addTarget(ui::TouchUpInside, [&](ui::Control& c, ControlEvent) {
        calls.push_back("first");
        c.removeTarget(second);  // the later action must not run any more
    });
    second = button->addTarget(ui::TouchUpInside, [&](ui::Control&, ControlEvent) { calls.push_back("second"); });
    ui->tap(button);
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
    button->removeTarget(first);
    ui->tap(button);
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_EQ(button->allControlEvents(), 0u);
}

TEST_F(ButtonTest, TitlesFollowTheStateWithSelectedAndNormalFallbacks) {
    Button button(Rect{0, 0, 100, 40});
    button.setTitle("Normal");
    button.setTitle("Pressed", ui::StateHighlighted);
    button.setTitle("On", ui::StateSelected);
    button.setTitle("Off", ui::StateDisabled);
    // Selected plus highlighted has no title of its own and falls back to the selected one, "On".
    // Selected plus disabled falls back to "Normal", not to "On" or "Off".
    struct Case {
        bool selected, highlighted, enabled;
        const char* want;
    } cases[] = {
        {false, false, true, "Normal"}, {false, true, true, "Pressed"}, {true, false, true, "On"},
        {true, true, true, "On"},       {false, false, false, "Off"},  {true, false, false, "Normal"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.want);
        button.setEnabled(c.enabled);
        button.setSelected(c.selected);
        button.setHighlighted(c.highlighted);
        EXPECT_EQ(button.title(), c.want);
    }
    graphics::AttributedString attributed("Fancy");
    button.setAttributedTitle(attributed, ui::StateNormal);
    button.setEnabled(true);
    button.setSelected(false);
    button.setHighlighted(false);
    EXPECT_EQ(button.title(), "Fancy");  // an attributed title wins over the plain one
}

TEST_F(ButtonTest, SnapshotShowsTheBackgroundOfTheStateAndTheImageInsideTheInsets) {
    auto button = add(std::make_shared<Button>(Rect{0, 0, 100, 40}));
    // The images are only 10 by 10, so red at (15, 20) below also shows that a background fills
    // the bounds instead of keeping its own size.
    button->setBackgroundImage(Image::filled(10, 10, kRed));
    button->setBackgroundImage(Image::filled(10, 10, kBlue), ui::StateHighlighted);
    button->setImage(Image::filled(10, 10, kGreen));
    button->setContentHorizontalAlignment(ui::ContentHorizontalAlignment::Left);
    // Insets run top, left, bottom, right. Left alignment puts the image at x = 20, and centring
    // gives y = (40 - 10) / 2 = 15.
    button->setContentEdgeInsets({0, 20, 0, 0});

    auto shot = ui->screenshot();
    controltest::expectColor(*shot, 5, 5, kRed);
    controltest::expectColor(*shot, 24, 20, kGreen);  // the image sits 20 points in
    controltest::expectColor(*shot, 15, 20, kRed);
    EXPECT_EQ(button->imageRect(), (Rect{20, 15, 10, 10}));

    auto touch = ui->touchDown({50, 20});
    shot = ui->screenshot();
    controltest::expectColor(*shot, 5, 5, kBlue);
    ui->touchUp(touch);
    shot = ui->screenshot();
    controltest::expectColor(*shot, 5, 5, kRed);
}

// A template image draws its alpha in the tint: the opaque red column turns
// the tint colour, the half-transparent one half the tint over the white
// screen, the clear one shows the screen; the same pixels unmarked stay red.
TEST_F(ButtonTest, TemplateImageIsDrawnAsItsAlphaInTheTintColour) {
    // The image is exactly as large as each button, so its 10-pixel columns land on the same
    // points and x = 5, 15 and 25 sample their middles.
    auto pixels = Image::create(30, 10);
    // Colours are stored already multiplied by alpha, so red at half alpha is 0x80800000 and not
    // 0x80ff0000.
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 30; ++x)
            pixels->row(y)[x] = x < 10 ? 0xffff0000u : x < 20 ? 0x80800000u : 0u;  // red, red at half alpha, clear
    pixels->markDirty();
    auto marked = pixels->withTemplateRendering();
    ASSERT_TRUE(marked);
    EXPECT_TRUE(marked->isTemplate());
    EXPECT_FALSE(pixels->isTemplate());

    auto tinted = add(std::make_shared<Button>(Rect{0, 0, 30, 10}));
    tinted->setImage(marked);
    tinted->setTintColor(kGreen);
    auto plain = add(std::make_shared<Button>(Rect{0, 20, 30, 10}));
    plain->setImage(pixels);
    plain->setTintColor(kGreen);

    auto shot = ui->screenshot();
    // Alpha 0x80 is 128/255, so the white screen adds 127/255 to red and blue, while green is full
    // in both layers.
    const Color halfGreen = Color::rgba(127.0 / 255, 1, 127.0 / 255);
    struct Case { int x, y; Color want; };
    for (const Case& c : {Case{5, 5, kGreen}, Case{15, 5, halfGreen}, Case{25, 5, Color::whiteColor()},
                          Case{5, 25, kRed}, Case{25, 25, Color::whiteColor()}})
        controltest::expectColor(*shot, c.x, c.y, c.want, 4.0 / 255);

    tinted->setTintColor(kBlue);
    shot = ui->screenshot();
    controltest::expectColor(*shot, 5, 5, kBlue);
}

TEST_F(ButtonTest, TitleIsDrawnInTheColourOfItsState) {
    auto button = add(std::make_shared<Button>(Rect{0, 0, 200, 60}));
    button->setBackgroundColor(Color::whiteColor());
    button->setTitle("WWWWWW");
    button->setTitleFont(graphics::Font::boldSystemFont(30));
    button->setTitleColor(kRed);
    button->setTitleColor(kBlue, ui::StateSelected);
    // Takes a new screenshot on each call, because the state changes between calls. The button
    // sits at the screen's origin, so titleRect needs no conversion here.
    auto count = [&](Color want) {
        auto shot = ui->screenshot();
        Rect t = button->titleRect();
        int n = 0;
        for (int y = int(t.minY()); y < int(t.maxY()); ++y)
            for (int x = int(t.minX()); x < int(t.maxX()); ++x) n += controltest::near(shot->colorAt(x, y), want, 0.1);
        return n;
    };
    EXPECT_GT(count(kRed), 50);
    EXPECT_EQ(count(kBlue), 0);
    button->setSelected(true);
    EXPECT_GT(count(kBlue), 50);
    EXPECT_EQ(count(kRed), 0);
    Rect t = button->titleRect();
    EXPECT_NEAR(t.midX(), 100, 1);  // centred
    EXPECT_NEAR(t.midY(), 30, 1);
}

TEST_F(ButtonTest, LongTitleWrapsWithinTheContentUnlessItKeepsToOneLine) {
    Button button(Rect{0, 0, 240, 300});
    button.setContentEdgeInsets({10, 12, 10, 12});
    AttributedString title = settingsTitle();
    button.setAttributedTitle(title);
    // A limit of 0 means none, so only the explicit line breaks count.
    Size unwrapped = graphics::TextLayout::measure(title, {0, 0});

    EXPECT_EQ(button.titleNumberOfLines(), 1);
    EXPECT_EQ(button.titleRect().size, unwrapped);  // one unbroken line per paragraph, as before
    EXPECT_GT(unwrapped.width, 240);

    button.setTitleNumberOfLines(0);
    Rect wrapped = button.titleRect();
    // The insets leave x 12 to 240 - 12 = 228. Top and bottom insets are equal, so the title stays
    // centred on 300 / 2 = 150.
    EXPECT_GE(wrapped.minX(), 12);
    EXPECT_LE(wrapped.maxX(), 228);
    EXPECT_GT(wrapped.height(), unwrapped.height);
    EXPECT_NEAR(wrapped.midY(), 150, 0.5);

    // Two lines: the heading and the empty line after it.
    button.setTitleNumberOfLines(2);
    AttributedString heading("Open Settings\n", TextAttributes(Font::boldSystemFont(32), kRed));
    EXPECT_NEAR(button.titleRect().height(), graphics::TextLayout::measure(heading).height, 0.5);

    // A limit of 1 does not cut the title to its first line: the size again covers all three
    // paragraphs, each unbroken.
    button.setTitleNumberOfLines(1);
    EXPECT_EQ(button.titleRect().size, unwrapped);
}

TEST_F(ButtonTest, WrappedTitleIsDrawnInsideItsRectAndLinesBeyondTheLimitAreLeftOut) {
    auto button = add(std::make_shared<Button>(Rect{30, 100, 240, 300}));
    button->setBackgroundColor(Color::whiteColor());
    button->setAttributedTitle(settingsTitle());
    button->setTitleNumberOfLines(0);
    // Snapshots are in screen coordinates, hence the conversion. The button's background is white,
    // so the title is its only ink.
    Rect area = button->convertRectTo(button->bounds(), nullptr);
    Rect all = button->convertRectTo(button->titleRect(), nullptr);
    Rect ink = inkBox(*ui->screenshot(), area);
    expectInside(ink, all);
    EXPECT_GT(ink.maxY(), all.maxY() - 30);  // the last line is there

    button->setTitleNumberOfLines(2);
    Rect two = button->convertRectTo(button->titleRect(), nullptr);
    // If the two heights were close, the ink check below would pass even with every line still
    // drawn.
    ASSERT_LT(two.height(), all.height() - 30);
    ink = inkBox(*ui->screenshot(), area);
    EXPECT_GT(ink.height(), 10);
    expectInside(ink, two);
}

TEST_F(ButtonTest, SizeThatFitsWrapsAtTheGivenWidthAndTheButtonDrawsTheSameLines) {
    Button button;
    button.setContentEdgeInsets({8, 10, 8, 10});
    button.setTitleFont(Font::systemFont(18));
    button.setTitle("Allow access to all photos so the editor can open them");
    Size oneLine = button.sizeThatFits({0, 0});
    EXPECT_EQ(button.sizeThatFits({200, 0}), oneLine);  // one line ignores the width

    button.setTitleNumberOfLines(0);
    Size narrow = button.sizeThatFits({200, 0}), wide = button.sizeThatFits({400, 0});
    EXPECT_LE(narrow.width, 200);
    EXPECT_GT(narrow.height, oneLine.height);
    EXPECT_LT(wide.height, narrow.height);
    EXPECT_EQ(button.sizeThatFits({0, 0}), oneLine);  // no width to wrap at

    // Sized as it asked, it lays the title out in the same lines.
    button.setFrame({{0, 0}, narrow});
    EXPECT_NEAR(button.titleRect().height(), narrow.height - 16, 1);
    expectInside(button.titleRect(), button.bounds(), 0);
}

TEST_F(ButtonTest, WrapWidthLeavesRoomForTheImageAndTheInsets) {
    Button button(Rect{0, 0, 260, 200});
    button.setImage(Image::filled(40, 40, kGreen));
    button.setTitleEdgeInsets({0, 8, 0, 0});
    button.setTitle("A title long enough to need several lines in this button");
    button.setTitleNumberOfLines(0);
    // The image takes 40 points and the title's inset 8, so at most 212 of the 260 points are left
    // to wrap in.
    Rect image = button.imageRect(), title = button.titleRect();
    EXPECT_GE(title.minX(), image.maxX() + 8);
    EXPECT_LE(title.maxX(), 260);
    EXPECT_GT(title.height(), lineHeight(button.titleFont()));
}

TEST_F(ButtonTest, WrappedLinesSitAsThePlainAlignmentOrTheAttributedParagraphSays) {
    auto button = add(std::make_shared<Button>(Rect{20, 100, 280, 200}));
    button->setBackgroundColor(Color::whiteColor());
    button->setTitleColor(kRed);
    button->setTitleFont(Font::systemFont(20));
    button->setTitleNumberOfLines(0);
    // A paragraph that wraps, then a short one.
    const std::string text = "Several words that fill the first line and then wrap onto more\nTail";
    button->setTitle(text);
    graphics::ParagraphStyle rightAligned;
    rightAligned.alignment = TextAlignment::Right;
    struct Case {
        const char* name;
        TextAlignment plain;
        bool attributedRight;  // an attributed title aligned right instead of the plain one
        double want;           // where the short last line sits: 0 left, 0.5 centre, 1 right
    } cases[] = {
        {"default", TextAlignment::Center, false, 0.5},
        {"left", TextAlignment::Left, false, 0},
        {"right", TextAlignment::Right, false, 1},
        {"attributed keeps its own", TextAlignment::Left, true, 1},
    };
    EXPECT_EQ(button->titleTextAlignment(), TextAlignment::Center);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        button->setTitleTextAlignment(c.plain);
        AttributedString attributed(text, TextAttributes(Font::systemFont(20), kRed), rightAligned);
        // nullopt removes the attributed title so that the plain one shows. The last row sets the
        // plain alignment to left yet expects right, because the attributed paragraph wins.
        button->setAttributedTitle(c.attributedRight ? std::optional(attributed) : std::nullopt);
        Rect title = button->convertRectTo(button->titleRect(), nullptr);
        auto shot = ui->screenshot();
        Rect whole = inkBox(*shot, {title.minX() - 2, title.minY() - 2, title.width() + 4, title.height() + 4});
        double line = lineHeight(Font::systemFont(20));
        // A strip over the last line only, trimmed by 3 points at top and bottom to keep out ink
        // from the line above. With a line height of 24 and a title ending at y = 200 it covers
        // 179 to 197.
        Rect last = inkBox(*shot, {title.minX() - 2, title.maxY() - line + 3, title.width() + 4, line - 6});
        ASSERT_GT(last.width(), 0);
        // Ink taller than 2.5 lines needs at least three, so the first paragraph did wrap. The
        // last line must also be short, or the division below has too little room to tell
        // alignments apart.
        ASSERT_GT(whole.height(), 2.5 * line);  // it wrapped
        ASSERT_LT(last.width(), whole.width() * 0.5);
        // The last line's left edge as a share of the room it can move in. If all ink starts at 30
        // and is 200 wide, and the last line starts at 110 and is 40 wide, this is (110 - 30) /
        // 160 = 0.5, centred.
        double at = (last.midX() - whole.minX() - last.width() / 2) / (whole.width() - last.width());
        EXPECT_NEAR(at, c.want, 0.08);
    }
}

}  // namespace
