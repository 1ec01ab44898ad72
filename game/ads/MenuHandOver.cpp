#include "game/ads/MenuHandOver.h"

#include "engine/core/Log.h"

namespace game {

MenuHandOver::MenuHandOver(AdHost& host, Fields fields) : host_(host), f_(fields) {}

void MenuHandOver::RegisterCalls(const AddCall& add) {
    add("CheckMenuAd", [this] { CheckMenuAd(); });
    add("LoadNextScene", [this] { LoadNextScene(); });
    add("OpenMenuScene", [this] { OpenMenuScene(); });
    add("ShowMenuAd", [this] { ShowMenuAd(); });
}

void MenuHandOver::CheckMenuAd() {
    if (f_.MenuAdImage && f_.MenuAdImage->HasSprite()) {
        LoadNextScene();
    } else {
        engine::log::Get("Ads").info("menu advert picture not here yet; the menu opens in 8 s");
        host_.Defer("LoadNextScene", kPictureWaitSeconds);
    }
}

void MenuHandOver::LoadNextScene() {
    OpenMenuScene();
    host_.Defer("ShowMenuAd", f_.menuAdDelay);
}

void MenuHandOver::OpenMenuScene() {
    if (f_.loadingPage) f_.loadingPage->SetActive(false);
    host_.LoadMenuScene();
}

void MenuHandOver::ShowMenuAd() {
    if (f_.MenuAdImage && !f_.MenuAdImage->HasSprite()) f_.MenuAdImage->SetSprite(f_.dummyMenuAd);
    ShowPopup(f_.MenuAd, "MenuAd");
}

}  // namespace game
