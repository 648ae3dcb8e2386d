/*
 * Tests the update offer at two levels. Answer bodies go straight into
 * AppUpdateCheck::offerFromAnswer first; after that the fixture follows the whole path from
 * AppDelegate::checkForAppUpdate through a local HTTP server and the alert to the store page.
 * Settings and the URL launcher are replaced for the whole process, so both must be put back after
 * each test. The server's answer has to be set before the check starts.
 */
#include <gtest/gtest.h>

#include "app/AppUpdateCheck.h"
#include "platform/foundation/Container.h"
#include "platform/foundation/Settings.h"
#include "platform/system/EventRecorder.h"
#include "platform/system/UrlLauncher.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/TestDriver.h"
#include "tests/app/ShellTest.h"
#include "tests/support/TestHttpServer.h"

namespace velta::shelltest {
namespace {

// An offer needs a numeric count of 1 and one result object whose version is text. That version
// only has to differ from the running 3.3.2, so 3.0 is offered as well. Missing notes become an
// empty text.
TEST(AppUpdateOfferTest, OnlyOneResultWithAnotherVersionIsAnOffer) {
    struct Case {
        const char* name;
        std::string body;
        std::optional<std::string> version;
        std::string notes;
    } cases[] = {
        {"newer", R"({"resultCount":1,"results":[{"version":"3.4.0","releaseNotes":"New packs"}]})", "3.4.0",
         "New packs"},
        {"older counts too", R"({"resultCount":1,"results":[{"version":"3.0"}]})", "3.0", ""},
        {"running version", R"({"resultCount":1,"results":[{"version":"3.3.2","releaseNotes":"x"}]})", {}, ""},
        {"no result", R"({"resultCount":0,"results":[]})", {}, ""},
        {"two results", R"({"resultCount":2,"results":[{"version":"4"},{"version":"5"}]})", {}, ""},
        {"count without results", R"({"resultCount":1})", {}, ""},
        {"result not an object", R"({"resultCount":1,"results":["4.0"]})", {}, ""},
        {"version not text", R"({"resultCount":1,"results":[{"version":4}]})", {}, ""},
        {"count as text", R"({"resultCount":"1","results":[{"version":"4"}]})", {}, ""},
        {"not JSON", "<html>busy</html>", {}, ""},
        {"a list", "[1]", {}, ""},
    };
    for (const auto& c : cases) {
        auto offer = AppUpdateCheck::offerFromAnswer(c.body, "3.3.2");
        // Fatal on purpose: past this point the offer and the expected version are either both
        // present or both absent, so reading them below is valid.
        ASSERT_EQ(offer.has_value(), c.version.has_value()) << c.name;
        if (!offer) continue;
        EXPECT_EQ(offer->version, *c.version) << c.name;
        EXPECT_EQ(offer->releaseNotes, c.notes) << c.name;
    }
}

class AppUpdateTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        foundation::Settings::setForTesting({{"appUpdateLookupURL", server_.url("/json")},
                                             {"appStorePageURL", "https://velta.invalid/download"}});
        // Nothing is started: the desktop opener only records what it is given.
        sys::UrlLauncher::setLauncher([this](const std::vector<std::string>& argv) {
            launched_.push_back(argv);
            return true;
        });
        // The alert needs a controller on screen to be presented from.
        driver_ = std::make_unique<ui::TestDriver>();
        root_ = std::make_shared<ui::ViewController>();
        driver_->show(root_);
    }
    // The launcher's callback captures this fixture, so it must be removed before the fixture goes
    // away. The base class is torn down last, in reverse of the set-up.
    void TearDown() override {
        driver_.reset();
        sys::UrlLauncher::setLauncher(nullptr);
        foundation::Settings::setForTesting(nullptr);
        ShellTest::TearDown();
    }
    // The answer comes over HTTP, so the loop runs until something is presented or the limit
    // passes. Advancing the driver then lets the presentation settle before a tap. The result is
    // null if nothing came up or if it is not an alert, so callers assert on it.
    std::shared_ptr<ui::AlertController> waitForAlert() {
        loop().runUntil([&] { return root_->presentedViewController() != nullptr; }, 10);
        driver_->advance(1);
        return std::dynamic_pointer_cast<ui::AlertController>(root_->presentedViewController());
    }
    testsupport::TestHttpServer server_;
    std::vector<std::vector<std::string>> launched_;
    std::unique_ptr<ui::TestDriver> driver_;
    std::shared_ptr<ui::ViewController> root_;
};

TEST_F(AppUpdateTest, ANewerVersionIsOfferedAndUpdateOpensTheStorePage) {
    server_.setJson(R"({"resultCount":1,"results":[{"version":"9.0.1","releaseNotes":"Faster exports"}]})");
    AppDelegate::shared()->checkForAppUpdate();
    auto alert = waitForAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->alertTitle(), "Update availble !!\nWhat's new?");
    EXPECT_EQ(alert->message(), "Faster exports");
    ASSERT_EQ(alert->actions().size(), 2u);
    // The order of the buttons is part of the check: Later first, Update second.
    EXPECT_EQ(alert->actions()[0]->title(), "Later");
    EXPECT_EQ(alert->actions()[0]->style(), ui::AlertActionStyle::Destructive);
    EXPECT_EQ(alert->actions()[1]->title(), "Update");
    // The lookup identifies the app by its bundle identifier in the query.
    EXPECT_EQ(server_.lastRequest().query, "bundleId=" + foundation::Bundle::identifier());

    driver_->tap(driver_->findByTitle("Update"));
    driver_->advance(1);
    EXPECT_EQ(root_->presentedViewController(), nullptr);
    // The opening is seen twice: the recorder notes the requested address, and the replaced
    // launcher receives the desktop command for it.
    auto opened = sys::EventRecorder::shared().eventsOfKind("openURL");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].detail["url"], "https://velta.invalid/download");
    EXPECT_EQ(launched_, (std::vector<std::vector<std::string>>{{"xdg-open", "https://velta.invalid/download"}}));
}

TEST_F(AppUpdateTest, LaterOpensNothing) {
    // No release notes here, and the alert must still appear.
    server_.setJson(R"({"resultCount":1,"results":[{"version":"9.0.1"}]})");
    AppDelegate::shared()->checkForAppUpdate();
    ASSERT_NE(waitForAlert(), nullptr);
    driver_->tap(driver_->findByTitle("Later"));
    driver_->advance(1);
    EXPECT_EQ(root_->presentedViewController(), nullptr);
    EXPECT_TRUE(sys::EventRecorder::shared().eventsOfKind("openURL").empty());
}

TEST_F(AppUpdateTest, NoLookupSettingAsksNobody) {
    // An empty object overrides the settings with nothing in them, unlike the nullptr in TearDown.
    // The lookup address is then empty and no request may reach the server.
    foundation::Settings::setForTesting(foundation::Json::object());
    EXPECT_EQ(AppUpdateCheck::lookupURL(), "");
    AppDelegate::shared()->checkForAppUpdate();
    EXPECT_EQ(server_.requestCount(), 0u);
}

}  // namespace
}  // namespace velta::shelltest
