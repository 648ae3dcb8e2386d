/*
 * Exercises plain GET and POST requests against the fixture's local server, with the answer coming
 * back through a callback on the main loop. The tests wait by pumping that loop until the callback
 * has stored its result, then check both the client's view and the request the server recorded. An
 * HTTP error status counts as an answer here, while refused addresses, timeouts, broken bodies,
 * size caps and cancellation count as failures with an error code. The last test captures the log
 * while a request fails.
 */
#include <chrono>
#include <nlohmann/json.hpp>
#include <thread>

#include "platform/foundation/Log.h"
#include "tests/platform/net/NetTestSupport.h"

namespace {

using nettest::NetTest;
using net::HttpError;
using net::HttpResponse;

TEST_F(NetTest, JsonPostArrivesWithItsHeadersAndBody) {
    // The uneven spacing and line breaks are deliberate test data: a client that parsed and
    // re-serialised the JSON would send different bytes and fail the exact comparison below.
    std::string body = "{\n  \"os\" : \"ios\",\n  \"version\" : \"full\",\n  \"versionNo\" : \"3.3.2\"\n}";
    std::optional<HttpResponse> answer;
    client().postJson(server_.url("/echo"), body, 8, "getStore", [&](const HttpResponse& r) {
        EXPECT_TRUE(loop().isMainThread());
        answer = r;
    });
    ASSERT_TRUE(waitFor([&] { return answer.has_value(); }));
    EXPECT_TRUE(answer->ok()) << answer->errorText;
    EXPECT_EQ(answer->status, 200);
    EXPECT_EQ(answer->name, "getStore");
    EXPECT_EQ(answer->header("content-type").value_or(""), "application/json");

    auto received = server_.lastRequest();
    EXPECT_EQ(received.method, "POST");
    EXPECT_EQ(received.body, body);
    EXPECT_EQ(received.header("accept"), "application/json");
    EXPECT_EQ(received.header("content-type"), "application/json");
    EXPECT_EQ(received.header("content-length"), std::to_string(body.size()));
    // Exactly one length header, since a second one added beside the transport's own would make
    // the request ambiguous.
    EXPECT_EQ(received.headers.count("content-length"), 1u);
    auto echoed = nlohmann::json::parse(answer->body);
    EXPECT_EQ(echoed["body"], body);
}

TEST_F(NetTest, GetReturnsTheBodyAndErrorStatusesAreAnswersNotFailures) {
    server_.setJson(R"({"Result":[1,2,3]})");
    auto ok = sendAndWait(getRequest(server_.url("/json"), "feed"));
    EXPECT_TRUE(ok.ok());
    EXPECT_EQ(ok.status, 200);
    EXPECT_EQ(ok.body, R"({"Result":[1,2,3]})");
    EXPECT_EQ(ok.name, "feed");
    EXPECT_EQ(server_.lastRequest().method, "GET");

    // Unlike downloads, where a 404 ends as HttpError::Status, a plain request reports ok() and
    // hands over the body, so callers have to look at the status themselves.
    for (int code : {404, 500}) {
        auto r = sendAndWait(getRequest(server_.url("/status/" + std::to_string(code))));
        EXPECT_TRUE(r.ok()) << code;
        EXPECT_EQ(r.status, code);
        EXPECT_EQ(r.body, "status " + std::to_string(code));
    }
}

TEST_F(NetTest, GetWithAQueryReachesItsHandlerDecoded) {
    server_.onGet("/get/search", [](const testsupport::TestHttpServer::Request& r) {
        return testsupport::TestHttpServer::Answer{200, "application/json",
                                                   "{\"query\":\"" + r.param("query") + "\",\"page\":" + r.param("page") + "}"};
    });
    // The %20 must reach the handler as a space, and the ampersand must split the query into two
    // parameters. The handler builds its JSON from the decoded values, so the body proves both.
    auto r = sendAndWait(getRequest(server_.url("/get/search?query=red%20car&page=2"), "search"));
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, R"({"query":"red car","page":2})");
    EXPECT_EQ(server_.lastRequest().param("query"), "red car");
    EXPECT_EQ(server_.lastRequest().params.count("page"), 1u);
    // Nothing answers a GET nobody registered, nor a GET where only a POST is.
    server_.onPost("/post/only", [](const testsupport::TestHttpServer::Request&) {
        return testsupport::TestHttpServer::Answer{};
    });
    // A path registered for POST must give a GET the same 404 as an unknown path; this checks that
    // the test server itself keeps the two methods apart.
    EXPECT_EQ(sendAndWait(getRequest(server_.url("/get/unknown?x=1"))).status, 404);
    EXPECT_EQ(sendAndWait(getRequest(server_.url("/post/only"))).status, 404);
}

// Covers other schemes, text that is no address at all and the empty string. The name still comes
// back with the failure, so a caller can tell which request was refused.
TEST_F(NetTest, RefusedAddressesFailAtOnceAndSendNothing) {
    const char* addresses[] = {"ftp://127.0.0.1/file", "file:///etc/passwd", "gopher://127.0.0.1/",
                               "not an address", "", "javascript:alert(1)"};
    for (const char* address : addresses) {
        auto r = sendAndWait(getRequest(address, "x"));
        EXPECT_EQ(r.error, HttpError::Refused) << address;
        EXPECT_FALSE(r.errorText.empty()) << address;
        EXPECT_EQ(r.name, "x");
    }
    // Counts over the whole loop: the two ftp and gopher addresses point at this machine, but
    // nothing may have reached the server.
    EXPECT_EQ(server_.requestCount(), 0u);
}

TEST_F(NetTest, RedirectsStayOnHttp) {
    server_.setFile("a.txt", "hello");
    auto followed = sendAndWait(getRequest(server_.url("/redirect?to=" + server_.url("/files/a.txt"))));
    EXPECT_TRUE(followed.ok());
    EXPECT_EQ(followed.body, "hello");

    // The first address is plain http and passes; the refusal has to happen when the redirect
    // names its ftp target, so the scheme rule applies to later hops too.
    auto refused = sendAndWait(getRequest(server_.url("/redirect?to=ftp://127.0.0.1/a.txt")));
    EXPECT_FALSE(refused.ok());
    EXPECT_EQ(refused.error, HttpError::Refused);
}

TEST_F(NetTest, FailuresOfPlainRequests) {
    // The slow case answers after 3 s against a limit of 0.3 s. A maxBytes of 0 means no cap, as
    // the 200000-byte broken body must end as Transport. The two 5000-byte cases pass the
    // 4000-byte cap once by declared length and once by counting chunks, the fifth chunk of 1000
    // being the one too many.
    struct Case {
        const char* what;
        std::string path;
        double timeout;
        size_t maxBytes;
        HttpError expected;
    } cases[] = {
        {"slow answer", "/slow/3000", 0.3, 0, HttpError::TimedOut},
        {"body cut short", "/broken/200000", 5, 0, HttpError::Transport},
        {"declared size over the cap", "/bytes/5000", 5, 4000, HttpError::TooLarge},
        {"chunked size over the cap", "/bytes/5000?chunked=1&chunk=1000", 5, 4000, HttpError::TooLarge},
    };
    for (const auto& c : cases) {
        auto r = sendAndWait(getRequest(server_.url(c.path), "", c.timeout, c.maxBytes));
        EXPECT_EQ(r.error, c.expected) << c.what << ": " << r.errorText;
        EXPECT_FALSE(r.errorText.empty()) << c.what;
    }
    // The cap is inclusive: a body of exactly 4000 bytes under a cap of 4000 arrives whole.
    auto underCap = sendAndWait(getRequest(server_.url("/bytes/4000"), "", 10, 4000));
    EXPECT_TRUE(underCap.ok()) << underCap.errorText;
    EXPECT_EQ(underCap.body, testsupport::TestHttpServer::patternBytes(4000));
}

TEST_F(NetTest, CancelledRequestReportsCancelled) {
    std::optional<HttpResponse> answer;
    auto task = client().get(server_.url("/slow/5000"), 10, "slow", [&](const HttpResponse& r) { answer = r; });
    // Waiting until the server has seen the request makes this a cancel of a transfer in flight,
    // not of one still waiting to start.
    ASSERT_TRUE(waitFor([&] { return server_.requestCount() == 1; }));
    task->cancel();
    // The callback still runs after a cancel, once, with the error and the request's name, so code
    // waiting for an answer isn't left hanging.
    ASSERT_TRUE(waitFor([&] { return answer.has_value(); }));
    EXPECT_EQ(answer->error, HttpError::Cancelled);
    EXPECT_EQ(answer->name, "slow");
    EXPECT_TRUE(task->isFinished());
}

TEST_F(NetTest, TransfersRunSideBySide) {
    std::vector<std::string> order;
    client().get(server_.url("/slow/1500"), 10, "slow", [&](const HttpResponse&) { order.push_back("slow"); });
    // The fast request starts only after the slow one has reached the server. If transfers were
    // queued one behind the other, "slow" would finish first and the order would be reversed.
    ASSERT_TRUE(waitFor([&] { return server_.requestCount() == 1; }));
    client().get(server_.url("/json"), 10, "fast", [&](const HttpResponse&) { order.push_back("fast"); });
    ASSERT_TRUE(waitFor([&] { return order.size() == 2; }));
    EXPECT_EQ(order, (std::vector<std::string>{"fast", "slow"}));
}

TEST_F(NetTest, LogsNeverCarryQueriesOrBodies) {
    server_.onPost("/post/login", [](const testsupport::TestHttpServer::Request&) {
        // The handler sleeps 800 ms while the request below allows 0.2 s, so it ends as a timeout
        // and the failure path gets to log as well.
        std::this_thread::sleep_for(std::chrono::milliseconds(800));
        return testsupport::TestHttpServer::Answer{};
    });
    std::vector<std::string> lines;
    // The sink receives a view that doesn't own its text, so the line is copied into a string
    // before it is kept.
    foundation::setLogSink([&](std::string_view l) { lines.emplace_back(l); });
    std::optional<HttpResponse> answer;
    client().postJson(server_.url("/post/login?apikey=SECRETKEY"), R"({"userPassword":"hunter2"})", 0.2, "login",
                      [&](const HttpResponse& r) { answer = r; });
    // The outcome is stored and asserted only after the sink is removed. A failed ASSERT returns
    // from the test at once, and a sink left installed would go on writing to the destroyed
    // `lines`.
    bool done = waitFor([&] { return answer.has_value(); });
    foundation::setLogSink(nullptr);
    ASSERT_TRUE(done);
    EXPECT_EQ(answer->error, HttpError::TimedOut);
    std::string all;
    for (auto& l : lines) all += l + "\n";
    // Requires the address without its query to be in the log first; otherwise an empty log would
    // pass the checks for forbidden words below.
    EXPECT_NE(all.find("POST http://127.0.0.1:" + std::to_string(server_.port()) + "/post/login"), std::string::npos)
        << all;
    for (const char* secret : {"SECRETKEY", "apikey", "hunter2"}) EXPECT_EQ(all.find(secret), std::string::npos) << all;
}

}  // namespace
