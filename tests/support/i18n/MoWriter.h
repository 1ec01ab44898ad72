#pragma once
// Compiled gettext catalogues made in memory for tests, so a test shows its translations beside it.
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace support {

// A compiled catalogue as msgfmt lays one out (little-endian, keys sorted, no hash table). Keys with
// a context are "context\x04msgid"; plural keys and forms are joined by NULs.
inline std::vector<uint8_t> Compile(const std::map<std::string, std::string>& entries) {
    const uint32_t n = uint32_t(entries.size());
    const uint32_t originals = 28, translations = originals + n * 8, data = translations + n * 8;
    std::vector<uint8_t> out(data);
    const auto put = [&](size_t at, uint32_t v) { std::memcpy(out.data() + at, &v, 4); };
    put(0, 0x950412de);
    put(4, 0);
    put(8, n);
    put(12, originals);
    put(16, translations);
    const auto add = [&](const std::string& s, size_t slot) {
        put(slot, uint32_t(s.size()));
        put(slot + 4, uint32_t(out.size()));
        out.insert(out.end(), s.begin(), s.end());
        out.push_back(0);
    };
    uint32_t i = 0;
    for (const auto& [key, value] : entries) {
        add(key, originals + i * 8);
        add(value, translations + i * 8);
        ++i;
    }
    return out;
}

}  // namespace support
