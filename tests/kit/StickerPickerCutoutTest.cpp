// The sticker picker's "CUSTOM" add tile: a picked photo opens the cut-out
// creator inside the picker's own navigation, and a saved sticker brings
// the picker back to its root with the new sticker listed.

#include "input/TavorinMediaPickerController.h"
#include "kit/StickerPickerFiles.h"
#include "platform/graphics/ImageCodec.h"
#include "tests/kit/StickerPickerFixture.h"
#include "tools/effects/StickerCreatorViewController.h"

namespace velta::pickertest {
namespace {

TEST_F(StickerPickerTest, TheAddTileOpensTheCreatorAndASavedStickerIsListed) {
    auto red = graphics::Image::filled(8, 8, graphics::Color::rgba(1, 0, 0));
    ASSERT_TRUE(graphics::ImageCodec::writePNG(*red, StickerPickerFiles::customFolder() / "cut-1.png"));
    foundation::UserDefaults::standard().setBool("InstructionStickerCreator", true);
    setRecentDefaults({"EMOJI|1"});
    AppDelegate::shared()->stickerStoreIndex = 1;  // CUSTOM, after RECENT
    auto picker = open(std::make_shared<RecordingDelegate>());
    ASSERT_TRUE(picker);
    auto* nav = picker->navigationController();
    ASSERT_TRUE(nav);
    tapLabelled("Add Custom Sticker");
    auto presented = std::dynamic_pointer_cast<ui::NavigationController>(nav->presentedViewController());
    ASSERT_TRUE(presented);
    auto media = std::dynamic_pointer_cast<TavorinMediaPickerController>(presented->topViewController());
    ASSERT_TRUE(media && media->deletage);
    media->deletage->imageSelectionDidFinishWithUIImage(graphics::Image::filled(300, 400, graphics::Color::rgba(0, 1, 0)),
                                                        media);
    settle();
    EXPECT_FALSE(nav->presentedViewController()) << "the media picker is gone";
    auto creator = std::dynamic_pointer_cast<StickerCreatorViewController>(nav->topViewController());
    ASSERT_TRUE(creator) << "the creator opens inside the sticker picker";
    ASSERT_TRUE(creator->delegate);

    // As the display step does: the sticker is written, then the answer.
    auto blue = graphics::Image::filled(8, 8, graphics::Color::rgba(0, 0, 1));
    ASSERT_TRUE(graphics::ImageCodec::writePNG(*blue, StickerPickerFiles::customFolder() / "cut-2.png"));
    creator->delegate->stickerCreatedFromImage(blue, *creator);
    settle();
    EXPECT_EQ(nav->topViewController(), picker);
    EXPECT_TRUE(labelled("CUSTOM 2")) << "the new sticker is listed";
}

}  // namespace
}  // namespace velta::pickertest
