#pragma once
// Walk steps shared by the template walks: from home to the "Party Showcase"
// template, and taps on its slots.

#include <string>

namespace walktest {

// Home, "Templates", then the template: the first tap downloads it, a
// later one opens the editor. The catalogue comes from the back end in real
// time, so each tap first waits for the template's card to show.
inline const std::string kDesignTab = "tap \"Templates\"\nwait-for Template/TemplatesViewController\nwait 3\n";
inline const std::string kDownload = "wait-for-title \"Party Showcase\"\ntap \"Party Showcase\"\nwait 8\n";
inline const std::string kOpen = "wait-for-title \"Party Showcase\"\ntap \"Party Showcase\"\n"
                                 "wait-for Template/TemplateEditorViewController\nwait 2\n";
// The empty slot of the top box and the heart-masked slot on the canvas.
inline const std::string kFillTop = "tap-at 195 304\nwait 2\n";
inline const std::string kFillHeart = "tap-at 112 508\nwait 2\n";

}  // namespace walktest
