#pragma once
// The house interstitial: one picture of another of the maker's games with a caption; a tap opens
// that game's store page, the close button comes in two seconds after the popup. Each showing picks
// a picture, at random without repeats within a cycle, or in the order the configuration gives.
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

namespace engine {
class World;
}

namespace game {

class InternalAdHandler : public engine::Component {
public:
    // The maker's catalogue, one member per game; a member's name is the last part of its package
    // identifier (the settings may give each another).
    enum class PackageId {
        harborcranerush,
        dunebuggyblitz,
        velmoraracing,
        megarampheroes,
        citybusdriver,
        skywaystunts,
        monstertruckarena,
        offroadhillclimb,
        snowplowrescue,
        draxwellrally,
        tractorfarmlife,
        cargoplanepilot,
        policechasecity,
        bikeloopmaster,
        parkingpuzzlepro,
        formulasprint,
        excavatorbuilder,
        trainstationsim,
        airportrunway,
        rooftopdrift,
    };
    static constexpr int kPackageCount = 20;

    // Finds the scene's handler when none has been created yet.
    static InternalAdHandler* Instance(engine::World& world);

    int currentGameIndex = -1;  // this game's own picture, never advertised; -1: none
    engine::Ref<engine::ui::Image> internalAd;
    std::vector<engine::ui::SpritePtr> internalAdSprites;
    static inline int internalAdIndex = 0;
    engine::Ref<engine::ui::Text> motivationalText;
    std::vector<std::string> motivationsTextStr;
    engine::Ref<engine::GameObject> closeBtn;
    engine::Ref<engine::GameObject> bg;
    std::vector<int> showIndexList;

    void ShowInternalAd();
    void ShowInternalAdFromXml();
    void AdClick();
    void CloseAd();

    int CurrentXmlIndex() const { return currentXmlIndex; }

    // The package suffix of a member: the settings' "promotion.packageIds" entry, else the member's name.
    static std::string PackageName(PackageId id);
    // The store page a picture opens; empty for an index without a game.
    static std::string ClickTarget(int pictureIndex);
    static void SeedRandom(uint32_t seed) { random_.seed(seed); }

protected:
    void Awake() override { instance = this; }
    void OnEnable() override;

private:
    static inline engine::Ref<InternalAdHandler> instance;
    int currentXmlIndex = 0;
    static inline std::mt19937 random_{std::random_device{}()};

    int PictureCount() const { return static_cast<int>(internalAdSprites.size()); }
    // Shows picture `index` with its caption; false when the index names no picture.
    bool Show(int index, bool needCaption);
    // The index after this game's own picture, wrapping past the last one.
    int SkipOwn(int index) const;
};

}  // namespace game
