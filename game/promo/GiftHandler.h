#pragma once
// The free-gift popup: coins promised for liking the maker's social page, sharing and subscribing to
// its video channel (each once per installation, remembered in the store), and a rewarded video.
// Every button calls Gifts with its name.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace game {

class GiftHandler : public engine::Component {
public:
    static inline engine::Ref<GiftHandler> _instance;

    engine::Ref<engine::GameObject> popup;  // the panel slid into place
    // Gift buttons; child 0 of each is its done marker.
    engine::Ref<engine::GameObject> fbLike;
    engine::Ref<engine::GameObject> share;
    engine::Ref<engine::GameObject> Subscribe;
    int fbLikeCoins = 1000;
    int fbShareCoins = 1000;
    int subscribeCoins = 1000;
    engine::Ref<engine::ui::Text> likeText;
    engine::Ref<engine::ui::Text> shareText;
    engine::Ref<engine::ui::Text> subscribeText;
    engine::Ref<engine::ui::Text> videoText;

    // "Like", "Share", "Subscribe", "WatchVideo", "ShareMenu", "FreeGiftBtn", "CloseBtn".
    void Gifts(const std::string& name);
    void CheckClicks();
    void OpenGiftPopUp();
    // Where a gift's coins would be credited; the coin balance moves only through levels and cars.
    void AdCoins(int adcoins);

protected:
    void Start() override;
};

}  // namespace game
