#pragma once
// A short message over everything at the bottom of the screen (the desktop stand-in for a phone's
// toast). Messages show one after another, each for its duration, in real (unscaled) time.
// Show() may be called from any thread.
#include <deque>
#include <mutex>
#include <optional>
#include <string>

#include "engine/ui/DrawContext.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine::ui {

class Toast {
public:
    static constexpr float kDefaultSeconds = 2.0f;

    Toast();
    void Show(std::string message, float seconds = kDefaultSeconds);
    void Update(float unscaledDeltaTime);
    bool Visible() const { return current_.has_value(); }
    std::string CurrentMessage() const { return current_ ? current_->text : std::string(); }
    // Draws at the bottom centre of a screen of `screen` pixels; `scale` is pixels per canvas unit.
    // Its pill grows with the player's text size (Text::SizeScale) to hold the larger text.
    void Draw(DrawContext& ctx, Vec2 screen, float scale);
    // Where the last draw put the pill and its text, in window pixels (width 0 when none was drawn).
    const render::UiRect& DrawnRect() const { return drawn_; }
    const Text& Label() const { return label_; }
    void Clear();

private:
    struct Message {
        std::string text;
        float seconds;
        float age = 0;
    };
    std::mutex mutex_;
    std::deque<Message> queue_;
    std::optional<Message> current_;
    Image background_;
    Text label_;
    render::UiRect drawn_{0, 0, 0, 0};
};

}  // namespace engine::ui
