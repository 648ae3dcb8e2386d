#pragma once
// Runs a tool tile of the home screens (HomeToolRoute): a tile whose
// screen is not in this build logs "Home: <screen> is not built yet" and
// does nothing else; a tile without a picker makes its screen at once; the
// others present the media picker configured for the tool and route its
// answer into the tool's screen.
//
// How a made screen reaches the navigation stack differs per owner (the
// more-tools screen dismisses the picker first, the second home pushes
// first, the tools sheet hands the screen to its delegate), so the owner
// passes a HandOver; it receives the picker (nullptr when none was shown)
// and the screen.
//
// A photo is fetched at the tool's size; an error or a degraded picture
// opens nothing and the picker stays. A video is turned into a file under
// "Processing.." (a slow-motion item is exported under a name that is not
// taken yet); when no file results, "Processing.." goes, "Error!" shows
// and the picker is dismissed: nothing stays up. Videos for the video
// editor or its layout chooser reach them through VideoEditorEntry; when
// that screen is not available its toast shows and the picker goes.
//
// Pictures for the free collage: the picker goes at once under
// "Processing.."; a moment later every picked photo is fetched, one after
// another, and the screen gets them all in pick order. When any of them
// gives no picture, "Processing.." goes, "Error!" shows and nothing opens.
// The sticker camera opens its sticker strip a second after it is pushed.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "home/BackgroundRemoval.h"
#include "home/HomeToolRoute.h"
#include "input/TavorinMediaPickerDelegate.h"

namespace ui {
class NavigationController;
class ViewController;
}  // namespace ui

namespace velta {

class HomeToolLauncher : public TavorinMediaPickerDelegate, public std::enable_shared_from_this<HomeToolLauncher> {
public:
    static constexpr const char* kProcessing = "Processing..";
    static constexpr const char* kError = "Error!";
    static constexpr double kStickerStripDelay = 1.0;  // camera on screen -> its sticker strip
    static constexpr double kGatherDelay = 0.1;        // picker going -> the pictures fetched
    static constexpr int kSquareRatioRow = 1;          // the video editor's 1:1 canvas
    using HandOver = std::function<void(const std::shared_ptr<ui::ViewController>& picker,
                                        const std::shared_ptr<ui::ViewController>& screen)>;
    using Navigation = std::function<ui::NavigationController*()>;

    static std::shared_ptr<HomeToolLauncher> create(Navigation navigation, HandOver handOver);

    // Runs `route`; false when its screen is not in this build (logged).
    bool launch(const HomeToolRoute& route);
    // The route of the picker on show, if any.
    const std::optional<HomeToolRoute>& current() const { return route_; }
    const std::shared_ptr<BackgroundRemoval>& backgroundRemoval() const { return removal_; }

    // Makes the screen at the end of `route` (nullptr when it is not built).
    static std::shared_ptr<ui::ViewController> makeScreen(const HomeToolRoute& route);

    // ---- Picker answers
    void imageSelectionDidFinishWithImage(const PickedMedia& media, const Picker& picker) override;
    void imageSelectionDidFinishWithImages(const std::vector<PickedMedia>& images, const Picker& picker) override;
    void imageSelectionDidFinishWithUIImage(const graphics::ImagePtr& image, const Picker& picker) override;
    void imageSelectionDidCancelByController(const Picker& picker) override;

private:
    HomeToolLauncher(Navigation navigation, HandOver handOver);
    bool presentPicker(const HomeToolRoute& route);
    void takePicture(const graphics::ImagePtr& picture, bool freePhoto, const Picker& picker);
    void takeVideo(const PickedMedia& media, const Picker& picker);
    void takeVideoList(const std::vector<PickedMedia>& list, const Picker& picker);
    void openVideoList(const std::vector<std::filesystem::path>& files, const Picker& picker);
    void failVideo(const Picker& picker);
    void gatherPictures(const std::vector<PickedMedia>& list, const Picker& picker);
    // The pictures that could be read; the names of the others go to `unreadable`.
    static std::vector<graphics::ImagePtr> fetchAll(const std::vector<photos::AssetPtr>& assets, ToolFetch size,
                                                    std::vector<std::string>& unreadable);
    void openPictures(const HomeToolRoute& route, const std::vector<graphics::ImagePtr>& pictures);
    static void openStickerStrip(const std::shared_ptr<ui::ViewController>& screen);

    Navigation navigation_;
    HandOver handOver_;
    std::optional<HomeToolRoute> route_;
    std::shared_ptr<BackgroundRemoval> removal_;
};

}  // namespace velta
