#include "game/frontend/ReminderCard.h"

#include <algorithm>

#include "engine/i18n/Message.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/frontend/ReminderIcons.h"
#include "game/frontend/Widgets.h"

namespace game {

using engine::GameObject;
using engine::Vec2;
using engine::Vec4;
using engine::ui::Anchor;
using engine::ui::Image;

namespace {

// The card's layout: the header, then a row per reminder, then the button.
constexpr float kWidth = 640, kRow = 92, kTop = 74, kBottom = 120;
// Two rows give 74 + 184 + 120 = 378; the full five give 654.
float Height(int rows) { return kTop + kRow * static_cast<float>(rows) + kBottom; }

}  // namespace

ReminderCard* ReminderCard::Build(engine::World& world) {
    // Over every page and popup of any scene.
    GameObject* canvas = Widgets::MakeCanvas(world, "Reminder Canvas", 900);
    world.DontDestroyOnLoad(canvas);
    auto* self = canvas->AddComponent<ReminderCard>();
    // A dimmed screen behind the card, which catches presses meant for the page under it.
    GameObject* page = &Widgets::MakeRect(canvas, "Reminder Page", Anchor::Stretch, {0, 0}, {0, 0})->gameObject();
    self->card = page;
    Widgets::MakeDim(page, "Dim", Vec4(0.04f, 0.07f, 0.16f, 0.55f));
    Image* panel = Widgets::MakePanel(page, "Reminder Card", Anchor::Center, {0, 0}, {kWidth, Height(kMaxRows)},
                                      Theme::LightPanel());
    GameObject* c = &panel->gameObject();
    self->panel_ = c;
    Image* header = Widgets::MakeImage(c, "Header", Anchor::Top, {0, 34}, {kWidth * 0.8f, 84}, Theme::HeaderFace(),
                                       Theme::BaseColor(ButtonColor::Blue));
    Widgets::MakeLabel(&header->gameObject(), "Title", Anchor::Stretch, {0, 4}, {0, 0}, Tr("WHILE YOU WERE AWAY"),
                       Theme::Title(34));
    for (int i = 0; i < kMaxRows; ++i) {
        Row row;
        auto* r = Widgets::MakeRect(c, "Row " + std::to_string(i + 1), Anchor::Top, {0, -70 - kRow * i},
                                    {kWidth - 60, kRow - 8});
        row.root = &r->gameObject();
        row.icon = Widgets::MakeImage(row.root.Get(), "Icon", Anchor::Left, {40, 0}, {68, 68});
        auto titleStyle = Theme::Body(26);
        titleStyle.bold = true;
        titleStyle.align = engine::ui::TextAlign::MiddleLeft;
        row.title = Widgets::MakeLabel(row.root.Get(), "Title", Anchor::Left, {128, 16}, {420, 34}, "", titleStyle);
        auto messageStyle = Theme::Body(22);
        messageStyle.align = engine::ui::TextAlign::MiddleLeft;
        messageStyle.bestFit = true;
        row.message =
            Widgets::MakeLabel(row.root.Get(), "Message", Anchor::Left, {128, -18}, {420, 34}, "", messageStyle);
        self->rows.push_back(row);
    }
    Widgets::MakeButton(c, "Close Button", Anchor::Bottom, {0, 28}, {220, 76}, Tr("OK"), ButtonColor::Green,
                        Icon::Check)
        ->onClick.AddListener(self, &ReminderCard::Close);
    page->SetActive(false);
    return self;
}

// With nothing due, or no card, it returns before touching anything, so no empty card appears.
// Otherwise the new list replaces the previous one.
void ReminderCard::Show(const std::vector<engine::services::Notification>& fellDue) {
    if (fellDue.empty() || !card) return;
    // The latest first, as a phone's tray lists them; at most a card's rows.
    shown_.assign(fellDue.rbegin(), fellDue.rend());
    // The list is already reversed, so the cut drops the entries that came first in `fellDue`: of
    // seven, the card keeps the seventh down to the third.
    if (shown_.size() > rows.size()) shown_.resize(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        Row& row = rows[i];
        if (!row.root) continue;
        // Rows beyond the count must be switched off, as an earlier and longer list may have left
        // them on.
        row.root->SetActive(i < shown_.size());
        if (i >= shown_.size()) continue;
        const auto& n = shown_[i];
        // Drawn at 68 to match the 68 × 68 icon image made in Build.
        if (row.icon) row.icon->SetSprite(ReminderIcons::Make(n.smallIcon, n.smallIconColor, 68));
        if (row.title) row.title->SetText(n.title);
        if (row.message) row.message->SetText(n.message);
    }
    // The card shrinks to the rows it shows.
    if (panel_)
        if (auto* rect = panel_->GetComponent<engine::ui::RectTransform>())
            rect->sizeDelta.y = Height(static_cast<int>(shown_.size()));
    // Without this reset a second showing would inherit the time already used by the first and
    // close early.
    shownFor_ = 0;
    card->SetActive(true);
}

void ReminderCard::Close() {
    if (card) card->SetActive(false);
}

void ReminderCard::Start() {
    if (auto* facility = world().GetSystem<engine::services::Notifications>()) Show(facility->TakeFallenDue());
}

void ReminderCard::Update() {
    if (!Showing()) return;
    // Unscaled time keeps the countdown running even when the game's time scale is zero.
    shownFor_ += world().time.UnscaledDeltaTime();
    if (shownFor_ >= showSeconds) Close();
}

void ReminderCard::OnApplicationPause(bool paused) {
    // Leaving the game drops the old card, so the return shows either a fresh list or nothing.
    if (paused) {
        Close();
        return;
    }
    if (auto* facility = world().GetSystem<engine::services::Notifications>()) Show(facility->TakeFallenDue());
}

}  // namespace game
