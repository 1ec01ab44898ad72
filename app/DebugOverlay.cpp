#include "app/DebugOverlay.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/frontend/Widgets.h"

namespace app {

namespace ui = engine::ui;

DebugOverlay* DebugOverlay::Create(engine::World& world, std::function<engine::render::RenderStats()> renderStats,
                                   std::function<FrameStages()> stages) {
    engine::GameObject* canvas = game::Widgets::MakeCanvas(world, "DebugOverlay", 1000);
    world.DontDestroyOnLoad(canvas);
    ui::Image* panel = game::Widgets::MakeImage(canvas, "Panel", ui::Anchor::BottomLeft, {12, 12}, {560, 222}, nullptr,
                                                {0, 0, 0, 0.6f});
    ui::TextStyle style;
    style.fontSize = 18;
    style.align = ui::TextAlign::UpperLeft;
    ui::Text* text =
        game::Widgets::MakeLabel(&panel->gameObject(), "Figures", ui::Anchor::Stretch, {0, 0}, {0, 0}, "", style);
    text->gameObject().GetComponent<ui::RectTransform>()->Fill({12, 10, 12, 10});
    panel->gameObject().SetActive(false);
    // The component sits on the canvas, not on the panel, so hiding the panel does not deactivate
    // the object whose Update listens for F3.
    auto* overlay = canvas->AddComponent<DebugOverlay>();
    overlay->renderStats_ = std::move(renderStats);
    overlay->stages_ = std::move(stages);
    overlay->panel_ = &panel->gameObject();
    overlay->text_ = text;
    return overlay;
}

void DebugOverlay::Update() {
    const auto& time = world().time;
    smoothedFrame_ += (time.UnscaledDeltaTime() - smoothedFrame_) * 0.05;
    if (world().input.GetKeyDown(engine::Key::F3) && panel_) panel_->SetActive(!panel_->ActiveSelf());
    if (world().input.GetKeyDown(engine::Key::F4)) {
        if (frozenScale_ < 0) {
            frozenScale_ = time.TimeScale();
            world().SetTimeScale(0);
        } else {
            world().SetTimeScale(frozenScale_);
            frozenScale_ = -1;
        }
    }
    // The last frame's stages: this one is not drawn yet.
    if (stages_) {
        const FrameStages s = stages_();
        stageSums_.game += s.game;
        stageSums_.ui += s.ui;
        stageSums_.plan += s.plan;
        stageSums_.submit += s.submit;
        stageSums_.present += s.present;
        drawnFrames_ += s.drawn ? 1 : 0;
        renderScale_ = s.renderScale;
    }
    ++frames_;
    if (!panel_ || !panel_->ActiveSelf() || !text_) return;
    // A few refreshes a second keep the figures readable.
    refresh_ -= time.UnscaledDeltaTime();
    if (refresh_ > 0) return;
    refresh_ = 0.25f;
    const double n = std::max(frames_, 1);
    const std::string stages = stages_ ? fmt::format(
                                             "game {:.2f}  ui {:.2f}  plan {:.2f}  GL {:.2f}  present {:.2f} ms\n"
                                             "frames drawn {} of {}{}   3D resolution {:.0f} %\n",
                                             stageSums_.game / n, stageSums_.ui / n, stageSums_.plan / n,
                                             stageSums_.submit / n, stageSums_.present / n, drawnFrames_, frames_,
                                             frozenScale_ >= 0 ? "   frozen (F4)" : "", renderScale_ * 100)
                                       : std::string();
    stageSums_ = {};
    frames_ = drawnFrames_ = 0;
    const engine::render::RenderStats r = renderStats_ ? renderStats_() : engine::render::RenderStats{};
    auto* physics = world().GetSystem<engine::physics::PhysicsWorld>();
    text_->SetText(fmt::format(
        "frame {:.2f} ms ({:.0f} fps)   scale {:.2f}\n"
        "{}"
        "scene '{}'   objects {}\n"
        "deferred calls {}   sequences {}\n"
        "bodies {}   physics steps {}\n"
        "batches {}   visible {}/{}   triangles {}\n"
        "shadow casters {}   particles {}   ui quads {}",
        smoothedFrame_ * 1000, 1 / std::max(smoothedFrame_, 1e-6), time.TimeScale(), stages, world().ActiveSceneName(),
        world().ObjectCount(), world().PendingInvokeCount(), world().RunningSequenceCount(),
        physics ? physics->BodyCount() : 0, physics ? physics->StepCount() : 0, r.batches, r.visibleItems, r.items,
        r.triangles, r.shadowCasters, r.particles, r.uiQuads));
}

}  // namespace app
