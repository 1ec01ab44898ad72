#include "engine/i18n/Language.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>

#include "engine/core/Log.h"
#include "engine/i18n/MoCatalogue.h"

namespace engine::i18n {

namespace {

struct State {
    std::vector<std::pair<std::string, MoCatalogue>> catalogues;
    std::string current{Language::kSource};
    const MoCatalogue* active = nullptr;
    uint64_t generation = 1;
};

State& Shared() {
    static State state;
    return state;
}

// "de_AT.UTF-8", "pt-BR", "sr@latin" -> {"de", "AT"}, {"pt", "BR"}, {"sr", ""}; lower- and upper-cased.
std::pair<std::string, std::string> Split(std::string_view name) {
    const size_t cut = name.find_first_of(".@");
    if (cut != std::string_view::npos) name = name.substr(0, cut);
    const size_t sep = name.find_first_of("_-");
    std::string language(name.substr(0, sep)), country;
    if (sep != std::string_view::npos) {
        std::string_view rest = name.substr(sep + 1);
        // "zh_Hant_TW": the script comes before the country.
        if (const size_t next = rest.find_first_of("_-"); next != std::string_view::npos) rest = rest.substr(next + 1);
        country = rest;
    }
    for (char& c : language) c = char(std::tolower(static_cast<unsigned char>(c)));
    for (char& c : country) c = char(std::toupper(static_cast<unsigned char>(c)));
    return {language, country};
}

const MoCatalogue* Find(const State& s, std::string_view code) {
    for (const auto& [name, catalogue] : s.catalogues)
        if (name == code) return &catalogue;
    return nullptr;
}

}  // namespace

bool Language::Register(const std::string& code, std::span<const uint8_t> mo) {
    std::string why;
    std::optional<MoCatalogue> parsed = MoCatalogue::Parse(mo, &why);
    if (!parsed) {
        log::Get("Text").warn("the catalogue of '{}' cannot be read: {}", code, why);
        return false;
    }
    State& s = Shared();
    auto it = std::find_if(s.catalogues.begin(), s.catalogues.end(), [&](const auto& e) { return e.first == code; });
    if (it == s.catalogues.end()) s.catalogues.emplace_back(code, std::move(*parsed));
    else it->second = std::move(*parsed);
    // The vector may have moved its entries: point at the current one again.
    if (s.current != kSource) s.active = Find(s, s.current);
    ++s.generation;
    return true;
}

std::vector<std::string> Language::Available() {
    std::vector<std::string> out{std::string(kSource)};
    for (const auto& entry : Shared().catalogues) out.push_back(entry.first);
    return out;
}

bool Language::Set(std::string_view code) {
    State& s = Shared();
    if (code == s.current) return true;
    const MoCatalogue* catalogue = code == kSource ? nullptr : Find(s, code);
    if (code != kSource && !catalogue) return false;
    s.current = std::string(code);
    s.active = catalogue;
    ++s.generation;
    return true;
}

const std::string& Language::Current() { return Shared().current; }
uint64_t Language::Generation() { return Shared().generation; }

std::string Language::Choose(std::span<const std::string> preferred) {
    const std::vector<std::string> available = Available();
    for (const std::string& wanted : preferred) {
        const auto [language, country] = Split(wanted);
        if (language.empty() || language == "c" || language == "posix") continue;
        for (const std::string& code : available)
            if (Split(code) == std::pair{language, country}) return code;
        for (const std::string& code : available)
            if (Split(code).first == language) return code;
    }
    return std::string(kSource);
}

std::string_view Language::Translate(std::string_view msgid, std::string_view context) {
    const State& s = Shared();
    if (!s.active) return msgid;
    const std::vector<std::string>* forms = s.active->Find(msgid, context);
    if (!forms || forms->empty() || forms->front().empty()) return msgid;
    return forms->front();
}

std::string_view Language::TranslatePlural(std::string_view singular, std::string_view plural, long long n,
                                           std::string_view context) {
    const State& s = Shared();
    if (s.active) {
        const std::vector<std::string>* forms = s.active->Find(singular, context);
        const int index = PluralIndex(s.current, n);
        if (forms && index < int(forms->size()) && !(*forms)[size_t(index)].empty()) return (*forms)[size_t(index)];
    }
    return PluralIndex(kSource, n) == 0 ? singular : plural;
}

int Language::PluralIndex(std::string_view code, long long n) {
    const std::string language = Split(code).first;
    if (n < 0) n = -n;
    if (language == "ru" || language == "uk") {
        if (n % 10 == 1 && n % 100 != 11) return 0;
        if (n % 10 >= 2 && n % 10 <= 4 && (n % 100 < 10 || n % 100 >= 20)) return 1;
        return 2;
    }
    // French and Brazilian Portuguese count zero as one.
    if (language == "fr" || code == "pt_BR") return n > 1 ? 1 : 0;
    return n == 1 ? 0 : 1;
}

std::string Language::GroupDigits(long long n) {
    const std::string language = Split(Current()).first;
    // Spaces between groups are no-break spaces (U+00A0), so a number never breaks over two lines.
    static const std::map<std::string, std::string, std::less<>> kSeparators = {
        {"de", "."}, {"es", "."}, {"pt", "."}, {"fr", "\u00a0"}, {"ru", "\u00a0"}};
    // English, the source language, writes numbers as the game always has: ungrouped ("12345").
    const auto it = kSeparators.find(language);
    const std::string separator = it == kSeparators.end() ? "" : it->second;
    // Spanish leaves four-digit numbers whole ("1234", "12.345").
    const unsigned long long magnitude = n < 0 ? 0ULL - static_cast<unsigned long long>(n) : n;
    std::string digits = std::to_string(magnitude);
    if (!separator.empty() && !(language == "es" && digits.size() <= 4))
        for (int at = int(digits.size()) - 3; at > 0; at -= 3) digits.insert(size_t(at), separator);
    return n < 0 ? "-" + digits : digits;
}

void Language::Reset() {
    State& s = Shared();
    s.catalogues.clear();
    s.current = std::string(kSource);
    s.active = nullptr;
    ++s.generation;
}

}  // namespace engine::i18n
