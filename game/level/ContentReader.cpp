#include "game/level/ContentReader.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include <fmt/format.h>

#include "engine/core/RegularFile.h"

namespace game {

namespace {

std::string Escape(std::string_view key) {
    // JSON pointer escaping: "~" -> "~0", "/" -> "~1".
    std::string out;
    // One pass over the input, so a "~" written by one replacement is not escaped again: "a/b~c"
    // becomes "a~1b~0c".
    for (char c : key) {
        if (c == '~') out += "~0";
        else if (c == '/') out += "~1";
        else out += c;
    }
    return out;
}

const char* TypeName(const nlohmann::json& j) {
    switch (j.type()) {
        case nlohmann::json::value_t::null: return "null";
        case nlohmann::json::value_t::object: return "an object";
        case nlohmann::json::value_t::array: return "an array";
        case nlohmann::json::value_t::string: return "a string";
        case nlohmann::json::value_t::boolean: return "true/false";
        // Signed, unsigned and floating values are separate types in the library and share this
        // answer.
        default: return "a number";
    }
}

}  // namespace

ContentNode ContentNode::Root(const nlohmann::json& json, std::string file) {
    // Descendants share this one string, so making a child node does not copy the file name.
    return ContentNode(json, std::make_shared<const std::string>(std::move(file)), "");
}

nlohmann::json ContentNode::Parse(std::string_view text, const std::string& file) {
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        throw ContentError(fmt::format("{}: not valid JSON at byte {}: {}", file, e.byte, e.what()));
    } catch (const nlohmann::json::out_of_range& e) {
        // A number beyond a double's range (1e400) is refused by the parser with this one.
        throw ContentError(fmt::format("{}: not valid JSON: {}", file, e.what()));
    }
}

std::string ContentNode::Field() const {
    // The last segment that is a key, not an array index: "/pieces/3/size" -> "size", "/stars/2" -> "stars".
    std::string_view p = pointer_;
    // Cuts segments off the end until one holds a non-digit. For "/stars/2" the "2" is skipped,
    // the rest is "/stars", and "stars" is returned. A key made only of digits is passed over like
    // an index, and the root's empty pointer gives "".
    while (!p.empty()) {
        const size_t slash = p.rfind('/');
        std::string_view seg = p.substr(slash + 1);
        if (!seg.empty() && seg.find_first_not_of("0123456789") != std::string_view::npos) return std::string(seg);
        p = p.substr(0, slash);
    }
    return "";
}

void ContentNode::Fail(std::string_view what) const {
    const std::string place = pointer_.empty() ? "/" : pointer_;
    const std::string field = Field();
    if (field.empty()) throw ContentError(fmt::format("{} at {}: {}", *file_, place, what));
    throw ContentError(fmt::format("{} at {} (field \"{}\"): {}", *file_, place, field, what));
}

void ContentNode::AllowKeys(std::initializer_list<std::string_view> keys) const {
    AllowKeys(std::vector<std::string_view>(keys));
}

void ContentNode::AllowKeys(const std::vector<std::string_view>& keys) const {
    if (!json_->is_object()) Fail(fmt::format("expected an object, found {}", TypeName(*json_)));
    for (const auto& [key, value] : json_->items()) {
        if (!key.empty() && key[0] == '_') continue;
        bool known = false;
        for (std::string_view k : keys) known = known || k == key;
        if (!known) ContentNode(value, file_, pointer_ + "/" + Escape(key)).Fail("unknown key");
    }
}

// A key whose value is null counts as present. A node that is not an object answers false, so Get
// returns nothing there while Need throws.
bool ContentNode::Has(std::string_view key) const { return json_->is_object() && json_->contains(key); }

ContentNode ContentNode::Need(std::string_view key) const {
    if (!json_->is_object()) Fail(fmt::format("expected an object, found {}", TypeName(*json_)));
    auto it = json_->find(key);
    // A missing child has no value, so this node borrows the parent's JSON just to carry the
    // longer pointer; Fail does not read the JSON.
    if (it == json_->end()) ContentNode(*json_, file_, pointer_ + "/" + Escape(key)).Fail("missing");
    return ContentNode(*it, file_, pointer_ + "/" + Escape(key));
}

std::optional<ContentNode> ContentNode::Get(std::string_view key) const {
    if (!Has(key)) return std::nullopt;
    return Need(key);
}

std::vector<ContentNode> ContentNode::Items(size_t minCount) const {
    if (!json_->is_array()) Fail(fmt::format("expected an array, found {}", TypeName(*json_)));
    if (json_->size() < minCount) Fail(fmt::format("expected at least {} entries, found {}", minCount, json_->size()));
    std::vector<ContentNode> out;
    out.reserve(json_->size());
    for (size_t i = 0; i < json_->size(); ++i)
        out.push_back(ContentNode((*json_)[i], file_, pointer_ + "/" + std::to_string(i)));
    return out;
}

float ContentNode::Number() const {
    if (!json_->is_number()) Fail(fmt::format("expected a number, found {}", TypeName(*json_)));
    const double v = json_->get<double>();
    // The limit is tested on the double, before narrowing, so the cast below stays within float's
    // range.
    if (!std::isfinite(v) || std::fabs(v) > 1e9) Fail("number out of range");
    return static_cast<float>(v);
}

float ContentNode::Number(float min, float max) const {
    const float v = Number();
    if (v < min || v > max) Fail(fmt::format("expected a number from {} to {}, found {}", min, max, v));
    return v;
}

int ContentNode::Integer(int64_t min, int64_t max) const {
    // Decided by how the number was written: 3 passes, 3.0 is stored as floating and is refused.
    if (!json_->is_number_integer()) Fail(fmt::format("expected a whole number, found {}", TypeName(*json_)));
    // An unsigned value above INT64_MAX would turn negative if read as int64_t, so it is held at
    // INT64_MAX. 18446744073709551615 then fails an upper limit of 255 instead of passing for -1.
    const int64_t v = json_->is_number_unsigned() && json_->get<uint64_t>() > static_cast<uint64_t>(INT64_MAX)
                          ? INT64_MAX
                          : json_->get<int64_t>();
    if (v < min || v > max) Fail(fmt::format("expected a whole number from {} to {}, found {}", min, max, v));
    // The caller's limits must lie within int's range for this cast to keep the value.
    return static_cast<int>(v);
}

bool ContentNode::Bool() const {
    if (!json_->is_boolean()) Fail(fmt::format("expected true or false, found {}", TypeName(*json_)));
    return json_->get<bool>();
}

std::string ContentNode::String() const {
    if (!json_->is_string()) Fail(fmt::format("expected a string, found {}", TypeName(*json_)));
    return json_->get<std::string>();
}

std::string ContentNode::OneOf(std::initializer_list<std::string_view> choices) const {
    std::string v = String();
    std::string list;
    for (std::string_view c : choices) {
        if (c == v) return v;
        list += list.empty() ? "" : ", ";
        list += fmt::format("\"{}\"", c);
    }
    // By now the list holds all the choices, because the loop returns early only on an exact,
    // case-sensitive match.
    Fail(fmt::format("\"{}\" is not one of {}", v, list));
}

engine::Vec3 ContentNode::Vector() const {
    // Checking the count first makes the three fixed indexes below valid; a bad element then fails
    // with its own index in the message.
    if (!json_->is_array() || json_->size() != 3) Fail("expected [x, y, z]");
    auto items = Items();
    return {items[0].Number(), items[1].Number(), items[2].Number()};
}

engine::Vec3 ContentNode::Size() const {
    if (!json_->is_array() || json_->size() != 3) Fail("expected 3 numbers above 0");
    const engine::Vec3 v = Vector();
    // Number narrows to float, so a tiny positive value such as 1e-60 arrives as 0 and is refused
    // too.
    if (!(v.x > 0 && v.y > 0 && v.z > 0)) Fail("expected 3 numbers above 0");
    return v;
}

Color32 ContentNode::Colour() const {
    if (!json_->is_array() || (json_->size() != 3 && json_->size() != 4)) Fail("expected [r, g, b] or [r, g, b, a]");
    auto items = Items();
    Color32 c;
    c.r = static_cast<uint8_t>(items[0].Integer(0, 255));
    c.g = static_cast<uint8_t>(items[1].Integer(0, 255));
    c.b = static_cast<uint8_t>(items[2].Integer(0, 255));
    // With three entries the alpha keeps the value that Color32 starts with.
    if (items.size() == 4) c.a = static_cast<uint8_t>(items[3].Integer(0, 255));
    return c;
}

std::string ReadContentFile(const std::string& path, const std::string& name) {
    std::string text, why;
    if (!engine::ReadRegularFile(path, text, &why))
        throw ContentError(fmt::format("{}: cannot be read ({})", name, why));
    return text;
}

}  // namespace game
