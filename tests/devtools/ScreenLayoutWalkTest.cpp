// Every screen of the real program on the default phone screen (390 x 844
// points), the way a person first sees it: no control shows only in part,
// no label's text is cut, and every picture a screen asks the picture
// catalogue for is one the build drew.

#include <set>
#include <sstream>

#include "tests/devtools/WalkFixture.h"

namespace walktest {
namespace {

class ScreenLayoutWalkTest : public WalkFixture {
protected:
    // The names the catalogue was asked for and had no picture of
    // ('Picture "NAME": not found' in the log).
    static std::set<std::string> missingPictures(const std::string& log) {
        std::set<std::string> names;
        const std::string head = "Picture \"";
        std::istringstream lines(log);
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind(head, 0) != 0) continue;
            const size_t end = line.find('"', head.size());
            if (end != std::string::npos) names.insert(line.substr(head.size(), end - head.size()));
        }
        return names;
    }
    static std::string joined(const std::set<std::string>& names) {
        std::string text;
        for (const auto& name : names) text += " \"" + name + "\"";
        return text;
    }
};

TEST_F(ScreenLayoutWalkTest, EveryRegisteredScreenFitsThePhoneScreen) {
    auto run = walk({"--grant-photo-access"}, "wait 2\ncheck-every-screen-layout\n");
    EXPECT_EQ(run.status, 0) << run.errors;
}

TEST_F(ScreenLayoutWalkTest, EveryPictureAScreenAsksForIsDrawn) {
    auto run = walk({"--grant-photo-access"}, "wait 2\ncheck-every-screen-layout\n");
    // Every screen was opened: the walk went through the step, whatever
    // layout faults it reported.
    ASSERT_TRUE(run.status == 0 || run.errors.find(":2: check-every-screen-layout:") != std::string::npos)
        << run.errors;
    auto missing = missingPictures(run.errors);
    EXPECT_TRUE(missing.empty()) << "no picture is drawn for" << joined(missing);
}

// The more-tools screen as a person reaches it: nothing shows in part and
// every tool tile has its drawn picture.
TEST_F(ScreenLayoutWalkTest, MoreToolsShowsEveryToolWithItsPicture) {
    auto run = walk({}, kToMoreTools + "check-layout\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    auto missing = missingPictures(run.errors);
    for (const char* tile : {"nhCamera", "nhEdit Crop", "nhScheduler", "nhPattern", "nhTrim", "nhAdd Music"})
        EXPECT_EQ(missing.count(tile), 0u) << tile;
}

}  // namespace
}  // namespace walktest
