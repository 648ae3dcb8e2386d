// Kept drawings: a screen drawn again after views moved, faded, scaled or
// changed must show exactly what drawing it afresh shows.

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/graphics/Context.h"
#include "platform/ui/Animation.h"
#include "platform/ui/BlurView.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewRenderer.h"
#include "tests/support/AppTest.h"

using foundation::AffineTransform;
using foundation::Rect;
using graphics::Color;
using ui::View;

namespace {

// Paints a diagonal gradient and a dot in a colour it is told, and counts
// how often it was asked to draw.
class Card : public View {
public:
    using View::View;
    // Card paints itself in draw() instead of relying on a background colour, which is what lets
    // the tests count drawings.
    bool drawsContent() const override { return true; }
    void setDot(Color c) {
        dot_ = c;
        // Marks the kept drawing as out of date. Without it a later snapshot could go on showing
        // the old dot, and the cases that call setDot() would have nothing to make the card draw
        // again.
        setNeedsDisplay();
    }
    void draw(graphics::Context& ctx, const Rect& rect) override {
        // Counted on entry, so a test that reads the number before and after a snapshot learns
        // whether the kept drawing was used or the view was asked again.
        ++draws;
        // Eight upright strips side by side, from (0, 0.8, 0.5) at the left to (0.7, 0.1, 0.5) at
        // the right. On an 80 point wide card each strip is 10 points, so a new width shifts the
        // strips too.
        for (int i = 0; i < 8; ++i) {
            ctx.setFillColor(Color::rgba(0.1 * i, 0.8 - 0.1 * i, 0.5));
            ctx.fillRect({rect.minX() + i * rect.width() / 8, rect.minY(), rect.width() / 8, rect.height()});
        }
        ctx.setFillColor(dot_);
        // The dot has a fixed size and distance from the corner, so unlike the strips it does not
        // stretch when the bounds change.
        ctx.fillEllipse({rect.minX() + 6, rect.minY() + 6, 14, 14});
    }
    int draws = 0;

private:
    Color dot_ = Color::rgba(1, 1, 0);
};

// Gives equal values on every call, so views that use it have like shadows. The tests that change
// a shadow start from it and alter one field.
ui::Shadow cardShadow() {
    ui::Shadow s;
    s.opacity = 0.6;
    s.radius = 5;
    s.offset = {2, 4};
    return s;
}

// Whether two pictures hold the same pixels; reports the first difference.
testing::AssertionResult samePixels(const graphics::Image& a, const graphics::Image& b) {
    // Sizes are compared first because the loops take their limits from the first picture and use
    // them to index the second.
    if (a.pixelWidth() != b.pixelWidth() || a.pixelHeight() != b.pixelHeight())
        return testing::AssertionFailure() << "sizes differ";
    // Pixels must be equal as whole values, with no tolerance: a single level of rounding in one
    // channel counts as a difference.
    for (int y = 0; y < a.pixelHeight(); ++y)
        for (int x = 0; x < a.pixelWidth(); ++x)
            if (a.row(y)[x] != b.row(y)[x])
                return testing::AssertionFailure() << "pixel " << x << "," << y << ": " << std::hex << a.row(y)[x]
                                                   << " vs " << b.row(y)[x];
    return testing::AssertionSuccess();
}

// A sheet on a white screen holding two shadowed cards and a shadowed
// tag with only a background; the first card holds a badge with its own
// shadow.
struct Screen {
    // Builds the tree root, sheet, then card, other and tag as siblings, with the badge inside the
    // card. Cases reach the views through the members, so a fresh Screen is a known starting
    // state.
    Screen() {
        root->setBackgroundColor(Color::white(0.95));
        root->addSubview(sheet);
        card->setCornerRadius(10);
        // The card clips and casts a shadow at once. Its badge ends at y = 54 and has a shadow 4
        // points lower, at 58, so the blur runs up to the card's clipped edge at 60.
        card->setClipsToBounds(true);
        card->setShadow(cardShadow());
        other->setShadow(cardShadow());
        badge->setShadow(cardShadow());
        tag->setBackgroundColor(Color::rgba(0, 0.5, 1));
        tag->setCornerRadius(6);
        tag->setShadow(cardShadow());
        card->addSubview(badge);
        sheet->addSubview(card);
        sheet->addSubview(other);
        sheet->addSubview(tag);
    }
    // Adds up the views that count their drawings. The tag, the sheet and the root are plain views
    // and have no count.
    int draws() const { return card->draws + other->draws + badge->draws; }

    std::shared_ptr<View> root = std::make_shared<View>(Rect{0, 0, 200, 160});
    std::shared_ptr<View> sheet = std::make_shared<View>(Rect{0, 0, 200, 160});
    // Starts off the pixel grid on purpose: 20.25 points is 40.5 pixels at scale 2 and 60.75 at
    // scale 3.
    std::shared_ptr<Card> card = std::make_shared<Card>(Rect{20.25, 16.5, 80, 60});
    std::shared_ptr<Card> other = std::make_shared<Card>(Rect{110, 80, 70, 50});
    std::shared_ptr<Card> badge = std::make_shared<Card>(Rect{50, 30, 24, 24});
    std::shared_ptr<View> tag = std::make_shared<View>(Rect{20, 100, 60, 30});
};

class KeptDrawingTest : public testsupport::AppTest {};

// Moves the main run loop on by a given time, so that a snapshot taken after ui::animate() falls
// partway through the animation.
void advanceClock(double seconds) { foundation::RunLoop::main().advance(seconds); }

// One alteration to a fresh Screen, with the name that a failure is reported under.
struct Change {
    const char* name;
    std::function<void(Screen&)> apply;
};

TEST_F(KeptDrawingTest, MovedFadedAndScaledViewsMatchDrawingAfresh) {
    // Moving and fading draw nothing again; scaling draws at the new size.
    struct Case : Change {
        // True where the change must cause no call of draw() at all; where false the count is left
        // unchecked and the pictures alone decide.
        bool keepsDrawings;
    };
    // The card's centre starts at (60.25, 46.5), so the first case moves it by (17.05, 2.95)
    // points, or 34.1 by 5.9 pixels at scale 2. A kept drawing therefore has to be placed between
    // pixels exactly as a fresh one would be.
    const Case cases[] = {
        {{"card moved by a fraction of a pixel", [](Screen& s) { s.card->setCenter({77.3, 49.45}); }}, true},
        {{"sheet slid by a fraction", [](Screen& s) { s.sheet->setCenter({100, 91.37}); }}, true},
        {{"card faded", [](Screen& s) { s.card->setAlpha(0.45); }}, true},
        {{"card moved and faded",
          [](Screen& s) {
              s.card->setCenter({90.1, 60.7});
              s.card->setAlpha(0.7);
          }},
         true},
        {{"card scaled up", [](Screen& s) { s.card->setTransform(AffineTransform::scale(1.5, 1.5)); }}, false},
        {{"card scaled down and faded",
          [](Screen& s) {
              s.card->setTransform(AffineTransform::scale(0.75, 0.75));
              s.card->setAlpha(0.8);
          }},
         false},
        {{"sheet slides in an animation",
          [](Screen& s) {
              // The sheet's centre goes from 80 to 180 over one second; stopping at 0.37 leaves it
              // on the way, with everything it holds carried along.
              ui::animate(1, [&] { s.sheet->setCenter({100, 180}); });
              advanceClock(0.37);
          }},
         true},
    };
    for (double scale : {2.0, 3.0})
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << " at scale " << scale);
            // A new screen for each case, so that no drawing kept for an earlier case can serve
            // this one.
            Screen screen;
            auto before = ui::snapshot(*screen.root, scale);  // draws and keeps
            const int draws = screen.draws();
            c.apply(screen);
            auto kept = ui::snapshot(*screen.root, scale);
            // Taken before snapshotAfresh(), whose own drawing would otherwise be counted as well.
            const int keptDraws = screen.draws() - draws;
            auto afresh = ui::snapshotAfresh(*screen.root, scale);
            ASSERT_TRUE(before && kept && afresh);
            // Guards the next check: if the change were invisible, a stale picture would equal a
            // fresh one and the comparison would prove nothing.
            EXPECT_FALSE(samePixels(*before, *kept)) << "the change does not show";
            EXPECT_TRUE(samePixels(*kept, *afresh));
            if (c.keepsDrawings) {
                EXPECT_EQ(keptDraws, 0);
            }
        }
}

TEST_F(KeptDrawingTest, ChangesInsideAViewDrawItsLayerAndShadowAgain) {
    // These changes alter what a layer holds or the outline its shadow follows, so an old drawing
    // can't just be placed elsewhere. Drawings aren't counted here; the pictures decide.
    const Change changes[] = {
        {"card's drawing changes", [](Screen& s) { s.card->setDot(Color::rgba(0, 0, 1)); }},
        {"badge's drawing changes", [](Screen& s) { s.badge->setDot(Color::rgba(1, 0, 1)); }},
        {"badge moves inside the card", [](Screen& s) { s.badge->setCenter({20, 40}); }},
        {"badge fades inside the card", [](Screen& s) { s.badge->setAlpha(0.3); }},
        {"card's shadow changes",
         [](Screen& s) {
             // Same shadow with the radius raised from 5 to 9, so the card's own drawing stays as
             // it was and the shadow alone differs.
             auto shadow = cardShadow();
             shadow.radius = 9;
             s.card->setShadow(shadow);
         }},
        {"card resized", [](Screen& s) { s.card->setBounds({0, 0, 60, 70}); }},
        {"card's corners change", [](Screen& s) { s.card->setCornerRadius(3); }},
        {"other card clips to rounded corners",
         [](Screen& s) {
             s.other->setCornerRadius(12);
             s.other->setClipsToBounds(true);
         }},
        {"badge moves in an animation",
         [](Screen& s) {
             ui::animate(1, [&] { s.badge->setCenter({10, 10}); });
             // Halfway through, so the badge is between its two places and the card's kept layer
             // has to follow a value that is still changing.
             advanceClock(0.5);
         }},
        {"tag's colour animates",
         [](Screen& s) {
             ui::animate(1, [&] { s.tag->setBackgroundColor(Color::rgba(1, 0, 0)); });
             advanceClock(0.5);
         }},
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.name);
        Screen screen;
        // Fills the kept drawings before the change; without this first snapshot there would be
        // nothing stale to catch.
        auto before = ui::snapshot(*screen.root, 2);
        change.apply(screen);
        auto kept = ui::snapshot(*screen.root, 2);
        auto afresh = ui::snapshotAfresh(*screen.root, 2);
        ASSERT_TRUE(before && kept && afresh);
        EXPECT_FALSE(samePixels(*before, *kept)) << "the change does not show";
        EXPECT_TRUE(samePixels(*kept, *afresh));
    }
}

// Like cards cast one shadow between them, made once: each card must still
// show its own content and shadow, also after it changes (to look like
// the others again, or not).
TEST_F(KeptDrawingTest, LikeCardsSharingAShadowEachShowTheirOwnChanges) {
    // Four cards of one size with the same shadow values, three of them with the same dot, so that
    // their shadows can be shared.
    struct Row {
        std::shared_ptr<View> root = std::make_shared<View>(Rect{0, 0, 260, 120});
        std::vector<std::shared_ptr<Card>> cards;
        Row() {
            root->setBackgroundColor(Color::white(0.95));
            // Cards start at x = 10, 70.3, 130.6 and 190.9, which at scale 2 is 20, 140.6, 261.2
            // and 381.8 pixels. Their fractions differ, though the cards are otherwise alike.
            for (int i = 0; i < 4; ++i) {
                // Placed a fraction of a pixel apart: each lands on whole pixels.
                auto card = std::make_shared<Card>(Rect{10 + i * 60.3, 20 + i * 0.4, 50, 40});
                card->setShadow(cardShadow());
                if (i == 3) card->setDot(Color::rgba(0, 1, 1));  // unlike the others until it changes
                root->addSubview(card);
                cards.push_back(card);
            }
        }
    };
    // Each change touches one card by its index and leaves the other three alone, so a shared
    // shadow altered in place would show up on its neighbours. The second gives card 3 the default
    // yellow dot, making it like the rest.
    const std::function<void(Row&)> changes[] = {
        [](Row& r) { r.cards[1]->setDot(Color::rgba(0, 0, 1)); },
        [](Row& r) { r.cards[3]->setDot(Color::rgba(1, 1, 0)); },
        [](Row& r) {
            auto shadow = cardShadow();
            shadow.radius = 2;
            r.cards[2]->setShadow(shadow);
        },
        [](Row& r) {
            auto shadow = cardShadow();
            shadow.color = Color::rgba(1, 0, 0);
            r.cards[0]->setShadow(shadow);
        },
        [](Row& r) { r.cards[1]->setBounds({0, 0, 50, 38}); },
        [](Row& r) { r.cards[2]->setTransform(AffineTransform::scale(1.25, 1.25)); },
    };
    // Matched to the changes by position: the loop takes its length from that array, so an entry
    // added there needs a name at the same place here.
    const char* names[] = {"a card's dot", "the unlike card made like the others", "a card's blur",
                           "a card's shadow colour", "a card's height", "a card scaled"};
    for (double scale : {2.0, 3.0})
        for (size_t i = 0; i < std::size(changes); ++i) {
            SCOPED_TRACE(testing::Message() << names[i] << " at scale " << scale);
            Row row;
            auto before = ui::snapshot(*row.root, scale);
            ASSERT_TRUE(before);
            // Checks the sharing itself before anything changes, so a failure further down can be
            // put down to the change.
            EXPECT_TRUE(samePixels(*before, *ui::snapshotAfresh(*row.root, scale)));
            changes[i](row);
            auto kept = ui::snapshot(*row.root, scale);
            auto afresh = ui::snapshotAfresh(*row.root, scale);
            ASSERT_TRUE(kept && afresh);
            EXPECT_FALSE(samePixels(*before, *kept)) << "the change does not show";
            EXPECT_TRUE(samePixels(*kept, *afresh));
        }
}

// Frosted glass that counts how often it was asked to draw.
class Pane : public ui::BlurView {
public:
    // The radius is a member of the base class, so it is set in the body, after the base has been
    // built.
    explicit Pane(Rect frame) : ui::BlurView(ui::BlurEffectStyle::Light, frame) { blurRadius = 4; }
    void draw(graphics::Context& ctx, const Rect& rect) override {
        // Counts the call, then lets the base class paint the glass as usual.
        ++draws;
        ui::BlurView::draw(ctx, rect);
    }
    int draws = 0;
};

// A pane paints what lies beneath it, which its own setNeedsDisplay() never
// hears of: over the sheet it covers the first card and the tag; inside a
// shadowed holder (whose layer is kept with its shadow) it does too.
TEST_F(KeptDrawingTest, ViewsPaintingWhatLiesBeneathFollowChangesBeneathThem) {
    struct Case : Change {
        // Chooses whether the pane sits straight on the sheet or inside a holder with a shadow.
        bool insideLayer;
    };
    const Case cases[] = {
        {{"card's drawing changes", [](Screen& s) { s.card->setDot(Color::rgba(0, 0, 1)); }}, false},
        {{"tag's colour changes", [](Screen& s) { s.tag->setBackgroundColor(Color::rgba(1, 0, 0)); }}, false},
        {{"screen's colour changes", [](Screen& s) { s.root->setBackgroundColor(Color::rgba(0, 0.3, 0)); }}, false},
        {{"card moves in an animation",
          [](Screen& s) {
              ui::animate(1, [&] { s.card->setCenter({90, 60}); });
              advanceClock(0.5);
          }},
         false},
        {{"card's drawing changes", [](Screen& s) { s.card->setDot(Color::rgba(0, 0, 1)); }}, true},
        {{"card moves in an animation",
          [](Screen& s) {
              ui::animate(1, [&] { s.card->setCenter({50, 70}); });
              advanceClock(0.5);
          }},
         true},
    };
    for (const auto& c : cases) {
        // Two names occur both with and without the holder, so the trace adds which arrangement it
        // was.
        SCOPED_TRACE(testing::Message() << c.name << (c.insideLayer ? " beneath a shadowed pane" : " beneath a pane"));
        Screen screen;
        std::shared_ptr<Pane> pane;
        // Both arrangements cover the same part of the screen: the holder at (10, 10) with the
        // pane at its origin equals a pane placed at (10, 10). Either is added last, so it lies
        // over the cards and the tag.
        if (c.insideLayer) {
            auto holder = std::make_shared<View>(Rect{10, 10, 120, 140});
            holder->setShadow(cardShadow());
            pane = std::make_shared<Pane>(Rect{0, 0, 120, 140});
            holder->addSubview(pane);
            screen.sheet->addSubview(holder);
        } else {
            pane = std::make_shared<Pane>(Rect{10, 10, 120, 140});
            screen.sheet->addSubview(pane);
        }
        auto before = ui::snapshot(*screen.root, 2);
        // Read after the first snapshot, so the next one, with nothing changed, must leave the
        // number as it is. This keeps the test from passing with a pane that simply draws every
        // time.
        const int draws = pane->draws;
        EXPECT_TRUE(samePixels(*before, *ui::snapshot(*screen.root, 2)));
        EXPECT_EQ(pane->draws, draws) << "nothing changed, yet the pane drew again";
        c.apply(screen);
        auto kept = ui::snapshot(*screen.root, 2);
        auto afresh = ui::snapshotAfresh(*screen.root, 2);
        ASSERT_TRUE(before && kept && afresh);
        EXPECT_FALSE(samePixels(*before, *kept)) << "the change does not show";
        EXPECT_TRUE(samePixels(*kept, *afresh));
    }
}

}  // namespace
