// The post scheduler in the real app, driven by velta-walk from the home
// screen: a post of a library photo due a minute ahead is stored in
// "ScheduledPost" (read back by python3's plistlib, not our code) with one
// reminder carrying its uid; the reminder shows its sheet when the clock
// reaches it, in the same run or at the next start, and "View Post" opens
// the post; a re-save leaves one reminder with the new uid. A hashtag
// group made on the list screen goes first in "HashTagArray" and its copy
// button puts the credit line and its tags on the pasteboard.

#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "tests/devtools/WalkFixture.h"

namespace walktest {
namespace {

// Prints one line per stored post ("post", class name, notificationId,
// caption), per pending reminder with a uid ("reminder", uid, body) and per
// hashtag group ("group", title, tags), tab-separated.
const char* kStoredReader = R"(import json, plistlib, sys
prefs = plistlib.load(open(sys.argv[1], 'rb'))
if 'ScheduledPost' in prefs:
    archive = plistlib.loads(prefs['ScheduledPost'])
    objects = archive['$objects']
    def get(v):
        return objects[v.data] if isinstance(v, plistlib.UID) else v
    for ref in get(archive['$top']['root'])['NS.objects']:
        item = get(ref)
        print('post\t%s\t%s\t%s' % (get(item['$class'])['$classname'], get(item['notificationId']), get(item['caption'])))
for group in prefs.get('HashTagArray', []):
    print('group\t%s\t%s' % (group['Title'], group['Tags']))
try:
    store = json.load(open(sys.argv[2]))
except OSError:
    store = {}
for n in store.get('pending', []):
    if 'uid' in n.get('userInfo', {}):
        print('reminder\t%s\t%s' % (n['userInfo']['uid'], n['body']))
)";

struct Stored {
    std::vector<std::vector<std::string>> posts, reminders, groups;
};

// From home: the scheduler, a new post of `photo` captioned, two minute
// steps ahead. The picker counts whole minutes, so one step can be only
// seconds away and the reminder would come while the walk still runs.
std::string newPost(const fs::path& photo, const std::string& caption) {
    return "push Tools/InstagramSchedularViewController\n"
           "wait-for Tools/InstagramSchedularViewController\n"
           "tap Add\nwait 3\n"
           "pick " + photo.string() + "\n"
           "wait-for Tools/NewInstagramPostViewController\nwait 1\n"
           "tap Caption\ntype \"" + caption + "\"\n"
           "tap \"Select Date\"\nwait 1\ntap \"minute +\"\ntap \"minute +\"\ntap Done\nwait 1\n"
           "tap Schedule\nwait 3\n"
           "wait-for Tools/InstagramSchedularViewController\n";
}

class SchedulerWalkTest : public WalkFixture {
protected:
    Stored stored(int run) {
        auto script = dir_ / "reader.py";
        std::ofstream(script) << kStoredReader;
        auto notifications = container(run) / "Library" / "Notifications" / "Notifications.json";
        std::string command = "python3 " + script.string() + " '" + preferences(run).string() + "' '" +
                              notifications.string() + "' 2>&1";
        Stored result;
        FILE* pipe = popen(command.c_str(), "r");
        if (!pipe) return result;
        char line[4096];
        while (fgets(line, sizeof line, pipe)) {
            std::vector<std::string> fields;
            std::string text(line);
            if (!text.empty() && text.back() == '\n') text.pop_back();
            size_t start = 0;
            for (size_t tab; (tab = text.find('\t', start)) != std::string::npos; start = tab + 1)
                fields.push_back(text.substr(start, tab - start));
            fields.push_back(text.substr(start));
            if (fields[0] == "post") result.posts.push_back(fields);
            else if (fields[0] == "reminder") result.reminders.push_back(fields);
            else if (fields[0] == "group") result.groups.push_back(fields);
            else ADD_FAILURE() << "reader: " << text;
        }
        EXPECT_EQ(pclose(pipe), 0);
        return result;
    }
    // The next run starts on a copy of run `run`'s container.
    void carryOver(int run) {
        std::error_code ec;
        fs::copy(container(run), container(run + 1), fs::copy_options::recursive, ec);
        ASSERT_FALSE(ec) << ec.message();
    }
    fs::path photo() {
        fs::create_directories(pictures());
        auto path = pictures() / "beach.jpg";
        auto image = graphics::Image::filled(320, 240, graphics::Color::rgba(0.9, 0.5, 0.2));
        EXPECT_TRUE(graphics::ImageCodec::writeJPEG(*image, path, 0.9));
        return path;
    }
};

TEST_F(SchedulerWalkTest, ReminderOfANewPostOpensItAndAResaveKeepsOneReminder) {
    auto run = walk({}, kStartUp + newPost(photo(), "Sunset at the pier"));
    ASSERT_EQ(run.status, 0) << run.errors;
    auto first = stored(1);
    ASSERT_EQ(first.posts.size(), 1u) << run.errors;
    EXPECT_EQ(first.posts[0][1], "InstagramPost");
    EXPECT_EQ(first.posts[0][3], "Sunset at the pier");
    ASSERT_EQ(first.reminders.size(), 1u);
    EXPECT_EQ(first.reminders[0][1], first.posts[0][2]) << "the reminder carries the post's uid";
    EXPECT_EQ(first.reminders[0][2], "It's time to post on Instagram");

    // The same phone a moment later: the clock reaches the reminder.
    carryOver(1);
    auto again = walk({"--grant-photo-access"}, "wait-for Home/HomeSelectionViewController\n"
                          "wait 200\n"
                          "expect \"It's time to post on Instagram\" \"View Post\"\n"
                          "tap \"View Post\"\nwait 1.5\n"
                          "wait-for Tools/NewInstagramPostViewController\n"
                          "expect \"Sunset at the pier\"\n"
                          "tap \"Select Date\"\nwait 1\ntap \"minute +\"\ntap \"minute +\"\ntap Done\nwait 1\n"
                          "tap Back\nwait 2\n");
    ASSERT_EQ(again.status, 0) << again.errors;
    auto second = stored(2);
    ASSERT_EQ(second.posts.size(), 1u);
    EXPECT_NE(second.posts[0][2], first.posts[0][2]) << "a re-save gives the post a new identity";
    ASSERT_EQ(second.reminders.size(), 1u);
    EXPECT_EQ(second.reminders[0][1], second.posts[0][2]);
}

TEST_F(SchedulerWalkTest, ReminderDueBetweenTwoRunsIsDeliveredAtTheNextStart) {
    auto run = walk({}, kStartUp + newPost(photo(), "Harbour lights"));
    ASSERT_EQ(run.status, 0) << run.errors;
    ASSERT_EQ(stored(1).reminders.size(), 1u) << run.errors;

    carryOver(1);
    auto next = walk({"--grant-photo-access", "--clock-ahead", "300"},
                     "wait-for Home/HomeSelectionViewController\nwait 2\n"
                     "expect \"It's time to post on Instagram\"\n"
                     "tap \"View Post\"\nwait 1.5\n"
                     "wait-for Tools/NewInstagramPostViewController\n"
                     "expect \"Harbour lights\"\n");
    ASSERT_EQ(next.status, 0) << next.errors;
    EXPECT_TRUE(stored(2).reminders.empty()) << "the reminder was delivered";
}

TEST_F(SchedulerWalkTest, NewHashtagGroupGoesFirstAndItsCopyHoldsTheCreditLine) {
    auto run = walk({"--grant-photo-access", "--open", "Comman/HashTagViewController"},
                    "wait-for Comman/HashTagViewController\nwait 1\n"
                    "tap Add\nwait-for Comman/NewHashTagViewController\nwait 1\n"
                    "type Travel\n"
                    "tap \"Group Tags\"\ntype a\ntype \" \"\ntype b\n"
                    "expect \"2 Hashtags\"\n"
                    "tap Save\nwait-for Comman/HashTagViewController\nwait 1\n"
                    "tap \"Copy Travel\"\nwait 1\n"
                    "expect-pasteboard \"Edited with @velta.app #velta #a #b\"\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    auto groups = stored(1).groups;
    ASSERT_FALSE(groups.empty());
    EXPECT_EQ(groups[0], (std::vector<std::string>{"group", "Travel", "#a #b"}));
    EXPECT_GT(groups.size(), 1u) << "the seeded groups follow";
}

}  // namespace
}  // namespace walktest
