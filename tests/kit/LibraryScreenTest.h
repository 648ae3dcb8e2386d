#pragma once
// Editor screens on a window of the virtual clock, over a real temporary
// photo library (Pictures/ and Videos/ of the test's folder) with access
// granted, and a navigation stack whose root is a plain screen. The app
// delegate, the database and the document folders are fresh.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "platform/photos/Asset.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TestDriver.h"
#include "platform/ui/ViewController.h"
#include "tests/support/AppTest.h"

namespace velta::kittest {

// A fresh app on the test's container: the device, the settings, the app
// delegate, the database and the document folders.
void freshApp();

class StackRootScreen : public ui::ViewController {
public:
    const char* className() const override { return "RootScreen"; }
};

class LibraryScreenTest : public testsupport::AppTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The library's item for `file`; a failure when it is not listed.
    photos::AssetPtr assetFor(const std::filesystem::path& file);

    // Pumps the loop (background answers come back) until `done` holds.
    bool waitUntil(const std::function<bool()>& done, double seconds = 60);
    // Lets `seconds` of virtual time pass in tenths, running what falls due
    // and giving background work its time.
    void pass(double seconds);

    std::filesystem::path pictures() const { return tempDir_.path() / "Pictures"; }
    std::filesystem::path videos() const { return tempDir_.path() / "Videos"; }

    std::unique_ptr<ui::TestDriver> driver_;
    std::shared_ptr<StackRootScreen> root_;
    std::shared_ptr<ui::NavigationController> nav_;
};

}  // namespace velta::kittest
