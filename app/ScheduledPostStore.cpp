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

std::optional<ScheduledPostStore::PostList> postsFromStored(std::string* error) {
    InstagramPost::registerClass();
    auto stored = foundation::readArchivedDefault(ScheduledPostStore::kDefaultsKey);
    if (!stored.present) return ScheduledPostStore::PostList{};
    const auto* items = stored.value ? stored.value->get<foundation::ArchiveValue::Array>() : nullptr;
    if (!items) {
        *error = stored.value ? "it does not hold a list" : stored.error;
        return std::nullopt;
    }
    ScheduledPostStore::PostList posts;
    for (const auto& item : *items) {
        if (auto post = item.object<InstagramPost>())
            posts.push_back(std::move(post));
        else
            foundation::logLine("Scheduled posts: an entry that is not a post was left out");
    }
    return posts;
}

}  // namespace

std::optional<ScheduledPostStore::PostList> ScheduledPostStore::loadPosts() {
    std::string error;
    auto posts = postsFromStored(&error);
    if (!posts) foundation::logLine("Scheduled posts: the stored list cannot be read (" + error + ")");
    return posts;
}

ScheduledPostStore::PostList ScheduledPostStore::loadPostsForUpdate() {
    std::string error;
    auto posts = postsFromStored(&error);
    if (posts) return *posts;
    foundation::keepUnreadableDefaultAside(kDefaultsKey, "the scheduled posts", error);
    return {};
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
    for (const auto& uid : PostReminders::pendingUids()) taken.insert(uid);
    auto& random = foundation::Random::shared();
    for (int draw = 0; draw < kDraws; ++draw) {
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
