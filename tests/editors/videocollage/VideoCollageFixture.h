#pragma once
// The video collage over a real temporary photo library of JPEG pictures
// and H.264 movies (see LibraryScreenTest) and the shipped layout catalogue.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editors/videocollage/VideoCollageViewController.h"
#include "platform/graphics/Color.h"
#include "platform/photos/Asset.h"
#include "tests/kit/LibraryScreenTest.h"

namespace velta::videocollagetest {

namespace fs = std::filesystem;

class VideoCollageTest : public kittest::LibraryScreenTest {
protected:
    // A picture in the library, fetched back as its item.
    photos::AssetPtr addPhoto(const std::string& name, int w, int h, graphics::Color color = graphics::Color::rgba(1, 0, 0));
    // A movie of `frames` frames at 30 a second, each a shade lighter.
    photos::AssetPtr addMovie(const std::string& name, int w, int h, int frames);

    // The screen from the factory with the picks and the layout, pushed and loaded.
    std::shared_ptr<VideoCollageViewController> open(const std::vector<photos::AssetPtr>& picks,
                                                     const std::vector<std::string>& frames);
    std::shared_ptr<VideoCollageViewController> openDraft(const std::shared_ptr<Draft>& draft);
    std::shared_ptr<VideoCollageViewController> push(const std::shared_ptr<ui::ViewController>& screen);
};

}  // namespace velta::videocollagetest
