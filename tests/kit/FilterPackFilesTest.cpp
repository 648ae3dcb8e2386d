// What a filter pack shows, read from its folder: one filter more than its
// THUMB folder holds (the system's own entries not counted), none for a
// pack not installed, without that folder, "ARTISTIC" or "STORE", and no
// file at all for a name that is not one folder name directly in FILTER.

#include "kit/FilterPackFiles.h"

#include <gtest/gtest.h>

#include "model/StoragePaths.h"
#include "platform/foundation/FileUtil.h"
#include "tests/support/AppTest.h"

namespace velta {
namespace {

namespace fs = std::filesystem;

class FilterPackFilesTest : public testsupport::AppTest {
protected:
    static void putThumbs(const fs::path& pack, std::initializer_list<const char*> names) {
        fs::create_directories(pack / "THUMB");
        for (const char* name : names) ASSERT_TRUE(foundation::writeFileAtomically(pack / "THUMB" / name, "x"));
    }
    static std::shared_ptr<StickerClass> pack(const std::string& name, float progress) {
        auto item = std::make_shared<StickerClass>();
        item->strName = name;
        item->progress = progress;
        return item;
    }
};

TEST_F(FilterPackFilesTest, FiltersOfAListedPack) {
    auto filters = StoragePaths::documents() / "FILTER";
    putThumbs(filters / "P", {"1.JPG", "2.JPG", ".DS_Store", "__MACOSX"});
    putThumbs(filters / "ARTISTIC", {"1.JPG"});
    putThumbs(filters / "STORE", {"1.JPG"});
    putThumbs(StoragePaths::documents() / "SECRET", {"1.JPG"});
    putThumbs(filters / "nested" / "P", {"1.JPG"});
    fs::create_directories(filters / "EMPTY");

    struct Case {
        const char* name;
        float progress;
        size_t filters;
    };
    const Case cases[] = {
        {"P", 1, 3},          {"P", 0.5f, 0},       {"EMPTY", 1, 0}, {"GONE", 1, 0},
        {"ARTISTIC", 1, 0},   {"STORE", 1, 0},      {"../SECRET", 1, 0}, {"nested/P", 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(c.progress));
        PackCategoryStrip::List list{pack(c.name, c.progress)};
        EXPECT_EQ(FilterPackFiles::filterCount(list, 0), c.filters);
    }
    EXPECT_EQ(FilterPackFiles::filterCount(PackCategoryStrip::List{}, 0), 0u);
    EXPECT_EQ(FilterPackFiles::lookupFile("P", 2), filters / "P" / "LUT" / "2.png");
    EXPECT_EQ(FilterPackFiles::thumbnailFile("P", 1), filters / "P" / "THUMB" / "1.JPG");
    EXPECT_FALSE(FilterPackFiles::lookupFile("P", 0));
    EXPECT_FALSE(FilterPackFiles::lookupFile("../SECRET", 1));
    EXPECT_FALSE(FilterPackFiles::lookupPicture("P", 1)) << "a missing lookup picture";
}

TEST_F(FilterPackFilesTest, OnlyAPackNotInstalledIsOffered) {
    EXPECT_TRUE(FilterPackFiles::offersDownload(*pack("P", 0)));
    EXPECT_TRUE(FilterPackFiles::offersDownload(*pack("P", 0.01f)));
    EXPECT_FALSE(FilterPackFiles::offersDownload(*pack("P", 1)));
    EXPECT_FALSE(FilterPackFiles::offersDownload(*pack("ARTISTIC", 0)));
}

}  // namespace
}  // namespace velta
