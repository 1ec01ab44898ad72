#pragma once
// Sends the game's share text through the platform's share sheet (on Android the send intent, on
// the desktop a mail draft). `_instance` exists from the sender's first frame on.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

class ShareApp : public engine::Component {
public:
    static inline engine::Ref<ShareApp> _instance;

    static constexpr const char* kShareSentence = "  -PLAY THIS AWESOME GAME. GET IT ON THE PLAYSTORE AT LINK : ";

    // Subject: the game's store link; text: the game's name, the sentence and the link.
    void shareMe();

protected:
    void Start() override { _instance = this; }
};

}  // namespace game
