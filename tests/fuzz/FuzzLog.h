#pragma once
// The readers log every refusal; at thousands of inputs a second that would be all a run does.
#include "engine/core/Log.h"

namespace fuzz {

inline void QuietLog() {
    static const bool once = [] {
        engine::log::SetLevel(spdlog::level::off);
        return true;
    }();
    (void)once;
}

}  // namespace fuzz
