#pragma once
// The video collage on a window of the virtual clock, over a real
// temporary photo library (JPEG pictures and H.264 movies) and the shipped
// layout catalogue, with a navigation stack whose root is a plain screen.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editors/videocollage/VideoCollageViewController.h"
#include "platform/graphics/Color.h"
#include "platform/photos/Asset.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TestDriver.h"
#include "tests/support/AppTest.h"

namespace velta::videocollagetest {

namespace fs = std::filesystem;

class RootScreen : public ui::ViewController {
public:
    const char* className() const override { return "RootScreen"; }
};

class VideoCollageTest : public testsupport::AppTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A picture in the library, fetched back as its item.
    photos::AssetPtr addPhoto(const std::string& name, int w, int h, graphics::Color color = graphics::Color::rgba(1, 0, 0));
    // A movie of `frames` frames at 30 a second, each a shade lighter.
    photos::AssetPtr addMovie(const std::string& name, int w, int h, int frames);
    photos::AssetPtr assetFor(const fs::path& file);

    // The screen from the factory with the picks and the layout, pushed and loaded.
    std::shared_ptr<VideoCollageViewController> open(const std::vector<photos::AssetPtr>& picks,
                                                     const std::vector<std::string>& frames);
    std::shared_ptr<VideoCollageViewController> openDraft(const std::shared_ptr<Draft>& draft);
    std::shared_ptr<VideoCollageViewController> push(const std::shared_ptr<ui::ViewController>& screen);

    // Pumps the loop (background answers come back) until `done` holds.
    bool waitUntil(const std::function<bool()>& done, double seconds = 60);
    void pass(double seconds);

    fs::path pictures() const { return tempDir_.path() / "Pictures"; }
    fs::path videos() const { return tempDir_.path() / "Videos"; }

    std::unique_ptr<ui::TestDriver> driver_;
    std::shared_ptr<RootScreen> root_;
    std::shared_ptr<ui::NavigationController> nav_;
};

}  // namespace velta::videocollagetest
