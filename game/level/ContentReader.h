#pragma once
// Strict reading of a content file (a level, the level list, the car catalogue). A mistake throws a
// ContentError whose text names the file, the place (a JSON pointer) and the field in one line, so a
// loader can refuse the whole entry with that message instead of building half of it.
//
//   ContentNode root = ContentNode::Root(json, "levels/level01.json");
//   root.AllowKeys({"name", "start"});
//   Vec3 at = root.Need("start").Need("position").Vector();
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "game/level/LevelData.h"

namespace game {

class ContentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ContentNode {
public:
    // `file` names the file in messages (a path relative to the content folder reads best).
    static ContentNode Root(const nlohmann::json& json, std::string file);
    // Parses `text`; a syntax error is a ContentError at the place it was found.
    static nlohmann::json Parse(std::string_view text, const std::string& file);

    const nlohmann::json& Json() const { return *json_; }
    const std::string& Pointer() const { return pointer_; }
    [[noreturn]] void Fail(std::string_view what) const;

    // Every key must be one of `keys` (keys beginning with "_" are comments).
    void AllowKeys(std::initializer_list<std::string_view> keys) const;
    void AllowKeys(const std::vector<std::string_view>& keys) const;  // keys that depend on the case
    bool Has(std::string_view key) const;
    ContentNode Need(std::string_view key) const;  // the object must have it
    std::optional<ContentNode> Get(std::string_view key) const;
    // Elements of an array; `minCount` elements at least.
    std::vector<ContentNode> Items(size_t minCount = 0) const;
    bool IsNull() const { return json_->is_null(); }

    float Number() const;
    float Number(float min, float max) const;
    int Integer(int64_t min, int64_t max) const;
    bool Bool() const;
    std::string String() const;
    std::string OneOf(std::initializer_list<std::string_view> choices) const;
    engine::Vec3 Vector() const;  // [x, y, z]
    engine::Vec3 Size() const;    // [x, y, z], each above 0
    Color32 Colour() const;       // [r, g, b] or [r, g, b, a], 0..255

    // Optional values with a default.
    float NumberOr(std::string_view key, float def) const { return Has(key) ? Need(key).Number() : def; }
    bool BoolOr(std::string_view key, bool def) const { return Has(key) ? Need(key).Bool() : def; }
    engine::Vec3 VectorOr(std::string_view key, engine::Vec3 def) const { return Has(key) ? Need(key).Vector() : def; }

private:
    ContentNode(const nlohmann::json& json, std::shared_ptr<const std::string> file, std::string pointer)
        : json_(&json), file_(std::move(file)), pointer_(std::move(pointer)) {}
    std::string Field() const;

    const nlohmann::json* json_;
    std::shared_ptr<const std::string> file_;
    std::string pointer_;
};

// The whole text of a file; a ContentError (naming `name`) when it cannot be read.
std::string ReadContentFile(const std::string& path, const std::string& name);

}  // namespace game
