/*
 * Keeps the access decision in one JSON file and uses it to settle whether a request needs the
 * question. Nothing is cached: each status() call reads the file again, so a state written by
 * setStatus() counts from the next request on. A request with no stored decision copies the
 * prompter, runs it on the main queue, stores the answer and only then passes it to the callback.
 */
#include "platform/photos/Authorization.h"

#include <mutex>

#include "platform/foundation/Container.h"
#include "platform/foundation/FileUtil.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"

namespace photos {
namespace {

// Guards gPrompter, which one thread may replace while a request on another copies it.
std::mutex gMutex;
Authorization::Prompter gPrompter;

std::filesystem::path stateFile() {
    return foundation::Container::current().library() / "PhotoLibrary" / "Authorization.json";
}

}  // namespace

AuthorizationStatus Authorization::status() {
    auto text = foundation::readFile(stateFile());
    if (!text) return AuthorizationStatus::NotDetermined;
    auto json = foundation::parseJson(*text);
    if (!json || !json->is_object() || !json->contains("status") || !(*json)["status"].is_number_integer()) {
        foundation::logLine("Photo library: unreadable authorization state; asking again");
        return AuthorizationStatus::NotDetermined;
    }
    int value = (*json)["status"].get<int>();
    // The cast needs a value in range, and this check takes Limited as the highest enumerator. If
    // one were added above it, its stored value would read as NotDetermined and the question would
    // come up again.
    if (value < 0 || value > int(AuthorizationStatus::Limited)) return AuthorizationStatus::NotDetermined;
    return AuthorizationStatus(value);
}

bool Authorization::setStatus(AuthorizationStatus status) {
    std::error_code ec;
    // The error is not looked at here: without the folder the write below fails, and its result is
    // what the caller gets.
    std::filesystem::create_directories(stateFile().parent_path(), ec);
    foundation::Json json = {{"status", int(status)}};
    return foundation::writeFileAtomically(stateFile(), foundation::prettyJson(json));
}

void Authorization::setPrompter(Prompter prompter) {
    std::lock_guard lock(gMutex);
    gPrompter = std::move(prompter);
}

// The answer takes the same path as a person's, so Authorized is stored and later requests no
// longer reach the prompter.
void Authorization::grantWhenAsked() {
    setPrompter([](Callback answer) { answer(AuthorizationStatus::Authorized); });
}

void Authorization::requestAuthorization(Callback callback) {
    auto deliver = [callback](AuthorizationStatus s) {
        if (callback) foundation::dispatchBackground([callback, s] { callback(s); });
    };
    AuthorizationStatus current = status();
    if (current != AuthorizationStatus::NotDetermined) return deliver(current);
    Prompter prompter;
    {
        // The copy is called later without the lock, so a prompter may itself call setPrompter,
        // and removing it in the meantime does not affect this request.
        std::lock_guard lock(gMutex);
        prompter = gPrompter;
    }
    if (!prompter) {
        foundation::logLine("Photo library: no window to ask for access in; access denied for now");
        return deliver(AuthorizationStatus::Denied);
    }
    foundation::dispatchMain([prompter, deliver] {
        prompter([deliver](AuthorizationStatus answer) {
            // An undecided answer counts as a refusal; stored as it is, it would make the next
            // request ask again.
            if (answer == AuthorizationStatus::NotDetermined) answer = AuthorizationStatus::Denied;
            if (!setStatus(answer)) foundation::logLine("Photo library: the access answer could not be stored");
            deliver(answer);
        });
    });
}

}  // namespace photos
