#pragma once
// Reopening a saved project in the editor that saved it, for the drafts
// lists and the home screens.
//
//   draftType 0 "Image"/"ImageEditorViewController"   draft
//             1 "Video"/"VideoEditorViewController"   draft, after the clip check
//             2 "FreeCollage"/"FreeCollageViewController"  isFreeCollage, draft
//             3 "FreeCollage"/"VideoCollageViewController" draft ("Processing.." shown first)
//             4 "Template"/"TemplateEditorViewController"  draft, templete, category
//   any other: nothing opens.
//
// A video draft is damaged when it has no video state or one of its clips
// has no video track (checked in clip order, stopping at the first bad
// one); then the toast "Opps! Project is Damaged." shows, the legacy key
// "DraftedVideo" is removed, and nothing opens. An editor that is not
// registered (not built yet) opens nothing: a log line, no crash; for the
// video editor the toast "The video editor is not available." as well, and
// for the collage editors their "not available yet" toasts.

#include <memory>

#include "model/Draft.h"
#include "platform/ui/ViewController.h"

namespace ui {
class NavigationController;
}

namespace velta {

class DraftOpening {
public:
    static constexpr const char* kDamagedToast = "Opps! Project is Damaged.";
    static constexpr const char* kCannotOpenToast = "This draft cannot be opened.";
    static constexpr const char* kLegacyVideoKey = "DraftedVideo";
    static constexpr const char* kLegacyImageKey = "DraftedImage";

    // The editor made for `draft` with its inputs set, or nullptr when
    // nothing opens (damaged, unknown type, editor not built).
    static std::shared_ptr<ui::ViewController> editorForDraft(const std::shared_ptr<Draft>& draft);
    // The photo editor on `draft` (nullptr when it is not built).
    static std::shared_ptr<ui::ViewController> imageEditorForDraft(const std::shared_ptr<Draft>& draft);
    // The video editor on `draft` after the clip check (nullptr when damaged
    // or not built; a damaged draft is reported).
    static std::shared_ptr<ui::ViewController> videoEditorForDraft(const std::shared_ptr<Draft>& draft);
    // Pushes the editor for `draft` on the main navigation stack; false when
    // nothing opened. A draft whose folder is gone opens nothing and says
    // "This draft cannot be opened.".
    static bool openDraft(const std::shared_ptr<Draft>& draft);

    static bool isDamagedVideoDraft(const Draft& draft);
    // The toast, and the legacy single-draft key removed.
    static void reportDamaged(const char* legacyKey);
    // The main navigation stack: the home screen's, which the app delegate keeps.
    static ui::NavigationController* mainNavigationController();
};

}  // namespace velta
