#include "game/promo/GiftHandler.h"

#include "engine/i18n/Message.h"
#include "engine/core/Log.h"
#include "engine/platform/Links.h"
#include "engine/platform/Settings.h"
#include "engine/store/Prefs.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "game/ads/AdScript.h"
#include "game/state/GameEnumsData.h"
#include "game/state/Wallet.h"

namespace game {

using engine::store::Prefs;

namespace {
spdlog::logger& Log() { return engine::log::Get("Promo"); }

// Only the exact text "true" counts as taken, so the writers in Gifts must store that spelling.
bool Taken(std::string_view key) { return Prefs::GetString(key) == "true"; }

// Disables the button and shows the done marker. Repeating it changes nothing, which lets
// CheckClicks run after every gift. An unset gift, or one without a button or children, is
// tolerated.
void MarkDone(const engine::Ref<engine::GameObject>& gift) {
    if (!gift) return;
    if (auto* button = gift->GetComponent<engine::ui::Button>()) button->interactable = false;
    if (!gift->transform.Children().empty()) gift->transform.Children()[0]->gameObject().SetActive(true);
}
}  // namespace

void GiftHandler::Start() {
    _instance = this;
    CheckClicks();
    using engine::i18n::TrN;
    const auto label = [](const engine::Ref<engine::ui::Text>& text, engine::i18n::Message caption) {
        if (text) text->SetText(std::move(caption));
    };
    label(likeText, TrN("Like and Earn {n} Coin.", "Like and Earn {n} Coins.", fbLikeCoins));
    label(shareText, TrN("Share and Earn {n} Coin.", "Share and Earn {n} Coins.", fbShareCoins));
    label(subscribeText, TrN("Subscribe and Earn {n} Coin.", "Subscribe and Earn {n} Coins.", subscribeCoins));
    const AdScript* ads = AdScript::_instance.Get();
    const int videoCoins = ads ? ads->videoRewardCoins : 0;
    label(videoText, TrN("Watch and Earn {n} Coin.", "Watch and Earn {n} Coins.", videoCoins));
}

void GiftHandler::CheckClicks() {
    if (Taken(GameEnumsData::isFbLike)) MarkDone(fbLike);
    if (Taken(GameEnumsData::isShare)) MarkDone(share);
    if (Taken(GameEnumsData::isSubscribe)) MarkDone(Subscribe);
}

// Slides the panel to local height 0 at constant speed over 0.3 seconds; it does not activate the
// panel.
void GiftHandler::OpenGiftPopUp() {
    if (popup)
        engine::tween::MoveToAxis(
            *popup, engine::tween::Axis::Y, 0,
            {.duration = 0.3f, .ease = engine::tween::Ease::linear, .space = engine::Space::Self});
}

// Called inside the store commit that writes the gift's flag, so the flag and the coins are kept
// together or not at all.
void GiftHandler::AdCoins(int adcoins) {
    Log().info("gift pays {} coins", adcoins);
    Wallet::Credit(adcoins, nullptr);
}

void GiftHandler::Gifts(const std::string& name) {
    AdScript* ads = AdScript::_instance.Get();
    using engine::platform::Links;
    using engine::platform::Settings;
    // A gift already taken is not taken again, even when its name arrives from elsewhere than its
    // (by then disabled) button.
    const auto once = [&](std::string_view key) {
        if (!Taken(key)) return true;
        Log().info("gift {}: already taken", name);
        return false;
    };
    if (name == "Like") {
        if (!once(GameEnumsData::isFbLike)) return;
        Log().info("gift Like");
        Links::Open(Settings::String("promotion", "socialPageLink"));
        Prefs::Transaction([&] {
            Prefs::SetString(GameEnumsData::isFbLike, "true");
            AdCoins(fbLikeCoins);
        });
        CheckClicks();
    } else if (name == "Share") {
        if (!once(GameEnumsData::isShare)) return;
        Log().info("gift Share");
        Prefs::Transaction([&] {
            Prefs::SetString(GameEnumsData::isShare, "true");
            AdCoins(fbShareCoins);
        });
        CheckClicks();
        if (ads) ads->FacebookShareSDK();
    } else if (name == "Subscribe") {
        if (!once(GameEnumsData::isSubscribe)) return;
        Log().info("gift Subscribe");
        Links::Open(Settings::String("promotion", "videoChannelLink"));
        Prefs::Transaction([&] {
            Prefs::SetString(GameEnumsData::isSubscribe, "true");
            AdCoins(subscribeCoins);
        });
        CheckClicks();
    } else if (name == "WatchVideo") {
        Log().info("gift WatchVideo");
        if (ads) ads->CallMethod("ShowVideoNetRewardedAd");
    } else if (name == "ShareMenu") {
        Log().info("gift ShareMenu");
        if (ads) ads->Share();
    } else if (name == "FreeGiftBtn") {
        Log().info("gift popup opened");
        OpenGiftPopUp();
    } else if (name == "CloseBtn") {
        Log().info("gift popup closed");
        gameObject().SetActive(false);
    }
}

}  // namespace game
