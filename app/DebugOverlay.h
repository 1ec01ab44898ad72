#pragma once
// The developer's overlay, toggled with F3: frame time, objects, pending deferred calls and running
// sequences, physics bodies and what the renderer drew. It survives scene loads.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/RenderList.h"

namespace engine::ui {
class Text;
}

namespace app {

class DebugOverlay : public engine::Component {
public:
    // Builds the overlay's canvas (hidden) in `world`; `renderStats` reads the last frame's draw figures.
    static DebugOverlay* Create(engine::World& world, std::function<engine::render::RenderStats()> renderStats);

protected:
    void Update() override;

private:
    std::function<engine::render::RenderStats()> renderStats_;
    engine::Ref<engine::GameObject> panel_;
    engine::Ref<engine::ui::Text> text_;
    double smoothedFrame_ = 1.0 / 60;
    float refresh_ = 0;
};

}  // namespace app
