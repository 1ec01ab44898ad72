#pragma once
// The small icons of the return reminders, drawn from shapes: a white bell, clock, calendar, heart,
// envelope or star on a round badge of the reminder's colour.
#include "engine/core/Math.h"
#include "engine/services/Notifications.h"
#include "engine/ui/Sprite.h"

namespace game {

class ReminderIcons {
public:
    static engine::ui::SpritePtr Make(engine::services::SmallIcon icon, engine::Vec4 badge, float size = 64,
                                      float pixelsPerUnit = 2);
};

}  // namespace game
