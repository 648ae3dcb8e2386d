// The free-photo search against the local back end's sample service: what
// its requests carry, what a tap downloads and caches, the loading footer
// on answers that fail, answers that are not photo lists, cached files that
// no longer decode, and the access key staying out of the log.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "editors/photo/ImageEditorViewController.h"
#include "input/FreePhotoService.h"
#include "input/SearchUnSplashViewController.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Settings.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/graphics/PictureCatalogue.h"
#include "platform/net/Reachability.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/ScreenFactory.h"
#include "platform/ui/TestDriver.h"
#include "platform/ui/Toast.h"
#include "tests/support/AppTest.h"
#include "tests/support/BackendProcess.h"

namespace velta {
namespace {

namespace fs = std::filesystem;
using foundation::Json;

// The client identifier the sample service accepts.
constexpr const char* kKey = "5a3c1e0f9b7d2468ace13579bdf02468ace13579bdf02468ace13579bdf0246a";

// gtest builds a new fixture for each test, so each has its own backend_ object. The tests rely on
// this when they compare exact request counts.
class FreePhotoSearchTest : public testsupport::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // A function-local static is initialised once per process, so the picture folder is added
        // by whichever test runs first and not again.
        static const bool pictures = [] {
            graphics::PictureCatalogue::shared().addFolder(fs::path(VELTA_BINARY_DIR) / "resources" / "Pictures");
            return true;
        }();
        (void)pictures;
        // The address and key must be in place before a screen opens, because showing the search
        // starts its first request.
        useKey(kKey);
        driver_ = std::make_unique<ui::TestDriver>();
    }
    // The progress display, the toast and the settings are reached through static calls and would
    // outlast the fixture, so they are cleared before the next test.
    void TearDown() override {
        ui::ProgressHUD::dismiss();
        ui::Toast::dismiss();
        driver_.reset();
        foundation::Settings::setForTesting(nullptr);
        AppTest::TearDown();
    }
    // Replaces the whole settings object, so the address is written again along with the key.
    void useKey(const std::string& key) {
        foundation::Settings::setForTesting(
            Json{{"freePhotoServiceURL", backend_.origin() + "/unsplash"}, {"freePhotoAccessKey", key}});
    }
    // The search is the root of a navigation stack. A picked photo's editor then shows up as the
    // top controller, and popping it returns here.
    std::shared_ptr<SearchUnSplashViewController> showSearch() {
        auto search = std::dynamic_pointer_cast<SearchUnSplashViewController>(
            ui::ScreenFactory::instantiate("Home", "SearchUnSplashViewController"));
        EXPECT_NE(search, nullptr);
        navigation_ = std::make_shared<ui::NavigationController>(search);
        driver_->show(navigation_);
        return search;
    }
    // Each round lets background work finish, runs the loop for up to 0.1 and moves the driver on
    // by 0.2, so 300 rounds give up after 60 of driver time. The condition is called repeatedly
    // and once more at the end, so it must have no side effects.
    bool settleUntil(const std::function<bool()>& done) {
        for (int i = 0; i < 300 && !done(); ++i) {
            foundation::waitForBackgroundIdle();
            loop().runUntil(done, 0.1);
            driver_->advance(0.2);
        }
        return done();
    }
    // Returns null while no view carries the label, which lets callers wait for a tile. With
    // several matches the last one found is used.
    ui::ViewPtr photoTile(const std::string& id) {
        auto found = driver_->findAll([&](const ui::View& v) { return v.accessibilityLabel() == id; });
        return found.empty() ? nullptr : found.back();
    }
    std::string topName() const { return navigation_->topViewController()->className(); }
    // The comparison adds 1 for a match and 0 otherwise. The total covers the whole test, so a
    // later check sees earlier downloads too.
    size_t pictureRequests(const std::string& file) const {
        size_t n = 0;
        for (const auto& r : backend_.recorded("freePhotoPicture")) n += r.value("file", "") == file;
        return n;
    }
    // The photo's id is the file name itself, with no extension, which is why the ids accepted
    // from an answer matter.
    static fs::path cached(const std::string& id) {
        return foundation::Container::current().documents() / "UNSPLASH" / id;
    }

    // Members are destroyed in reverse order, so the back end declared first outlives the driver
    // and the screens held by navigation_.
    testsupport::BackendProcess backend_;
    std::unique_ptr<ui::TestDriver> driver_;
    std::shared_ptr<ui::NavigationController> navigation_;
};

TEST_F(FreePhotoSearchTest, TheListCarriesPageSizePageAndKeyAndATapCachesThePhotoOnce) {
    auto search = showSearch();
    // A cleared loading flag alone would also fit a failed request, so the wait asks for photos as
    // well.
    ASSERT_TRUE(settleUntil([&] { return !search->isLoadingData && !search->arrayData.empty(); }));
    EXPECT_TRUE(search->footerView->isHidden());
    auto requests = backend_.recorded("freePhotos");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].value("per_page", ""), "30");
    EXPECT_EQ(requests[0].value("page", ""), "1");
    EXPECT_EQ(requests[0].value("order_by", ""), "latest");
    EXPECT_EQ(requests[0].value("client_id", ""), kKey);

    // The records can be there before their tiles are laid out, so the tile gets a wait of its
    // own.
    ASSERT_TRUE(settleUntil([&] { return photoTile("sample-sea") != nullptr; }));
    driver_->tap(photoTile("sample-sea"));
    ASSERT_TRUE(settleUntil([&] { return topName() == "ImageEditorViewController"; }));
    auto editor = std::dynamic_pointer_cast<ImageEditorViewController>(navigation_->topViewController());
    ASSERT_TRUE(editor && editor->image);
    EXPECT_TRUE(editor->isFreePhotoEditing);
    EXPECT_EQ(editor->image->pixelWidth(), 480);
    // Decoding the cached file proves more than its existence: a complete picture was written.
    EXPECT_TRUE(graphics::ImageCodec::decodeFile(cached("sample-sea")).image);
    EXPECT_EQ(pictureRequests("sample-sea-regular.jpg"), 1u);
    EXPECT_FALSE(ui::ProgressHUD::isVisible());

    // A second pick reads the cached file: no request.
    navigation_->popViewController(false);
    ASSERT_TRUE(settleUntil([&] { return topName() == "SearchUnSplashViewController"; }));
    driver_->tap(photoTile("sample-sea"));
    ASSERT_TRUE(settleUntil([&] { return topName() == "ImageEditorViewController"; }));
    // The count is still the 1 from the first pick; a second download would make it 2.
    EXPECT_EQ(pictureRequests("sample-sea-regular.jpg"), 1u);
}

TEST_F(FreePhotoSearchTest, AFailedListAnswerHidesTheLoadingFooterAndAddsNothing) {
    useKey("0000000000000000000000000000000000000000000000000000000000000000");
    auto search = showSearch();
    // Checked before any settling: opening the screen must set the flag and show the footer at
    // once, without waiting for the answer.
    EXPECT_TRUE(search->isLoadingData);
    EXPECT_FALSE(search->footerView->isHidden());
    // Waiting for the recorded request as well makes sure the flag went down after the service was
    // really asked.
    ASSERT_TRUE(settleUntil([&] { return backend_.recorded("freePhotos").size() == 1 && !search->isLoadingData; }));
    EXPECT_TRUE(search->footerView->isHidden());
    EXPECT_TRUE(search->arrayData.empty());
    // Paging on an empty list asks for nothing more.
    search->loadNextPage();
    // A request raises this flag at once, as the opening of the screen showed, so a false value
    // straight after the call means none was started.
    EXPECT_FALSE(search->isLoadingData);
    // The empty grid says why.
    EXPECT_FALSE(search->lblMessage->isHidden());
    EXPECT_EQ(search->lblMessage->text(), SearchUnSplashViewController::kNoPhotosText);
}

// Offline the list cannot come: the screen says the network is unavailable
// instead of staying blank, and the message goes once photos come.
TEST_F(FreePhotoSearchTest, OfflineTheEmptyGridSaysTheNetworkIsUnavailable) {
    // The override makes the network read as unreachable, and the settings below point away from
    // backend_, so no photos can arrive by that route either.
    net::Reachability::setOverride(net::ReachabilityStatus::NotReachable);
    foundation::Settings::setForTesting(
        Json{{"freePhotoServiceURL", "http://127.0.0.1:9/unsplash"}, {"freePhotoAccessKey", kKey}});
    auto search = showSearch();
    ASSERT_TRUE(settleUntil([&] { return !search->isLoadingData; }));
    // The override is shared state and the second half needs the network back. The message checked
    // next was set while it was still in force.
    net::Reachability::setOverride(std::nullopt);
    EXPECT_TRUE(search->arrayData.empty());
    EXPECT_FALSE(search->lblMessage->isHidden());
    EXPECT_EQ(search->lblMessage->text(), SearchUnSplashViewController::kOfflineText);
    // The label's own text could be right while the label is not shown, so the driver is asked to
    // find it too.
    EXPECT_NE(driver_->findByTitle(SearchUnSplashViewController::kOfflineText), nullptr) << "on screen";

    // Brings back the local back end's address as well as the key, since both sit in the same
    // settings object.
    useKey(kKey);
    search->getPhotos();
    // Checked before settling, so it is the request that hides the message and not the arrival of
    // photos.
    EXPECT_TRUE(search->lblMessage->isHidden()) << "a new request clears it";
    ASSERT_TRUE(settleUntil([&] { return !search->isLoadingData && !search->arrayData.empty(); }));
    EXPECT_TRUE(search->lblMessage->isHidden());
}

TEST_F(FreePhotoSearchTest, TheSearchWordTravelsAsOneQueryValueAndClearingReturnsToTheLatestList) {
    auto search = showSearch();
    ASSERT_TRUE(settleUntil([&] { return !search->isLoadingData && !search->arrayData.empty(); }));
    // Kept so that clearing the search can be compared with the number of photos listed before it.
    const size_t latest = search->arrayData.size();
    struct Case {
        const char* word;
        size_t found;
    };
    // The second word holds characters that have a meaning in an address. Left as they are, "&"
    // would end the value after "sky ", "=" would make " sea" a parameter of its own, and "#"
    // would cut off the rest as a fragment.
    for (const Case& c : {Case{"blue sea", 1}, Case{"sky & sea=1#x", 0}}) {
        SCOPED_TRACE(c.word);
        search->searchBar->setText(c.word);
        search->textFieldShouldReturn(*search->searchBar);
        // Only the flag is awaited, because the second word finds nothing and a wait for results
        // would not end. This needs the search to raise the flag before textFieldShouldReturn
        // returns.
        ASSERT_TRUE(settleUntil([&] { return !search->isLoadingData; }));
        EXPECT_EQ(backend_.recorded("freePhotos").back().value("query", ""), c.word);
        EXPECT_EQ(search->arraySearch.size(), c.found);
        // With 0 found the grid must show 0 items and not fall back to the latest list.
        EXPECT_EQ(search->numberOfItems(*search->collectionView, 0), int(c.found));
    }
    // There is no wait after clearing: the latest photos must come back from what is already
    // loaded.
    search->textFieldShouldClear(*search->searchBar);
    EXPECT_TRUE(search->arraySearch.empty());
    EXPECT_EQ(search->numberOfItems(*search->collectionView, 0), int(latest));
}

TEST_F(FreePhotoSearchTest, ACachedFileThatDoesNotDecodeIsRemovedShowsErrorAndIsFetchedNextTime) {
    auto search = showSearch();
    ASSERT_TRUE(settleUntil([&] { return photoTile("sample-sand") != nullptr; }));
    fs::create_directories(cached("sample-sand").parent_path());
    // The folder is made first because nothing has been downloaded yet. The temporary stream
    // closes at the end of the statement, so the text is on disk before the tap.
    std::ofstream(cached("sample-sand")) << "not a picture";

    driver_->tap(photoTile("sample-sand"));
    // The result is not checked here; if no toast appears, the text comparison below fails.
    settleUntil([] { return ui::Toast::isVisible(); });
    EXPECT_EQ(ui::Toast::text(), "Error");
    EXPECT_FALSE(fs::exists(cached("sample-sand")));
    EXPECT_EQ(topName(), "SearchUnSplashViewController");
    // The cached file is tried before the network, and a failed decode does not start a download
    // within the same tap.
    EXPECT_EQ(pictureRequests("sample-sand-regular.jpg"), 0u);

    ui::Toast::dismiss();
    driver_->tap(photoTile("sample-sand"));
    ASSERT_TRUE(settleUntil([&] { return topName() == "ImageEditorViewController"; }));
    // The first tap removed the bad file, so the second finds no cache and makes the only request.
    EXPECT_EQ(pictureRequests("sample-sand-regular.jpg"), 1u);
    EXPECT_TRUE(graphics::ImageCodec::decodeFile(cached("sample-sand")).image);
}

TEST_F(FreePhotoSearchTest, AFailedDownloadLeavesNoFileAndTheKeyNeverReachesTheLog) {
    std::vector<std::string> lines;
    std::mutex linesMutex;  // the network layer may log from its own thread
    // The sink captures local variables by reference, so the previous one is kept and put back
    // before they go out of scope.
    auto previous = foundation::setLogSink([&](std::string_view line) {
        std::lock_guard lock(linesMutex);
        lines.emplace_back(line);
    });
    // A list refused for its key, and a download of a picture that is not there.
    useKey(std::string(kKey).replace(0, 1, "f"));
    // Each callback sets a flag of its own, so the wait can tell a failure that was delivered from
    // a callback that has not run.
    bool answered = false;
    FreePhotoService::requestList(FreePhotoService::latestAddress(2), false,
                                  [&](std::optional<FreePhotoService::Records> records) {
                                      answered = true;
                                      // A refused list arrives as no value, which is different
                                      // from a list with no photos in it.
                                      EXPECT_FALSE(records);
                                  });
    // Starts as a non-null picture, so a null afterwards must have come from the callback.
    graphics::ImagePtr delivered = graphics::Image::empty();
    bool downloaded = false;
    // The address carries the accepted key itself, so a log line quoting the failed address would
    // be caught below.
    FreePhotoService::download("missing", backend_.origin() + "/unsplash/pictures/missing-regular.jpg?client_id=" +
                                              std::string(kKey),
                               nullptr, [&](graphics::ImagePtr picture) {
                                   downloaded = true;
                                   delivered = picture;
                               });
    ASSERT_TRUE(settleUntil([&] { return answered && downloaded; }));
    foundation::setLogSink(previous);
    EXPECT_EQ(delivered, nullptr);
    EXPECT_FALSE(fs::exists(cached("missing")));
    // Without any captured lines the loop below would pass without checking anything.
    ASSERT_FALSE(lines.empty());
    for (const auto& line : lines) {
        EXPECT_EQ(line.find(kKey), std::string::npos) << line;
        // The refused key differs from kKey in its first character, so a search for one does not
        // find the other and both are looked for.
        EXPECT_EQ(line.find(std::string(kKey).replace(0, 1, "f")), std::string::npos) << line;
    }
}

// Needs no back end, since the addresses are only built and not requested. "&" in the key becomes
// %26 and "=" becomes %3D, and the slash ending the service address is not doubled.
TEST(FreePhotoServiceRules, AddressesEncodeTheWordAndKeyAsSingleValues) {
    foundation::Settings::setForTesting(
        Json{{"freePhotoServiceURL", "https://photos.example/"}, {"freePhotoAccessKey", "k&y=1"}});
    EXPECT_EQ(FreePhotoService::latestAddress(2),
              "https://photos.example/photos?order_by=latest&page=2&per_page=30&client_id=k%26y%3D1");
    // Without a page number both page and per_page are left out.
    EXPECT_EQ(FreePhotoService::latestAddress(std::nullopt),
              "https://photos.example/photos?order_by=latest&client_id=k%26y%3D1");
    // In the word a space becomes %20, "&" %26, "/" %2F and "#" %23, so it stays a single query
    // value.
    EXPECT_EQ(FreePhotoService::searchAddress("sea & sky/#1", 3),
              "https://photos.example/search/photos?query=sea%20%26%20sky%2F%231&per_page=30&page=3"
              "&client_id=k%26y%3D1");
    foundation::Settings::setForTesting(Json{{"freePhotoServiceURL", "file:///etc"}});
    // A file address is not accepted as the service, and the result is an empty string.
    EXPECT_EQ(FreePhotoService::serviceAddress(), "");
    foundation::Settings::setForTesting(nullptr);
}

// Feeds hand-made responses straight to recordsOf, with no network. A refused answer gives no
// value, while bad entries inside a good answer are dropped one by one.
TEST(FreePhotoServiceRules, OnlyWholeAnswersGivePhotosAndUnsafeIdsAreLeftOut) {
    const std::string photo = R"({"id":"abc","urls":{"thumb":"http://t/1","regular":"http://r/1"}})";
    struct Case {
        const char* name;
        long status;
        std::string body;
        bool search;
        std::optional<std::vector<std::string>> ids;  // nothing: no answer
    };
    // The search flag picks the expected shape: a bare array for the latest list, an object with a
    // "results" array for a search. In the last case six entries have an empty, hidden, path-like,
    // numeric or absent id, and only "abc" remains.
    const Case cases[] = {
        {"a latest list", 200, "[" + photo + "]", false, std::vector<std::string>{"abc"}},
        {"a search", 200, R"({"total":1,"results":[)" + photo + "]}", true, std::vector<std::string>{"abc"}},
        {"an error status with a list", 500, "[" + photo + "]", false, std::nullopt},
        {"a 401 error object", 401, R"({"errors":["OAuth error"]})", false, std::nullopt},
        {"an object for the latest list", 200, R"({"results":[]})", false, std::nullopt},
        {"a search without results", 200, R"({"total":0})", true, std::nullopt},
        {"results that are not a list", 200, R"({"results":{"id":"abc"}})", true, std::nullopt},
        {"text that is not JSON", 200, "<html>", false, std::nullopt},
        {"unsafe and missing ids", 200,
         R"([{"id":"../evil"},{"id":""},{"id":".hidden"},{"id":"a/b"},{"id":7},{"urls":{}},)" + photo + "]", false,
         std::vector<std::string>{"abc"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        net::HttpResponse response;
        response.status = c.status;
        response.body = c.body;
        auto records = FreePhotoService::recordsOf(response, c.search);
        // Presence is compared first and ends the test on a mismatch, so reading c.ids further
        // down cannot hit an empty optional.
        ASSERT_EQ(records.has_value(), c.ids.has_value());
        if (!records) continue;
        std::vector<std::string> ids;
        for (const auto& r : *records) ids.push_back(FreePhotoService::idOf(r));
        EXPECT_EQ(ids, *c.ids);
    }
    net::HttpResponse broken;
    broken.status = 200;
    broken.body = "[" + photo + "]";
    // The status is 200 and the body is complete, so the transport error alone must be enough to
    // refuse the answer.
    broken.error = net::HttpError::Transport;
    EXPECT_FALSE(FreePhotoService::recordsOf(broken, false));
}

}  // namespace
}  // namespace velta
