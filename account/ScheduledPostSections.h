#pragma once
// The scheduled posts grouped for the lists: one section per day, titled
// "MMM dd, yyyy" in the device's time zone, days ascending and posts
// within a day by time; every post more than 60 seconds in the past goes
// into one section "Past", newest first, after all day sections.
//
// A post without a date counts as the distant past: it sorts first and
// lands in "Past" (at its end, being the oldest).

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/ScheduledPostStore.h"

namespace velta {

struct ScheduledPostSections {
    static constexpr const char* kPast = "Past";
    static constexpr double kPastAfter = 60;  // seconds

    ScheduledPostStore::PostList arrayPosts;  // sorted by date, earliest first
    std::vector<std::string> arrayDates;      // section titles
    std::map<std::string, ScheduledPostStore::PostList> dictionary;

    // The section title of a post's date at `now`.
    static std::string dateAtBeginningOfDayForDate(const std::optional<foundation::Date>& date, foundation::Date now);
    static ScheduledPostSections group(ScheduledPostStore::PostList posts, foundation::Date now);

    // The post at a section and item, or nullptr when out of range.
    std::shared_ptr<InstagramPost> postAt(int section, int item) const;
    int sectionCount() const { return static_cast<int>(arrayDates.size()); }
    int itemCount(int section) const;
};

}  // namespace velta
