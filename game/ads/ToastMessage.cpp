#include "game/ads/ToastMessage.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/UiThread.h"
#include "engine/ui/UiSystem.h"

namespace game {

ToastMessage::ToastMessage() = default;

ToastMessage::~ToastMessage() { uiThread_.reset(); }

void ToastMessage::Awake() { instance = this; }

void ToastMessage::Start() { TakeHandles(); }

void ToastMessage::OnDestroy() {
    // Whatever is still queued runs now, while the UI is there to take it.
    uiThread_.reset();
    ui_ = nullptr;
}

void ToastMessage::TakeHandles() {
    if (uiThread_) return;
    ui_ = world().GetSystem<engine::ui::UiSystem>();
    uiThread_ = std::make_unique<engine::platform::UiThread>();
}

void ToastMessage::showToastOnUiThread(const std::string& text) {
    engine::log::Get("Ads").info("toast: {}", text);
    // Asked before the first frame: the handles are taken now rather than the toast lost.
    TakeHandles();
    {
        std::lock_guard lock(mutex_);
        toastString = text;
        ++asked_;
    }
    uiThread_->Post([this] { showToast(); });
}

void ToastMessage::showToast() {
    std::string text;
    {
        std::lock_guard lock(mutex_);
        if (shown_ == asked_) return;  // a later post already showed the latest text
        shown_ = asked_;
        text = toastString;
    }
    if (ui_) ui_->ShowToast(std::move(text));
}

std::string ToastMessage::ToastString() const {
    std::lock_guard lock(mutex_);
    return toastString;
}

void ToastMessage::WaitForUiThread() {
    if (uiThread_) uiThread_->WaitIdle();
}

}  // namespace game
