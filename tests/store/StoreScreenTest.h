#pragma once
// The world of the store screens' tests: the store's world (container,
// catalogue, a local server for pack zips) with a window driven by the ui
// test driver, and helpers that make pack records, sections and folders.

#include <memory>
#include <string>

#include "kit/StoreItem.h"
#include "model/StickerClass.h"
#include "platform/graphics/PictureCatalogue.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenFactory.h"
#include "platform/ui/TestDriver.h"
#include "store/StoreListTableViewCell.h"
#include "store/StoreListViewController.h"
#include "tests/store/StoreTest.h"

namespace velta::storetest {

inline std::shared_ptr<StickerClass> makePack(const std::string& name, uint64_t kind, float progress = 0,
                                              const std::string& displayName = "") {
    auto pack = std::make_shared<StickerClass>();
    pack->strId = std::to_string(std::hash<std::string>{}(name) % 100000);
    pack->strName = name;
    pack->strDisplayName = displayName.empty() ? name : displayName;
    pack->strDescription = "About " + name;
    pack->strCount = "12";
    pack->itemType = kind;
    pack->progress = progress;
    return pack;
}

inline std::shared_ptr<StoreItem> makeSection(int64_t type, const std::string& name) {
    auto item = std::make_shared<StoreItem>();
    item->sectionType = type;
    item->sectionName = name;
    return item;
}

class StoreScreenTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        // The build's pictures (placeholders, the animated "Download"), for
        // the catalogue made once per process.
        static const bool pictures = [] {
            graphics::PictureCatalogue::shared().addFolder(fs::path(VELTA_BINARY_DIR) / "resources" / "Pictures");
            return true;
        }();
        (void)pictures;
        driver_ = std::make_unique<ui::TestDriver>();
    }
    void TearDown() override {
        driver_.reset();
        StoreTest::TearDown();
    }

    // The pack's folder, as an install leaves it.
    void makeFolder(const StickerClass& pack) {
        auto folder = PackKind::packFolder(pack);
        ASSERT_TRUE(folder);
        fs::create_directories(*folder);
    }

    // A fresh store list showing `item`, on a navigation stack in the window.
    std::shared_ptr<StoreListViewController> showList(std::shared_ptr<StoreItem> item) {
        auto list = std::dynamic_pointer_cast<StoreListViewController>(
            ui::ScreenFactory::instantiate("Store", "StoreListViewController"));
        EXPECT_NE(list, nullptr);
        list->item = std::move(item);
        navigation_ = std::make_shared<ui::NavigationController>(list);
        driver_->show(navigation_);
        driver_->settle();
        return list;
    }
    // Shows the list again, as coming back to it does.
    void showAgain() {
        navigation_->pushViewController(std::make_shared<ui::ViewController>(), false);
        driver_->settle();
        navigation_->popViewController(false);
        driver_->settle();
    }
    // The cell on screen for a row (nullptr when the row is not shown).
    std::shared_ptr<StoreListTableViewCell> cellAt(StoreListViewController& list, int row) {
        driver_->settle();
        return std::dynamic_pointer_cast<StoreListTableViewCell>(list.tblView->cellForRow({0, row}));
    }
    // What a row shows: "GET", "OPEN" or "ring" (its name for reports).
    std::string rowLook(StoreListViewController& list, int row) {
        auto cell = cellAt(list, row);
        if (!cell) return "no cell";
        if (!cell->circleProgress->isHidden() && cell->btnDownload->isHidden()) return "ring";
        if (cell->btnDownload->isHidden() || !cell->circleProgress->isHidden()) return "mixed";
        return cell->btnDownload->title();
    }

    std::unique_ptr<ui::TestDriver> driver_;
    std::shared_ptr<ui::NavigationController> navigation_;
};

}  // namespace velta::storetest
