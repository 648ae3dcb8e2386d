/*
 * Builds a mailto: address from a message and passes it to Application::openURL(), once the
 * settings allow mail. Only recipients, subject and body go into the address; the HTML flag and
 * the attachment names are just recorded.
 */
#include "platform/system/MailComposer.h"

#include <algorithm>

#include "platform/foundation/PercentEncoding.h"
#include "platform/foundation/Settings.h"
#include "platform/system/Application.h"
#include "platform/system/EventRecorder.h"

namespace sys {

namespace {

// One plain address: something@something, nothing that could add headers.
bool isPlainAddress(const std::string& a) {
    size_t at = a.find('@');
    // Exactly one @ is allowed, with at least one character on each side.
    if (at == std::string::npos || at == 0 || at + 1 == a.size() || a.find('@', at + 1) != std::string::npos)
        return false;
    // These characters have a meaning in a mailto: address: a comma would split one recipient into
    // two, and ? or & would start another field.
    return std::none_of(a.begin(), a.end(), [](unsigned char c) {
        return c <= 0x20 || c == 0x7F || c == '?' || c == '&' || c == '#' || c == ',' || c == '%' || c == '<' ||
               c == '>' || c == '"';
    });
}

}  // namespace

bool MailComposer::canSendMail() {
    auto value = foundation::Settings::value("canSendMail");
    // Only a real boolean counts, so the string "true" means no.
    return value.is_boolean() && value.get<bool>();
}

std::string MailComposer::mailtoAddress(const MailMessage& message) {
    std::string to;
    for (const auto& r : message.toRecipients) {
        if (!isPlainAddress(r)) continue;
        // Testing the text so far, not the index, avoids a leading comma when the first recipient
        // was skipped.
        if (!to.empty()) to += ",";
        to += r;
    }
    std::string url = "mailto:" + to;
    // The first field present takes ? and the next one &. With only a body "Hi" and no recipient,
    // the result is "mailto:?body=Hi".
    char separator = '?';
    if (!message.subject.empty()) {
        url += separator + std::string("subject=") + foundation::percentEncodeQueryValue(message.subject);
        separator = '&';
    }
    if (!message.body.empty()) url += separator + std::string("body=") + foundation::percentEncodeQueryValue(message.body);
    return url;
}

bool MailComposer::compose(const MailMessage& message, std::function<void(bool sent)> completion) {
    bool can = canSendMail();
    EventRecorder::shared().record("mail", {{"to", message.toRecipients},
                                            {"subject", message.subject},
                                            {"html", message.isHTML},
                                            {"attachments", message.attachmentNames},
                                            {"canSend", can}});
    // The completion is not called in this case; the return value is the only answer.
    if (!can) return false;
    Application::shared().openURL(mailtoAddress(message), std::move(completion));
    // True means the address was handed over; whether it opened is told to the completion.
    return true;
}

}  // namespace sys
