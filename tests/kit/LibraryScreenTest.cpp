/*
 * Gives each screen test a clean app, a temporary photo library and a window on a virtual clock.
 * SetUp resets the shared state through freshApp before it builds the screens, and TearDown lets
 * background work finish before it takes them down. In between, a test moves time with pass, which
 * alternates short runs of the real loop with steps of the driver's clock, and waitUntil repeats
 * such steps until a condition holds. The folders made in SetUp are the ones assetFor searches.
 */
#include "tests/kit/LibraryScreenTest.h"

#include "app/AppDelegate.h"
#include "app/DocumentFolders.h"
#include "model/DBController.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/photos/Authorization.h"
#include "platform/photos/PhotoLibrary.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/Toast.h"

namespace velta::kittest {

namespace fs = std::filesystem;

void freshApp() {
    foundation::Device::reset();
    foundation::UserDefaults::resetStandard();
    AppDelegate::resetShared();
    DBController::initWithDatabase();
    DocumentFolders::appDocumentDirectoryManagement();
}

void LibraryScreenTest::SetUp() {
    AppTest::SetUp();
    freshApp();
    fs::create_directories(pictures());
    fs::create_directories(videos());
    photos::PhotoLibrary::setSharedFolders(photos::LibraryFolders{pictures(), videos()});
    ASSERT_TRUE(photos::Authorization::setStatus(photos::AuthorizationStatus::Authorized));
    driver_ = std::make_unique<ui::TestDriver>();
    root_ = std::make_shared<StackRootScreen>();
    nav_ = std::make_shared<ui::NavigationController>(root_);
    driver_->show(nav_);
    AppDelegate::shared()->tabBarController = nav_;
}

void LibraryScreenTest::TearDown() {
    foundation::waitForBackgroundIdle();
    // The condition is never true, so the loop runs for its whole time limit and answers from the
    // finished background work arrive while the screens still exist.
    loop().runUntil([] { return false; }, 0.05);
    ui::Toast::dismiss();
    ui::ProgressHUD::dismiss();
    driver_.reset();
    nav_.reset();
    root_.reset();
    photos::PhotoLibrary::setSharedFolders(std::nullopt);
    AppDelegate::resetShared();
    foundation::UserDefaults::resetStandard();
    AppTest::TearDown();
}

photos::AssetPtr LibraryScreenTest::assetFor(const fs::path& file) {
    std::error_code ec;
    // Both sides are made canonical, so a link or a dot segment in either path does not hide a
    // match; the error code form keeps a failing path from throwing.
    auto wanted = fs::weakly_canonical(file, ec);
    for (const auto& asset : photos::PhotoLibrary::shared()->fetchAssets())
        if (fs::weakly_canonical(asset->filePath, ec) == wanted) return asset;
    ADD_FAILURE() << file << " is not in the library";
    return nullptr;
}

bool LibraryScreenTest::waitUntil(const std::function<bool()>& done, double seconds) {
    return stepUntil(done, [this] { pass(0.1); }, seconds);
}

void LibraryScreenTest::pass(double seconds) {
    // The small threshold absorbs rounding: taking 0.1 from 1.0 ten times leaves about 1e-16,
    // which must not cost an eleventh step. A pass of 0.25 advances by 0.1, 0.1 and 0.05.
    for (double left = seconds; left > 1e-9; left -= 0.1) {
        loop().runUntil([] { return false; }, 0.01);
        // Background work (decoding, writing) runs in real time: while it
        // runs, each tenth on the clock waits up to a twentieth of a second
        // more for it, so limits on the clock hold on a busy machine too.
        if (foundation::backgroundBusy()) loop().runUntil([] { return !foundation::backgroundBusy(); }, 0.05);
        driver_->advance(std::min(0.1, left));
    }
    driver_->settle();
}

}  // namespace velta::kittest
