// The photo editor's stickers: picked stickers become layers near the
// canvas centre with their long side 100 points, only the last selected
// and its panel open for its kind; a picked file that cannot be read is
// skipped while the others are placed; the size slider makes a square box,
// delete closes the panel and duplicate leaves a selected copy 10 points
// right and down; a custom sticker gets its own copy in the draft folder.

#include <fstream>

#include "kit/StickerView.h"
#include "model/DraftArchive.h"
#include "model/StickerClass.h"
#include "model/StoragePaths.h"
#include "platform/foundation/Random.h"
#include "platform/graphics/ImageCodec.h"
#include "tests/editors/photo/PhotoEditorFixture.h"

namespace velta::phototest {
namespace {

namespace fs = std::filesystem;

class PhotoStickersTest : public PhotoEditorTest {
protected:
    // A picked item for a file of the user's own stickers.
    std::shared_ptr<StickerClass> picked(const std::string& name, int width, int height, bool fullColour = true) {
        auto folder = StoragePaths::documents() / "CUSTOM STICKER";
        fs::create_directories(folder);
        auto file = folder / name;
        if (width > 0) {
            EXPECT_TRUE(graphics::ImageCodec::writePNG(*gradientPhoto(width, height), file));
        }
        auto item = std::make_shared<StickerClass>();
        item->strUrl = file.string();
        item->strColor = fullColour ? "1" : "0";
        return item;
    }
    std::vector<StickerViewPtr> stickers(const ImageEditorViewController& editor) {
        std::vector<StickerViewPtr> found;
        for (const auto& layer : editor.arrayStickers)
            if (auto s = std::dynamic_pointer_cast<StickerView>(layer)) found.push_back(s);
        return found;
    }
};

TEST_F(PhotoStickersTest, PickedStickersAreSizedByTheirLongSideAndOnlyTheLastIsSelected) {
    auto editor = openEditor(gradientPhoto(400, 300));
    ASSERT_TRUE(editor);
    // Offsets: a draw of 4 gives -4 points, 3 gives 3, 0 gives 0, 9 gives 9.
    foundation::ScopedRandomSource random(std::make_shared<foundation::ScriptedRandomSource>(
        std::vector<uint32_t>{4, 3, 0, 9, 14, 7}));
    struct Case {
        const char* file;
        int width, height;
        double layerWidth, layerHeight, dx, dy;
    };
    const Case cases[] = {
        {"wide.png", 400, 200, 100, 50, -4, 3},
        {"tall.png", 200, 400, 50, 100, 0, 9},
        {"square.png", 300, 300, 100, 100, -4, 7},
    };
    std::vector<std::shared_ptr<StickerClass>> items;
    for (const auto& c : cases) items.push_back(picked(c.file, c.width, c.height));
    items.back()->strColor = "0";  // the last one is a one-colour sticker
    editor->stickerViewControllerDidFinishPickingStickersWithArray(items);
    driver_->advance(1);
    auto placed = stickers(*editor);
    ASSERT_EQ(placed.size(), 3u);
    auto canvas = editor->viewMain->bounds();
    for (size_t i = 0; i < placed.size(); ++i) {
        const auto& c = cases[i];
        EXPECT_DOUBLE_EQ(placed[i]->bounds().width(), c.layerWidth) << c.file;
        EXPECT_DOUBLE_EQ(placed[i]->bounds().height(), c.layerHeight) << c.file;
        EXPECT_DOUBLE_EQ(placed[i]->center().x, canvas.width() / 2 + c.dx) << c.file;
        EXPECT_DOUBLE_EQ(placed[i]->center().y, canvas.height() / 2 + c.dy) << c.file;
        EXPECT_EQ(placed[i]->isShowingOptions(), i == 2) << c.file;
        // A file outside the pack folder keeps its whole path.
        EXPECT_EQ(placed[i]->stickerPath(), items[i]->strUrl) << c.file;
    }
    EXPECT_EQ(editor->selectedSticker, placed[2]);
    EXPECT_TRUE(editor->isPanelShown(editor->viewSticker));
    EXPECT_EQ(editor->lblTitle->text(), "Sticker");
    // The panel for a one-colour sticker: the COLOR strip shows; a colour tints it.
    EXPECT_FALSE(editor->collectionVwSticker->isHidden());
    EXPECT_EQ(editor->arrayStickerCategory, std::vector<std::string>{"COLOR"});
    tapIn(editor->viewSticker, "C2");
    EXPECT_EQ(placed[2]->stickerImageView->tintColor(), AppDelegate::shared()->getAllColor()[1]);
    // A tap on a full-colour one moves the selection and hides the colours.
    editor->stickerTapped(*placed[0]);
    driver_->advance(1);
    EXPECT_EQ(editor->selectedSticker, placed[0]);
    EXPECT_FALSE(placed[2]->isShowingOptions());
    EXPECT_TRUE(editor->collectionVwSticker->isHidden());
    EXPECT_EQ(editor->arrayStickers.back(), placed[0]);
}

TEST_F(PhotoStickersTest, AnUnreadablePickIsSkippedAndTheOthersArePlaced) {
    auto editor = openEditor(gradientPhoto(400, 300));
    ASSERT_TRUE(editor);
    auto good = picked("good.png", 80, 40);
    auto missing = picked("missing.png", 0, 0);
    auto broken = picked("broken.png", 0, 0);
    std::ofstream(*broken->strUrl) << "not a picture";
    auto empty = picked("empty.png", 0, 0);
    std::ofstream(*empty->strUrl) << "";
    editor->stickerViewControllerDidFinishPickingStickersWithArray({missing, good, broken, empty});
    driver_->advance(1);
    auto placed = stickers(*editor);
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(placed[0]->stickerPath(), good->strUrl);
    EXPECT_EQ(editor->selectedSticker, placed[0]);

    // Nothing readable at all: nothing is placed and no panel opens.
    editor->doneStickerClick();
    driver_->advance(1);
    editor->stickerViewControllerDidFinishPickingStickersWithArray({missing, broken});
    driver_->advance(1);
    EXPECT_EQ(stickers(*editor).size(), 1u);
    EXPECT_FALSE(editor->isPanelShown(editor->viewSticker));
}

TEST_F(PhotoStickersTest, SizeDeleteAndDuplicateActOnTheSelectedSticker) {
    auto editor = openEditor(gradientPhoto(400, 300));
    ASSERT_TRUE(editor);
    editor->stickerViewControllerDidFinishPickingStickersWithArray({picked("wide.png", 400, 200)});
    driver_->advance(1);
    auto sticker = stickers(*editor).at(0);
    sticker->setTransform(foundation::AffineTransform::rotation(0.5));
    auto center = sticker->center();

    // Size: a square of canvas width x value, centred where it was, still turned.
    dragSlider(*editor->sliderStickerSize, 0.5);
    double side = editor->viewMain->bounds().width() * editor->sliderStickerSize->value();
    EXPECT_NEAR(sticker->bounds().width(), side, 1e-6);
    EXPECT_NEAR(sticker->bounds().height(), side, 1e-6);
    EXPECT_NEAR(sticker->center().x, center.x, 1e-6);
    EXPECT_NEAR(sticker->center().y, center.y, 1e-6);
    EXPECT_NEAR(std::atan2(sticker->transform().b, sticker->transform().a), 0.5, 1e-9);

    // Duplicate: a selected copy on top, 10 points right and down.
    editor->stickerDuplicating(*sticker);
    driver_->advance(1);
    auto all = stickers(*editor);
    ASSERT_EQ(all.size(), 2u);
    auto copy = all[1];
    EXPECT_EQ(editor->selectedSticker, copy);
    EXPECT_NE(editor->viewMain->subviews().back(), copy);  // the top views stay above it
    EXPECT_NEAR(copy->center().x, center.x + 10, 1e-6);
    EXPECT_NEAR(copy->center().y, center.y + 10, 1e-6);
    EXPECT_NEAR(copy->bounds().width(), side, 1e-6);
    EXPECT_FALSE(sticker->isShowingOptions());

    // Delete: the copy goes, the panel closes and the title is "Edit" again.
    editor->stickerDeleting(*copy);
    driver_->advance(1);
    EXPECT_EQ(stickers(*editor).size(), 1u);
    EXPECT_EQ(copy->superview(), nullptr);
    EXPECT_FALSE(editor->selectedSticker);
    EXPECT_FALSE(editor->isPanelShown(editor->viewSticker));
    EXPECT_EQ(editor->lblTitle->text(), "Edit");

    // With nothing selected the panel's answers change nothing.
    auto bounds = sticker->bounds();
    editor->sliderStickerSizeChanged();
    editor->sliderStickerOpacityChanged();
    editor->stickerDeleting(*sticker);
    driver_->advance(1);
    EXPECT_EQ(sticker->bounds(), bounds);
    EXPECT_EQ(stickers(*editor).size(), 1u);
}

TEST_F(PhotoStickersTest, ACustomStickerReopensFromItsCopyInTheDraftFolder) {
    auto editor = openEditor(gradientPhoto(400, 300));
    ASSERT_TRUE(editor);
    auto item = picked("mine.png", 60, 60);
    editor->stickerViewControllerDidFinishPickingStickersWithArray({item});
    driver_->advance(1);
    editor->doneStickerClick();
    ASSERT_TRUE(editor->saveCurrentState());
    ASSERT_TRUE(fs::remove(*item->strUrl));

    auto saved = DraftArchive::loadDrafts().value_or(DraftArchive::DraftList{});
    ASSERT_EQ(saved.size(), 1u);
    nav_->popToRootViewController(false);
    driver_->advance(1);
    auto reopened = openEditor(nullptr, saved[0]);
    ASSERT_TRUE(reopened);
    auto back = stickers(*reopened);
    ASSERT_EQ(back.size(), 1u);
    auto folder = *StoragePaths::draftFolder(*saved[0]->draftName);
    ASSERT_TRUE(back[0]->sourceFile());
    EXPECT_EQ(back[0]->sourceFile()->parent_path(), folder);
    EXPECT_EQ(back[0]->stickerImage()->pixelWidth(), 60);
    // The reopened layer answers the editor: a tap selects it.
    reopened->stickerTapped(*back[0]);
    EXPECT_EQ(reopened->selectedSticker, back[0]);
}

}  // namespace
}  // namespace velta::phototest
