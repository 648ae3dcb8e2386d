/*
 * Makes the video screens by name through the screen factory and fills in their input before
 * handing them back. The chooser and both editor overloads go through one template, which returns
 * the screen and its input interface as a pair that is either both set or both null. That is why
 * the callers test only the input and then return the screen as it is.
 */
#include "kit/VideoEditorEntry.h"

#include <string>
#include <utility>

#include "kit/ToolScreenInput.h"
#include "kit/VideoLayoutChoosing.h"
#include "platform/foundation/Log.h"
#include "platform/ui/ScreenFactory.h"
#include "platform/ui/Toast.h"

namespace velta {

namespace fs = std::filesystem;

namespace {

// The screen registered under `identifier` when it takes inputs of type
// Input; otherwise nothing, reported.
template <class Input>
std::pair<std::shared_ptr<ui::ViewController>, std::shared_ptr<Input>> videoScreenTaking(const char* identifier) {
    auto screen = ui::ScreenFactory::instantiate(VideoEditorEntry::kStoryboard, identifier);
    // A null screen casts to null as well, so a missing screen and one of the wrong type end in
    // the same branch. The cast pointer shares ownership with the screen.
    auto input = std::dynamic_pointer_cast<Input>(screen);
    if (!input) {
        VideoEditorEntry::reportUnavailable(identifier);
        return {nullptr, nullptr};
    }
    return {screen, input};
}

}  // namespace

std::shared_ptr<ui::ViewController> VideoEditorEntry::chooser(const std::vector<fs::path>& files) {
    auto [screen, input] = videoScreenTaking<VideoLayoutChoosing>(kChooser);
    if (input) input->setArrayVideo(files);
    return screen;
}

std::shared_ptr<ui::ViewController> VideoEditorEntry::editor(const std::vector<fs::path>& files, int ratioRow) {
    auto [screen, input] = videoScreenTaking<ToolScreenInput>(kEditor);
    if (input) input->setArrayVideo(files, ratioRow);
    return screen;
}

std::shared_ptr<ui::ViewController> VideoEditorEntry::editor(const fs::path& file) {
    auto [screen, input] = videoScreenTaking<ToolScreenInput>(kEditor);
    // One movie goes in through setMainURL, so no ratio row is passed with it.
    if (input) input->setMainURL(file, false);
    return screen;
}

void VideoEditorEntry::reportUnavailable(const char* identifier) {
    foundation::logLine(std::string("Video: ") + kStoryboard + "/" + identifier + " is not available");
    ui::Toast::show(kUnavailable);
}

}  // namespace velta
