#pragma once
// The settings page: the coin balance and the master-volume toggle with its on/off picture. Each press
// of the toggle mutes the sound when it is on and gives it back when it is off; the volume itself lives
// for the run, so the toggle reads it rather than remembering its own last press.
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
    int soundValue = 1;  // what the next press applies: 1 sound on, 0 off (from the volume, where there is one)

public:
    engine::Ref<engine::ui::Image> soundBtn;
    engine::ui::SpritePtr soundOn, soundOff;

    void UpdateCoinsText();
    void CheckSound();  // the master-volume toggle's button

protected:
    void OnEnable() override;
};

}  // namespace game
