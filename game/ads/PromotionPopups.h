#pragma once
// The ad controller's promotion popups and prompts: the rate and share prompts (each until done, and
// only online), rating and sharing the game, the more-games and free-gift popups, the sibling games'
// store links, and the exit page with its exit advert on the back key. Held by the ad controller.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "game/ads/AdHost.h"

namespace game {

class PromotionPopups {
public:
    // The holder's fields this piece reads, live (set in the scene).
    struct Fields {
        const engine::Ref<engine::GameObject>& exitPopUp;
        const engine::Ref<engine::GameObject>& ratePopup;
        const engine::Ref<engine::GameObject>& sharePopup;
        const engine::Ref<engine::GameObject>& moreGamesPopup;
        const engine::Ref<engine::GameObject>& freeGiftPopUp;
        const engine::Ref<engine::ui::Image>& ExitAdImage;
        const engine::ui::SpritePtr& dummyExitAd;
        const std::string& gameLink;
    };

    PromotionPopups(AdHost& host, Fields fields);

    // "ShowRatePopup", "ShowSharePopup", "ShowMoreGames", "ShowFreeGiftPopUp".
    void RegisterCalls(const AddCall& add);

    // Opens this game's store page; rating counts as done whatever the player does there.
    void RateApp();
    void Share();
    void ShowRatePopup();
    void ShowSharePopup();
    void ShowMoreGames();
    void ShowFreeGiftPopUp();
    void VelmoraLink();
    void DraxwellLink();
    // The device back key: the exit page with its exit advert, when the menu advert is on and online.
    void OnBackKey();

private:
    AdHost& host_;
    Fields f_;
};

}  // namespace game
