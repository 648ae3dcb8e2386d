// The slideshow's texts: each slide keeps and shows only its own texts
// (a blank text left on another slide goes), the written movie shows a
// text in its own slide's frames only, and a favourite saved here styles a
// text on the video collage the same way.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "editors/slideshow/SlideShowTextLayers.h"
#include "editors/videocollage/VideoCollageLayers.h"
#include "editors/videocollage/VideoCollageViewController.h"
#include "kit/FeaturedLabel.h"
#include "kit/TextToolStrips.h"
#include "kit/VideoCollageInput.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/ScreenFactory.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Toast.h"
#include "share/ShareViewController.h"
#include "tests/editors/slideshow/SlideshowFixture.h"
#include "tests/share/ExportMovies.h"

namespace velta::slideshowtest {
namespace {

using graphics::Color;
using LabelPtr = std::shared_ptr<FeaturedLabel>;

// The helpers below call the editor's and the text layers' own handlers instead of sending
// touches, then let time pass so that the screen settles. Their checks are mostly non-fatal and
// they return null when there is no editor or label, so each test asserts on the pointer it gets
// back.
class SlideShowTextTest : public SlideshowTest {
protected:
    // The editor with its edit panel open.
    std::shared_ptr<SlideShowViewController> openForText(const std::vector<photos::AssetPtr>& photos) {
        auto editor = openEditor(photos, true, 0);
        if (!editor) return nullptr;
        // Feature 2 is the entry that opens the edit panel. The panel check below doesn't stop the
        // helper: a panel that stays closed fails the test but the editor is still returned.
        editor->showOptionsForFeatureAtIndexPath(2);
        pass(0.5);
        EXPECT_TRUE(editor->isPanelShown(editor->viewEdit));
        return editor;
    }
    // The edit menu's "Text" on the shown slide: the new, selected text.
    LabelPtr tapText(SlideShowViewController& editor) {
        // The entry is looked up by its title, so the helper survives a reordering of the menu.
        // The handler takes an index, which is the distance from the start of the list.
        const auto& items = editor.arrayEdit;
        auto at = std::find_if(items.begin(), items.end(),
                               [](const auto& item) { return item->strEditFeatureTitle.value_or("") == "Text"; });
        EXPECT_NE(at, items.end());
        editor.showOptionsForEditAtIndexPath(size_t(at - items.begin()));
        pass(0.5);
        auto label = editor.textLayers->selectedLabel();
        EXPECT_TRUE(label);
        // The label has to sit directly in the shown slide's scroll view. shownTexts looks at
        // direct subviews only and would miss one nested deeper.
        if (label) EXPECT_EQ(label->superview(), editor.getCurrentScrollView().get());
        return label;
    }
    // A typed text, the keyboard and the text menu closed.
    LabelPtr typeText(SlideShowViewController& editor, const std::string& text) {
        auto label = tapText(editor);
        if (!label) return nullptr;
        // The text is set before the two closing calls, so the label is no longer blank when the
        // menu goes. The keyboard is closed first, then the menu.
        label->setText(text);
        editor.textLayers->doneTextEdititngClick();
        editor.textLayers->doneKeyboardMenuClick();
        pass(0.5);
        return label;
    }
    // Reads what is on screen, not what the slide has stored: the labels among the scroll view's
    // direct subviews, in subview order. They are returned as plain views so that the list
    // compares directly with a slide's arrayText. No scroll view gives an empty list.
    static std::vector<ui::ViewPtr> shownTexts(const SlideShowViewController& editor) {
        std::vector<ui::ViewPtr> out;
        auto scroll = editor.getCurrentScrollView();
        if (!scroll) return out;
        for (const auto& view : scroll->subviews())
            if (std::dynamic_pointer_cast<FeaturedLabel>(view)) out.push_back(view);
        return out;
    }
    // Steps one slide at a time, as the user does, so every slide on the way is shown too. The
    // index must be that of an existing slide, since the loops end only once currentSlideIndex
    // reaches it.
    void showSlide(SlideShowViewController& editor, size_t index) {
        while (editor.currentSlideIndex < index) editor.nextSlide();
        while (editor.currentSlideIndex > index) editor.previousSlide();
        pass(0.3);
    }
};

TEST_F(SlideShowTextTest, EachSlideKeepsAndShowsOnlyItsOwnTexts) {
    auto editor = openForText(threeColours());
    ASSERT_TRUE(editor);
    auto& layers = *editor->textLayers;
    showSlide(*editor, 1);
    auto hello = typeText(*editor, "Hello");
    ASSERT_TRUE(hello);

    // A blank text on the third slide, left there while the user goes back
    // and taps the second slide's text: the blank one goes.
    showSlide(*editor, 2);
    auto blank = tapText(*editor);
    ASSERT_TRUE(blank);
    EXPECT_TRUE(editor->btnSave->isHidden()) << "Save hides while the text menu shows";
    // The label belongs to its slide as soon as it is made, before anything is typed into it.
    EXPECT_EQ(editor->arraySlide[2]->arrayText, std::vector<ui::ViewPtr>{blank});
    showSlide(*editor, 1);
    layers.featuredLabelTapped(*hello);
    EXPECT_EQ(layers.selectedText, hello);
    // The test's own pointer keeps the blank label alive, so it can still be asked for its
    // superview after the slide has dropped it.
    EXPECT_FALSE(blank->superview());
    layers.doneKeyboardMenuClick();
    pass(0.5);

    // One list per slide, used for both the stored and the shown texts: only the middle slide has
    // one.
    const std::vector<std::vector<ui::ViewPtr>> expected = {{}, {hello}, {}};
    // The second slide is visited twice, once coming from the first slide and once going back from
    // the third, so the text must return from both directions.
    for (size_t i : {0u, 1u, 2u, 1u}) {
        SCOPED_TRACE("slide " + std::to_string(i + 1));
        showSlide(*editor, i);
        // The slide's own list and the views on screen are compared separately, because a text
        // could stay in one after leaving the other.
        EXPECT_EQ(editor->arraySlide[i]->arrayText, expected[i]);
        EXPECT_EQ(shownTexts(*editor), expected[i]);
    }

    // Deleting the text takes it off its slide.
    layers.featuredLabelTapped(*hello);
    // The text is tapped first to select it again, as the menu was closed earlier. Deleting must
    // clear both the slide's list and the view, which the two checks below look at.
    layers.featuredLabelWillDelete(*hello);
    pass(0.5);
    EXPECT_TRUE(editor->arraySlide[1]->arrayText.empty());
    EXPECT_FALSE(hello->superview());
}

TEST_F(SlideShowTextTest, NoTextGoesOnASlideWhosePictureHasNotArrived) {
    auto photos = threeColours();
    // The file goes before the editor opens, so the picture can't be read from the start.
    // openEditor still returns, because it waits for the first slide's picture only.
    fs::remove(photos[1]->filePath);  // the second slide's picture never comes
    auto editor = openForText(photos);
    ASSERT_TRUE(editor);
    showSlide(*editor, 1);
    // tapText can't be used here, as it expects a new label and this test expects none.
    const auto& items = editor->arrayEdit;
    auto text = std::find_if(items.begin(), items.end(),
                             [](const auto& item) { return item->strEditFeatureTitle.value_or("") == "Text"; });
    ASSERT_NE(text, items.end());
    editor->showOptionsForEditAtIndexPath(size_t(text - items.begin()));
    pass(0.5);
    EXPECT_EQ(ui::Toast::text(), "The slides are still loading.");
    // The toast alone would not prove that nothing was added, so the selection, the slide's list
    // and the views on screen are checked as well.
    EXPECT_FALSE(editor->textLayers->selectedLabel());
    EXPECT_TRUE(editor->arraySlide[1]->arrayText.empty());
    EXPECT_TRUE(shownTexts(*editor).empty());
}

// White text with the Outline tab's outline over a white slide between a
// red and a green one: dark pixels in the text's box of the second slide's
// frame, none in the same box of the other slides' frames.
TEST_F(SlideShowTextTest, TheMovieShowsTheOutlinedTextOnItsSlideOnly) {
    auto editor = openForText({addPhoto("red.jpg", 240, 240, Color::rgba(1, 0, 0)),
                               addPhoto("white.jpg", 240, 240, Color::whiteColor()),
                               addPhoto("green.jpg", 240, 240, Color::rgba(0, 1, 0))});
    ASSERT_TRUE(editor);
    // At 2 s a slide the three slides cover 0 to 2, 2 to 4 and 4 to 6 s. The frames read below at
    // 1, 3 and 5 s lie in the middle of each, well away from the changes.
    editor->sliderSpeed->setValue(2.0);
    auto& layers = *editor->textLayers;
    showSlide(*editor, 1);
    auto label = tapText(*editor);
    ASSERT_TRUE(label);
    label->setText("Hello");
    layers.selectKeyboardMenuRow(texttool::kTextColor);
    // White letters on a white slide add no dark pixels of their own, so whatever dark is found in
    // the frame comes from the outline.
    layers.selectTextColor(0);  // white
    layers.selectKeyboardMenuRow(texttool::kOutline);
    // Opening the Outline tab is enough to give the text this outline; no slider or colour was
    // touched.
    EXPECT_DOUBLE_EQ(label->TextOutlineWidth(), 2.5);
    EXPECT_EQ(label->TextOutlineColor(), Color::black());
    auto scroll = editor->getCurrentScrollView();
    ASSERT_TRUE(scroll);
    auto box = label->frame();
    // The label's frame is in the scroll view's content coordinates. Taking off the bounds'
    // origin, which is the scroll offset, gives its place in the visible part: with an offset of
    // 20, a label at x 50 is seen at x 30.
    box.origin = {box.minX() - scroll->bounds().minX(), box.minY() - scroll->bounds().minY()};

    editor->doneEditClick();  // Save shows again once the edit panel is closed
    pass(0.5);
    ASSERT_FALSE(editor->btnSave->isHidden());
    driver_->tap(editor->btnSave);
    // Both conditions are needed: the writer may be done while the progress display is still up.
    waitUntil([&] { return !editor->isWriting() && !ui::ProgressHUD::isVisible(); }, 30);
    pass(0.5);
    // Reaching the share screen is the sign that the export worked. If it didn't, the toast's text
    // is printed with the failure.
    ASSERT_TRUE(std::dynamic_pointer_cast<ShareViewController>(nav_->topViewController()))
        << "no share screen; toast: " << ui::Toast::text();

    struct Case {
        double second;
        bool text;
    };
    for (const Case c : {Case{1, false}, Case{3, true}, Case{5, false}}) {
        SCOPED_TRACE("frame at " + std::to_string(c.second) + " s");
        auto frame = sharetest::uprightFrame(movie(), c.second);
        ASSERT_TRUE(frame);
        // Pixels of the frame per point of the canvas, assuming that the movie shows the canvas's
        // full width. With a canvas 360 wide and a frame of 720 pixels, k is 2 and a box starting
        // at x 30 is read from pixel 60.
        double k = frame->pixelWidth() / editor->cv->bounds().width();
        int dark = 0;
        for (int y = int(box.minY() * k); y < int(box.maxY() * k); ++y)
            for (int x = int(box.minX() * k); x < int(box.maxX() * k); ++x) {
                auto color = frame->colorAt(x, y);
                // The three channels of black add up to 0, of pure red or green to 1 and of white
                // to 3. A limit of 0.6 therefore counts outline pixels but not the plain colour of
                // any of the three slides.
                dark += color.r + color.g + color.b < 0.6 ? 1 : 0;
            }
        EXPECT_EQ(dark > 0, c.text) << dark << " dark pixels in the text's box";
    }
    // No handle of the text was photographed: the slide stays white outside its box.
    auto white = sharetest::uprightFrame(movie(), 3);
    ASSERT_TRUE(white);
    EXPECT_TRUE(sharetest::near(sharetest::colorAt(*white, 0.1, 0.9), Color::whiteColor()));
}

TEST_F(SlideShowTextTest, AFavouriteSavedHereStylesAVideoCollageTextTheSame) {
    auto photos = threeColours();
    auto editor = openForText(photos);
    ASSERT_TRUE(editor);
    auto& layers = *editor->textLayers;
    auto styled = tapText(*editor);
    ASSERT_TRUE(styled);
    styled->setText("Hello");
    layers.selectKeyboardMenuRow(texttool::kTextColor);
    layers.selectTextColor(7);
    layers.selectKeyboardMenuRow(texttool::kOutline);
    layers.selectKeyboardMenuRow(texttool::kShadow);
    // This one handler serves several tabs and acts on the open one, so the Shadow tab has to be
    // selected first. The value -3 comes back at the end of the test as a shadow offset of -3 in
    // both directions.
    layers.sliderShadowOutlineBgValueChanged(-3, ui::TouchPhase::Moved);
    layers.selectKeyboardMenuRow(texttool::kAlignment);
    // The sliders' change callbacks are called directly, with the phase a moving finger would
    // give.
    layers.slideLineSpacing->onValueChange(6, ui::TouchPhase::Moved);
    layers.slideTextSpacing->onValueChange(4, ui::TouchPhase::Moved);
    layers.featuredLabelFavourite(*styled);
    ASSERT_FALSE(layers.arrayFavourite.empty());

    auto screen = ui::ScreenFactory::instantiate("FreeCollage", "VideoCollageViewController");
    // The same screen object is used through two types: this interface to hand over the photos and
    // frames, and the controller class further down to drive it. Both inputs are set before the
    // push, so they are there when the screen loads.
    auto input = std::dynamic_pointer_cast<VideoCollageInput>(screen);
    ASSERT_TRUE(input);
    input->setAssets({photos[0], photos[1]});
    input->setArrSelectedFrames({"7_7_150_306", "164_7_150_306"});
    auto collage = std::dynamic_pointer_cast<VideoCollageViewController>(screen);
    ASSERT_TRUE(collage);
    nav_->pushViewController(collage, false);
    ASSERT_TRUE(waitUntil([&] { return collage->isLoaded(); }));
    pass(0.5);
    // The collage gets nothing from the slideshow's layers directly; the saved favourites are the
    // only link between the two. Index 0 must be the one saved above.
    collage->canvasLayers->selectFavourite(0);
    pass(0.5);
    auto applied = collage->canvasLayers->selectedLabel();
    ASSERT_TRUE(applied);
    EXPECT_EQ(applied->superview(), collage->viewMain.get());

    // One property of the style with the name to print when it differs, so a failure tells which
    // part of the style was lost.
    struct Same {
        const char* what;
        std::function<bool(const FeaturedLabel&, const FeaturedLabel&)> holds;
    };
    const Same checks[] = {
        {"text", [](const auto& a, const auto& b) { return a.text() == b.text(); }},
        {"font", [](const auto& a, const auto& b) { return a.TextFont().name() == b.TextFont().name(); }},
        {"size", [](const auto& a, const auto& b) { return a.TextFont().pointSize() == b.TextFont().pointSize(); }},
        {"colour", [](const auto& a, const auto& b) { return a.TextColor() == b.TextColor(); }},
        {"outline", [](const auto& a, const auto& b) {
             return a.TextOutlineWidth() == b.TextOutlineWidth() && a.TextOutlineColor() == b.TextOutlineColor();
         }},
        {"shadow", [](const auto& a, const auto& b) {
             return a.TextShadowOffset() == b.TextShadowOffset() && a.TextShadowColor() == b.TextShadowColor();
         }},
        {"spacing", [](const auto& a, const auto& b) {
             return a.TextSpacing() == b.TextSpacing() && a.TextLineSpacing() == b.TextLineSpacing();
         }},
        {"opacities", [](const auto& a, const auto& b) {
             return a.TextOpacity() == b.TextOpacity() && a.TextBackgroundOpacity() == b.TextBackgroundOpacity();
         }},
    };
    // The numbers are compared exactly, with no tolerance: saving and applying a favourite must
    // not round them.
    for (const auto& check : checks) EXPECT_TRUE(check.holds(*styled, *applied)) << check.what;
    // Equal labels alone would prove little if both had kept their defaults. These two fixed
    // values show that the outline and shadow chosen above really arrived.
    EXPECT_DOUBLE_EQ(applied->TextOutlineWidth(), 2.5);
    EXPECT_EQ(applied->TextShadowOffset(), (foundation::Size{-3, -3}));
}

}  // namespace
}  // namespace velta::slideshowtest
