#pragma once
// Addresses the share screen opens in other apps. Each app's address is a
// setting (defaults in brackets): "instagramAppURL" ("instagram://"),
// "facebookAppURL" ("fb://"), "whatsAppAppURL" ("whatsapp://"), and the
// write-review page "appStoreReviewURL". A path and a query follow the
// app's address:
//
//   instagram://app                           is Instagram installed?
//   instagram://library?LocalIdentifier=<id>  the saved item in Instagram
//   instagram://tag?name=velta                the product's hashtag
//   instagram://user?username=<account>       the product's account
//
// Query values are percent-encoded: a local identifier holds "/" and may
// hold "&", "=" or "#", which would otherwise change the address.

#include <string>
#include <string_view>

namespace velta {

class ShareLinks {
public:
    static std::string instagramApp();
    static std::string facebookApp();
    static std::string whatsAppApp();
    static std::string reviewPage();

    // `app` followed by `path` and, when `key` is not empty, "?key=value"
    // with the value percent-encoded.
    static std::string appAddress(std::string_view app, std::string_view path, std::string_view key = {},
                                  std::string_view value = {});
    static std::string instagramLibrary(std::string_view localIdentifier);
    static std::string instagramHashTag();
    static std::string instagramAccount();
};

}  // namespace velta
