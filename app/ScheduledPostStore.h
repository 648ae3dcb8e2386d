#pragma once
// The list of scheduled posts: the keyed archive of an array of
// InstagramPost under the user default "ScheduledPost", in save order (a
// new record is appended, a re-saved one moves to the end; readers sort
// for themselves).
//
// An absent list is empty. A stored value that is not a list is nothing
// for the readers; a list with entries that cannot be read gives them the
// posts that can. A writer first keeps either aside whole
// ("ScheduledPost.unreadable", then "-2", "-3" ...) so that storing the
// new list never loses a post it could not read.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/InstagramPost.h"

namespace velta {

class ScheduledPostStore {
public:
    using PostList = std::vector<std::shared_ptr<InstagramPost>>;
    static constexpr const char* kDefaultsKey = "ScheduledPost";
    // Identities are drawn from kFirstId .. kFirstId + kIdCount - 1.
    static constexpr uint32_t kIdCount = 9'999'999;
    static constexpr uint32_t kFirstId = 9999;

    // Readers: the stored posts that can be read; nothing when what is
    // stored is not a list.
    static std::optional<PostList> loadPosts();
    // Writers: the stored posts that can be read, with what is stored kept
    // aside first when any of it cannot be read.
    static PostList loadPostsForUpdate();
    // Archives the list under "ScheduledPost" and writes the defaults.
    static bool storePosts(const PostList& posts);

    // The first record whose notificationId is `notificationId`.
    static std::shared_ptr<InstagramPost> findPost(const PostList& posts, const std::string& notificationId);
    // The stored post with that id, or nullptr.
    static std::shared_ptr<InstagramPost> storedPost(const std::string& notificationId);

    // A new identity ("%lu" of kFirstId + a uniform draw below kIdCount),
    // drawn again while a record of `posts` or a pending reminder has it.
    static std::string newNotificationId(const PostList& posts);
};

}  // namespace velta
