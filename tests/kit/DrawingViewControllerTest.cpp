/*
 * Runs the drawing screen as a user would: it is presented over a photo, strokes are dragged in
 * window coordinates, and buttons are found by title. Most checks read the screen's own views and
 * the drawing view's state after each step. A saved result arrives at a delegate that counts
 * deliveries and keeps the last picture and rectangle. Animations move only when the driver's
 * clock is advanced, so steps that open, close or pinch are followed by an advance before anything
 * is read.
 */
#include "kit/DrawingViewController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

#include "app/ColorPalette.h"
#include "kit/DrawingScreenGeometry.h"
#include "kit/DrawingScrollView.h"
#include "kit/InkleDrawingView.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/ScreenFactory.h"
#include "tests/kit/KitScreenTest.h"

namespace {

using foundation::Point;
using foundation::Rect;
using foundation::Size;
using graphics::Color;
using velta::DrawingViewController;

// Keeps what the screen delivers.
class Receiver : public velta::DrawingViewDelegate {
public:
    // Counted as well as kept, so that a test can tell no delivery from one, and one from two.
    int calls = 0;
    graphics::ImagePtr image;
    Rect rect;
    void imageWithDrawing(const graphics::ImagePtr& picture, const Rect& r) override {
        ++calls;
        image = picture;
        rect = r;
    }
};

class DrawingViewControllerTest : public velta::kittest::KitScreenTest {
protected:
    void SetUp() override {
        KitScreenTest::SetUp();
        receiver = std::make_shared<Receiver>();
    }
    // The fixture's own references go first, before the base class undoes what its set-up made.
    void TearDown() override {
        screen.reset();
        receiver.reset();
        KitScreenTest::TearDown();
    }
    // Opens the screen from its factory over a W x H photo, as the photo
    // editor does; the instruction overlay was dismissed before unless asked.
    void open(Size photo = {1200, 800}, bool instructionSeen = true) {
        // The overlay shows until this key is set, so most tests set it before the screen exists.
        if (instructionSeen) foundation::UserDefaults::standard().setBool(DrawingViewController::kInstructionKey, true);
        screen = std::dynamic_pointer_cast<DrawingViewController>(
            ui::ScreenFactory::instantiate("Nib", "DrawingViewController"));
        // An ASSERT leaves only the function it stands in, and that function must return void;
        // this is why the helper does not return the screen.
        ASSERT_TRUE(screen);
        // Picture and delegate are set before presenting: a screen that is shown without a picture
        // puts a sample in its place.
        screen->originalImage = graphics::Image::filled(int(photo.width), int(photo.height), Color::rgba(0.2, 0.5, 0.8));
        screen->delegate = receiver;
        screen->setModalPresentationStyle(ui::ModalPresentationStyle::OverFullScreen);
        home_->present(screen, true);
        // Lets the animated presentation finish, so that frames and zoom are settled before a test
        // converts points.
        driver_->advance(1.5);
    }
    // A window point of a point of the drawing.
    Point onScreen(Point drawingPoint) const { return screen->drawingView->convertPointTo(drawingPoint, nullptr); }
    // Takes points of the drawing. Both ends must lie in the visible part of the scroll view at
    // the current zoom, otherwise the touches would land on other controls or on nothing; after a
    // change of zoom the reachable part is a different one.
    void dragInDrawing(Point from, Point to) {
        const Point a = onScreen(from), b = onScreen(to);
        const Rect visible = screen->sv->convertRectTo(screen->sv->bounds(), nullptr);
        ASSERT_TRUE(visible.contains(a) && visible.contains(b)) << "the drag leaves the drawing area";
        driver_->drag(a, b);
        driver_->advance(0.1);
    }
    // Finds the view by its title at the moment of the tap and then lets half a second pass for
    // what the tap sets off.
    void tapTitle(const std::string& title) {
        auto view = driver_->findByTitle(title);
        ASSERT_TRUE(view) << title;
        driver_->tap(view);
        driver_->advance(0.5);
    }
    bool closed() const { return home_->presentedViewController() == nullptr; }

    std::shared_ptr<DrawingViewController> screen;
    std::shared_ptr<Receiver> receiver;
};

TEST_F(DrawingViewControllerTest, DrawZoomDrawAndSaveDeliversTheStrokesCutToTheirBox) {
    open();
    auto& view = *screen->drawingView;
    const double minimumZoom = screen->sv->frame().width() / 1200;
    ASSERT_NEAR(screen->sv->zoomScale(), minimumZoom, 1e-9);  // a landscape photo fills the width
    const double firstWidth = view.lineWidth();
    // The slider holds the width as seen on screen; the drawing's line width is that value divided
    // by the zoom.
    EXPECT_NEAR(firstWidth * screen->sv->zoomScale(), screen->slider->value(), 1e-9);

    dragInDrawing({100, 100}, {300, 100});
    EXPECT_EQ(view.pathArray().size(), 1u);

    driver_->pinch(onScreen({600, 400}), 2);
    driver_->advance(1);
    // The pinch is made of touch moves, so the zoom it reaches is allowed a small error.
    EXPECT_NEAR(screen->sv->zoomScale(), 2 * minimumZoom, 0.05 * minimumZoom);
    const double secondWidth = view.lineWidth();
    EXPECT_NEAR(secondWidth * screen->sv->zoomScale(), screen->slider->value(), 1e-9);  // same width on screen
    EXPECT_EQ(view.pathArray().size(), 1u);  // two fingers do not draw

    dragInDrawing({450, 600}, {750, 600});
    ASSERT_EQ(view.pathArray().size(), 2u);

    // Undo and redo count two strokes.
    EXPECT_TRUE(screen->undoButton->isEnabled());
    EXPECT_FALSE(screen->reduButton->isEnabled());
    tapTitle("Undo");
    tapTitle("Undo");
    // Both strokes are undone before either is redone, so each button is seen at the end of its
    // history, where it must be disabled.
    EXPECT_TRUE(view.pathArray().empty());
    EXPECT_FALSE(screen->undoButton->isEnabled());
    tapTitle("Redo");
    tapTitle("Redo");
    EXPECT_EQ(view.pathArray().size(), 2u);
    EXPECT_FALSE(screen->reduButton->isEnabled());

    tapTitle("Save");
    driver_->advance(1);
    ASSERT_EQ(receiver->calls, 1);
    ASSERT_TRUE(receiver->image);
    EXPECT_TRUE(closed());

    // The strokes' box: both lines grown by half their width.
    const double x0 = std::min(100 - firstWidth / 2, 450 - secondWidth / 2);
    // For a scroll view 390 wide the box runs from about (33.7, 33.7) to (783.1, 633.1), so the
    // picture is near 749 x 599. The first, thicker line sets the left and top edges, the second
    // the right and bottom.
    const double y0 = 100 - firstWidth / 2;
    const double x1 = std::max(300 + firstWidth / 2, 750 + secondWidth / 2);
    const double y1 = 600 + secondWidth / 2;
    const auto& picture = *receiver->image;
    // One line width of tolerance leaves room for the stroke's caps and soft edges; the tight cut
    // itself is checked exactly below.
    EXPECT_NEAR(picture.pixelWidth(), x1 - x0, firstWidth);
    EXPECT_NEAR(picture.pixelHeight(), y1 - y0, firstWidth);
    // Cut tight: drawn pixels reach every edge; the ground is transparent.
    EXPECT_EQ(velta::drawingscreen::drawnPixelBox(picture),
              (Rect{0, 0, double(picture.pixelWidth()), double(picture.pixelHeight())}));
    EXPECT_EQ(picture.row(picture.pixelHeight() - 1)[0] >> 24, 0u);  // below the first line, left of the second
    // The rectangle: the box's centre over half the area, its size over the area.
    const Rect& r = receiver->rect;
    // Sizes are exact because they come from the cut picture's own pixels; the centre is compared
    // with the computed strokes and so needs a tolerance.
    EXPECT_DOUBLE_EQ(r.width(), picture.pixelWidth() / 1200.0);
    EXPECT_DOUBLE_EQ(r.height(), picture.pixelHeight() / 800.0);
    EXPECT_NEAR(r.origin.x, (x0 + x1) / 2 / 600, firstWidth / 1200);
    EXPECT_NEAR(r.origin.y, (y0 + y1) / 2 / 400, firstWidth / 800);
    // At scale 1 a pixel of the result is one unit of the photo, which the divisions by 1200 and
    // 800 rely on.
    EXPECT_EQ(picture.scale(), 1);
}

// With no drawn pixel there is no box to cut, so the delegate is not called at all, not even with
// an empty picture, yet the screen still closes.
TEST_F(DrawingViewControllerTest, SavingWithNothingDrawnDeliversNothingAndCloses) {
    open();
    tapTitle("Save");
    driver_->advance(1);
    EXPECT_EQ(receiver->calls, 0);
    EXPECT_TRUE(closed());
}

// The receiver lives through both openings. Its count reaches 1 with the first and must still be 1
// after Back, although a stroke was drawn there too.
TEST_F(DrawingViewControllerTest, ClearSavesLikeSaveAndBackClosesWithoutAResult) {
    open({600, 900});
    dragInDrawing({100, 300}, {400, 300});
    screen->clear();
    driver_->advance(1);
    EXPECT_EQ(receiver->calls, 1);
    EXPECT_TRUE(closed());

    open({600, 900});
    dragInDrawing({100, 300}, {400, 300});
    tapTitle("Back");
    driver_->advance(1);
    EXPECT_EQ(receiver->calls, 1);
    EXPECT_TRUE(closed());
}

// Walks the modes in one session, since each takes over the colour or the mode left by the one
// before. The order of the steps is part of the test.
TEST_F(DrawingViewControllerTest, ModesSetToolColoursAndPanels) {
    open();
    auto& view = *screen->drawingView;
    const auto palette = velta::ColorPalette::getAllColor();
    // The expected line width, worked out from slider and zoom before a mode is chosen.
    const double onScreen = screen->slider->value() / screen->sv->zoomScale();

    tapTitle("Line");
    EXPECT_EQ(view.drawTool(), 1);
    EXPECT_EQ(view.lineColor().color, palette[0]);  // white until a colour is chosen
    EXPECT_EQ(view.gloColor(), Color::clear());
    EXPECT_NEAR(view.lineWidth(), onScreen, 1e-9);
    EXPECT_FALSE(screen->cv->isHidden());
    EXPECT_TRUE(screen->cvBrush->isHidden());
    EXPECT_TRUE(screen->stackCustom->isHidden());
    EXPECT_EQ(screen->btnLine->borderColor(), Color::whiteColor());
    EXPECT_EQ(screen->btnGlow->borderColor(), Color::white(0.2));

    // Calls the selection handler directly, so the colour's cell need not be scrolled into sight.
    screen->didSelectItem(*screen->cv, ui::IndexPath::forItem(5, 0));
    EXPECT_EQ(view.lineColor().color, palette[5]);
    EXPECT_EQ(view.drawTool(), 1);

    tapTitle("Glow");
    // Entering glow moves the chosen colour from the line to the glow and turns the line itself
    // white.
    EXPECT_EQ(view.gloColor(), palette[5]);
    EXPECT_EQ(view.lineColor().color, Color::whiteColor());
    screen->didSelectItem(*screen->cv, ui::IndexPath::forItem(7, 0));  // glow stays glow
    EXPECT_EQ(view.gloColor(), palette[7]);
    EXPECT_EQ(view.lineColor().color, Color::whiteColor());
    EXPECT_EQ(screen->btnGlow->borderColor(), Color::whiteColor());

    tapTitle("Erase");
    EXPECT_EQ(view.drawTool(), 9);
    EXPECT_EQ(view.gloColor(), palette[7]);  // the colours of the last mode stay
    // Choosing a colour while erasing leaves the eraser for the mode used before it. Here that is
    // glow, so the colour goes to the glow and the line stays white.
    screen->didSelectItem(*screen->cv, ui::IndexPath::forItem(9, 0));  // back to glow
    EXPECT_EQ(view.drawTool(), 1);
    EXPECT_EQ(view.gloColor(), palette[9]);
    EXPECT_EQ(screen->btnGlow->borderColor(), Color::whiteColor());

    tapTitle("Brush");
    EXPECT_EQ(view.drawTool(), 2);
    EXPECT_TRUE(screen->cv->isHidden());
    EXPECT_FALSE(screen->cvBrush->isHidden());
    EXPECT_FALSE(screen->stackCustom->isHidden());
    ASSERT_TRUE(view.brushImage());
    const Size stamp = view.brushImage()->size();
    EXPECT_GT(stamp.width, 0);
    // The diagonal covers the stamp at whatever angle it is turned.
    EXPECT_NEAR(view.lineWidth(), std::hypot(stamp.width, stamp.height), 1e-9);  // the stamp's diagonal
    EXPECT_DOUBLE_EQ(view.lineAlpha(), screen->sliderAlpha->value());
}

TEST_F(DrawingViewControllerTest, BrushSlidersKeepTheStampScalePositive) {
    open();
    tapTitle("Brush");
    auto& view = *screen->drawingView;
    // At the slider's top value brushStampScale comes down to the slider's minimum, so a minimum
    // of 0 would end in scale 0 and no stamp.
    EXPECT_GT(screen->sliderSize->minimumValue(), 0);
    // A higher size value gives a larger stamp; the largest still has a positive scale.
    screen->sliderSize->setValue(screen->sliderSize->minimumValue());
    // The value is set from code and the handler is then called by hand, as a moved slider would.
    screen->sizeChange();
    const double smallest = view.brushImage()->size().width;
    screen->sliderSize->setValue(screen->sliderSize->maximumValue());
    screen->sizeChange();
    ASSERT_TRUE(view.brushImage());
    const double largest = view.brushImage()->size().width;
    EXPECT_GT(view.brushImage()->scale(), 0);
    // An image's size is its pixels divided by its scale, so the stamp grows as the scale falls.
    EXPECT_GT(largest, smallest);
    EXPECT_TRUE(std::isfinite(view.lineWidth()));

    // Opacity goes into the stamp.
    screen->sliderAlpha->setValue(0.5);
    screen->alphaChange();
    uint32_t brightest = 0;
    const auto& stampPixels = *view.brushImage();
    for (int y = 0; y < stampPixels.pixelHeight(); ++y)
        for (int x = 0; x < stampPixels.pixelWidth(); ++x) brightest = std::max(brightest, stampPixels.row(y)[x] >> 24);
    // Half of 255 is 127.5, which may round up to 128. The lower check makes sure that the stamp
    // was faded and not emptied.
    EXPECT_LE(brightest, 128u);
    EXPECT_GT(brightest, 0u);

    screen->spacingChange(0.7);
    EXPECT_DOUBLE_EQ(view.lineSpacing(), 0.7);
}

// Compares the live screen with the geometry functions, fed with the scroll view's real frame, so
// the test holds for any window size.
TEST_F(DrawingViewControllerTest, PortraitPhotoFillsTheHeightAndSizeSliderStartsAtAThird) {
    open({800, 1200});
    const auto layout = velta::drawingscreen::contentLayout({800, 1200}, screen->sv->frame().size);
    EXPECT_NEAR(screen->sv->zoomScale(), screen->sv->frame().height() / 1200, 1e-9);
    EXPECT_EQ(screen->drawingView->frame(), layout.pictureFrame);
    // Photo and drawing share one frame; otherwise strokes would be saved at another place than
    // where they were seen.
    EXPECT_EQ(screen->baseImageView->frame(), layout.pictureFrame);
    // The range comes from the minimum zoom, the one the screen opens at, and not from whatever
    // zoom is current.
    const auto range = velta::drawingscreen::sizeSliderRange(screen->sv->minimumZoomScale());
    EXPECT_FLOAT_EQ(screen->slider->minimumValue(), range.minimum);
    EXPECT_FLOAT_EQ(screen->slider->maximumValue(), range.maximum);
    EXPECT_FLOAT_EQ(screen->slider->value(), range.value);
    EXPECT_DOUBLE_EQ(screen->sv->maximumZoomScale(), 3);
}

TEST_F(DrawingViewControllerTest, InstructionShowsUntilDismissedOnce) {
    open({1200, 800}, false);
    // Held here so that its superview can still be read after the screen has let go of it.
    auto overlay = screen->viewInstruction;
    ASSERT_TRUE(overlay->superview());
    tapTitle("Let me try !");
    driver_->advance(1);
    EXPECT_EQ(overlay->superview(), nullptr);
    EXPECT_TRUE(foundation::UserDefaults::standard().boolForKey(DrawingViewController::kInstructionKey));
    screen->dismiss();
    driver_->advance(1);

    // Opened without setting the key again, so only the value written by the dismissal can keep
    // the overlay away.
    open({1200, 800}, false);
    EXPECT_EQ(screen->viewInstruction->superview(), nullptr);
}

// Holds the finger down between the steps, which a complete drag would not allow, to see the
// magnifier during the stroke and again after it.
TEST_F(DrawingViewControllerTest, MagnifierFollowsTheFingerWhileDrawing) {
    open();
    const Point a = onScreen({200, 200}), b = onScreen({400, 200});
    auto touch = driver_->touchDown(a);
    driver_->touchMove(touch, {(a.x + b.x) / 2, a.y});
    driver_->touchMove(touch, b);
    driver_->settle();
    EXPECT_FALSE(screen->imagMagnify->isHidden());
    ASSERT_TRUE(screen->imagMagnify->image());
    const double v = screen->slider->value();
    // The magnified picture is four slider values wide, rounded up to whole pixels: a value of
    // 43.08 gives 172.3 and so 173.
    EXPECT_EQ(screen->imagMagnify->image()->pixelWidth(), int(std::ceil(4 * v)));
    driver_->touchUp(touch);
    driver_->settle();
    EXPECT_TRUE(screen->imagMagnify->isHidden());
    EXPECT_TRUE(screen->undoButton->isEnabled());
}

// Goes around open(), which would supply a picture. The sample is stored in originalImage itself,
// so the view shows that same object and the drawing takes its size.
TEST_F(DrawingViewControllerTest, OpenedWithoutAPictureDrawsOverASample) {
    foundation::UserDefaults::standard().setBool(DrawingViewController::kInstructionKey, true);
    auto bare = ui::ScreenFactory::instantiate("Nib", "DrawingViewController");
    ASSERT_TRUE(bare);
    home_->present(bare, false);
    driver_->advance(1.5);
    auto drawing = std::dynamic_pointer_cast<DrawingViewController>(bare);
    ASSERT_TRUE(drawing->originalImage);
    EXPECT_EQ(drawing->baseImageView->image(), drawing->originalImage);
    EXPECT_EQ(drawing->drawingView->bounds().size, drawing->originalImage->size());
}

}  // namespace
