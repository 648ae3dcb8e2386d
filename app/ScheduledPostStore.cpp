/*
 * Reads, writes and searches the archived list of scheduled posts, and hands out ids for new ones.
 * A writer takes the list from loadPostsForUpdate, changes it and gives it whole to storePosts,
 * while readers use loadPosts, which only peeks.
 */
#include "app/ScheduledPostStore.h"

#include <algorithm>
#include <set>

#include "app/PostReminders.h"
#include "platform/foundation/ArchivedDefaults.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Random.h"

namespace velta {

namespace {

constexpr int kDraws = 1000;
constexpr const char* kWhat = "The scheduled posts";

}  // namespace

std::optional<ScheduledPostStore::PostList> ScheduledPostStore::loadPosts() {
    InstagramPost::registerClass();
    auto read = foundation::peekArchivedList<InstagramPost>(kDefaultsKey);
    if (!read.whole) foundation::logLine(std::string(kWhat) + " cannot all be read (" + read.problem + ")");
    // A partly readable list is logged above and still returned; nullopt is kept for a value that
    // is no list.
    if (!read.isList) return std::nullopt;
    return read.items;
}

ScheduledPostStore::PostList ScheduledPostStore::loadPostsForUpdate() {
    InstagramPost::registerClass();
    return foundation::readArchivedList<InstagramPost>(kDefaultsKey, kWhat).items;
}

bool ScheduledPostStore::storePosts(const PostList& posts) {
    return foundation::storeArchivedDefault(kDefaultsKey, foundation::ArchiveValue::Array(posts.begin(), posts.end()));
}

std::shared_ptr<InstagramPost> ScheduledPostStore::findPost(const PostList& posts, const std::string& notificationId) {
    auto it = std::find_if(posts.begin(), posts.end(),
                           [&](const auto& post) { return post && post->notificationId == notificationId; });
    return it == posts.end() ? nullptr : *it;
}

std::shared_ptr<InstagramPost> ScheduledPostStore::storedPost(const std::string& notificationId) {
    auto posts = loadPosts();
    return posts ? findPost(*posts, notificationId) : nullptr;
}

std::string ScheduledPostStore::newNotificationId(const PostList& posts) {
    std::set<std::string> taken;
    for (const auto& post : posts)
        if (post && post->notificationId) taken.insert(*post->notificationId);
    // A pending reminder can carry an id that no post in the list has, and reusing it would tie
    // that reminder to the wrong post.
    for (const auto& uid : PostReminders::pendingUids()) taken.insert(uid);
    auto& random = foundation::Random::shared();
    for (int draw = 0; draw < kDraws; ++draw) {
        // A draw of 0 gives "9999" and the highest draw, 9999998, gives "10009997". Nothing
        // reserves the id, so it counts as taken only once a post or reminder holds it.
        auto id = std::to_string(static_cast<unsigned long>(random.uniform(kIdCount)) + kFirstId);
        if (!taken.contains(id)) return id;
    }
    // Practically unreachable: the first free identity in order.
    for (uint32_t n = 0; n < kIdCount; ++n) {
        auto id = std::to_string(static_cast<unsigned long>(n) + kFirstId);
        if (!taken.contains(id)) return id;
    }
    return std::to_string(static_cast<unsigned long>(kFirstId));
}

}  // namespace velta
