#pragma once
// When the player comes back, shows once what fell due while they were away: a card with each
// reminder's icon, title and message, until they close it or it has been up for `showSeconds` of
// real time. It sits on the start scene's surviving objects, after Notify, whose withdrawal on return
// is what hands over the reminders that fell due.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/services/Notifications.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace game {

class ReminderCard : public engine::Component {
public:
    static constexpr int kMaxRows = 5;

    engine::Ref<engine::GameObject> card;  // the dimmed page with the card, hidden until reminders fell due
    struct Row {
        engine::Ref<engine::GameObject> root;
        engine::Ref<engine::ui::Image> icon;
        engine::Ref<engine::ui::Text> title, message;
    };
    std::vector<Row> rows;
    float showSeconds = 10;

    void Show(const std::vector<engine::services::Notification>& fellDue);
    void Close();
    bool Showing() const { return card && card->ActiveSelf(); }
    // What the card shows now, one per row.
    const std::vector<engine::services::Notification>& Shown() const { return shown_; }

    // Builds the card (hidden) on a canvas of its own that survives scene loads, with its component.
    static ReminderCard* Build(engine::World& world);

protected:
    void Start() override;  // the game opened after the player was away: what fell due meanwhile
    void Update() override;
    void OnApplicationPause(bool paused) override;

private:
    engine::Ref<engine::GameObject> panel_;  // the card itself, sized to its rows
    std::vector<engine::services::Notification> shown_;
    float shownFor_ = 0;
};

}  // namespace game
