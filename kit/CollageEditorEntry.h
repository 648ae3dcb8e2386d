#pragma once
// The way every screen below the collage editors reaches them: the free
// collage ("FreeCollage"/"FreeCollageViewController", inputs through
// ToolScreenInput, drafts through DraftReopening) and the video collage
// ("FreeCollage"/"VideoCollageViewController", inputs through
// VideoCollageInput, drafts through DraftReopening), made through the
// screen factory by their names.
//
// When the editor is not registered, or is registered but does not take
// the inputs, the person is told by a toast ("The collage editor is not
// available yet." or "The video collage is not available yet.") and a log
// line names the screen; the caller then opens nothing and stays usable.

#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/Color.h"
#include "platform/graphics/Image.h"
#include "platform/photos/Asset.h"

namespace ui {
class ViewController;
}

namespace velta {

class Draft;

class CollageEditorEntry {
public:
    static constexpr const char* kStoryboard = "FreeCollage";
    static constexpr const char* kFreeCollage = "FreeCollageViewController";
    static constexpr const char* kVideoCollage = "VideoCollageViewController";
    static constexpr const char* kFreeCollageUnavailable = "The collage editor is not available yet.";
    static constexpr const char* kVideoCollageUnavailable = "The video collage is not available yet.";

    // The free collage on `images` (`isFreeCollage` YES), or nullptr after the toast.
    static std::shared_ptr<ui::ViewController> freeCollage(const std::vector<graphics::ImagePtr>& images);
    // The free collage with no photos on a canvas of `color`, or nullptr after the toast.
    static std::shared_ptr<ui::ViewController> freeCollageWithColor(const graphics::Color& color);
    // The free collage with `cutOut` as a sticker layer, or nullptr after the toast.
    static std::shared_ptr<ui::ViewController> freeCollageWithCutOut(const graphics::ImagePtr& cutOut);
    // The video collage on `assets` laid into `frames`, or nullptr after the toast.
    static std::shared_ptr<ui::ViewController> videoCollage(const std::vector<photos::AssetPtr>& assets,
                                                            const std::vector<std::string>& frames);
    // The free collage reopening a type-2 draft, its mode taken from the
    // draft's collage record; nullptr after the toast.
    static std::shared_ptr<ui::ViewController> freeCollageForDraft(const std::shared_ptr<Draft>& draft);
    // The video collage reopening a type-3 draft; nullptr after the toast.
    static std::shared_ptr<ui::ViewController> videoCollageForDraft(const std::shared_ptr<Draft>& draft);

    // The toast for the editor named `identifier`, and a log line.
    static void reportUnavailable(const char* identifier);
};

}  // namespace velta
