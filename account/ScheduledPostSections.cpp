/*
 * Turns a flat list of posts into titled sections in one pass over the date-sorted list: each
 * post's title is computed from its date, and a title met for the first time opens a section. The
 * dictionary holds the posts by title, while arrayDates alone holds the section order, so a lookup
 * by index goes through arrayDates first.
 */
#include "account/ScheduledPostSections.h"

#include <algorithm>

#include "platform/foundation/DateFormat.h"

namespace velta {

namespace {

// An absent date is the distant past.
double sortKey(const std::shared_ptr<InstagramPost>& post) {
    if (!post || !post->dateToSchedule) return -1e300;
    return post->dateToSchedule->timeIntervalSinceReferenceDate;
}

}  // namespace

std::string ScheduledPostSections::dateAtBeginningOfDayForDate(const std::optional<foundation::Date>& date,
                                                               foundation::Date now) {
    // The cut-off is strict: a post exactly 60 seconds old still gets its day's title, one 61
    // seconds old is "Past".
    if (!date || date->timeIntervalSince(now) < -kPastAfter) return kPast;
    return foundation::formatDate(*date, "MMM dd, yyyy");
}

ScheduledPostSections ScheduledPostSections::group(ScheduledPostStore::PostList posts, foundation::Date now) {
    // The loop below dereferences every post, so nulls have to go first.
    std::erase(posts, nullptr);
    std::stable_sort(posts.begin(), posts.end(), [](const auto& a, const auto& b) { return sortKey(a) < sortKey(b); });
    ScheduledPostSections sections;
    sections.arrayPosts = posts;
    for (const auto& post : posts) {
        auto title = dateAtBeginningOfDayForDate(post->dateToSchedule, now);
        auto [it, added] = sections.dictionary.try_emplace(title);
        if (added) sections.arrayDates.push_back(title);
        // Posts arrive oldest first, so inserting at the front reverses them: ages of 300 and 200
        // seconds end up as 200, 300.
        if (title == kPast)
            it->second.insert(it->second.begin(), post);
        else
            it->second.push_back(post);
    }
    // Past posts sort first, so their title was added first; the rotation turns Past, A, B into A,
    // B, Past and keeps the days in order.
    auto past = std::find(sections.arrayDates.begin(), sections.arrayDates.end(), kPast);
    if (past != sections.arrayDates.end()) std::rotate(past, past + 1, sections.arrayDates.end());
    return sections;
}

int ScheduledPostSections::itemCount(int section) const {
    if (section < 0 || section >= sectionCount()) return 0;
    auto it = dictionary.find(arrayDates[static_cast<size_t>(section)]);
    return it == dictionary.end() ? 0 : static_cast<int>(it->second.size());
}

std::shared_ptr<InstagramPost> ScheduledPostSections::postAt(int section, int item) const {
    // An invalid section has an item count of 0, so this one test covers both indexes.
    if (item < 0 || item >= itemCount(section)) return nullptr;
    return dictionary.at(arrayDates[static_cast<size_t>(section)])[static_cast<size_t>(item)];
}

}  // namespace velta
