#pragma once
// Strict readers of the configuration document's values: the whole text must be the number, in plain
// decimal notation; lists are entries joined by "_" with none empty. (Lenient readers such as
// pugixml's as_int take "12abc" for 12 and "abc" for 0, which would let a broken document through.)
#include <optional>
#include <string_view>
#include <vector>

namespace game {

class ConfigValues {
public:
    static std::optional<int> Int(std::string_view text);
    static std::optional<float> Float(std::string_view text);
    static std::optional<std::vector<float>> FloatList(std::string_view text);
    static std::optional<std::vector<int>> IntList(std::string_view text);
    // Lenient: a text that is not a whole number gives 0.
    static int IntOrZero(std::string_view text);
};

}  // namespace game
