#pragma once
// The way every screen below the video editor reaches it and its layout
// chooser: made through the screen factory by their names, inputs set
// through ToolScreenInput (the editor) or VideoLayoutChoosing (the
// chooser). When the screen is not registered, or is registered but does
// not take the inputs, the person is told by the toast "The video editor
// is not available." (and a log line names the screen), so a tap never
// ends in silence; the caller then opens nothing.

#include <filesystem>
#include <memory>
#include <vector>

namespace ui {
class ViewController;
}

namespace velta {

class VideoEditorEntry {
public:
    static constexpr const char* kStoryboard = "Video";
    static constexpr const char* kChooser = "VideoLayoutSelectionViewController";
    static constexpr const char* kEditor = "VideoEditorViewController";
    static constexpr const char* kUnavailable = "The video editor is not available.";

    // The chooser holding `files` (`arrayVideo`), or nullptr after the toast.
    static std::shared_ptr<ui::ViewController> chooser(const std::vector<std::filesystem::path>& files);
    // The editor on `files` (`arrayVideo`) with `indexPathRatio` at row
    // `ratioRow` of section 0, or nullptr after the toast.
    static std::shared_ptr<ui::ViewController> editor(const std::vector<std::filesystem::path>& files, int ratioRow);
    // The editor on one movie (`urlVideo`), or nullptr after the toast.
    static std::shared_ptr<ui::ViewController> editor(const std::filesystem::path& file);
    // The toast, and a log line naming "Video/<identifier>".
    static void reportUnavailable(const char* identifier);
};

}  // namespace velta
