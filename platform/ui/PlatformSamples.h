#pragma once
// Screens of the ui layer itself, shown on generated content so they can be
// opened on their own (storyboard "Platform"):
//
//   "Platform" / "CropScreen"   the crop screen on a 1200 x 800 picture;
//                               Done and Cancel answer in a toast.
//   "Platform" / "MusicPicker"  "Choose a Song" presents the music picker
//                               over the user's Music folder (plus one
//                               cloud-only song); its answer shows below.
//
// The screen factory registers them before its first look-up, so every
// program that makes screens can open them by name.

namespace ui {

class PlatformSamples {
public:
    // Registers the sample screens (again: replaces them, same makers).
    static void registerScreens();
};

}  // namespace ui
