// The layer canvas opens the sticker picker; what is picked there comes
// back as sticker layers.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/LayerCanvasViewController.h"
#include "kit/StickerView.h"
#include "tests/kit/StickerPickerFixture.h"

namespace velta::pickertest {
namespace {

TEST_F(StickerPickerTest, StickersPickedFromTheLayerCanvasBecomeItsLayers) {
    auto canvas = std::dynamic_pointer_cast<LayerCanvasViewController>(
        ui::ScreenFactory::instantiate("Kit", "LayerCanvas"));
    ASSERT_TRUE(canvas);
    driver_->show(canvas);
    auto button = driver_->findByTitle("Picker");
    ASSERT_TRUE(button);
    driver_->tap(button);
    settle();
    ASSERT_NE(canvas->presentedViewController(), nullptr) << "the picker shows over the canvas";

    tapLabelled("POP ART 1");
    tapLabelled("EMOJI");
    tapLabelled("EMOJI 2");
    tapLabelled("Add Stickers");

    EXPECT_EQ(canvas->presentedViewController(), nullptr) << "the picker closes after answering";
    ASSERT_EQ(canvas->layers().size(), 2u);
    std::vector<std::string> paths;
    for (const auto& layer : canvas->layers()) {
        auto sticker = std::dynamic_pointer_cast<StickerView>(layer);
        ASSERT_TRUE(sticker);
        EXPECT_TRUE(sticker->hasPicture());
        paths.push_back(sticker->stickerPath().value_or(""));
    }
    // Pack stickers are named inside the sticker folder, as drafts keep them.
    EXPECT_EQ(paths, (std::vector<std::string>{"/POP ART/Main/1.png", "/EMOJI/Main/2.png"}));
}

}  // namespace
}  // namespace velta::pickertest
