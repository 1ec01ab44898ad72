#include "engine/ui/Toast.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/ShapeArt.h"

namespace engine::ui {

namespace {
constexpr float kFadeIn = 0.15f, kFadeOut = 0.3f;
constexpr float kFontSize = 24, kPadX = 28, kPadY = 14, kBottomGap = 72, kMaxWidth = 900;
}  // namespace

Toast::Toast() {
    PanelStyle pill;
    pill.radius = 26;
    pill.top = {0.16f, 0.17f, 0.21f, 0.92f};
    pill.bottom = {0.10f, 0.11f, 0.14f, 0.92f};
    pill.outlineWidth = 1.5f;
    pill.outlineColor = {1, 1, 1, 0.12f};
    pill.gloss = 0.06f;
    background_.SetSprite(ShapeArt::Panel(pill));
    background_.type = Image::Type::Sliced;
    TextStyle s;
    s.fontSize = kFontSize;
    s.color = {1, 1, 1, 1};
    s.wrap = true;
    label_.SetStyle(s);
}

void Toast::Show(std::string message, float seconds) {
    std::lock_guard lock(mutex_);
    // A duration of zero or less falls back to the default.
    queue_.push_back({std::move(message), seconds > 0 ? seconds : kDefaultSeconds});
}

void Toast::Clear() {
    std::lock_guard lock(mutex_);
    queue_.clear();
    current_.reset();
}

void Toast::Update(float dt) {
    std::lock_guard lock(mutex_);
    if (current_) {
        current_->age += dt;
        if (current_->age >= current_->seconds) current_.reset();
    }
    // An expired message is replaced within the same update, and its successor starts at age 0.
    if (!current_ && !queue_.empty()) {
        current_ = std::move(queue_.front());
        queue_.pop_front();
    }
}

void Toast::Draw(DrawContext& ctx, Vec2 screen, float scale) {
    std::lock_guard lock(mutex_);
    drawn_ = {0, 0, 0, 0};
    if (!current_) return;
    const Message& m = *current_;
    const float fade = std::min({1.0f, m.age / kFadeIn, (m.seconds - m.age) / kFadeOut});
    if (fade <= 0) return;
    label_.SetText(m.text);
    // Measured at the size the label will draw at, so a larger text size makes a larger pill.
    const float textScale = Text::SizeScale();
    const int px = std::max(1, int(std::lround(kFontSize * textScale * scale)));
    const float maxW = std::min(kMaxWidth * std::max(1.0f, textScale), screen.x / scale - 2 * kPadX - 40);
    const Vec2 textSize = Text::MeasureWrapped(m.text, px, false, maxW * scale) / scale;
    const float w = textSize.x + 1 + 2 * kPadX;  // a pixel to spare, so the label never finds it too narrow
    const float h = std::max(52.0f * textScale, textSize.y + 2 * kPadY);
    const float yLift = (1 - std::min(1.0f, m.age / kFadeIn)) * 12;  // rises a little as it appears
    const render::UiRect r{(screen.x - w * scale) * 0.5f, screen.y - (kBottomGap - yLift + h) * scale, w * scale,
                           h * scale};

    DrawContext c = ctx;
    c.rect = r;
    c.pixelsPerUnit = Vec2(scale);
    c.canvasScale = scale;
    c.alpha = fade;
    c.clip = {0, 0, -1, -1};
    background_.Populate(c);
    c.rect = {r.x + kPadX * scale, r.y, r.width - 2 * kPadX * scale, r.height};
    label_.Populate(c);
    drawn_ = r;
}

}  // namespace engine::ui
