#pragma once
// Shares a text with another app. On Android this is the send intent (text/plain, subject and text);
// on the desktop it becomes a mail draft (a mailto: link), recorded like a link.
#include <string>
#include <string_view>
#include <vector>

namespace engine::platform {

class Share {
public:
    struct Sent {
        std::string subject;
        std::string text;
    };
    static void SendText(std::string_view subject, std::string_view text);
    // What was shared in this run, oldest first (the last 64).
    static const std::vector<Sent>& SentTexts();
    static void ClearSent();
    // The mail draft the desktop opens for a share.
    static std::string MailtoLink(std::string_view subject, std::string_view text);
};

}  // namespace engine::platform
