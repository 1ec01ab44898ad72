// Objects shown by EnableIt: all of them, in list order, when it is created; nothing on its first frame.
#include "game/frontend/EnableIt.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "support/WorldFixture.h"

namespace {

using game::EnableIt;

// Writes its object's name into a journal when it is shown.
class ShownProbe : public engine::Component {
public:
    std::vector<std::string>* journal = nullptr;

protected:
    void OnEnable() override { journal->push_back(gameObject().Name()); }
};

class EnableItTest : public testing_support::WorldFixture {
protected:
    std::vector<std::string> journal;
    std::vector<engine::GameObject*> hidden;

    // Three hidden objects, listed in the order C, A, B; `holder` carries the EnableIt.
    EnableIt* Make(engine::GameObject*& holder, bool holderActive) {
        EnableIt* e = nullptr;
        world.Build([&] {
            for (const char* name : {"A", "B", "C"}) {
                engine::GameObject* o = world.CreateObject(name);
                o->AddComponent<ShownProbe>()->journal = &journal;
                o->SetActive(false);
                hidden.push_back(o);
            }
            holder = world.CreateObject("Holder");
            holder->SetActive(holderActive);
            e = holder->AddComponent<EnableIt>();
            e->obj = {hidden[2], hidden[0], hidden[1]};
        });
        return e;
    }
};

TEST_F(EnableItTest, ShowsEveryObjectInListOrderWhenCreated) {
    engine::GameObject* holder = nullptr;
    Make(holder, true);
    EXPECT_EQ(journal, (std::vector<std::string>{"C", "A", "B"}));
    for (auto* o : hidden) EXPECT_TRUE(o->ActiveSelf());
}

TEST_F(EnableItTest, NothingHappensOnItsFirstFrameOrWhenShownAgain) {
    engine::GameObject* holder = nullptr;
    Make(holder, true);
    hidden[0]->SetActive(false);  // hidden again before the first frame
    StepFrames(2);
    EXPECT_FALSE(hidden[0]->ActiveSelf());
    holder->SetActive(false);
    holder->SetActive(true);
    StepFrames(1);
    EXPECT_FALSE(hidden[0]->ActiveSelf());
}

TEST_F(EnableItTest, OnAHiddenHolderItWaitsUntilTheHolderIsFirstShown) {
    engine::GameObject* holder = nullptr;
    EnableIt* e = Make(holder, false);
    StepFrames(2);
    EXPECT_TRUE(journal.empty());
    holder->SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"C", "A", "B"}));
    // A destroyed entry is skipped.
    for (auto* o : hidden) o->SetActive(false);
    world.Destroy(hidden[2]);
    StepFrames(1);
    journal.clear();
    e->EnableMe();
    EXPECT_EQ(journal, (std::vector<std::string>{"A", "B"}));
}

}  // namespace
