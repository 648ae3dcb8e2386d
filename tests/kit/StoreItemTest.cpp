/*
 * Archives lists of store sections to bytes and reads them back, checking that fields, item order
 * and shared packs survive, and that reading tells an empty list from bytes that are no archive.
 */
#include "kit/StoreItem.h"

#include <gtest/gtest.h>

namespace velta {
namespace {

TEST(StoreItemArchive, SectionsRoundTripWithTheirPacks) {
    auto pack = std::make_shared<StickerClass>();
    pack->strName = "POP ART";
    pack->strUrl = "https://h/POP ART.zip";
    pack->progress = 1;
    pack->itemType = 1;
    auto banner = std::make_shared<StoreItem>();
    banner->sectionId = -7;
    banner->sectionName = "Top";
    banner->sectionMoreTitle = "See all";
    banner->sectionType = StoreItem::kBannerSection;
    // The same pack goes in twice, so the test can tell one shared record from two equal copies
    // after reading.
    banner->arrayItems = {pack, pack};
    auto empty = std::make_shared<StoreItem>();
    empty->sectionType = 4;

    auto bytes = StoreItem::archiveList({banner, empty});
    ASSERT_TRUE(bytes);
    auto back = StoreItem::listFromArchive(*bytes);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->size(), 2u);
    const StoreItem& b = *(*back)[0];
    EXPECT_EQ(b.sectionId, -7);
    EXPECT_EQ(b.sectionName, "Top");
    EXPECT_EQ(b.sectionMoreTitle, "See all");
    // The literal pins the number behind kBannerSection, so changing the constant fails here.
    EXPECT_EQ(b.sectionType, 102);
    ASSERT_EQ(b.arrayItems.size(), 2u);
    EXPECT_EQ(b.arrayItems[0], b.arrayItems[1]);  // one record, shared
    EXPECT_EQ(b.arrayItems[0]->strName, "POP ART");
    EXPECT_EQ(b.arrayItems[0]->strUrl, "https://h/POP ART.zip");
    EXPECT_EQ(b.arrayItems[0]->progress, 1.0f);
    // A name that was never set comes back unset.
    EXPECT_FALSE((*back)[1]->sectionName);
    EXPECT_TRUE((*back)[1]->arrayItems.empty());
    EXPECT_EQ(StoreItem::sectionOfType(*back, 4), (*back)[1]);
    // The list holds only types 102 and 4, so looking up 1 gives null.
    EXPECT_EQ(StoreItem::sectionOfType(*back, 1), nullptr);
}

TEST(StoreItemArchive, EmptyListIsAListAndGarbageIsNothing) {
    auto bytes = StoreItem::archiveList({});
    ASSERT_TRUE(bytes);
    auto back = StoreItem::listFromArchive(*bytes);
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->empty());
    // Failure is an empty result, whereas an empty list is a present result of size 0.
    EXPECT_FALSE(StoreItem::listFromArchive("not an archive"));
}

}  // namespace
}  // namespace velta
