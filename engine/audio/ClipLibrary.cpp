#include "engine/audio/ClipLibrary.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Assert.h"
#include "engine/core/Log.h"

namespace engine::audio {

void ClipLibrary::Add(std::shared_ptr<const AudioClip> clip) {
    SKY_CHECK_RETURN(clip != nullptr, "a clip library holds clips, not nulls");
    std::string name = clip->Name();
    clips_[std::move(name)] = std::move(clip);
}

std::shared_ptr<const AudioClip> ClipLibrary::Get(std::string_view name) const {
    auto it = clips_.find(name);
    if (it != clips_.end()) return it->second;
    log::Get("Audio").warn("no clip named '{}'", name);
    return nullptr;
}

bool ClipLibrary::Has(std::string_view name) const { return clips_.find(name) != clips_.end(); }

// The map yields the names in sorted order.
std::vector<std::string> ClipLibrary::Names() const {
    std::vector<std::string> names;
    names.reserve(clips_.size());
    for (const auto& [name, clip] : clips_) names.push_back(name);
    return names;
}

}  // namespace engine::audio
