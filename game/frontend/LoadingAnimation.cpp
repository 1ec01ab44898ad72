#include "game/frontend/LoadingAnimation.h"

#include "engine/i18n/Message.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

void LoadingAnimation::Start() { StartSequence("LoadingAnim", LoadingAnim()); }

engine::Sequence LoadingAnimation::LoadingAnim() {
    static constexpr const char* kLabels[] = {N_("Loading"), N_("Loading."), N_("Loading.."), N_("Loading...")};
    // Round after round until the page goes (deactivating the object ends the sequence).
    for (;;) {
        co_await engine::WaitSeconds{0};  // each round begins on a later frame
        for (int i = 0; i < 4; ++i) {
            if (LoadingText) LoadingText->SetText(engine::i18n::TrDynamic(kLabels[i]));
            co_await engine::WaitSeconds{i < 3 ? intervalTime : 2 * intervalTime};
        }
    }
}

void LoadingAnimation::Update() {
    if (loadNextScene) return;
    if (!loadingBar) return;  // a page without a bar never loads: its owner changes the scene
    loadingBar->SetFillAmount(loadingBar->FillAmount() + world().time.DeltaTime() * kFillPerSecond);
    if (loadingBar->FillAmount() >= kLoadAtFill) {
        loadNextScene = true;
        LoadNextScene();
    }
}

void LoadingAnimation::LoadNextScene() {
    if (nextSceneName.empty()) return;
    world().LoadScene(nextSceneName);
}

}  // namespace game
