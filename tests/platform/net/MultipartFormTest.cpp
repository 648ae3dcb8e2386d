/*
 * Checks the multipart/form-data builder, both by itself and through the HTTP client. The tests
 * without a fixture call build() and compare the returned bytes; those on NetTest post the form to
 * a local server and run the main loop until the callback has stored an answer. These callbacks
 * capture locals by reference, so a test must have its answer before those locals go out of scope.
 */
#include "tests/platform/net/NetTestSupport.h"

namespace {

using nettest::NetTest;
using net::HttpError;
using net::HttpResponse;
using net::MultipartForm;

TEST_F(NetTest, MultipartPartsArriveIntact) {
    // File bytes that look like form framing must not confuse the boundary.
    std::string jpeg = std::string("\xFF\xD8\xFF\xE0", 4) + "\r\n--\r\n------\r\n" + std::string(1, '\0') +
                       std::string(5000, '\x7f') + "\xFF\xD9";
    MultipartForm form;
    form.addField("userName", "Zoë Smith");
    form.addField("timeZone", "+05:30");
    form.addField("refral_code", "");
    form.addFile("userProfilePhoto", "userProfilePhoto.jpg", "image/jpg", jpeg);

    std::optional<HttpResponse> answer;
    client().postMultipart(server_.url("/multipart"), form, 10, "UploadProfileImage",
                           [&](const HttpResponse& r) { answer = r; });
    ASSERT_TRUE(waitFor([&] { return answer.has_value(); }));
    ASSERT_TRUE(answer->ok()) << answer->errorText;
    EXPECT_EQ(answer->name, "UploadProfileImage");

    auto received = server_.lastRequest();
    // rfind with a start position of 0 can match only at the very beginning, so this is a "starts
    // with" test that leaves the changing boundary value open.
    EXPECT_EQ(received.header("content-type").rfind("multipart/form-data; boundary=", 0), 0u);
    // The count is what shows that the empty refral_code field was sent: operator[] on the map
    // below would create a missing entry with empty content and still compare equal.
    ASSERT_EQ(received.parts.size(), 4u);
    std::map<std::string, testsupport::TestHttpServer::Part> byName;
    for (auto& p : received.parts) byName[p.name] = p;
    EXPECT_EQ(byName["userName"].content, "Zoë Smith");
    EXPECT_EQ(byName["timeZone"].content, "+05:30");
    EXPECT_EQ(byName["refral_code"].content, "");
    EXPECT_EQ(byName["userProfilePhoto"].content, jpeg);
    EXPECT_EQ(byName["userProfilePhoto"].filename, "userProfilePhoto.jpg");
    EXPECT_EQ(byName["userProfilePhoto"].contentType, "image/jpg");
}

TEST(MultipartForm, BoundaryIsFreshAndAbsentFromTheBody) {
    MultipartForm form;
    form.addField("a", "1");
    auto first = form.build();
    auto second = form.build();
    ASSERT_TRUE(first && second);
    EXPECT_NE(first->boundary, second->boundary);
    // The boundary occurs only as delimiters: once per part and once closing.
    size_t count = 0;
    // The search resumes one byte after each hit. With a single field the expected hits are its
    // opening delimiter and the closing one, hence 2.
    for (size_t at = first->bytes.find(first->boundary); at != std::string::npos;
         at = first->bytes.find(first->boundary, at + 1))
        ++count;
    EXPECT_EQ(count, 2u);
    // The tail is two dashes, the boundary, then two dashes with CR LF: 2 + boundary + 4, which is
    // where the 6 comes from.
    EXPECT_EQ(first->bytes.substr(first->bytes.size() - first->boundary.size() - 6),
              "--" + first->boundary + "--\r\n");
}

TEST(MultipartForm, PartHeadersHaveTheirExactForm) {
    MultipartForm form;
    // Empty content leaves out the Content-Type line, even for the second part, which names a
    // type. Content without a type gets application/octet-stream, and extra parameters stand
    // between name and filename.
    form.addFile("OrganizationID", "77", "", "");
    form.addFile("typed but empty", "e.jpg", "image/jpg", "");
    form.addFile("ProfileImage", "me.jpg", "image/jpg", "JPEG", {{"filetype", "image/jpg"}});
    form.addFile("untyped", "u.bin", "", "X");
    auto body = form.build();
    ASSERT_TRUE(body);
    std::string b = "--" + body->boundary + "\r\n";
    EXPECT_EQ(body->bytes,
              b + "Content-Disposition: form-data; name=\"OrganizationID\"; filename=\"77\"\r\n\r\n\r\n" +
              b + "Content-Disposition: form-data; name=\"typed but empty\"; filename=\"e.jpg\"\r\n\r\n\r\n" +
              b + "Content-Disposition: form-data; name=\"ProfileImage\"; filetype=\"image/jpg\"; "
                  "filename=\"me.jpg\"\r\nContent-Type: image/jpg\r\n\r\nJPEG\r\n" +
              b + "Content-Disposition: form-data; name=\"untyped\"; filename=\"u.bin\"\r\n"
                  "Content-Type: application/octet-stream\r\n\r\nX\r\n" +
              "--" + body->boundary + "--\r\n");
}

TEST_F(NetTest, FormsThatWouldBreakTheirFramingAreRefused) {
    // For a file row, value is the file's content; fileName, contentType and parameters are read
    // only when isFile is set. The NUL row passes a length because a plain C string would end at
    // the NUL.
    struct Case {
        const char* what;
        std::string name, value, fileName, contentType;
        bool isFile;
        MultipartForm::Parameters parameters = {};
    } cases[] = {
        {"CR LF in a value", "userName", "Bob\r\nContent-Disposition: form-data; name=\"admin\"", "", "", false},
        {"LF in a value", "userName", "a\nb", "", "", false},
        {"CR in a name", "user\rName", "x", "", "", false},
        {"quote in a name", "user\"Name", "x", "", "", false},
        {"NUL in a value", "userName", std::string("a\0b", 3), "", "", false},
        {"empty name", "", "x", "", "", false},
        {"CR LF in a file name", "photo", "bytes", "a\r\n.jpg", "image/jpg", true},
        {"quote in a file name", "photo", "bytes", "a\".jpg", "image/jpg", true},
        {"LF in a content type", "photo", "bytes", "a.jpg", "image/jpg\nX: y", true},
        {"quote in a parameter value", "photo", "bytes", "a.jpg", "image/jpg", true, {{"filetype", "a\"b"}}},
        {"CR LF in a parameter value", "photo", "bytes", "a.jpg", "image/jpg", true, {{"filetype", "a\r\nX: y"}}},
        {"a parameter key with a separator", "photo", "bytes", "a.jpg", "image/jpg", true, {{"a; b", "c"}}},
        {"an empty parameter key", "photo", "bytes", "a.jpg", "image/jpg", true, {{"", "c"}}},
    };
    for (const auto& c : cases) {
        MultipartForm form;
        // A good field comes first, so one bad part must make the whole form fail.
        form.addField("ok", "fine");
        if (c.isFile)
            form.addFile(c.name, c.fileName, c.contentType, c.value, c.parameters);
        else
            form.addField(c.name, c.value);
        std::string error;
        EXPECT_FALSE(form.build(&error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;

        std::optional<HttpResponse> answer;
        client().postMultipart(server_.url("/multipart"), form, 10, "form", [&](const HttpResponse& r) { answer = r; });
        ASSERT_TRUE(waitFor([&] { return answer.has_value(); })) << c.what;
        // The refusal arrives through the normal callback, with the same text that build() gave,
        // so callers need no second error path.
        EXPECT_EQ(answer->error, HttpError::Refused) << c.what;
        EXPECT_EQ(answer->errorText, error) << c.what;
    }
    // Checked after the loop, so it covers all rows: no refused form reached the server.
    EXPECT_EQ(server_.requestCount(), 0u);
}

}  // namespace
