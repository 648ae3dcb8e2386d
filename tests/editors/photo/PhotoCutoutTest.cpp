// The photo editor's Cutout tool: it opens the cut-out creator on the photo
// with the editor as receiver, and a saved sticker comes back as the photo.

#include "tests/editors/photo/PhotoEditorFixture.h"
#include "tools/effects/StickerCreatorViewController.h"

namespace velta::phototest {
namespace {

using PhotoCutoutTest = PhotoEditorTest;

TEST_F(PhotoCutoutTest, CutoutOpensTheCreatorAndTheSavedStickerReplacesThePhoto) {
    foundation::UserDefaults::standard().setBool("InstructionStickerCreator", true);
    auto editor = openEditor(gradientPhoto(400, 300));
    ASSERT_TRUE(editor);
    tapTool(*editor, "Cutout");
    auto creator = std::dynamic_pointer_cast<StickerCreatorViewController>(nav_->topViewController());
    ASSERT_TRUE(creator);
    ASSERT_TRUE(creator->originalImage);
    EXPECT_EQ(creator->originalImage->size(), (foundation::Size{400, 300}));
    EXPECT_TRUE(creator->saveAutomatically);
    ASSERT_TRUE(creator->delegate);

    // The display step answers with the outlined sticker; the editor takes
    // it and pops back to itself.
    auto sticker = graphics::Image::filled(120, 80, graphics::Color::rgba(0, 0, 1));
    creator->delegate->stickerCreatedFromImage(sticker, *creator);
    driver_->advance(1);
    EXPECT_EQ(nav_->topViewController(), editor);
    EXPECT_EQ(editor->image, sticker);
}

}  // namespace
}  // namespace velta::phototest
