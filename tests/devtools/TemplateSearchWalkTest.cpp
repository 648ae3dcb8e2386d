// The template search as a person walks it in the real program, against
// the real local back end: home, "Templates", the search button, "bday",
// then drags down the results until no more pages come.

#include "tests/devtools/WalkFixture.h"
#include "tests/support/BackendProcess.h"

namespace {

// The search button sits at the right end of the tab's title bar.
const std::string kSearch = "tap \"Templates\"\nwait-for Template/TemplatesViewController\nwait 3\n"
                            "tap-at 355 69\nwait 1\n"
                            "type \"bday\\n\"\nwait 4\n";
const std::string kDragDown = "drag 195 760 195 160\nwait 3\n";

class TemplateSearchWalkTest : public walktest::WalkFixture {};

TEST_F(TemplateSearchWalkTest, ABdaySearchPagesThroughThirtyResultsFromHome) {
    testsupport::BackendProcess backend;
    std::string script = walktest::kStartUp + kSearch + "expect \"Bday Card 1\"\nexpect \"Bday Card 2\"\n";
    for (int i = 0; i < 6; ++i) script += kDragDown;
    script += "expect \"Bday Card 30\"\n";
    auto run = walk({}, script, foundation::Json{{"backEnd", backend.origin()}}.dump());
    ASSERT_EQ(run.status, 0) << run.errors;

    // One request per page, each after the results held, never one twice.
    auto pages = backend.recorded("searchTemplate");
    std::vector<std::string> skips;
    for (const auto& page : pages) {
        EXPECT_EQ(page.value("search", ""), "bday");
        EXPECT_EQ(page.value("total", ""), "14");
        skips.push_back(page.value("skip", ""));
    }
    EXPECT_EQ(skips, (std::vector<std::string>{"0", "14", "28"})) << backend.log();
}

}  // namespace
