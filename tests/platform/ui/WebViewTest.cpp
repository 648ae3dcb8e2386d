/*
 * Checks that a web view hands an acceptable address to the system's opener and shows it, and
 * stays blank for the rest. A load marks the view as loading at once, while the outcome arrives
 * after the test clock moves. The fixture records what the opener was given and what the finish
 * callback reported, and the tests compare those lists with the view's state. The opener is
 * process-wide, so it is installed before the view is made and removed again after each test.
 */
#include "platform/ui/WebView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/system/EventRecorder.h"
#include "platform/system/UrlLauncher.h"
#include "tests/platform/ui/ControlTestSupport.h"

using foundation::Rect;
using ui::WebView;

namespace {

// A page in a shown screen; the system's opener is replaced by one that
// records the addresses and answers `opens`.
class WebViewTest : public controltest::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // The recorder is shared across tests, and one test expects an exact number of events, so
        // earlier entries have to go.
        sys::EventRecorder::shared().clear();
        sys::UrlLauncher::setLauncher([this](const std::vector<std::string>& argv) {
            // The address is the last argument of the command; what stands before it is of no
            // interest here.
            launched.push_back(argv.back());
            return opens;
        });
        web = add(std::make_shared<WebView>(Rect{0, 100, 390, 500}));
        web->onLoadFinished = [this](WebView&, bool opened) { finished.push_back(opened); };
    }
    void TearDown() override {
        // The installed function captures this fixture, so it must not outlive it.
        sys::UrlLauncher::setLauncher(nullptr);
        ScreenTest::TearDown();
    }
    void loadAndSettle(const std::string& url) {
        web->loadRequest(url);
        // The answer is delivered through the main queue, which runs as the clock advances;
        // without this step the view would still be loading.
        ui->advance(0.1);
    }

    std::shared_ptr<WebView> web;
    std::vector<std::string> launched;
    std::vector<bool> finished;
    // Read each time the opener is called, so a test can change the answer between loads.
    bool opens = true;
};

TEST_F(WebViewTest, AWebAddressIsHandedToTheSystemOncePerLoadAndShown) {
    web->loadRequest("https://example.org/whatsnew");
    EXPECT_TRUE(web->isLoading());
    EXPECT_EQ(web->url(), "https://example.org/whatsnew");
    ui->advance(0.1);
    EXPECT_EQ(web->state(), WebView::State::Loaded);
    EXPECT_EQ(launched, (std::vector<std::string>{"https://example.org/whatsnew"}));
    EXPECT_EQ(finished, (std::vector<bool>{true}));
    auto shown = ui->findByAccessibilityValue("https://example.org/whatsnew");
    ASSERT_TRUE(shown);
    EXPECT_TRUE(shown->isDescendantOf(web.get()));
    EXPECT_EQ(web->statusLabel()->text(), "Opened in your browser.");

    // Each load asks again (a screen shown again loads again); nothing else does.
    ui->advance(5);
    // A reload repeats the current address and counts as a load of its own, which is why it
    // appears twice in the list below.
    web->reload();
    ui->advance(0.1);
    loadAndSettle("http://example.org/privacy_policy?lang=en#top");
    EXPECT_EQ(launched, (std::vector<std::string>{"https://example.org/whatsnew", "https://example.org/whatsnew",
                                                  "http://example.org/privacy_policy?lang=en#top"}));
    EXPECT_EQ(web->requests().size(), 3u);
    EXPECT_EQ(sys::EventRecorder::shared().eventsOfKind("openURL").size(), 3u);
}

TEST_F(WebViewTest, AddressesThatAreNotWebPagesLeaveItBlankAndReachNoOne) {
    const char* refused[] = {
        "",
        "example.org",                      // no scheme
        "ftp://example.org/file",           // not the web
        "javascript:alert(1)",
        "file:///etc/passwd",
        "instagram://user?username=velta",  // another app
        "https:example.org",                // no "//"
        "https://",                         // no host
        "https:///path",
        "https://user@/path",
        "https://exa mple.org/",            // a blank
        "https://example.org/\n--help",     // a control character
        "-https://example.org",
    };
    // Starting from a loaded page shows that a refused address also clears what was there, and not
    // merely that a new view is blank.
    web->loadRequest("https://example.org/first");
    ui->advance(0.1);
    // Both records are emptied so that the checks after the loop see the refused addresses alone.
    launched.clear();
    finished.clear();
    for (const char* url : refused) {
        SCOPED_TRACE(url);
        EXPECT_FALSE(WebView::isWebAddress(url));
        loadAndSettle(url);
        EXPECT_EQ(web->state(), WebView::State::Blank);
        EXPECT_EQ(web->url(), "");
        EXPECT_TRUE(web->addressLabel()->isHidden());
        EXPECT_TRUE(web->statusLabel()->isHidden());
        // The request is noted even when it is refused, so the history holds what was asked for,
        // not what was opened.
        EXPECT_EQ(web->requests().back(), url);
    }
    EXPECT_TRUE(launched.empty());
    // Each refused address still reports once, with false, so a caller waiting for the callback is
    // not left hanging.
    EXPECT_EQ(finished, std::vector<bool>(std::size(refused), false));
    // A missing path, an upper-case scheme, a port and a user name before the host are all
    // acceptable.
    for (const char* ok : {"https://example.org", "HTTP://Example.org:8080/a?b=c", "https://user@example.org/x"})
        EXPECT_TRUE(WebView::isWebAddress(ok)) << ok;
}

TEST_F(WebViewTest, APageTheSystemCannotOpenStaysBlank) {
    opens = false;
    loadAndSettle("https://example.org/offline");
    // Unlike a malformed address, this one does reach the opener; the view goes blank because the
    // opener said no.
    EXPECT_EQ(launched.size(), 1u);
    EXPECT_EQ(web->state(), WebView::State::Blank);
    EXPECT_EQ(web->url(), "");
    EXPECT_FALSE(ui->findByAccessibilityValue("https://example.org/offline"));
    EXPECT_EQ(finished, (std::vector<bool>{false}));
}

TEST_F(WebViewTest, ALaterLoadTakesOverFromOneStillWaiting) {
    opens = false;
    web->loadRequest("https://example.org/slow");  // its answer comes on the main queue, after the next load
    opens = true;
    web->loadRequest("https://example.org/second");
    ui->advance(0.1);
    EXPECT_EQ(web->state(), WebView::State::Loaded);
    EXPECT_EQ(web->url(), "https://example.org/second");
    EXPECT_EQ(finished, (std::vector<bool>{true}));  // the superseded load tells no one
}

}  // namespace
