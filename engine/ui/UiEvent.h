#pragma once
// A list of listeners raised together: button clicks, fade completions. A listener bound to a component
// is skipped once that component is destroyed, so a scene can wire buttons to handlers freely.
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Ref.h"

namespace engine::ui {

class UiEvent {
public:
    void AddListener(std::function<void()> listener) { listeners_.push_back({std::move(listener), nullptr, false}); }

    // Bound to a live target: `button.onClick.AddListener(gm, &GameManager::PauseClicked)`.
    template <class T>
    void AddListener(T* target, void (T::*method)()) {
        AddBound(target, [target, method] { (target->*method)(); });
    }
    // One fixed argument, as a scene binds a level number, a time scale or a button name.
    template <class T, class Arg, class Value>
    void AddListener(T* target, void (T::*method)(Arg), Value value) {
        using Stored = std::decay_t<Arg>;
        AddBound(target, [target, method, v = Stored(std::move(value))] { (target->*method)(v); });
    }
    void AddListener(std::function<void(int)> listener, int value) {
        AddListener([l = std::move(listener), value] { l(value); });
    }
    void AddListener(std::function<void(float)> listener, float value) {
        AddListener([l = std::move(listener), value] { l(value); });
    }
    void AddListener(std::function<void(const std::string&)> listener, std::string value) {
        AddListener([l = std::move(listener), v = std::move(value)] { l(v); });
    }

    void RemoveAllListeners() { listeners_.clear(); }
    // Listeners whose target is still alive.
    int ListenerCount() const;
    bool HasListeners() const { return ListenerCount() > 0; }
    // Calls every listener in the order they were added. A listener may add or clear listeners.
    void Invoke();

private:
    struct Entry {
        std::function<void()> call;
        std::shared_ptr<LifeToken> life;  // null: not bound to a component
        bool bound;
    };
    template <class T>
    void AddBound(T* target, std::function<void()> call) {
        SKY_CHECK_RETURN(target != nullptr, "listener bound to a null target");
        listeners_.push_back({std::move(call), target->lifeToken(), true});
    }
    std::vector<Entry> listeners_;
};

}  // namespace engine::ui
