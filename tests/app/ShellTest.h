#pragma once
// The world the app shell's tests start from: a fresh container on the
// virtual clock (wall-clock dates follow it), a resources folder holding
// the catalogue database and whatever pack zips a test writes, a photo
// library over temporary folders, and a fresh app delegate, notification
// scheduler and event recorder.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "model/DBController.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/photos/Authorization.h"
#include "platform/photos/PhotoLibrary.h"
#include "platform/foundation/Settings.h"
#include "platform/graphics/PictureCatalogue.h"
#include "platform/system/Analytics.h"
#include "platform/system/EventRecorder.h"
#include "platform/system/FacebookClient.h"
#include "platform/system/NotificationScheduler.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TabBarItem.h"
#include "tests/platform/storage/ZipFixture.h"
#include "tests/support/AppTest.h"

namespace velta::shelltest {

namespace fs = std::filesystem;

// The moment the virtual clock's 0 stands for.
inline constexpr double kEpoch = 800000000;

class ShellTest : public testsupport::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        resources_ = tempDir_ / "resources";
        fs::create_directories(resources_);
        std::error_code ec;
        fs::copy_file(fs::path(VELTA_BINARY_DIR) / "resources" / DBController::kFileName,
                      resources_ / DBController::kFileName, ec);
        ASSERT_FALSE(ec) << "the build's catalogue database: " << ec.message();
        if (const char* old = std::getenv("VELTA_RESOURCES")) oldResources_ = old;
        // The process reads the bundle's pictures once, from the real bundle:
        // made here, before the resources folder changes, a screen drawing
        // pictures in this test leaves the catalogue right for later tests.
        graphics::PictureCatalogue::shared();
        setenv("VELTA_RESOURCES", resources_.c_str(), 1);

        photos::PhotoLibrary::setSharedFolders(photos::LibraryFolders{tempDir_ / "Pictures", tempDir_ / "Videos"});
        foundation::Date::setClockForTesting(
            [] { return foundation::Date{kEpoch + foundation::RunLoop::main().now()}; });
        foundation::UserDefaults::resetStandard();
        foundation::Device::reset();
        sys::NotificationScheduler::resetShared();
        sys::EventRecorder::shared().clear();
        sys::Analytics::reset();
        sys::FacebookClient::shared().reset();
        AppDelegate::resetShared();
    }

    void TearDown() override {
        AppDelegate::resetShared();
        photos::Authorization::setPrompter(nullptr);
        foundation::setLogSink(nullptr);
        foundation::Settings::setForTesting(nullptr);
        ui::Slider::appearance() = {};
        ui::TabBarItem::appearance() = {};
        ui::ProgressHUD::setDefaultStyle(ui::OverlayStyle::Dark);
        AppTest::TearDown();
        sys::NotificationScheduler::resetShared();
        photos::PhotoLibrary::setSharedFolders(std::nullopt);
        foundation::Date::setClockForTesting(nullptr);
        foundation::Device::reset();
        if (oldResources_) setenv("VELTA_RESOURCES", oldResources_->c_str(), 1);
        else unsetenv("VELTA_RESOURCES");
    }

    fs::path documents() const { return foundation::Container::current().documents(); }
    foundation::UserDefaults& defaults() { return foundation::UserDefaults::standard(); }

    // A bundle zip `<name>.zip` holding the folder <name> with a cover, one
    // thumbnail and one full picture (a store pack's layout).
    void writePackZip(const std::string& name) {
        ASSERT_TRUE(ziptest::writeZip(resources_ / (name + ".zip"), {{name + "/", ""},
                                                                    {name + "/" + name + ".png", "cover"},
                                                                    {name + "/Thumb/", ""},
                                                                    {name + "/Thumb/1.png", "thumb"},
                                                                    {name + "/Main/", ""},
                                                                    {name + "/Main/1.png", "main"}}));
    }
    void writeAllPackZips() {
        for (const char* name : {"BASIC", "COLOR", "BRIGHT", "SELFIE FUN", "EMOJI", "POP ART", "FREE"})
            writePackZip(name);
    }

    // Records every log line from now on.
    std::vector<std::string>& captureLog() {
        foundation::setLogSink([this](std::string_view line) { log_.emplace_back(line); });
        return log_;
    }

    fs::path resources_;
    std::optional<std::string> oldResources_;
    std::vector<std::string> log_;
};

inline void touch(const fs::path& file, const std::string& bytes = "x") {
    fs::create_directories(file.parent_path());
    std::FILE* f = std::fopen(file.c_str(), "wb");
    ASSERT_NE(f, nullptr) << file;
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

}  // namespace velta::shelltest
