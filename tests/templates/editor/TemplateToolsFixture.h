#pragma once
// The template editor fixture with the built-in packs installed ("BRIGHT"
// and "COLOR" filters, the "BASIC" backgrounds), and helpers that tap a
// strip's item by its label, save, and reopen the stored draft.

#include "home/DraftOpening.h"
#include "model/DraftArchive.h"
#include "model/StickerClass.h"
#include "platform/ui/CollectionView.h"
#include "tests/templates/editor/TemplateEditorFixture.h"

namespace velta::templatetest {

class TemplateToolsTest : public TemplateEditorTest {
protected:
    void SetUp() override {
        TemplateEditorTest::SetUp();
        AppDelegate::shared()->chcekForDefaultItems();
    }

    // Scrolls the strip to the item labelled `label` and taps it.
    void tapItem(ui::CollectionView& strip, const std::string& label) {
        strip.layoutIfNeeded();
        for (int i = 0; i < strip.numberOfItems(0); ++i) {
            strip.scrollToItem({0, i}, ui::ScrollPositionCenteredHorizontally, false);
            strip.layoutIfNeeded();
            auto cell = strip.cellForItem({0, i});
            if (!cell || cell->accessibilityLabel() != label) continue;
            driver_->tap(cell);
            driver_->advance(1);
            return;
        }
        ADD_FAILURE() << "no item labelled " << label;
    }
    std::vector<std::string> labels(ui::CollectionView& strip) {
        std::vector<std::string> out;
        strip.layoutIfNeeded();
        for (int i = 0; i < strip.numberOfItems(0); ++i) {
            strip.scrollToItem({0, i}, ui::ScrollPositionCenteredHorizontally, false);
            strip.layoutIfNeeded();
            auto cell = strip.cellForItem({0, i});
            out.push_back(cell ? cell->accessibilityLabel() : "?");
        }
        return out;
    }

    // Closes the panels (as a tap on the canvas does), "Save", then the
    // draft write 0.1 s later.
    void save(TemplateEditorViewController& editor) {
        editor.hideAllOption();
        driver_->advance(1);
        auto button = driver_->findByTitle("Save");
        ASSERT_TRUE(button);
        driver_->tap(button);
        driver_->advance(1);
    }
    static std::vector<std::shared_ptr<Draft>> storedDrafts() {
        auto drafts = DraftArchive::loadDrafts();
        EXPECT_TRUE(drafts);
        return drafts.value_or(DraftArchive::DraftList{});
    }
    // Opens `record` as the drafts list does.
    std::shared_ptr<TemplateEditorViewController> reopen(const std::shared_ptr<Draft>& record) {
        nav_->popToRootViewController(false);
        driver_->advance(1);
        auto editor = std::dynamic_pointer_cast<TemplateEditorViewController>(DraftOpening::editorForDraft(record));
        EXPECT_TRUE(editor);
        if (!editor) return nullptr;
        nav_->pushViewController(editor, true);
        driver_->advance(1);
        return editor;
    }
    // An editor with both free photo slots filled.
    std::shared_ptr<TemplateEditorViewController> filledEditor() {
        auto left = libraryPhoto("left.jpg", 30, 1600, 1200);
        auto right = libraryPhoto("right.jpg", 200, 1000, 1500);
        return openEditor(sampleTemplate(), {left, right});
    }
    graphics::ImagePtr sourceOf(TemplateEditorViewController& editor, int32_t id) {
        auto c = slot(editor, id);
        auto photo = c ? editor.photoViewOf(*c) : nullptr;
        return photo ? photo->highlightedImage() : nullptr;
    }
};

}  // namespace velta::templatetest
