#pragma once
// The app's life on a phone, as SDL reports it through the window: going to the background and coming
// back pause and resume the game and its sound (the components' pause moments: reminders are
// scheduled and cancelled there), low memory gives back the textures and meshes that can be made
// again, and a GL context lost in the background has the renderer set up again.
namespace engine {
class World;
}
namespace engine::render {
class Window;
class GlRenderer;
struct WindowEvents;
}  // namespace engine::render
namespace engine::ui {
class UiSystem;
}

namespace app {

class Lifecycle {
public:
    // Takes the window's focus callback; `renderer` and `ui` may be null.
    Lifecycle(engine::World& world, engine::render::Window& window, engine::render::GlRenderer* renderer,
              engine::ui::UiSystem* ui);
    ~Lifecycle();
    Lifecycle(const Lifecycle&) = delete;
    Lifecycle& operator=(const Lifecycle&) = delete;

    // The events of one PollEvents call, after it returned (focus changes already went through).
    void Apply(const engine::render::WindowEvents& events);
    // The game and its sound paused (true) or resumed; also called by a page that went hidden.
    void SetBackground(bool background);

private:
    engine::World& world_;
    engine::render::Window& window_;
    engine::render::GlRenderer* renderer_;
    engine::ui::UiSystem* ui_;
};

}  // namespace app
