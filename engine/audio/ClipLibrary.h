#pragma once
// The game's clips by name ("click", "menuTune", ...), shared by pointer.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine::audio {

class AudioClip;

class ClipLibrary {
public:
    // Replaces a clip of the same name.
    void Add(std::shared_ptr<const AudioClip> clip);
    // Null, and one log line, when no clip has that name.
    std::shared_ptr<const AudioClip> Get(std::string_view name) const;
    bool Has(std::string_view name) const;
    size_t Size() const { return clips_.size(); }
    std::vector<std::string> Names() const;

private:
    std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> clips_;
};

}  // namespace engine::audio
