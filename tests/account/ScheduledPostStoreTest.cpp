// The "ScheduledPost" list and the post reminders: the archive's form as
// another reader sees it, unreadable data kept aside, identities drawn
// again while taken, and cancelling every reminder of a uid.

#include "app/PostReminders.h"
#include "platform/foundation/ArchivedDefaults.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Random.h"
#include "tests/account/AccountTest.h"

namespace velta::accounttest {
namespace {

// Exercises the stored post list and the pending reminders together, since a new identity must be
// free in both. Some tests write through ScheduledPostStore and inspect the raw defaults; others
// put damaged data under the same key and watch what reading and updating do with it. Loading for
// an update comes before storing, because that load is the step that sets unreadable data aside.
// Scripted random numbers make the drawn identities predictable.
class ScheduledPostStoreTest : public AccountTest {};

TEST_F(ScheduledPostStoreTest, ArchiveNamesTheClassAndEveryKeyAndReadsBack) {
    auto date = kStart.addingTimeInterval(60);
    // One full record and one with no date, so that both the values and the absence of one must
    // survive the round trip.
    ASSERT_TRUE(ScheduledPostStore::storePosts({makePost("10001", date, "Sunset", "A/1"), makePost("10002", std::nullopt)}));

    // The stored bytes as a plain property list: the record's class and keys.
    auto data = foundation::UserDefaults::standard().dataForKey("ScheduledPost");
    ASSERT_TRUE(data);
    auto tree = foundation::PropertyList::fromBinary(std::string(data->begin(), data->end()));
    ASSERT_TRUE(tree);
    std::string flat = tree->toXml();
    // Searching the XML text finds class name, keys and values alike, without depending on how the
    // archive nests them.
    for (const char* text : {"InstagramPost", "assetIdentifier", "caption", "dateToSchedule", "notificationId", "Sunset"})
        EXPECT_NE(flat.find(text), std::string::npos) << text;
    // This key must stay out of the archive; adding it to the record would fail here.
    EXPECT_EQ(flat.find("isPosted"), std::string::npos);

    auto posts = stored();
    ASSERT_EQ(posts.size(), 2u);
    EXPECT_EQ(posts[0]->assetIdentifier, "A/1");
    EXPECT_EQ(posts[0]->caption, "Sunset");
    EXPECT_EQ(posts[0]->dateToSchedule, date);
    EXPECT_EQ(posts[1]->notificationId, "10002");
    EXPECT_FALSE(posts[1]->dateToSchedule) << "an absent date stays absent";
}

TEST_F(ScheduledPostStoreTest, UnreadableListIsEmptyForReadersAndKeptAsideBeforeAWrite) {
    auto& defaults = foundation::UserDefaults::standard();
    ASSERT_TRUE(defaults.setData("ScheduledPost", {'n', 'o', 't', ' ', 'a', 'n', ' ', 'a', 'r', 'c', 'h', 'i', 'v', 'e'}));
    // A plain reader is told there is no readable list, while the update path below gets an empty
    // list it can add to.
    EXPECT_FALSE(ScheduledPostStore::loadPosts());
    EXPECT_TRUE(ScheduledPostStore::loadPostsForUpdate().empty());
    // The copy exists before anything is stored, so the write that follows can't destroy the only
    // bytes.
    EXPECT_TRUE(defaults.dataForKey("ScheduledPost.unreadable")) << "the unreadable bytes are kept";
    EXPECT_TRUE(ScheduledPostStore::storePosts({makePost("10001", kStart)}));
    EXPECT_EQ(stored().size(), 1u);
}

// A list with an entry that is not a post (a damaged record, or one of a
// later version): readers get the posts, and the first write keeps the
// whole list aside, so the entry is not lost when the list is stored
// without it; a second such list never replaces the first kept copy.
TEST_F(ScheduledPostStoreTest, AListWithAnUnreadableEntryIsKeptAsideWholeBeforeAWrite) {
    auto& defaults = foundation::UserDefaults::standard();
    // Stores a valid array with one post and one string, so the archive itself decodes and only
    // the second entry is unusable.
    auto storeMixed = [](const std::string& id) {
        foundation::ArchiveValue::Array entries{makePost(id, kStart), foundation::ArchiveValue(std::string("not a post"))};
        ASSERT_TRUE(foundation::storeArchivedDefault("ScheduledPost", foundation::ArchiveValue(std::move(entries))));
    };
    // Counts the entries of a kept copy. A missing key, undecodable data or a value that is not an
    // array all count as 0, so expecting 2 also proves that the copy is readable.
    auto keptEntries = [&](const char* key) -> size_t {
        auto data = defaults.dataForKey(key);
        if (!data) return 0;
        // The view borrows the bytes of data, which stays alive until the function returns.
        auto value = foundation::KeyedUnarchiver::unarchivedValue(std::string_view(
            reinterpret_cast<const char*>(data->data()), data->size()));
        const auto* list = value ? value->get<foundation::ArchiveValue::Array>() : nullptr;
        return list ? list->size() : 0;
    };

    storeMixed("10001");
    auto readable = ScheduledPostStore::loadPosts();
    ASSERT_TRUE(readable);
    ASSERT_EQ(readable->size(), 1u);
    EXPECT_EQ((*readable)[0]->notificationId, "10001");
    EXPECT_FALSE(defaults.hasStoredValueForKey("ScheduledPost.unreadable")) << "readers change nothing";

    auto posts = ScheduledPostStore::loadPostsForUpdate();
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(keptEntries("ScheduledPost.unreadable"), 2u) << "the whole list, the unreadable entry included";
    posts.push_back(makePost("10002", kStart));
    ASSERT_TRUE(ScheduledPostStore::storePosts(posts));
    EXPECT_EQ(stored().size(), 2u);
    // Storing the cleaned list leaves the kept copy as it was.
    EXPECT_EQ(keptEntries("ScheduledPost.unreadable"), 2u);

    // A second damaged list under the same key. The plain ".unreadable" name is taken by now, so
    // this copy goes to the name ending in "-2".
    storeMixed("10003");
    EXPECT_EQ(ScheduledPostStore::loadPostsForUpdate().size(), 1u);
    EXPECT_EQ(keptEntries("ScheduledPost.unreadable-2"), 2u);
    EXPECT_EQ(keptEntries("ScheduledPost.unreadable"), 2u) << "the earlier kept copy stays";
}

TEST_F(ScheduledPostStoreTest, IdentityIsDrawnAgainWhileAPostOrAReminderHasIt) {
    // Draws 0, 1 and 2 give 9999, 10000 and 10001.
    ASSERT_TRUE(PostReminders::createLocalNotificationWithId(*makePost("10000", kStart.addingTimeInterval(600))));
    // The script replaces the random source for this scope. 9999 is refused because a post in the
    // list has it, 10000 because a pending reminder has it, and 10001 is the first free one.
    foundation::ScopedRandomSource source(std::make_shared<foundation::ScriptedRandomSource>(std::vector<uint32_t>{0, 1, 2}));
    EXPECT_EQ(ScheduledPostStore::newNotificationId({makePost("9999", kStart)}), "10001");
}

TEST_F(ScheduledPostStoreTest, IdentitiesStayInTheirRange) {
    const struct {
        uint32_t draw;
        const char* id;
    } cases[] = {{0, "9999"}, {9'999'998, "10009997"}, {9'999'999, "9999"}};
    // The identity is 9999 plus the draw modulo 9,999,999. Draw 9,999,998 gives 9999 + 9,999,998 =
    // 10009997, the highest, and draw 9,999,999 wraps to 0 and gives 9999 again.
    for (const auto& c : cases) {
        foundation::ScopedRandomSource source(std::make_shared<foundation::ScriptedRandomSource>(std::vector<uint32_t>{c.draw}));
        EXPECT_EQ(ScheduledPostStore::newNotificationId({}), c.id) << c.draw;
    }
}

TEST_F(ScheduledPostStoreTest, ReminderCarriesTheUidAndCancellingRemovesEveryOneOfIt) {
    auto post = makePost("4242", kStart.addingTimeInterval(60));
    ASSERT_TRUE(PostReminders::createLocalNotificationWithId(*post));
    ASSERT_TRUE(PostReminders::createLocalNotificationWithId(*post));  // a second one of the same uid
    // A reminder of another uid, which must survive the cancelling below.
    ASSERT_TRUE(PostReminders::createLocalNotificationWithId(*makePost("7", kStart.addingTimeInterval(90))));
    auto pending = sys::NotificationScheduler::shared()->pendingNotifications();
    ASSERT_EQ(pending.size(), 3u);
    EXPECT_EQ(pending[0].body, "It's time to post on Instagram");
    EXPECT_EQ(pending[0].fireDate, kStart.addingTimeInterval(60));
    EXPECT_EQ(pending[0].sound, "default");
    EXPECT_EQ(pending[0].badge, 1);
    // The uid is the whole of userInfo, and it is what cancelling goes by.
    EXPECT_EQ(pending[0].userInfo, foundation::Json({{"uid", "4242"}}));

    // The result is the number of reminders removed: both of 4242, not just the first match.
    EXPECT_EQ(PostReminders::deleteLocalNotificationWithId("4242"), 2);
    EXPECT_EQ(pendingUids(), std::vector<std::string>{"7"});
    EXPECT_EQ(PostReminders::deleteLocalNotificationWithId("4242"), 0) << "nothing left to cancel";
}

}  // namespace
}  // namespace velta::accounttest
