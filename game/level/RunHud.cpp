#include "game/level/RunHud.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/i18n/Message.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/vehicle/CarController.h"
#include "game/level/GameManager.h"
#include "game/level/LevelData.h"
#include "game/level/LevelFile.h"
#include "game/level/PlayerScript.h"

namespace game {

namespace {

int CountStars(const engine::Transform& t) {
    int n = t.gameObject().CompareTag("Star") ? 1 : 0;
    for (const engine::Transform* child : t.Children()) n += CountStars(*child);
    return n;
}

}  // namespace

std::string FormatRunTime(float seconds) {
    const long tenths = static_cast<long>(std::floor(std::max(0.0f, seconds) * 10.0f + 1e-3f));
    char out[32];
    std::snprintf(out, sizeof out, "%ld:%02ld.%ld", tenths / 600, tenths / 10 % 60, tenths % 10);
    return out;
}

int LevelStarTotal() {
    const LevelData* level = LevelData::_instance.Get();
    return level ? CountStars(level->transform()) : 0;
}

void RunHud::Update() {
    const GameManager* gm = GameManager::_instance();
    const engine::vehicle::CarController* car =
        gm && gm->myCar ? gm->myCar->GetComponent<engine::vehicle::CarController>() : nullptr;

    if (speedText) {
        const float speed = car ? SpeedIn(unit, car->SpeedKmh()) : 0.0f;
        speedText->SetText(std::to_string(static_cast<int>(std::lround(speed))));
    }
    if (unitText) unitText->SetText(engine::i18n::TrDynamic(UnitLabel(unit)));
    if (starsText) {
        const LevelData* level = LevelData::_instance.Get();
        if (level != starsCountedFor_) {
            starsCountedFor_ = level;
            starTotal_ = LevelStarTotal();
        }
        const int got = PlayerScript::instance ? PlayerScript::instance->starCollected : 0;
        starsText->SetText(std::to_string(got) + "/" + std::to_string(starTotal_));
    }
    if (timeText) timeText->SetText(FormatRunTime(gm ? gm->RunSeconds() : 0.0f));

    progress_ = 0;
    const LevelData* level = LevelData::_instance.Get();
    const LevelDrivingLine* line = level ? level->gameObject().GetComponent<LevelDrivingLine>() : nullptr;
    if (line && car && !line->line.Empty()) {
        const float length = line->line.Length();
        if (length > 0)
            progress_ = std::clamp(line->line.DistanceAlong(car->transform().Position()) / length, 0.0f, 1.0f);
    }
    if (progressFill) progressFill->SetFillAmount(progress_);
    if (progressMarker) progressMarker->anchoredPosition.x = progressMarkerStart + progress_ * progressWidth;
}

}  // namespace game
