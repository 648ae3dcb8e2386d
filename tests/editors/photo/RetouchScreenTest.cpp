// The retouch screen driven by a finger: opened from the photo editor and
// alone, its tools, saving, leaving and the height adjust round trip.

#include <algorithm>
#include <string>
#include <vector>

#include "editors/photo/BeautyViewController.h"
#include "editors/photo/HeightAdjustViewController.h"
#include "kit/InkleDrawingView.h"
#include "share/ShareViewController.h"
#include "tests/editors/photo/PhotoEditorFixture.h"
#include "tests/platform/imaging/TestFaces.h"

namespace velta::phototest {
namespace {

// One face in the middle of a picture w x h (positions in pixels).
imaging::Face scriptedFace(double w, double h) {
    // Everything is a fraction of the picture, so the face stays in proportion whatever size the
    // screen passes to the finder. For 600 x 500 the bounds are 240 x 250 and the left eye sits at
    // (252, 190).
    imaging::Face f;
    f.bounds = {w * 0.3, h * 0.2, w * 0.4, h * 0.5};
    f.hasLeftEyePosition = f.hasRightEyePosition = f.hasMouthPosition = true;
    f.leftEyePosition = {w * 0.42, h * 0.38};
    f.rightEyePosition = {w * 0.58, h * 0.38};
    f.mouthPosition = {w * 0.5, h * 0.58};
    return f;
}

// A drawn face the real detector finds, on a 560 x 480 picture.
graphics::ImagePtr facePhoto() {
    cv::Mat bgr = imaging::test::faceBackground(560, 480);
    imaging::test::drawFace(bgr, {280, 240}, 190);
    return imaging::test::imageFromBGR(bgr);
}

// Fine vertical stripes: the acne brush's blurred paint differs from them
// wherever it lands (a plain gradient blurs into itself).
graphics::ImagePtr stripedPhoto(int w, int h) {
    auto picture = gradientPhoto(w, h);
    // Three dark columns, then three of the gradient. The x + k < w test cuts the last stripe at
    // the edge: at width 500 it starts at column 498 and only two columns fit.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; x += 6)
            for (int k = 0; k < 3 && x + k < w; ++k) picture->row(y)[x + k] = 0xFF303030u;
    picture->markDirty();
    return picture;
}

// Adds to the photo editor fixture the steps for opening the retouch screen, picking a tool by
// title and comparing pictures. The face finder is set on the BeautyViewController class, not on
// one screen, so a test scripts it before the screen opens, and it stays in force for later
// screens until TearDown clears it.
class RetouchScreenTest : public PhotoEditorTest {
protected:
    void TearDown() override {
        // Without this a scripted finder would carry over into the next test, and the tests that
        // rely on the real detector would see made-up faces.
        BeautyViewController::setFaceFinder(nullptr);
        PhotoEditorTest::TearDown();
    }
    // Faces found in every picture: one in its middle.
    static void scriptOneFace() {
        // The face is worked out from the picture handed in on each call, so it also fits a
        // picture that was shrunk on the way from the editor.
        BeautyViewController::setFaceFinder([](const graphics::Image& p) {
            return std::vector<imaging::Face>{scriptedFace(p.pixelWidth(), p.pixelHeight())};
        });
    }
    static void scriptNoFace() {
        BeautyViewController::setFaceFinder([](const graphics::Image&) { return std::vector<imaging::Face>{}; });
    }

    // Pushed, with the canvas built (0.1 s after loading).
    std::shared_ptr<BeautyViewController> pushRetouch(graphics::ImagePtr photo, bool separate) {
        auto screen = std::dynamic_pointer_cast<BeautyViewController>(
            ui::ScreenFactory::instantiate("Image", "BeautyViewController"));
        EXPECT_TRUE(screen);
        // ASSERT_ macros cannot be used in a function that returns a value, so a failure is
        // recorded with EXPECT_ and null is returned; callers assert on the result.
        if (!screen) return nullptr;
        // The photo and the mode are set before the push, because loading the screen is what uses
        // them. The second that passes afterwards covers both the push animation and the delayed
        // canvas.
        screen->image = std::move(photo);
        screen->isSeprateComponent = separate;
        nav_->pushViewController(screen, true);
        driver_->advance(1);
        return screen;
    }
    // The same, once "No Face Detected!" (which holds touches) has gone.
    std::shared_ptr<BeautyViewController> openRetouch(graphics::ImagePtr photo, bool separate) {
        auto screen = pushRetouch(std::move(photo), separate);
        // The toast appears only when no face was found, so with a scripted face no extra time
        // passes here. The half second on top of its duration leaves room for it to disappear.
        if (ui::Toast::isVisible()) driver_->advance(ui::Toast::kDefaultDuration + 0.5);
        return screen;
    }
    std::shared_ptr<ui::CollectionViewCell> toolCell(BeautyViewController& screen, const std::string& title) {
        // Cells are looked up by title and not by a fixed position, so the tests do not depend on
        // the order of the tools. An unknown title gives null.
        for (size_t i = 0; i < screen.arrayEditFeatures.size(); ++i)
            if (screen.arrayEditFeatures[i]->strEditFeatureTitle == title)
                return screen.collectionVw->cellForItem({0, int(i)});
        return nullptr;
    }
    void tapRetouchTool(BeautyViewController& screen, const std::string& title) {
        auto cell = toolCell(screen, title);
        // A failed ASSERT_ leaves only this helper, not the test that called it, so the caller's
        // own checks still run afterwards.
        ASSERT_TRUE(cell) << title;
        driver_->tap(cell);
        driver_->advance(1);
    }
    // Both conditions are needed: a panel parked below the bottom edge counts as closed even when
    // opaque, and one that is still fading counts as closed even when in place.
    static bool panelShown(BeautyViewController& screen, const ui::ViewPtr& panel) {
        return panel->frame().minY() < screen.view()->bounds().height() && panel->alpha() > 0.99;
    }
    // Zero means that the two pictures match pixel for pixel; the tests use it to tell an exact
    // return from a near one.
    static int maxDifference(const graphics::ImagePtr& a, const graphics::ImagePtr& b) {
        return comparePictures(*a, *b).max;
    }
};

TEST_F(RetouchScreenTest, FromTheEditorSmoothDoneSaveHandsTheShrunkPictureBackToShare) {
    scriptOneFace();
    auto editor = openEditor(gradientPhoto(1600, 1200));
    ASSERT_TRUE(editor);
    const auto before = editor->subImage;
    tapTool(*editor, "Retouch");
    auto screen = std::dynamic_pointer_cast<BeautyViewController>(nav_->topViewController());
    ASSERT_TRUE(screen);
    ASSERT_TRUE(screen->image);
    // The longer side is brought down to 1024: 1600 x 0.64 = 1024 and 1200 x 0.64 = 768.
    EXPECT_EQ(screen->image->pixelWidth(), 1024);
    EXPECT_EQ(screen->image->pixelHeight(), 768);
    EXPECT_FALSE(screen->isSeprateComponent);
    ASSERT_EQ(screen->faceArray.size(), 1u);
    EXPECT_TRUE(foundation::UserDefaults::standard().boolForKey("Beauty"));

    tapRetouchTool(*screen, "Smooth");
    EXPECT_TRUE(panelShown(*screen, screen->viewSmooth));
    // An open panel takes Save and Back away, so the screen cannot be left in the middle of an
    // adjustment; Done brings them back below.
    EXPECT_TRUE(screen->btnSave->isHidden());
    EXPECT_TRUE(screen->btnBack->isHidden());
    dragSlider(*screen->sliderSmoothIntensity, 0.8);
    EXPECT_NEAR(screen->sliderSmoothIntensity->value(), 0.8, 0.02);
    // Moving the slider changes only the shown picture. The committed one stays as it was until
    // Done, which is what lets Cancel go back.
    EXPECT_GT(maxDifference(screen->shownImage(), screen->committedImage()), 0);
    tapIn(screen->viewSmooth, "Done");
    EXPECT_EQ(maxDifference(screen->shownImage(), screen->committedImage()), 0);
    // If both were one object, the next preview would be drawn into the committed picture and
    // Cancel would have nothing to return to.
    EXPECT_NE(screen->shownImage(), screen->committedImage());  // two copies
    EXPECT_DOUBLE_EQ(screen->sliderSmoothIntensity->value(), 0);
    EXPECT_FALSE(screen->btnSave->isHidden());
    EXPECT_FALSE(screen->btnBack->isHidden());
    // Taken before Save, which removes the screen from the stack.
    const auto retouched = screen->committedImage();

    tapIn(screen->view(), "Save");
    EXPECT_EQ(nav_->topViewController(), editor);
    ASSERT_TRUE(editor->subImage);
    EXPECT_NE(editor->subImage, before);
    EXPECT_EQ(editor->subImage->pixelWidth(), 1024);
    EXPECT_EQ(editor->subImage->pixelHeight(), 768);
    // The mean is compared, not the maximum, so small rounding differences on single pixels are
    // allowed while a picture without the retouch's size or content is not accepted as equal.
    EXPECT_LT(comparePictures(*editor->subImage, *retouched).mean, 1.0);

    // The editor's own Save then renders the canvas at the quality size.
    tapIn(editor->view(), "Save");
    auto share = std::dynamic_pointer_cast<ShareViewController>(nav_->topViewController());
    ASSERT_TRUE(share);
    ASSERT_TRUE(share->videoThumbImage);
    // The longer side is 2048, twice the 1024 of the picture handed back, so the canvas is
    // rendered anew and not just passed on.
    EXPECT_EQ(std::max(share->videoThumbImage->pixelWidth(), share->videoThumbImage->pixelHeight()), 2048);
}

TEST_F(RetouchScreenTest, AloneSaveRendersTheQualitySizeOnARealFace) {
    auto photo = facePhoto();
    for (int quality : {1, 2, 3}) {
        // Set before the screen opens; the saved picture's longer side must follow it as 1024,
        // 2048 and 3072.
        foundation::UserDefaults::standard().setInteger("ImageQuality", quality);
        auto screen = openRetouch(photo, true);
        ASSERT_TRUE(screen);
        ASSERT_FALSE(screen->faceArray.empty()) << "the detector finds the drawn face";
        for (const char* title : {"Eye", "Mouth"}) {
            auto cell = toolCell(*screen, title);
            ASSERT_TRUE(cell);
            EXPECT_TRUE(cell->isUserInteractionEnabled()) << title;
            EXPECT_DOUBLE_EQ(cell->alpha(), 1) << title;
        }
        tapRetouchTool(*screen, "Smooth");
        dragSlider(*screen->sliderSmoothIntensity, 0.8);
        tapIn(screen->viewSmooth, "Done");
        tapIn(screen->view(), "Save");
        auto share = std::dynamic_pointer_cast<ShareViewController>(nav_->topViewController());
        ASSERT_TRUE(share) << quality;
        EXPECT_TRUE(share->isImage);
        ASSERT_TRUE(share->videoThumbImage);
        const auto& picture = *share->videoThumbImage;
        EXPECT_EQ(std::max(picture.pixelWidth(), picture.pixelHeight()), 1024 * quality) << quality;
        // Whole pixels cannot hold the ratio exactly: at a longer side of 1024 the other is about
        // 877.7. The tolerance of 0.01 absorbs the rounding.
        EXPECT_NEAR(double(picture.pixelWidth()) / picture.pixelHeight(), 560.0 / 480.0, 0.01);
        // The retouch screen stays beneath the share screen.
        const auto& stack = nav_->viewControllers();
        ASSERT_GE(stack.size(), 2u);
        EXPECT_EQ(stack[stack.size() - 2], screen);
        // Removes both the share screen and the retouch screen, so each quality starts from the
        // same stack.
        nav_->popToRootViewController(false);
        driver_->advance(1);
    }
}

TEST_F(RetouchScreenTest, WithoutAFaceEyeAndMouthAreDimmedAndCannotBeTapped) {
    // pushRetouch and not openRetouch, because the latter would wait until the toast is gone and
    // the test could not see it.
    auto screen = pushRetouch(gradientPhoto(500, 400), true);  // the real detector finds nothing here
    ASSERT_TRUE(screen);
    EXPECT_TRUE(screen->faceArray.empty());
    EXPECT_TRUE(ui::Toast::isVisible());
    EXPECT_EQ(ui::Toast::text(), "No Face Detected!");
    // The toast holds touches while it is up, so the taps below would be swallowed without this
    // wait.
    driver_->advance(ui::Toast::kDefaultDuration + 0.5);
    for (const char* title : {"Smooth", "Acne", "Teeth", "Eye", "Mouth", "Height"}) {
        auto cell = toolCell(*screen, title);
        ASSERT_TRUE(cell) << title;
        const bool needsFace = std::string(title) == "Eye" || std::string(title) == "Mouth";
        EXPECT_DOUBLE_EQ(cell->alpha(), needsFace ? 0.5 : 1) << title;
        EXPECT_EQ(cell->isUserInteractionEnabled(), !needsFace) << title;
    }
    // A tap on "Eye" opens nothing, and a direct dispatch is refused too.
    tapRetouchTool(*screen, "Eye");
    // Calls the handler directly, past the disabled cell, so the screen's own check for a face is
    // tested too. Neither face panel may open, and Save must still be visible, since opening a
    // panel would have hidden it.
    screen->showOptionsForFeatureAtIndexPath({0, 4});
    driver_->advance(1);
    EXPECT_FALSE(panelShown(*screen, screen->viewEye));
    EXPECT_FALSE(panelShown(*screen, screen->viewMouth));
    EXPECT_FALSE(screen->btnSave->isHidden());
    // Smoothing still works.
    tapRetouchTool(*screen, "Smooth");
    EXPECT_TRUE(panelShown(*screen, screen->viewSmooth));
}

TEST_F(RetouchScreenTest, EyeCancelReturnsExactlyAndDoneCommits) {
    scriptOneFace();
    auto screen = openRetouch(gradientPhoto(600, 500), false);
    ASSERT_TRUE(screen);
    // A deep comparison base: holding only the pointer would prove nothing if the screen drew into
    // that same picture.
    const auto original = screen->committedImage()->copy();
    tapRetouchTool(*screen, "Eye");
    ASSERT_TRUE(panelShown(*screen, screen->viewEye));
    // Two drags produce two previews, and Cancel has to undo both, down to the last pixel.
    dragSlider(*screen->sliderEyeIntensity, 0.9);
    dragSlider(*screen->sliderEyeIntensity, 0.2);
    EXPECT_GT(maxDifference(screen->shownImage(), original), 0);
    tapIn(screen->viewEye, "Cancel");
    EXPECT_EQ(maxDifference(screen->shownImage(), original), 0);
    EXPECT_EQ(maxDifference(screen->committedImage(), original), 0);
    EXPECT_FALSE(panelShown(*screen, screen->viewEye));

    for (auto [title, slider, panel] :
         {std::tuple{"Eye", screen->sliderEyeIntensity, screen->viewEye},
          std::tuple{"Mouth", screen->sliderMouthIntensity, screen->viewMouth}}) {
        // Copied anew each round, because the mouth round starts from the picture that the eye
        // round has already committed.
        const auto before = screen->committedImage()->copy();
        tapRetouchTool(*screen, title);
        dragSlider(*slider, 1.0);
        tapIn(panel, "Done");
        EXPECT_GT(maxDifference(screen->committedImage(), before), 0) << title;
        EXPECT_EQ(maxDifference(screen->committedImage(), screen->shownImage()), 0) << title;
        // The slider returns to its neutral position, so the next use of the tool adds nothing
        // until it is moved.
        EXPECT_DOUBLE_EQ(slider->value(), 0) << title;
    }
}

TEST_F(RetouchScreenTest, BrushPanelsSetTheirSlidersAndGiveBackOneFingerPanning) {
    scriptOneFace();
    auto screen = openRetouch(stripedPhoto(1000, 800), false);
    ASSERT_TRUE(screen);
    const auto original = screen->committedImage()->copy();

    tapRetouchTool(*screen, "Acne");
    ASSERT_TRUE(panelShown(*screen, screen->viewAcne));
    EXPECT_DOUBLE_EQ(screen->sliderAcneSize->minimumValue(), 20);
    EXPECT_DOUBLE_EQ(screen->sliderAcneSize->maximumValue(), 80);
    EXPECT_DOUBLE_EQ(screen->sliderAcneSize->value(), 40);
    EXPECT_DOUBLE_EQ(screen->sliderAcneOpacity->value(), 1);
    EXPECT_FALSE(screen->btnUndo->isHidden());
    EXPECT_FALSE(screen->btnRedo->isHidden());
    // While a brush is active one finger paints, so scrolling needs two; leaving the panel by Done
    // or Cancel has to give one-finger panning back.
    EXPECT_TRUE(screen->sv->panRequiresTwoFingers());
    ASSERT_TRUE(screen->blurImage);
    // The blurred copy is as wide as the picture itself, so paint lands at the matching place.
    EXPECT_EQ(screen->blurImage->pixelWidth(), 1000);

    // A stroke across the picture paints the blurred copy there.
    auto centre = driver_->centerOf(screen->sv);
    // The stroke runs sideways for 160 points, across the upright stripes, so it is sure to touch
    // places where the blurred copy differs from the picture.
    driver_->drag({centre.x - 80, centre.y}, {centre.x + 80, centre.y});
    driver_->advance(0.5);
    EXPECT_TRUE(screen->drawingView->canUndo());
    EXPECT_TRUE(screen->imagMagnify->isHidden());  // shown only while the finger is down
    tapIn(screen->viewAcne, "Done");
    EXPECT_GT(maxDifference(screen->committedImage(), original), 0);
    EXPECT_FALSE(screen->blurImage);  // dropped with the old picture
    EXPECT_TRUE(screen->drawingView->pathArray().empty());
    for (const auto& button : {screen->btnUndo, screen->btnRedo}) EXPECT_TRUE(button->isHidden());
    EXPECT_FALSE(screen->sv->panRequiresTwoFingers());
    EXPECT_FALSE(screen->drawingView->isUserInteractionEnabled());

    // Teeth keep their sliders; Cancel drops the strokes and keeps the picture.
    const auto committed = screen->committedImage()->copy();
    tapRetouchTool(*screen, "Teeth");
    EXPECT_DOUBLE_EQ(screen->sliderTeethOpacity->value(), 0.2);
    EXPECT_DOUBLE_EQ(screen->sliderTeethSize->value(), 4);
    // The brush takes its width from the size slider as soon as the panel opens, before the slider
    // is touched.
    EXPECT_DOUBLE_EQ(screen->drawingView->lineWidth(), 4);
    driver_->drag({centre.x - 40, centre.y + 20}, {centre.x + 40, centre.y + 20});
    driver_->advance(0.5);
    tapIn(screen->viewTeeth, "Cancel");
    EXPECT_TRUE(screen->drawingView->pathArray().empty());
    EXPECT_EQ(maxDifference(screen->committedImage(), committed), 0);
    EXPECT_FALSE(screen->sv->panRequiresTwoFingers());
}

// One row of the table below: a label that the loop turns into a slider, the value asked for and
// the text expected in the pop-up.
struct PopUpCase {
    std::string slider;
    double value;
    std::string text;
};

TEST_F(RetouchScreenTest, SliderPopUpsMeasureFromTheirDefaults) {
    scriptOneFace();
    auto screen = openRetouch(gradientPhoto(400, 300), false);
    ASSERT_TRUE(screen);
    // The eye slider ignores the sign and counts 0.5 as full, so -0.25 and 0.25 both read 0.25 /
    // 0.5 = 50. Teeth opacity starts at 0.1 and is full at 0.3, so its text is not simply the
    // value times 100, as it is for smoothing.
    const std::vector<PopUpCase> cases = {
        {"eye", 0, "0"},       {"eye", 0.5, "100"},   {"eye", -0.25, "50"},   {"eye", 0.25, "50"},
        {"teeth opacity", 0.1, "0"}, {"teeth opacity", 0.3, "100"}, {"teeth size", 5, "50"},
        {"smooth", 0.8, "80"},
    };
    for (const auto& c : cases) {
        // A label other than the three named here selects the smooth slider.
        auto slider = c.slider == "eye"             ? screen->sliderEyeIntensity
                      : c.slider == "teeth opacity" ? screen->sliderTeethOpacity
                      : c.slider == "teeth size"    ? screen->sliderTeethSize
                                                    : screen->sliderSmoothIntensity;
        EXPECT_EQ(screen->sliderStringForValue(*slider, c.value), c.text) << c.slider << " " << c.value;
    }
}

TEST_F(RetouchScreenTest, HeightRoundTripRebuildsTheCanvasAndFindsFacesAgain) {
    // A face only in pictures taller than the input: stretching reveals it.
    BeautyViewController::setFaceFinder([](const graphics::Image& p) {
        std::vector<imaging::Face> faces;
        // The comparison is strict and the input is exactly 400 high, so the first search finds
        // nothing and only a stretched picture has a face.
        if (p.pixelHeight() > 400) faces.push_back(scriptedFace(p.pixelWidth(), p.pixelHeight()));
        return faces;
    });
    auto input = gradientPhoto(300, 400);
    auto screen = openRetouch(input, false);
    ASSERT_TRUE(screen);
    EXPECT_TRUE(screen->faceArray.empty());
    foundation::UserDefaults::standard().setBool("InstructionHeightAdjust", true);

    tapRetouchTool(*screen, "Height");
    auto height = std::dynamic_pointer_cast<HeightAdjustViewController>(nav_->topViewController());
    ASSERT_TRUE(height);
    // The height screen receives the very picture on display, not a copy.
    EXPECT_EQ(height->originalImage, screen->shownImage());
    dragSlider(*height->slider, 1.0);
    ASSERT_TRUE(height->imageMain->image());
    EXPECT_GT(height->imageMain->image()->pixelHeight(), 400);
    EXPECT_FALSE(height->viewSelected->isHidden());  // shown again once the finger lifts
    tapIn(height->view(), "Done");

    EXPECT_EQ(nav_->topViewController(), screen);
    ASSERT_TRUE(screen->committedImage());
    EXPECT_GT(screen->committedImage()->pixelHeight(), 400);
    EXPECT_EQ(maxDifference(screen->committedImage(), screen->shownImage()), 0);
    // The count went from none to one, which shows that the search ran again on the stretched
    // picture; the Eye cell must follow without reopening the screen.
    EXPECT_EQ(screen->faceArray.size(), 1u);
    auto eye = toolCell(*screen, "Eye");
    ASSERT_TRUE(eye);
    EXPECT_TRUE(eye->isUserInteractionEnabled());
    EXPECT_EQ(screen->image, input);  // the input photo stays
    // The rebuilt canvas starts fully zoomed out.
    EXPECT_DOUBLE_EQ(screen->sv->zoomScale(), screen->sv->minimumZoomScale());

    // Back on the height screen discards the stretch.
    const auto committed = screen->committedImage();
    tapRetouchTool(*screen, "Height");
    height = std::dynamic_pointer_cast<HeightAdjustViewController>(nav_->topViewController());
    ASSERT_TRUE(height);
    dragSlider(*height->slider, 1.0);
    tapIn(height->view(), "Back");
    EXPECT_EQ(nav_->topViewController(), screen);
    // Compared by pointer: after Back the screen must still hold the same picture, not a rebuilt
    // one with equal pixels.
    EXPECT_EQ(screen->committedImage(), committed);
}

TEST_F(RetouchScreenTest, BackLeavesAtOnceFromTheEditorAndAsksFirstWhenAlone) {
    // With no face the toast would block the Back button, so openRetouch waits for it to go.
    scriptNoFace();
    auto editorMode = openRetouch(gradientPhoto(400, 300), false);
    ASSERT_TRUE(editorMode);
    tapIn(editorMode->view(), "Back");
    EXPECT_EQ(nav_->topViewController(), home_);

    auto alone = openRetouch(gradientPhoto(400, 300), true);
    ASSERT_TRUE(alone);
    tapIn(alone->view(), "Back");
    EXPECT_TRUE(driver_->findByTitle("Are you sure you want to end editing?"));
    auto no = driver_->findByTitle("No");
    ASSERT_TRUE(no);
    driver_->tap(no);
    driver_->advance(1);
    EXPECT_EQ(nav_->topViewController(), alone);
    // Answering No must leave the question available, so Back asks a second time.
    tapIn(alone->view(), "Back");
    auto yes = driver_->findByTitle("Yes");
    ASSERT_TRUE(yes);
    driver_->tap(yes);
    driver_->advance(1);
    EXPECT_EQ(nav_->topViewController(), home_);
}

}  // namespace
}  // namespace velta::phototest
