// Texts and stickers in the template editor: a styled text and favourite
// with a cut-out and an animated sticker saved and reopened, the sticker
// picker's answers (a close without a pick, an unreadable pick), the
// sticker panel, the text tools, favourites removed through stale buttons,
// and drafts whose font or sticker pack has gone.

#include <fstream>

#include "home/DraftOpening.h"
#include "kit/FeaturedLabel.h"
#include "kit/NewStickerViewController.h"
#include "kit/StickerPlacement.h"
#include "kit/StickerView.h"
#include "kit/TextFavourites.h"
#include "model/DraftArchive.h"
#include "model/StickerClass.h"
#include "model/StoragePaths.h"
#include "platform/foundation/Random.h"
#include "platform/ui/FlowLayout.h"
#include "tests/templates/editor/TemplateEditorFixture.h"

namespace velta::templatetest {

namespace {

// Builds the answer the picker would give for one file. The flags are the strings "1" and "0":
// `colour` false marks a one-colour sticker that can be tinted, true a full-colour one. The file
// is not touched here, so a test can pass one that is broken or missing.
std::shared_ptr<StickerClass> pick(const fs::path& file, bool colour, bool gif = false) {
    auto item = std::make_shared<StickerClass>();
    item->strUrl = file.string();
    item->strName = "TEST";
    item->strColor = colour ? "1" : "0";
    item->strIsGif = gif ? "1" : "0";
    return item;
}

// Texts and stickers share arrayStickers, so the cast picks out one kind. The order of the array
// is kept, which lets tests take index 0 as the first one placed and the last index as the newest.
template <class Layer>
std::vector<std::shared_ptr<Layer>> layers(const TemplateEditorViewController& editor) {
    std::vector<std::shared_ptr<Layer>> found;
    for (const auto& layer : editor.arrayStickers)
        if (auto typed = std::dynamic_pointer_cast<Layer>(layer)) found.push_back(typed);
    return found;
}

// Needs an exact match and returns the first label found, or null when there is none, so it also
// serves to check that a text survived.
std::shared_ptr<FeaturedLabel> labelWithText(const TemplateEditorViewController& editor, const std::string& text) {
    for (const auto& label : layers<FeaturedLabel>(editor))
        if (label->text() == text) return label;
    return nullptr;
}

}  // namespace

// Puts one sticker of each kind on disk and wraps the editor's gestures, so the tests work through
// the same buttons and panels as a user. Many helpers return void and use ASSERT inside: a failure
// there ends the helper, not the test that called it.
class TemplateLayersTest : public TemplateEditorTest {
protected:
    void SetUp() override {
        TemplateEditorTest::SetUp();
        auto packs = StoragePaths::stickerFolder();
        // The folders have to exist before the pictures are written into them.
        fs::create_directories(packs / "WIGGLE/Main");
        fs::create_directories(packs / "SHAPES/Main");
        fs::create_directories(custom());
        // Two frames of different colours make a GIF that is really animated, which the reopening
        // tests look for.
        auto red = graphics::Image::filled(40, 40, Color::rgba(1, 0, 0));
        auto blue = graphics::Image::filled(40, 40, Color::rgba(0, 0, 1));
        ASSERT_TRUE(graphics::ImageCodec::writeGIF(*graphics::Image::animated({red, blue}, {0.1, 0.1}), gif()));
        // The two still pictures have opposite shapes, 300x150 and 150x300, so sizing by the long
        // side is tested both ways.
        ASSERT_TRUE(graphics::ImageCodec::writePNG(*graphics::Image::filled(300, 150, Color::rgba(0, 0.5, 0)), shape()));
        ASSERT_TRUE(graphics::ImageCodec::writePNG(*graphics::Image::filled(150, 300, Color::rgba(0.9, 0.4, 0)), cutOut()));
    }

    // Lies outside the sticker pack folder. That difference decides whether a sticker's path is
    // stored relative to the packs or treated as a file of its own.
    static fs::path custom() { return StoragePaths::documents() / "CUSTOM STICKER"; }
    static fs::path gif() { return StoragePaths::stickerFolder() / "WIGGLE/Main/1_GIF.gif"; }
    static fs::path shape() { return StoragePaths::stickerFolder() / "SHAPES/Main/1.png"; }
    static fs::path cutOut() { return custom() / "cut-1.png"; }

    // An editor whose free slots hold photos, so "Save" goes through.
    std::shared_ptr<TemplateEditorViewController> openFilled() {
        return openEditor(sampleTemplate(), {libraryPhoto("left.jpg", 30), libraryPhoto("right.jpg", 200)});
    }

    // "Sticker" opens the picker; it answers with `items` (or closes
    // without an answer) as a finger on it would make it do.
    void pickStickers(TemplateEditorViewController& editor, const std::vector<std::shared_ptr<StickerClass>>& items,
                      bool answer = true) {
        // "Sticker" is the menu's last item: scrolled into view first.
        editor.collectionVw->layoutIfNeeded();
        editor.collectionVw->scrollToItem({0, int(editor.arrayEditFeatures.size()) - 1}, ui::ScrollPositionRight, false);
        tapTool(editor, "Sticker");
        // The picker is presented inside a navigation controller, so it is reached through the
        // sheet's top controller.
        auto sheet = std::dynamic_pointer_cast<ui::NavigationController>(nav_->presentedViewController());
        ASSERT_TRUE(sheet) << "the picker is shown";
        auto picker = std::dynamic_pointer_cast<NewStickerViewController>(sheet->topViewController());
        ASSERT_TRUE(picker);
        EXPECT_TRUE(picker->isGifSupported);
        EXPECT_TRUE(editor.btnSave->isHidden()) << "the picker hides Save";
        if (answer) {
            ASSERT_TRUE(picker->deletage);
            // The answer goes to the delegate before the picker is dismissed, so the editor
            // already has the stickers when the sheet closes. Without an answer, closing is all
            // the editor hears about.
            picker->deletage->stickerViewControllerDidFinishPickingStickersWithArray(items);
        }
        picker->dismissClicked();
        driver_->advance(1);
        EXPECT_EQ(nav_->presentedViewController(), nullptr);
    }

    void tapStripItem(ui::CollectionView& strip, int item) {
        // Laid out once so the strip knows its content before scrolling, and again afterwards so
        // the cell at the new position exists when it is asked for.
        strip.layoutIfNeeded();
        strip.scrollToItem({0, item}, ui::ScrollPositionLeft, false);
        strip.layoutIfNeeded();
        auto cell = strip.cellForItem({0, item});
        ASSERT_TRUE(cell) << "item " << item;
        driver_->tap(cell);
        driver_->advance(1);
    }

    // A tool of the text menu; an open tool panel is closed first with its
    // Done, which brings the menu back.
    void chooseTextTool(TemplateEditorViewController& editor, int tool) {
        if (editor.isPanelOpen(editor.viewKeyboard)) tapPanelDone(editor.viewKeyboard);
        tapStripItem(*editor.collectionVwKeyboardMenu, tool);
    }
    // Ends the text: typing ends ("Done Typing" on the keyboard's bar),
    // then the tool panel's Done and the menu's.
    void closeTextMenu(TemplateEditorViewController& editor) {
        // The bar is there only while the keyboard is up, so a text that is no longer being typed
        // skips this step.
        if (auto typing = driver_->findByTitle("Done Typing")) {
            driver_->tap(typing);
            driver_->advance(1);
        }
        if (editor.isPanelOpen(editor.viewKeyboard)) tapPanelDone(editor.viewKeyboard);
        tapPanelDone(editor.viewKeyboardMenu);
    }

    // Drags the slider's thumb to `fraction` of its track.
    void dragSlider(ui::Slider& slider, double fraction) {
        // The drag has to begin on the thumb, so it starts at the current value. For a range of -5
        // to 5, fraction 0 ends at -5 and 0.5 at 0. Both points are converted to window
        // coordinates, which the driver works in.
        auto from = slider.pointForValue(slider.value());
        auto to = slider.pointForValue(slider.minimumValue() + fraction * (slider.maximumValue() - slider.minimumValue()));
        auto* window = driver_->window().get();
        driver_->drag(slider.convertPointTo(from, window), slider.convertPointTo(to, window), 0.3, 10);
        driver_->advance(0.5);
    }

    // Looks for the tag inside the given panel only, because several panels have a Done button
    // with the same tag.
    void tapPanelDone(const ui::ViewPtr& panel) {
        auto done = TemplateEditorViewController::findViewWithTag(TemplateEditorViewController::kPanelDoneTag, *panel);
        ASSERT_TRUE(done);
        driver_->tap(done);
        driver_->advance(1);
    }

    // Saves through the visible button, then reads the archive from disk. It expects exactly one
    // draft, so it suits tests that save once. An archive that cannot be loaded counts as empty
    // and gives null.
    std::shared_ptr<Draft> saveAndStoredDraft() {
        driver_->tap(driver_->findByTitle("Save"));
        driver_->advance(1);
        auto drafts = DraftArchive::loadDrafts().value_or(DraftArchive::DraftList{});
        EXPECT_EQ(drafts.size(), 1u);
        return drafts.empty() ? nullptr : drafts.front();
    }

    // Leaves the old editor first, so what the new one shows comes from the draft and not from a
    // screen still open. A draft that gives no editor records a failure and returns null, which
    // callers must check.
    std::shared_ptr<TemplateEditorViewController> reopen(const std::shared_ptr<Draft>& draft) {
        nav_->popToRootViewController(false);
        driver_->advance(1);
        auto editor = std::dynamic_pointer_cast<TemplateEditorViewController>(DraftOpening::editorForDraft(draft));
        EXPECT_TRUE(editor);
        if (!editor) return nullptr;
        nav_->pushViewController(editor, true);
        driver_->advance(1);
        return editor;
    }
};

// ---- The whole road

TEST_F(TemplateLayersTest, ATextWithOutlineAndFavouriteAndACutOutAndAGifComeBackFromTheDraft) {
    auto editor = openFilled();
    ASSERT_TRUE(editor);
    tapTool(*editor, "Text");
    auto label = editor->selectedLabel();
    ASSERT_TRUE(label);
    EXPECT_TRUE(editor->isPanelOpen(editor->viewKeyboardMenu));
    EXPECT_TRUE(editor->btnSave->isHidden());
    driver_->typeText("Hello");
    EXPECT_EQ(label->text(), "Hello");
    EXPECT_EQ(label->TextFont().pointSize(), 36);
    // Tools are chosen by their position in the text menu. Choosing this one already gives the
    // text a black outline of 2.5, with no slider moved.
    chooseTextTool(*editor, 5);  // "Outline"
    EXPECT_EQ(label->TextOutlineWidth(), 2.5);
    EXPECT_EQ(label->TextOutlineColor(), Color::black());
    driver_->tap(label->btnBottomLeft());  // the favourite handle
    driver_->advance(5);                    // the toast says so and goes
    ASSERT_EQ(editor->arrayFavourite.size(), 1u);
    EXPECT_TRUE(editor->lblNoFavouriteText->isHidden());
    closeTextMenu(*editor);
    EXPECT_FALSE(editor->btnSave->isHidden());
    EXPECT_FALSE(editor->selectedText);

    // The cut-out goes first and the GIF second, and the checks after reopening rely on that
    // order.
    pickStickers(*editor, {pick(cutOut(), true), pick(gif(), true, true)});
    auto stickers = layers<StickerView>(*editor);
    ASSERT_EQ(stickers.size(), 2u);
    EXPECT_TRUE(stickers[1]->stickerImage()->isAnimated());
    EXPECT_EQ(editor->selectedSticker, stickers[1]) << "the last pick is selected";
    // Set directly on the image view, to see that the draft stores the opacity and does not fall
    // back to a default.
    stickers[0]->stickerImageView->setAlpha(0.6);
    // Taken before saving, as the place the reopened sticker must return to exactly.
    auto cutOutFrame = stickers[0]->frame();
    tapPanelDone(editor->viewSticker);
    ASSERT_FALSE(editor->btnSave->isHidden());

    auto draft = saveAndStoredDraft();
    ASSERT_TRUE(draft);
    // With the original gone, the sticker can come back only from a copy made while saving.
    fs::remove(cutOut());  // the draft keeps its own copy
    auto reopened = reopen(draft);
    ASSERT_TRUE(reopened);

    auto hello = labelWithText(*reopened, "Hello");
    ASSERT_TRUE(hello);
    EXPECT_EQ(hello->TextOutlineWidth(), 2.5);
    EXPECT_EQ(hello->TextOutlineColor(), Color::black());
    EXPECT_EQ(hello->TextFont().pointSize(), 36);
    EXPECT_TRUE(labelWithText(*reopened, "Happy Birthday")) << "the template's own text is kept too";
    ASSERT_EQ(reopened->arrayFavourite.size(), 1u);
    EXPECT_EQ(reopened->arrayFavourite[0]->text, "Hello");

    auto back = layers<StickerView>(*reopened);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_FALSE(back[0]->stickerImage()->isAnimated());
    EXPECT_NEAR(back[0]->stickerImageView->alpha(), 0.6, 1e-6);
    EXPECT_EQ(back[0]->frame(), cutOutFrame);
    auto folder = StoragePaths::draftFolder(draft->draftName.value_or(""));
    ASSERT_TRUE(folder);
    ASSERT_TRUE(back[0]->stickerPath());
    // The path must be relative to the draft folder. Joining with an absolute path would drop the
    // folder and look somewhere else.
    EXPECT_TRUE(fs::is_regular_file(*folder / *back[0]->stickerPath())) << "the cut-out lives in the draft folder";
    EXPECT_TRUE(back[1]->stickerImage()->isAnimated()) << "the GIF reopens animated";
    // A sticker from a pack is not copied: the draft names it by its path below the sticker
    // folder, so it depends on the pack staying installed.
    EXPECT_EQ(back[1]->stickerPath(), std::optional<std::string>("/WIGGLE/Main/1_GIF.gif"));
}

// ---- Stickers

TEST_F(TemplateLayersTest, PickedStickersAreSizedByTheirLongSide) {
    // `side` is the length given to the longer edge, and the other edge follows in proportion. No
    // frame is expected for a picture with a zero edge, where the proportion has no meaning.
    struct Case {
        foundation::Size picture;
        double side;
        std::optional<foundation::Rect> frame;
    };
    const Case cases[] = {
        {{300, 150}, 100, foundation::Rect{0, 0, 100, 50}},
        {{300, 150}, 200, foundation::Rect{0, 0, 200, 100}},
        {{150, 300}, 100, foundation::Rect{0, 0, 50, 100}},
        {{80, 80}, 100, foundation::Rect{0, 0, 100, 100}},
        {{0, 0}, 100, std::nullopt},
        {{120, 0}, 100, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pickedStickerFrame(c.picture, c.side), c.frame) << c.picture.width << "x" << c.picture.height;

    // Each pair is a raw draw and the offset it gives for range 10. The draw is reduced to its
    // remainder by 10, then odd remainders stay positive and even ones turn negative: 13 gives 3,
    // 8 gives -8 and 10 gives 0.
    const std::pair<uint32_t, int64_t> offsets[] = {{0, 0}, {1, 1}, {2, -2}, {8, -8}, {9, 9}, {13, 3}, {10, 0}};
    std::vector<uint32_t> draws;
    for (const auto& [draw, expected] : offsets) draws.push_back(draw);
    // Replaces the random source for the rest of this scope. The draws are handed out in order, so
    // the loop below has to run through the same list.
    foundation::ScopedRandomSource scripted(std::make_shared<foundation::ScriptedRandomSource>(draws));
    for (const auto& [draw, expected] : offsets) EXPECT_EQ(generateRandomNowithRange(10), expected) << draw;

    // A file inside the sticker folder is shortened to its path below it, with a leading slash. A
    // file from elsewhere keeps its full path.
    EXPECT_EQ(stickerPathForPickedFile(shape()), "/SHAPES/Main/1.png");
    EXPECT_EQ(stickerPathForPickedFile(cutOut()), cutOut().string());
}

// Opening the picker hides the buttons, so each way of closing it without placing a sticker has to
// bring them back.
TEST_F(TemplateLayersTest, APickerClosedWithoutAPickBringsSaveAndBackBack) {
    auto editor = openEditor();
    ASSERT_TRUE(editor);
    pickStickers(*editor, {}, /*answer=*/false);
    EXPECT_FALSE(editor->btnSave->isHidden());
    EXPECT_FALSE(editor->btnBack->isHidden());
    EXPECT_TRUE(layers<StickerView>(*editor).empty());

    // An answer with nothing usable is no pick either.
    auto broken = custom() / "broken.png";
    std::ofstream(broken) << "not a picture";
    // One file exists but cannot be decoded, the other does not exist at all. Neither may leave an
    // empty layer behind.
    pickStickers(*editor, {pick(broken, true), pick(custom() / "missing.png", true)});
    EXPECT_FALSE(editor->btnSave->isHidden());
    EXPECT_TRUE(layers<StickerView>(*editor).empty());
}

// The unreadable file comes last on purpose: the selection must fall on the last sticker that was
// placed, not on the last one picked.
TEST_F(TemplateLayersTest, AnUnreadablePickIsSkippedAndTheOthersArePlaced) {
    auto editor = openEditor();
    ASSERT_TRUE(editor);
    auto broken = custom() / "broken.png";
    std::ofstream(broken) << "not a picture";
    pickStickers(*editor, {pick(shape(), false), pick(broken, true)});
    auto stickers = layers<StickerView>(*editor);
    ASSERT_EQ(stickers.size(), 1u);
    EXPECT_EQ(stickers[0]->stickerPath(), std::optional<std::string>("/SHAPES/Main/1.png"));
    // The 300x150 picture is placed with its long side at 100.
    EXPECT_EQ(stickers[0]->bounds().size, (foundation::Size{100, 50}));
    auto centre = editor->viewTemplate->bounds();
    // New stickers are shifted from the centre by a random offset of at most 9 either way, and the
    // extra 0.01 allows for rounding.
    EXPECT_NEAR(stickers[0]->center().x, centre.midX(), 9.01);
    EXPECT_NEAR(stickers[0]->center().y, centre.midY(), 9.01);
    EXPECT_EQ(editor->selectedSticker, stickers[0]);
    EXPECT_TRUE(editor->isPanelOpen(editor->viewSticker));
    EXPECT_TRUE(editor->btnSave->isHidden());
}

// Goes from a full-colour sticker to a one-colour one with the panel open, then tints, resizes and
// deletes it. The panel is 150 high without the colour strip and 216 with it.
TEST_F(TemplateLayersTest, TheStickerPanelFitsTheStickerKindAndTintsSizesAndDeletes) {
    auto editor = openEditor();
    ASSERT_TRUE(editor);
    // Picked together: the last (full colour) is selected, its panel has no
    // colour strip.
    pickStickers(*editor, {pick(shape(), false), pick(cutOut(), true)});
    auto stickers = layers<StickerView>(*editor);
    ASSERT_EQ(stickers.size(), 2u);
    EXPECT_EQ(editor->selectedSticker, stickers[1]);
    EXPECT_EQ(editor->viewSticker->bounds().height(), 150);
    EXPECT_TRUE(editor->collectionVwSticker->isHidden());
    EXPECT_FALSE(editor->lblStickerOpacity->isHidden());
    // Two sliders side by side, each under its own title.
    EXPECT_FALSE(editor->lblStickerSize->isHidden());
    EXPECT_EQ(editor->lblStickerOpacity->frame().minX(), editor->sliderStickerOpacity->frame().minX());
    EXPECT_EQ(editor->lblStickerSize->frame().minX(), editor->sliderStickerSize->frame().minX());
    // The first title must end before the second slider begins, or the two would overlap.
    EXPECT_LE(editor->lblStickerOpacity->frame().maxX(), editor->sliderStickerSize->frame().minX());

    // Tapping the one-colour sticker grows the open panel and shows the strip.
    auto tinted = stickers[0];
    stickers[1]->setCenter({60, 80});  // out of the way of the finger
    driver_->tap(tinted);
    driver_->advance(1);
    EXPECT_EQ(editor->selectedSticker, tinted);
    EXPECT_EQ(editor->viewSticker->bounds().height(), 216);
    EXPECT_FALSE(editor->collectionVwSticker->isHidden());
    EXPECT_EQ(editor->arrayStickerCategory, (std::vector<std::string>{"COLOR"}));
    editor->collectionVwSticker->layoutIfNeeded();
    auto first = editor->collectionVwSticker->cellForItem({0, 0});
    ASSERT_TRUE(first);
    EXPECT_EQ(first->accessibilityLabel(), "C0");
    // The strip has an item C0 ahead of the palette, so item 2 stands for palette[1].
    tapStripItem(*editor->collectionVwSticker, 2);
    auto palette = AppDelegate::shared()->getAllColor();
    ASSERT_GE(palette.size(), 2u);
    EXPECT_EQ(tinted->stickerImageView->tintColor(), palette[1]);

    // The size slider makes it a square of that share of the canvas width,
    // about the same centre and still turned.
    tinted->setTransform(foundation::AffineTransform::rotation(0.5));
    auto centre = tinted->center();
    dragSlider(*editor->sliderStickerSize, 0.5);
    // Uses the value the slider really landed on, since a drag may stop slightly off the middle.
    // The 0.05 tolerance below covers that.
    double side = editor->viewTemplate->bounds().width() * editor->sliderStickerSize->value();
    EXPECT_NEAR(editor->sliderStickerSize->value(), 0.55, 0.05);
    // Reads bounds, not frame: the frame of a turned view is the larger box around it. The sticker
    // came from a 300x150 picture, so equal sides show that the view really becomes a square.
    EXPECT_NEAR(tinted->bounds().width(), side, 1e-6);
    EXPECT_NEAR(tinted->bounds().height(), side, 1e-6);
    EXPECT_NEAR(tinted->center().x, centre.x, 1e-6);
    EXPECT_NEAR(tinted->transform().b, std::sin(0.5), 1e-9);

    // Deleting closes the panel and brings the buttons back.
    editor->selectedStickerView()->btnTopLeft->sendActions(ui::TouchUpInside);  // the delete handle
    driver_->advance(1);
    EXPECT_EQ(layers<StickerView>(*editor).size(), 1u);
    EXPECT_FALSE(editor->selectedSticker);
    EXPECT_FALSE(editor->isPanelOpen(editor->viewSticker));
    EXPECT_FALSE(editor->btnSave->isHidden());
}

// ---- Texts

TEST_F(TemplateLayersTest, EachTextToolSetsUpTheSharedSliderAndColourStrip) {
    // One slider and one colour strip serve several tools, so each choice has to reset the range,
    // the value and the first colour.
    struct Case {
        int tool;
        double minimum, maximum, value;
        const char* firstColour;
    };
    const Case cases[] = {
        {3, 0, 1, 1, "C0"},
        {4, -5, 5, 0, "CLEAR"},
        {5, 0, 5, 2.5, "CLEAR"},
        {6, 0, 1, 0.5, "CLEAR"},
    };
    // All cases run on one label in one editor, so a setting left over from the previous tool
    // would show up in the next.
    auto editor = openEditor();
    ASSERT_TRUE(editor);
    tapTool(*editor, "Text");
    auto label = editor->selectedLabel();
    ASSERT_TRUE(label);
    driver_->typeText("Tools");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tool);
        chooseTextTool(*editor, c.tool);
        EXPECT_EQ(editor->selectedIndexKeyboardMenu, c.tool);
        EXPECT_TRUE(editor->isPanelOpen(editor->viewKeyboard));
        EXPECT_EQ(editor->slideShadowOutlineBg->minimumValue(), c.minimum);
        EXPECT_EQ(editor->slideShadowOutlineBg->maximumValue(), c.maximum);
        EXPECT_EQ(editor->slideShadowOutlineBg->value(), c.value);
        // Only tool 4, the shadow, has the feather button.
        EXPECT_EQ(editor->btnFeather->isHidden(), c.tool != 4);
        editor->collectionVwShadowOutlineBgColor->layoutIfNeeded();
        auto cell = editor->collectionVwShadowOutlineBgColor->cellForItem({0, 0});
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->accessibilityLabel(), c.firstColour);
    }
    EXPECT_EQ(label->TextOutlineWidth(), 2.5) << "choosing Outline draws the outline at once";
    EXPECT_EQ(label->TextBackgroundOpacity(), 0.5) << "choosing Background shows the box at once";

    chooseTextTool(*editor, 4);
    // The far left of a range of -5 to 5 is -5, and the shadow takes that value for both width and
    // height.
    dragSlider(*editor->slideShadowOutlineBg, 0);
    EXPECT_EQ(label->TextShadowOffset(), (foundation::Size{-5, -5}));
    tapStripItem(*editor->collectionVwShadowOutlineBgColor, 3);
    // Here the strip and arrayColors share their indexes, unlike the sticker strip, whose item 2
    // is the second palette colour.
    EXPECT_EQ(label->TextShadowColor(), editor->arrayColors[3]);
    EXPECT_EQ(editor->selectedIndexTextShadow, 3u);
}

// Covers both ways a text disappears: Done on one that was never typed, and the delete handle on a
// copy.
TEST_F(TemplateLayersTest, AnEmptyTextGoesWithDoneAndDeletingBringsTheButtonsBack) {
    auto editor = openEditor();
    ASSERT_TRUE(editor);
    // The template brings layers of its own, so the count is compared with this and not with zero.
    size_t before = editor->arrayStickers.size();
    tapTool(*editor, "Text");
    auto empty = editor->selectedLabel();
    ASSERT_TRUE(empty);
    tapPanelDone(editor->viewKeyboardMenu);
    EXPECT_EQ(editor->arrayStickers.size(), before);
    EXPECT_EQ(empty->superview(), nullptr);
    EXPECT_FALSE(editor->btnSave->isHidden());

    tapTool(*editor, "Text");
    auto kept = editor->selectedLabel();
    ASSERT_TRUE(kept);
    driver_->typeText("Stay");
    driver_->tap(kept->btnTopRight());  // duplicate
    driver_->advance(1);
    auto copy = editor->selectedLabel();
    ASSERT_TRUE(copy);
    // The duplicate becomes the selected text, so the handles used from here on belong to the copy
    // and the original stays untouched.
    ASSERT_NE(copy, kept);
    // The copy is moved by 10 in both directions, so it does not cover the original exactly.
    EXPECT_NEAR(copy->center().x, kept->center().x + 10, 1e-6);
    EXPECT_NEAR(copy->center().y, kept->center().y + 10, 1e-6);
    driver_->tap(copy->btnTopLeft());  // delete
    driver_->advance(1);
    EXPECT_EQ(copy->superview(), nullptr);
    EXPECT_FALSE(editor->selectedText);
    EXPECT_FALSE(editor->isPanelOpen(editor->viewKeyboardMenu));
    EXPECT_FALSE(editor->btnSave->isHidden());
    EXPECT_TRUE(labelWithText(*editor, "Stay"));
}

// A delete button has to remember its favourite and not its row, because rows move up as others
// are removed.
TEST_F(TemplateLayersTest, AFavouriteDeleteButtonLeftFromBeforeTheReloadRemovesOnlyItsOwnFavourite) {
    auto editor = openEditor();
    ASSERT_TRUE(editor);
    for (const char* text : {"First", "Second"}) {
        tapTool(*editor, "Text");
        driver_->typeText(text);
        driver_->tap(editor->selectedLabel()->btnBottomLeft());  // the favourite handle
        driver_->advance(5);                                      // the toast goes
        closeTextMenu(*editor);
    }
    tapTool(*editor, "Text");
    ASSERT_EQ(editor->arrayFavourite.size(), 2u);
    // The newest favourite is listed first, so row 0 is "Second" and row 1 is "First".
    EXPECT_EQ(editor->arrayFavourite[0]->text, "Second");
    chooseTextTool(*editor, 7);
    EXPECT_TRUE(editor->lblNoFavouriteText->isHidden());
    editor->collectionVwFavourite->layoutIfNeeded();
    // The buttons are collected before anything is deleted, since the list reloads after each
    // removal and later lookups could give different ones.
    std::vector<ui::ButtonPtr> deletes;
    for (int row : {0, 1}) {
        auto cell = editor->collectionVwFavourite->cellForItem({0, row});
        ASSERT_TRUE(cell);
        auto button = std::dynamic_pointer_cast<ui::Button>(cell->contentView()->viewWithTag(1));
        ASSERT_TRUE(button);
        deletes.push_back(button);
    }
    deletes[0]->sendActions(ui::TouchUpInside);  // removes "Second"
    deletes[0]->sendActions(ui::TouchUpInside);  // stale: "Second" is gone, nothing else goes
    ASSERT_EQ(editor->arrayFavourite.size(), 1u);
    EXPECT_EQ(editor->arrayFavourite[0]->text, "First");
    deletes[1]->sendActions(ui::TouchUpInside);  // row 1 no longer exists, but its favourite does
    EXPECT_TRUE(editor->arrayFavourite.empty());
    // Reads the stored list as well, so the removal is known to reach the disk and not just the
    // editor's array.
    EXPECT_TRUE(TextFavourites::load().empty());
    EXPECT_FALSE(editor->lblNoFavouriteText->isHidden());
}

// ---- Drafts whose font or pack has gone

TEST_F(TemplateLayersTest, ADraftWhoseFontOrStickerPackHasGoneReopensWithWhatIsLeft) {
    auto editor = openFilled();
    ASSERT_TRUE(editor);
    tapTool(*editor, "Text");
    driver_->typeText("Lost font");
    // No font of this name is installed. It is set on the label directly so that the draft stores
    // a name that cannot be found on reopening.
    editor->selectedLabel()->setFont(graphics::Font("GoneFont-Regular", 30));
    closeTextMenu(*editor);
    pickStickers(*editor, {pick(shape(), true), pick(gif(), true, true)});
    tapPanelDone(editor->viewSticker);
    auto draft = saveAndStoredDraft();
    ASSERT_TRUE(draft);

    // Removed after saving, so the draft still names a sticker whose file is gone. The GIF's pack
    // stays, to show that one loss does not take the other sticker with it.
    fs::remove_all(StoragePaths::stickerFolder() / "SHAPES");
    auto reopened = reopen(draft);
    ASSERT_TRUE(reopened);
    auto text = labelWithText(*reopened, "Lost font");
    ASSERT_TRUE(text);
    // The system font takes over, but the size of 30 from the draft is kept.
    EXPECT_EQ(text->TextFont().name(), graphics::Font::kSystemFontName);
    EXPECT_EQ(text->TextFont().pointSize(), 30);
    auto stickers = layers<StickerView>(*reopened);
    ASSERT_EQ(stickers.size(), 1u) << "the sticker of the removed pack is left out";
    EXPECT_TRUE(stickers[0]->stickerImage()->isAnimated());
}

}  // namespace velta::templatetest
