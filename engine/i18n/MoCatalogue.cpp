#include "engine/i18n/MoCatalogue.h"

#include <cstring>

namespace engine::i18n {

namespace {

constexpr uint32_t kMagic = 0x950412de;
constexpr uint32_t kMagicSwapped = 0xde120495;

uint32_t Swap(uint32_t v) { return (v >> 24) | ((v >> 8) & 0xff00) | ((v << 8) & 0xff0000) | (v << 24); }

}  // namespace

std::optional<MoCatalogue> MoCatalogue::Parse(std::span<const uint8_t> bytes, std::string* error) {
    const auto fail = [error](const char* why) -> std::optional<MoCatalogue> {
        if (error) *error = why;
        return std::nullopt;
    };
    if (bytes.size() < 28) return fail("shorter than a catalogue header");
    uint32_t magic = 0;
    std::memcpy(&magic, bytes.data(), 4);
    if (magic != kMagic && magic != kMagicSwapped) return fail("not a compiled catalogue");
    const bool swapped = magic == kMagicSwapped;
    const auto word = [&](size_t at, uint32_t& out) {
        if (at > bytes.size() || bytes.size() - at < 4) return false;
        std::memcpy(&out, bytes.data() + at, 4);
        if (swapped) out = Swap(out);
        return true;
    };
    uint32_t revision = 0, count = 0, originals = 0, translations = 0;
    word(4, revision);
    word(8, count);
    word(12, originals);
    word(16, translations);
    if ((revision >> 16) > 1) return fail("unknown catalogue revision");
    // Each table entry is (length, offset); the string at offset is length bytes and a NUL.
    const auto string = [&](uint32_t table, uint32_t i, std::string_view& out) {
        uint32_t length = 0, offset = 0;
        const uint64_t at = uint64_t(table) + uint64_t(i) * 8;
        if (at > bytes.size() || !word(size_t(at), length) || !word(size_t(at) + 4, offset)) return false;
        if (uint64_t(offset) + length >= bytes.size()) return false;
        out = std::string_view(reinterpret_cast<const char*>(bytes.data()) + offset, length);
        return true;
    };
    if (uint64_t(count) * 16 > bytes.size()) return fail("more entries than the file can hold");
    MoCatalogue catalogue;
    for (uint32_t i = 0; i < count; ++i) {
        std::string_view key, value;
        if (!string(originals, i, key) || !string(translations, i, value))
            return fail("an entry lies outside the file");
        // A plural entry's key is "singular\0plural"; it is looked up by the singular.
        key = key.substr(0, key.find('\0'));
        if (key.empty()) {
            catalogue.header_ = std::string(value);
            continue;
        }
        std::vector<std::string> forms;
        size_t start = 0;
        while (start <= value.size()) {
            size_t end = value.find('\0', start);
            if (end == std::string_view::npos) end = value.size();
            forms.emplace_back(value.substr(start, end - start));
            start = end + 1;
        }
        if (forms.size() == 1 && forms[0].empty()) continue;
        catalogue.entries_.emplace(std::string(key), std::move(forms));
    }
    return catalogue;
}

const std::vector<std::string>* MoCatalogue::Find(std::string_view msgid, std::string_view context) const {
    if (context.empty()) {
        const auto it = entries_.find(msgid);
        return it == entries_.end() ? nullptr : &it->second;
    }
    std::string key(context);
    key += '\x04';  // gettext joins a context and its string with EOT
    key += msgid;
    const auto it = entries_.find(key);
    return it == entries_.end() ? nullptr : &it->second;
}

std::string MoCatalogue::HeaderField(std::string_view name) const {
    size_t start = 0;
    while (start < header_.size()) {
        size_t end = header_.find('\n', start);
        if (end == std::string::npos) end = header_.size();
        const std::string_view line(header_.data() + start, end - start);
        if (line.size() > name.size() && line.substr(0, name.size()) == name && line[name.size()] == ':') {
            std::string_view value = line.substr(name.size() + 1);
            while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
            return std::string(value);
        }
        start = end + 1;
    }
    return {};
}

}  // namespace engine::i18n
