#pragma once
// The Facebook client's application hooks. The share dialogs themselves
// are ShareSheet's; what lives here is what the app hands the client at
// launch and the addresses it is opened with.
//
// The client answers only its own callback addresses: the scheme "fb"
// followed by the app's Facebook id (the setting "facebookAppID"), as the
// Facebook app calls back after a share or a login. Any other address,
// and every address while no id is set, is not the client's and is left
// to the caller. Both hooks are recorded (kinds "facebookLaunch",
// "facebookOpenURL"); an address is recorded without its query, which
// can carry tokens.

#include <mutex>
#include <string>
#include <string_view>

#include "platform/foundation/Json.h"

namespace sys {

class FacebookClient {
public:
    static FacebookClient& shared();

    // The application finished launching with these options.
    void applicationDidFinishLaunching(const foundation::Json& launchOptions);
    bool hasLaunched() const;

    // Whether the client handled the address (its own callback).
    bool applicationOpenURL(std::string_view url, const std::string& sourceApplication,
                            const foundation::Json& annotation);

    // "fb<id>", or "" while no id is set.
    static std::string callbackScheme();

    // Tests: back to the state before launch.
    void reset();

private:
    mutable std::mutex mutex_;
    bool launched_ = false;
};

}  // namespace sys
