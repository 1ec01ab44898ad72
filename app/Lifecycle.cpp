#include "app/Lifecycle.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/net/WholeFileWriter.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Window.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/UiSystem.h"

namespace app {

Lifecycle::Lifecycle(engine::World& world, engine::render::Window& window, engine::render::GlRenderer* renderer,
                     engine::ui::UiSystem* ui)
    : world_(world), window_(window), renderer_(renderer), ui_(ui) {
    // On a desktop, losing focus stands for going to the background; on a phone SDL's own
    // background events arrive as the same change.
    window_.onFocusChanged = [this](bool focused) { SetBackground(!focused); };
}

// The callback captures this object, so it must not outlive it; the window must still exist here.
Lifecycle::~Lifecycle() { window_.onFocusChanged = nullptr; }

void Lifecycle::SetBackground(bool background) {
    world_.SetApplicationPaused(background);
    if (auto* audio = world_.GetSystem<engine::audio::AudioSystem>()) audio->SetPaused(background);
    // A game in the background may be ended without a word: its progress goes to the disk now.
    if (background) {
        engine::store::PreferenceStore::Current().WaitDurable();
        engine::net::WholeFileWriter::Shared().Wait();
    }
}

void Lifecycle::Apply(const engine::render::WindowEvents& events) {
    if (events.lowMemory) {
        const size_t strings = ui_ ? ui_->DropUnusedTextures() : 0;
        // Without a renderer both counts are zero.
        const auto [meshes, textures] = renderer_ ? renderer_->DropUnusedGlObjects() : std::pair<size_t, size_t>{};
        engine::log::Get("App").warn(
            "low memory: let go of {} rendered strings, {} textures and {} meshes on the GPU not drawn now", strings,
            textures, meshes);
    }
    if (events.contextLost && renderer_) renderer_->RecreateGlObjects();
}

}  // namespace app
