#pragma once
// The device's back key: Escape on a keyboard (the Android back key arrives as Escape too) and a pad's
// Back button. The window also maps a pad's Start to Escape, so on a pad Start backs out as Back does,
// as it does in the menus.
//
// A full-screen layer that takes every key (an advert) holds the key while it shows: the game then
// sees no press, also for the rest of the frame in which the hold ends, so the Escape that closes an
// advert never reaches the page under it.
#include <cstdint>

namespace engine {
class Input;
class World;
}  // namespace engine

namespace engine::platform {

class BackKey {
public:
    // Went down this frame, whoever holds it.
    static bool WentDown(const Input& input);
    // Went down this frame and nothing holds it: what the game reacts to.
    static bool Pressed(const World& world);
    static bool Held(const World& world);

    class Hold;
    // Whether a layer other than `own` (none: any layer) holds the key, or let go of it this frame:
    // how a layer that holds the key itself knows that another one lies over it.
    static bool HeldBesides(const World& world, const Hold* own);

    // Holds the key for `world` while it lives.
    class Hold {
    public:
        explicit Hold(const World& world);
        ~Hold();
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

    private:
        friend class BackKey;
        const World& world_;
    };

private:
    static int holds_;
    static const World* holdWorld_;
    static const World* releasedWorld_;
    static uint64_t releasedFrame_;
};

}  // namespace engine::platform
