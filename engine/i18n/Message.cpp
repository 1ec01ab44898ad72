#include "engine/i18n/Message.h"

#include "engine/i18n/Language.h"

namespace engine::i18n {

// Out of line: the arguments' type is complete only after the class.
Message::Message(std::string text) : id_(std::move(text)) {}
Message::Message(const char* text) : id_(text) {}

Message Message::Translated(std::string msgid, std::string context) {
    Message m(std::move(msgid));
    m.context_ = std::move(context);
    m.kind_ = Kind::Single;
    return m;
}

Message Message::Plural(std::string singular, std::string plural, long long n) {
    Message m(std::move(singular));
    m.plural_ = std::move(plural);
    m.count_ = n;
    m.kind_ = Kind::Plural;
    m.Arg("n", n);
    return m;
}

Message& Message::Arg(std::string_view name, std::string value) {
    Argument a;
    a.name = std::string(name);
    a.text = std::move(value);
    args_.push_back(std::move(a));
    return *this;
}

Message& Message::Arg(std::string_view name, long long number) {
    Argument a;
    a.name = std::string(name);
    a.kind = Argument::Kind::Number;
    a.number = number;
    args_.push_back(std::move(a));
    return *this;
}

Message& Message::Arg(std::string_view name, Message value) {
    Argument a;
    a.name = std::string(name);
    a.kind = Argument::Kind::Nested;
    a.nested.push_back(std::move(value));
    args_.push_back(std::move(a));
    return *this;
}

bool Message::Translates() const {
    if (kind_ != Kind::Verbatim) return true;
    for (const Argument& a : args_)
        if (a.kind == Argument::Kind::Number || (a.kind == Argument::Kind::Nested && a.nested[0].Translates()))
            return true;
    return false;
}

std::string Message::Resolve() const {
    std::string_view pattern = id_;
    if (kind_ == Kind::Single) pattern = Language::Translate(id_, context_);
    else if (kind_ == Kind::Plural) pattern = Language::TranslatePlural(id_, plural_, count_, context_);
    if (args_.empty()) return std::string(pattern);
    std::string out;
    out.reserve(pattern.size() + 16);
    size_t i = 0;
    while (i < pattern.size()) {
        const size_t open = pattern.find('{', i);
        const size_t close = open == std::string_view::npos ? open : pattern.find('}', open);
        if (close == std::string_view::npos) {
            out += pattern.substr(i);
            break;
        }
        out += pattern.substr(i, open - i);
        const std::string_view name = pattern.substr(open + 1, close - open - 1);
        const Argument* found = nullptr;
        for (const Argument& a : args_)
            if (a.name == name) found = &a;
        if (!found) out += pattern.substr(open, close - open + 1);  // left as written: a fault to see
        else if (found->kind == Argument::Kind::Text) out += found->text;
        else if (found->kind == Argument::Kind::Number) out += Language::GroupDigits(found->number);
        else out += found->nested[0].Resolve();
        i = close + 1;
    }
    return out;
}

bool Message::operator==(const Message& other) const {
    return id_ == other.id_ && plural_ == other.plural_ && context_ == other.context_ && count_ == other.count_ &&
           kind_ == other.kind_ && args_ == other.args_;
}

}  // namespace engine::i18n
