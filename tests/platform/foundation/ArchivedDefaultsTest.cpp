/*
 * Checks that archived values stored in the user defaults come back, that a failed read says why,
 * and that unreadable data is moved aside rather than lost. The tests work on the shared standard
 * defaults, both directly and through the archive functions.
 */
#include "platform/foundation/ArchivedDefaults.h"

#include "platform/foundation/UserDefaults.h"
#include "tests/support/AppTest.h"

using namespace foundation;
using PL = PropertyList;

namespace {

class ArchivedDefaultsTest : public testsupport::AppTest {};

TEST_F(ArchivedDefaultsTest, StoredListReadsBackAndSurvivesReloadingTheFile) {
    ASSERT_TRUE(storeArchivedDefault("List", ArchiveValue::Array{ArchiveValue(std::string("a")), ArchiveValue(2.5)}));
    // Without the reset the read could be answered from memory and would prove nothing about the
    // file.
    UserDefaults::resetStandard();
    auto read = readArchivedDefault("List");
    ASSERT_TRUE(read.present);
    ASSERT_TRUE(read.value);
    const auto* items = read.value->get<ArchiveValue::Array>();
    ASSERT_TRUE(items);
    ASSERT_EQ(items->size(), 2u);
    EXPECT_EQ(*(*items)[0].get<std::string>(), "a");
}

TEST_F(ArchivedDefaultsTest, WhatIsStoredIsToldApart) {
    auto& defaults = UserDefaults::standard();
    defaults.setString("Text", "not data");
    defaults.setData("Junk", PL::Bytes{'j', 'u', 'n', 'k'});
    struct Case { const char* key; bool present; bool readable; };
    // A missing key is no error, so its error text stays empty. A string where data belongs, and
    // data that is no archive, are both present but unreadable.
    for (const auto& c : {Case{"Missing", false, false}, Case{"Text", true, false}, Case{"Junk", true, false}}) {
        auto read = readArchivedDefault(c.key);
        EXPECT_EQ(read.present, c.present) << c.key;
        EXPECT_EQ(read.value.has_value(), c.readable) << c.key;
        EXPECT_EQ(read.error.empty(), !c.present) << c.key << " needs a reason when unreadable";
    }
}

TEST_F(ArchivedDefaultsTest, UnreadableValuesAreKeptAsideUnderFreeNames) {
    auto& defaults = UserDefaults::standard();
    const PL::Bytes first{'o', 'n', 'e'}, second{'t', 'w', 'o'}, third{'s', 'i', 'x'};
    // Each call clears "Key", so the loop stores it anew. The first free name has no number and
    // the next ones count from 2.
    for (const auto& bytes : {first, second, third}) {
        defaults.setData("Key", bytes);
        EXPECT_TRUE(keepUnreadableDefaultAside("Key", "The test list", "junk"));
    }
    EXPECT_FALSE(defaults.hasStoredValueForKey("Key"));
    EXPECT_EQ(defaults.dataForKey("Key.unreadable"), first);
    EXPECT_EQ(defaults.dataForKey("Key.unreadable-2"), second);
    EXPECT_EQ(defaults.dataForKey("Key.unreadable-3"), third);
    // Nothing is left under "Key" by now, so there is nothing to move.
    EXPECT_FALSE(keepUnreadableDefaultAside("Key", "The test list", "nothing stored"));
}

}  // namespace
