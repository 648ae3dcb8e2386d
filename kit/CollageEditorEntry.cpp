/*
 * Creates the collage screens by name and fills them through input interfaces, so this code needs
 * no concrete screen class. Each entry method asks collageScreenTaking for a screen that
 * implements the interface it needs, sets the inputs and returns the screen for the caller to
 * open. A failed lookup is reported there once, and the entry method then returns null.
 */
#include "kit/CollageEditorEntry.h"

#include <utility>

#include "kit/DraftReopening.h"
#include "kit/ToolScreenInput.h"
#include "kit/VideoCollageInput.h"
#include "model/Draft.h"
#include "platform/foundation/Log.h"
#include "platform/ui/ScreenFactory.h"
#include "platform/ui/Toast.h"

namespace velta {

namespace {

// The collage screen registered under `identifier` when it takes inputs of
// type Input; otherwise nothing, reported.
template <class Input>
std::pair<std::shared_ptr<ui::ViewController>, std::shared_ptr<Input>> collageScreenTaking(const char* identifier) {
    auto screen = ui::ScreenFactory::instantiate(CollageEditorEntry::kStoryboard, identifier);
    // The cast gives null both for a null screen and for one that lacks the interface, so a single
    // test covers both. On success the two pointers share ownership of the same object.
    auto input = std::dynamic_pointer_cast<Input>(screen);
    if (!input) {
        CollageEditorEntry::reportUnavailable(identifier);
        return {nullptr, nullptr};
    }
    return {screen, input};
}

}  // namespace

std::shared_ptr<ui::ViewController> CollageEditorEntry::freeCollage(const std::vector<graphics::ImagePtr>& images) {
    auto [screen, input] = collageScreenTaking<ToolScreenInput>(kFreeCollage);
    // After a failure both halves of the pair are null, so returning screen below needs no
    // separate branch.
    if (input) input->setImages(images, true);
    return screen;
}

std::shared_ptr<ui::ViewController> CollageEditorEntry::freeCollageWithColor(const graphics::Color& color) {
    auto [screen, input] = collageScreenTaking<ToolScreenInput>(kFreeCollage);
    if (!input) return nullptr;
    // The empty list still has to be passed, because the same call carries the flag that selects
    // free collage mode.
    input->setImages({}, true);
    input->setBackgroundColor(color);
    return screen;
}

std::shared_ptr<ui::ViewController> CollageEditorEntry::freeCollageWithCutOut(const graphics::ImagePtr& cutOut) {
    auto [screen, input] = collageScreenTaking<ToolScreenInput>(kFreeCollage);
    if (!input) return nullptr;
    input->setImages({}, true);
    input->setArraySticker({cutOut});
    return screen;
}

std::shared_ptr<ui::ViewController> CollageEditorEntry::videoCollage(const std::vector<photos::AssetPtr>& assets,
                                                                     const std::vector<std::string>& frames) {
    auto [screen, input] = collageScreenTaking<VideoCollageInput>(kVideoCollage);
    if (!input) return nullptr;
    input->setAssets(assets);
    input->setArrSelectedFrames(frames);
    return screen;
}

std::shared_ptr<ui::ViewController> CollageEditorEntry::freeCollageForDraft(const std::shared_ptr<Draft>& draft) {
    auto [screen, input] = collageScreenTaking<DraftReopening>(kFreeCollage);
    if (!input) return nullptr;
    // A missing draft or a draft without a collage record gives false here. The mode is set before
    // the draft is handed over.
    input->setIsFreeCollage(draft && draft->draftCollage && draft->draftCollage->isFreeCollage);
    input->setDraft(draft);
    return screen;
}

std::shared_ptr<ui::ViewController> CollageEditorEntry::videoCollageForDraft(const std::shared_ptr<Draft>& draft) {
    auto [screen, input] = collageScreenTaking<DraftReopening>(kVideoCollage);
    if (input) input->setDraft(draft);
    return screen;
}

void CollageEditorEntry::reportUnavailable(const char* identifier) {
    foundation::logLine(std::string("Collage: ") + kStoryboard + "/" + identifier + " is not available");
    // The std::string compares characters rather than pointer addresses. Any identifier other than
    // the video collage's gets the free collage message.
    ui::Toast::show(std::string(identifier) == kVideoCollage ? kVideoCollageUnavailable : kFreeCollageUnavailable);
}

}  // namespace velta
