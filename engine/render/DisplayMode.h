#pragma once
// Full screen or a window, as the game asks for it. The app owns the window: it takes the request
// between frames, applies it and reports the mode it got, which is what the game then reads.
#include <optional>

namespace engine::render {

class DisplayMode {
public:
    // The game side: a later request of the same frame wins.
    static void RequestFullScreen(bool fullScreen);
    static bool FullScreen() { return current_; }

    // The app side.
    static std::optional<bool> TakeRequest();
    static void Report(bool fullScreen) { current_ = fullScreen; }

private:
    static inline std::optional<bool> request_;
    static inline bool current_ = false;
};

}  // namespace engine::render
