// The store home and content management as a person reaches them in the
// real program, against the real local back end: home, "Store", a banner
// pack's sheet, "See All" of the filters, an install there that every store
// screen then shows, and its removal from the settings' "Store Management".

#include "model/DBController.h"
#include "platform/foundation/Container.h"
#include "platform/graphics/ImageCodec.h"
#include "tests/devtools/WalkFixture.h"
#include "tests/support/BackendProcess.h"

namespace {

namespace fs = std::filesystem;
using StoreHomeWalkTest = walktest::WalkFixture;

TEST_F(StoreHomeWalkTest, HomeStoreInstallsAFilterPackThatStoreManagementRemoves) {
    testsupport::BackendProcess backend;
    auto installedShot = dir_ / "shots" / "store-home.png";
    auto removedShot = dir_ / "shots" / "store-management.png";
    std::string script = walktest::kStartUp +
                         "tap \"Store\"\n"
                         "wait-for Store/StoreViewController\n"
                         "wait 4\n"
                         "expect \"Stickers\" \"Filters\"\n"
                         // The banner's sticker pack opens its sheet, offering it.
                         "tap \"Party Time\"\n"
                         "wait-for Store/StoreDetailViewController\n"
                         "wait 2\n"
                         "expect \"FREE\"\n"
                         "tap \"Close\"\n"
                         "wait 2\n"
                         // "See All" opens the filters' list; its GET installs the pack.
                         "tap \"See All Filters\"\n"
                         "wait-for Store/StoreListViewController\n"
                         "wait 3\n"
                         "tap \"GET\"\n"
                         "wait 8\n"
                         "expect \"OPEN\"\n"
                         "tap \"\u2039\"\n"
                         "wait 2\n"
                         // Back on the store home, the pack's sheet shows it installed.
                         "tap \"Film Looks\"\n"
                         "wait-for Store/StoreDetailViewController\n"
                         "wait 2\n"
                         "expect-absent \"FREE\"\n"
                         "screenshot " + installedShot.string() + "\n"
                         "tap \"Close\"\n"
                         "wait 2\n"
                         "tap \"\u2039\"\n"
                         "wait 2\n"
                         "tap \"Settings\"\n"
                         "wait-for Settings/SettingsViewController\n"
                         "wait 1\n"
                         "tap \"Store Management\"\n"
                         "wait-for Settings/ContentmanagementViewController\n"
                         "wait 1\n"
                         "expect \"Film Looks\"\n"
                         "tap \"Delete FILM LOOKS\"\n"
                         "wait 1\n"
                         "tap \"Delete\"\n"
                         "wait 2\n"
                         "expect-absent \"Film Looks\"\n"
                         "screenshot " + removedShot.string() + "\n";
    const std::string settings = foundation::Json{
        {"backEnd", backend.origin()},
        {"device", {{"screenWidth", 390}, {"screenHeight", 1180}, {"scale", 2}}}}.dump();
    auto run = walk({}, script, settings);
    ASSERT_EQ(run.status, 0) << run.errors;

    auto filters = lastContainer() / "Documents" / "FILTER";
    EXPECT_FALSE(fs::exists(filters / "FILM LOOKS"));
    EXPECT_FALSE(fs::exists(filters / "FILM LOOKS.zip"));
    ASSERT_TRUE(foundation::Container::configure(lastContainer()));
    auto names = velta::DBController::getCategoryFilter();
    EXPECT_EQ(std::count(names.begin(), names.end(), "FILM LOOKS"), 0);
    for (const auto& shot : {installedShot, removedShot}) {
        auto picture = graphics::ImageCodec::decodeFile(shot);
        EXPECT_TRUE(picture) << picture.error;
    }
}

}  // namespace
