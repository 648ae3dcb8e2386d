// The store as a person reaches it in the real program: from the home
// screen's "Store" entry, against the real local back end.

#include <set>

#include "model/DBController.h"
#include "platform/foundation/Container.h"
#include "platform/graphics/ImageCodec.h"
#include "tests/devtools/WalkFixture.h"
#include "tests/support/BackendProcess.h"

namespace {

using StoreWalkTest = walktest::WalkFixture;

// Home, "Store", the store home's "See All" of the stickers, the sticker
// list fetched from the back end, a search for
// the pack, then the pack installed the way `steps` take: the pack lands in
// Documents/STICKER with one catalogue row.
TEST_F(StoreWalkTest, HomeStoreInstallsAStickerPackFromTheBackEnd) {
    struct Case {
        const char* name;
        const char* steps;
    };
    const Case cases[] = {
        {"the list's GET", "tap \"GET\"\nwait 6\ntap \"OPEN\"\n"},
        // The row opens the pack's sheet, whose "FREE" installs it.
        {"the pack's sheet", "tap \"Party Time\"\nwait-for Store/StoreDetailViewController\nwait 2\n"
                             "tap \"FREE\"\nwait 6\n"},
    };
    testsupport::BackendProcess backend;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto shot = dir_ / "shots" / "store.png";
        std::string script = walktest::kStartUp +
                             "tap \"Store\"\n"
                             "wait-for Store/StoreViewController\n"
                             "wait 3\n"
                             "tap \"See All Stickers\"\n"
                             "wait-for Store/StoreListViewController\n"
                             "wait 3\n"
                             "tap \"Search\"\n"
                             "type \"party\"\n" + c.steps +
                             "wait 1\n"
                             "screenshot " + shot.string() + "\n";
        auto run = walk({}, script, foundation::Json{{"backEnd", backend.origin()}}.dump());
        ASSERT_EQ(run.status, 0) << run.errors;

        auto documents = lastContainer() / "Documents";
        EXPECT_TRUE(std::filesystem::is_regular_file(documents / "STICKER" / "PARTY TIME.zip"));
        EXPECT_TRUE(std::filesystem::is_regular_file(documents / "STICKER" / "PARTY TIME" / "Thumb" / "1.png"));
        ASSERT_TRUE(foundation::Container::configure(lastContainer()));
        auto names = velta::DBController::getCategoryStickers();
        EXPECT_EQ(std::count(names.begin(), names.end(), "PARTY TIME"), 1);
        auto picture = graphics::ImageCodec::decodeFile(shot);
        EXPECT_TRUE(picture) << picture.error;
    }
}

}  // namespace
