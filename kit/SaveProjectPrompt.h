#pragma once
// The back prompt of the editors that keep projects, on the app's bottom
// sheet with "Save Project" and "Discard". "Save Project" shows the
// progress indicator "Saving Project.." and runs `save` after `delay`
// seconds (the editor's draft write, which ends by leaving); "Discard"
// runs `discard` (the editor leaves) and hides the indicator. Both run
// only while `editor` still exists.

#include <functional>
#include <memory>
#include <string>

namespace ui {
class ViewController;
}

namespace velta {

void showSaveProjectPrompt(const std::string& title, const std::string& subtitle,
                           const std::shared_ptr<ui::ViewController>& editor, double delay,
                           std::function<void()> save, std::function<void()> discard);

}  // namespace velta
