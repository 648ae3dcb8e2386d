#pragma once
// Mail: whether mail can be sent comes from the settings key "canSendMail"
// (a boolean, no when absent); composing opens a mailto: address with the
// recipients, subject and body (the desktop's mail program through
// Application::openURL) and is recorded with the attachments' names.

#include <functional>
#include <string>
#include <vector>

namespace sys {

struct MailMessage {
    std::vector<std::string> toRecipients;
    std::string subject;
    std::string body;
    bool isHTML = false;
    std::vector<std::string> attachmentNames;
};

class MailComposer {
public:
    static bool canSendMail();
    // The mailto: address for `message` (recipients that are not plain
    // addresses are left out).
    static std::string mailtoAddress(const MailMessage& message);
    // Opens the address; the completion (main queue) hears whether it opened.
    // False at once, recorded, when mail cannot be sent.
    static bool compose(const MailMessage& message, std::function<void(bool sent)> completion = nullptr);
};

}  // namespace sys
