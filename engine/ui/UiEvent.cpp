#include "engine/ui/UiEvent.h"

namespace engine::ui {

int UiEvent::ListenerCount() const {
    int n = 0;
    for (const Entry& e : listeners_)
        if (!e.bound || (e.life && e.life->alive)) ++n;
    return n;
}

void UiEvent::Invoke() {
    // A snapshot: a handler may rewire this very event (a popup replacing its close action).
    const std::vector<Entry> snapshot = listeners_;
    for (const Entry& e : snapshot) {
        if (e.bound && !(e.life && e.life->alive)) continue;
        if (e.call) e.call();
    }
}

}  // namespace engine::ui
