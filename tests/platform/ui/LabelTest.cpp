/*
 * Checks that a text label's measuring, cutting, styling and drawing agree with one another. Most
 * tests use a label that is on no screen: they set text and limits, then hold sizeThatFits() and
 * displayedText() against each other or against a separate TextLayout. The last one adds a label
 * to a screen and finds its text by colour in a screenshot. Setters come first in each test, since
 * the sizes and the shown text follow from the current text, font, line limit and break mode.
 */
#include "platform/ui/Label.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/graphics/TextLayout.h"
#include "tests/platform/ui/ControlTestSupport.h"

using foundation::Rect;
using foundation::Size;
using graphics::Color;
using ui::Label;
using ui::LineBreakMode;

namespace {

class LabelTest : public controltest::ScreenTest {};

// The line limit test looks for this text's opening "The q" and closing "ire", so new wording has
// to keep both or change them there.
const std::string kLong = "The quick brown fox jumps over the lazy dog while the cat sleeps by the fire";

TEST_F(LabelTest, SizeToFitIsStableAndMatchesTheTextLayout) {
    for (int lines : {1, 0}) {
        SCOPED_TRACE(lines);
        // For one line the frame has no width to hold the text back; with unlimited lines the
        // width of 150 is the bound it must wrap within.
        Label label(Rect{0, 0, lines == 0 ? 150.0 : 0.0, 0});
        label.setNumberOfLines(lines);
        label.setText(kLong);
        label.sizeToFit();
        Size first = label.bounds().size;
        // Fits again from the size the first call left: rounding must not make the label creep or
        // wrap anew.
        label.sizeToFit();
        EXPECT_EQ(label.bounds().size, first);
        EXPECT_EQ(label.displayedText(first.width).text(), kLong);  // nothing cut at the size it asked for
        // The height of 1e4 leaves room for all the lines, so only the width shapes this
        // measurement.
        Size laid = graphics::TextLayout::measure(label.displayedText(first.width), {first.width, 1e4});
        EXPECT_NEAR(first.height, std::ceil(laid.height), 0.01);
        if (lines == 0) {
            EXPECT_LE(first.width, 150);
        }
    }
}

TEST_F(LabelTest, MeasuringIsMonotonicInTextLengthAndWidth) {
    Label label;
    label.setNumberOfLines(0);
    double lastWidth = 0;
    for (size_t n = 1; n <= kLong.size(); n += 7) {
        label.setText(kLong.substr(0, n));
        // Zero means no limit here, so the text is measured on one line.
        double w = label.sizeThatFits({0, 0}).width;
        EXPECT_GE(w, lastWidth) << n;
        lastWidth = w;
    }
    label.setText(kLong);
    // Starts above any real height so that the first width passes; after that a wider label may
    // not be taller.
    double lastHeight = 1e9;
    for (double width : {40.0, 80.0, 120.0, 200.0, 400.0, 1000.0}) {
        Size s = label.sizeThatFits({width, 0});
        EXPECT_LE(s.height, lastHeight) << width;
        EXPECT_LE(s.width, width);
        lastHeight = s.height;
    }
    EXPECT_EQ(label.sizeThatFits({1000, 0}).height, label.sizeThatFits({0, 0}).height);  // one line
}

TEST_F(LabelTest, LineLimitCutsTheTextAsTheBreakModeSays) {
    Label label(Rect{0, 0, 120, 100});
    label.setText(kLong);
    const std::string ellipsis = "\xE2\x80\xA6";
    struct Case {
        int lines;
        LineBreakMode mode;
        bool startsWithText, endsWithText, hasEllipsis;
    } cases[] = {
        {1, LineBreakMode::TruncatingTail, true, false, true},
        {1, LineBreakMode::TruncatingHead, false, true, true},
        {1, LineBreakMode::TruncatingMiddle, true, true, true},
        {1, LineBreakMode::Clipping, true, true, false},  // whole text, cut at the edge when drawn
        {2, LineBreakMode::TruncatingTail, true, false, true},
        {2, LineBreakMode::WordWrapping, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lines << " lines, mode " << int(c.mode));
        // One label serves all the cases, so each sets both the limit and the mode.
        label.setNumberOfLines(c.lines);
        label.setLineBreakMode(c.mode);
        auto shown = label.displayedText(120);
        const std::string& s = shown.text();
        // Searching backwards from position 0 can match only at the very start, which makes this a
        // test for a prefix.
        EXPECT_EQ(s.rfind("The q", 0) == 0, c.startsWithText) << s;
        // The length is checked first because subtracting 3 from a shorter size would wrap round.
        EXPECT_EQ(s.size() >= 4 && s.compare(s.size() - 3, 3, "ire") == 0, c.endsWithText) << s;
        EXPECT_EQ(s.find(ellipsis) != std::string::npos, c.hasEllipsis) << s;
        // One line is laid out without a width limit; given 120 it would wrap, and its width would
        // say nothing about whether the text was cut.
        graphics::TextLayout layout(shown, c.lines == 1 ? 0 : 120);
        if (c.mode != LineBreakMode::Clipping) {
            if (c.lines == 1) EXPECT_LE(layout.size().width, 120);
            else EXPECT_EQ(layout.lineCount(), c.lines);
        }
    }
    label.setNumberOfLines(0);
    EXPECT_EQ(label.displayedText(120).text(), kLong);
}

TEST_F(LabelTest, AttributedTextKeepsItsRunsAndTakesWholeTextChanges) {
    graphics::AttributedString text("red blue");
    // Ranges are start and length: 0 to 2 is "red" and 4 to 7 is "blue". The space between keeps
    // its own attributes, hence three runs.
    text.setColor({0, 3}, Color::rgba(1, 0, 0));
    text.setColor({4, 4}, Color::rgba(0, 0, 1));
    Label label;
    label.setAttributedText(text);
    EXPECT_EQ(label.text(), "red blue");
    EXPECT_EQ(label.title(), "red blue");
    ASSERT_EQ(label.attributedText()->runs().size(), 3u);
    // A new font reaches every run but must leave the colours: position 5 lies in "blue".
    label.setFont(graphics::Font::systemFont(30));
    for (auto& run : label.attributedText()->runs()) EXPECT_EQ(run.attributes.font.pointSize(), 30);
    EXPECT_EQ(label.attributedText()->attributesAt(5).color, Color::rgba(0, 0, 1));
    label.setText("plain");
    EXPECT_FALSE(label.attributedText());
    EXPECT_EQ(label.text(), "plain");
}

TEST_F(LabelTest, DrawsItsTextCentredVerticallyInItsColourAndAlignment) {
    auto label = add(std::make_shared<Label>(Rect{0, 0, 300, 100}));
    label->setBackgroundColor(Color::whiteColor());
    label->setText("MMMM");
    label->setFont(graphics::Font::boldSystemFont(40));
    label->setTextColor(Color::rgba(1, 0, 0));
    // Takes a new screenshot on each call and returns the box around the reddish pixels. If none
    // are found the width comes out negative, which the first check after it catches.
    auto redColumns = [&](int y0, int y1) {
        auto shot = ui->screenshot();
        double minX = 1e9, maxX = -1, minY = 1e9, maxY = -1;
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < 300; ++x)
                if (controltest::near(shot->colorAt(x, y), Color::rgba(1, 0, 0), 0.15)) {
                    minX = std::min(minX, double(x)); maxX = std::max(maxX, double(x));
                    minY = std::min(minY, double(y)); maxY = std::max(maxY, double(y));
                }
        return Rect{minX, minY, maxX - minX, maxY - minY};
    };
    Rect left = redColumns(0, 100);
    ASSERT_GT(left.width(), 20);
    EXPECT_LT(left.minX(), 10);
    EXPECT_NEAR(left.midY(), 50, 8);  // centred vertically (cap height sits about the middle)
    label->setTextAlignment(graphics::TextAlignment::Right);
    Rect right = redColumns(0, 100);
    EXPECT_GT(right.maxX(), 290);
    EXPECT_NEAR(right.width(), left.width(), 1);
}

}  // namespace
