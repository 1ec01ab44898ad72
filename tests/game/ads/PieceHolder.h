#pragma once
// A component that holds one piece of the ad controller as the controller does: its calls by name
// registered on the holder, the configuration, the internet and the share sheet in the test's hands,
// and a record of what the piece asked for.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/World.h"
#include "engine/services/AdNetworks.h"
#include "engine/services/AdSdks.h"
#include "game/ads/AdHost.h"

namespace ads_testing {

class PieceHolder : public engine::Component, public game::AdHost {
public:
    // Registers `piece`'s calls by name on this component.
    template <typename Piece>
    void Hold(Piece& piece) {
        piece.RegisterCalls([this](std::string name, std::function<void()> method) {
            RegisterMethod(std::move(name), std::move(method));
        });
    }

    engine::services::AdSdks* Networks() const override { return sdks ? sdks : engine::services::FindAdSdks(world()); }
    bool InternetRechability() const override { return online; }
    void ShowToast(const std::string& str) override { toasts.push_back(str); }
    std::optional<game::AdConfig> Configuration() const override { return config; }
    void Defer(std::string_view method, float delaySeconds) override { Invoke(method, delaySeconds); }
    void RunSequence(std::string name, engine::Sequence sequence) override {
        StartSequence(std::move(name), std::move(sequence));
    }
    std::shared_ptr<engine::LifeToken> Guard() const override { return lifeToken(); }
    bool ShareGame() override {
        ++shareSheets;
        return shareOpens;
    }
    void LoadMenuScene() override { ++menuLoads; }
    void RewardedVideoWatched() override { ++videosWatched; }

    engine::services::AdSdks* sdks = nullptr;  // networks of the test's own in place of the world's
    bool online = true;
    bool shareOpens = true;
    std::optional<game::AdConfig> config = game::AdConfig{};
    std::vector<std::string> toasts;
    int shareSheets = 0;
    int menuLoads = 0;
    int videosWatched = 0;
};

}  // namespace ads_testing
