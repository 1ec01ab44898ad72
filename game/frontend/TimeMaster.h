#pragma once
// Stores the current local date and time in the preference store and tells later how many seconds
// have passed since. The stored text is Part of the saved progress format (game/state/StoredDate).
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/state/StoredDate.h"

namespace game {

class TimeMaster : public engine::Component {
public:
    static inline engine::Ref<TimeMaster> instance;

private:
    DateValue currentDate;  // the moment of the last CheckDate
    DateValue oldDate;

public:
    std::string saveLocation;  // the preference key; "LastSavedDate1" from creation on

    // The wall clock (UTC ticks) and the device's zone; tests set both.
    std::function<int64_t()> wallClock = StoredDate::NowUtcTicks;
    StoredDate::UtcOffsetFn zone = StoredDate::SystemUtcOffset;

    void SaveDate();
    // Seconds since the stored date (negative when it lies ahead). A stored text that is no decimal
    // integer or names no date counts as absent, with a log line.
    float CheckDate();

    const DateValue& CurrentDate() const { return currentDate; }

protected:
    void Awake() override;
};

}  // namespace game
