#pragma once
// The more-games popup: two pictures of other games with their links; it springs open each time.
#include <string>

#include "engine/core/Component.h"

namespace game {

class MoreGamesPopUP : public engine::Component {
public:
    // "MoreGamesBtn1", "MoreGamesBtn2" open a picture's link (the popup stays); "CloseBtn" closes.
    void OnButtonClick(const std::string& BtnName);
    void CloseMoreGamesPopup();

protected:
    void OnEnable() override;
};

}  // namespace game
