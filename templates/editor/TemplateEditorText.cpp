// The template editor's own part of its text tools (the rest is the kit's
// EditorTextLayers): a draft text whose font is no longer registered shows
// the system font at its own size, a text's snapshot without its handles,
// and ending all editing at once.

#include "kit/FeaturedLabel.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/Log.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/ViewRenderer.h"
#include "templates/editor/TemplateEditorViewController.h"

namespace velta {

void TemplateEditorViewController::fallBackMissingFonts() {
    for (const auto& layer : arrayStickers) {
        auto label = std::dynamic_pointer_cast<FeaturedLabel>(layer);
        if (!label || label->TextFont().isAvailable()) continue;
        foundation::logLine("template editor: the font \"" + label->TextFont().name() +
                            "\" is not installed, the system font stands in");
        label->setFont(graphics::Font::systemFont(label->TextFont().pointSize()));
    }
}

void TemplateEditorViewController::doneClick() { ui::Keyboard::endEditing(*view()); }

graphics::ImagePtr TemplateEditorViewController::getImageFromLabel(FeaturedLabel& label) {
    label.hideEditingHandles();
    auto picture = createSnapShotImagesFromView(label);
    label.showEditingHandles();
    return picture;
}

graphics::ImagePtr TemplateEditorViewController::createSnapShotImagesFromView(ui::View& view) {
    return ui::snapshot(view, foundation::Device::current().scale);
}

}  // namespace velta
