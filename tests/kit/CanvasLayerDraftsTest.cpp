/*
 * Checks that canvas layers survive a round trip through draft records. Layers are sorted into a
 * text list and a sticker list, sticker pictures are written to the draft's folder, and rebuilding
 * puts the layers back on a canvas with stickers before texts. A picture missing on rebuild costs
 * one layer, while one that cannot be saved fails the whole save.
 */
#include "kit/CanvasLayerDrafts.h"

#include "kit/FeaturedLabel.h"
#include "model/StoragePaths.h"
#include "tests/kit/StickerTestSupport.h"

namespace velta::kittest {
namespace {

namespace fs = std::filesystem;

class CanvasLayerDraftsTest : public testsupport::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // The folder must exist before a test runs, because sticker pictures are saved into it.
        folder_ = StoragePaths::draftsFolder() / kDraft;
        fs::create_directories(folder_);
    }
    static FeaturedLabelPtr label(const std::string& text) {
        auto layer = FeaturedLabel::initWithFrame({10, 10, 200, 80});
        layer->setText(text);
        return layer;
    }
    static constexpr const char* kDraft = "42";
    fs::path folder_;
};

TEST_F(CanvasLayerDraftsTest, LayersGoToTheirListsInOrderAndComeBackStickersFirst) {
    auto first = label("first");
    auto drawing = StickerView::initWithStickerImage(quadrantPicture(), true, {50, 60, 100, 100});
    auto second = label("second");
    auto other = std::make_shared<ui::View>(foundation::Rect{0, 0, 10, 10});
    // The plain view is neither text nor sticker, so four layers give only three records.
    auto records = CanvasLayerDrafts::recordsForLayers({first, drawing, other, second}, folder_);
    ASSERT_TRUE(records);
    ASSERT_EQ(records->arrayText.size(), 2u);
    EXPECT_EQ(records->arrayText[0]->text, "first");
    EXPECT_EQ(records->arrayText[1]->text, "second");
    ASSERT_EQ(records->arraySticker.size(), 1u);
    EXPECT_TRUE(fs::is_regular_file(folder_ / records->arraySticker[0]->StickerPath.value()));

    // A record whose picture is gone is left out; every other layer comes back.
    auto missing = std::make_shared<Sticker>();
    missing->StickerPath = "/GONE/Main/1.png";
    // Placed first so that skipping it must not disturb what follows: of four records one is left
    // out, and the real sticker still becomes layer 0.
    records->arraySticker.insert(records->arraySticker.begin(), missing);
    ui::View canvas({0, 0, 300, 300});
    auto rebuilt = CanvasLayerDrafts::rebuildLayers(records->arraySticker, records->arrayText, kDraft, canvas, {});
    EXPECT_EQ(rebuilt.leftOut, 1u);
    ASSERT_EQ(rebuilt.layers.size(), 3u);
    EXPECT_STREQ(rebuilt.layers[0]->className(), "StickerView");
    EXPECT_EQ(std::static_pointer_cast<FeaturedLabel>(rebuilt.layers[1])->text(), "first");
    EXPECT_EQ(std::static_pointer_cast<FeaturedLabel>(rebuilt.layers[2])->text(), "second");
    for (const auto& layer : rebuilt.layers) EXPECT_EQ(layer->superview(), &canvas);
    EXPECT_EQ(rebuilt.layers[0]->center(), drawing->center());
}

TEST_F(CanvasLayerDraftsTest, ASaveWithAStickerItCannotWriteFails) {
    auto unreadable = StickerView::initWithStickerPath(tempDir_ / "gone.png", true, {0, 0, 80, 80});
    // The good label does not rescue the save: the result is empty, not a partial list.
    EXPECT_FALSE(CanvasLayerDrafts::recordsForLayers({label("kept"), unreadable}, folder_));
}

}  // namespace
}  // namespace velta::kittest
