#pragma once
// Return reminders: when the app goes to the background, every pending reminder is withdrawn and five
// are sent, inviting the player back after 3, 12, 24, 48 and 72 hours; coming back only withdraws
// them, and so does opening the game after it was closed. Sent through the local-notification
// facility (engine::services::Notifications).
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/i18n/Message.h"

namespace game {

class Notify : public engine::Component {
public:
    Notify();

private:
    std::string title;  // the app's display name, from the first frame on

public:
    std::vector<std::string> content;  // texts of the custom reminder (nothing fills them)
    std::string pauseNotificationContent = N_("Tap to play your favourite game");  // translated when sent

    // One custom reminder five minutes ahead (for a button).
    void ScheduleCustom();

    const std::string& Title() const { return title; }
    static void SeedRandom(uint32_t seed) { random_.seed(seed); }

protected:
    void Start() override;
    void OnApplicationPause(bool paused) override;

private:
    static inline std::mt19937 random_{std::random_device{}()};
};

}  // namespace game
