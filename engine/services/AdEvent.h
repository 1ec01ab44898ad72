#pragma once
// A network's event as the game subscribes to it: handlers are called in the order they were added,
// always from the frame loop (the networks post their answers, never raise them inside a call). A
// handler given a component's life token is skipped once that component is destroyed.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"

namespace engine::services {

template <class... Args>
class AdEvent {
public:
    using Handler = std::function<void(Args...)>;

    void Subscribe(Handler handler, std::shared_ptr<LifeToken> guard = nullptr) {
        handlers_.push_back({std::move(handler), std::move(guard)});
    }
    void Clear() { handlers_.clear(); }
    size_t HandlerCount() const { return handlers_.size(); }

    // A handler may subscribe more handlers; they are called from the next raise on.
    void Raise(const Args&... args) const {
        const std::vector<Entry> snapshot = handlers_;
        for (const Entry& e : snapshot)
            if (!e.guard || e.guard->alive) e.handler(args...);
    }

private:
    struct Entry {
        Handler handler;
        std::shared_ptr<LifeToken> guard;
    };
    std::vector<Entry> handlers_;
};

}  // namespace engine::services
