/*
 * Turns a text into a mailto: link and keeps the unencoded text in a list of its own. SendText
 * uses Links::Launch and Links::Record directly, since Links::Open would refuse this scheme.
 */
#include "engine/platform/Share.h"

#include <cstdio>

#include "engine/core/Log.h"
#include "engine/platform/Links.h"

namespace engine::platform {

namespace {
std::vector<Share::Sent>& SentList() {
    static std::vector<Share::Sent> sent;
    return sent;
}

// Percent-encoding of everything but the unreserved characters (RFC 3986), bytes of UTF-8 as they are.
std::string Encode(std::string_view text) {
    std::string out;
    // At worst each byte becomes three characters, so the appends need no further allocation.
    out.reserve(text.size() * 3);
    // unsigned keeps bytes above 127 from being sign-extended when printed as hex.
    for (unsigned char c : text) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
            c == '.' || c == '~') {
            out += char(c);
        } else {
            // Percent sign, two digits and the terminator fill the four bytes; a space gives %20.
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            out += hex;
        }
    }
    return out;
}
}  // namespace

std::string Share::MailtoLink(std::string_view subject, std::string_view text) {
    // An & in the subject becomes %26, so it cannot start a new field.
    return "mailto:?subject=" + Encode(subject) + "&body=" + Encode(text);
}

void Share::SendText(std::string_view subject, std::string_view text) {
    auto& sent = SentList();
    if (sent.size() >= 64) sent.erase(sent.begin());
    sent.push_back({std::string(subject), std::string(text)});
    const std::string link = MailtoLink(subject, text);
    log::Get("Platform").info("share: {}", link);
    if (Links::Launching()) Links::Launch(link);
    Links::Record(link);
}

const std::vector<Share::Sent>& Share::SentTexts() { return SentList(); }
void Share::ClearSent() { SentList().clear(); }

}  // namespace engine::platform
