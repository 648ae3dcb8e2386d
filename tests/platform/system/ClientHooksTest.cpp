/*
 * Checks the Analytics and FacebookClient hooks, which send nothing in these tests but leave
 * events in EventRecorder and lines in the log. The fixture catches log lines through a sink, so
 * tests can check both what is recorded and what is echoed or kept out of the log. For
 * FacebookClient the order of calls matters: a callback address is handled only after
 * applicationDidFinishLaunching.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/foundation/Log.h"
#include "platform/foundation/Settings.h"
#include "platform/system/Analytics.h"
#include "platform/system/EventRecorder.h"
#include "platform/system/FacebookClient.h"
#include "tests/platform/system/SystemFixture.h"

namespace systemtest {
namespace {

using sys::Analytics;
using sys::AnalyticsLogLevel;
using sys::EventRecorder;
using sys::FacebookClient;

class ClientHooksTest : public SystemTest {
protected:
    void SetUp() override {
        SystemTest::SetUp();
        foundation::setLogSink([this](std::string_view line) { log_.emplace_back(line); });
    }
    void TearDown() override {
        // The sink holds a pointer to this fixture, so it must be removed before log_ is
        // destroyed; a later log line would otherwise write to a dead object.
        foundation::setLogSink(nullptr);
        SystemTest::TearDown();
    }
    bool logged(std::string_view part) const {
        for (const auto& line : log_)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> log_;
};

TEST_F(ClientHooksTest, AnalyticsKeepsEveryEventButEchoesOnlyWhatItsLevelAllows) {
    // The echo of an event counts as Info and the notice about a missing configure() as Warning.
    // At level Warning the notice therefore appears without the echo, and at Error neither does.
    struct Case {
        AnalyticsLogLevel level;
        bool configured;
        bool eventEchoed;
        bool warnedUnconfigured;
    } cases[] = {
        {AnalyticsLogLevel::Info, false, true, true},
        {AnalyticsLogLevel::Info, true, true, false},
        {AnalyticsLogLevel::Warning, false, false, true},
        {AnalyticsLogLevel::Error, false, false, false},
        {AnalyticsLogLevel::Error, true, false, false},
    };
    for (const auto& c : cases) {
        // Analytics and the recorder keep their state between cases, so both are cleared;
        // otherwise a configured case would carry over into the next.
        Analytics::reset();
        EventRecorder::shared().clear();
        Analytics::setLogLevel(c.level);
        if (c.configured) Analytics::configure();
        // Comes after configure(), so that lines written while configuring are not taken for the
        // echo of the event.
        log_.clear();
        Analytics::logEvent("Template Created");
        auto events = EventRecorder::shared().eventsOfKind("analytics");
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].detail["name"], "Template Created");
        EXPECT_EQ(logged("System analytics"), c.eventEchoed) << int(c.level) << c.configured;
        EXPECT_EQ(logged("before the client was configured"), c.warnedUnconfigured) << int(c.level) << c.configured;
    }
}

TEST_F(ClientHooksTest, AnalyticsIsConfiguredOnce) {
    EXPECT_FALSE(Analytics::isConfigured());
    Analytics::setLogLevel(AnalyticsLogLevel::Error);
    Analytics::configure();
    Analytics::configure();
    EXPECT_TRUE(Analytics::isConfigured());
    EXPECT_EQ(Analytics::logLevel(), AnalyticsLogLevel::Error);
    auto configured = EventRecorder::shared().eventsOfKind("analyticsConfigured");
    // The second configure() adds no second event, and the one recorded holds the level set before
    // the first call.
    ASSERT_EQ(configured.size(), 1u);
    EXPECT_EQ(configured[0].detail["logLevel"], int(AnalyticsLogLevel::Error));
}

TEST_F(ClientHooksTest, FacebookHandlesOnlyItsOwnCallbackAfterLaunch) {
    foundation::Settings::setForTesting({{"facebookAppID", "123456"}});
    EXPECT_EQ(FacebookClient::callbackScheme(), "fb123456");
    auto& client = FacebookClient::shared();
    const std::string callback = "fb123456://bridge/share?token=secret";
    // Refused because nothing has launched yet, but still recorded: this is opened[0] below.
    EXPECT_FALSE(client.applicationOpenURL(callback, "com.facebook.Facebook", {})) << "not launched yet";

    client.applicationDidFinishLaunching({{"url", "x"}});
    EXPECT_TRUE(client.hasLaunched());
    struct Case {
        std::string url;
        bool handled;
    } cases[] = {
        {callback, true},
        {"FB123456://authorize#access", true},
        {"fb654321://bridge", false},
        {"fb://profile", false},
        {"https://facebook.com/fb123456", false},
        {"instagram://library", false},
    };
    for (const auto& c : cases) EXPECT_EQ(client.applicationOpenURL(c.url, "", {}), c.handled) << c.url;

    auto opened = EventRecorder::shared().eventsOfKind("facebookOpenURL");
    // Six cases plus the call made before launch give seven events, handled or not. Index 2 is
    // therefore the second case of the loop.
    ASSERT_EQ(opened.size(), std::size(cases) + 1);
    EXPECT_EQ(opened[0].detail["url"], "fb123456://bridge/share") << "the query can carry tokens";
    EXPECT_EQ(opened[0].detail["sourceApplication"], "com.facebook.Facebook");
    // The fragment is cut off as well as the query, while the letter case of the address stays as
    // given.
    EXPECT_EQ(opened[2].detail["url"], "FB123456://authorize");
    EXPECT_FALSE(logged("secret"));
    auto launch = EventRecorder::shared().eventsOfKind("facebookLaunch");
    ASSERT_EQ(launch.size(), 1u);
    // Only the option names are recorded; the value "x" is not.
    EXPECT_EQ(launch[0].detail["options"], foundation::Json::array({"url"}));
}

TEST_F(ClientHooksTest, FacebookWithoutAUsableIdHandlesNothing) {
    FacebookClient::shared().applicationDidFinishLaunching(foundation::Json::object());
    // Null, empty, not all digits, and a number instead of a string: none of them gives a callback
    // scheme.
    for (foundation::Json id : {foundation::Json(), foundation::Json(""), foundation::Json("12ab"), foundation::Json(42)}) {
        foundation::Settings::setForTesting({{"facebookAppID", id}});
        EXPECT_EQ(FacebookClient::callbackScheme(), "") << id;
        // With an empty ID, simply joining "fb" and the ID would make fb a valid scheme and
        // wrongly accept this address.
        EXPECT_FALSE(FacebookClient::shared().applicationOpenURL("fb://x", "", {})) << id;
        EXPECT_FALSE(FacebookClient::shared().applicationOpenURL("fb12ab://x", "", {})) << id;
    }
}

}  // namespace
}  // namespace systemtest
