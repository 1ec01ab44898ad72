// Look-ups by type: GetComponent, GetComponents and FindObjectsOfType find exact classes, bases and
// mix-in interfaces, with the same answers as a dynamic_cast, also after the first look-up was
// remembered; and systems cannot be added from inside a frame.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "support/AssertGuard.h"
#include "support/WorldFixture.h"

using namespace engine;

namespace {

// Not derived from Component, so reaching it from a Component* means crossing from one base of the
// object to another, which plain inheritance of Shape or Square does not exercise.
struct Clickable {  // a mix-in interface, as the UI's pointer handlers are
    virtual ~Clickable() = default;
    virtual int Clicks() const { return 1; }
};
struct Shape : Component {
    int corners = 0;
};
struct Square : Shape {
    Square() { corners = 4; }
};
// Clickable is the second base, so its part of the object can lie at another address than the
// Component part. Returning 7 instead of the default 1 shows that a cast pointer really reaches
// this override.
struct ClickableSquare : Square, Clickable {
    int Clicks() const override { return 7; }
};
struct Unrelated : Component {};

class ComponentLookup : public testing_support::WorldFixture {};

TEST_F(ComponentLookup, FindsExactClassesBasesAndMixInsAsADynamicCastWould) {
    GameObject* o = world.CreateObject("o");
    auto* unrelated = o->AddComponent<Unrelated>();
    auto* square = o->AddComponent<Square>();
    auto* clickable = o->AddComponent<ClickableSquare>();
    // Twice each: the second answer comes from what the first one remembered.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        EXPECT_EQ(o->GetComponent<Unrelated>(), unrelated);
        // Both square and clickable are Shapes; the one added first is the answer.
        EXPECT_EQ(o->GetComponent<Shape>(), square);
        EXPECT_EQ(o->GetComponent<ClickableSquare>(), clickable);
        EXPECT_EQ(o->GetComponents<Square>(), (std::vector<Square*>{square, clickable}));
        // Going through Component* hides the real class from the cast. The next check is an ASSERT
        // because c is dereferenced right after it.
        Clickable* c = ComponentCast<Clickable>(static_cast<Component*>(clickable));
        ASSERT_EQ(c, dynamic_cast<Clickable*>(clickable));
        EXPECT_EQ(c->Clicks(), 7);
        EXPECT_EQ(ComponentCast<Clickable>(static_cast<Component*>(square)), nullptr);
        EXPECT_EQ(ComponentCast<Shape>(static_cast<const Component*>(clickable))->corners, 4);
        EXPECT_EQ(world.FindObjectsOfType<Shape>(), (std::vector<Shape*>{square, clickable}));
    }
}

TEST_F(ComponentLookup, SkipsDestroyedAndInactiveComponents) {
    GameObject* o = world.CreateObject("o");
    auto* first = o->AddComponent<Square>();
    auto* second = o->AddComponent<Square>();
    // Takes effect without a step, so the look-up below already falls through to the second
    // Square.
    world.DestroyImmediate(first);
    EXPECT_EQ(o->GetComponent<Square>(), second);
    o->SetActive(false);
    EXPECT_EQ(world.FindObjectOfType<Square>(), nullptr);
    EXPECT_EQ(world.FindObjectOfType<Square>(true), second);
}

struct Counter : WorldSystem {
    int frames = 0;
    void Frame() override { ++frames; }
};
struct Late : WorldSystem {};

struct AddsASystem : Component {
    bool threw = false;
    // Relies on the test's AssertGuard to turn the failed assertion into an exception. It is
    // caught here so that it does not unwind through the running frame.
    void Update() override {
        try {
            world().AddSystem<Late>();
        } catch (const testing_support::AssertFailure&) {
            threw = true;
        }
    }
};

TEST_F(ComponentLookup, ASystemAddedFromInsideAFrameIsAProgrammerError) {
    testing_support::AssertGuard guard;
    auto& counter = world.AddSystem<Counter>();
    auto* adder = world.CreateObject("adder")->AddComponent<AddsASystem>();
    StepFrames(3);
    EXPECT_TRUE(adder->threw);
    EXPECT_EQ(world.GetSystem<Late>(), nullptr);
    EXPECT_EQ(counter.frames, 3) << "the frame went on over the system list as it was";
    // No frame is running here, so the refusal comes from the second Counter, not from the timing.
    EXPECT_THROW(world.AddSystem<Counter>(), testing_support::AssertFailure) << "one system of a kind";
}

}  // namespace
