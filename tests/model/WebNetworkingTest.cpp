/*
 * Drives the back end's request code against a local HTTP server and checks both what goes over
 * the wire and what comes back. A test registers an answer on the server, sends through
 * BackEndRequest or WebNetworking, then runs the main loop until a callback or delegate call has
 * arrived, since nothing is delivered while the loop stands still. Callbacks fill local variables;
 * delegate calls pile up in a recorder that tests read by index. The server's last request then
 * shows the bytes sent. The final test needs neither server nor loop and checks the static JSON
 * and form helpers.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "model/BackEndRequest.h"
#include "model/WebNetworking.h"
#include "platform/foundation/Container.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Settings.h"
#include "tests/support/AppTest.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestHttpServer.h"

namespace velta {
namespace {

using foundation::Json;
using Answer = testsupport::TestHttpServer::Answer;

// One call the delegate received.
struct Call {
    // Tells which kind of delegate method was called: true for the two failure methods, false for
    // the two completion methods.
    bool failed = false;
    // Empty for a failure, but also for a completion whose answer could not be decoded, so it must
    // be read together with failed.
    std::optional<Json> result;
    // Stays default-constructed for completions.
    net::HttpResponse error;
    std::string requestName;
    // Set by the two Extra methods and left empty by the plain ones, which lets a test see which
    // form of the callback was used.
    std::optional<std::string> extra;
    // Taken inside the callback, because the thread can no longer be told once the call has been
    // stored.
    bool onMainThread = false;
};

// Appends one Call per callback in order of arrival. The vector has no lock, so it relies on
// delivery on the main thread, the same one that runs the loop and reads the calls; tests check
// this through onMainThread.
class RecordingDelegate : public WebNetworkingDelegate {
public:
    void webNetworkingSessionDidCompleteWithResultForRequest(const std::optional<Json>& result,
                                                             const std::string& name) override {
        calls.push_back({false, result, {}, name, std::nullopt, main()});
    }
    void webNetworkingSessionDidFailWithErrorForRequest(const net::HttpResponse& error,
                                                        const std::string& name) override {
        calls.push_back({true, std::nullopt, error, name, std::nullopt, main()});
    }
    void webNetworkingSessionDidCompleteWithResultForRequestExtra(const std::optional<Json>& result,
                                                                  const std::string& name,
                                                                  const std::any& extra) override {
        // The cast throws std::bad_any_cast unless the extra holds exactly a std::string. Tests
        // must therefore wrap std::string("x") and not the bare literal, which would be stored as
        // a const char*.
        calls.push_back({false, result, {}, name, std::any_cast<std::string>(extra), main()});
    }
    void webNetworkingSessionDidFailWithErrorForRequestExtra(const net::HttpResponse& error, const std::string& name,
                                                             const std::any& extra) override {
        calls.push_back({true, std::nullopt, error, name, std::any_cast<std::string>(extra), main()});
    }
    std::vector<Call> calls;

private:
    static bool main() { return foundation::RunLoop::main().isMainThread(); }
};

using testsupport::LogCapture;

// Gives each test its own server, client and recording delegate, with the back end's address
// pointing at the server.
class BackEndTest : public testsupport::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // The server is a member and so already exists here. With this origin, endpoint getStore
        // resolves to /post/velta/api/getStore on the test server, the path under which tests
        // register their answers.
        useOrigin(server_.url("/post"));
        delegate_ = std::make_shared<RecordingDelegate>();
    }
    void TearDown() override {
        client_.reset();  // cancels what is left and closes its connections before the server stops
        // Removes the settings put in place by useOrigin, so that they do not carry over into the
        // next test.
        foundation::Settings::setForTesting(nullptr);
        AppTest::TearDown();
    }
    // Makes a new object on each call, all sharing client_. Most tests drop the returned pointer
    // at the end of the sending statement and still expect the answer, so a request has to outlive
    // the caller's hold on its WebNetworking.
    std::shared_ptr<WebNetworking> web() { return WebNetworking::create(*client_); }
    // Replaces the settings as a whole with this one key. A test may call it again to move to
    // another origin.
    void useOrigin(const std::string& origin) { foundation::Settings::setForTesting(Json{{"backEnd", origin}}); }

    // Counts calls since the delegate was created or its list cleared, not new ones: a test's
    // second request waits for 2. Returns false if the limit runs out first, so callers assert on
    // it before they index calls.
    bool waitForCalls(size_t n) {
        return loop().runUntil([&] { return delegate_->calls.size() >= n; }, 10);
    }
    // The boundary named by a form's content type.
    static std::string boundaryOf(const testsupport::TestHttpServer::Request& r) {
        std::string type = r.header("content-type");
        std::string prefix = "multipart/form-data; boundary=";
        EXPECT_EQ(type.rfind(prefix, 0), 0u) << type;
        return type.size() > prefix.size() ? type.substr(prefix.size()) : std::string();
    }

    // Declared before client_, so it is constructed first and destroyed after it.
    testsupport::TestHttpServer server_;
    std::unique_ptr<net::HttpClient> client_ = std::make_unique<net::HttpClient>();
    std::shared_ptr<RecordingDelegate> delegate_;
};

// ---- The envelope

struct EnvelopeCase {
    const char* endpoint;
    Json fields;
    // Whether os, version and versionNo are added to the caller's fields.
    bool envelope;
    // Whether the request carries JSON accept, content-type and content-length headers. The table
    // shows this is independent of the envelope: one endpoint has the envelope without the
    // headers, two have the headers without the envelope.
    bool jsonHeaders;
};

// Sends one request per table row and compares the body as parsed JSON, so key order does not
// matter. The search text with quotes in it shows that values are escaped on the way out.
TEST_F(BackEndTest, RequestsCarryTheEnvelopeAndHeadersOfTheirEndpoint) {
    const EnvelopeCase cases[] = {
        {"getStore", Json::object(), true, true},
        {"getTemplateFromCategory", {{"categoryID", "12"}}, true, true},
        {"searchTemplate", {{"search", "love \"quotes\""}, {"skip", "28"}, {"total", "14"}}, true, true},
        {"getTrendingTemplateCategory", Json::object(), true, false},
        {"login", {{"userEmail", "a@b.com"}, {"userPassword", "secret12"}}, false, true},
        {"forgotpassword", {{"userEmail", "a@b.com"}}, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.endpoint);
        std::string path = std::string("/post/velta/api/") + c.endpoint;
        server_.onPost(path, [](const auto&) { return Answer{200, "application/json", R"({"Status":1,"Result":[]})"}; });
        std::optional<Json> answer;
        bool onMain = false;
        BackEndRequest::send(c.endpoint, c.fields, [&](const net::HttpResponse& r, const std::optional<Json>& json) {
            onMain = loop().isMainThread();
            EXPECT_EQ(r.name, c.endpoint);
            // An answer that cannot be decoded becomes a marker string. The wait below then ends
            // at once and the comparison shows the mismatch, where an empty value would look like
            // an answer that had not come.
            answer = json.value_or(Json("not JSON"));
        }, *client_);
        ASSERT_TRUE(loop().runUntil([&] { return answer.has_value(); }, 10));
        EXPECT_TRUE(onMain);
        EXPECT_EQ(*answer, (Json{{"Status", 1}, {"Result", Json::array()}}));

        auto received = server_.lastRequest();
        EXPECT_EQ(received.method, "POST");
        EXPECT_EQ(received.path, path);
        Json expected = c.fields;
        // Starting from the row's own fields, getStore with none is expected to send exactly three
        // members, while login is expected to send its two fields and nothing else.
        if (c.envelope) {
            expected["os"] = "ios";
            expected["version"] = "full";
            expected["versionNo"] = foundation::Bundle::shortVersion();
        }
        EXPECT_EQ(Json::parse(received.body), expected);
        // A line break, two spaces and a quote mark the first member of an indented object. This
        // holds for each row because none sends an empty object: the rows without fields have the
        // envelope.
        EXPECT_NE(received.body.find("\n  \""), std::string::npos) << "pretty-printed: " << received.body;
        if (c.jsonHeaders) {
            EXPECT_EQ(received.header("accept"), "application/json");
            EXPECT_EQ(received.header("content-type"), "application/json");
            EXPECT_EQ(received.header("content-length"), std::to_string(received.body.size()));
        } else {
            // Compares for difference and not for absence, since the HTTP client may fill in
            // values of its own.
            EXPECT_NE(received.header("accept"), "application/json");
            EXPECT_NE(received.header("content-type"), "application/json");
        }
    }
}

// This endpoint differs from the others in its method: the fields are not sent and the body is
// empty, yet the JSON headers are still there.
TEST_F(BackEndTest, TopUsersIsAGetWithoutBody) {
    server_.setFile("velta/api/getTopUsers", R"({"Result":[{"name":"x"}]})");
    // Files are served under /files, so the origin moves there and the endpoint's address ends in
    // the path registered above.
    useOrigin(server_.url("/files"));
    std::optional<Json> answer;
    BackEndRequest::send("getTopUsers", Json::object(),
                         [&](const net::HttpResponse&, const std::optional<Json>& json) { answer = json; }, *client_);
    ASSERT_TRUE(loop().runUntil([&] { return answer.has_value(); }, 10));
    EXPECT_EQ((*answer)["Result"][0]["name"], "x");
    auto received = server_.lastRequest();
    EXPECT_EQ(received.method, "GET");
    EXPECT_EQ(received.body, "");
    EXPECT_EQ(received.header("accept"), "application/json");
    EXPECT_EQ(received.header("content-type"), "application/json");
}

// Builds requests without sending them, so no server or loop is involved.
TEST_F(BackEndTest, EndpointTimeOutsAndTheBaseAddressFromSettings) {
    // The last name belongs to no endpoint used elsewhere here and gets 8, the value for a name
    // without a timeout of its own.
    const std::pair<const char*, double> timeouts[] = {
        {"getTemplateCategory", 8}, {"getTemplate", 10},       {"searchTemplate", 10}, {"getStore", 60},
        {"getSticker", 8},          {"getOverlay", 8},         {"getNewMaterial", 60}, {"getVideoMusicList", 8},
        {"getSelfieSticker", 60},   {"getTopUsers", 60},       {"login", 8},           {"forgotpassword", 8},
        {"someNewList", 8},
    };
    for (const auto& [endpoint, seconds] : timeouts)
        EXPECT_EQ(BackEndRequest::request(endpoint, Json::object()).timeoutSeconds, seconds) << endpoint;

    // The origin ends in a slash and the expected address has a single one at the join, so origins
    // work with or without it.
    useOrigin("https://api.example.org/");
    EXPECT_EQ(BackEndRequest::address("getStore"), "https://api.example.org/velta/api/getStore");
    // Settings that lack the backEnd key lead to the built-in address, not to an empty or relative
    // one.
    foundation::Settings::setForTesting(Json{{"other", 1}});
    EXPECT_EQ(BackEndRequest::baseAddress(), "https://velta.invalid/velta/api/");
}

// ---- Hostile answers

// A list of `count` packs as the back end sends them.
std::string packListAnswer(size_t count) {
    std::string text = R"({"Status":1,"Url":"http://x/","Result":[)";
    // The comma goes before each pack but the first: two packs give {"id":"0"...},{"id":"1"...},
    // and a count of zero leaves a valid empty list.
    for (size_t i = 0; i < count; ++i)
        text += (i ? "," : "") + std::string(R"({"id":")") + std::to_string(i) + R"(","categoryName":"Pack)" +
                std::to_string(i) + R"(","displayName":"A pack with a long enough display name"})";
    return text + "]}";
}

// The two limits act at different stages. Too much nesting is found while decoding, so the
// transport reports no error and only the JSON is missing; too many bytes end the transfer itself
// with TooLarge. Each case goes through both BackEndRequest and the delegate form, which must
// agree.
TEST_F(BackEndTest, DeepOrOversizedAnswersAreRefusedWhereverTheyAreSent) {
    struct Case {
        const char* what;
        std::string body;
        bool transportFails;  // TooLarge before any decoding
        // Looked for in the log when decoding fails, and in the response's error text when the
        // transport fails.
        const char* logged;
    };
    // The second case has 257 levels, one more than the 256 allowed, and pins the bound itself;
    // the first shows that extreme depth is refused without exhausting the stack.
    const Case cases[] = {
        {"300,000 levels of nesting", std::string(300000, '[') + std::string(300000, ']'), false, "deeper than 256"},
        {"nesting just past the bound", std::string(257, '[') + std::string(257, ']'), false, "deeper than 256"},
        {"a list larger than the answer cap", packListAnswer(60000), true, "larger than"},
    };
    // Keeps the third case meaningful: if the cap were raised above the size of this list, the
    // answer would be accepted and the case would no longer test the limit.
    ASSERT_GT(cases[2].body.size(), net::kMaxJsonAnswerBytes);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        server_.onPost("/post/velta/api/getSticker", [&](const auto&) { return Answer{200, "application/json", c.body}; });
        server_.onPost("/post/legacy", [&](const auto&) { return Answer{200, "application/json", c.body}; });
        LogCapture log;
        std::optional<net::HttpResponse> response;
        // Starts as true, so that the check for false also proves the callback has set it.
        bool decoded = true;
        BackEndRequest::send("getSticker", Json::object(), [&](const net::HttpResponse& r, const std::optional<Json>& json) {
            response = r;
            decoded = json.has_value();
        }, *client_);
        ASSERT_TRUE(loop().runUntil([&] { return response.has_value(); }, 20));
        EXPECT_FALSE(decoded);
        EXPECT_EQ(response->error, c.transportFails ? net::HttpError::TooLarge : net::HttpError::None);
        if (c.transportFails) {
            EXPECT_NE(response->errorText.find(c.logged), std::string::npos) << response->errorText;
        } else {
            EXPECT_TRUE(log.contains(c.logged)) << log.text();
        }

        // The same through the delegate form of request.
        web()->sendRequestWithUrlParameaterDelegateWithRequestName(server_.url("/post/legacy"), Json::object(), delegate_,
                                                                   "legacy");
        ASSERT_TRUE(waitForCalls(1));
        // A copy, because clearing the list on the next line would leave a reference dangling.
        const Call call = delegate_->calls.back();
        // Emptied so that the next case can again wait for one call.
        delegate_->calls.clear();
        EXPECT_FALSE(call.result.has_value());
        // An answer nested too deeply is a completion without a result; an oversized one is a
        // failure.
        EXPECT_EQ(call.failed, c.transportFails);
        if (c.transportFails) {
            EXPECT_EQ(call.error.error, net::HttpError::TooLarge);
        }
    }
    // An answer under the cap still arrives whole.
    server_.onPost("/post/velta/api/getSticker", [](const auto&) { return Answer{200, "application/json", packListAnswer(100)}; });
    std::optional<Json> answer;
    BackEndRequest::send("getSticker", Json::object(),
                         [&](const net::HttpResponse&, const std::optional<Json>& json) { answer = json.value_or(Json()); },
                         *client_);
    ASSERT_TRUE(loop().runUntil([&] { return answer.has_value(); }, 10));
    EXPECT_EQ((*answer)["Result"].size(), 100u);
}

// ---- Forms

TEST_F(BackEndTest, SignUpFormArrivesIntactWithItsPictureLast) {
    // The length is passed because the bytes hold a NUL, at which a plain literal would be cut
    // off. The line break followed by two dashes looks like the start of a form delimiter, so the
    // picture also shows that binary content does not end its part early.
    std::string jpeg("\xFF\xD8\xFF\xE0\r\n--\0binary\r\n\xFF\xD9", 20);
    // The last field is empty on purpose: it must still arrive as a part. The non-ASCII name and
    // the plus signs must arrive without being re-encoded.
    WebNetworking::FormFields fields = {
        {"userName", "Zoë"},       {"userEmail", "z@example.com"}, {"userPhone", "+44 20"},
        {"userPassword", "pa55word"}, {"timeZone", "+05:30"},      {"app_version", "1.0"},
        {"deviceType", "ios"},     {"refral_code", ""},
    };
    web()->uploadImageWithUrl(server_.url("/multipart"), fields, jpeg, "userProfilePhoto",
                                                delegate_, "UploadProfileImage");
    ASSERT_TRUE(waitForCalls(1));
    const Call& call = delegate_->calls[0];
    EXPECT_FALSE(call.failed) << call.error.errorText;
    EXPECT_TRUE(call.onMainThread);
    EXPECT_EQ(call.requestName, "UploadProfileImage");
    ASSERT_TRUE(call.result);
    // One part for each field plus the picture: 8 + 1 = 9.
    EXPECT_EQ((*call.result)["parts"].size(), fields.size() + 1);

    // The server hands parts back sorted by name: find each by name, and
    // check the order on the wire in the raw body.
    auto received = server_.lastRequest();
    ASSERT_EQ(received.parts.size(), fields.size() + 1);
    // Returns an empty part after recording the failure, so the checks that follow still run and
    // report.
    auto part = [&](const std::string& name) {
        for (const auto& p : received.parts)
            if (p.name == name) return p;
        ADD_FAILURE() << "no part " << name;
        return testsupport::TestHttpServer::Part{};
    };
    for (const auto& [name, value] : fields) {
        EXPECT_EQ(part(name).content, value) << name;
        // An empty file name marks an ordinary field as opposed to a file.
        EXPECT_EQ(part(name).filename, "") << name;
    }
    const auto picture = part("userProfilePhoto");
    EXPECT_EQ(picture.filename, "userProfilePhoto.jpg");
    EXPECT_EQ(picture.contentType, "image/jpg");
    EXPECT_EQ(picture.content, jpeg);
    EXPECT_EQ(received.header("content-type").rfind("multipart/form-data; boundary=", 0), 0u);

    // On the wire: the fields in the given order, the picture last.
    auto body = WebNetworking::imageForm(fields, jpeg, "userProfilePhoto").build();
    ASSERT_TRUE(body);
    // Zero is below any position a name can have, since the form opens with a delimiter and a
    // header before the first name.
    size_t previous = 0;
    for (const auto& [name, value] : fields) {
        // The closing quote is part of the search text, so a field is not mistaken for a longer
        // name that begins the same way.
        size_t at = body->bytes.find("name=\"" + name + "\"");
        ASSERT_NE(at, std::string::npos) << name;
        EXPECT_GT(at, previous) << name << " comes after the field before it";
        previous = at;
    }
    EXPECT_GT(body->bytes.find("name=\"userProfilePhoto\"; filename=\"userProfilePhoto.jpg\"\r\n"
                               "Content-Type: image/jpg\r\n\r\n"),
              previous);
    std::string closing = "\r\n--" + body->boundary + "--\r\n";
    // Takes as many bytes from the end as the picture and the closing delimiter have together.
    // Equality shows that the picture is unaltered and that nothing stands between it and the end.
    EXPECT_EQ(body->bytes.substr(body->bytes.size() - closing.size() - jpeg.size()), jpeg + closing);
}

TEST_F(BackEndTest, FormsWithoutPictureHoldOnlyTheirFields) {
    auto body = WebNetworking::imageForm({{"template_id", "42"}}, std::nullopt, "").build();
    ASSERT_TRUE(body);
    const std::string& b = body->boundary;
    // Compares the entire body, so an empty picture part or a stray line break would show. The
    // boundary is read from the built form because the caller does not choose it.
    EXPECT_EQ(body->bytes,
              "--" + b + "\r\nContent-Disposition: form-data; name=\"template_id\"\r\n\r\n42\r\n--" + b + "--\r\n");
    auto empty = WebNetworking::imageForm({}, std::nullopt, "").build();
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->bytes, "--" + empty->boundary + "--\r\n") << "the closing delimiter alone";

    server_.onPost("/post/form", [](const auto&) { return Answer{200, "application/json", "{}"}; });
    web()->uploadImageWithUrl(server_.url("/post/form"), {{"template_id", "42"}}, std::nullopt, "", delegate_, "view");
    ASSERT_TRUE(waitForCalls(1));
    auto received = server_.lastRequest();
    ASSERT_EQ(received.parts.size(), 1u);
    EXPECT_EQ(received.parts[0].name, "template_id");
    EXPECT_EQ(received.parts[0].content, "42");
}

// Sends the same boundary-like text twice, first with line breaks around it and then without. The
// line breaks decide the outcome, not the dashes.
TEST_F(BackEndTest, AValueCannotForgeTheFormBoundary) {
    const std::string fixed = "---------------------------14737809831466499882746641449";
    // A value holding line breaks could start a part of its own: refused,
    // nothing is sent, the delegate hears of the failure.
    std::string forged = "x\r\n--" + fixed + "\r\nContent-Disposition: form-data; name=\"userID\"\r\n\r\n1";
    web()->uploadImageWithUrl(server_.url("/multipart"), {{"userName", forged}}, std::nullopt, "",
                                                delegate_, "updateProfile");
    ASSERT_TRUE(waitForCalls(1));
    EXPECT_TRUE(delegate_->calls[0].failed);
    EXPECT_EQ(delegate_->calls[0].error.error, net::HttpError::Refused);
    EXPECT_EQ(delegate_->calls[0].requestName, "updateProfile");
    // Refusal comes before any request is recorded by the server, and the delegate is still told,
    // so a caller waiting for an answer is not left hanging.
    EXPECT_EQ(server_.requestCount(), 0u);

    // Boundary text without line breaks is plain text in one part.
    web()->uploadImageWithUrl(server_.url("/multipart"), {{"userName", "--" + fixed + "--"}},
                                                std::nullopt, "", delegate_, "updateProfile");
    ASSERT_TRUE(waitForCalls(2));
    auto received = server_.lastRequest();
    ASSERT_EQ(received.parts.size(), 1u);
    EXPECT_EQ(received.parts[0].content, "--" + fixed + "--");
}

// In this form a field's value travels as the file name of a part with an empty body:
// OrganizationID 77 arrives as name OrganizationID, file name 77, content empty. Code that reads
// the content would find nothing.
TEST_F(BackEndTest, ProfilePictureFormNamesTheOrganisationInItsFileName) {
    server_.onPost("/post/profile", [](const auto&) { return Answer{200, "application/json", "[1,2]"}; });
    auto client = web();
    LogCapture log;
    client->uploadProfileImageWithUrl(server_.url("/post/profile"), {{"OrganizationID", "77"}}, std::string("JPEG"),
                                      "userProfilePhoto", delegate_, "photo");
    ASSERT_TRUE(waitForCalls(1));
    // A top-level array is accepted as a result just as an object is.
    EXPECT_EQ(delegate_->calls[0].result, Json::array({1, 2}));
    auto received = server_.lastRequest();
    ASSERT_EQ(received.parts.size(), 2u);
    EXPECT_EQ(received.parts[0].name, "OrganizationID");
    EXPECT_EQ(received.parts[0].filename, "77");
    EXPECT_EQ(received.parts[0].content, "");
    // The test server's form parser takes everything up to the file name
    // for the field name, so the disposition's filetype shows in it; the
    // exact header is checked byte for byte below.
    EXPECT_EQ(received.parts[1].name, "ProfileImage\"; filetype=\"image/jpg");
    EXPECT_EQ(received.parts[1].filename, "userProfilePhoto.jpg");
    EXPECT_EQ(received.parts[1].content, "JPEG");

    web()->uploadProfileImageWithUrl(server_.url("/post/profile"), {{"OrganizationID", "77"}},
                                                       std::nullopt, "userProfilePhoto", delegate_, "photo");
    ASSERT_TRUE(waitForCalls(2));
    // No picture, no body: the test server refuses a form without a single
    // part before it records the request, so the count stays at one (a form
    // with parts would have been recorded).
    EXPECT_FALSE(delegate_->calls[1].failed);
    // Not failed and yet without a result: the server did answer, so this counts as a completion.
    EXPECT_EQ(delegate_->calls[1].result, std::nullopt);
    EXPECT_EQ(server_.requestCount(), 1u);
    EXPECT_EQ(log.text(), "") << "this form logs nothing";
}

// ---- The JSON post and delivery

TEST_F(BackEndTest, OneDelegateTellsRequestsApartByNameAndExtra) {
    server_.onPost("/post/a", [](const auto&) { return Answer{200, "application/json", R"({"which":"a"})"}; });
    server_.onPost("/post/b", [](const auto&) { return Answer{200, "application/json", R"({"which":"b"})"}; });
    web()->sendRequestWithUrlParameaterDelegateWithRequestName(server_.url("/post/a"),
                                                                                  {{"n", 1}}, delegate_, "first");
    ASSERT_TRUE(waitForCalls(1));
    web()->sendRequestWithUrlParameaterDelegateWithRequestNameExtra(
        server_.url("/post/b"), {{"n", 2}}, delegate_, "second", std::any(std::string("cell 3")));
    ASSERT_TRUE(waitForCalls(2));

    EXPECT_EQ(delegate_->calls[0].requestName, "first");
    EXPECT_EQ(delegate_->calls[0].result, (Json{{"which", "a"}}));
    // No extra here shows that the plain completion method was called, not the Extra one with an
    // empty value.
    EXPECT_EQ(delegate_->calls[0].extra, std::nullopt);
    EXPECT_EQ(delegate_->calls[1].requestName, "second");
    EXPECT_EQ(delegate_->calls[1].result, (Json{{"which", "b"}}));
    EXPECT_EQ(delegate_->calls[1].extra, "cell 3");
    for (const auto& call : delegate_->calls) EXPECT_TRUE(call.onMainThread);

    auto received = server_.lastRequest();
    EXPECT_EQ(Json::parse(received.body), (Json{{"n", 2}}));
    EXPECT_NE(received.body.find('\n'), std::string::npos) << "pretty-printed";
    EXPECT_NE(received.header("accept"), "application/json") << "the plain post adds no headers";
    EXPECT_NE(received.header("content-type"), "application/json");
}

struct AnswerCase {
    const char* what;
    Answer answer;
    // Empty means the delegate gets a completion without a result.
    std::optional<Json> expected;
};

// Status and content type play no part in the outcome; the body alone decides. A 500 with a JSON
// object delivers that object, while a 200 with plain text delivers nothing.
TEST_F(BackEndTest, AnswersThatAreNotJsonArriveAsNothingWhateverTheirStatus) {
    // A bare 42 is valid JSON but neither an object nor an array, so it is not delivered. In the
    // last row the byte C3 opens a two-byte UTF-8 sequence that 28 cannot continue, so the text is
    // refused although its JSON structure is sound.
    const AnswerCase cases[] = {
        {"404 page", {404, "text/html", "<h1>Not Found</h1>"}, std::nullopt},
        {"500 without body", {500, "text/plain", ""}, std::nullopt},
        {"500 with JSON", {500, "application/json", R"({"Status":0,"message":"down"})"},
         Json{{"Status", 0}, {"message", "down"}}},
        {"plain text", {200, "text/plain", "OK"}, std::nullopt},
        {"a bare number", {200, "application/json", "42"}, std::nullopt},
        {"broken JSON", {200, "application/json", R"({"Status":)"}, std::nullopt},
        {"not UTF-8", {200, "application/json", "{\"name\":\"\xC3\x28\"}"}, std::nullopt},
    };
    size_t n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The handler keeps its own copy, as it stays registered on the server after this round of
        // the loop.
        Answer a = c.answer;
        server_.onPost("/post/answer", [a](const auto&) { return a; });
        web()->sendRequestWithUrlParameaterDelegateWithRequestName(
            server_.url("/post/answer"), Json::object(), delegate_, c.what);
        // Calls are not cleared between cases, so the first case waits for 1 call, the second for
        // 2, and so on.
        ASSERT_TRUE(waitForCalls(++n));
        const Call& call = delegate_->calls.back();
        EXPECT_FALSE(call.failed) << "an answer is a completion, not a failure";
        EXPECT_EQ(call.requestName, c.what);
        EXPECT_EQ(call.result, c.expected);
    }
}

// Covers a timeout, a connection that cannot be made and a cancelled request. All three arrive as
// failures on the main thread, each with its own error code.
TEST_F(BackEndTest, TransportFailuresReachTheFailureOperation) {
    server_.onPost("/post/slow", [](const auto&) {
        // Sleeps 1.2 seconds against a timeout of 0.2, a wide enough gap that the answer cannot
        // win the race on a busy machine.
        std::this_thread::sleep_for(std::chrono::milliseconds(1200));
        return Answer{200, "application/json", "{}"};
    });
    auto slow = web();
    // Has to be set before sending, which is why this object is held in a variable.
    slow->timeoutInterval = 0.2;
    slow->sendRequestWithUrlParameaterDelegateWithRequestNameExtra(server_.url("/post/slow"), Json::object(),
                                                                   delegate_, "slow", std::any(std::string("x")));
    ASSERT_TRUE(waitForCalls(1));
    EXPECT_TRUE(delegate_->calls[0].failed);
    EXPECT_EQ(delegate_->calls[0].error.error, net::HttpError::TimedOut);
    EXPECT_EQ(delegate_->calls[0].extra, "x");

    std::string closed;
    {
        // Lives only inside this block. Its address remains in closed after it has stopped, so
        // connecting there fails.
        testsupport::TestHttpServer gone;
        closed = gone.url("/post/x");
    }
    web()->uploadImageWithUrl(closed, {{"a", "b"}}, std::nullopt, "", delegate_, "refused");
    ASSERT_TRUE(waitForCalls(2));
    EXPECT_TRUE(delegate_->calls[1].failed);
    EXPECT_EQ(delegate_->calls[1].error.error, net::HttpError::Transport);
    EXPECT_EQ(delegate_->calls[1].requestName, "refused");

    auto stopped = web();
    stopped->sendRequestWithUrlParameaterDelegateWithRequestName(server_.url("/post/slow"), Json::object(), delegate_,
                                                                 "stopped");
    // Stopping is not silent: the delegate still gets its one call, with Cancelled. The slow
    // handler makes sure no answer has come before the stop.
    stopped->stopRequest();
    ASSERT_TRUE(waitForCalls(3));
    EXPECT_TRUE(delegate_->calls[2].failed);
    EXPECT_EQ(delegate_->calls[2].error.error, net::HttpError::Cancelled);
    for (const auto& call : delegate_->calls) EXPECT_TRUE(call.onMainThread);
}

TEST_F(BackEndTest, AnswersWithoutADelegateAreDropped) {
    server_.onPost("/post/viewTemplate", [](const auto&) { return Answer{200, "application/json", "{}"}; });
    web()->uploadImageWithUrl(server_.url("/post/viewTemplate"), {{"template_id", "9"}},
                                                std::nullopt, "", {}, "");
    // With no delegate there is no call to wait for, so the request's arrival at the server is the
    // sign that it was sent.
    ASSERT_TRUE(loop().runUntil([&] { return server_.requestCount() == 1; }, 10));

    // A delegate that went away before its answer came hears nothing.
    auto shortLived = std::make_shared<RecordingDelegate>();
    web()->uploadImageWithUrl(server_.url("/post/viewTemplate"), {{"template_id", "9"}},
                                                std::nullopt, "", shortLived, "gone");
    // Observes the delegate without keeping it alive. Once the line below drops the test's own
    // pointer, a strong reference held by the request would keep it from expiring.
    std::weak_ptr<RecordingDelegate> weak = shortLived;
    shortLived.reset();
    EXPECT_TRUE(loop().runUntil([&] { return client_->activeCount() == 0; }, 10));
    // The client may be done while a delivery is still queued on the loop. Draining runs it, so a
    // delivery to the departed delegate would happen inside this test.
    loop().drain();
    EXPECT_TRUE(weak.expired());
}

// Puts secrets in four places: a password field, a key field, a token inside a nested object and
// the query of the address. The email, the path and the request's name must still be logged, so
// dropping the log altogether would not pass.
TEST_F(BackEndTest, LogsNeverShowPasswordsKeysOrQueries) {
    server_.onPost("/post/login", [](const auto&) { return Answer{200, "application/json", "{}"}; });
    LogCapture log;
    web()->sendRequestWithUrlParameaterDelegateWithRequestName(
        server_.url("/post/login?key=QUERYKEY"),
        {{"userEmail", "a@b.com"}, {"userPassword", "hunter2hunter2"}, {"apiKey", "KEY123"},
         {"nested", {{"pushToken", "TOKEN9"}}}},
        delegate_, "login");
    ASSERT_TRUE(waitForCalls(1));
    EXPECT_NE(log.text().find("a@b.com"), std::string::npos) << log.text();
    EXPECT_NE(log.text().find("/post/login"), std::string::npos);
    // The escape is the thumbs-up sign, logged in front of the request's name.
    EXPECT_NE(log.text().find("\U0001F44D login"), std::string::npos);
    EXPECT_NE(log.text().find("---------------------\n"), std::string::npos);
    for (const char* secret : {"hunter2hunter2", "KEY123", "TOKEN9", "QUERYKEY"})
        EXPECT_EQ(log.text().find(secret), std::string::npos) << secret << " logged:\n" << log.text();
    EXPECT_EQ(Json::parse(server_.lastRequest().body)["userPassword"], "hunter2hunter2") << "sent as given";
}

// Uses TEST without the fixture, as these helpers are static and need neither client nor server.
TEST(WebNetworkingJsonTest, JsonTextHelpers) {
    Json object = {{"b", 1}, {"a", {1, 2}}};
    std::string text = WebNetworking::getJsonStringfromObject(object);
    EXPECT_NE(text.find('\n'), std::string::npos);
    EXPECT_EQ(WebNetworking::getJsonObjectfromString(text), object);
    // Text that does not parse gives an empty optional, not an exception.
    EXPECT_EQ(WebNetworking::getJsonObjectfromString("not json"), std::nullopt);

    auto body = WebNetworking::getHTTPBodyParamsFromDictionary({{"OrganizationID", "77"}, {"x", "y"}}).build();
    ASSERT_TRUE(body);
    // Empty-bodied parts: the disposition line, then the empty line; no type.
    EXPECT_NE(body->bytes.find("Content-Disposition: form-data; name=\"OrganizationID\"; filename=\"77\"\r\n\r\n"),
              std::string::npos);
    EXPECT_NE(body->bytes.find("name=\"x\"; filename=\"y\"\r\n\r\n"), std::string::npos);
    EXPECT_EQ(body->bytes.find("Content-Type"), std::string::npos);

    // The profile picture's part names its file type in the disposition.
    auto profile = WebNetworking::profileImageForm({{"OrganizationID", "77"}}, "JPEG", "userProfilePhoto").build();
    ASSERT_TRUE(profile);
    std::string b = "--" + profile->boundary + "\r\n";
    // Three line breaks follow the first part's header: one ends the header line, one is the empty
    // line before the content, and one ends the content, which has no bytes. The picture's part
    // has JPEG between the last two.
    EXPECT_EQ(profile->bytes,
              b + "Content-Disposition: form-data; name=\"OrganizationID\"; filename=\"77\"\r\n\r\n\r\n" + b +
                  "Content-Disposition: form-data; name=\"ProfileImage\"; filetype=\"image/jpg\"; "
                  "filename=\"userProfilePhoto.jpg\"\r\nContent-Type: image/jpg\r\n\r\nJPEG\r\n" +
                  "--" + profile->boundary + "--\r\n");
    // The 6 counts what surrounds the boundary in the closing delimiter: two dashes before it, two
    // after it and the final line break of two bytes.
    EXPECT_EQ(body->bytes.substr(body->bytes.size() - body->boundary.size() - 6), "--" + body->boundary + "--\r\n");
}

}  // namespace
}  // namespace velta
