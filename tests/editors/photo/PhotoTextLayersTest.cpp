// The photo editor's text layers as a finger drives them: the Text tool
// adds a selected layer that goes again when left blank; the keyboard
// menu's rows set their style at once and its slider acts only while
// dragged; meme captions stand once each at the canvas's edges; the saved
// styles are kept in the defaults, a stale delete index changes nothing,
// and a stored list that cannot be read is kept aside instead of being
// written over.

#include "kit/FeaturedLabel.h"
#include "model/DraftArchive.h"
#include "model/ImageEditor.h"
#include "kit/TextFavourites.h"
#include "platform/foundation/ArchivedDefaults.h"
#include "tests/editors/photo/PhotoEditorFixture.h"

namespace velta::phototest {
namespace {

class PhotoTextLayersTest : public PhotoEditorTest {
protected:
    std::shared_ptr<ImageEditorViewController> openWithText(const std::string& text) {
        auto editor = openEditor(gradientPhoto(400, 300));
        if (!editor) return nullptr;
        tapTool(*editor, "Text");
        driver_->typeText(text);
        driver_->advance(1);
        return editor;
    }
    std::shared_ptr<FeaturedLabel> label(const ImageEditorViewController& editor, size_t index = 0) {
        return index < editor.arrayStickers.size() ? std::dynamic_pointer_cast<FeaturedLabel>(editor.arrayStickers[index])
                                                   : nullptr;
    }
    void tapMenuRow(ImageEditorViewController& editor, const std::string& title) {
        for (size_t i = 0; i < editor.arrayKeyboardMenu.size(); ++i)
            if (editor.arrayKeyboardMenu[i]->strEditFeatureTitle == title)
                editor.collectionVwKeyboardMenu->scrollToItem({0, int(i)}, ui::ScrollPositionCenteredHorizontally, false);
        driver_->settle();
        tapIn(editor.viewKeyboardMenu, title);
    }
    std::vector<FeaturedLabelPtr> captions(const ImageEditorViewController& editor) {
        std::vector<FeaturedLabelPtr> found;
        for (const auto& v : editor.viewMain->subviews())
            if (auto l = std::dynamic_pointer_cast<FeaturedLabel>(v); l && l->isMeme()) found.push_back(l);
        return found;
    }
};

TEST_F(PhotoTextLayersTest, TheTextToolAddsASelectedLayerThatGoesWhenLeftBlank) {
    auto editor = openEditor(gradientPhoto(400, 300));
    ASSERT_TRUE(editor);
    tapTool(*editor, "Text");
    auto blank = label(*editor);
    ASSERT_TRUE(blank);
    EXPECT_EQ(editor->selectedText, blank);
    EXPECT_EQ(blank->superview(), editor->viewMain.get());
    EXPECT_TRUE(editor->isPanelShown(editor->viewKeyboardMenu));
    EXPECT_EQ(editor->lblTitle->text(), "Text");
    EXPECT_TRUE(editor->btnSave->isHidden());
    EXPECT_EQ(blank->TextFont().pointSize(), 36);
    EXPECT_EQ(blank->TextOutlineColor(), graphics::Color::black());

    // Done with nothing typed: the layer leaves the canvas and the list.
    tapIn(editor->viewKeyboardMenu, "Done");
    EXPECT_TRUE(editor->arrayStickers.empty());
    EXPECT_EQ(blank->superview(), nullptr);
    EXPECT_FALSE(editor->selectedText);
    EXPECT_FALSE(editor->isPanelShown(editor->viewKeyboardMenu));
    EXPECT_EQ(editor->lblTitle->text(), "Edit");

    // With text it stays.
    tapTool(*editor, "Text");
    driver_->typeText("Hello");
    tapIn(editor->viewKeyboardMenu, "Done");
    ASSERT_EQ(editor->arrayStickers.size(), 1u);
    EXPECT_EQ(label(*editor)->text(), "Hello");
}

TEST_F(PhotoTextLayersTest, MenuRowsSetTheirStyleAtOnceAndTheSliderActsOnlyWhileDragged) {
    auto editor = openWithText("Hello");
    ASSERT_TRUE(editor);
    auto layer = label(*editor);
    ASSERT_TRUE(layer);
    struct Row {
        const char* title;
        std::function<double(const FeaturedLabel&)> value;
        double atOnce;
    };
    const Row rows[] = {
        {"Outline", [](const FeaturedLabel& l) { return l.TextOutlineWidth(); }, 2.5},
        {"Background", [](const FeaturedLabel& l) { return l.TextBackgroundOpacity(); }, 0.5},
    };
    for (const auto& row : rows) {
        tapMenuRow(*editor, row.title);
        EXPECT_TRUE(editor->isPanelShown(editor->viewKeyboard)) << row.title;
        EXPECT_DOUBLE_EQ(row.value(*layer), row.atOnce) << row.title;
        EXPECT_FALSE(editor->viewKeyboardSlider->isHidden()) << row.title;
        // A tap on the slider's track does not act; a drag does.
        driver_->tap(editor->slideShadowOutlineBg);
        driver_->advance(0.5);
        EXPECT_DOUBLE_EQ(row.value(*layer), row.atOnce) << row.title;
        dragSlider(*editor->slideShadowOutlineBg, 0.9);
        EXPECT_GT(row.value(*layer), row.atOnce) << row.title;
        tapIn(editor->viewKeyboard, "Done");
    }
    // The colour strip marks the cell chosen here for the row, not the layer's colour.
    tapMenuRow(*editor, "Outline");
    tapIn(editor->viewKeyboard, "C3");
    EXPECT_EQ(layer->TextOutlineColor(), editor->arrayColors[4]);
    EXPECT_EQ(editor->selectedIndexTextOutline, 4u);
    tapIn(editor->viewKeyboard, "Done");
    tapMenuRow(*editor, "Text Color");
    tapIn(editor->viewKeyboard, "C3");
    EXPECT_EQ(layer->TextColor(), editor->arrayColors[4]);
    EXPECT_EQ(editor->selectedIndexTextOutline, 4u);
}

TEST_F(PhotoTextLayersTest, MemeCaptionsStandOnceEachAtTheCanvasEdges) {
    auto editor = openEditor(gradientPhoto(400, 300));
    ASSERT_TRUE(editor);
    tapTool(*editor, "Meme");
    ASSERT_TRUE(editor->isPanelShown(editor->viewMeme));
    tapIn(editor->viewMeme, "Top");
    driver_->typeText("UP");
    tapIn(editor->viewMeme, "Top");  // a second top caption is not made
    tapIn(editor->viewMeme, "Bottom");
    driver_->typeText("DOWN");
    editor->doneTextEdititngClick();
    driver_->advance(1);
    auto both = captions(*editor);
    ASSERT_EQ(both.size(), 2u);
    double height = editor->viewMain->bounds().height();
    for (const auto& caption : both) {
        if (caption->tag() == ImageEditorViewController::kTopMemeTag) {
            EXPECT_DOUBLE_EQ(caption->frame().origin.y, -25);
            EXPECT_EQ(caption->text(), "UP");
        } else {
            EXPECT_EQ(caption->tag(), ImageEditorViewController::kBottomMemeTag);
            EXPECT_DOUBLE_EQ(caption->frame().maxY(), height + 25);
            EXPECT_EQ(caption->text(), "DOWN");
        }
        EXPECT_DOUBLE_EQ(caption->center().x, editor->viewMain->bounds().midX());
    }
    // A copy of a caption is a plain text layer, shown without handles.
    editor->featuredLabelDuplicating(*both[0]);
    driver_->advance(1);
    auto copy = std::dynamic_pointer_cast<FeaturedLabel>(editor->selectedText);
    ASSERT_TRUE(copy);
    EXPECT_FALSE(copy->isMeme());
    EXPECT_EQ(copy->tag(), 0);
    EXPECT_TRUE(copy->bgView()->isHidden());
    // Delete takes both captions; a new pair can then be added.
    tapIn(editor->viewMeme, "Delete");
    EXPECT_TRUE(captions(*editor).empty());
    EXPECT_EQ(editor->arrayStickers.size(), 1u);  // the copy stays
    tapIn(editor->viewMeme, "Top");
    EXPECT_EQ(captions(*editor).size(), 1u);
}

TEST_F(PhotoTextLayersTest, TappingAnotherLayerRemovesABlankSelectedOne) {
    auto editor = openWithText("Kept");
    ASSERT_TRUE(editor);
    auto kept = label(*editor);
    tapIn(editor->viewKeyboardMenu, "Done");
    tapTool(*editor, "Text");
    auto blank = label(*editor, 1);
    ASSERT_TRUE(blank);
    editor->featuredLabelTapped(*kept);
    EXPECT_EQ(blank->superview(), nullptr);
    ASSERT_EQ(editor->arrayStickers.size(), 1u);
    EXPECT_EQ(editor->selectedText, kept);
}

TEST_F(PhotoTextLayersTest, FavouritesAreStoredAppliedAndDeletedOnlyByAValidIndex) {
    auto editor = openWithText("Styled");
    ASSERT_TRUE(editor);
    auto layer = label(*editor);
    tapMenuRow(*editor, "Outline");
    layer->setTextLineSpacing(12);
    editor->featuredLabelFavourite(*layer);
    ui::Toast::dismiss();  // "Added to Favourite" would take the next tap
    driver_->advance(1);
    ASSERT_EQ(editor->arrayFavourite.size(), 1u);
    EXPECT_EQ(TextFavourites::load().size(), 1u);
    EXPECT_TRUE(editor->lblNoFavouriteText->isHidden());

    // Applied to a new layer: its text, outline and line spacing.
    tapIn(editor->viewKeyboard, "Done");
    tapMenuRow(*editor, "Favourite");
    tapIn(editor->viewKeyboard, "Favourite 1");
    ASSERT_EQ(editor->arrayStickers.size(), 2u);
    auto applied = label(*editor, 1);
    EXPECT_EQ(applied->text(), "Styled");
    EXPECT_DOUBLE_EQ(applied->TextOutlineWidth(), 2.5);
    EXPECT_DOUBLE_EQ(applied->TextLineSpacing(), 12);
    EXPECT_EQ(editor->selectedText, applied);

    // While favourites exist the typing toolbar holds their button once, third.
    for (int start = 0; start < 2; ++start) {
        applied->textView()->resignFirstResponder();
        applied->textView()->becomeFirstResponder();
        driver_->advance(1);
    }
    const auto& items = editor->toolBar->items();
    EXPECT_EQ(std::count(items.begin(), items.end(), editor->barButtonFavourite), 1);
    ASSERT_GT(items.size(), 2u);
    EXPECT_EQ(items[2], editor->barButtonFavourite);

    // A button whose favourite is no longer listed changes nothing, whatever
    // its row; a listed one deletes, even from a row that moved.
    auto gone = std::make_shared<TextFavourite>();
    for (int64_t stale : {int64_t(0), int64_t(1), int64_t(-1), int64_t(7)}) {
        editor->removeFavourite(stale, gone);
        editor->removeFavourite(stale, nullptr);
        EXPECT_EQ(editor->arrayFavourite.size(), 1u) << stale;
        EXPECT_EQ(TextFavourites::load().size(), 1u) << stale;
    }
    editor->removeFavourite(3, editor->arrayFavourite[0]);
    driver_->advance(1);
    EXPECT_TRUE(editor->arrayFavourite.empty());
    EXPECT_TRUE(TextFavourites::load().empty());
    EXPECT_FALSE(editor->lblNoFavouriteText->isHidden());
    // With none left the button goes when typing starts again.
    applied->textView()->resignFirstResponder();
    applied->textView()->becomeFirstResponder();
    driver_->advance(1);
    const auto& after = editor->toolBar->items();
    EXPECT_EQ(std::count(after.begin(), after.end(), editor->barButtonFavourite), 0);
}

TEST_F(PhotoTextLayersTest, UnreadableStoredFavouritesAreKeptAsideNotWrittenOver) {
    const std::vector<uint8_t> garbage = {'n', 'o', 't', ' ', 'a', 'n', ' ', 'a', 'r', 'c', 'h', 'i', 'v', 'e'};
    auto& defaults = foundation::UserDefaults::standard();
    defaults.setData(TextFavourites::kDefaultsKey, garbage);
    auto editor = openWithText("New");
    ASSERT_TRUE(editor);
    EXPECT_TRUE(editor->arrayFavourite.empty());
    EXPECT_FALSE(editor->lblNoFavouriteText->isHidden());
    editor->featuredLabelFavourite(*label(*editor));
    EXPECT_EQ(editor->arrayFavourite.size(), 1u);
    // The unreadable list is still there under its own key.
    auto kept = defaults.dataForKey(std::string(TextFavourites::kDefaultsKey) + ".unreadable");
    ASSERT_TRUE(kept);
    EXPECT_EQ(*kept, garbage);
}

TEST_F(PhotoTextLayersTest, TheQuickCaptionIsDraggedUpAndDownAndComesBackFromTheDraft) {
    auto editor = openEditor(gradientPhoto(400, 300));
    ASSERT_TRUE(editor);
    auto field = editor->textFieldMeme;
    // An empty caption goes when the return key is pressed.
    tapTool(*editor, "QuickText");
    EXPECT_EQ(field->superview(), editor->viewMain.get());
    EXPECT_TRUE(editor->btnSave->isHidden());
    EXPECT_TRUE(editor->textFieldShouldReturn(*field));
    EXPECT_EQ(field->superview(), nullptr);
    EXPECT_FALSE(editor->btnSave->isHidden());

    tapTool(*editor, "QuickText");
    driver_->typeText("Caption");
    EXPECT_TRUE(editor->textFieldShouldReturn(*field));
    ASSERT_EQ(field->superview(), editor->viewMain.get());
    // Dragged far down it stops with its bottom on the canvas's edge; it moves only up and down.
    double height = editor->viewMain->bounds().height();
    auto* window = driver_->window().get();
    auto from = field->convertPointTo({field->bounds().midX(), field->bounds().midY()}, window);
    driver_->drag(from, {from.x + 40, from.y + 2 * height}, 0.3, 10);
    driver_->advance(1);
    EXPECT_DOUBLE_EQ(field->frame().maxY(), height);
    EXPECT_DOUBLE_EQ(field->frame().origin.x, 0);
    
    // Kept in the draft as its text and height.
    ASSERT_TRUE(editor->saveCurrentState());
    auto saved = DraftArchive::loadDrafts().value_or(DraftArchive::DraftList{});
    ASSERT_EQ(saved.size(), 1u);
    ASSERT_TRUE(saved[0]->draftImage);
    EXPECT_EQ(saved[0]->draftImage->strMemeText, "Caption");
    EXPECT_DOUBLE_EQ(saved[0]->draftImage->memeY, height - field->bounds().height());
    nav_->popToRootViewController(false);
    driver_->advance(1);
    auto reopened = openEditor(nullptr, saved[0]);
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->textFieldMeme->superview(), reopened->viewMain.get());
    EXPECT_EQ(reopened->textFieldMeme->text(), "Caption");
    EXPECT_DOUBLE_EQ(reopened->textFieldMeme->frame().origin.y, height - field->bounds().height());
}

}  // namespace
}  // namespace velta::phototest
