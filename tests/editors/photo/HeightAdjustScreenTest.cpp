// The height adjust screen driven by a finger: the band's drags stay on
// the canvas, stretches build on one another, Done and Back.

#include <string>
#include <vector>

#include "editors/photo/HeightAdjustViewController.h"
#include "tests/editors/photo/PhotoEditorFixture.h"

namespace velta::phototest {
namespace {

// Keeps each picture the screen hands over, in order, so a test can count the deliveries and
// compare a picture by pointer.
class RecordingHeightDelegate : public HeightAdjustingDelegate {
public:
    void imagebyAdjustingHeightEffect(const graphics::ImagePtr& picture) override { received.push_back(picture); }
    std::vector<graphics::ImagePtr> received;
};

class HeightAdjustScreenTest : public PhotoEditorTest {
protected:
    std::shared_ptr<HeightAdjustViewController> openHeight(graphics::ImagePtr photo) {
        // Set before the screen is instantiated, so whatever reads this default while the screen
        // loads already finds it true.
        foundation::UserDefaults::standard().setBool("InstructionHeightAdjust", true);
        auto screen = std::dynamic_pointer_cast<HeightAdjustViewController>(
            ui::ScreenFactory::instantiate("Image", "HeightAdjustViewController"));
        // EXPECT and a null return, because gtest's ASSERT macros need a void function; the
        // callers assert on the result.
        EXPECT_TRUE(screen);
        if (!screen) return nullptr;
        // The photo and the delegate go in before the push, since the push and the second after it
        // run the screen's loading.
        screen->originalImage = std::move(photo);
        screen->delegate = recorder_;
        nav_->pushViewController(screen, true);
        driver_->advance(1);
        return screen;
    }
    // Drags from `localY` inside the band by `dy` points, in small steps.
    void dragBand(HeightAdjustViewController& screen, double localY, double dy) {
        auto* window = driver_->window().get();
        const double x = screen.viewSelected->bounds().width() / 2;
        // The start is converted to window coordinates once. The band may move under the finger,
        // so the end point is reckoned from this fixed spot and not from the band.
        auto from = screen.viewSelected->convertPointTo({x, localY}, window);
        // One step per 8 points but at least 4, each 0.02 s long: a dy of 900 gives 112 steps in
        // 2.24 s, while a dy of 30 gives 3, raised to 4, in 0.08 s.
        const int steps = std::max(4, int(std::abs(dy) / 8));
        driver_->drag(from, {from.x, from.y + dy}, 0.02 * steps, steps);
        driver_->advance(0.5);
    }
    std::shared_ptr<RecordingHeightDelegate> recorder_ = std::make_shared<RecordingHeightDelegate>();
};

enum class Grip { Top, Middle, Bottom };

struct DragCase {
    std::string name;
    Grip grip;
    double dy;
};

TEST_F(HeightAdjustScreenTest, TheMarkedBandStaysOnTheCanvasAndAboveItsMinimumHeight) {
    const std::vector<DragCase> cases = {
        {"middle far up", Grip::Middle, -900},   {"middle far down", Grip::Middle, 900},
        {"top edge far up", Grip::Top, -900},    {"top edge past the bottom", Grip::Top, 900},
        {"bottom edge far down", Grip::Bottom, 900}, {"bottom edge past the top", Grip::Bottom, -900},
    };
    for (const auto& c : cases) {
        auto screen = openHeight(gradientPhoto(400, 600));
        ASSERT_TRUE(screen) << c.name;
        const double canvas = screen->viewMain->bounds().height();
        ASSERT_GT(canvas, 200) << c.name;
        // conSelectedViewCenterX is read as the band's top edge in this test: it starts at a
        // quarter of the canvas height, and adding the band's height gives the bottom edge.
        const double startTop = screen->conSelectedViewCenterX, startHeight = screen->conSelectedViewHeight;
        EXPECT_DOUBLE_EQ(startTop, 0.25 * canvas);
        EXPECT_DOUBLE_EQ(startHeight, 0.5 * canvas);
        // Ten points in from an edge grips that edge. The canvas is over 200 points high, so the
        // band is over 100 and its middle lies more than 50 points from either edge.
        const double localY = c.grip == Grip::Top ? 10 : c.grip == Grip::Bottom ? startHeight - 10 : startHeight / 2;
        dragBand(*screen, localY, c.dy);

        const double top = screen->conSelectedViewCenterX, height = screen->conSelectedViewHeight;
        // The band may hang over the canvas by kHandle at either end, so its edges range from
        // -kHandle to canvas + kHandle.
        EXPECT_GE(top, -HeightAdjustViewController::kHandle - 1e-9) << c.name;
        EXPECT_LE(top + height, canvas + HeightAdjustViewController::kHandle + 1e-9) << c.name;
        EXPECT_GT(height, HeightAdjustViewController::kHandleZone) << c.name;
        EXPECT_GE(screen->xCenterPercentage, 0) << c.name;
        EXPECT_LE(screen->xCenterPercentage, 1) << c.name;
        if (c.grip == Grip::Middle) {
            EXPECT_DOUBLE_EQ(height, startHeight) << c.name;
        }
        if (c.grip == Grip::Top) {
            EXPECT_DOUBLE_EQ(top + height, startTop + startHeight) << c.name << ": the bottom stays";
        }
        if (c.grip == Grip::Bottom) {
            EXPECT_DOUBLE_EQ(top, startTop) << c.name << ": the top stays";
        }
        // These drags run into the lower limit and must end exactly on it. The top edge pulled
        // down is left out, because the minimum height stops it first.
        if (c.dy > 0 && c.grip != Grip::Top) {
            EXPECT_DOUBLE_EQ(top + height, canvas + HeightAdjustViewController::kHandle) << c.name;
        }
        if (c.dy < 0 && c.grip != Grip::Bottom) {
            EXPECT_DOUBLE_EQ(top, -HeightAdjustViewController::kHandle) << c.name;
        }

        // Wherever the band ended, a full stretch only ever adds rows.
        dragSlider(*screen->slider, 1.0);
        auto shown = screen->imageMain->image();
        ASSERT_TRUE(shown) << c.name;
        EXPECT_GE(shown->pixelHeight(), 600) << c.name;
        EXPECT_EQ(shown->pixelWidth(), 400) << c.name;
        tapIn(screen->view(), "Back");
    }
    EXPECT_TRUE(recorder_->received.empty()) << "Back sends nothing";
}

TEST_F(HeightAdjustScreenTest, StretchesBuildOnOneAnotherAndDoneSendsTheLast) {
    auto screen = openHeight(gradientPhoto(400, 600));
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->imageMain->image()->pixelHeight(), 600);  // slider 0: the same size
    EXPECT_EQ(*screen->sliderStringForValue(*screen->slider, 0), "0");
    EXPECT_EQ(*screen->sliderStringForValue(*screen->slider, screen->slider->maximumValue()), "100");

    dragSlider(*screen->slider, 0.5);
    const auto first = screen->imageMain->image();
    ASSERT_TRUE(first);
    const int firstHeight = first->pixelHeight();
    EXPECT_GT(firstHeight, 600);
    // The canvas follows the new shape.
    const auto canvas = screen->viewMain->bounds();
    EXPECT_NEAR(canvas.width() / canvas.height(), 400.0 / firstHeight, 0.01);

    // A new drag starts from the stretched picture with the slider at 0.
    dragBand(*screen, screen->conSelectedViewHeight / 2, 30);
    // The very same object, not a copy: the drag takes the shown picture over as the new original.
    EXPECT_EQ(screen->originalImage, first);
    EXPECT_DOUBLE_EQ(screen->slider->value(), 0);
    dragSlider(*screen->slider, 0.5);
    const auto second = screen->imageMain->image();
    // The slider goes to the same place as before, so the extra height comes from starting at the
    // first result.
    EXPECT_GT(second->pixelHeight(), firstHeight);

    tapIn(screen->view(), "Done");
    ASSERT_EQ(recorder_->received.size(), 1u);
    EXPECT_EQ(recorder_->received[0], second);
    EXPECT_EQ(nav_->topViewController(), home_);
}

}  // namespace
}  // namespace velta::phototest
