#pragma once
// The tool tiles of the more-tools screen, the second home and the tools
// sheet as one table each: what the tile shows, which picker it presents
// (if any) and the screen it ends on. A tile whose screen is not in this
// build (nothing registered under its name) is inert: the tap logs a line
// naming the screen and changes nothing else.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/graphics/Color.h"

namespace velta {

// How the picked photo is fetched before it is handed on.
enum class ToolFetch { ScreenSize, Maximum, Side1024 };

// What the screen at the end receives.
enum class ToolTakes {
    Nothing,            // pushed as it is
    Picture,            // ToolScreenInput::setOriginalImage
    SeparatePicture,    // the same with isSeprateComponent
    Photos,             // ToolScreenInput::setArrayImages
    FreeCollage,        // the pictures, fetched one after another: ToolScreenInput::setImages
    StickerCamera,      // the camera, its sticker strip opened a moment later
    Video,              // ToolScreenInput::setMainURL
    VideoList,          // the video layout chooser with the gathered files
    VideoEditorList,    // the video editor with the gathered files on the 1:1 canvas
    VideoTool,          // the same with isTool (the crop tool)
    PhotoEditor,        // the photo editor with the picture
    SquareFit,          // the photo editor on a 1:1 canvas
    BackgroundRemoval,  // crop, cut-out, then the photo editor
    ToolsSheet,         // the second home's "More"
};

struct HomeToolRoute {
    std::string tile;    // the tile's label
    std::string title;   // second text: the one-time sheet's title and the analytics name
    std::string image;   // the tile picture's name
    std::string sheetKey;  // the one-time sheet's user-default key; empty: none
    int64_t mediaType = -1;  // the picker's media type; -1: no picker
    std::string purpose;     // the picker's purpose tag
    uint64_t minimum = 0, maximum = 0;
    bool isForEdit = false, isDraftAvailable = false;
    ToolFetch fetch = ToolFetch::ScreenSize;
    ToolTakes takes = ToolTakes::Nothing;
    std::string storyboard, identifier;  // the screen it ends on
    graphics::Color color = graphics::Color::black();  // the tile picture's background

    bool hasPicker() const { return mediaType >= 0; }
};


class HomeToolRoutes {
public:
    // The more-tools screen: 12 photo tools and 4 video tools.
    static const std::vector<HomeToolRoute>& morePhotoTools();
    static const std::vector<HomeToolRoute>& moreVideoTools();
    // The tools sheet: 7 photo tools and 4 video tools.
    static const std::vector<HomeToolRoute>& sheetPhotoTools();
    static const std::vector<HomeToolRoute>& sheetVideoTools();
    // The more-tools screen's button row: "Sticker Camera", "Layout",
    // "Text On Photo" and "Video Editor" (as when the screen's edit flag is NO).
    static const std::vector<HomeToolRoute>& moreActions();
    // The video editor's picker; with `isForEdit` the picked videos go to
    // the layout chooser, without it straight to the editor.
    static HomeToolRoute videoEditor(bool isForEdit);
    // The text card: one photo at 1024 x 1024.
    static const HomeToolRoute& textOnPhoto();
    // The second home: "Main" (3) and "Sub" (4).
    static const std::vector<HomeToolRoute>& secondHomeMain();
    static const std::vector<HomeToolRoute>& secondHomeSub();

    // Whether the screen at the end of `route` is in this build.
    static bool isAvailable(const HomeToolRoute& route);
    // "Storyboard/Identifier".
    static std::string screenName(const HomeToolRoute& route);
};

}  // namespace velta
