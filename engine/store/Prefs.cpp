#include "engine/store/Prefs.h"

#include "engine/store/PreferenceStore.h"

namespace engine::store {

int Prefs::GetInt(std::string_view key, int def) { return PreferenceStore::Current().GetInt(key, def); }

void Prefs::SetInt(std::string_view key, int value) { PreferenceStore::Current().SetInt(key, value); }

std::string Prefs::GetString(std::string_view key, std::string_view def) {
    return PreferenceStore::Current().GetString(key, def);
}

void Prefs::SetString(std::string_view key, std::string_view value) {
    PreferenceStore::Current().SetString(key, value);
}

bool Prefs::HasKey(std::string_view key) { return PreferenceStore::Current().HasKey(key); }

void Prefs::Transaction(const std::function<void()>& writes) { PreferenceStore::Current().Transaction(writes); }

}  // namespace engine::store
