// The tool menu and its panels: which items a template gets, opening and
// closing panels with the top buttons, closing everything at once, the
// "Effect" cycle and the "Images" slot choice.

#include "kit/BlendingView.h"
#include "platform/graphics/BlendMode.h"
#include "tests/templates/editor/TemplateEditorFixture.h"

namespace velta::templatetest {

namespace {

// Keeps the menu's order. An item without a title becomes an empty string, so it shows up as a
// mismatch in the comparison and is not silently skipped.
std::vector<std::string> menuTitles(const TemplateEditorViewController& editor) {
    std::vector<std::string> titles;
    for (const auto& item : editor.arrayEditFeatures) titles.push_back(item->strEditFeatureTitle.value_or(""));
    return titles;
}

}  // namespace

TEST_F(TemplateEditorTest, TheMenuHasEffectOnlyWithABlendAndBackgroundOnlyWithAColour) {
    struct Case {
        const char* name;
        bool blend, colour;
        std::vector<std::string> titles;
    };
    // The titles are compared as whole vectors, so the order counts as well as the presence of
    // each item.
    const Case cases[] = {
        {"both", true, true, {"Images", "Effect", "Watermark", "Background", "Filter", "Text", "Sticker"}},
        {"neither", false, false, {"Images", "Watermark", "Filter", "Text", "Sticker"}},
        {"blend only", true, false, {"Images", "Effect", "Watermark", "Filter", "Text", "Sticker"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto t = sampleTemplate();
        // Components of type 7 are what bring "Effect" into the menu, and the optional background
        // colour brings "Background". The template is made anew on each pass, so removals do not
        // carry over to the next case.
        if (!c.blend) std::erase_if(t->components, [](const auto& component) { return component->type == 7; });
        if (!c.colour) t->backgroundColor.reset();
        auto editor = openEditor(t);
        ASSERT_TRUE(editor);
        EXPECT_EQ(menuTitles(*editor), c.titles);
        // Checks the strip as well as the model: seven items for "both", five for "neither", six
        // for "blend only".
        EXPECT_EQ(editor->collectionVw->numberOfItems(0), int(c.titles.size()));
        nav_->popViewController(false);
        driver_->advance(1);
    }
}

TEST_F(TemplateEditorTest, ToolPanelsOpenOverTheMenuAndCloseAllAtOnce) {
    auto editor = openEditor();
    ASSERT_TRUE(editor);
    // Nothing open: closing everything changes nothing, not even the buttons.
    editor->btnSave->setHidden(true);
    editor->btnBack->setHidden(true);
    // The buttons were hidden by hand with no panel open. If this call ran its closing steps
    // anyway it would show them again, as it does in the loop below, so a button that stays hidden
    // proves it left early.
    editor->hideAllOption();
    EXPECT_TRUE(editor->btnSave->isHidden());
    editor->btnSave->setHidden(false);
    editor->btnBack->setHidden(false);

    // Pairs each menu title with a pointer to the editor member that holds its panel, so one loop
    // can check the same rules for the four tools.
    const std::pair<const char*, ui::ViewPtr TemplateEditorViewController::*> tools[] = {
        {"Filter", &TemplateEditorViewController::viewFilter},
        {"Background", &TemplateEditorViewController::viewBackground},
        {"Watermark", &TemplateEditorViewController::viewWatermark},
        {"Images", &TemplateEditorViewController::viewImagePicer},
    };
    for (auto [title, panel] : tools) {
        SCOPED_TRACE(title);
        tapTool(*editor, title);
        EXPECT_TRUE(editor->isPanelOpen((*editor).*panel));
        EXPECT_DOUBLE_EQ(((*editor).*panel)->alpha(), 1);
        EXPECT_DOUBLE_EQ(editor->viewBottom->alpha(), 0);
        EXPECT_TRUE(editor->btnSave->isHidden());
        EXPECT_TRUE(editor->btnBack->isHidden());
        // No time is advanced after this call, so the panel state, the alpha and the buttons must
        // have their final values as soon as it returns. The menu is then visible again for the
        // next tool's tap.
        editor->hideAllOption();
        EXPECT_FALSE(editor->isPanelOpen((*editor).*panel));
        EXPECT_DOUBLE_EQ(editor->viewBottom->alpha(), 1);
        EXPECT_FALSE(editor->btnSave->isHidden());
        EXPECT_FALSE(editor->btnBack->isHidden());
    }

    // A panel's Done slides it out and brings the menu back.
    tapTool(*editor, "Filter");
    // The tag is looked up inside viewFilter, so the tap lands on this panel's own Done button.
    auto done = editor->viewFilter->viewWithTag(TemplateEditorViewController::kPanelDoneTag);
    ASSERT_TRUE(done);
    driver_->tap(done);
    driver_->advance(1);
    EXPECT_FALSE(editor->isPanelOpen(editor->viewFilter));
    EXPECT_DOUBLE_EQ(editor->viewBottom->alpha(), 1);
    EXPECT_FALSE(editor->btnSave->isHidden());
}

TEST_F(TemplateEditorTest, EffectStepsThroughTheBlendModesAndComesBackAfterNineteen) {
    auto editor = openEditor();
    ASSERT_TRUE(editor);
    ASSERT_TRUE(editor->blendingView);
    // The starting mode is read from the view and not assumed; the cycle only has to come back to
    // it.
    int32_t start = editor->blendingView->blendMode;
    tapTool(*editor, "Effect");
    EXPECT_EQ(editor->blendingView->blendMode, int32_t(graphics::BlendMode::Overlay));
    EXPECT_FALSE(editor->btnSave->isHidden());  // no panel opens
    // Runs 18 times, for i from 1 to 18. With the tap above that makes 19 steps, a full cycle.
    for (int i = 1; i < 19; ++i) tapTool(*editor, "Effect");
    EXPECT_EQ(editor->blendingView->blendMode, start);
}

TEST_F(TemplateEditorTest, ImagesChoosesTheOnlySlotOrTheFirstEmptyOne) {
    auto photo = libraryPhoto("p.jpg", 50);
    auto editor = openEditor(sampleTemplate(), {photo});
    ASSERT_TRUE(editor);
    editor->selectedComponent = nullptr;
    tapTool(*editor, "Images");
    // The picked photo already fills slot 11, so 12 is the first empty one. The selection was
    // cleared beforehand so that an old value cannot pass the check.
    EXPECT_EQ(editor->selectedComponent, slot(*editor, 12));
    editor->hideAllOption();

    // One slot: always that slot, filled or not.
    auto single = sampleTemplate();
    // Removes the type 2 components other than id 11 and leaves other types alone, so a single
    // photo slot remains.
    std::erase_if(single->components, [](const auto& c) { return c->type == 2 && c->templateComponentId != 11; });
    auto one = openEditor(single, {photo});
    ASSERT_TRUE(one);
    // The slot must be full here; otherwise the result below could come from the rule for empty
    // slots.
    ASSERT_TRUE(slotPicture(*one, 11));
    one->selectedComponent = nullptr;
    tapTool(*one, "Images");
    EXPECT_EQ(one->selectedComponent, slot(*one, 11));
}

}  // namespace velta::templatetest
