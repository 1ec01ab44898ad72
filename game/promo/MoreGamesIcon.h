#pragma once
// The two more-games tiles of a scene: pictures and links from the configuration, taken when the
// tiles are created (a picture that arrives later shows on tiles made after it). Hidden when the
// configuration turns the tiles off.
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"

namespace game {

class MoreGamesIcon : public engine::Component {
public:
    static inline engine::Ref<MoreGamesIcon> instance;

    engine::Ref<engine::ui::Image> mgIconImg_1;  // either may be unset
    engine::Ref<engine::ui::Image> mgIconImg_2;
    std::string mgIconBundleId_1;
    std::string mgIconBundleId_2;

    // "MoreGamesIcon1" or "MoreGamesIcon2": opens that tile's current link.
    void OnButtonClick(const std::string& BtnName);
    static bool IsAppInstalled(std::string_view bundleID);

protected:
    void Awake() override;
    void OnEnable() override;
};

}  // namespace game
