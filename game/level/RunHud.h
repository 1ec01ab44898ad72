#pragma once
// The run's figures on the HUD, written each frame: the car's speed in the locale's unit, the stars
// collected of the level's total, the time since "GO" and how far along the level's driving line the
// car has come (a bar with a car marker). Any field left empty is skipped.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/level/SpeedUnit.h"

namespace engine::ui {
class Image;
class RectTransform;
class Text;
}  // namespace engine::ui

namespace game {

// "1:05.3": minutes, seconds and tenths (cut, not rounded, so the clock never shows a time not yet run).
std::string FormatRunTime(float seconds);
// The stars of the active level, collected or not (0 outside a level).
int LevelStarTotal();

class RunHud : public engine::Component {
public:
    SpeedUnit unit = LocaleSpeedUnit();
    engine::Ref<engine::ui::Text> speedText, unitText, starsText, timeText;
    engine::Ref<engine::ui::Image> progressFill;
    engine::Ref<engine::ui::RectTransform> progressMarker;  // moved across `progressWidth` from the left
    float progressWidth = 0;
    float progressMarkerStart = 0;  // the marker's x at the start (minus half its width centres it)

    // 0 at the start of the line, 1 at its end; 0 without a line or a car.
    float Progress() const { return progress_; }

protected:
    void Update() override;

private:
    float progress_ = 0;
    const void* starsCountedFor_ = nullptr;  // the level root whose stars were counted
    int starTotal_ = 0;
};

}  // namespace game
