#pragma once
// The list of scheduled posts: the keyed archive of an array of
// InstagramPost under the user default "ScheduledPost", in save order (a
// new record is appended, a re-saved one moves to the end; readers sort
// for themselves).
//
// An absent list is empty. A stored list that cannot be read is empty for
// the readers; a writer first moves it aside ("ScheduledPost.unreadable")
// so that storing a new list never loses it.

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

    // Readers: the stored posts; nothing when the stored list cannot be read.
    static std::optional<PostList> loadPosts();
    // Writers: the stored posts, with an unreadable list kept aside first.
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
