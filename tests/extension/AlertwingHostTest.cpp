// Whole notifications through the system's host program and the Alertwing
// plug-in, with the media served from 127.0.0.1.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/foundation/FileUtil.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestHttpServer.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// The exit code stays -1 when the host could not be started or did not end by a normal exit, so a
// check for 0 covers those cases too.
struct HostRun {
    int exitCode = -1;
    json output;
};

class AlertwingHostTest : public ::testing::Test {
protected:
    // Writes the payload to a file, runs the host on it to its end and parses what it printed. The
    // budget and grace are passed on as given; the defaults suit tests that expect no time-out.
    HostRun runHost(const json& payload, double budget = 10, double grace = 0.3) {
        fs::path payloadFile = dir_ / "payload.json";
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the host is started to read it.
        std::ofstream(payloadFile) << payload.dump();
        std::string command = std::string(ALERTWING_HOST) + " --container " + (dir_ / "container").string() +
                              " --budget " + std::to_string(budget) + " --grace " + std::to_string(grace) + " " +
                              payloadFile.string();
        HostRun run;
        FILE* pipe = popen(command.c_str(), "r");
        if (!pipe) return run;
        std::string text;
        char buffer[4096];
        while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) text.append(buffer, n);
        // The pipe has been read to its end by now. Closing it earlier could cut the host off
        // while it is still writing; pclose then waits for the exit status.
        int status = pclose(pipe);
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        // With exceptions turned off, output that is not JSON gives a discarded value instead of
        // throwing, and the test fails on its own checks.
        run.output = json::parse(text, nullptr, false);
        return run;
    }

    // Merges the media keys into a fixed alert at the top level. A key that is already there is
    // replaced whole, so passing "aps" would drop the title and body that expectUnchanged looks
    // for.
    static json payloadWith(json media) {
        json payload = {{"aps", {{"alert", {{"title", "New look"}, {"body", "Fresh filters"}}}, {"mutable-content", 1}}}};
        payload.update(media);
        return payload;
    }

    // Every file under `dir`, hidden ones included; nothing when it is absent.
    static std::vector<std::string> filesIn(const fs::path& dir) {
        std::vector<std::string> names;
        std::error_code ec;
        // The error code form keeps a missing folder from throwing: the loop ends at once and the
        // list is empty. Errors while stepping on also end the walk.
        for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
            if (!it->is_directory()) names.push_back(it->path().lexically_relative(dir).string());
        return names;
    }

    // Checks for one delivery with the original text, the whole payload as user info and no
    // attachment. The fatal check on the exit code comes first, since a failed host may have
    // printed nothing to look into; it leaves only this helper, not the calling test.
    static void expectUnchanged(const HostRun& run, const json& payload) {
        ASSERT_EQ(run.exitCode, 0);
        const json& delivered = run.output["delivered"];
        EXPECT_EQ(run.output["deliveries"], 1);
        EXPECT_EQ(delivered["title"], "New look");
        EXPECT_EQ(delivered["body"], "Fresh filters");
        EXPECT_EQ(delivered["userInfo"], payload);
        EXPECT_TRUE(delivered["attachments"].empty());
    }

    testsupport::TempDir dir_;
    testsupport::TestHttpServer server_;
};

TEST_F(AlertwingHostTest, AttachesTheVideoWhenBothKeysArePresent) {
    // The two files differ in size and content, so the checks below can tell which of them was
    // attached.
    server_.setFile("clip.mp4", std::string(4096, 'v'));
    server_.setFile("photo.jpg", std::string(2048, 'p'));
    json payload = payloadWith({{"video", server_.url("/files/clip.mp4")},
                                {"fcm_options", {{"image", server_.url("/files/photo.jpg")}}}});
    auto run = runHost(payload);
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_EQ(run.output["deliveries"], 1);
    const json& attachments = run.output["delivered"]["attachments"];
    ASSERT_EQ(attachments.size(), 1u);
    EXPECT_EQ(attachments[0]["type"], "public.mpeg-4");
    EXPECT_EQ(attachments[0]["identifier"], "");
    fs::path file = attachments[0]["url"].get<std::string>();
    EXPECT_EQ(file.parent_path(), dir_ / "container" / "tmp");
    EXPECT_TRUE(file.filename().string().ends_with(".tmpclip.mp4")) << file;
    EXPECT_EQ(foundation::readFile(file), std::string(4096, 'v'));
    // A single request shows that the image was not fetched as well, neither beside the video nor
    // ahead of it.
    EXPECT_EQ(server_.requestCount(), 1u);
}

TEST_F(AlertwingHostTest, NullVideoFallsBackToTheImage) {
    server_.setFile("photo.jpg", std::string(2048, 'p'));
    auto run = runHost(payloadWith({{"video", nullptr}, {"fcm_options", {{"image", server_.url("/files/photo.jpg")}}}}));
    ASSERT_EQ(run.exitCode, 0);
    const json& attachments = run.output["delivered"]["attachments"];
    ASSERT_EQ(attachments.size(), 1u);
    EXPECT_EQ(attachments[0]["type"], "public.jpeg");
    EXPECT_EQ(run.output["delivered"]["title"], "New look");
}

TEST_F(AlertwingHostTest, NothingToAttachDeliversUnchangedWithoutARequest) {
    const json payloads[] = {
        payloadWith(json::object()),
        payloadWith({{"video", nullptr}, {"fcm_options", {{"image", nullptr}}}}),
        payloadWith({{"video", server_.url("/files/clip")}}),              // no extension
        payloadWith({{"video", "file:///etc/hostname.mp4"}}),             // not http(s)
        payloadWith({{"fcm_options", {{"image", "not an address.jpg"}}}}),
        // A video that is not text is the choice: no fallback to the image.
        payloadWith({{"video", 12}, {"fcm_options", {{"image", server_.url("/files/photo.jpg")}}}}),
    };
    // All six payloads run against the same server, so the one count after the loop covers them
    // together. The trace names the payload that failed.
    for (const auto& payload : payloads) {
        SCOPED_TRACE(payload.dump());
        auto run = runHost(payload);
        expectUnchanged(run, payload);
    }
    EXPECT_EQ(server_.requestCount(), 0u);
}

TEST_F(AlertwingHostTest, FailedDownloadsDeliverUnchanged) {
    // The size is 10 × 1024 × 1024 + 1 = 10485761 bytes, a single byte over, so the test holds the
    // limit to its exact edge.
    server_.setFile("big.jpg", std::string(10 * 1024 * 1024 + 1, 'b'));  // over the picture limit
    server_.setFile("empty.png", "");
    const json payloads[] = {
        payloadWith({{"fcm_options", {{"image", server_.url("/files/missing.jpg")}}}}),
        payloadWith({{"fcm_options", {{"image", server_.url("/files/big.jpg")}}}}),
        payloadWith({{"fcm_options", {{"image", server_.url("/files/empty.png")}}}}),
    };
    for (const auto& payload : payloads) {
        SCOPED_TRACE(payload.dump());
        expectUnchanged(runHost(payload), payload);
    }
    // Nothing downloaded, whole or in part, is left behind.
    EXPECT_EQ(filesIn(dir_ / "container" / "tmp"), std::vector<std::string>{});
}

TEST_F(AlertwingHostTest, TimeOutDeliversOnceWithoutTheAttachment) {
    // Sent as four chunks of 1000 bytes with 1.5 s between them, the file needs at least 4.5 s.
    // The budget of 0.5 s therefore ends long before the download could finish.
    server_.setFile("slow.jpg", std::string(4000, 's'));
    json payload = payloadWith({{"fcm_options", {{"image", server_.url("/files/slow.jpg?chunk=1000&delayMs=1500")}}}});
    // The budget runs out mid-download; the cancelled download's late
    // completion must not deliver a second time.
    auto run = runHost(payload, 0.5, 2.0);
    expectUnchanged(run, payload);
    EXPECT_EQ(run.output["timedOut"], true);
    EXPECT_EQ(filesIn(dir_ / "container" / "tmp"), std::vector<std::string>{});  // the part received is gone
}

}  // namespace
