#pragma once
// A text as the player will read it: a source string to translate (Tr, TrN, TrC) with its named
// arguments, or a verbatim string (a name, a figure), resolved in the current language when it is
// shown. A label keeps the Message, not the words, so it redraws itself when the language changes.
//
//   label->SetText(Tr("SETTINGS"));
//   label->SetText(Tr("LEVEL {level}").Arg("level", n));                 // numbers get the digit grouping
//   label->SetText(TrN("{n} coin short", "{n} coins short", missing));    // "{n}" is the count
//
// Placeholders are {name}, the same in the source and every translation (a translation may move them).
// The functions are the keywords `make pot` extracts; a string in a table that is translated later is
// marked with N_ so that it is extracted too.
#include <string>
#include <string_view>
#include <vector>

#define N_(text) text  // NOLINT(cppcoreguidelines-macro-usage): gettext's marker for xgettext

namespace engine::i18n {

class Message {
public:
    Message() = default;
    // Verbatim: shown as it stands in every language.
    Message(std::string text);  // NOLINT(google-explicit-constructor)
    Message(const char* text);  // NOLINT(google-explicit-constructor)

    static Message Translated(std::string msgid, std::string context = {});
    static Message Plural(std::string singular, std::string plural, long long n);

    Message& Arg(std::string_view name, std::string value);
    Message& Arg(std::string_view name, const char* value) { return Arg(name, std::string(value)); }
    // A number: written with the current language's digit grouping.
    Message& Arg(std::string_view name, long long number);
    Message& Arg(std::string_view name, int number) { return Arg(name, static_cast<long long>(number)); }
    // A text of its own (translated when it is), resolved with this one.
    Message& Arg(std::string_view name, Message value);

    bool Translates() const;
    bool Empty() const { return id_.empty(); }
    const std::string& Id() const { return id_; }
    // The text in the current language, arguments filled in.
    std::string Resolve() const;

    bool operator==(const Message& other) const;

private:
    struct Argument;
    std::string id_, plural_, context_;
    long long count_ = 0;
    enum class Kind { Verbatim, Single, Plural } kind_ = Kind::Verbatim;
    std::vector<Argument> args_;
};

struct Message::Argument {
    std::string name;
    enum class Kind { Text, Number, Nested } kind = Kind::Text;
    std::string text;
    long long number = 0;
    std::vector<Message> nested;  // one element: a Message cannot hold itself directly
    bool operator==(const Argument&) const = default;
};

inline Message Tr(const char* msgid) { return Message::Translated(msgid); }
// With a context, for a short source text that two places translate differently ("ON" a switch).
inline Message TrC(const char* context, const char* msgid) { return Message::Translated(msgid, context); }
inline Message TrN(const char* singular, const char* plural, long long n) {
    return Message::Plural(singular, plural, n);
}
// A number alone, with the current language's digit grouping (a coin balance).
inline Message Number(long long n) { return Message("{n}").Arg("n", n); }
// A source string chosen at run time: a marked N_() string from a table, or a content file's text.
inline Message TrDynamic(std::string msgid) { return Message::Translated(std::move(msgid)); }

}  // namespace engine::i18n
