#pragma once
// The settings page: the coin balance and the master-volume toggle with its on/off picture. The
// toggle's first press on a new page always turns the sound on; the volume itself lives for the run.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Sprite.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace game {

class Settings : public engine::Component {
public:
    Settings();

    engine::Ref<engine::ui::Text> coinTxt;

private:
    int soundValue = 1;  // what the next press applies: 1 sound on, 0 off

public:
    engine::Ref<engine::ui::Image> soundBtn;
    engine::ui::SpritePtr soundOn, soundOff;

    void UpdateCoinsText();
    void CheckSound();  // the master-volume toggle's button

protected:
    void OnEnable() override;
};

}  // namespace game
