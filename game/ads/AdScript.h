#pragma once
// The ad controller: one component in the start scene that lives for the whole run (its object
// survives scene loads, with the popups it owns). It runs the hand-over from the start scene to the
// menu with the optional full-screen menu advert, opens the promotion popups, rates and shares the
// game, and is reached everywhere through `_instance`.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"

namespace game {

class AdScript : public engine::Component {
public:
    // The page a report comes from.
    enum class myPage {
        menu = 0,
        upgrade = 1,
        levelSelection = 2,
        inGame = 3,
        levelComplete = 4,
        levelFail = 5,
        PrelevelFail = 6
    };

    AdScript();

    static inline engine::Ref<AdScript> _instance;  // set when the controller is created

    int AdtoAdDelay = 0;       // seconds between two interstitials; the configuration's "adDelay" replaces it
    float menuAdDelay = 1.2f;  // seconds from loading the menu scene to showing the menu advert
    std::string gameLink;      // this game's store page, made from the package identifier at creation

    engine::Ref<engine::GameObject> loadingPage;  // the start scene's loading page
    engine::Ref<engine::GameObject> MenuAd;
    engine::Ref<engine::GameObject> exitPopUp;
    engine::Ref<engine::GameObject> ratePopup;
    engine::Ref<engine::GameObject> sharePopup;
    engine::Ref<engine::GameObject> moreGamesPopup;
    engine::Ref<engine::GameObject> freeGiftPopUp;
    engine::Ref<engine::GameObject> internalAdPopup;
    engine::Ref<engine::GameObject> privacyPopup;
    // The pictures the configuration reader fills from its downloads.
    engine::Ref<engine::ui::Image> MoreGamesImg1;
    engine::Ref<engine::ui::Image> MoreGamesImg2;
    engine::Ref<engine::ui::Image> MenuAdImage;
    engine::Ref<engine::ui::Image> ExitAdImage;
    std::string gameName = "Skyway Stunts";  // the app's display name replaces it on the first frame
    int videoRewardCoins = 500;              // coins advertised for watching a rewarded video

    engine::ui::SpritePtr dummyMenuAd;  // shown when the menu advert's picture never arrived
    engine::ui::SpritePtr dummyExitAd;  // likewise for the exit advert

    // A page reports itself when shown. The level-complete page checks the rate and share prompts.
    void RunActions(myPage page, int levelNumber);

    // True when the internet is reachable by carrier data or local network; read afresh each call.
    bool InternetRechability() const;

    // Start-scene hand-over: CheckMenuAd (deferred by name) -> LoadNextScene -> OpenMenuScene, then
    // ShowMenuAd after menuAdDelay.
    void CheckMenuAd();
    void LoadNextScene();
    void OpenMenuScene();
    void ShowMenuAd();

    void RateApp();
    void Share();
    void ShowRatePopup();
    void ShowSharePopup();
    void ShowMoreGames();
    void ShowFreeGiftPopUp();
    void VelmoraLink();
    void DraxwellLink();

    // Social hooks with nothing behind them.
    void FacebookShareSDK() {}
    void FacebookInvite() {}
    void FBLogin() {}
    void FacebookLogOut() {}

protected:
    void Awake() override;
    void Start() override;

private:
    void CloseAllPopUps();
    void PreferenceKeysSet();
};

}  // namespace game
