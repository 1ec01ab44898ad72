#include "game/scenes/GameSystems.h"

#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/net/HttpClient.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/RenderRegistry.h"
#include "engine/platform/Reachability.h"
#include "engine/platform/Settings.h"
#include "engine/render/RenderSettings.h"
#include "engine/services/AdNetworks.h"
#include "engine/services/Analytics.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/UiSystem.h"

namespace game {

engine::ui::UiSystem& AddGameSystems(engine::World& world, const GameSystemsOptions& options) {
    // The order is the order of their hooks within a phase: physics steps before anything reads poses,
    // the UI lays out last in the frame, after tweens moved its panels.
    // Downloads are read at the start of the frame, so what arrived is there for every moment after.
    auto& http = world.AddSystem<engine::net::HttpClient>();
    http.SetUserAgent(engine::platform::Settings::String("app", "userAgent"));
    // A build that ships its own certificate authorities (Android: a file among the assets) names it;
    // otherwise the system's bundle stands.
    if (std::string caBundle = engine::platform::Settings::String("net", "caBundle"); !caBundle.empty())
        http.SetCaBundle(std::move(caBundle));
    world.AddSystem<engine::physics::PhysicsWorld>();
    world.AddSystem<engine::tween::TweenSystem>();
    engine::audio::AudioSettings audio;
    audio.openDevice = options.audioDevice;
    world.AddSystem<engine::audio::AudioSystem>(world, audio);
    world.AddSystem<engine::render::RenderSettings>();
    world.AddSystem<engine::render::RenderRegistry>();
    auto& ui = world.AddSystem<engine::ui::UiSystem>(world);
    ui.SetScreenSize(options.screenWidth, options.screenHeight);
    // After the UI: an advert's overlay is UI, and the networks answer after the frame's UI input.
    auto& ads = world.AddSystem<engine::services::AdNetworks>(world, options.ads);
    ads.SetReachability([] {
        return engine::platform::Reachability::Current() != engine::platform::NetworkReachability::NotReachable;
    });
    world.AddSystem<engine::services::Analytics>(world, engine::services::AnalyticsSettings::FromSettings());
    return ui;
}

}  // namespace game
