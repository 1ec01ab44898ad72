#include "game/ads/ConfigValues.h"

#include <charconv>
#include <cmath>

namespace game {

namespace {
template <class T, class Parse>
std::optional<std::vector<T>> List(std::string_view text, Parse parse) {
    std::vector<T> out;
    size_t start = 0;
    while (true) {
        const size_t end = text.find('_', start);
        const auto entry =
            parse(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (!entry) return std::nullopt;
        out.push_back(*entry);
        if (end == std::string_view::npos) return out;
        start = end + 1;
    }
}
}  // namespace

std::optional<int> ConfigValues::Int(std::string_view text) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 10);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<float> ConfigValues::Float(std::string_view text) {
    float value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<std::vector<float>> ConfigValues::FloatList(std::string_view text) { return List<float>(text, Float); }

std::optional<std::vector<int>> ConfigValues::IntList(std::string_view text) { return List<int>(text, Int); }

int ConfigValues::IntOrZero(std::string_view text) { return Int(text).value_or(0); }

}  // namespace game
