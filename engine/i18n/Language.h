#pragma once
// The language the game's texts are shown in, and the catalogues it can choose from. English is the
// source language: its texts are the catalogues' keys, so it needs no catalogue of its own. Changing
// the language bumps Generation(), which every label compares to redraw in the new language.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine::i18n {

class Language {
public:
    static constexpr std::string_view kSource = "en";

    // Adds (or replaces) the catalogue of `code` ("de", "pt_BR"), a compiled .mo file; false, with
    // a log line, when the bytes are not one. The bytes are copied.
    static bool Register(const std::string& code, std::span<const uint8_t> mo);
    // The source language first, then the registered ones in the order they came.
    static std::vector<std::string> Available();
    // False (and nothing changes) when `code` is neither the source nor registered.
    static bool Set(std::string_view code);
    static const std::string& Current();
    static uint64_t Generation();

    // The best available language for a list of the user's preferred locales, most preferred first
    // ("de_AT.UTF-8", "pt-BR", "fr"): an exact match of language and country, else the language
    // alone (any of its countries); the source language when nothing matches.
    static std::string Choose(std::span<const std::string> preferred);

    // The current language's translation; the source text itself when it has none.
    static std::string_view Translate(std::string_view msgid, std::string_view context = {});
    static std::string_view TranslatePlural(std::string_view singular, std::string_view plural, long long n,
                                            std::string_view context = {});
    // Which plural form a count takes in `code`, by the rules its catalogue is written to.
    static int PluralIndex(std::string_view code, long long n);

    // A whole number with the current language's digit grouping ("12.345", "12 345"); English, the
    // source language, leaves numbers ungrouped ("12345").
    static std::string GroupDigits(long long n);

    // Back to the source language with no catalogue (tests).
    static void Reset();
};

}  // namespace engine::i18n
