#pragma once
// Short toasts, shown the way a phone shows them: the text is handed to the platform's UI thread,
// which puts it on the screen (the UI's toast, on the desktop). The text travels in `toastString`,
// which both threads reach only under a lock: a second toast asked for before the UI thread ran
// the first shows the later text, once.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine::platform {
class UiThread;
}
namespace engine::ui {
class UiSystem;
}

namespace game {

class ToastMessage : public engine::Component {
public:
    ToastMessage();
    ~ToastMessage() override;

    static inline engine::Ref<ToastMessage> instance;  // set when the component is created

    // Returns at once; the toast appears when the UI thread has run.
    void showToastOnUiThread(const std::string& text);
    // Runs on the UI thread: shows the current `toastString`.
    void showToast();

    std::string ToastString() const;
    // Waits until the UI thread has shown what was asked for so far (tests).
    void WaitForUiThread();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void TakeHandles();

    mutable std::mutex mutex_;
    std::string toastString;  // guarded by mutex_
    uint64_t asked_ = 0;      // guarded: toasts asked for, and the last one shown
    uint64_t shown_ = 0;
    engine::ui::UiSystem* ui_ = nullptr;                    // the "activity": where toasts go
    std::unique_ptr<engine::platform::UiThread> uiThread_;  // last: joined before the rest goes
};

}  // namespace game
