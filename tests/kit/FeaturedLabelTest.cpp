/*
 * Checks the text layer at two levels. Plain tests feed numbers to the angle and size functions;
 * the others put a label on a canvas and work it with simulated taps, drags, pinches and typing. A
 * recording delegate keeps the names of the messages in order, so a test can ask whether a message
 * came, which of a pair came last and what ended the gesture. Tests that place a new label for
 * each case take it off the canvas at the end of the case, so that the next one starts alone.
 */
#include "kit/FeaturedLabel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "kit/TextLayerGeometry.h"
#include "platform/foundation/Device.h"
#include "platform/graphics/TextRenderer.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/ViewRenderer.h"
#include "tests/kit/TextLayerTestSupport.h"

namespace {

using foundation::Point;
using foundation::Rect;
using foundation::Size;
using velta::FeaturedLabel;
using std::numbers::pi;

class FeaturedLabelTest : public kittest::CanvasTest {};

// The windows are open at 5 degrees: -4.9 becomes 0, while 5 and 95 stay as they are. They also
// differ by sign: -358 goes to -360 but 358 is kept, and -272 is kept although -88 goes to -90. A
// change that mirrors the negative side from the positive one fails here.
TEST(TextLayerGeometryTest, AngleSnapsOnlyInsideItsWindows) {
    const struct { double degrees, expected; } cases[] = {
        {93, 90}, {96, 96}, {-272, -272}, {3, 0}, {-4.9, 0}, {5, 5}, {-358, -360}, {-88, -90},
        {178, 180}, {-182, -180}, {358, 358}, {270, 270}, {-270, -270}, {95, 95},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.degrees);
        // The function works in radians, so each case is converted on the way in and back out; the
        // tolerance only absorbs the rounding of that round trip.
        EXPECT_NEAR(velta::textlayer::manageRotationAngle(c.degrees * pi / 180) * 180 / pi, c.expected, 1e-9);
    }
}

// Each side gets 25 points of margin, 50 in all: 120 by 72 gives 170 by 122. The minimum concerns
// the width alone: 9.9 + 50 = 59.9 is raised to 60, 10 + 50 reaches 60 by itself, and the height
// is simply 36 + 50 = 86.
TEST(TextLayerGeometryTest, LayerIsTextPlusMarginsAndAtLeastSixtyWide) {
    EXPECT_EQ(velta::textlayer::layerSizeForText({0, 36}), (Size{60, 86}));
    EXPECT_EQ(velta::textlayer::layerSizeForText({9.9, 36}), (Size{60, 86}));
    EXPECT_EQ(velta::textlayer::layerSizeForText({10, 36}), (Size{60, 86}));
    EXPECT_EQ(velta::textlayer::layerSizeForText({120, 72}), (Size{170, 122}));
}

TEST_F(FeaturedLabelTest, NewLayerHasTheDefaultStyleAndFitsItsEmptyText) {
    auto label = FeaturedLabel::initWithFrame({50, 50, 100, 84});
    EXPECT_EQ(label->TextColor(), graphics::Color::black());
    EXPECT_EQ(label->TextFont(), graphics::Font::systemFont(30));
    EXPECT_EQ(label->TextAlignment(), 1);
    EXPECT_EQ(label->TextOpacity(), 1);
    EXPECT_EQ(label->TextBackgroundOpacity(), 0);
    EXPECT_EQ(label->defaultText(), "");
    EXPECT_EQ(label->bounds().width(), 60);
    // The given frame has its middle at 50 + 100 / 2 = 100 and 50 + 84 / 2 = 92. Fitting the empty
    // text narrows the layer from 100 to 60 points around that point.
    EXPECT_EQ(label->center(), (Point{100, 92}));  // the origin is kept, so the centre stays
    EXPECT_TRUE(label->btnBottomLeft()->isHidden());  // nothing to keep as a favourite
    EXPECT_FALSE(label->btnTopLeft()->isHidden());
    const Rect b = label->bounds();
    // The parts are nested by fixed insets: the text 25 points from each edge, the background
    // 12.5. The corner handles are 25 points square, so they lie in the margin and do not cover
    // the text. The width handle is 12.5 wide and centred 12.5 from the right edge, hence 12.5 +
    // 6.25 = 18.75.
    EXPECT_EQ(label->textView()->frame(), (Rect{25, 25, b.width() - 50, b.height() - 50}));
    EXPECT_EQ(label->bgView()->frame(), (Rect{12.5, 12.5, b.width() - 25, b.height() - 25}));
    EXPECT_EQ(label->btnBottomRight()->frame(), (Rect{b.width() - 25, b.height() - 25, 25, 25}));
    EXPECT_EQ(label->btnWidth()->frame(), (Rect{b.width() - 18.75, (b.height() - 25) / 2, 12.5, 25}));
}

TEST_F(FeaturedLabelTest, LongTextWrapsAtScreenWidthAndFixedWidthWins) {
    auto label = place("a fairly long sentence that cannot fit on a single line of the phone", {195, 300});
    const double screen = foundation::Device::current().screenSize.width;
    EXPECT_LE(label->bounds().width(), screen);
    // Wrapped lines end at a word and rarely fill the width, so the check allows up to 100 points
    // of slack below the screen's width.
    EXPECT_GT(label->bounds().width(), screen - 100);
    // The height while only the screen limits the width. The sentence is already broken there, so
    // the later comparison asks for further lines, not for the first break.
    const double oneLine = label->bounds().height();
    label->setFinalWidth(150);
    label->refreshTextView();
    // The fixed width is that of the text, without the margins: 150 + 50 = 200 is the most the
    // layer may take.
    EXPECT_LE(label->bounds().width(), 200);
    EXPECT_GT(label->bounds().height(), oneLine);
    EXPECT_EQ(label->textView()->frame().width(), label->bounds().width() - 50);
}

TEST_F(FeaturedLabelTest, TappingSelectsThenTypingReplacesThePlaceholder) {
    auto bar = std::make_shared<ui::Toolbar>(Rect{0, 0, 390, 44});
    auto label = place("", {195, 300});
    label->setIsMeme(true);
    label->setDefaultText("ENTER TEXT");
    label->setAccessoryToolBar(bar);
    // The handles are put away first, so that the tap below starts from a layer that is not
    // selected.
    label->hideEditingHandles();
    delegate->editsOnTap = true;

    ui->tap(inWindow(*label, {label->bounds().midX(), label->bounds().midY()}));
    ui->advance(0.05);
    EXPECT_TRUE(delegate->saw("featuredLabelTapped"));
    // Read in the middle of the animation, where the exact value depends on the timing curve, so
    // anything from 1.0 to 1.2 passes. The presentation transform is what shows on screen at this
    // moment.
    EXPECT_NEAR(label->presentationTransform().a, 1.1, 0.1);  // swelling
    ui->advance(0.3);
    // After 0.35 seconds in all the swelling has left nothing behind in the layer's own transform,
    // which later turns build upon.
    EXPECT_EQ(label->transform(), foundation::AffineTransform::identity());
    ASSERT_TRUE(label->textView()->isFirstResponder());
    EXPECT_TRUE(delegate->saw("featuredLabelDidBeginEditing"));
    EXPECT_EQ(ui::Keyboard::shared().accessoryBar(), bar);
    auto blur = canvas->viewWithTag(FeaturedLabel::kEditingBlurTag);
    ASSERT_TRUE(blur);
    EXPECT_EQ(blur->frame(), canvas->bounds());
    // Directly below the layer.
    const auto& views = canvas->subviews();
    auto at = std::find(views.begin(), views.end(), label);
    // The view before the label is read next, so the test must stop here if the label is the
    // lowest subview.
    ASSERT_NE(at, views.begin());
    EXPECT_EQ(*(at - 1), blur);

    ui->typeText("Hi");
    // The placeholder text is gone, not extended: the result is "Hi" and not "ENTER TEXTHi".
    EXPECT_EQ(label->text(), "Hi");
    EXPECT_TRUE(label->btnBottomLeft()->isHidden());  // a meme keeps no favourite
    EXPECT_TRUE(label->btnTopRight()->isHidden());
    EXPECT_GT(label->bounds().width(), 60);

    // Hiding the handles also ends the editing: the keyboard focus goes, the blur is taken off the
    // canvas and the delegate hears of both. The hide message is the last one, so it follows the
    // end of editing.
    label->hideEditingHandles();
    EXPECT_FALSE(label->textView()->isFirstResponder());
    EXPECT_TRUE(delegate->saw("featuredLabelDidEndEditing"));
    EXPECT_FALSE(canvas->viewWithTag(FeaturedLabel::kEditingBlurTag));
    EXPECT_EQ(delegate->last(), "stickerWillHideOption");
}

TEST_F(FeaturedLabelTest, FirstTypedCharacterShowsTheFavouriteHandle) {
    auto label = place("", {195, 300});
    delegate->editsOnTap = true;
    // The point 30, 30 is clear of the 25-point corner handles even on the smallest layer, 60
    // points wide, so the tap counts as one on the layer itself.
    ui->tap(inWindow(*label, {30, 30}));
    ui->advance(0.3);
    ASSERT_TRUE(label->textView()->isFirstResponder());
    // Editing alone does not bring the handle out; it depends on there being text, as the next
    // lines show.
    EXPECT_TRUE(label->btnBottomLeft()->isHidden());
    ui->typeText("A");
    EXPECT_EQ(label->text(), "A");
    EXPECT_FALSE(label->btnBottomLeft()->isHidden());
    label->setTextColor(graphics::Color::rgba(1, 0, 0));  // the style applies to what was typed
    ui->typeText("b");
    // Index 1 is the "b" typed after the colour was set. Restyling only the existing text would
    // leave new characters in the old colour.
    EXPECT_EQ(label->textView()->attributedText().attributesAt(1).color, graphics::Color::rgba(1, 0, 0));
}

TEST_F(FeaturedLabelTest, LayerWithoutAnEditorIsEditedByTapping) {
    auto label = place("", {195, 300});
    // With no delegate there is nobody to decide what a tap means, so the layer has to start its
    // own editing and still put up the blur.
    label->setDelegate({});
    ui->tap(inWindow(*label, {30, 30}));
    ui->advance(0.3);
    ASSERT_TRUE(label->textView()->isFirstResponder());
    ui->typeText("Typed");
    EXPECT_EQ(label->text(), "Typed");
    EXPECT_TRUE(canvas->viewWithTag(FeaturedLabel::kEditingBlurTag));
}

TEST_F(FeaturedLabelTest, HandleTapsReachTheDelegate) {
    // One label serves all the cases. The delete handle therefore has to report and no more: the
    // layer must still be there for the two taps that follow.
    auto label = place("Handles", {195, 300});
    const Rect b = label->bounds();
    // The points are the middles of the 25-point corner handles, 12.5 in from the edges. The
    // bottom right corner is left out because it is dragged, not tapped.
    const struct { Point at; const char* message; } cases[] = {
        {{12.5, 12.5}, "featuredLabelWillDelete"},
        {{b.width() - 12.5, 12.5}, "featuredLabelDuplicating"},
        {{12.5, b.height() - 12.5}, "featuredLabelFavourite"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // The record is emptied for each case, so a message from an earlier tap cannot satisfy the
        // check.
        delegate->calls.clear();
        ui->tap(inWindow(*label, c.at));
        ui->advance(0.5);
        EXPECT_TRUE(delegate->saw(c.message));
        // A handle takes its tap for itself; the layer below must not be selected as well.
        EXPECT_FALSE(delegate->saw("featuredLabelTapped"));
    }
}

// Drags the layer's centre from 60 points off the canvas's middle to `end` off it.
TEST_F(FeaturedLabelTest, DragSnapsToTheMiddleLinesWithinTwoPoints) {
    // The limit is inclusive: -2 still snaps, 2.5 does not. Both signs are tried because the layer
    // can stop on either side of the middle.
    const struct { double end; bool aligned; } cases[] = {{1.5, true}, {-2, true}, {2.5, false}, {-3, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.end);
        const Point mid{canvas->bounds().midX(), canvas->bounds().midY()};
        auto label = place("Drag", {mid.x + 60, mid.y + 60});
        delegate->calls.clear();
        // The finger starts on the layer's centre, 60 points off the middle both ways. Moving it
        // by -60 + end brings the centre to exactly `end`, so the whole movement counts, including
        // the part made before the drag was recognised.
        const Point from = inWindow(*label, {label->bounds().midX(), label->bounds().midY()});
        ui->drag(from, {from.x - 60 + c.end, from.y - 60 + c.end}, 0.3, 12);
        // Snapping puts the centre exactly on the middle line: an end of 1.5 gives 0, while an end
        // of 2.5 stays at 2.5.
        const double expected = c.aligned ? 0 : c.end;
        EXPECT_NEAR(label->center().x - mid.x, expected, 1e-9);
        EXPECT_NEAR(label->center().y - mid.y, expected, 1e-9);
        // Alignment can change during a drag, so only the later of the two messages tells the
        // final state.
        EXPECT_EQ(delegate->lastOf("stickerAlignedVertically", "stickerNotAlignedVertically"),
                  c.aligned ? "stickerAlignedVertically" : "stickerNotAlignedVertically");
        EXPECT_EQ(delegate->lastOf("stickerAlignedHorizontally", "stickerNotAlignedHorizontally"),
                  c.aligned ? "stickerAlignedHorizontally" : "stickerNotAlignedHorizontally");
        EXPECT_TRUE(delegate->saw("stickerStartMovement"));
        EXPECT_EQ(delegate->last(), "stickerEndMovement");
        label->removeFromSuperview();
    }
}

TEST_F(FeaturedLabelTest, PinchScalesTheFontAndKeepsAFixedWidthInProportion) {
    auto label = place("Pinch this text please", {195, 300});
    label->setFinalWidth(200);
    label->refreshTextView();
    const Point c = inWindow(*label, {label->bounds().midX(), label->bounds().midY()});
    ui->pinch(c, 1.5, 80, 0.3, 10);
    // The pinch goes into the font: 30 * 1.5 = 45. The view's transform stays the identity, so the
    // text is laid out again at its new size.
    EXPECT_NEAR(label->TextFont().pointSize(), 45, 0.5);
    EXPECT_EQ(label->transform(), foundation::AffineTransform::identity());  // the view is not scaled
    // The fixed width is scaled too, about 200 * 1.5 = 300, and then equals the width the text
    // view really has. That is why a range is checked and not the exact product.
    EXPECT_EQ(label->finalWidth(), label->textView()->bounds().width());
    EXPECT_LE(label->finalWidth(), 315);
    EXPECT_GT(label->finalWidth(), 200);
    EXPECT_EQ(delegate->last(), "stickerEndMovement");
    // Unlike the corner handle and the font size setters, a pinch does not send the font message.
    EXPECT_FALSE(delegate->saw("featuredLabelFontChanged"));
}

TEST_F(FeaturedLabelTest, PinchOnAFreeWidthLayerNeverWrapsUntilTheNextStyleChange) {
    auto label = place("Grow me into a long single line", {195, 300});
    const double screen = foundation::Device::current().screenSize.width;
    const Point c = inWindow(*label, {label->bounds().midX(), label->bounds().midY()});
    ui->pinch(c, 2, 80, 0.3, 10);
    // During the pinch the text is fitted without a limit on its width; wrapping would make lines
    // jump while the fingers move.
    EXPECT_GT(label->bounds().width(), screen);  // one unwrapped line
    EXPECT_EQ(label->textView()->bounds().width(), label->bounds().width() - 50);
    // Any style setter would do for this step if it fits the text again; the colour is used here.
    // The fit goes back to the screen's width, but the doubled font, 30 * 2 = 60, is kept.
    label->setTextColor(graphics::Color::rgba(0, 0, 1));
    EXPECT_LE(label->bounds().width(), screen);
    EXPECT_NEAR(label->TextFont().pointSize(), 60, 1);
}

TEST_F(FeaturedLabelTest, TwoFingerTurnIsIncrementalAndNeverSnaps) {
    auto label = place("Turn me with two fingers", {195, 400});
    const Point c = inWindow(*label, {label->bounds().midX(), label->bounds().midY()});
    // The angle is chosen inside a snapping window: the corner handle would turn 88 into 90. The
    // tolerance of 0.5 is smaller than that gap of 2 degrees, so a snap cannot pass.
    ui->rotate(c, 88 * pi / 180, 80, 0.3, 12);
    const auto t = label->transform();
    // For a rotation, `a` is the cosine and `b` the sine, so atan2(b, a) gives back the angle.
    EXPECT_NEAR(std::atan2(t.b, t.a) * 180 / pi, 88, 0.5);  // not snapped to 90
    EXPECT_NEAR(label->TextFont().pointSize(), 30, 0.5);
}

// The finger on the corner handle: 12 points out along the radius (the
// drag begins there), then round the centre by `degrees` at that radius.
void turnByHandle(ui::TestDriver& ui, const FeaturedLabel& label, double degrees) {
    const Rect b = label.bounds();
    const Point handle = label.convertPointTo({b.width() - 12.5, b.height() - 12.5}, nullptr);
    // The centre is in the superview's coordinates, the handle in the label's own, so each is
    // converted from its own view. Both end up in the window's coordinates, where the touches are
    // given.
    const Point c = label.superview()->convertPointTo(label.center(), nullptr);
    // The extra 12 points exceed the 10 that a drag needs to begin. The gesture so starts at
    // radius r and also ends there, which leaves the font as it was.
    const double r = std::hypot(handle.x - c.x, handle.y - c.y) + 12, a0 = std::atan2(handle.y - c.y, handle.x - c.x);
    auto touch = ui.touchDown(handle);
    ui.advance(0.016);
    ui.touchMove(touch, {c.x + r * std::cos(a0), c.y + r * std::sin(a0)});
    const int steps = 30;
    for (int i = 1; i <= steps; ++i) {
        // Each angle is worked out from the start, not added to the last one, so the path ends at
        // exactly `degrees` without gathered rounding errors.
        const double a = a0 + degrees * pi / 180 * i / steps;
        ui.advance(0.016);
        ui.touchMove(touch, {c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
    ui.touchUp(touch);
    ui.advance(0.1);
}

TEST_F(FeaturedLabelTest, CornerHandleTurnsWithSnappingAndScalesTheFont) {
    const struct { double degrees, expected; } cases[] = {{93, 90}, {96, 96}, {-87, -90}, {40, 40}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.degrees);
        auto label = place("Turn", {195, 400});
        delegate->calls.clear();
        turnByHandle(*ui, *label, c.degrees);
        const auto t = label->transform();
        EXPECT_NEAR(std::atan2(t.b, t.a) * 180 / pi, c.expected, 1e-4);
        // The length of (a, b) is the scale of the transform. It must stay 1, because this handle
        // changes the size through the font only.
        EXPECT_NEAR(std::hypot(t.a, t.b), 1, 1e-6);  // a pure rotation
        EXPECT_NEAR(label->TextFont().pointSize(), 30, 0.01);  // ended at the radius it began at
        EXPECT_TRUE(delegate->saw("featuredLabelFontChanged"));
        EXPECT_EQ(delegate->last(), "stickerEndMovement");
        label->removeFromSuperview();
    }
}

TEST_F(FeaturedLabelTest, CornerHandleDraggedOutwardsEnlargesTheFont) {
    auto label = place("Scale", {195, 400});
    const Rect b = label->bounds();
    const Point handle = inWindow(*label, {b.width() - 12.5, b.height() - 12.5});
    const Point c = canvas->convertPointTo(label->center(), nullptr);
    const Point far{c.x + (handle.x - c.x) * 2, c.y + (handle.y - c.y) * 2};
    const int steps = 20;
    ui->drag(handle, far, 0.3, steps);
    // The drag begins at the first step 10 points or more from the handle;
    // the font grows by the finger's distance from the centre since then.
    const double d = std::hypot(handle.x - c.x, handle.y - c.y);
    // The finger moves straight outwards, so after j steps its distance is d * (1 + j / steps).
    // The drag begins at step k, and the font grows by 2 / (1 + k / steps). With d = 100 each step
    // is 5 points, k is 2 and the font ends at 30 * 2 / 1.1, about 54.5.
    const double k = std::ceil(10 / (d / steps));
    EXPECT_NEAR(label->TextFont().pointSize(), 30 * 2 / (1 + k / steps), 0.01);
    EXPECT_GT(label->bounds().width(), b.width());
}

TEST_F(FeaturedLabelTest, WidthHandleSetsTheWrappingWidthOnBothSides) {
    auto label = place("Width handle text", {195, 400});
    const Rect before = label->bounds();
    const Point handle = inWindow(*label, {before.width() - 12.5, before.height() / 2});
    ui->drag(handle, {handle.x - 40, handle.y}, 0.3, 10);
    // The centre stays, so 40 points at the handle take 40 from each side, 80 in all; the other 50
    // are the margins. A layer 290 wide would get a fixed width of 160 and end 210 wide.
    EXPECT_EQ(label->finalWidth(), before.width() - 80 - 50);
    EXPECT_EQ(label->bounds().width(), label->finalWidth() + 50);
    EXPECT_GT(label->bounds().height(), before.height());  // now wraps

    auto empty = place("", {195, 600});
    const Point emptyHandle = inWindow(*empty, {empty->bounds().width() - 12.5, empty->bounds().height() / 2});
    ui->drag(emptyHandle, {emptyHandle.x + 40, emptyHandle.y}, 0.3, 10);
    // With no text the drag leaves the fixed width at 0, which stands for a free width, and the
    // layer keeps its minimum of 60.
    EXPECT_EQ(empty->finalWidth(), 0);  // nothing to wrap
    EXPECT_EQ(empty->bounds().width(), 60);
}

TEST_F(FeaturedLabelTest, FontSizeChangesTellTheDelegate) {
    auto label = place("Size", {195, 300});
    label->setFontSize(40);
    EXPECT_EQ(label->TextFont().pointSize(), 40);
    label->increaseFontSize();
    label->increaseFontSize();
    label->decreaseFontSize();
    // The steps are one point each: 40 + 1 + 1 - 1 = 41.
    EXPECT_EQ(label->TextFont().pointSize(), 41);
    // One message for setting the size and one for each of the three steps. The count is taken
    // before the font's name changes, so it says nothing about that setter.
    EXPECT_EQ(std::count(delegate->calls.begin(), delegate->calls.end(), "featuredLabelFontChanged"), 4);
    label->setFontWithName("CircularStd-Bold");
    // A new name keeps the current size.
    EXPECT_EQ(label->TextFont(), graphics::Font("CircularStd-Bold", 41));
}

TEST_F(FeaturedLabelTest, AttributesFollowTheStyle) {
    auto label = place("Style", {195, 300});
    label->setShadowColor(graphics::Color::rgba(0, 1, 0));
    auto a = label->attributedStringDictionary().attributes;
    ASSERT_TRUE(a.shadow);
    // The shadow's colour was set, yet it is not used until an offset or the feather makes the
    // shadow show.
    EXPECT_EQ(a.shadow->color, graphics::Color::black());  // no offset, no feather: the text's colour
    EXPECT_EQ(a.shadow->blur, 0);

    label->setFeatherEnable(true);
    label->setTextOutlineWidth(3.3);
    label->setCharacterSpacing(1.1);
    label->setTextLineSpacing(6);
    label->setTextAlignment(2);
    const auto style = label->attributedStringDictionary();
    EXPECT_EQ(style.attributes.shadow->color, graphics::Color::rgba(0, 1, 0));
    EXPECT_EQ(style.attributes.shadow->blur, 5);
    // The outline width is handed on negated. The casts matter: the attributes hold floats, and
    // 3.3 as a double would not compare equal to the stored value.
    EXPECT_EQ(style.attributes.outline.width, static_cast<float>(-3.3));
    EXPECT_EQ(style.attributes.kerning, static_cast<float>(1.1));
    EXPECT_EQ(style.paragraph.lineSpacing, 6);
    EXPECT_EQ(style.paragraph.alignment, graphics::TextAlignment::Right);
    // The whole text carries them.
    EXPECT_EQ(label->textView()->attributedText().attributesAt(0), style.attributes);
    EXPECT_EQ(label->textView()->attributedText().paragraphStyle(), style.paragraph);

    label->setTextBackgroundColor(graphics::Color::rgba(1, 0, 0));
    label->setTextBackgroundOpacity(0.5);
    // Colour and opacity are set apart but meet in one colour, with the opacity as its alpha.
    EXPECT_EQ(label->backgroundView()->backgroundColor(), graphics::Color::rgba(1, 0, 0, 0.5));
    label->setTextBackgroundColor(graphics::Color::clear());
    // A clear background stays clear although the opacity is still 0.5; applying it would make the
    // background visible.
    EXPECT_EQ(label->backgroundView()->backgroundColor(), graphics::Color::clear());
    label->setTextOpacity(0.4);
    // The opacity goes to the text view alone. On the whole layer it would fade the background and
    // the handles too.
    EXPECT_EQ(label->textView()->alpha(), 0.4);
    EXPECT_EQ(label->alpha(), 1);
}

TEST_F(FeaturedLabelTest, DuplicateCarriesTheListedFieldsOnly) {
    auto bar = std::make_shared<ui::Toolbar>(Rect{0, 0, 390, 44});
    auto label = place("Copy me\nplease", {195, 300});
    // From here each property gets a value other than its default, so a field that is carried over
    // can be told from one that is not.
    label->setTag(42);
    label->setAccessoryToolBar(bar);
    label->setFinalWidth(180);
    label->setIsMeme(true);
    label->setTextColor(graphics::Color::rgba(0.2, 0.4, 0.6));
    label->setFont(graphics::Font("CircularStd-Bold", 26));
    label->setTextOpacity(0.7);
    label->setTextAlignment(2);
    label->setCharacterSpacing(2);
    label->setTextLineSpacing(8);
    label->setShadowColor(graphics::Color::rgba(1, 0, 0));
    label->setShadowOffset({2, 3});
    label->setFeatherEnable(true);
    label->setTextOutlineColor(graphics::Color::rgba(0, 1, 0));
    label->setTextOutlineWidth(4);
    label->setTextBackgroundColor(graphics::Color::rgba(0, 0, 1));
    label->setTextBackgroundOpacity(0.3);
    label->setTransform(foundation::AffineTransform::rotation(0.5));

    auto copy = label->getDuplicateFeaturedLabel();
    EXPECT_EQ(copy->text(), label->text());
    EXPECT_EQ(copy->delegate(), delegate);
    EXPECT_EQ(copy->accessoryToolBar(), bar);
    EXPECT_EQ(copy->transform(), label->transform());
    EXPECT_EQ(copy->center(), label->center());
    EXPECT_EQ(copy->TextColor(), label->TextColor());
    EXPECT_EQ(copy->TextFont(), label->TextFont());
    EXPECT_EQ(copy->TextOpacity(), 0.7);
    EXPECT_EQ(copy->TextAlignment(), 2);
    EXPECT_EQ(copy->TextSpacing(), 2);
    EXPECT_EQ(copy->TextShadowColor(), label->TextShadowColor());
    EXPECT_EQ(copy->TextShadowOffset(), (Size{2, 3}));
    EXPECT_EQ(copy->TextOutlineColor(), label->TextOutlineColor());
    EXPECT_EQ(copy->TextOutlineWidth(), 4);
    EXPECT_EQ(copy->TextBackgroundColor(), label->TextBackgroundColor());
    EXPECT_EQ(copy->TextBackgroundOpacity(), 0.3);
    // Not carried over.
    EXPECT_EQ(copy->tag(), 0);
    // The copy has a free width again, so its size can differ from the original's even with the
    // same text and font.
    EXPECT_EQ(copy->finalWidth(), 0);
    EXPECT_EQ(copy->TextLineSpacing(), 0);
    EXPECT_FALSE(copy->isFeatherEnable());
    EXPECT_FALSE(copy->isMeme());
    // The copy is not on any canvas yet; whoever asks for it has to add it.
    EXPECT_FALSE(copy->superview());
    // The handle that a meme hides is visible again, in step with the flag that was not carried
    // over.
    EXPECT_FALSE(copy->btnTopRight()->isHidden());
    // Re-fitted at free width: one line for each line of text.
    EXPECT_EQ(copy->bounds().size, velta::textlayer::layerSizeForText(velta::textlayer::fittedTextSize(
                                       copy->textView()->attributedText(), velta::textlayer::freeWrapWidth())));
}

// A layer's shadow is blurred once for its glyphs: moving it, upright or
// turned, draws the kept blur; new text blurs again.
TEST_F(FeaturedLabelTest, MovingALayerDoesNotBlurItsShadowAgain) {
    for (double turn : {0.0, 0.5}) {
        SCOPED_TRACE(turn);
        auto label = place("Shadowed words", {195, 300});
        label->setShadowColor(graphics::Color::rgba(0, 0, 0, 0.6));
        label->setShadowOffset({2, 3});
        label->setFeatherEnable(true);
        label->setTransform(foundation::AffineTransform::rotation(turn));
        auto blurs = graphics::TextRenderer::shadowBlursMade;

        // The counter is a running total, so each check takes the difference around a single
        // drawing.
        uint64_t before = blurs();
        ASSERT_TRUE(ui::snapshot(*canvas, 2));
        EXPECT_EQ(blurs() - before, 1u);
        // The targets include fractional positions, so the kept blur has to serve there too and
        // not only after moves by whole points.
        for (Point to : {Point{201.5, 287}, Point{150.25, 340.75}, Point{195, 300}}) {
            label->setCenter(to);
            before = blurs();
            ASSERT_TRUE(ui::snapshot(*canvas, 2));
            EXPECT_EQ(blurs() - before, 0u) << to.x << "," << to.y;
        }
        label->setText("Other words");
        before = blurs();
        ASSERT_TRUE(ui::snapshot(*canvas, 2));
        EXPECT_EQ(blurs() - before, 1u);
        // Without this the next turn would draw two labels, and its counts would no longer belong
        // to one.
        label->removeFromSuperview();
    }
}

}  // namespace
