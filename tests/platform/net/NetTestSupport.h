#pragma once
// Fixture for the network tests: a fresh container and virtual-clock main
// loop (AppTest), a local HTTP server and a client of the test's own.

#include <filesystem>
#include <memory>
#include <vector>

#include "platform/net/HttpClient.h"
#include "tests/support/AppTest.h"
#include "tests/support/TestHttpServer.h"

namespace nettest {

class NetTest : public testsupport::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        client_ = std::make_unique<net::HttpClient>();
    }
    void TearDown() override {
        client_.reset();  // cancels what is left before the loop is cleared
        AppTest::TearDown();
    }

    net::HttpClient& client() { return *client_; }

    static net::HttpRequest getRequest(std::string url, std::string name = "", double timeout = 10,
                                       size_t maxBodyBytes = 0) {
        net::HttpRequest r;
        r.url = std::move(url);
        r.name = std::move(name);
        r.timeoutSeconds = timeout;
        r.maxBodyBytes = maxBodyBytes;
        return r;
    }

    // Runs the main loop until `done` holds (real time, at most 10 s).
    bool waitFor(const std::function<bool()>& done) { return loop().runUntil(done, 10); }

    // Sends and waits; the answer must come on the main thread.
    net::HttpResponse sendAndWait(net::HttpRequest request) {
        std::optional<net::HttpResponse> answer;
        client().send(std::move(request), [&](const net::HttpResponse& r) {
            EXPECT_TRUE(loop().isMainThread());
            answer = r;
        });
        EXPECT_TRUE(waitFor([&] { return answer.has_value(); }));
        return answer.value_or(net::HttpResponse{});
    }

    struct DownloadOutcome {
        std::optional<net::DownloadResult> result;
        std::vector<double> progress;
    };

    // Starts a download to `destination`, recording progress and the result.
    std::shared_ptr<net::HttpTask> startDownload(const std::string& url, const std::filesystem::path& destination,
                                                 DownloadOutcome& out, size_t maxBytes = 0, double idle = 10) {
        net::DownloadRequest request;
        request.url = url;
        request.name = "download";
        request.destination = net::DownloadRequest::to(destination);
        request.maxBodyBytes = maxBytes;
        request.idleTimeoutSeconds = idle;
        request.progress = [this, &out](double f) {
            EXPECT_TRUE(loop().isMainThread());
            out.progress.push_back(f);
        };
        request.completion = [this, &out](const net::DownloadResult& r) {
            EXPECT_TRUE(loop().isMainThread());
            out.result = r;
        };
        return client().download(std::move(request));
    }

    DownloadOutcome downloadAndWait(const std::string& url, const std::filesystem::path& destination,
                                    size_t maxBytes = 0, double idle = 10) {
        DownloadOutcome out;
        startDownload(url, destination, out, maxBytes, idle);
        EXPECT_TRUE(waitFor([&] { return out.result.has_value(); }));
        return out;
    }

    // Names of everything in `folder` (hidden temporary files included).
    static std::vector<std::string> listing(const std::filesystem::path& folder) {
        std::vector<std::string> names;
        std::error_code ec;
        for (auto& e : std::filesystem::directory_iterator(folder, ec)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    testsupport::TestHttpServer server_;
    std::unique_ptr<net::HttpClient> client_;
};

}  // namespace nettest
