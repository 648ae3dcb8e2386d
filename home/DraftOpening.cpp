/*
 * Finds the editor that matches a saved draft, gives it the draft and pushes it on the main
 * navigation stack. openDraft is the full path: it checks the stack and the draft's folder, then
 * asks editorForDraft, which chooses by draftType and passes on to the image, video, collage or
 * template case. A null editor means that nothing opens, and it travels back up as false. Video
 * drafts have their clips checked before an editor is made.
 */
#include "home/DraftOpening.h"

#include "app/AppDelegate.h"
#include "editors/photo/ImageEditorViewController.h"
#include "kit/CollageEditorEntry.h"
#include "kit/DraftReopening.h"
#include "kit/VideoEditorEntry.h"
#include "model/DraftArchive.h"
#include "model/Template.h"
#include "model/TemplateCategory.h"
#include "model/VideoObject.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/media/Asset.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/ScreenFactory.h"
#include "platform/ui/Toast.h"

namespace velta {

namespace {

// The editor registered under the names, when it takes drafts.
std::shared_ptr<DraftReopening> draftEditor(const char* storyboard, const char* identifier,
                                            std::shared_ptr<ui::ViewController>& controller) {
    // The caller gets two pointers to one object: the returned one sets the draft, and
    // `controller` is the screen to push. Both are null on failure, so callers can return
    // `controller` without another test.
    controller = ui::ScreenFactory::instantiate(storyboard, identifier);
    if (!controller) return nullptr;
    // Casts across from the screen class to the draft interface, which works only if the
    // registered screen implements both.
    auto editor = std::dynamic_pointer_cast<DraftReopening>(controller);
    if (!editor) {
        foundation::logLine(std::string("Drafts: ") + identifier + " does not reopen drafts");
        controller = nullptr;
    }
    return editor;
}

}  // namespace

std::shared_ptr<ui::ViewController> DraftOpening::imageEditorForDraft(const std::shared_ptr<Draft>& draft) {
    auto editor = std::dynamic_pointer_cast<ImageEditorViewController>(
        ui::ScreenFactory::instantiate("Image", "ImageEditorViewController"));
    if (!editor) return nullptr;
    editor->draft = draft;
    return editor;
}

std::shared_ptr<ui::ViewController> DraftOpening::videoEditorForDraft(const std::shared_ptr<Draft>& draft) {
    // Checked before the editor is created, so a damaged draft never reaches it.
    if (!draft || isDamagedVideoDraft(*draft)) {
        reportDamaged(kLegacyVideoKey);
        return nullptr;
    }
    std::shared_ptr<ui::ViewController> controller;
    if (auto editor = draftEditor(VideoEditorEntry::kStoryboard, VideoEditorEntry::kEditor, controller))
        editor->setDraft(draft);
    else
        VideoEditorEntry::reportUnavailable(VideoEditorEntry::kEditor);
    return controller;
}

std::shared_ptr<ui::ViewController> DraftOpening::editorForDraft(const std::shared_ptr<Draft>& draft) {
    if (!draft) return nullptr;
    std::shared_ptr<ui::ViewController> controller;
    switch (draft->draftType) {
    case Draft::kTypeImage:
        return imageEditorForDraft(draft);
    case Draft::kTypeVideo:
        return videoEditorForDraft(draft);
    case Draft::kTypeFreeCollage:
        return CollageEditorEntry::freeCollageForDraft(draft);
    case Draft::kTypeGridCollage:
        controller = CollageEditorEntry::videoCollageForDraft(draft);
        // The video collage hides it once it has restored the draft.
        if (controller) ui::ProgressHUD::show("Processing..");
        return controller;
    case Draft::kTypeTemplate:
        if (auto editor = draftEditor("Template", "TemplateEditorViewController", controller)) {
            editor->setDraft(draft);
            // A draft without template state still opens its editor, with the draft alone set.
            if (draft->draftTemplate) {
                editor->setTemplete(draft->draftTemplate->reopenedTemplate());
                editor->setCategory(draft->draftTemplate->reopenedCategory());
            }
        }
        return controller;
    default:
        // An unknown type leaves only a log line; the user sees no toast from here.
        foundation::logLine("Drafts: a draft of type " + std::to_string(draft->draftType) + " opens nothing");
        return nullptr;
    }
}

bool DraftOpening::openDraft(const std::shared_ptr<Draft>& draft) {
    // Looked up first, so no editor is built when there is no stack to push it on.
    auto* navigation = mainNavigationController();
    if (!navigation) {
        foundation::logLine("Drafts: no main navigation stack to open a draft on");
        return false;
    }
    // A null draft skips this test and is turned away by editorForDraft, which returns null for
    // it.
    if (draft && DraftArchive::folderIsMissing(*draft)) {
        foundation::logLine("Drafts: the folder of draft " + draft->draftName.value_or("?") + " is missing");
        ui::Toast::show(kCannotOpenToast);
        return false;
    }
    auto editor = editorForDraft(draft);
    if (!editor) return false;
    navigation->pushViewController(editor, true);
    return true;
}

bool DraftOpening::isDamagedVideoDraft(const Draft& draft) {
    if (!draft.draftVideo) return true;
    // A missing clip entry or a clip without an address counts as damage too. A video state with
    // an empty clip list passes, since the loop finds nothing bad. Each clip's file is opened to
    // look for a video track, so the cost grows with the number of clips.
    for (const auto& clip : draft.draftVideo->arrayVideos) {
        if (!clip || !clip->originalURL) return true;
        auto asset = media::Asset::open(clip->originalURL->string());
        if (!asset || !asset->hasVideoTrack()) return true;
    }
    return false;
}

void DraftOpening::reportDamaged(const char* legacyKey) {
    ui::Toast::show(kDamagedToast);
    auto& defaults = foundation::UserDefaults::standard();
    // Removes the key the caller names, then synchronizes the defaults at once.
    defaults.removeObjectForKey(legacyKey);
    defaults.synchronize();
}

ui::NavigationController* DraftOpening::mainNavigationController() {
    auto home = AppDelegate::shared()->tabBarController;
    // Null while the app delegate has no home screen, or when that screen is on no stack, so
    // callers must test the result.
    return home ? home->navigationController() : nullptr;
}

}  // namespace velta
