// The scheduled posts grouped for the lists: day sections in order, the
// 60-second boundary of "Past", past posts newest first at the end, and
// posts without a date.

#include "account/ScheduledPostSections.h"
#include "platform/foundation/DateFormat.h"
#include "tests/account/AccountTest.h"

namespace velta::accounttest {
namespace {

using Sections = ScheduledPostSections;

// Checks how posts are sorted into titled day sections, with kStart passed in as the current time
// so that the results don't depend on the clock. Expected titles come from day(), which formats an
// offset from kStart, and ids() reduces a list of posts to their identities so that order can be
// compared at a glance. Section titles, the posts under each title and lookup by position are all
// checked on one grouped result.
std::string day(double secondsFromStart) {
    return foundation::formatDate(kStart.addingTimeInterval(secondsFromStart), "MMM dd, yyyy");
}

// A post without an identity shows up as "" and so keeps its place in the list.
std::vector<std::string> ids(const ScheduledPostStore::PostList& posts) {
    std::vector<std::string> out;
    for (const auto& p : posts) out.push_back(p->notificationId.value_or(""));
    return out;
}

TEST(ScheduledPostSectionsTest, TitleOfADate) {
    const struct {
        std::optional<double> offset;
        std::string title;
    } cases[] = {
        {-30, day(-30)},      // 30 s ago: still its day
        {-60, day(-60)},      // exactly a minute ago: not yet past
        {-61, "Past"},        // 61 s ago
        {86400, day(86400)},  // tomorrow
        {std::nullopt, "Past"},
    };
    for (const auto& c : cases) {
        std::optional<foundation::Date> date;
        if (c.offset) date = kStart.addingTimeInterval(*c.offset);
        // The trailing value only labels a failure; -1 stands for the case without a date.
        EXPECT_EQ(Sections::dateAtBeginningOfDayForDate(date, kStart), c.title) << (c.offset ? *c.offset : -1);
    }
}

TEST(ScheduledPostSectionsTest, DaysAscendingThenPastNewestFirst) {
    const double d = 86400;
    ScheduledPostStore::PostList posts = {
        makePost("late-tomorrow", kStart.addingTimeInterval(d + 3600)),
        makePost("old", kStart.addingTimeInterval(-3 * d)),
        makePost("early-tomorrow", kStart.addingTimeInterval(d + 60)),
        makePost("older", kStart.addingTimeInterval(-4 * d)),
        makePost("soon", kStart.addingTimeInterval(120)),
        makePost("recent", kStart.addingTimeInterval(-120)),
        makePost("undated", std::nullopt),
    };
    // The input is out of order on purpose. The posts at d + 60 and d + 3600 share tomorrow's
    // title, while those at -120, -3d and -4d and the undated one fall under "Past", which makes
    // three sections from seven posts.
    auto sections = Sections::group(posts, kStart);
    ASSERT_EQ(sections.arrayDates, (std::vector<std::string>{day(120), day(d + 60), "Past"}));
    EXPECT_EQ(ids(sections.dictionary.at(day(120))), std::vector<std::string>{"soon"});
    EXPECT_EQ(ids(sections.dictionary.at(day(d + 60))), (std::vector<std::string>{"early-tomorrow", "late-tomorrow"}));
    EXPECT_EQ(ids(sections.dictionary.at("Past")), (std::vector<std::string>{"recent", "old", "older", "undated"}));
    // arrayPosts runs oldest first, so the undated post leads here although it closes the
    // newest-first "Past" section.
    EXPECT_EQ(ids(sections.arrayPosts).front(), "undated") << "no date sorts as the distant past";
    EXPECT_EQ(sections.postAt(1, 1)->notificationId, "late-tomorrow");
    // Valid sections are 0 to 2, and section 0 holds one post; a position outside either range
    // gives null.
    EXPECT_EQ(sections.postAt(3, 0), nullptr);
    EXPECT_EQ(sections.postAt(0, 5), nullptr);
}

TEST(ScheduledPostSectionsTest, NoPostsNoSections) {
    auto sections = Sections::group({}, kStart);
    EXPECT_TRUE(sections.arrayDates.empty());
    EXPECT_EQ(sections.sectionCount(), 0);
    // Asking for a section that doesn't exist counts zero items.
    EXPECT_EQ(sections.itemCount(0), 0);
}

}  // namespace
}  // namespace velta::accounttest
