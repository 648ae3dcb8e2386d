#pragma once
// The slideshow screens on a window of the virtual clock, over a real
// temporary photo library of plain-coloured JPEG photos, with a navigation
// stack whose root is a plain screen.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editors/slideshow/ImageOrderViewController.h"
#include "editors/slideshow/SlideShowViewController.h"
#include "platform/graphics/Color.h"
#include "platform/photos/Asset.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TestDriver.h"
#include "tests/support/AppTest.h"

namespace velta::slideshowtest {

namespace fs = std::filesystem;

class RootScreen : public ui::ViewController {
public:
    const char* className() const override { return "RootScreen"; }
};

class SlideshowTest : public testsupport::AppTest {
protected:
    void SetUp() override;
    void TearDown() override;

    photos::AssetPtr addPhoto(const std::string& name, int w, int h, graphics::Color color);
    // Red, green and blue photos, in that order.
    std::vector<photos::AssetPtr> threeColours();

    std::shared_ptr<ImageOrderViewController> openOrder(const std::vector<photos::AssetPtr>& photos);
    // The editor pushed straight, with its slides prepared.
    std::shared_ptr<SlideShowViewController> openEditor(const std::vector<photos::AssetPtr>& photos, bool fit,
                                                        uint64_t format);

    bool waitUntil(const std::function<bool()>& done, double seconds = 60);
    void pass(double seconds);

    fs::path pictures() const { return tempDir_.path() / "Pictures"; }
    fs::path movie() const;

    std::unique_ptr<ui::TestDriver> driver_;
    std::shared_ptr<RootScreen> root_;
    std::shared_ptr<ui::NavigationController> nav_;
};

// ffprobe: "codec_name,codec_type" of every stream, one per line.
std::string probeStreams(const fs::path& path);

}  // namespace velta::slideshowtest
