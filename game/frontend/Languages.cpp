#include "game/frontend/Languages.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/i18n/Language.h"
#include "engine/platform/Locale.h"
#include "engine/store/Prefs.h"
#include "game/frontend/BuiltInCatalogues.h"

namespace game {

using engine::i18n::Language;
using Prefs = engine::store::Prefs;

void Languages::Install() {
    const std::vector<std::string> have = Language::Available();
    for (const BuiltInCatalogue& c : BuiltInCatalogues()) {
        const std::string code(c.language);
        if (std::find(have.begin(), have.end(), code) == have.end()) Language::Register(code, c.mo);
    }
}

void Languages::Apply() {
    Install();
    const std::string chosen = Chosen();
    if (!chosen.empty() && Language::Set(chosen)) return;
    if (!chosen.empty()) engine::log::Get("Store").warn("option {} names no language ('{}')", languageKey, chosen);
    const std::vector<std::string> preferred = engine::platform::Locale::PreferredLanguages();
    Language::Set(Language::Choose(preferred));
    engine::log::Get("Text").info("language {}", Language::Current());
}

void Languages::Choose(std::string_view code) {
    Prefs::SetString(languageKey, code);
    Apply();
}

std::string Languages::Chosen() { return Prefs::HasKey(languageKey) ? Prefs::GetString(languageKey) : std::string(); }

std::vector<std::string> Languages::Codes() {
    Install();
    return Language::Available();
}

std::string_view Languages::NativeName(std::string_view code) {
    if (code == "en") return "English";
    if (code == "es") return "Español";
    if (code == "pt_BR") return "Português (Brasil)";
    if (code == "de") return "Deutsch";
    if (code == "fr") return "Français";
    if (code == "ru") return "Русский";
    return code;
}

}  // namespace game
