#pragma once
// The privacy consent popup, shown at start-up until the player has accepted it once: accept, quit,
// and the account's privacy policy and terms of use.
#include "engine/core/Component.h"

namespace engine {
class World;
}

namespace game {

class PrivacyPolicy : public engine::Component {
public:
    PrivacyPolicy();

    // Over the key "firstTime": 1 once the popup has been accepted, 2 once the consent was taken
    // back on the settings page; absent reads 0.
    static int firstTime();
    static void firstTime(int value);
    // Whether the player's consent holds now.
    static bool ConsentGiven();
    // The settings page's switch: stores the choice and tells the analytics and the ad networks at
    // once. Giving it works as accepting the popup; taking it back is as final as declining it, but
    // the game goes on, with adverts that are not personalised.
    static void ChangeConsent(bool granted);

    void CloseMe();             // accept: hides the popup, then records the acceptance
    void CloseApp();            // decline: quits; the popup comes back on the next start
    void PrivacyPolicyClick();  // opens the account's privacy policy
    void TermsOfUseClick();     // opens the account's terms of use

    // The popup, hidden, on a canvas of its own that survives scene loads (PopupLayers::kPrivacyConsent).
    static PrivacyPolicy* Build(engine::World& world);
};

}  // namespace game
