/*
 * Checks how a text view finds, opens and draws the links in its attributed text. The fixture
 * prepares one text with two links and works out where a range is drawn by laying out the same
 * text itself, so that hit tests, taps and pixel counts aim at the real glyphs. What the system
 * was asked to open is read back from a shared event recorder, which setup empties before each
 * test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/graphics/TextLayout.h"
#include "platform/system/EventRecorder.h"
#include "platform/ui/TextView.h"
#include "tests/platform/ui/ControlTestSupport.h"

using foundation::Point;
using foundation::Rect;
using graphics::Color;
using graphics::TextRange;
using ui::TextView;

namespace {

const std::string kAccount = "@velta";
// Built from kAccount, which has to be defined above it, since globals in one file are initialised
// in order. The name occurs twice: once alone and once inside the caption.
const std::string kText = "Follow our page " + kAccount + " today.\nCaption: #velta Edited with " + kAccount;

// Answers as told and notes each question.
class LinkDelegate : public ui::TextViewDelegate {
public:
    bool answer = false;
    std::vector<std::string> asked;
    bool shouldInteractWithURL(TextView&, const std::string& url, TextRange range) override {
        asked.push_back(url + " " + std::to_string(range.location) + "+" + std::to_string(range.length));
        return answer;
    }
};

class TextViewLinkTest : public controltest::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        sys::EventRecorder::shared().clear();
        graphics::AttributedString text(kText, graphics::TextAttributes(graphics::Font::systemFont(18), Color::rgba(1, 0, 0)));
        // The mention that follows "Follow our page ", which is 16 characters long, so the range
        // is 16+6.
        account = *text.find(kAccount);
        // Runs from "#velta" to the end of the text, so it takes in the second mention of the
        // account: location 39, length 25, of 64 in all.
        caption = {kText.find("#velta"), kText.size() - kText.find("#velta")};
        text.setLink(account, "tag2://");
        text.setLink(caption, "tag1://");
        // Part of the account mention in bold: the link still counts as one.
        text.setFont({account.location, 3}, graphics::Font::boldSystemFont(18));
        view = add(std::make_shared<TextView>(Rect{0, 100, 390, 200}));
        // Links answer taps only while the view is not editable; otherwise a tap places the caret.
        view->setEditable(false);
        view->setAttributedText(text);
        view->setDelegate(delegate);
        ui->settle();
    }
    // Where a range of the text is drawn (bounds coordinates), from the same
    // layout the view draws: between the carets before its first and after
    // its last character, on one line.
    Rect drawnArea(TextRange range) {
        auto inset = view->textContainerInset();
        // The width leaves out the side insets so that lines break where the view breaks them. The
        // layout knows nothing of the insets, which is why they are added back to the position
        // below.
        graphics::TextLayout layout(view->attributedText(), view->bounds().width() - inset.left - inset.right);
        Rect first = layout.caretRect(range.location), last = layout.caretRect(range.end());
        // The rectangle is built from the first caret's line alone, so it would be wrong for a
        // range that wraps.
        EXPECT_EQ(first.minY(), last.minY()) << "the range should lie on one line";
        return {first.minX() + inset.left, first.minY() + inset.top, last.minX() - first.minX(), first.height()};
    }
    Rect linkArea(const std::string& url) { return drawnArea(url == "tag2://" ? account : caption); }
    Point inWindow(Point p) { return view->convertPointTo(p, nullptr); }
    std::vector<std::string> opened() {
        std::vector<std::string> urls;
        for (auto& e : sys::EventRecorder::shared().eventsOfKind("openURL")) urls.push_back(e.detail.value("url", std::string()));
        return urls;
    }

    std::shared_ptr<TextView> view;
    // Created with the fixture, hence already there when SetUp hands it to the view, and kept
    // alive by the fixture for the whole test.
    std::shared_ptr<LinkDelegate> delegate = std::make_shared<LinkDelegate>();
    TextRange account, caption;
};

TEST_F(TextViewLinkTest, HitTestFindsTheWholeLinkUnderAPointAndNothingBesideIt) {
    Rect area = linkArea("tag2://");
    // A collapsed rectangle would make its midpoint meaningless, so the test stops here rather
    // than probe with it.
    ASSERT_GT(area.width(), 10);
    auto link = view->linkAt({area.midX(), area.midY()});
    ASSERT_TRUE(link);
    EXPECT_EQ(link->url, "tag2://");
    EXPECT_EQ(link->range, account);  // across the bold and plain runs
    auto second = view->linkAt({linkArea("tag1://").midX(), linkArea("tag1://").midY()});
    ASSERT_TRUE(second);
    EXPECT_EQ(second->range, caption);
    for (Point off : {Point{2, area.midY()}, Point{area.maxX() + 25, area.midY()}, Point{380, 150}, Point{-5, -5}})
        EXPECT_FALSE(view->linkAt(off)) << off.x << "," << off.y;
}

TEST_F(TextViewLinkTest, ATapOnALinkAsksTheDelegateWhichDecidesWhetherTheSystemOpensIt) {
    Rect area = linkArea("tag2://");
    Point on = inWindow({area.midX(), area.midY()});
    ui->tap(on);
    ASSERT_EQ(delegate->asked.size(), 1u);
    EXPECT_EQ(delegate->asked[0], "tag2:// " + std::to_string(account.location) + "+" + std::to_string(account.length));
    EXPECT_TRUE(opened().empty());  // the delegate said no

    delegate->answer = true;
    Rect second = linkArea("tag1://");
    ui->tap(inWindow({second.midX(), second.midY()}));
    // Holds the second link alone, because the first tap was refused and left no event.
    EXPECT_EQ(opened(), (std::vector<std::string>{"tag1://"}));

    // Without a delegate the system is asked straight away.
    view->setDelegate({});
    ui->tap(on);
    EXPECT_EQ(opened(), (std::vector<std::string>{"tag1://", "tag2://"}));
    EXPECT_FALSE(view->isFirstResponder());
}

TEST_F(TextViewLinkTest, OnlyATapThatStaysOnOneLinkCounts) {
    // With consent given, a gesture wrongly taken for a tap would show up both in the delegate's
    // log and among the opened links.
    delegate->answer = true;
    // These rectangles hide the fixture's ranges of the same names inside this test; linkArea
    // still uses the ranges.
    Rect account = linkArea("tag2://"), caption = linkArea("tag1://");
    struct Gesture {
        const char* name;
        Point from, to;
    };
    const Gesture gestures[] = {
        {"from one link to the other", {account.midX(), account.midY()}, {caption.midX(), caption.midY()}},
        {"from plain text onto a link", {4, account.midY()}, {account.midX(), account.midY()}},
        {"from a link off the text", {account.midX(), account.midY()}, {380, 190}},
    };
    for (const auto& g : gestures) {
        SCOPED_TRACE(g.name);
        auto touch = ui->touchDown(inWindow(g.from));
        ui->touchMove(touch, inWindow(g.to));
        ui->touchUp(touch);
        ui->settle();
    }
    EXPECT_TRUE(delegate->asked.empty());
    EXPECT_TRUE(opened().empty());

    // An editable text view edits instead: the tap places the caret.
    view->setEditable(true);
    ui->tap(inWindow({account.midX(), account.midY()}));
    EXPECT_TRUE(delegate->asked.empty());
    EXPECT_TRUE(view->isFirstResponder());
    view->resignFirstResponder();
}

TEST_F(TextViewLinkTest, LinksAreDrawnInTheLinkColourTheTintUnlessSet) {
    Rect local = linkArea("tag2://");
    Rect area = view->convertRectTo(local, nullptr);
    // Starts at 5 and ends 10 short of the link, as the width is the link's left edge less 15.
    // With the link at 140 it would cover 5 to 130, which keeps link pixels out of the count.
    Rect plain = view->convertRectTo({5, local.minY(), local.minX() - 15, local.height()}, nullptr);  // "Follow our page"
    // Each call takes its own screenshot, so a colour set just before is already in the count.
    auto count = [&](const Rect& r, Color c) {
        auto shot = ui->screenshot();
        int n = 0;
        for (int y = int(r.minY()); y < int(r.maxY()); ++y)
            for (int x = int(r.minX()); x < int(r.maxX()); ++x) n += controltest::near(shot->colorAt(x, y), c, 0.12);
        return n;
    };
    const Color tint = view->tintColor(), red = Color::rgba(1, 0, 0), black = Color::black();
    EXPECT_EQ(view->linkTextColor(), tint);
    EXPECT_GT(count(area, tint), 10);
    // The linked characters themselves are set in red, so finding none shows that the link colour
    // replaces theirs instead of mixing with it.
    EXPECT_EQ(count(area, red), 0);
    EXPECT_GT(count(plain, red), 10);  // the rest keeps its own colour

    view->setLinkTextColor(black);
    EXPECT_EQ(count(area, tint), 0);
    EXPECT_GT(count(area, black), 10);
    EXPECT_GT(count(plain, red), 10);
    EXPECT_EQ(view->attributedText().attributesAt(account.location).color, red);  // the text itself is unchanged
}

}  // namespace
