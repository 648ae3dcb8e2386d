// The back end is reached over https whatever the "backEnd" setting says,
// except on the loopback host where the tests and the local back end run.

#include <gtest/gtest.h>

#include "model/BackEndRequest.h"
#include "platform/foundation/Settings.h"

namespace velta {
namespace {

struct OriginCase {
    const char* setting;
    const char* used;
};

TEST(BackEndOriginTest, PlainHttpIsOnlyKeptOnLoopback) {
    const OriginCase cases[] = {
        {"http://127.0.0.1:8080", "http://127.0.0.1:8080"},
        {"http://127.4.5.6/", "http://127.4.5.6"},
        {"http://localhost:9/", "http://localhost:9"},
        {"http://[::1]:8000", "http://[::1]:8000"},
        {"https://api.example.com/", "https://api.example.com"},
        {"http://api.example.com", "https://api.example.com"},
        {"HTTP://api.example.com:8080/base/", "https://api.example.com:8080/base"},
        {"http://127.0.0.1.example.com", "https://127.0.0.1.example.com"},
        {"http://localhost.example.com", "https://localhost.example.com"},
        {"http://10.0.0.2", "https://10.0.0.2"},
    };
    for (const auto& c : cases) EXPECT_EQ(BackEndRequest::secureOrigin(c.setting), c.used) << c.setting;
}

TEST(BackEndOriginTest, EveryRequestAddressFollowsTheRule) {
    foundation::Settings::setForTesting(foundation::Json{{"backEnd", "http://velta.example/"}});
    // The setting ends in a slash, yet only one stands before "velta/api", because the address is
    // built on the cleaned origin.
    EXPECT_EQ(BackEndRequest::address("login"), "https://velta.example/velta/api/login");
    // The parameters do not show up in the address.
    EXPECT_EQ(BackEndRequest::request("forgotpassword", {{"userEmail", "a@b.co"}}).url,
              "https://velta.example/velta/api/forgotpassword");
    EXPECT_EQ(BackEndRequest::feedAddress(), "https://velta.example/velta/feed/");
    foundation::Settings::setForTesting(foundation::Json{{"backEnd", "http://127.0.0.1:4000"}});
    EXPECT_EQ(BackEndRequest::address("Signup"), "http://127.0.0.1:4000/velta/api/Signup");
    EXPECT_EQ(BackEndRequest::feedAddress(), "http://127.0.0.1:4000/velta/feed/");
    // The settings replaced here outlast the test, so the override is taken off again for whatever
    // runs next.
    foundation::Settings::setForTesting(nullptr);
}

}  // namespace
}  // namespace velta
