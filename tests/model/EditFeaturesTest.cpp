/*
 * Exercises the lists of editing tools kept in user defaults, one list for each numeric type from
 * 0 to 3. Most tests fill a list, read it back, change its items and write the whole array again
 * with updateMenuForArray. Two reads matter: storedMenuArrayForType includes hidden items, while
 * getMenuArrayForType leaves them out. State lives in the shared standard defaults, so later steps
 * of a test see what earlier steps wrote. The last tests put unusable data under a list's key and
 * check that it is moved to a side key.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "model/EditFeatures.h"
#include "platform/foundation/ArchivedDefaults.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/UserDefaults.h"
#include "tests/support/AppTest.h"

namespace velta {
namespace {

using Titles = std::vector<std::string>;

Titles titles(const EditFeatures::List& list) {
    Titles out;
    // A missing title becomes a visible marker, so a bad item shows up in the comparison instead
    // of throwing.
    for (const auto& item : list) out.push_back(item->strEditFeatureTitle.value_or("<nil>"));
    return out;
}

class EditFeaturesTest : public testsupport::AppTest {
protected:
    // Starts a type's list with these titles, all visible.
    static void seed(uint64_t type, const Titles& names) {
        // Appends to whatever the list already holds, and a title already there makes the add
        // fail, so a list must be emptied before the same titles are seeded again. ASSERT_TRUE
        // here leaves only this helper; the calling test is marked failed but carries on.
        for (const auto& n : names) ASSERT_TRUE(EditFeatures::addNewMenuTo(type, n, "icon" + n));
    }
};

TEST_F(EditFeaturesTest, EachTypeKeepsItsOwnListUnderItsKey) {
    // "Size" goes into all four lists, which shows that titles need to be unique only within one
    // list. The second title contains the key, so a mix-up between lists would be noticed.
    const std::pair<uint64_t, const char*> keys[] = {
        {0, "ImageEditingMenuArray"}, {1, "VideoEditingMenuArray"}, {2, "FreeCollageMenuArray"}, {3, "LayoutMenuArray"}};
    for (const auto& [type, key] : keys) {
        seed(type, {"Size", std::string("Only") + key});
        EXPECT_TRUE(foundation::UserDefaults::standard().dataForKey(key).has_value()) << key;
    }
    // Reads back only after all four lists are written, so a write for one type that disturbed
    // another would be caught.
    for (const auto& [type, key] : keys)
        EXPECT_EQ(titles(EditFeatures::getMenuArrayForType(type)), (Titles{"Size", std::string("Only") + key}));

    auto item = EditFeatures::getMenuArrayForType(0).front();
    EXPECT_EQ(item->strEditFeatureImage, "iconSize");
    EXPECT_TRUE(item->menuVisibility);
    EXPECT_EQ(item->updateCount, 0u);
}

TEST_F(EditFeaturesTest, TitlesAreUniqueAndHiddenItemsKeepTheirPlace) {
    seed(2, {"Add Photos", "Canvas", "Background"});
    auto stored = EditFeatures::storedMenuArrayForType(2);
    // Hiding alters the item in memory; the write that follows is what puts the change in the
    // store.
    stored[1]->hideMenu();
    EditFeatures::updateMenuForArray(stored, 2);

    EXPECT_FALSE(EditFeatures::addNewMenuTo(2, "Canvas", "other")) << "present though hidden";
    EXPECT_FALSE(EditFeatures::addNewMenuTo(2, 0, "Background", "other"));
    EXPECT_TRUE(EditFeatures::addNewMenuTo(2, "canvas", "lower")) << "titles compare case-sensitively";

    auto all = EditFeatures::storedMenuArrayForType(2);
    EXPECT_EQ(titles(all), (Titles{"Add Photos", "Canvas", "Background", "canvas"}));
    EXPECT_FALSE(all[1]->menuVisibility);
    // The refused add must not have swapped in its own image, "other", for the existing item's.
    EXPECT_EQ(all[1]->strEditFeatureImage, "iconCanvas");
    EXPECT_EQ(titles(EditFeatures::getMenuArrayForType(2)), (Titles{"Add Photos", "Background", "canvas"}));

    for (auto& item : all) item->hideMenu();
    EditFeatures::updateMenuForArray(all, 2);
    EXPECT_TRUE(EditFeatures::getMenuArrayForType(2).empty());
}

struct InsertCase {
    int64_t index;
    Titles expected;
};

TEST_F(EditFeaturesTest, InsertionIndexCountsHiddenItemsAndAppendsPastTheEnd) {
    // Index 2 tells the two ways of counting apart. With A hidden, counting stored items puts New
    // before C, while counting visible ones would put it before D. Index 5 equals the list's
    // length, and 6 and -1 fall outside it; all three append.
    const InsertCase cases[] = {
        {0, {"New", "A", "B", "C", "D", "E"}},
        {2, {"A", "B", "New", "C", "D", "E"}},
        {5, {"A", "B", "C", "D", "E", "New"}},
        {6, {"A", "B", "C", "D", "E", "New"}},
        {-1, {"A", "B", "C", "D", "E", "New"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        // Empties the list left by the previous case; otherwise seed would fail on the repeated
        // titles.
        EditFeatures::updateMenuForArray({}, 3);
        seed(3, {"A", "B", "C", "D", "E"});
        auto stored = EditFeatures::storedMenuArrayForType(3);
        stored[0]->hideMenu();  // hidden items still count
        EditFeatures::updateMenuForArray(stored, 3);
        EXPECT_TRUE(EditFeatures::addNewMenuTo(3, c.index, "New", "new"));
        EXPECT_EQ(titles(EditFeatures::storedMenuArrayForType(3)), c.expected);
    }
}

TEST_F(EditFeaturesTest, RemovingATitleDropsEveryCopyAndKeepsTheRestInOrder) {
    auto a = EditFeatures::initWithName("GIF", "gif");
    auto b = EditFeatures::initWithName("Filter", "filter");
    auto c = EditFeatures::initWithName("GIF", "gif2");
    auto d = EditFeatures::initWithName("Music", "Music");
    // addNewMenuTo refuses a repeated title, so the list with two GIF entries has to be written
    // whole.
    EditFeatures::updateMenuForArray({a, b, c, d}, 3);
    EditFeatures::removeMenuWithName("GIF", 3);
    EXPECT_EQ(titles(EditFeatures::storedMenuArrayForType(3)), (Titles{"Filter", "Music"}));
    // Removing a title that isn't in the list leaves it unchanged.
    EditFeatures::removeMenuWithName("Absent", 3);
    EXPECT_EQ(titles(EditFeatures::storedMenuArrayForType(3)), (Titles{"Filter", "Music"}));
}

TEST_F(EditFeaturesTest, TypesAboveThreeHaveNoList) {
    EXPECT_FALSE(EditFeatures::addNewMenuTo(4, "Size", "Canvas"));
    EXPECT_FALSE(EditFeatures::addNewMenuTo(4, 0, "Size", "Canvas"));
    EditFeatures::updateMenuForArray({EditFeatures::initWithName("x", "y")}, 4);
    EXPECT_TRUE(EditFeatures::getMenuArrayForType(4).empty());
    // Looks at every key rather than one, so a stray write under an unexpected name fails too.
    // This needs defaults that are empty when the test starts.
    auto stored = foundation::UserDefaults::standard().dictionaryRepresentation();
    EXPECT_TRUE(stored.empty()) << "nothing was stored";
}

TEST_F(EditFeaturesTest, ArchivedItemsKeepTheirFieldsButNoSectionTitle) {
    auto tile = EditFeatures::editFeatureWithMainTitle("Tools", "Crop", "Crop");
    EXPECT_FALSE(tile->menuVisibility);
    tile->updateCount = 3;
    // The item starts hidden with this factory, so showing it and setting a count of 3 gives the
    // archive values that differ from the starting ones.
    tile->showMenu();
    auto bytes = foundation::KeyedArchiver::archivedData(tile);
    ASSERT_TRUE(bytes);
    auto back = foundation::KeyedUnarchiver::unarchivedObjectOfClass<EditFeatures>(*bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->strEditFeatureTitle, "Crop");
    EXPECT_EQ(back->strEditFeatureImage, "Crop");
    EXPECT_TRUE(back->menuVisibility);
    EXPECT_EQ(back->updateCount, 3u);
    // The section title "Tools" was set before archiving but does not come back, so code that
    // needs it must set it again after loading.
    EXPECT_EQ(back->strEditFeatureMainTitle, std::nullopt);

    auto counted = EditFeatures::editFeatureWithTitle("Store", "store", 7);
    EXPECT_EQ(counted->updateCount, 7u);
    EXPECT_EQ(counted->strEditFeatureMainTitle, std::nullopt);
}

struct DefaultsCase {
    uint64_t type;
    // Selects among the default sets of type 1: tags 1 and 2 have their own, while 0 and the
    // unlisted 7 give the same one.
    int barTag;
    Titles expected;
};

TEST_F(EditFeaturesTest, EditorStripsStartFromTheirDefaultItems) {
    const DefaultsCase cases[] = {
        {0, 0, {"Change", "Filter", "Cutout", "Mirror", "Bg Eraser", "Color Pop", "Eraser", "Doodle", "Mosaic", "Size",
                "Background", "Crop", "Rotate", "Sticker", "Text", "Frame", "Meme", "QuickText", "Watermark", "Adjust",
                "Overlay", "Retouch"}},
        {1, 0, {"Size", "Background", "Alignment", "Rotate"}},
        {1, 7, {"Size", "Background", "Alignment", "Rotate"}},
        {1, 1, {"Edit", "Adjust", "Filter"}},
        {1, 2, {"Music", "Sticker", "Text", "QuickText"}},
        {2, 0, {"Add Photos", "Canvas", "Background", "Sticker", "Text"}},
        {3, 0, {"Ratio", "Background", "Adjust", "Layout", "Sticker", "Text", "Music"}},
        {4, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " tag " << c.barTag);
        auto visible = EditFeatures::addDefaultMenusForType(c.type, c.barTag);
        EXPECT_EQ(titles(visible), c.expected);
        // The four rows for type 1 run without clearing in between, so each call has to replace
        // the set stored by the previous one rather than add to it.
        EXPECT_EQ(titles(EditFeatures::storedMenuArrayForType(c.type)), c.expected) << "the video editor keeps one set";
    }
    // The list from the first row is still stored here. Index 4 is "Bg Eraser", whose image name
    // differs from its title.
    EXPECT_EQ(EditFeatures::getMenuArrayForType(0)[4]->strEditFeatureImage, "editRemoveBg");
}

TEST_F(EditFeaturesTest, CollagesKeepTheUsersOrderWhileThePhotoEditorStartsAfresh) {
    // Leaves both lists reversed with the new first item hidden. For type 2 that is Text, so the
    // next call returns the other four in reversed order. For type 0 the call discards the
    // changes: "Change" leads again and the count of 22 includes the item that was hidden.
    for (uint64_t type : {0, 2}) {
        auto list = EditFeatures::addDefaultMenusForType(type);
        std::reverse(list.begin(), list.end());
        list.front()->hideMenu();
        EditFeatures::updateMenuForArray(list, type);
    }
    EXPECT_EQ(titles(EditFeatures::addDefaultMenusForType(2)), (Titles{"Sticker", "Background", "Canvas", "Add Photos"}));
    EXPECT_EQ(EditFeatures::addDefaultMenusForType(0).front()->strEditFeatureTitle, "Change");
    EXPECT_EQ(EditFeatures::getMenuArrayForType(0).size(), 22u);
}

TEST_F(EditFeaturesTest, UnreadableStoredListIsKeptAsideNotOverwritten) {
    auto& defaults = foundation::UserDefaults::standard();
    foundation::PropertyList::Bytes junk{'n', 'o', 't', ' ', 'a', 'n', ' ', 'a', 'r', 'c', 'h', 'i', 'v', 'e'};
    ASSERT_TRUE(defaults.setData("FreeCollageMenuArray", junk));
    // The add succeeds on a fresh list, after the bytes that could not be read have been copied to
    // the side key.
    EXPECT_TRUE(EditFeatures::addNewMenuTo(2, "Text", "Text"));
    EXPECT_EQ(titles(EditFeatures::storedMenuArrayForType(2)), Titles{"Text"});
    EXPECT_EQ(defaults.dataForKey("FreeCollageMenuArray.unreadable"), junk);

    // A second unreadable list goes beside the first, which stays.
    foundation::PropertyList::Bytes moreJunk{'s', 't', 'i', 'l', 'l', ' ', 'n', 'o', 't'};
    ASSERT_TRUE(defaults.setData("FreeCollageMenuArray", moreJunk));
    // A plain read is enough to move the data: afterwards the main key is gone, and the numbered
    // suffix keeps the first copy from being overwritten.
    EXPECT_TRUE(EditFeatures::storedMenuArrayForType(2).empty());
    EXPECT_EQ(defaults.dataForKey("FreeCollageMenuArray.unreadable"), junk);
    EXPECT_EQ(defaults.dataForKey("FreeCollageMenuArray.unreadable-2"), moreJunk);
    EXPECT_FALSE(defaults.hasStoredValueForKey("FreeCollageMenuArray"));
}

TEST_F(EditFeaturesTest, AListWithAnEntryThatIsNotAToolIsKeptAsideWhole) {
    auto& defaults = foundation::UserDefaults::standard();
    // This archive decodes properly and only its middle entry has the wrong type, so the entries
    // themselves must be checked, not just whether decoding worked.
    foundation::ArchiveValue::Array mixed{foundation::ArchiveValue(EditFeatures::initWithName("Text", "Text")),
                                          foundation::ArchiveValue("not a tool"),
                                          foundation::ArchiveValue(EditFeatures::initWithName("Canvas", "SquareRatio"))};
    ASSERT_TRUE(foundation::storeArchivedDefault("FreeCollageMenuArray", foundation::ArchiveValue(mixed)));
    auto original = defaults.dataForKey("FreeCollageMenuArray");
    // Without this check, two absent values would compare equal and the comparisons below would
    // pass with nothing kept.
    ASSERT_TRUE(original);

    // Reading still returns the two usable tools in their order, although the full list is set
    // aside.
    EXPECT_EQ(titles(EditFeatures::storedMenuArrayForType(2)), (Titles{"Text", "Canvas"}));
    EXPECT_EQ(defaults.dataForKey("FreeCollageMenuArray.unreadable"), original) << "the whole list, the odd entry too";
    // A write afterwards leaves the kept copy alone.
    EditFeatures::addDefaultMenusForType(2);
    EXPECT_EQ(defaults.dataForKey("FreeCollageMenuArray.unreadable"), original);
}

}  // namespace
}  // namespace velta
