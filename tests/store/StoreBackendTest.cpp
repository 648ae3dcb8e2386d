// The store list against the real local back end (devtools/velta-backend):
// the pack lists come from its answers and the packs from its content
// folder, installed by the one installer into the test's container.

#include <set>

#include "platform/graphics/FontRegistry.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/Toast.h"
#include "tests/store/StoreScreenTest.h"
#include "tests/support/BackendProcess.h"
#include "tests/support/HostileZips.h"

namespace velta::storetest {
namespace {

class StoreBackendTest : public StoreScreenTest {
protected:
    void useBackend(const testsupport::BackendProcess& backend) {
        foundation::Settings::setForTesting(foundation::Json{{"backEnd", backend.origin()}});
    }
    // Opens the list of a kind whose list is empty: it fetches the list and
    // shows it once the back end answered.
    std::shared_ptr<StoreListViewController> openFetched(int64_t kind) {
        auto list = showList(makeSection(kind, "Store"));
        EXPECT_TRUE(loop().runUntil([&] { return list->tblView->numberOfRows(0) > 0; }, 20));
        driver_->settle();
        return list;
    }
    int rowNamed(StoreListViewController& list, const std::string& displayName) {
        for (int row = 0; row < list.tblView->numberOfRows(0); ++row) {
            const auto& pack = list.arrayData[row];
            if (pack && pack->strDisplayName == displayName) return row;
        }
        ADD_FAILURE() << "no row " << displayName;
        return -1;
    }
    // Taps the row's "GET" and waits for the install to end.
    void getAndWait(StoreListViewController& list, int row) {
        ASSERT_EQ(rowLook(list, row), "GET");
        auto cell = cellAt(list, row);
        if (!cell) {
            list.tblView->scrollToItem({0, row}, ui::ScrollPositionCenteredVertically, false);
            cell = cellAt(list, row);
        }
        ASSERT_NE(cell, nullptr);
        driver_->tap(cell->btnDownload);
        ASSERT_TRUE(PackInstaller::shared().waitUntilIdle(60));
        driver_->settle();
    }
    // Everything in the container outside Documents/STICKER (the catalogue
    // and the defaults, which installs may change, left out).
    std::set<std::string> filesOutsideStickers() {
        std::set<std::string> out;
        for (const auto& f : files())
            if (f.rfind("Documents/STICKER/", 0) != 0 && f.find("Library/Caches") == std::string::npos) out.insert(f);
        return out;
    }
};

TEST_F(StoreBackendTest, StickerPackFromTheBackEndInstallsOnceAndShowsOpen) {
    testsupport::BackendProcess backend;
    useBackend(backend);
    auto list = openFetched(1);
    EXPECT_FALSE(ui::ProgressHUD::isVisible());
    int row = rowNamed(*list, "Party Time");
    ASSERT_GE(row, 0);
    getAndWait(*list, row);

    auto stickers = documents() / "STICKER";
    EXPECT_TRUE(fs::is_regular_file(stickers / "PARTY TIME.zip"));
    EXPECT_TRUE(fs::is_regular_file(stickers / "PARTY TIME" / "PARTY TIME.png"));
    EXPECT_TRUE(fs::is_regular_file(stickers / "PARTY TIME" / "Thumb" / "1.png"));
    EXPECT_EQ(count(DBController::getCategoryStickers(), "PARTY TIME"), 1u);
    EXPECT_EQ(rowLook(*list, row), "OPEN");
    EXPECT_FLOAT_EQ(list->arrayData[row]->progress, 1);
}

TEST_F(StoreBackendTest, FontPackFromTheBackEndRegistersAndListsItsFonts) {
    testsupport::BackendProcess backend;
    useBackend(backend);
    auto list = openFetched(4);
    int row = rowNamed(*list, "Rounded");
    ASSERT_GE(row, 0);
    getAndWait(*list, row);

    EXPECT_EQ(rowLook(*list, row), "OPEN");
    EXPECT_EQ(count(DBController::getCategoryFonts(), "ROUNDED"), 1u);
    std::set<std::string> names;
    for (auto& r : DBController::getCategoryFullFonts())
        if (r["fontPack"] == "ROUNDED") names.insert(r["name"]);
    EXPECT_EQ(names, (std::set<std::string>{"Comfortaa-Regular", "Comfortaa-Bold"}));
    for (const auto& name : names) EXPECT_TRUE(graphics::FontRegistry::shared().contains(name)) << name;
}

// Packs a hostile back end serves: each fails, writes nothing outside the
// sticker folder, leaves no folder, zip or row of its own, and says so.
TEST_F(StoreBackendTest, HostilePacksInstallNothingAndSayFailToDownload) {
    using testsupport::HostileZip;
    const std::pair<HostileZip, const char*> cases[] = {
        {HostileZip::WrongTopFolder, "WRONG TOP"},
        {HostileZip::ParentEntry, "ESCAPE"},
        {HostileZip::Truncated, "CUT SHORT"},
        {HostileZip::Bomb, "BOMB"},
    };
    testsupport::TempDir content;
    int id = 900;
    for (const auto& [kind, name] : cases) {
        auto zip = content.path() / (std::string(name) + ".zip");
        testsupport::HostileZips::write(kind, name, zip);
        testsupport::BackendProcess::addPack(content.path(), "stickers",
                                             {{"id", std::to_string(++id)}, {"categoryName", name},
                                              {"displayName", name}, {"isColor", "1"}, {"isGIF", "0"}},
                                             zip);
    }
    testsupport::BackendProcess backend({.content = content.path()});
    useBackend(backend);
    auto list = openFetched(1);
    auto before = filesOutsideStickers();

    for (const auto& [kind, name] : cases) {
        SCOPED_TRACE(name);
        ui::Toast::dismiss();
        driver_->advance(1);
        int row = rowNamed(*list, name);
        ASSERT_GE(row, 0);
        getAndWait(*list, row);
        EXPECT_EQ(rowLook(*list, row), "GET");
        EXPECT_FLOAT_EQ(list->arrayData[row]->progress, 0);
        EXPECT_TRUE(ui::Toast::isVisible());
        EXPECT_EQ(ui::Toast::text(), "Fail to download.");
        EXPECT_EQ(count(DBController::getCategoryStickers(), name), 0u);
        EXPECT_FALSE(fs::exists(documents() / "STICKER" / name));
        EXPECT_FALSE(fs::exists(documents() / "STICKER" / (std::string(name) + ".zip")));
        EXPECT_EQ(filesOutsideStickers(), before);
    }
    EXPECT_FALSE(fs::exists(documents() / "escaped.txt"));
    EXPECT_FALSE(fs::exists(fs::path(documents()).parent_path() / "escaped.txt"));
}

}  // namespace
}  // namespace velta::storetest
