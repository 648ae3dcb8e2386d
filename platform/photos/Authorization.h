#pragma once
// Access to the photo library: a state kept in the container
// (Library/PhotoLibrary/Authorization.json), asked for once.
//
// requestAuthorization() answers at once with a state that is already
// decided; otherwise it asks the installed prompter (the window host shows
// the question; tests script the answer), stores the answer and passes it
// on. The callback runs on a background queue, as the platform's does:
// callers hand over to the main queue themselves. Without a prompter (no
// window to ask in) the answer is Denied and nothing is stored, so the
// question is asked again when a window exists.

#include <functional>

#include "platform/photos/PhotoTypes.h"

namespace photos {

class Authorization {
public:
    using Callback = std::function<void(AuthorizationStatus)>;
    // Shows the question; calls `answer` once (from any thread) with the
    // user's choice.
    using Prompter = std::function<void(Callback answer)>;

    static AuthorizationStatus status();
    // Stores a state (the settings page's switch, tests).
    static bool setStatus(AuthorizationStatus status);
    static void requestAuthorization(Callback callback);
    // The prompter is called on the main queue. nullptr removes it.
    static void setPrompter(Prompter prompter);
    // Answers every question that comes with Allow, without showing it: for
    // runs without a person at the window (velta --grant-photo-access, the
    // walk program). A state already decided is left as it is.
    static void grantWhenAsked();
};

}  // namespace photos
