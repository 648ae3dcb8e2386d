// The canvas background (palette colours and tiled patterns, kept by the
// draft, a draft whose pattern is gone) and the watermark (colour flips,
// its corner, the name alert).

#include "kit/FilterCollectionViewCell.h"
#include "model/TemplateEditor.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/AlertController.h"
#include "tests/templates/editor/TemplateToolsFixture.h"

namespace velta::templatetest {

namespace {

// Two missing colours are equal, and a missing one never equals a present one. The tolerance of
// 0.001 per channel absorbs rounding in storage but is smaller than one 8-bit step, 1/255 or about
// 0.004.
bool sameColour(const std::optional<Color>& a, const std::optional<Color>& b) {
    if (!a || !b) return !a && !b;
    return std::abs(a->r - b->r) < 1e-3 && std::abs(a->g - b->g) < 1e-3 && std::abs(a->b - b->b) < 1e-3 &&
           std::abs(a->a - b->a) < 1e-3;
}

}  // namespace

// Adds background helpers to the shared editor fixture. The tests follow one path: choose in the
// panel, save, read the stored draft, and reopen it to compare the canvas with what was saved.
class TemplateBackgroundTest : public TemplateToolsTest {
protected:
    // Taps the tool only if its panel is closed, so it works with the panel open or shut. The kind
    // goes first because it decides which items the second list offers.
    void chooseBackground(TemplateEditorViewController& editor, const std::string& kind, const std::string& item) {
        if (!editor.isPanelOpen(editor.viewBackground)) tapTool(editor, "Background");
        tapItem(*editor.collectionVwBackgroundCategory, kind);
        tapItem(*editor.collectionVwBackgrounds, item);
    }
    // Passes a null draft through as a null record, so one ASSERT_TRUE on the result covers both.
    static std::shared_ptr<TemplateEditor> record(const std::shared_ptr<Draft>& draft) {
        return draft ? draft->draftTemplate : nullptr;
    }
};

TEST_F(TemplateBackgroundTest, APatternIsTiledAtTheSliderScaleAndComesBackFromTheDraft) {
    auto editor = filledEditor();
    ASSERT_TRUE(editor);
    tapTool(*editor, "Background");
    EXPECT_EQ(labels(*editor->collectionVwBackgroundCategory).front(), "COLOR");
    EXPECT_EQ(labels(*editor->collectionVwBackgroundCategory).back(), "STORE");
    EXPECT_TRUE(editor->viewBackgroundSize->isHidden()) << "no pattern yet: no size slider";
    chooseBackground(*editor, "BASIC", "B2");
    auto pattern = editor->viewTemplate->backgroundPattern();
    ASSERT_TRUE(pattern);
    EXPECT_FALSE(editor->viewBackgroundSize->isHidden());

    // A larger slider value gives smaller tiles.
    double small = editor->sliderBackgroundSize->minimumValue() + 1, large = small + 2;
    double tileWidth[2];
    for (int i = 0; i < 2; ++i) {
        editor->sliderBackgroundSize->setValue(i == 0 ? small : large);
        // The handler is called directly with a Moved touch, so the pattern is rebuilt as it would
        // be during a drag.
        editor->sliderBackgroundSize->onValueChange(editor->sliderBackgroundSize->value(), ui::TouchPhase::Moved);
        tileWidth[i] = editor->viewTemplate->backgroundPattern()->size().width;
    }
    // Tile width is inversely proportional to the slider value: with values 2 and 4 the first tile
    // is twice as wide as the second.
    EXPECT_NEAR(tileWidth[0] / tileWidth[1], large / small, 1e-9);

    driver_->tap(editor->btnDoneBackground);
    driver_->advance(1);
    save(*editor);
    auto drafts = storedDrafts();
    ASSERT_EQ(drafts.size(), 1u);
    ASSERT_TRUE(record(drafts[0]));
    EXPECT_EQ(record(drafts[0])->backgroundType, 1u);
    // Picture numbers run one ahead of the labels: B2 is stored as 3.png, and B1 in the next test
    // as 2.png.
    EXPECT_EQ(record(drafts[0])->strPatternImagePath, "/BASIC/Main/3.png");
    // The loop ended on the larger value, so that is the one the draft has to carry. The reopened
    // canvas is therefore compared with tileWidth[1].
    EXPECT_NEAR(record(drafts[0])->backgroundIntensity, large, 1e-9);

    auto again = reopen(drafts[0]);
    ASSERT_TRUE(again);
    ASSERT_TRUE(again->viewTemplate->backgroundPattern());
    EXPECT_NEAR(again->viewTemplate->backgroundPattern()->size().width, tileWidth[1], 1e-9);
    tapTool(*again, "Background");
    EXPECT_EQ(again->arrayBackgroundCategory[again->selectedBackgroundCategory]->strName, "BASIC");
    // The remembered path uses the category's index as its section. The list itself shows one
    // category at a time, which is why the cell is fetched from section 0 just below.
    EXPECT_EQ(again->indexPathSelectedBackground, (ui::IndexPath{int(again->selectedBackgroundCategory), 2}));
    auto chosen = again->collectionVwBackgrounds->cellForItem({0, 2});
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->accessibilityLabel(), "B2");
    // The black background marks the chosen cell, so the selection itself is restored along with
    // the pattern.
    EXPECT_EQ(chosen->backgroundColor(), Color::black());
}

TEST_F(TemplateBackgroundTest, TheDraftKeepsWhatTheCanvasShows) {
    // Each case is a series of taps and the state the draft must end in. Type 0 is a plain colour
    // without a pattern path, type 1 a pattern with its path.
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> taps;  // kind, item ("" browses only)
        uint64_t type;
        std::optional<std::string> pattern;
    };
    auto palette = AppDelegate::shared()->getAllColor();
    const Case cases[] = {
        {"palette colour", {{"COLOR", "C3"}}, 0, std::nullopt},
        {"pattern, then a colour", {{"BASIC", "B1"}, {"COLOR", "C3"}}, 0, std::nullopt},
        {"colour, then a pack only browsed", {{"COLOR", "C3"}, {"BASIC", ""}}, 0, std::nullopt},
        {"pattern, then COLOR only browsed", {{"BASIC", "B1"}, {"COLOR", ""}}, 1, "/BASIC/Main/2.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto editor = filledEditor();
        ASSERT_TRUE(editor);
        tapTool(*editor, "Background");
        for (const auto& [kind, item] : c.taps) {
            tapItem(*editor->collectionVwBackgroundCategory, kind);
            // An empty item switches the list to another kind without choosing from it, and
            // browsing like this must leave the canvas and the draft as they were.
            if (!item.empty()) tapItem(*editor->collectionVwBackgrounds, item);
        }
        save(*editor);
        auto drafts = storedDrafts();
        ASSERT_FALSE(drafts.empty());
        // Drafts from earlier rounds of the loop may still be stored, so the one just saved is
        // taken from the end of the list.
        auto stored = record(drafts.back());
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->backgroundType, c.type);
        EXPECT_EQ(stored->strPatternImagePath, c.pattern);
        if (c.type == 0) {
            // Colour labels count from 1, so C3 is palette[2].
            EXPECT_TRUE(sameColour(stored->backgroundColor, palette[2]));
        }
        auto again = reopen(drafts.back());
        ASSERT_TRUE(again);
        EXPECT_EQ(again->viewTemplate->backgroundPattern() != nullptr, c.type == 1);
        if (c.type == 0) {
            EXPECT_TRUE(sameColour(again->viewTemplate->backgroundColor(), palette[2]));
        }
        EXPECT_NE(std::find_if(again->arrayEditFeatures.begin(), again->arrayEditFeatures.end(),
                               [](const auto& item) { return item->strEditFeatureTitle == "Background"; }),
                  again->arrayEditFeatures.end())
            << "the reopened draft keeps its Background tool";
        // Takes both editors of this round off the stack, so the next case starts from the root.
        nav_->popToRootViewController(false);
        driver_->advance(1);
    }
}

TEST_F(TemplateBackgroundTest, ADraftWhosePatternIsGoneShowsTheTemplateColour) {
    auto editor = filledEditor();
    ASSERT_TRUE(editor);
    chooseBackground(*editor, "BASIC", "B1");
    save(*editor);
    auto drafts = storedDrafts();
    ASSERT_EQ(drafts.size(), 1u);
    // Each path has the form of a stored pattern path but leads to no usable pattern: an unknown
    // pack, a missing picture number, and a path that leaves the pattern folder.
    const std::pair<const char*, const char*> cases[] = {
        {"pack removed", "/GONE/Main/2.png"},
        {"picture missing", "/BASIC/Main/999.png"},
        {"path climbing out of the folder", "/BASIC/../../FILTER/BRIGHT/LUT/1.png"},
    };
    for (const auto& [what, path] : cases) {
        SCOPED_TRACE(what);
        // Changes the path in the draft record itself and leaves its type at pattern, so reopening
        // has to cope with a pattern it cannot load.
        record(drafts[0])->strPatternImagePath = path;
        auto again = reopen(drafts[0]);
        ASSERT_TRUE(again);
        EXPECT_FALSE(again->viewTemplate->backgroundPattern());
        EXPECT_TRUE(sameColour(again->viewTemplate->backgroundColor(), sampleTemplate()->backgroundColor));
        // Category 0 is COLOR, the first label in the list, which matches the colour now on the
        // canvas.
        EXPECT_EQ(again->selectedBackgroundCategory, 0u);
        save(*again);
        auto stored = storedDrafts();
        ASSERT_FALSE(stored.empty());
        // The fallback is written back as type 0, so the lost pattern does not return with the
        // next reopening.
        EXPECT_EQ(record(stored.back())->backgroundType, 0u) << "the next save stores the colour shown";
    }
}

TEST_F(TemplateBackgroundTest, AWatermarkTurnsBlackThenWhiteAndSitsInTheCorner) {
    auto editor = filledEditor();
    ASSERT_TRUE(editor);
    EXPECT_TRUE(editor->btnWaterMark->isHidden()) << "the editor starts without a watermark";
    tapTool(*editor, "Watermark");
    ASSERT_TRUE(editor->isPanelOpen(editor->viewWatermark));
    // The ink of the picture's most opaque pixel.
    auto ink = [&] {
        auto picture = editor->btnWaterMark->imageForState(ui::StateNormal);
        // The alpha is the top byte, so shifting by 24 compares opacity alone. Soft edge pixels
        // are passed over in favour of the most solid one, and the final mask drops the alpha to
        // leave only the colour.
        uint32_t best = 0;
        if (picture)
            for (int y = 0; y < picture->pixelHeight(); ++y)
                for (int x = 0; x < picture->pixelWidth(); ++x)
                    if ((picture->row(y)[x] >> 24) > (best >> 24)) best = picture->row(y)[x];
        return best & 0xFFFFFFu;
    };
    // The same row is tapped three times: the first tap gives black, and each further tap flips
    // between white and black.
    const uint32_t expected[] = {0x000000u, 0xFFFFFFu, 0x000000u};
    for (uint32_t colour : expected) {
        tapItem(*editor->collectionVwWatermark, "Watermark6");
        EXPECT_FALSE(editor->btnWaterMark->isHidden());
        EXPECT_EQ(ink(), colour);
        auto frame = editor->btnWaterMark->frame();
        auto canvas = editor->viewTemplate->bounds();
        // The picture's right and bottom edges stay 8 inside the canvas after every flip, whatever
        // its own size.
        EXPECT_NEAR(frame.maxX(), canvas.width() - 8, 1e-6);
        EXPECT_NEAR(frame.maxY(), canvas.height() - 8, 1e-6);
    }
    // The stored index is one less than the number in the label, so Watermark6 is kept as 5.
    // Choosing none stores 0.
    EXPECT_EQ(foundation::UserDefaults::standard().integerForKey("WatermarkIndex"), 5);
    tapItem(*editor->collectionVwWatermark, "NoneWithoutMargin");
    EXPECT_TRUE(editor->btnWaterMark->isHidden());
    EXPECT_EQ(foundation::UserDefaults::standard().integerForKey("WatermarkIndex"), 0);
}

TEST_F(TemplateBackgroundTest, ANameRowWithoutANameAsksForOneFirst) {
    auto editor = filledEditor();
    ASSERT_TRUE(editor);
    tapTool(*editor, "Watermark");
    tapItem(*editor->collectionVwWatermark, "Custom Watermark 1");
    // The alert may be presented by the editor or by the navigation controller around it, so both
    // are asked, the editor first.
    auto presented = editor->presentedViewController() ? editor->presentedViewController() : nav_->presentedViewController();
    auto alert = std::dynamic_pointer_cast<ui::AlertController>(presented);
    ASSERT_TRUE(alert) << "the name alert opens";
    EXPECT_TRUE(editor->btnWaterMark->isHidden()) << "the canvas waits for a name";
    // Opening the alert alone must not store a custom watermark; without a name there is nothing
    // to keep.
    EXPECT_FALSE(foundation::UserDefaults::standard().dataForKey("CustomWatermark"));
}

}  // namespace velta::templatetest
