// The photo editor's cut-out creator: its entry and its answer, which
// replaces the photo. The sticker layers themselves are the kit's
// (EditorStickerLayers).

#include "editors/photo/ImageEditorViewController.h"
#include "editors/photo/PhotoCanvasRatio.h"
#include "platform/foundation/Log.h"
#include "platform/ui/NavigationController.h"
#include "kit/StickerCreatorCallback.h"
#include "tools/effects/StickerCreatorOpening.h"
#include "tools/effects/StickerCreatorViewController.h"

namespace velta {

// ---- Cut-out creator

void ImageEditorViewController::showStickerCreator() {
    // The callback holds the editor weakly, so an answer that arrives after the editor is gone is
    // dropped.
    std::weak_ptr<ImageEditorViewController> weak = self();
    auto receiver = std::make_shared<StickerCreatorCallback>([weak](const graphics::ImagePtr& sticker, ui::ViewController&) {
        if (auto editor = weak.lock()) editor->stickerCreatedFromImage(sticker);
    });
    auto creator = StickerCreatorOpening::makeCreator(image, receiver);
    // Without a creator the tap is only logged and the editor stays as it was.
    if (!creator) {
        foundation::logLine("photo editor: the cut-out creator is not available");
        return;
    }
    creator->saveAutomatically = true;
    if (auto* nav = navigationController()) nav->pushViewController(creator, true);
}

// The cut-out replaces the photo, shown unfiltered until the next edit.
void ImageEditorViewController::stickerCreatedFromImage(const graphics::ImagePtr& cutOut) {
    // A missing or empty picture is refused before any state changes, so the current photo stays
    // whole.
    if (!cutOut || cutOut->pixelWidth() <= 0 || cutOut->pixelHeight() <= 0) return;
    image = cutOut;
    mainImage = cutOut->copy();
    subImage = cutOut->copy();
    // Measured from the new subImage, so this has to follow the assignments above.
    mainImageSize = PhotoCanvasRatio::fitted(subImage->size(), viewMain->bounds().size);
    // A transform left over from the old photo would otherwise apply to the cut-out too.
    mainImageView->setTransform(foundation::AffineTransform::identity());
    mainImageView->setBounds({0, 0, mainImageSize.width, mainImageSize.height});
    mainImageView->setCenter({viewMain->bounds().midX(), viewMain->bounds().midY()});
    mainImageView->setImage(mainImage);
    mainImageView->setClipsToBounds(true);
    ui::Shadow none;
    // Zero offset and radius replace whatever shadow the old photo had.
    none.offset = {0, 0};
    none.radius = 0;
    mainImageView->setShadow(none);
    // The old photo's adjustments and both lookup images are cleared, so they do not carry over to
    // the cut-out.
    adjustments = PhotoAdjustments{};
    lutImageForFilter = nullptr;
    lutImageForOverlay = nullptr;
    // Popping to this controller, rather than one step back, also removes anything stacked above
    // the creator.
    if (auto* nav = navigationController()) nav->popToViewController(this, true);
}

}  // namespace velta
