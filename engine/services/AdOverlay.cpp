#include "engine/services/AdOverlay.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/i18n/Message.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ShapeArt.h"
#include "engine/ui/Text.h"

namespace engine::services {

using ui::Anchor;
using ui::ShapeArt;

namespace {

GameObject* Element(World& w, GameObject* parent, const char* name, Anchor anchor, Vec2 position, Vec2 size) {
    GameObject* o = w.CreateObject(name, parent);
    o->AddComponent<ui::RectTransform>()->Place(anchor, position, size);
    return o;
}

// A null sprite is allowed and leaves a plain coloured rectangle, as the backdrop uses it.
ui::Image* AddImage(GameObject* o, ui::SpritePtr sprite, Vec4 color = Vec4(1)) {
    auto* image = o->AddComponent<ui::Image>();
    // Has to come before the move below, which empties the pointer.
    if (sprite && sprite->HasBorder()) image->type = ui::Image::Type::Sliced;
    image->SetSprite(std::move(sprite));
    image->SetColor(color);
    return image;
}

ui::Text* AddText(GameObject* o, i18n::Message text, float size, bool bold, Vec4 color = Vec4(1)) {
    ui::TextStyle style;
    style.fontSize = size;
    style.bold = bold;
    style.color = color;
    style.bestFit = true;
    style.shadowOffset = {0, -2};
    auto* t = o->AddComponent<ui::Text>();
    t->SetStyle(style);
    t->SetText(std::move(text));
    return t;
}

// A rounded panel shaded from top to bottom. The lip takes a darker shade of the bottom colour, so
// callers give only its height; 0 means none.
ui::SpritePtr Face(uint32_t top, uint32_t bottom, float radius, float lip = 0) {
    ui::PanelStyle s;
    s.radius = radius;
    s.top = ShapeArt::Hex(top);
    s.bottom = ShapeArt::Hex(bottom);
    s.lip = lip;
    s.lipColor = ShapeArt::Shade(ShapeArt::Hex(bottom), -0.35f);
    return ShapeArt::Panel(s);
}

ui::Button* AddButton(World& w, GameObject* parent, const char* name, Anchor anchor, Vec2 position, Vec2 size,
                      ui::SpritePtr face, i18n::Message caption, float textSize) {
    GameObject* o = Element(w, parent, name, anchor, position, size);
    auto* image = AddImage(o, std::move(face));
    auto* button = o->AddComponent<ui::Button>();
    button->targetGraphic = image;
    GameObject* label = w.CreateObject("Text", o);
    label->AddComponent<ui::RectTransform>()->Fill({10, 0, 10, 4});
    AddText(label, std::move(caption), textSize, true);
    return button;
}

}  // namespace

AdOverlay* AdOverlay::Create(World& world, const AdSettings& settings) {
    GameObject* root = world.CreateObject("AdOverlay");
    world.DontDestroyOnLoad(root);
    // Inactive before the tree is built, so nothing shows until Open has filled it in.
    root->SetActive(false);
    auto* overlay = root->AddComponent<AdOverlay>();
    // A copy: later changes to the caller's settings do not reach the overlay.
    overlay->settings_ = settings;
    overlay->Build();
    return overlay;
}

void AdOverlay::Build() {
    World& w = world();
    GameObject* root = &gameObject();
    root->AddComponent<ui::RectTransform>()->Fill();
    root->AddComponent<ui::Canvas>()->sortOrder = kSortOrder;

    // Opaque, and catching every hit: nothing under the advert can be pressed, nor seen, a display
    // cut-out's strip included.
    GameObject* backdrop = Element(w, root, "Backdrop", Anchor::Stretch, {0, 0}, {0, 0});
    backdrop->GetComponent<ui::RectTransform>()->coversWindow = true;
    AddImage(backdrop, nullptr, ShapeArt::Hex(0x0B0D12));

    // The invented game's key art, which is also the advert's "install" area.
    GameObject* art = Element(w, root, "Art", Anchor::Center, {0, 12}, {1040, 585});
    art_ = AddImage(art, Face(0xFFFFFF, 0xFFFFFF, 28));
    install_ = art->AddComponent<ui::Button>();
    install_->targetGraphic = art_.Get();
    install_->onClick.AddListener([this] { Tap(); });
    GameObject* sky = Element(w, art, "Sky", Anchor::Stretch, {0, 0}, {0, 0});
    sky->GetComponent<ui::RectTransform>()->Fill({10, 10, 10, 10});
    sky_ = AddImage(sky, ShapeArt::Backdrop(Vec4(1), Vec4(0.75f, 0.75f, 0.75f, 1)));
    sky_->raycastTarget = false;
    sun_ = AddImage(Element(w, art, "Sun", Anchor::TopRight, {-90, -50}, {150, 150}),
                    ShapeArt::Circle(150, Vec4(1), Vec4(0.92f, 0.92f, 0.92f, 1)));
    ground_ = AddImage(Element(w, art, "Ground", Anchor::Bottom, {0, 10}, {1020, 200}), Face(0xFFFFFF, 0xD0D0D0, 90));
    for (int i = 0; i < 5; ++i) {
        const float x = -300.0f + 150.0f * i, y = 150.0f + (i % 2 ? 40.0f : 0.0f);
        gems_[i] = AddImage(Element(w, art, "Gem", Anchor::Bottom, {x, y}, {112, 112}),
                            ShapeArt::Circle(112, Vec4(1), Vec4(0.7f, 0.7f, 0.7f, 1), 6, Vec4(1, 1, 1, 0.8f)));
        gems_[i]->raycastTarget = false;
    }
    GameObject* title = Element(w, art, "Title", Anchor::Top, {0, -40}, {900, 96});
    titleText_ = AddText(title, "", 72, true);
    titleText_->style.outlineWidth = 3;
    titleText_->style.outlineColor = Vec4(0, 0, 0, 0.55f);
    tagline_ = AddText(Element(w, art, "Tagline", Anchor::Top, {0, -140}, {860, 48}), "", 32, false);
    AddButton(w, art, "Play", Anchor::Bottom, {0, 34}, {340, 92}, Face(0x5FE07A, 0x22A447, 24, 8),
              i18n::Tr("PLAY FREE"), 36)
        ->onClick.AddListener([this] { Tap(); });

    GameObject* badge = Element(w, root, "Badge", Anchor::TopLeft, {24, -20}, {230, 44});
    AddImage(badge, Face(0x2A2F3A, 0x1C2029, 12));
    GameObject* badgeText = w.CreateObject("Text", badge);
    badgeText->AddComponent<ui::RectTransform>()->Fill({8, 0, 8, 0});
    badge_ = AddText(badgeText, i18n::Tr("Ad"), 22, true, ShapeArt::Hex(0xE8ECF4));

    countdownBadge_ = Element(w, root, "Countdown", Anchor::TopRight, {-24, -16}, {64, 64});
    AddImage(countdownBadge_.Get(),
             ShapeArt::Circle(64, ShapeArt::Hex(0x3A4150), ShapeArt::Hex(0x232833), 3, Vec4(1, 1, 1, 0.6f)));
    GameObject* countText = w.CreateObject("Text", countdownBadge_.Get());
    countText->AddComponent<ui::RectTransform>()->Fill();
    countdown_ = AddText(countText, "", 30, true);

    close_ = AddButton(w, root, "Close", Anchor::TopRight, {-24, -16}, {64, 64},
                       ShapeArt::Circle(64, ShapeArt::Hex(0xFFFFFF), ShapeArt::Hex(0xD8DCE4)), "\u2715", 30);
    close_->gameObject().GetComponentInChildren<ui::Text>(true)->SetColor(ShapeArt::Hex(0x1C2029));
    close_->onClick.AddListener([this] { Close(); });

    progress_ = Element(w, root, "Progress", Anchor::Bottom, {0, 20}, {1040, 18});
    AddImage(progress_.Get(), Face(0x3A4150, 0x2A2F3A, 9));
    GameObject* fill = Element(w, progress_.Get(), "Fill", Anchor::Stretch, {0, 0}, {0, 0});
    progressFill_ = AddImage(fill, Face(0xFFD54A, 0xFFB300, 9));
    progressFill_->type = ui::Image::Type::Filled;
    progressFill_->fillMethod = ui::Image::FillMethod::HorizontalSliced;
    status_ = AddText(Element(w, progress_.Get(), "Status", Anchor::Top, {-260, 44}, {520, 40}), "", 24, true);
    skip_ = AddButton(w, root, "Skip", Anchor::BottomRight, {-24, 48}, {170, 64}, Face(0x4A5263, 0x30364A, 18, 5),
                      i18n::Tr("Skip ▶"), 28);
    skip_->onClick.AddListener([this] { Skip(); });
}

void AdOverlay::Open(AdShow show) {
    show_ = std::move(show);
    open_ = true;
    watched_ = false;
    elapsed_ = 0;
    openedAt_ = world().time.UnscaledNow();
    hold_ = std::make_unique<platform::BackKey::Hold>(world());

    static const AdvertArt kPlain{.title = "Advert", .tagline = ""};
    const AdvertArt& game =
        settings_.adverts.empty() ? kPlain : settings_.adverts[show_.artSeed % settings_.adverts.size()];
    title_ = game.title;
    titleText_->SetText(game.title);
    tagline_->SetText(game.tagline);
    sky_->SetSprite(ShapeArt::Backdrop(ShapeArt::Hex(game.skyTop), ShapeArt::Hex(game.skyBottom)));
    sky_->SetColor(Vec4(1));
    ground_->SetColor(ShapeArt::Hex(game.ground));
    sun_->SetColor(ShapeArt::Hex(game.sun));
    for (int i = 0; i < 5; ++i) gems_[i]->SetColor(ShapeArt::Hex(game.gems[i]));
    badge_->SetText(i18n::Tr("Ad · {network}").Arg("network", show_.network));
    log::Get("Ads").info("{}: {} {} on screen: \"{}\"", show_.network,
                         show_.personalised ? "personalised" : "non-personalised",
                         show_.rewarded ? "rewarded video" : "advert", title_);
    Refresh();
    gameObject().SetActive(true);
}

// An interstitial opens up by time, a rewarded video only through watched_, which Tick sets. With
// interstitialSeconds at 5, an interstitial can be closed once elapsed_ reaches 5.
bool AdOverlay::CanClose() const {
    if (!open_) return false;
    return show_.rewarded ? watched_ : elapsed_ >= settings_.interstitialSeconds;
}

// Never true together with CanClose: a rewarded video offers the skip until watched_ is set and
// the close button from then on. With the default times that is from 5 to 15 seconds.
bool AdOverlay::CanSkip() const {
    return open_ && show_.rewarded && !watched_ && elapsed_ >= settings_.skipAfterSeconds;
}

void AdOverlay::Close() {
    // For an interstitial watched_ is still false, so its onClosed gets false.
    if (CanClose()) End(watched_);
}

void AdOverlay::Skip() {
    if (CanSkip()) End(false);
}

// Leaves the advert open and its clock running, so onClicked can run several times for one show.
void AdOverlay::Tap() {
    if (!open_) return;
    log::Get("Ads").info("{}: advert tapped; the store page of \"{}\" would open", show_.network, title_);
    if (show_.onClicked) show_.onClicked();
}

// The single way out of an advert. The order matters: all state is settled before onClosed runs,
// because that callback may call Open again.
void AdOverlay::End(bool watched) {
    open_ = false;
    gameObject().SetActive(false);
    // Released before the callback; done after it, this would drop the hold of an advert opened
    // from there.
    hold_.reset();
    log::Get("Ads").info("{}: {} closed{}", show_.network, show_.rewarded ? "rewarded video" : "advert",
                         show_.rewarded ? (watched ? " after playing to the end" : ", skipped") : "");
    // The callbacks may open the next advert, which replaces show_.
    const AdShow ended = std::move(show_);
    // A move leaves plain fields such as rewarded as they were, so the show is cleared outright
    // for Current.
    show_ = {};
    if (ended.onClosed) ended.onClosed(watched);
}

void AdOverlay::Tick() {
    if (!open_) return;
    // From the clock, not a sum of frame times, so a countdown ends on the frame it should.
    elapsed_ = static_cast<float>(world().time.UnscaledNow() - openedAt_ + 1e-6);
    // Checked before the keys, so a back press on the frame where the video ends closes it as
    // watched and does not skip it. Setting watched_ first makes onFinished run once per show.
    if (show_.rewarded && !watched_ && elapsed_ >= settings_.rewardedSeconds) {
        watched_ = true;
        if (show_.onFinished) show_.onFinished();
    }
    // A press that comes before either is allowed has no effect, and the frame goes on as usual.
    if (platform::BackKey::WentDown(world().input)) {
        // Returns at once, because after End the fields may already belong to the next advert.
        if (CanClose()) return Close();
        if (CanSkip()) return Skip();
    }
    // Bound by the same two checks as the player. A rewarded video without autoSkip is left to
    // play to its end.
    if (settings_.autoplayer) {
        if (CanClose()) return Close();
        if (show_.autoSkip && CanSkip()) return Skip();
    }
    Refresh();
}

void AdOverlay::Refresh() {
    const bool closable = CanClose();
    close_->gameObject().SetActive(closable);
    countdownBadge_->SetActive(!closable && !show_.rewarded);
    if (!show_.rewarded)
        countdown_->SetText(fmt::format("{}", static_cast<int>(std::ceil(settings_.interstitialSeconds - elapsed_))));
    progress_->SetActive(show_.rewarded);
    skip_->gameObject().SetActive(CanSkip());
    if (show_.rewarded) {
        const float length = std::max(settings_.rewardedSeconds, 0.001f);
        progressFill_->SetFillAmount(std::min(1.0f, elapsed_ / length));
        status_->SetText(watched_
                             ? i18n::Tr("Reward earned!")
                             : i18n::Tr("Reward in {n} s").Arg("n", static_cast<int>(std::ceil(length - elapsed_))));
    }
}

}  // namespace engine::services
