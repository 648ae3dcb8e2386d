/*
 * Runs real downloads against the fixture's local HTTP server and checks both what the caller is
 * told and what is left on disk. A test starts a transfer with a destination path, pumps until the
 * result arrives, then compares status, error, progress values and folder contents. Success means
 * the whole body at the destination, no stray files beside it and a last progress of 1.0. Failure
 * and cancellation are checked from the other side: an error code, no new file and, where a file
 * was already there, its old contents.
 */
#include <fstream>
#include <sstream>

#include "tests/platform/net/NetTestSupport.h"

namespace {

using nettest::NetTest;
using net::HttpError;
using testsupport::TestHttpServer;

// Binary mode keeps line-ending translation out of the byte comparisons. A missing file yields an
// empty string, so a check against non-empty contents also proves the file exists.
std::string readAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST_F(NetTest, DownloadLandsAtItsDestinationWithProgressOnMain) {
    auto folder = tempDir_ / "packs" / "STICKER";  // made on demand
    auto dest = folder / "Pack1.zip";
    // 262144 bytes in chunks of 16384 make 16 pieces about 5 ms apart, which spreads the body out
    // enough for several progress reports to be seen before the end.
    auto out = downloadAndWait(server_.url("/bytes/262144?chunk=16384&delayMs=5"), dest);
    ASSERT_TRUE(out.result->ok()) << out.result->errorText;
    EXPECT_EQ(out.result->path, dest);
    EXPECT_EQ(out.result->status, 200);
    EXPECT_EQ(out.result->name, "download");
    EXPECT_EQ(readAll(dest), TestHttpServer::patternBytes(262144));
    EXPECT_EQ(listing(folder), std::vector<std::string>{"Pack1.zip"});  // no temporary file left

    // The front and back reads below need a non-empty list, so the size is asserted first. Sorted
    // values that start strictly between 0 and 1 and end at exactly 1.0 show that progress moves
    // with the body and doesn't jump straight to done.
    ASSERT_GE(out.progress.size(), 3u);
    EXPECT_TRUE(std::is_sorted(out.progress.begin(), out.progress.end()));
    EXPECT_GT(out.progress.front(), 0.0);
    EXPECT_LT(out.progress.front(), 1.0);
    EXPECT_EQ(out.progress.back(), 1.0);
}

TEST_F(NetTest, DownloadOfAnEmptyBodyMakesAnEmptyFile) {
    auto dest = tempDir_ / "empty.bin";
    auto out = downloadAndWait(server_.url("/bytes/0"), dest);
    ASSERT_TRUE(out.result->ok()) << out.result->errorText;
    EXPECT_TRUE(std::filesystem::exists(dest));
    EXPECT_EQ(std::filesystem::file_size(dest), 0u);
    // With a zero-length body there is no fraction to compute, yet a final 1.0 is still expected,
    // so a progress bar waiting for completion doesn't hang.
    ASSERT_FALSE(out.progress.empty());
    EXPECT_EQ(out.progress.back(), 1.0);
}

// Every failure leaves the folder as it was: an older file at the
// destination stays untouched and no partial file remains.
TEST_F(NetTest, FailedDownloadsLeaveNothingBehind) {
    // A maxBytes of 0 sets no cap: the 300000-byte body that breaks off must end as Transport, not
    // TooLarge. The size cap is tested twice because a declared length can be refused up front,
    // while a chunked body has to be counted as it arrives. The stall case sends 500 bytes and
    // then pauses 4 s against an idle limit of 1 s.
    struct Case {
        const char* what;
        std::string path;
        size_t maxBytes;
        double idle;
        HttpError expected;
    } cases[] = {
        {"not found", "/status/404", 0, 10, HttpError::Status},
        {"server error", "/status/500", 0, 10, HttpError::Status},
        {"redirect to a missing file", "/redirect?to=/files/none", 0, 10, HttpError::Status},
        {"body cut short", "/broken/300000", 0, 10, HttpError::Transport},
        {"declared size over the cap", "/bytes/100000", 50000, 10, HttpError::TooLarge},
        {"chunked size over the cap", "/bytes/100000?chunked=1&chunk=10000", 50000, 10, HttpError::TooLarge},
        {"server stalls", "/bytes/1000?chunk=500&delayMs=4000", 0, 1, HttpError::TimedOut},
        {"not http", "ftp://127.0.0.1/x.zip", 0, 10, HttpError::Refused},
    };
    for (const auto& c : cases) {
        auto folder = tempDir_ / "case";
        std::filesystem::create_directories(folder);
        auto dest = folder / "pack.zip";
        { std::ofstream(dest) << "old"; }
        // The ftp address is complete already and goes through unchanged; the other paths get the
        // test server's address in front.
        std::string url = c.path.rfind("ftp:", 0) == 0 ? c.path : server_.url(c.path);
        auto out = downloadAndWait(url, dest, c.maxBytes, c.idle);
        ASSERT_TRUE(out.result.has_value()) << c.what;
        EXPECT_EQ(out.result->error, c.expected) << c.what << ": " << out.result->errorText;
        EXPECT_FALSE(out.result->errorText.empty()) << c.what;
        EXPECT_TRUE(out.result->path.empty()) << c.what;
        EXPECT_EQ(readAll(dest), "old") << c.what;
        EXPECT_EQ(listing(folder), std::vector<std::string>{"pack.zip"}) << c.what;
        // Some failures, such as a refused address, may report no progress, and back() on an empty
        // vector is undefined. Where there was progress, it must stop short of 1.0, which is kept
        // for success.
        if (!out.progress.empty()) {
            EXPECT_LT(out.progress.back(), 1.0) << c.what;
        }
        // Clearing the folder gives the next case a fresh start, so a leftover from one failure
        // can't be blamed on another.
        std::filesystem::remove_all(folder);
    }
}

TEST_F(NetTest, CancelledDownloadLeavesNoFile) {
    auto folder = tempDir_ / "dl";
    auto dest = folder / "big.zip";
    DownloadOutcome out;
    // 100 chunks 20 ms apart take about 2 s, long enough for the cancel to land while the body is
    // still arriving.
    auto task = startDownload(server_.url("/bytes/2000000?chunk=20000&delayMs=20"), dest, out);
    ASSERT_TRUE(waitFor([&] { return !out.progress.empty(); }));
    EXPECT_EQ(listing(folder).size(), 1u);  // the partial file exists meanwhile
    // Cancelling still produces a result, so the test waits for the completion before it looks at
    // the folder; the partial file has to be gone by then.
    task->cancel();
    ASSERT_TRUE(waitFor([&] { return out.result.has_value(); }));
    EXPECT_EQ(out.result->error, HttpError::Cancelled);
    EXPECT_FALSE(std::filesystem::exists(dest));
    EXPECT_TRUE(listing(folder).empty());
}

TEST_F(NetTest, SeveralDownloadsAtOnce) {
    const int n = 5;
    // Sized once up front: the running downloads write into these elements later, so growing the
    // vector would move them away from under the callbacks.
    std::vector<DownloadOutcome> outs(n);
    for (int i = 0; i < n; ++i) {
        // Length and letter both depend on i, for example 30002 times 'c' for i = 2, so bodies
        // swapped or mixed between transfers would show up.
        server_.setFile("f" + std::to_string(i), std::string(30000 + i, static_cast<char>('a' + i)));
        startDownload(server_.url("/files/f" + std::to_string(i) + "?chunk=3000&delayMs=10"),
                      tempDir_ / "many" / ("f" + std::to_string(i)), outs[i]);
    }
    ASSERT_TRUE(waitFor([&] {
        return std::all_of(outs.begin(), outs.end(), [](auto& o) { return o.result.has_value(); });
    }));
    for (int i = 0; i < n; ++i) {
        ASSERT_TRUE(outs[i].result->ok()) << i << outs[i].result->errorText;
        EXPECT_EQ(readAll(outs[i].result->path), std::string(30000 + i, static_cast<char>('a' + i)));
        EXPECT_EQ(outs[i].progress.back(), 1.0);
    }
    EXPECT_EQ(listing(tempDir_ / "many").size(), static_cast<size_t>(n));
}

TEST_F(NetTest, DestinationIsChosenFromTheAnswer) {
    server_.setFile("named.bin", "payload");
    std::optional<net::DownloadResult> result;
    long seenStatus = 0;
    net::DownloadRequest request;
    request.url = server_.url("/files/named.bin");
    // The path is worked out when the response head is known, so the status can become part of the
    // file name: 200 gives "by-status-200".
    request.destination = [&](const net::HttpResponse& head) {
        seenStatus = head.status;
        return tempDir_ / ("by-status-" + std::to_string(head.status));
    };
    request.completion = [&](const net::DownloadResult& r) { result = r; };
    // The returned handle is dropped here, and the transfer still runs to its completion.
    client().download(std::move(request));
    ASSERT_TRUE(waitFor([&] { return result.has_value(); }));
    ASSERT_TRUE(result->ok()) << result->errorText;
    EXPECT_EQ(seenStatus, 200);
    EXPECT_EQ(result->path, tempDir_ / "by-status-200");
    EXPECT_EQ(readAll(result->path), "payload");
}

}  // namespace
