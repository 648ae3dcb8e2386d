// The five-tab container reached through the real app by velta-walk (it is
// opened by name: nothing on the app's path opens it). The container starts
// with an earlier version recorded as installed, so this launch is the
// first of an update and the bundle's three what's-new pages come up:
// "Next", "Next", "Got it". Then the network goes away and comes back: the
// no-connection label shows and hides.

#include <cstdlib>
#include <fstream>
#include <string>

#include "tests/devtools/WalkFixture.h"

namespace walktest {
namespace {

class TabsWalkTest : public WalkFixture {
protected:
    // Writes the next run's defaults with python3's plistlib: an earlier
    // version already installed and used.
    void installEarlierVersion() {
        auto prefs = dir_ / ("container" + std::to_string(runs_ + 1)) / "Library" / "Preferences";
        fs::create_directories(prefs);
        auto script = dir_ / "writer.py";
        std::ofstream(script) << "import plistlib, sys\n"
                                 "plistlib.dump({'VersionInstalled': ['3.0.0'], 'VersionUsed': 4, 'isFirstTime': True},\n"
                                 "              open(sys.argv[1], 'wb'), fmt=plistlib.FMT_BINARY)\n";
        std::string command = "python3 " + script.string() + " '" + (prefs / "com.velta.app.plist").string() + "'";
        ASSERT_EQ(std::system(command.c_str()), 0);
    }
};

TEST_F(TabsWalkTest, WhatsNewPagesAfterAnUpdateAndTheConnectionLabel) {
    installEarlierVersion();
    auto run = walk({"--grant-photo-access", "--open", "Main/CustomTabViewController"},
                    "wait-for Tools/NewUpdateViewController\nwait 1\n"
                    "expect \"Arrange your tools\" Next\nexpect-absent \"Got it\"\n"
                    "tap Next\nwait 1\n"
                    "expect Next\nexpect-absent \"Got it\"\n"
                    "tap Next\nwait 1\n"
                    "expect \"Fresh content\" \"Got it\"\nexpect-absent Next\n"
                    "tap \"Got it\"\nwait 1\n"
                    "wait-for Main/CustomTabViewController\n"
                    "expect Projects Design Home Store Profile\n"
                    "network offline\nwait 1\n"
                    "expect \"No Internet Connection\"\n"
                    "network online\nwait 1\n"
                    "expect-absent \"No Internet Connection\"\n"
                    "tap Store\nwait 1\nexpect-absent \"The content store will show here.\"\n");
    ASSERT_EQ(run.status, 0) << run.errors;
}

TEST_F(TabsWalkTest, AFreshInstallShowsNoWhatsNew) {
    auto run = walk({"--grant-photo-access", "--open", "Main/CustomTabViewController"},
                    "wait-for Main/CustomTabViewController\nwait 2\n"
                    "wait-for Main/CustomTabViewController\nexpect-absent Next\nexpect-absent \"Got it\"\n");
    ASSERT_EQ(run.status, 0) << run.errors;
}

}  // namespace
}  // namespace walktest
