// Packs offered in the slideshow's filter and background panels, served by
// a local test server: the card installs a listed pack through the store's
// installer and the panel lists its items at once; a zip climbing out of
// its folder writes nothing and the pack is offered again; a pack of a
// kind the panels do not offer is refused without a request; the "STORE"
// entries open the store list at their kind's section.

#include <gtest/gtest.h>

#include <algorithm>

#include "app/AppDelegate.h"
#include "kit/PackInstaller.h"
#include "kit/StoreMatirialDownloadView.h"
#include "model/DBController.h"
#include "model/StickerClass.h"
#include "model/StoragePaths.h"
#include "platform/foundation/FileUtil.h"
#include "platform/net/Reachability.h"
#include "platform/ui/Toast.h"
#include "store/StoreListViewController.h"
#include "tests/editors/slideshow/SlideshowFixture.h"
#include "tests/platform/storage/ZipFixture.h"
#include "tests/support/TestHttpServer.h"

namespace velta::slideshowtest {
namespace {

using graphics::Color;

// Takes packs from a local server through the card, the shared installer and the database to the
// panel's item strip, checking each stage. The installing tests first publish a zip with listPack,
// then open the editor, pick the category and tap the card. Installing goes on after the tap, so
// they wait for PackInstaller to be idle and then let the loop run before they read the panel.
// panelOf lets the same steps serve filters and backgrounds. The two constants are rows of the
// edit panel.
constexpr size_t kFilterTool = 1, kBackgroundTool = 3;

// A file that cannot be read gives an empty string, so a missing source picture would become an
// empty zip entry.
std::string bytesOf(const fs::path& file) { return foundation::readFile(file).value_or(""); }

class SlideShowPackDownloadTest : public SlideshowTest {
protected:
    void SetUp() override {
        SlideshowTest::SetUp();
        AppDelegate::shared()->chcekForDefaultItems();  // the built-in packs
        // Fixes the reported connection, so the result does not depend on the network of the
        // machine running the tests.
        net::Reachability::setOverride(net::ReachabilityStatus::ReachableViaWiFi);
    }
    void TearDown() override {
        // The installer is shared by all tests, so its work must end before the fixture is taken
        // down. Otherwise an install could still be writing during the next test.
        EXPECT_TRUE(PackInstaller::shared().waitUntilIdle());
        ui::Toast::dismiss();
        net::Reachability::setOverride(std::nullopt);
        SlideshowTest::TearDown();
    }

    // A fitted slideshow with its edit panel open.
    std::shared_ptr<SlideShowViewController> openEditPanel() {
        auto editor = openEditor({addPhoto("a.jpg", 300, 150, Color::rgba(1, 0, 0)),
                                  addPhoto("b.jpg", 300, 150, Color::rgba(0, 0, 1))},
                                 true, 0);
        if (!editor) return nullptr;
        editor->showOptionsForFeatureAtIndexPath(2);  // Edit
        pass(0.5);
        return editor;
    }
    // A pack the store lists and that is not installed, served as `zip`.
    std::shared_ptr<StickerClass> listPack(const std::string& name, uint64_t kind, const std::string& zip) {
        server_.setFile(name + ".zip", zip);
        auto pack = std::make_shared<StickerClass>();
        pack->strName = name;
        pack->itemType = kind;
        pack->strCount = "1";
        pack->strUrl = server_.url("/files/") + name + ".zip";
        // Kind 3 goes to the border list and every other kind to the filter list. That is how a
        // pack of kind 1 can be placed among the filters.
        auto& list = kind == 3 ? AppDelegate::shared()->arrBorders : AppDelegate::shared()->arrFilters;
        // The whole list is replaced, so a pack from an earlier case is not offered again.
        list = std::vector<std::shared_ptr<StickerClass>>{pack};
        return pack;
    }
    std::string zipOf(const std::vector<ziptest::ZipEntry>& entries) {
        // Each call writes to the same path, which works because the bytes are read back before
        // the next call overwrites the file.
        auto file = container().root() / "pack.zip";
        EXPECT_TRUE(ziptest::writeZip(file, entries));
        return bytesOf(file);
    }
    bool requested(const std::string& name) const {
        auto all = server_.requests();
        // Looks for the name anywhere in the path, so a request for any file of the pack counts,
        // not only one for its zip.
        return std::any_of(all.begin(), all.end(), [&](const auto& r) { return r.path.find(name) != std::string::npos; });
    }

    testsupport::TestHttpServer server_;
};

// What one panel shows: its category list, the shown category, the card
// and the item strip.
struct PanelView {
    // The members are references into the editor, so they show changes made by an install without
    // being fetched again. They must not be used after the editor is gone.
    PackCategoryStrip::List& categories;
    size_t& shown;
    std::shared_ptr<StoreMatirialDownloadView>& card;
    std::shared_ptr<ui::CollectionView>& strip;
    std::shared_ptr<ui::CollectionView>& items;
};

PanelView panelOf(SlideShowViewController& editor, uint64_t kind) {
    if (kind == 3)
        return {editor.arrayBackgroundCategory, editor.selectedBackgroundCategory, editor.btnBackgroundDownload,
                editor.collectionVwBackgroundCategory, editor.collectionVwBackgrounds};
    return {editor.arrayFilterCategory, editor.selectedFilterCategory, editor.btnFilterDownload,
            editor.collectionVwFilterCategory, editor.collectionVwFilters};
}

TEST_F(SlideShowPackDownloadTest, TheCardInstallsAListedPackAndTheItemsShowWithoutAnotherTap) {
    // Pictures from the built-in packs fill the test zips, so the installed items are files that
    // really decode.
    const auto filters = StoragePaths::documents() / "FILTER" / "COLOR";
    const auto borders = StoragePaths::documents() / "BORDER" / "BASIC";
    struct Case {
        const char* pack;
        uint64_t kind;
        std::vector<ziptest::ZipEntry> entries;
        const char* installedFile;  // under the kind's folder; nullptr: nothing installs
    };
    const Case cases[] = {
        {"VIVID", 2,
         {{"VIVID/", ""},
          {"VIVID/VIVID.png", bytesOf(filters / "COLOR.png")},
          {"VIVID/THUMB/1.JPG", bytesOf(filters / "THUMB" / "1.JPG")},
          {"VIVID/LUT/1.png", bytesOf(filters / "LUT" / "1.png")}},
         "FILTER/VIVID/LUT/1.png"},
        {"LINES", 3,
         {{"LINES/", ""},
          {"LINES/LINES.png", bytesOf(borders / "BASIC.png")},
          {"LINES/Thumb/1.png", bytesOf(borders / "Thumb" / "1.png")},
          {"LINES/Main/1.png", bytesOf(borders / "Main" / "1.png")}},
         "BORDER/LINES/Main/1.png"},
        {"ESCAPE", 2,
         {{"ESCAPE/", ""}, {"ESCAPE/LUT/1.png", bytesOf(filters / "LUT" / "1.png")}, {"ESCAPE/../../escaped.png", "x"}},
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pack);
        // The pack is listed before the editor opens, so its category can already be found when
        // the panel appears.
        auto pack = listPack(c.pack, c.kind, zipOf(c.entries));
        auto editor = openEditPanel();
        ASSERT_TRUE(editor);
        editor->showOptionsForEditAtIndexPath(c.kind == 3 ? kBackgroundTool : kFilterTool);
        pass(0.5);
        auto panel = panelOf(*editor, c.kind);
        auto row = PackCategoryStrip::position(panel.categories, c.pack);
        ASSERT_TRUE(row);
        editor->didSelectItem(*panel.strip, {0, int(*row)});
        pass(0.3);
        ASSERT_FALSE(panel.card->isHidden()) << "the pack is offered";
        // Nothing is installed yet, so the strip is empty, without even the "no filter" entry.
        EXPECT_EQ(panel.items->numberOfItems(0), 0);

        driver_->tap(panel.card->btnDownload);
        EXPECT_TRUE(PackInstaller::shared().waitUntilIdle());
        // An idle installer does not mean that the panel has heard of the result, so the loop runs
        // for another second.
        pass(1);

        const bool installs = c.installedFile != nullptr;
        auto rows = c.kind == 3 ? DBController::getCategoryBorders() : DBController::getCategoryFilter();
        // Exactly one row is expected: a count catches a pack entered twice as well as one left
        // out.
        EXPECT_EQ(std::count(rows.begin(), rows.end(), c.pack), installs ? 1 : 0);
        if (installs) EXPECT_TRUE(fs::is_regular_file(StoragePaths::documents() / c.installedFile));
        else EXPECT_FALSE(fs::exists(StoragePaths::documents() / "FILTER" / c.pack));
        // Unpacked in FILTER, the entry ESCAPE/../../escaped.png would land in the documents
        // folder; unpacked one level higher, it would land above it. Hence the two places checked.
        EXPECT_FALSE(fs::exists(StoragePaths::documents() / "escaped.png"));
        EXPECT_FALSE(fs::exists(container().root() / "escaped.png"));
        EXPECT_EQ(pack->progress >= 1, installs);
        EXPECT_EQ(PackCategoryStrip::nameAt(panel.categories, panel.shown), c.pack) << "the pack's category is shown";
        // A filter pack lists "no filter" and its one filter; a pattern pack its one pattern.
        const int listed = c.kind == 3 ? 1 : 2;
        EXPECT_EQ(panel.items->numberOfItems(0), installs ? listed : 0);
        EXPECT_EQ(panel.card->isHidden(), installs) << "a pack not installed is offered again";
        // Checked in both directions: the notice must appear after a refused pack and must not
        // appear after an installed one.
        EXPECT_EQ(ui::Toast::isVisible() && ui::Toast::text() == "Fail to download.", !installs);
        // Removes the notice so that the next case cannot read it as its own.
        ui::Toast::dismiss();
        nav_->popToRootViewController(false);
        pass(0.5);
    }
}

TEST_F(SlideShowPackDownloadTest, APackOfAnotherKindIsRefusedBeforeAnyRequest) {
    const auto lut = StoragePaths::documents() / "FILTER" / "COLOR" / "LUT" / "1.png";
    // A sticker pack that found its way into the filter list.
    auto pack = listPack("CUTE", 1, zipOf({{"CUTE/", ""}, {"CUTE/LUT/1.png", bytesOf(lut)}}));
    auto editor = openEditPanel();
    ASSERT_TRUE(editor);
    editor->showOptionsForEditAtIndexPath(kFilterTool);
    pass(0.5);
    auto row = PackCategoryStrip::position(editor->arrayFilterCategory, "CUTE");
    ASSERT_TRUE(row);
    editor->didSelectItem(*editor->collectionVwFilterCategory, {0, int(*row)});
    pass(0.3);
    ASSERT_FALSE(editor->btnFilterDownload->isHidden());
    driver_->tap(editor->btnFilterDownload->btnDownload);
    EXPECT_TRUE(PackInstaller::shared().waitUntilIdle());
    pass(1);
    EXPECT_EQ(ui::Toast::text(), "Fail to download.");
    // The zip is on the server and could have been fetched, so the absence of a request shows that
    // the pack's kind alone stopped the download.
    EXPECT_FALSE(requested("CUTE")) << "nothing was asked of the network";
    EXPECT_EQ(pack->progress, 0.0f);
    // Both places are checked: the folder of the list in which the pack stood and the folder of
    // its own kind.
    for (const char* folder : {"FILTER", "STICKER"}) EXPECT_FALSE(fs::exists(StoragePaths::documents() / folder / "CUTE"));
    EXPECT_FALSE(editor->btnFilterDownload->isHidden()) << "the offer stays";
}

TEST_F(SlideShowPackDownloadTest, TheStoreEntriesOpenTheStoreAtTheirKind) {
    auto filters = std::make_shared<StoreItem>(), borders = std::make_shared<StoreItem>();
    filters->sectionType = 2;
    borders->sectionType = 3;
    // Borders come first although their kind number is higher, so a section chosen by its place in
    // the list instead of its sectionType would be the wrong one.
    AppDelegate::shared()->arrayStore = std::vector<std::shared_ptr<StoreItem>>{borders, filters};
    struct Case {
        uint64_t kind;
        std::shared_ptr<StoreItem> section;
    };
    for (const auto& c : {Case{2, filters}, Case{3, borders}}) {
        SCOPED_TRACE(c.kind);
        auto editor = openEditPanel();
        ASSERT_TRUE(editor);
        editor->showOptionsForEditAtIndexPath(c.kind == 3 ? kBackgroundTool : kFilterTool);
        pass(0.5);
        auto panel = panelOf(*editor, c.kind);
        // A copy, because panel.shown is a reference and would otherwise be compared with itself
        // after the tap.
        const size_t shownBefore = panel.shown;
        auto store = PackCategoryStrip::position(panel.categories, PackCategoryStrip::kStore);
        ASSERT_TRUE(store);
        editor->didSelectItem(*panel.strip, {0, int(*store)});
        pass(1);
        auto list = std::dynamic_pointer_cast<StoreListViewController>(AppDelegate::shared()->storeListViewController);
        ASSERT_TRUE(list);
        // Compares pointers, so the store must have been given this very section and not one with
        // equal contents.
        EXPECT_EQ(list->item, c.section);
        EXPECT_EQ(nav_->topViewController(), list);
        // "STORE" sits in the category strip but is not a category, so tapping it must not change
        // the selection.
        EXPECT_EQ(panel.shown, shownBefore) << "the panel keeps its category";
        nav_->popToRootViewController(false);
        pass(0.5);
    }
}

}  // namespace
}  // namespace velta::slideshowtest
