#pragma once
// One advert on screen, as a network hands it to the overlay.
#include <functional>
#include <string>

namespace engine::services {

struct AdShow {
    std::string network;                         // on the advert's badge and in the log
    bool rewarded = false;                       // a video with a progress bar that pays when watched to the end
    bool autoSkip = false;                       // the autoplayer skips this one as soon as it may
    bool personalised = false;                   // the player agreed to personalised advertising
    uint32_t artSeed = 0;                        // which invented game the advert shows
    std::function<void()> onClicked;             // the player tapped the advert
    std::function<void()> onFinished;            // rewarded: played to the end
    std::function<void(bool watched)> onClosed;  // watched: a rewarded video played to the end
};

}  // namespace engine::services
