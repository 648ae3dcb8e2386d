/*
 * Builds the tables that turn a tool tile into a picker setup and a final screen. Three small
 * builders start a route for a photo picker, for a screen without a picker or for a video picker,
 * and a change function then adjusts the fields in which an entry differs. The tables are
 * function-local statics, filled on the first call and handed out by const reference. One video
 * table is derived from the other by position, and the home screen maps its buttons and tiles
 * straight onto table positions, so the order of entries matters as much as their content.
 */
#include "home/HomeToolRoute.h"

#include "platform/ui/ScreenFactory.h"

namespace velta {

namespace {

using T = ToolTakes;
using F = ToolFetch;

// Batch editing takes at most as many photos as its own add tile allows.
constexpr uint64_t kBatchPhotoLimit = 12;

// Channels run from 0 to 1 and no alpha is passed, so Color::rgba falls back to its own default
// for it. For example 0.51, 0.22, 0.93 is about 130, 56, 237 in bytes.
graphics::Color rgb(double r, double g, double b) { return graphics::Color::rgba(r, g, b); }

// Starts a route with a picker: mediaType 1 makes hasPicker() true. The photo limits stay 0, both
// flags stay false and the colour stays black until a caller changes them through with(). On the
// home screen the title also ends up in the logged event name, and the key names both the stored
// flag and the sheet's picture, so neither is mere display text.
HomeToolRoute photo(std::string tile, std::string title, std::string image, std::string key, std::string purpose,
                    F fetch, T takes, std::string storyboard, std::string identifier) {
    HomeToolRoute r;
    r.tile = std::move(tile);
    r.title = std::move(title);
    r.image = std::move(image);
    r.sheetKey = std::move(key);
    r.mediaType = 1;
    r.purpose = std::move(purpose);
    r.fetch = fetch;
    r.takes = takes;
    r.storyboard = std::move(storyboard);
    r.identifier = std::move(identifier);
    return r;
}

// Starts a route that goes straight to its screen: mediaType keeps its default of -1, so
// hasPicker() is false. Callers that do need a picker, such as videoEditor(), set mediaType
// afterwards.
HomeToolRoute screen(std::string tile, std::string title, std::string image, std::string key,
                     std::string storyboard, std::string identifier, T takes = T::Nothing) {
    HomeToolRoute r;
    r.tile = std::move(tile);
    r.title = std::move(title);
    r.image = std::move(image);
    r.sheetKey = std::move(key);
    r.takes = takes;
    r.storyboard = std::move(storyboard);
    r.identifier = std::move(identifier);
    return r;
}

// Derives the destination from the tile's text, so renaming a tile here also changes the screen it
// opens. "Crop" gives VideoTool, "Video" and CropVideoViewController; "Trim" and "Speed" give
// Video, "Tools" and their own controllers. Any other text, in practice "Add Music", falls through
// to the music screen.
HomeToolRoute video(std::string tile, std::string title, std::string image, std::string key) {
    HomeToolRoute r;
    // Copied, not moved, because the purpose and the comparisons below still read tile.
    r.tile = tile;
    r.title = std::move(title);
    r.image = std::move(image);
    r.sheetKey = std::move(key);
    r.mediaType = 2;
    r.purpose = tile;
    r.isForEdit = true;
    r.takes = tile == "Crop" ? T::VideoTool : T::Video;
    r.storyboard = tile == "Crop" ? "Video" : "Tools";
    r.identifier = tile == "Trim"   ? "TrimVideoToolViewController"
                   : tile == "Crop" ? "CropVideoViewController"
                   : tile == "Speed" ? "SpeedVideoToolViewController"
                                     : "AddMusicToVideoToolViewController";
    return r;
}

// Takes the route by value, lets the function edit that copy and returns it. This lets a table
// entry be adjusted inside the initializer list, where separate statements are not possible.
HomeToolRoute with(HomeToolRoute r, auto&& change) {
    change(r);
    return r;
}

}  // namespace

// The position of an entry is the item index the home screen gets back from a tap. That screen
// also looks at takes: the SquareFit and FreeCollage entries change its edit flag before they run.
// Entries with an empty key start at once, the others first show their one-time sheet.
const std::vector<HomeToolRoute>& HomeToolRoutes::morePhotoTools() {
    static const std::vector<HomeToolRoute> list = {
        screen("Camera", "Camera", "nhCamera", "", "Camera", "NewCameraViewController"),
        with(photo("Square Fit", "Square Fit", "nhEdit Crop", "", "SquareFIT", F::ScreenSize, T::SquareFit, "Image",
                   "ImageEditorViewController"),
             [](HomeToolRoute& r) {
                 // Replaces the 1 set by photo(). hasPicker() tests for zero or more, so a media
                 // type of 0 still presents a picker.
                 r.mediaType = 0;
                 r.maximum = 1;
                 r.isDraftAvailable = true;
             }),
        with(photo("Freestyle", "Freestyle", "nhFreestyle", "", "FreeCollage", F::ScreenSize, T::FreeCollage,
                   "FreeCollage", "FreeCollageViewController"),
             [](HomeToolRoute& r) {
                 // The accepted range is one to nine pictures, and they are handed on as
                 // FreeCollage, not as Photos.
                 r.minimum = 1;
                 r.maximum = 9;
                 r.isForEdit = true;
             }),
        photo("Bg Remove", "Bg Remove", "nhBgErase", "", "BgRemove", F::Maximum, T::BackgroundRemoval, "Image",
              "ImageEditorViewController"),
        with(photo("Slide Show", "Slide Show", "nhSlideShow", "", "", F::ScreenSize, T::Photos, "Slideshow",
                   "ImageOrderViewController"),
             [](HomeToolRoute& r) { r.minimum = 2; }),
        photo("Grids Tool",
              "Split your image into multiple grids (3,6,9) and upload multiple zoomed in images to your Instagram "
              "Profile",
              "nhGridsTool", "HomeInstruction9Cut", "ImageCut", F::Maximum, T::Picture, "Tools",
              "ImageCutViewController"),
        photo("Re touch",
              "Tone your skin, get rid of temporary unwanted facial blemishes and fix eyes, teeth, height or smile",
              "nhRetouch", "HomeInstructionBeauty", "Beauty", F::Side1024, T::SeparatePicture, "Image",
              "BeautyViewController"),
        photo("Mirror", "Vertical and Horizontal Image Mirroring to create a reflective illusion for your images",
              "nhMirror", "HomeInstructionMirror", "Mirror", F::ScreenSize, T::SeparatePicture, "Image",
              "MirrorEffectViewController"),
        with(photo("Cutout Tool",
                   "Manually cut out parts of your image that you can convert to stickers and use in your background",
                   "nhCutout", "HomeInstructionCutout", "Clip", F::Side1024, T::Picture, "Image",
                   "StickerCreatorViewController"),
             [](HomeToolRoute& r) { r.isForEdit = true; }),
        with(photo("MultiEdit",
                   "Resize or Apply Filters to multiple images in the same process to save time and achieve "
                   "consistency",
                   "nhMultiEdit", "HomeInstructionMultiEdit", "MultiEdit", F::ScreenSize, T::Photos, "Tools",
                   "MultiCutViewController"),
             [](HomeToolRoute& r) {
                 // The same range is set for MultiEdit in sheetPhotoTools(). Both read
                 // kBatchPhotoLimit, so the two tiles cannot drift apart at the upper end.
                 r.minimum = 1;
                 r.maximum = kBatchPhotoLimit;
                 r.isForEdit = true;
             }),
        screen("Scheduler",
               "Automate the posting schedule of your images across your social media platforms / Instagram",
               "nhScheduler", "HomeInstructionPostScheduler", "Tools", "InstagramSchedularViewController"),
        screen("Pattern", "Use or create new stickers and use this tool to make your own unique background pattern",
               "nhPattern", "HomeInstructionBackPattern", "Tools", "CustomBgViewController"),
    };
    return list;
}

// sheetVideoTools() picks its tiles from this list by index, pairing them with pictures and
// colours. Reordering, inserting or removing an entry here means changing those arrays as well.
const std::vector<HomeToolRoute>& HomeToolRoutes::moreVideoTools() {
    static const std::vector<HomeToolRoute> list = {
        video("Trim", "Increase or Shorten the length of your videos. Blend multiple videos with transition effects.",
              "nhTrim", "HomeInstructionTrim"),
        video("Crop", "Resize your video using this cropping tool to remove unwanted bits or to resize video.",
              "nhCrop", "HomeInstructionCrop"),
        video("Speed", "Change any video to slo-mo or a timelapse by changing the speed of your video using this tool.",
              "nhSpeed", "HomeInstructionSpeed"),
        video("Add Music", "Use our library of background music and add them to your video", "nhAdd Music",
              "HomeInstructionAddMusic"),
    };
    return list;
}

const std::vector<HomeToolRoute>& HomeToolRoutes::sheetPhotoTools() {
    auto single = [](std::string tile, std::string image, graphics::Color color, std::string purpose, F fetch,
                     T takes, std::string storyboard, std::string identifier) {
        // The sheet uses one text as both label and title, which is why tile is passed twice and
        // not moved. The empty key means these tiles have no one-time sheet, unlike their
        // counterparts in morePhotoTools().
        auto r = photo(tile, tile, std::move(image), "", std::move(purpose), fetch, takes, std::move(storyboard),
                       std::move(identifier));
        // Set for each tile made by this helper. The Pattern and Scheduler entries below come from
        // screen() and keep the flag false.
        r.isForEdit = true;
        r.color = color;
        return r;
    };
    static const std::vector<HomeToolRoute> list = {
        single("Grid", "9Cut", rgb(0.96, 0.38, 0.35), "ImageCut", F::Maximum, T::Picture, "Tools",
               "ImageCutViewController"),
        single("Retouch", "Beauty", rgb(1.0, 0.68, 0.02), "Beauty", F::Side1024, T::SeparatePicture, "Image",
               "BeautyViewController"),
        single("Mirror", "Mirror", rgb(0.51, 0.22, 0.93), "Mirror", F::ScreenSize, T::SeparatePicture, "Image",
               "MirrorEffectViewController"),
        with(single("MultiEdit", "MultiEdit", rgb(1.0, 0.0, 0.43), "MultiEdit", F::ScreenSize, T::Photos, "Tools",
                    "MultiCutViewController"),
             [](HomeToolRoute& r) {
                 // Applied on top of what single() has already set, so the edit flag and the
                 // colour survive.
                 r.minimum = 1;
                 r.maximum = kBatchPhotoLimit;
             }),
        single("Cutout", "CutBold", rgb(0.23, 0.53, 1.0), "Clip", F::Side1024, T::Picture, "Image",
               "StickerCreatorViewController"),
        with(screen("Pattern", "Pattern", "PatternHome", "", "Tools", "CustomBgViewController"),
             [](HomeToolRoute& r) { r.color = rgb(0.48, 0.37, 0.23); }),
        with(screen("Scheduler", "Scheduler", "Scheduler", "", "Tools", "InstagramSchedularViewController"),
             [](HomeToolRoute& r) { r.color = rgb(0.26, 0.74, 0.8); }),
    };
    return list;
}

const std::vector<HomeToolRoute>& HomeToolRoutes::sheetVideoTools() {
    // Filled by a lambda that runs once, on the first call. It calls moreVideoTools(), which
    // builds that table first if nobody has asked for it yet.
    static const std::vector<HomeToolRoute> list = [] {
        std::vector<HomeToolRoute> out;
        const char* images[] = {"Trim", "Crop", "VideoSpeed", "Music"};
        const graphics::Color colors[] = {rgb(1.0, 0.68, 0.02), rgb(0.98, 0.34, 0.03), rgb(0.23, 0.53, 1.0),
                                          rgb(0.26, 0.74, 0.8)};
        // Index i must mean the same tool in all three sources. For i = 2 the tile is "Speed", the
        // picture "VideoSpeed" and the colour the blue one. The bound is fixed at 4, so
        // moreVideoTools() must keep at least four entries.
        for (size_t i = 0; i < 4; ++i) {
            // Only the tile text is taken from the other table. Passing it to video() again
            // derives the same purpose and screen, while the long title and the sheet key are left
            // behind.
            auto r = video(moreVideoTools()[i].tile, moreVideoTools()[i].tile, images[i], "");
            r.color = colors[i];
            out.push_back(r);
        }
        return out;
    }();
    return list;
}

// The order is shared with the home screen, which casts a button's index to its Action value and
// takes the short button titles by the same index. A new entry belongs in all three places.
const std::vector<HomeToolRoute>& HomeToolRoutes::moreActions() {
    static const std::vector<HomeToolRoute> list = {
        screen("Sticker Camera", "Sticker Camera", "", "", "Camera", "NewCameraViewController", T::StickerCamera),
        screen("Layout", "Layout", "", "", "FreeCollage", "CollageImageSelectionViewController"),
        textOnPhoto(),
        videoEditor(false),
    };
    return list;
}

// Returned by value because the route depends on the flag: true ends on
// VideoLayoutSelectionViewController with VideoList, false on VideoEditorViewController with
// VideoEditorList. The home screen calls this at tap time to use its current flag.
HomeToolRoute HomeToolRoutes::videoEditor(bool isForEdit) {
    auto r = screen("Video Editor", "Video Editor", "", "", "Video",
                    isForEdit ? "VideoLayoutSelectionViewController" : "VideoEditorViewController",
                    isForEdit ? T::VideoList : T::VideoEditorList);
    // screen() left this at -1, which would mean no picker. With 2 set, the purpose and the limit
    // of ten below come into play.
    r.mediaType = 2;
    r.purpose = "VideoEditor";
    r.maximum = 10;
    r.isDraftAvailable = true;
    r.isForEdit = isForEdit;
    return r;
}

// Kept as a single static route so that it can be returned by reference; moreActions() lists it as
// its third entry.
const HomeToolRoute& HomeToolRoutes::textOnPhoto() {
    static const HomeToolRoute route = with(
        photo("Text On Photo", "Text On Photo", "", "", "TextOnPhoto", F::Side1024, T::Picture, "Tools",
              "PhotoTextViewController"),
        [](HomeToolRoute& r) { r.isForEdit = true; });
    return route;
}

const std::vector<HomeToolRoute>& HomeToolRoutes::secondHomeMain() {
    static const std::vector<HomeToolRoute> list = {
        with(photo("Edit Photo", "Edit Photo", "Ridud Uvudar", "", "ImageEditor", F::ScreenSize, T::PhotoEditor,
                   "Image", "ImageEditorViewController"),
             [](HomeToolRoute& r) {
                 r.isDraftAvailable = true;
                 r.color = rgb(0.51, 0.22, 0.93);
             }),
        with(screen("Edit Video", "Edit Video", "Video Editor", "", "Video", "VideoLayoutSelectionViewController",
                    T::VideoList),
             [](HomeToolRoute& r) {
                 // The picker settings here repeat those of videoEditor(), so a change to the
                 // purpose or to the limit of ten has to be made in both.
                 r.mediaType = 2;
                 r.purpose = "VideoEditor";
                 r.maximum = 10;
                 r.isDraftAvailable = true;
                 r.color = rgb(1.0, 0.0, 0.43);
             }),
        with(screen("Collage", "Collage", "SubCollage", "", "FreeCollage", "CollageImageSelectionViewController"),
             [](HomeToolRoute& r) { r.color = rgb(1.0, 0.68, 0.02); }),
    };
    return list;
}

const std::vector<HomeToolRoute>& HomeToolRoutes::secondHomeSub() {
    static const std::vector<HomeToolRoute> list = {
        with(screen("Selfie Cam", "Selfie Cam", "SubSelfie", "", "Camera", "NewCameraViewController"),
             [](HomeToolRoute& r) { r.color = rgb(0.98, 0.34, 0.03); }),
        with(photo("Background\nEraser", "Background\nEraser", "BgRemove", "", "BgRemove", F::Maximum,
                   T::BackgroundRemoval, "Image", "ImageEditorViewController"),
             [](HomeToolRoute& r) { r.color = rgb(0.23, 0.53, 1.0); }),
        with(photo("Slide Show", "Slide Show", "SubSlideShow", "", "", F::ScreenSize, T::Photos, "Slideshow",
                   "ImageOrderViewController"),
             [](HomeToolRoute& r) {
                 // A slide show needs two pictures at least; maximum keeps its default of 0.
                 r.minimum = 2;
                 r.color = rgb(0.26, 0.74, 0.8);
             }),
        with(screen("More", "More", "SubTools", "", "Extra", "QuickImageToolsViewController", T::ToolsSheet),
             [](HomeToolRoute& r) { r.color = rgb(0.96, 0.38, 0.35); }),
    };
    return list;
}

// Looks up the storyboard and identifier as a pair, so both strings must match the screen's
// registration exactly. Nothing is created by the check.
bool HomeToolRoutes::isAvailable(const HomeToolRoute& route) {
    return ui::ScreenFactory::isRegistered(route.storyboard, route.identifier);
}

// For the Camera tile this gives "Camera/NewCameraViewController".
std::string HomeToolRoutes::screenName(const HomeToolRoute& route) { return route.storyboard + "/" + route.identifier; }

}  // namespace velta
