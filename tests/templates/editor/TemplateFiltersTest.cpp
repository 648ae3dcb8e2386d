// The colour filter: a lookup item at an intensity over every photo slot
// (the design's default picture left alone), kept by a saved draft,
// "Apply to all" over the overlay pictures, choices that change nothing,
// and drafts whose filter can no longer be found.

#include <map>

#include "kit/FilterCollectionViewCell.h"
#include "kit/LookupIntensityFilter.h"
#include "model/TemplateEditor.h"
#include "platform/ui/Label.h"
#include "tests/templates/editor/TemplateToolsFixture.h"

namespace velta::templatetest {

namespace {

// Shifts first and masks second, so 0x00123456 with shift 8 gives 0x34, which is 52. Returning int
// lets mixError multiply and subtract without unsigned wraparound.
int channel(uint32_t pixel, int shift) { return int(pixel >> shift & 255); }

// Largest channel difference between `shown` and source x (1 - t) +
// lookup(source) x t over a grid of pixels.
int mixError(const graphics::Image& shown, const graphics::Image& source, const graphics::Image& looked, double t) {
    int worst = 0;
    // Samples at 1/8 to 7/8 of each side, 49 points in all, so the outermost edge is left out. A
    // picture 80 pixels wide is read at x = 10, 20 and so on up to 70.
    for (int gy = 1; gy < 8; ++gy)
        for (int gx = 1; gx < 8; ++gx) {
            // The position comes from the size of `shown` but indexes all three images, so
            // `source` and `looked` must be at least as large in pixels.
            int x = shown.pixelWidth() * gx / 8, y = shown.pixelHeight() * gy / 8;
            // The byte at shift 24 is not compared.
            for (int shift : {0, 8, 16}) {
                // With source 100, looked 180 and t 0.5 the expected value is 140. A shown value
                // of 143 then counts as an error of 3.
                double expected = channel(source.row(y)[x], shift) * (1 - t) + channel(looked.row(y)[x], shift) * t;
                worst = std::max(worst, int(std::lround(std::abs(channel(shown.row(y)[x], shift) - expected))));
            }
        }
    return worst;
}

}  // namespace

class TemplateFiltersTest : public TemplateToolsTest {
protected:
    // `row` is the number in the file name, which for these packs is also the item's index: item
    // B3 goes with 3.png. An unreadable file records a failure but still returns null, because
    // ASSERT cannot be used in a function that returns a value, so callers check the result.
    graphics::ImagePtr lookupPicture(const std::string& pack, int row) {
        auto file = container().documents() / "FILTER" / pack / "LUT" / (std::to_string(row) + ".png");
        auto decoded = graphics::ImageCodec::decodeFile(file);
        EXPECT_TRUE(decoded.image) << file;
        return decoded.image;
    }
    // A filter pack of the store, installed: one item whose lookup is
    // BRIGHT's item `row`.
    void installStorePack(const std::string& name, int row) {
        auto folder = container().documents() / "FILTER" / name;
        fs::create_directories(folder / "THUMB");
        fs::create_directories(folder / "LUT");
        // The copy is always numbered 1, so whatever `row` is, the lookup belongs to item B1 of
        // the new pack. copy_file fails when the target exists, so a name can be installed only
        // once per documents folder.
        fs::copy_file(container().documents() / "FILTER/BRIGHT/LUT" / (std::to_string(row) + ".png"), folder / "LUT/1.png");
        // A failed ASSERT leaves only this helper: the pack would stay unregistered while the
        // calling test went on.
        ASSERT_TRUE(graphics::ImageCodec::writeJPEG(*graphics::Image::filled(20, 20, Color::rgba(0.5, 0.5, 0.5)),
                                                    folder / "THUMB/1.JPG", 0.9));
        auto pack = std::make_shared<StickerClass>();
        pack->strName = name;
        pack->itemType = 2;
        pack->progress = 1;
        // Replaces the whole list of installed packs instead of adding to it. Both tests that use
        // this helper call it before they open the editor.
        AppDelegate::shared()->arrFilters = std::vector<std::shared_ptr<StickerClass>>{pack};
    }
    // The pack is tapped before the item because the item strip shows one pack at a time. The tool
    // is tapped only while its panel is closed, so a test can choose several filters in a row.
    void chooseFilter(TemplateEditorViewController& editor, const std::string& pack, const std::string& item) {
        if (!editor.isPanelOpen(editor.viewFilter)) tapTool(editor, "Filter");
        tapItem(*editor.collectionVwFilterCategory, pack);
        tapItem(*editor.collectionVwFilters, item);
    }
    // Sets the slider and then calls its change handler directly, in place of a finger dragging
    // it. Only a Moved phase is sent, so the filter has to follow the slider without waiting for a
    // release.
    void setIntensity(TemplateEditorViewController& editor, double value) {
        editor.sliderFilterIntensity->setValue(value);
        editor.sliderFilterIntensity->onValueChange(value, ui::TouchPhase::Moved);
    }
};

// Checks the mix against one computed apart from the editor, then follows the same filter through
// saving and reopening. Slots 11 and 12 hold photos, while 13 shows the design's default picture.
TEST_F(TemplateFiltersTest, ABrightItemAtHalfMixesEverySlotAndSurvivesTheDraft) {
    auto editor = filledEditor();
    ASSERT_TRUE(editor);
    // Taken before any filter is chosen, so that it can later be compared both as an object and by
    // its pixels.
    auto defaultPicture = slotPicture(*editor, 13);
    ASSERT_TRUE(defaultPicture);
    chooseFilter(*editor, "BRIGHT", "B3");
    setIntensity(*editor, 0.5);

    auto lut = lookupPicture("BRIGHT", 3);
    ASSERT_TRUE(lut);
    std::map<int32_t, graphics::ImagePtr> shownBefore;
    for (int32_t id : {11, 12}) {
        SCOPED_TRACE(id);
        auto source = sourceOf(*editor, id), shown = slotPicture(*editor, id);
        ASSERT_TRUE(source && shown);
        // The full-strength result is the far end of the mix. mixError blends it with the source
        // at 0.5 to get what the editor should show.
        auto looked = LookupIntensityFilter::initWithImage(lut, 1.0)->imageByFilteringImage(source);
        ASSERT_TRUE(looked);
        // Guards the next check: if the lookup hardly changed the colours, any intensity would
        // pass it.
        EXPECT_GT(compare(*looked, *source).mean, 4) << "the item changes colours";
        // Two levels out of 255 leave room for rounding in the filter and in the mix.
        EXPECT_LE(mixError(*shown, *source, *looked, 0.5), 2);
        shownBefore[id] = shown;
    }
    EXPECT_EQ(slotPicture(*editor, 13), defaultPicture) << "the design's default picture is not filtered away";
    EXPECT_FALSE(editor->btnFilterIntensity->isHidden());

    // Closing the panel keeps the filter; the draft names it.
    driver_->tap(editor->btnDoneFilter);
    driver_->advance(1);
    save(*editor);
    auto drafts = storedDrafts();
    ASSERT_EQ(drafts.size(), 1u);
    ASSERT_TRUE(drafts[0]->draftTemplate);
    // The stored path starts at the pack's name, not at the documents folder, and carries the item
    // number as the file name.
    EXPECT_EQ(drafts[0]->draftTemplate->strFilterLUTPath, "/BRIGHT/LUT/3.png");
    EXPECT_NEAR(drafts[0]->draftTemplate->filterIntensity, 0.5, 1e-6);

    auto again = reopen(drafts[0]);
    ASSERT_TRUE(again);
    for (int32_t id : {11, 12}) {
        SCOPED_TRACE(id);
        auto shown = slotPicture(*again, id);
        ASSERT_TRUE(shown);
        // Reopening renders the slots afresh, so pixels are compared here, with the same small
        // tolerance.
        auto d = compare(*shown, *shownBefore[id]);
        EXPECT_LE(d.max, 2) << "the reopened slot shows other pixels";
    }
    ASSERT_TRUE(slotPicture(*again, 13));
    EXPECT_EQ(compare(*slotPicture(*again, 13), *defaultPicture).max, 0);
    tapTool(*again, "Filter");
    EXPECT_EQ(again->arrayFilterCategory[again->selectedFilterCategory]->strName, "BRIGHT");
    // The selected index path has the pack as its section and the item as its row. The strip
    // itself holds a single section, so the cell below is looked up as {0, 3}.
    EXPECT_EQ(again->indexPathSelectedFilter, (ui::IndexPath{int(again->selectedFilterCategory), 3}));
    auto chosen = std::dynamic_pointer_cast<FilterCollectionViewCell>(again->collectionVwFilters->cellForItem({0, 3}));
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->accessibilityLabel(), "B3");
    EXPECT_EQ(chosen->backgroundColor(), Color::black()) << "the item in use is highlighted";
    EXPECT_NEAR(again->sliderFilterIntensity->value(), 0.5, 1e-6);
}

// Shows that the pack being browsed and the filter in use are separate: only tapping an item
// changes the picture.
TEST_F(TemplateFiltersTest, TabsListBuiltInThenInstalledPacksAndBrowsingKeepsTheFilter) {
    installStorePack("BW", 5);
    auto editor = filledEditor();
    ASSERT_TRUE(editor);
    tapTool(*editor, "Filter");
    EXPECT_EQ(labels(*editor->collectionVwFilterCategory), (std::vector<std::string>{"BRIGHT", "COLOR", "BW", "STORE"}));
    chooseFilter(*editor, "BRIGHT", "B2");
    auto filtered = slotPicture(*editor, 11);
    // Browsing another pack: the filter stays, and none of its items is
    // highlighted.
    tapItem(*editor->collectionVwFilterCategory, "COLOR");
    // Compares the image pointers, so even a redraw with identical pixels would fail.
    EXPECT_EQ(slotPicture(*editor, 11), filtered);
    for (int i = 0; i < editor->collectionVwFilters->numberOfItems(0); ++i) {
        auto cell = editor->collectionVwFilters->cellForItem({0, i});
        // A position may have no cell at the moment, and only existing cells can be checked for
        // the highlight.
        if (!cell) continue;
        EXPECT_NE(cell->backgroundColor(), Color::black()) << i;
    }
    // Tapping the filter in use again changes nothing.
    tapItem(*editor->collectionVwFilterCategory, "BRIGHT");
    tapItem(*editor->collectionVwFilters, "B2");
    EXPECT_EQ(slotPicture(*editor, 11), filtered);
}

// Item B0 means no filter in either pack. Tapping an item in BRIGHT keeps the slider where it was,
// while BW moves it to 1.0, even for B0.
TEST_F(TemplateFiltersTest, NoFilterItemAndBlackAndWhitePackSetTheirOwnIntensity) {
    installStorePack("BW", 5);
    struct Case {
        const char* pack;
        const char* item;
        double intensityAfter;  // the slider after the tap (set to 0.3 before)
        bool filtered;
    };
    const Case cases[] = {
        {"BRIGHT", "B1", 0.3, true},
        {"BRIGHT", "B0", 0.3, false},
        {"BW", "B1", 1.0, true},
        {"BW", "B0", 1.0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.pack) + " " + c.item);
        auto editor = filledEditor();
        ASSERT_TRUE(editor);
        // Start from another filter so that every case is a change.
        chooseFilter(*editor, "COLOR", "C1");
        // 0.3 differs from the 1.0 that BW sets, so a kept value can be told from a reset one.
        setIntensity(*editor, 0.3);
        chooseFilter(*editor, c.pack, c.item);
        EXPECT_NEAR(editor->sliderFilterIntensity->value(), c.intensityAfter, 1e-9);
        // The intensity button shows only while a filter is in use.
        EXPECT_EQ(editor->btnFilterIntensity->isHidden(), !c.filtered);
        auto source = sourceOf(*editor, 11), shown = slotPicture(*editor, 11);
        ASSERT_TRUE(source && shown);
        if (c.filtered) EXPECT_GT(compare(*shown, *source).mean, 1);
        else EXPECT_EQ(compare(*shown, *source).max, 0) << "no filter shows the source";
        // Each case opens its own editor, so the finished one is taken off the stack first.
        nav_->popToRootViewController(false);
        driver_->advance(1);
    }
}

// Compares the overlay in slot 14 with its highlightedImage, which keeps the unfiltered picture
// while image() shows the current one.
TEST_F(TemplateFiltersTest, ApplyToAllFiltersTheOverlaysAndTurningItOffRestoresThem) {
    auto editor = filledEditor();
    ASSERT_TRUE(editor);
    auto overlay = std::dynamic_pointer_cast<ui::ImageView>(slot(*editor, 14)->viewObjcet.lock());
    ASSERT_TRUE(overlay && overlay->highlightedImage());
    auto original = overlay->image();

    tapTool(*editor, "Filter");
    driver_->tap(editor->btnApplyToAll);  // on, with no filter: nothing changes
    driver_->advance(1);
    EXPECT_TRUE(editor->isApplyToAll);
    EXPECT_EQ(compare(*overlay->image(), *original).max, 0);

    // The switch is already on here, so a newly chosen filter must reach the overlay without
    // another tap.
    chooseFilter(*editor, "BRIGHT", "B3");
    EXPECT_GT(compare(*overlay->image(), *overlay->highlightedImage()).mean, 1) << "the overlay is a target";
    driver_->tap(editor->btnApplyToAll);  // off
    driver_->advance(1);
    EXPECT_FALSE(editor->isApplyToAll);
    EXPECT_EQ(compare(*overlay->image(), *overlay->highlightedImage()).max, 0) << "the overlay shows its own picture";
    EXPECT_GT(compare(*slotPicture(*editor, 11), *sourceOf(*editor, 11)).mean, 1) << "the slots stay filtered";
}

// Saves one good draft and then rewrites only its filter path for each case. Every unusable path
// must end the same way: the draft opens, the slots show their sources, and the first item of the
// first tab is selected.
TEST_F(TemplateFiltersTest, ADraftWhoseFilterIsGoneReopensUnfilteredOnTheFirstTab) {
    auto editor = filledEditor();
    ASSERT_TRUE(editor);
    chooseFilter(*editor, "BRIGHT", "B3");
    save(*editor);
    auto drafts = storedDrafts();
    ASSERT_EQ(drafts.size(), 1u);
    const std::pair<const char*, const char*> cases[] = {
        {"pack removed", "/GONE/LUT/2.png"},
        {"lookup picture missing", "/BRIGHT/LUT/99.png"},
        {"path climbing out of the folder", "/BRIGHT/../../../TEMPLATE/LUT/1.png"},
        {"no item number", "/BRIGHT/LUT/x.png"},
    };
    for (const auto& [what, path] : cases) {
        SCOPED_TRACE(what);
        drafts[0]->draftTemplate->strFilterLUTPath = path;
        auto again = reopen(drafts[0]);
        ASSERT_TRUE(again);
        EXPECT_EQ(compare(*slotPicture(*again, 11), *sourceOf(*again, 11)).max, 0);
        EXPECT_EQ(again->selectedFilterCategory, 0u);
        EXPECT_EQ(again->indexPathSelectedFilter, (ui::IndexPath{0, 0}));
        save(*again);
        auto stored = storedDrafts();
        ASSERT_FALSE(stored.empty());
        // Saving must not write the unusable path back, so the draft is clean from then on.
        EXPECT_FALSE(stored.back()->draftTemplate->strFilterLUTPath) << "the next save stores no filter";
    }
}

TEST_F(TemplateFiltersTest, ATemplateWithoutSlotsOrOverlaysTakesEveryFilterOperation) {
    auto bare = sampleTemplate();
    // Types 2 and 3 are the photo slots and the overlays. Without them the filter has no picture
    // to work on.
    std::erase_if(bare->components, [](const auto& c) { return c->type == 2 || c->type == 3; });
    auto editor = openEditor(bare);
    ASSERT_TRUE(editor);
    chooseFilter(*editor, "BRIGHT", "B1");
    setIntensity(*editor, 0.2);
    driver_->tap(editor->btnApplyToAll);
    driver_->advance(1);
    EXPECT_EQ(editor->indexPathSelectedFilter, (ui::IndexPath{0, 1}));
    // The lookup is loaded and kept even though there is nothing to apply it to.
    EXPECT_TRUE(editor->lutImageForFilter);
}

}  // namespace velta::templatetest
