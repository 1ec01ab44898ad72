#pragma once
// The start scene's hand-over to the menu with the full-screen menu advert: CheckMenuAd (deferred by
// name from the configuration reader) opens the menu at once when the advert's picture is here, or 8 s
// later; the advert shows menuAdDelay seconds after the load, with the fallback picture should its
// own never have arrived. Held by the ad controller; at most once a run.
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "game/ads/AdHost.h"

namespace game {

class MenuHandOver {
public:
    // The holder's fields this piece reads, live (set in the scene).
    struct Fields {
        const engine::Ref<engine::GameObject>& loadingPage;
        const engine::Ref<engine::GameObject>& MenuAd;
        const engine::Ref<engine::ui::Image>& MenuAdImage;
        const engine::ui::SpritePtr& dummyMenuAd;
        const float& menuAdDelay;
    };

    static constexpr float kPictureWaitSeconds = 8;

    MenuHandOver(AdHost& host, Fields fields);

    // "CheckMenuAd", "LoadNextScene", "OpenMenuScene", "ShowMenuAd".
    void RegisterCalls(const AddCall& add);

    void CheckMenuAd();
    void LoadNextScene();
    // Hides the loading page and loads the menu scene.
    void OpenMenuScene();
    void ShowMenuAd();

private:
    AdHost& host_;
    Fields f_;
};

}  // namespace game
