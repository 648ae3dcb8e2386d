/*
 * Checks how attributed text is measured, broken into lines, aligned and searched by point. Most
 * tests build text with the helper below, then compare sizes from measure() or from a TextLayout
 * of a given width. Expectations are mostly relations, such as wider, taller or equal, since exact
 * sizes depend on the fonts at hand. The last test also registers a font while running and checks
 * that layouts on other threads pick it up.
 */
#include "platform/graphics/TextLayout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>

#include "platform/graphics/FontRegistry.h"
#include "tests/platform/graphics/FontTestFiles.h"
#include "tests/support/TempDir.h"

namespace graphics {
namespace {

using foundation::Size;
namespace fs = std::filesystem;

const std::string kSentence =
    "Tap on Photo #1 To Post on Instagram and come back again to post Photo #2 and follow same Instructions.";

AttributedString text(const std::string& s, double size = 17, ParagraphStyle paragraph = {}) {
    return AttributedString(s, TextAttributes(Font("CircularStd-Book", size)), paragraph);
}

TEST(TextLayoutTest, MeasuringIsStableAndAgreesWithLayouts) {
    AttributedString t = text(kSentence);
    Size first = TextLayout::measure(t);
    EXPECT_GT(first.width, 0);
    EXPECT_LE(first.width, TextLayout::kMeasuringBox.width);
    // Exact equality is meant: repeated measuring of the same text must not drift, or boxes fitted
    // to it would change size between calls.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(TextLayout::measure(t), first);
    TextLayout layout(t, 300);
    EXPECT_EQ(layout.size(), first);
    EXPECT_GT(layout.lineCount(), 1);
}

TEST(TextLayoutTest, LongerTextIsWiderAndNarrowerBoxesAreTaller) {
    double previous = 0;
    for (const char* s : {"H", "Hello", "Hello world", "Hello wonderful world"}) {
        double w = TextLayout::measure(text(s)).width;
        EXPECT_GT(w, previous) << s;
        previous = w;
    }
    // As the box narrows, the line count may stay the same but the height check is strict, so
    // these widths must be far enough apart to add a line at each step.
    double previousHeight = 0;
    int previousLines = 0;
    for (double width : {600.0, 300.0, 150.0, 80.0}) {
        TextLayout layout(text(kSentence), width);
        EXPECT_GE(layout.lineCount(), previousLines) << width;
        EXPECT_GT(layout.size().height, previousHeight) << width;
        EXPECT_LE(layout.size().width, width) << width;
        previousHeight = layout.size().height;
        previousLines = layout.lineCount();
    }
}

TEST(TextLayoutTest, WordsLongerThanALineBreakAndUnwrappedTextDoesNot) {
    // Sixty letters without a space leave no word boundary to break at, so staying within 100
    // points requires breaking inside the word.
    std::string word(60, 'm');
    TextLayout wrapped(text(word), 100);
    EXPECT_GT(wrapped.lineCount(), 1);
    EXPECT_LE(wrapped.size().width, 100);
    ParagraphStyle single;
    single.wraps = false;
    // With wrapping off, the width of 100 does not limit the line, and the reported size is that
    // of the full text.
    TextLayout unwrapped(text(kSentence, 17, single), 100);
    EXPECT_EQ(unwrapped.lineCount(), 1);
    EXPECT_GT(unwrapped.size().width, 300);
}

TEST(TextLayoutTest, LinesStartAfterBreaksAndWraps) {
    // "ab\n\nwordy words": an empty second line, then wrapping in a narrow box.
    const std::string s = "ab\n\nwordy words";
    // Byte offsets: "ab" is 0 and 1, the first break 2, the second break 3, "wordy" starts at 4
    // and "words" at 10. The second line is empty, yet it starts at 3, at its own break.
    TextLayout layout(text(s), 60);
    ASSERT_GE(layout.lineCount(), 4);
    EXPECT_EQ(layout.lineStart(0), 0u);
    EXPECT_EQ(layout.lineStart(1), 3u);
    EXPECT_EQ(layout.lineStart(2), 4u);
    EXPECT_EQ(layout.lineStart(3), s.find("words")) << "the wrapped line starts after the space";
    // An index outside the lines, one past the last or negative, gives the length of the text, so
    // the end of line i can be read as lineStart(i + 1), even for the last line.
    EXPECT_EQ(layout.lineStart(layout.lineCount()), s.size());
    EXPECT_EQ(layout.lineStart(-1), s.size());
}

TEST(TextLayoutTest, LineSpacingMovesLinesApartOrTogether) {
    auto heightWith = [](double spacing) {
        ParagraphStyle p;
        p.lineSpacing = spacing;
        return TextLayout::measure(text("one\ntwo\nthree", 20, p)).height;
    };
    double normal = heightWith(0);
    EXPECT_NEAR(heightWith(6) - normal, 12, 0.01);   // two gaps between three lines
    // Negative spacing pulls the lines together by the same rule: two gaps of 5 take 10 off the
    // height.
    EXPECT_NEAR(normal - heightWith(-5), 10, 0.01);
    EXPECT_LT(heightWith(-5), normal);
}

TEST(TextLayoutTest, KerningWidensByItsAmountPerCharacter) {
    AttributedString plain = text("ABCDEFGHIJ");
    AttributedString spaced = plain;
    spaced.setKerning(spaced.fullRange(), 2.5);
    double extra = TextLayout::measure(spaced).width - TextLayout::measure(plain).width;
    // The tolerance lets the total be 22.5, which is what nine gaps give when nothing is added
    // after the last character.
    EXPECT_NEAR(extra, 25, 2.6);  // 2.5 after each of 10 characters, give or take the last one
    AttributedString tight = plain;
    tight.setKerning(tight.fullRange(), -1);
    EXPECT_LT(TextLayout::measure(tight).width, TextLayout::measure(plain).width);
}

// A text box is fitted to its text by measuring it and laying it out at
// that width: with letter spacing the text must keep its one line there
// (its last word would drop to a line outside the box otherwise).
TEST(TextLayoutTest, ASpacedTextKeepsItsLinesAtItsOwnMeasuredWidth) {
    ParagraphStyle wrapping;
    wrapping.wraps = true;
    for (double spacing : {0.0, 0.69, 1.0, 2.5, 6.0}) {
        for (const std::string& words : {std::string("Sam turns 30"), std::string("Happy Birthday!"), kSentence}) {
            AttributedString t(words, TextAttributes(Font("CircularStd-Book", 16.6)), wrapping);
            t.setKerning(t.fullRange(), spacing);
            TextLayout wide(t, 300);
            // Rounding up to a whole point gives the text at least the width it measured, so any
            // extra line would come from spacing counted differently in measuring and in breaking.
            TextLayout fitted(t, std::ceil(wide.size().width));
            EXPECT_EQ(fitted.lineCount(), wide.lineCount()) << '"' << words << "\" at spacing " << spacing;
            EXPECT_EQ(fitted.size().height, wide.size().height) << '"' << words << "\" at spacing " << spacing;
        }
    }
}

TEST(TextLayoutTest, AlignmentPlacesLinesWithinTheWidth) {
    struct Case {
        TextAlignment alignment;
        double expectedFraction;  // of the free space to the left of the line
    } cases[] = {{TextAlignment::Left, 0}, {TextAlignment::Center, 0.5}, {TextAlignment::Right, 1}};
    // Unwrapped text must be aligned too, which needs the given width even though that width does
    // not break its lines.
    for (bool wraps : {true, false}) {
        for (const Case& c : cases) {
            ParagraphStyle p;
            p.alignment = c.alignment;
            p.wraps = wraps;
            TextLayout layout(text("Hi there", 20, p), 300);
            // Whatever the line leaves of the 300 points is the free space: none of it goes to the
            // left for Left, half for Center and the whole for Right.
            double free = 300 - layout.size().width;
            EXPECT_NEAR(layout.bounds().origin.x, free * c.expectedFraction, 0.5)
                << int(c.alignment) << " wraps " << wraps;
        }
    }
}

TEST(TextLayoutTest, SizeGrowsWithTheFontAndMixedFontsTakeTheTallest) {
    Size small = TextLayout::measure(text("Hello", 10));
    Size large = TextLayout::measure(text("Hello", 40));
    EXPECT_NEAR(large.width / small.width, 4, 0.1);
    EXPECT_NEAR(large.height / small.height, 4, 0.1);
    AttributedString mixed = text("Hello", 10);
    // One character at 40 is enough to make the line as high as if the whole word were set at that
    // size.
    mixed.setFont({0, 1}, Font("CircularStd-Book", 40));
    EXPECT_NEAR(TextLayout::measure(mixed).height, large.height, 0.5);
}

TEST(TextLayoutTest, UnknownFontMeasuresLikeTheSystemFont) {
    AttributedString unknown("Hello world", TextAttributes(Font("NoSuchFont-Measure", 22)));
    AttributedString system("Hello world", TextAttributes(Font::systemFont(22)));
    Size size = TextLayout::measure(unknown);
    // This check keeps the comparison below from passing with two empty sizes.
    EXPECT_GT(size.width, 50);
    EXPECT_EQ(size, TextLayout::measure(system));
}

TEST(TextLayoutTest, FittingFontSizeIsTheLargestThatFits) {
    Size box{200, 60};
    for (const std::string& s : {std::string("Short"), kSentence}) {
        AttributedString t = text(s, 12);
        double size = TextLayout::fittingFontSize(t, box, 4, 200);
        // The text is set at 12, so scaling by size / 12 turns it into text at the size found; a
        // result of 24 would scale by 2.
        Size fitted = TextLayout::measure(t.withFontSizesScaled(size / 12), box);
        EXPECT_LE(fitted.width, box.width) << s;
        EXPECT_LE(fitted.height, box.height) << s;
        // Half a point more must already overflow in one direction, so the result lies less than
        // half a point under the true limit.
        Size bigger = TextLayout::measure(t.withFontSizesScaled((size + 0.5) / 12), box);
        EXPECT_TRUE(bigger.width > box.width || bigger.height > box.height) << s << " at " << size;
    }
    EXPECT_GT(TextLayout::fittingFontSize(text("Short", 12), box, 4, 200),
              TextLayout::fittingFontSize(text(kSentence, 12), box, 4, 200));
    // The bounds win at both ends. A short text in a very tall box stops at the upper limit of 30,
    // and a long one in a 5 x 5 box gets the lower limit of 4 although it does not fit even then.
    EXPECT_EQ(TextLayout::fittingFontSize(text("Short", 12), {200, 9999}, 4, 30), 30);
    EXPECT_EQ(TextLayout::fittingFontSize(text(kSentence, 12), {5, 5}, 4, 30), 4);
}

TEST(TextLayoutTest, PointsFindCharactersLinksAndCarets) {
    AttributedString t = text("Follow @velta and #velta today", 20);
    t.setLink(*t.find("@velta"), "tag2://");
    t.setLink(*t.find("#velta"), "tag1://");
    // A width of 0 leaves the text on one line, which centreOf() and the caret checks rely on.
    TextLayout layout(t, 0);
    // Takes the midpoint between the carets at both ends of the range, so the range has to lie on
    // a single line.
    auto centreOf = [&](TextRange r) {
        foundation::Rect a = layout.caretRect(r.location), b = layout.caretRect(r.end());
        return foundation::Point{(a.origin.x + b.origin.x) / 2, a.midY()};
    };
    EXPECT_EQ(layout.linkAt(centreOf(*t.find("@velta"))), "tag2://");
    EXPECT_EQ(layout.linkAt(centreOf(*t.find("#velta"))), "tag1://");
    EXPECT_FALSE(layout.linkAt(centreOf(*t.find("Follow"))));
    EXPECT_FALSE(layout.linkAt({layout.size().width + 20, 5}));  // beside the line
    // "Follow " takes bytes 0 to 6, so the character at 7 is the first of the link, and its centre
    // must map back to it.
    EXPECT_EQ(layout.indexAt(centreOf({7, 1})), 7u);

    // Carets run left to right along the line, and down a wrapped text.
    EXPECT_NEAR(layout.caretRect(0).origin.x, 0, 0.01);
    // The position after the last character is valid and sits at the right end of the line.
    EXPECT_NEAR(layout.caretRect(t.length()).origin.x, layout.size().width, 1);
    EXPECT_LT(layout.caretRect(3).origin.x, layout.caretRect(10).origin.x);
    TextLayout wrapped(t, 80);
    EXPECT_GT(wrapped.caretRect(t.length()).origin.y, wrapped.caretRect(0).origin.y);
    EXPECT_GT(wrapped.caretRect(0).size.height, 15);
}

TEST(TextLayoutTest, EmptyTextIsOneLineHighAndNoWidth) {
    Size size = TextLayout::measure(text("", 20));
    // Without characters there is still a line, so an empty text box keeps a usable height from
    // its font size.
    EXPECT_EQ(size.width, 0);
    EXPECT_GT(size.height, 15);
}

TEST(TextLayoutTest, AFontRegisteredOnOneThreadServesLayoutsOnOthers) {
    AttributedString t("Hello", TextAttributes(Font("VeltaTestC-Bold", 20)));
    // Measuring first matters: it makes this thread settle on a fallback for the name, which the
    // registration must then undo.
    Size before = TextLayout::measure(t);  // the fallback face, on this thread's font map
    testsupport::TempDir dir;
    fs::path file = dir / "C.ttf";
    // The file is a known font under a new name, so the right result can be measured through the
    // original name further down.
    testfonts::writeAll(file, testfonts::renamedFont(testfonts::kDejaVuBold, "DejaVuSans-Bold", "VeltaTestC-Bold"));
    std::thread([&] { ASSERT_TRUE(FontRegistry::shared().registerFile(file).ok()); }).join();

    Size after = TextLayout::measure(t);
    AttributedString same("Hello", TextAttributes(Font("DejaVuSans-Bold", 20)));
    EXPECT_NE(after, before);
    EXPECT_EQ(after, TextLayout::measure(same));
    Size elsewhere;
    // Another thread must find the font without registering it. The join comes before `elsewhere`
    // is read, because the thread writes it by reference.
    std::thread([&] { elsewhere = TextLayout::measure(t); }).join();
    EXPECT_EQ(elsewhere, after);
}

}  // namespace
}  // namespace graphics
