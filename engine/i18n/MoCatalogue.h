#pragma once
// A compiled gettext catalogue (.mo) read from memory: the translations of one language, looked up
// by source string. The files come from msgfmt at build time and are built into the program, so the
// same reader serves the desktop, the phone and the browser (none of which need the C library's own
// gettext, nor a generated system locale).
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine::i18n {

class MoCatalogue {
public:
    // Empty when the bytes are not a well-formed .mo file (the reason in `error`).
    static std::optional<MoCatalogue> Parse(std::span<const uint8_t> bytes, std::string* error = nullptr);

    // The translation of `msgid` (with `context`, msgctxt, when not empty); null when the catalogue has
    // none or the translation is empty. Plural entries give their forms in order.
    const std::vector<std::string>* Find(std::string_view msgid, std::string_view context = {}) const;
    size_t Size() const { return entries_.size(); }
    // A field of the catalogue's header ("Language", "Plural-Forms"); empty when absent.
    std::string HeaderField(std::string_view name) const;

private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, std::vector<std::string>, Hash, std::equal_to<>> entries_;
    std::string header_;
};

}  // namespace engine::i18n
