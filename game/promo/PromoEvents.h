#pragma once
// The analytics progression events of the promotion surfaces, in one place.
#include <string_view>

#include "engine/services/Analytics.h"

namespace game {

inline void ReportPromo(engine::services::ProgressionStatus status, std::string_view name,
                        std::string_view second = {}) {
    engine::services::Analytics::ProgressionEvent(status, name, second);
}

}  // namespace game
