#pragma once
// A shown advert: a full-screen layer over everything, drawn as a phone's ad is. It shows a picture of
// an invented game and a countdown, then a close button; a rewarded video shows a progress bar, a skip
// button after a while and the close button once it has played to the end. While open it takes all
// input: pointer hits stop at it and it holds the back key, which closes it (or skips the video) once
// the buttons would. With AdSettings::autoplayer it closes itself as a player would, as soon as allowed.
// It counts unscaled time, so a paused game does not stop an advert.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/platform/BackKey.h"
#include "engine/services/AdSettings.h"
#include "engine/services/AdShow.h"

namespace engine::ui {
class Button;
class Image;
class Text;
}  // namespace engine::ui

namespace engine::services {

class AdOverlay : public Component {
public:
    // Above every page and popup of the game.
    static constexpr int kSortOrder = 32000;

    // Builds the layer, hidden, on an object that survives scene loads.
    static AdOverlay* Create(World& world, const AdSettings& settings);

    void Open(AdShow show);
    bool IsOpen() const { return open_; }
    const AdShow& Current() const { return show_; }

    // What the player sees.
    float Elapsed() const { return elapsed_; }
    bool CanClose() const;
    bool CanSkip() const;
    bool Watched() const { return watched_; }  // a rewarded video reached its end
    const std::string& GameTitle() const { return title_; }
    ui::Button* CloseButton() const { return close_.Get(); }
    ui::Button* SkipButton() const { return skip_.Get(); }

    // What the player does; each does nothing when the advert does not offer it yet.
    void Close();
    void Skip();
    void Tap();

    // The advert's clock and keys, once a frame (AdNetworks::Frame).
    void Tick();

private:
    void Build();
    void Refresh();
    void End(bool watched);

    AdSettings settings_;
    AdShow show_;
    bool open_ = false;
    bool watched_ = false;
    float elapsed_ = 0;
    double openedAt_ = 0;  // unscaled clock
    std::string title_;
    std::unique_ptr<platform::BackKey::Hold> hold_;
    Ref<ui::Image> art_, sky_, ground_, sun_, gems_[5], progressFill_;
    Ref<ui::Text> titleText_, tagline_, badge_, countdown_, status_;
    Ref<GameObject> countdownBadge_, progress_;
    Ref<ui::Button> close_, skip_, install_;
};

}  // namespace engine::services
