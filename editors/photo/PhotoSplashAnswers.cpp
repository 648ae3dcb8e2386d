/*
 * Opens a splash or eraser screen over the photo editor and brings its finished picture back. The
 * screen is looked up by name, given a starting picture that depends on its concrete type, and
 * handed a new answers object as its delegate. That object holds the editor weakly, so an answer
 * that arrives after the editor is gone is dropped.
 */
#include "editors/photo/PhotoSplashAnswers.h"

#include "editors/photo/ImageEditorViewController.h"
#include "platform/foundation/Log.h"
#include "platform/ui/ScreenFactory.h"
#include "tools/effects/BlurSplashCreatorViewController.h"
#include "tools/effects/ColorSplashCreatorViewController.h"
#include "tools/effects/ImageEraserViewController.h"

namespace velta {

bool PhotoSplashAnswers::present(ImageEditorViewController& editor, const std::string& identifier) {
    // Registration is checked first, so an unknown identifier becomes a null screen and ends in
    // the logged refusal below.
    auto screen = ui::ScreenFactory::isRegistered("Nib", identifier) ? ui::ScreenFactory::instantiate("Nib", identifier)
                                                                      : nullptr;
    if (!screen || !editor.mainImage || !editor.subImage) {
        foundation::logLine("photo editor: Nib/" + identifier + " is not available");
        return false;
    }
    auto answers = std::make_shared<PhotoSplashAnswers>(
        std::static_pointer_cast<ImageEditorViewController>(editor.shared_from_this()));
    // Takes the picture when called, so the eraser branch does no resizing. Capturing the editor
    // by reference holds because the lambda never outlives this call.
    auto shown = [&editor] { return ImageEditorViewController::resizeImageIfNeeded(editor.mainImageView->image()); };
    if (auto eraser = std::dynamic_pointer_cast<ImageEraserViewController>(screen)) {
        eraser->originalImage = editor.subImage;
        eraser->delegate = answers;
    } else if (auto colour = std::dynamic_pointer_cast<ColorSplashCreatorViewController>(screen)) {
        colour->originalImage = shown();
        colour->delegate = answers;
    } else if (auto blur = std::dynamic_pointer_cast<BlurSplashCreatorViewController>(screen)) {
        blur->originalImage = shown();
        blur->delegate = answers;
    }
    screen->setModalPresentationStyle(ui::ModalPresentationStyle::OverFullScreen);
    editor.present(screen, true);
    return true;
}

void PhotoSplashAnswers::setColorSplasedImage(const graphics::ImagePtr& picture) {
    if (auto editor = editor_.lock()) editor->setColorSplasedImage(picture);
}

void PhotoSplashAnswers::ImageEraserDidFinishWithErasedImage(const graphics::ImagePtr& picture,
                                                             ImageEraserViewController&) {
    if (auto editor = editor_.lock()) editor->imagebyApplyingMirrorEffect(picture);
}

}  // namespace velta
