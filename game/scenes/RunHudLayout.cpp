#include "game/scenes/RunHudLayout.h"

#include <string>

#include "engine/i18n/Message.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/frontend/Widgets.h"
#include "game/level/ResultSummary.h"
#include "game/level/RunHud.h"

namespace game {

using engine::GameObject;
using engine::Vec2;
using engine::Vec4;
using engine::ui::Anchor;
using engine::ui::Image;
using engine::ui::Text;
using engine::ui::TextAlign;

namespace {

constexpr int kResultStarSlots = 8;
constexpr float kProgressWidth = 420;

// A dark rounded pill that lets presses through to the level.
Image* Pill(GameObject* parent, const char* name, Anchor anchor, Vec2 at, Vec2 size) {
    Image* pill = Widgets::MakeImage(parent, name, anchor, at, size, Theme::DarkPanel());
    pill->raycastTarget = false;
    return pill;
}

}  // namespace

void RunHudLayout::Build(GameObject* hud) {
    auto* run = hud->AddComponent<RunHud>();

    // Under the level badge: stars collected of the level's, and the clock.
    GameObject* stars = &Pill(hud, "Stars Pill", Anchor::TopLeft, {136, -116}, {136, 52})->gameObject();
    Widgets::MakeIcon(stars, "Icon", Anchor::Left, {10, 0}, {38, 38}, Icon::StarFilled);
    auto figure = Theme::Title(28);
    figure.align = TextAlign::MiddleRight;
    run->starsText = Widgets::MakeLabel(stars, "Stars", Anchor::Right, {-14, 0}, {80, 44}, "0/0", figure);
    GameObject* clock = &Pill(hud, "Time Pill", Anchor::TopLeft, {284, -116}, {150, 52})->gameObject();
    auto time = Theme::Title(28);
    run->timeText = Widgets::MakeLabel(clock, "Time", Anchor::Stretch, {0, 0}, {0, 0}, "0:00.0", time);

    // The way to the finish: a bar from the start to a trophy, the car riding on it.
    Image* fill =
        Widgets::MakeBar(hud, "Progress Bar", Anchor::Top, {0, -44}, {kProgressWidth, 22}, 0, ButtonColor::Green);
    GameObject* track = fill->transform().Parent() ? &fill->transform().Parent()->gameObject() : hud;
    run->progressFill = fill;
    run->progressWidth = kProgressWidth;
    Widgets::MakeIcon(track, "Finish", Anchor::Right, {26, 0}, {40, 40}, Icon::Trophy);
    Image* marker = Widgets::MakeIcon(track, "Car Marker", Anchor::Left, {-22, 0}, {44, 44}, Icon::Car,
                                      Theme::BaseColor(ButtonColor::Yellow));
    marker->raycastTarget = false;
    run->progressMarker = marker->gameObject().GetComponent<engine::ui::RectTransform>();
    run->progressMarkerStart = -22;

    // The speedometer, at the bottom between the phone's steering and pedals (and above the key hint).
    GameObject* speedo = &Pill(hud, "Speedometer", Anchor::Bottom, {0, 60}, {210, 92})->gameObject();
    auto big = Theme::Title(54);
    big.align = TextAlign::MiddleRight;
    run->speedText = Widgets::MakeLabel(speedo, "Speed", Anchor::Left, {8, 0}, {112, 80}, "0", big);
    auto unit = Theme::Body(24, Vec4(1, 1, 1, 0.9f));
    unit.bold = true;
    unit.align = TextAlign::MiddleLeft;
    run->unitText =
        Widgets::MakeLabel(speedo, "Unit", Anchor::Right, {-8, -6}, {78, 40}, TrDynamic(UnitLabel(run->unit)), unit);
}

void RunHudLayout::AddResult(GameObject* page, GameObject* card, GameObject* starsRow, float timeRowY) {
    auto* summary = page->AddComponent<ResultSummary>();
    summary->rightEdge = -54;
    for (int i = 0; i < kResultStarSlots; ++i) {
        Image* star = Widgets::MakeIcon(starsRow, "Star " + std::to_string(i + 1), Anchor::Right, {-54, 0}, {46, 46},
                                        Icon::StarEmpty);
        summary->stars.emplace_back(star);
    }
    if (engine::Transform* c = starsRow->transform.Find("Caption"))
        if (auto* caption = c->gameObject().GetComponent<Text>()) {
            caption->style.bestFit = true;
            summary->starsCaption = caption;
        }

    Image* row = Widgets::MakeImage(card, "Time Row", Anchor::Top, {0, timeRowY}, {520, 74}, Theme::DarkPanel(),
                                    Vec4(1, 1, 1, 0.35f));
    auto caption = Theme::Body(28, Vec4(1));
    caption.bold = true;
    caption.align = TextAlign::MiddleLeft;
    Widgets::MakeLabel(&row->gameObject(), "Caption", Anchor::Left, {112, 0}, {220, 60}, Tr("TIME"), caption);
    auto value = Theme::Title(40);
    value.align = TextAlign::MiddleRight;
    // Its box ends above the best's, so a larger text size grows it no further than the best allows.
    summary->timeText =
        Widgets::MakeLabel(&row->gameObject(), "Value", Anchor::Right, {-36, 4}, {220, 52}, "0:00.0", value);
    // The level's best under the row, in the gap above the page's buttons.
    auto best = Theme::Body(24, Vec4(0.89f, 0.42f, 0.0f, 1));
    best.bold = true;
    best.align = TextAlign::MiddleRight;
    summary->bestText =
        Widgets::MakeLabel(&row->gameObject(), "Best", Anchor::BottomRight, {-36, -22}, {300, 32}, "", best);
}

}  // namespace game
