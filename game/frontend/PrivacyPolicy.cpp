#include "game/frontend/PrivacyPolicy.h"

#include "engine/i18n/Message.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Links.h"
#include "engine/platform/Quit.h"
#include "engine/services/Analytics.h"
#include "engine/ui/RectTransform.h"
#include "game/ads/AccountLinks.h"
#include "game/ads/AdScript.h"
#include "game/frontend/PopupLayers.h"
#include "game/frontend/Widgets.h"
#include "game/state/GameEnumsData.h"

namespace game {

using engine::ui::Anchor;

namespace {
// An account without such a page yields an empty link, which is logged and dropped here so that
// Links::Open is never handed an empty string. `what` only names the page in that log line.
void OpenAccountLink(const std::string& link, const char* what) {
    if (link.empty()) {
        engine::log::Get("UI").info("no {} page for account {}", what, AccountLinks::Current());
        return;
    }
    engine::platform::Links::Open(link);
}
}  // namespace

// The handlers are registered under plain strings, so renaming a method does not rename its entry
// and the compiler will not notice the difference.
PrivacyPolicy::PrivacyPolicy() {
    RegisterMethod("CloseMe", [this] { CloseMe(); });
    RegisterMethod("CloseApp", [this] { CloseApp(); });
    RegisterMethod("PrivacyPolicyClick", [this] { PrivacyPolicyClick(); });
    RegisterMethod("TermsOfUseClick", [this] { TermsOfUseClick(); });
}

int PrivacyPolicy::firstTime() { return GameEnumsData::firstTime(); }

void PrivacyPolicy::firstTime(int value) { GameEnumsData::firstTime(value); }

bool PrivacyPolicy::ConsentGiven() { return firstTime() == GameEnumsData::kConsentGiven; }

void PrivacyPolicy::ChangeConsent(bool granted) {
    using engine::services::Consent;
    firstTime(granted ? GameEnumsData::kConsentGiven : GameEnumsData::kConsentWithdrawn);
    if (AdScript* ads = AdScript::_instance.Get()) {
        ads->ConsentChanged(granted);
        return;
    }
    engine::services::Analytics::SetConsent(granted ? Consent::Granted : Consent::Declined);  // no ad controller
}

void PrivacyPolicy::CloseMe() {
    gameObject().SetActive(false);
    firstTime(GameEnumsData::kConsentGiven);
    if (AdScript* ads = AdScript::_instance.Get()) ads->ConsentAnswered(true);
}

// The event is raised as every other is; with the consent refused the analytics drop it.
void PrivacyPolicy::CloseApp() {
    engine::platform::RequestQuit(world(), "the privacy popup");
    engine::services::Analytics::ProgressionEvent(engine::services::ProgressionStatus::Start, "PrivacyPolicy",
                                                  "Closed");
    if (AdScript* ads = AdScript::_instance.Get()) ads->ConsentAnswered(false);
}

void PrivacyPolicy::PrivacyPolicyClick() {
    OpenAccountLink(AccountLinks::PrivacyPolicy(AccountLinks::Current()), "privacy policy");
}

void PrivacyPolicy::TermsOfUseClick() {
    OpenAccountLink(AccountLinks::TermsOfUse(AccountLinks::Current()), "terms of use");
}

PrivacyPolicy* PrivacyPolicy::Build(engine::World& world) {
    engine::GameObject* root = Widgets::MakeCanvas(world, "Privacy Popup", PopupLayers::kPrivacyConsent);
    world.DontDestroyOnLoad(root);
    root->SetActive(false);
    auto* policy = root->AddComponent<PrivacyPolicy>();
    // The dimmed backdrop takes every hit: the game waits for an answer.
    Widgets::MakeDim(root, "Backdrop", engine::Vec4(0.02f, 0.04f, 0.1f, 0.82f));
    engine::GameObject* panel = &Widgets::MakePanel(root, "Panel", Anchor::Center, {0, 0}, {820, 520})->gameObject();
    // At a larger text size the panel and its body grow together; the links keep to the buttons below.
    constexpr engine::Vec2 kBodyGrowth{200, 180};
    panel->GetComponent<engine::ui::RectTransform>()->growWithText = kBodyGrowth;
    Widgets::MakeImage(panel, "Header", Anchor::StretchTop, {0, 0}, {0, 92}, Theme::HeaderFace());
    Widgets::MakeLabel(panel, "Title", Anchor::Top, {0, -14}, {700, 64}, Tr("YOUR PRIVACY"), Theme::Title(42));
    auto body = Theme::Body(26);
    body.wrap = true;
    Widgets::MakeLabel(panel, "Body", Anchor::Top, {0, -118}, {720, 170},
                       Tr("We use analytics and advertising to keep this game free. Please read how we look after "
                          "your data. Tap ACCEPT to agree to the Privacy Policy and the Terms of Use."),
                       body)
        ->gameObject()
        .GetComponent<engine::ui::RectTransform>()
        ->growWithText = kBodyGrowth;
    Widgets::MakeButton(panel, "Privacy Policy", Anchor::Bottom, {-170, 166}, {300, 64}, Tr("Privacy Policy"),
                        ButtonColor::White)
        ->onClick.AddListener(policy, &PrivacyPolicy::PrivacyPolicyClick);
    Widgets::MakeButton(panel, "Terms Of Use", Anchor::Bottom, {170, 166}, {300, 64}, Tr("Terms of Use"),
                        ButtonColor::White)
        ->onClick.AddListener(policy, &PrivacyPolicy::TermsOfUseClick);
    Widgets::MakeButton(panel, "Decline", Anchor::Bottom, {-170, 34}, {280, 86}, Tr("DECLINE"), ButtonColor::Red)
        ->onClick.AddListener(policy, &PrivacyPolicy::CloseApp);
    Widgets::MakeButton(panel, "Accept", Anchor::Bottom, {170, 34}, {280, 86}, Tr("ACCEPT"), ButtonColor::Green)
        ->onClick.AddListener(policy, &PrivacyPolicy::CloseMe);
    return policy;
}

}  // namespace game
