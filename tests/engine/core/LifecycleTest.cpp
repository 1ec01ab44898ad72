// The order of component moments and what happens when moments change activation or destroy things.
#include <gmock/gmock.h>

#include "Probe.h"
#include "support/WorldFixture.h"

using ::testing::ElementsAre;
using testing_support::WorldFixture;

namespace {

class Lifecycle : public WorldFixture {
protected:
    // Take hands back the lines written since the previous Take, so a check covers just the calls
    // in between. A bare Take throws the setup's lines away.
    Journal journal;
};

TEST_F(Lifecycle, MomentsRunInContractOrderAcrossFrames) {
    auto* o = world.CreateObject("car");
    // With true the Probe also logs its per-frame moments; without it, as in later tests, an
    // absent Update line says nothing about whether Update ran.
    o->AddComponent<Probe>(journal, "a", true);
    EXPECT_THAT(journal.Take(), ElementsAre("a.Awake", "a.OnEnable"));
    world.Step(0.02);  // exactly one fixed step
    EXPECT_THAT(journal.Take(), ElementsAre("a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"));
    o->SetActive(false);
    o->SetActive(true);
    // Only queued here: the Take below sees the off and on again, which act at once, but nothing
    // of the destruction.
    world.Destroy(o);
    EXPECT_THAT(journal.Take(), ElementsAre("a.OnDisable", "a.OnEnable"));
    // A step of zero time runs no FixedUpdate, but the object still gets its Update and LateUpdate
    // before the queued destruction is carried out.
    world.Step(0.0);
    EXPECT_THAT(journal.Take(), ElementsAre("a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"));
    EXPECT_EQ(world.ObjectCount(), 0u);
}

TEST_F(Lifecycle, ComponentsRunInCreationOrder) {
    auto* first = world.CreateObject("first");
    auto* second = world.CreateObject("second");
    // The second object gets its component first, so s leads: the order follows the components'
    // creation, not the objects'. All Starts come before the first Update, and all Updates before
    // the first LateUpdate.
    second->AddComponent<Probe>(journal, "s", true);
    first->AddComponent<Probe>(journal, "f", true);
    journal.Take();
    world.Step(0.0);
    EXPECT_THAT(journal.Take(),
                ElementsAre("s.Start", "f.Start", "s.Update", "f.Update", "s.LateUpdate", "f.LateUpdate"));
}

TEST_F(Lifecycle, InactiveObjectWakesOnFirstActivationAndStartsOnALaterFrame) {
    auto* root = world.CreateObject("levelRoot");
    // Hidden before the child exists, so the Probe is added under an inactive parent and is not
    // even awoken.
    root->SetActive(false);
    auto* child = world.CreateObject("intro", root);
    child->AddComponent<Probe>(journal, "c");
    world.Step(testing_support::kFrame);
    EXPECT_TRUE(journal.Take().empty());
    // Awake and OnEnable run inside this call; Start waits for the next step.
    root->SetActive(true);
    EXPECT_THAT(journal.Take(), ElementsAre("c.Awake", "c.OnEnable"));
    world.Step(testing_support::kFrame);
    EXPECT_THAT(journal.Take(), ElementsAre("c.Start"));
    // Start never runs again after a later re-activation; activating an active object raises nothing.
    root->SetActive(false);
    root->SetActive(true);
    root->SetActive(true);
    world.Step(testing_support::kFrame);
    EXPECT_THAT(journal.Take(), ElementsAre("c.OnDisable", "c.OnEnable"));
}

TEST_F(Lifecycle, BuildDefersWakeSoFieldsCanBeSetFirst) {
    Probe* p = nullptr;
    engine::GameObject* hidden = nullptr;
    // Awake and OnEnable are held back until the lambda returns. The object h is hidden by then,
    // so it is left out and wakes only when it is activated below.
    world.Build([&] {
        auto* o = world.CreateObject("a");
        p = o->AddComponent<Probe>(journal, "a");
        hidden = world.CreateObject("h");
        hidden->AddComponent<Probe>(journal, "h");
        hidden->SetActive(false);
        EXPECT_TRUE(journal.lines.empty());
    });
    EXPECT_THAT(journal.Take(), ElementsAre("a.Awake", "a.OnEnable"));
    hidden->SetActive(true);
    EXPECT_THAT(journal.Take(), ElementsAre("h.Awake", "h.OnEnable"));
    (void)p;
}

TEST_F(Lifecycle, DeactivatingASiblingFromUpdateStopsItThatFrame) {
    auto* a = world.CreateObject("a");
    auto* b = world.CreateObject("b");
    auto* pa = a->AddComponent<Probe>(journal, "a", true);
    b->AddComponent<Probe>(journal, "b", true);
    world.Step(0.0);
    journal.Take();
    // a updates before b, so b is hidden ahead of its turn and loses both its Update and its
    // LateUpdate. Its OnDisable runs inside a's Update, not at the end of the frame.
    pa->onUpdate = [&](Probe&) { b->SetActive(false); };
    world.Step(0.0);
    EXPECT_THAT(journal.Take(), ElementsAre("a.Update", "b.OnDisable", "a.LateUpdate"));
}

TEST_F(Lifecycle, DisableHookThatReactivatesDoesNotLeaveComponentsHalfDisabled) {
    auto* parent = world.CreateObject("panel");
    auto* child = world.CreateObject("label", parent);
    auto* pp = parent->AddComponent<Probe>(journal, "p");
    child->AddComponent<Probe>(journal, "c");
    journal.Take();
    bool once = true;
    pp->onDisable = [&](Probe&) {
        // Switches the parent back on while the outer SetActive(false) is still under way. That
        // outer call must not go on to the child afterwards: the journal shows no line of c, which
        // stayed enabled throughout.
        if (std::exchange(once, false)) parent->SetActive(true);
    };
    parent->SetActive(false);
    EXPECT_TRUE(parent->ActiveInHierarchy());
    EXPECT_TRUE(child->ActiveInHierarchy());
    EXPECT_THAT(journal.Take(), ElementsAre("p.OnDisable", "p.OnEnable"));
    // The hook refers to locals of this test, while the world belongs to the fixture and outlives
    // them; a disable during teardown must not call it.
    pp->onDisable = nullptr;
}

TEST_F(Lifecycle, DestroyingFromOnDestroyIsFlushedTheSameFrame) {
    auto* a = world.CreateObject("a");
    auto* b = world.CreateObject("b");
    auto* pa = a->AddComponent<Probe>(journal, "a");
    b->AddComponent<Probe>(journal, "b");
    // Queues b while a's destruction is being carried out, so the same step has to pick up the
    // newcomer. Both have started by then, and one step leaves no objects.
    pa->onDestroy = [&](Probe&) { world.Destroy(b); };
    journal.Take();
    world.Destroy(a);
    world.Step(0.0);
    EXPECT_THAT(journal.Take(),
                ElementsAre("a.Start", "b.Start", "a.OnDisable", "a.OnDestroy", "b.OnDisable", "b.OnDestroy"));
    EXPECT_EQ(world.ObjectCount(), 0u);
}

TEST_F(Lifecycle, ComponentAddedDuringUpdateStartsNextFrame) {
    auto* o = world.CreateObject("spawner");
    auto* p = o->AddComponent<Probe>(journal, "p");
    world.Step(0.0);
    journal.Take();
    p->onUpdate = [&](Probe& self) {
        self.onUpdate = nullptr;
        world.CreateObject("spawned")->AddComponent<Probe>(journal, "n", true);
    };
    world.Step(0.0);
    // The newcomer wakes at once but misses the LateUpdate of the frame that made it, because it
    // has not started yet. Start, Update and LateUpdate all follow in the next step.
    EXPECT_THAT(journal.Take(), ElementsAre("n.Awake", "n.OnEnable"));
    world.Step(0.0);
    EXPECT_THAT(journal.Take(), ElementsAre("n.Start", "n.Update", "n.LateUpdate"));
}

TEST_F(Lifecycle, DestroyImmediateRemovesAtOnceAndDisabledComponentSkipsFrames) {
    auto* o = world.CreateObject("terrain");
    auto* p = o->AddComponent<Probe>(journal, "t", true);
    auto* q = o->AddComponent<Probe>(journal, "q", true);
    world.Step(0.0);
    journal.Take();
    // Both hooks run before this call returns, with no step needed, and the look-up below then
    // finds q.
    world.DestroyImmediate(p);
    EXPECT_THAT(journal.Take(), ElementsAre("t.OnDisable", "t.OnDestroy"));
    EXPECT_EQ(o->GetComponent<Probe>(), q);
    q->SetEnabled(false);
    world.Step(0.0);
    EXPECT_THAT(journal.Take(), ElementsAre("q.OnDisable"));
    // Enabling again raises OnEnable but no second Start, since q started in the first step.
    q->SetEnabled(true);
    world.Step(0.0);
    EXPECT_THAT(journal.Take(), ElementsAre("q.OnEnable", "q.Update", "q.LateUpdate"));
}

// Components on hidden objects or disabled are passed over frame after frame; the frame something
// wakes them they run exactly as if they had been looked at all along.
TEST_F(Lifecycle, DormantComponentsRunAgainTheMomentTheyWake) {
    // Creation order a, b, c matters: a's hook can wake the other two before their turn. b has not
    // been awake yet, while c starts in the first step and is disabled afterwards.
    auto* pa = world.CreateObject("a")->AddComponent<Probe>(journal, "a", true);
    auto* hidden = world.CreateObject("b");
    hidden->SetActive(false);
    hidden->AddComponent<Probe>(journal, "b", true);
    auto* pc = world.CreateObject("c")->AddComponent<Probe>(journal, "c", true);
    world.Step(0.0);
    pc->SetEnabled(false);
    for (int frame = 0; frame < 3; ++frame) world.Step(0.0);
    journal.Take();
    pa->onUpdate = [&](Probe&) {
        hidden->SetActive(true);
        pc->SetEnabled(true);
    };
    // c had already started, so it updates in this very frame. b wakes for the first time, so its
    // Start, and with it its first Update, falls in the next one.
    world.Step(0.0);
    pa->onUpdate = nullptr;
    EXPECT_THAT(journal.Take(), ElementsAre("a.Update", "b.Awake", "b.OnEnable", "c.OnEnable", "c.Update",
                                            "a.LateUpdate", "c.LateUpdate"));
    world.Step(0.0);
    EXPECT_THAT(journal.Take(), ElementsAre("b.Start", "a.Update", "b.Update", "c.Update", "a.LateUpdate",
                                            "b.LateUpdate", "c.LateUpdate"));
    // Hidden again from the first component's Update: passed over from that moment.
    pa->onUpdate = [&](Probe&) { hidden->SetActive(false); };
    world.Step(0.0);
    EXPECT_THAT(journal.Take(), ElementsAre("a.Update", "b.OnDisable", "c.Update", "a.LateUpdate", "c.LateUpdate"));
}

TEST_F(Lifecycle, FindSeesActiveObjectsUnlessAskedForInactiveOnes) {
    auto* o = world.CreateObject("Medium 3");
    EXPECT_EQ(world.Find("Medium 3"), o);
    o->SetActive(false);
    EXPECT_EQ(world.Find("Medium 3"), nullptr);
    EXPECT_EQ(world.FindIncludingInactive("Medium 3"), o);
    // Added to an object that is already inactive, so the plain search by type misses it and the
    // one passing true finds it.
    o->AddComponent<Probe>(journal, "x");
    EXPECT_EQ(world.FindObjectOfType<Probe>(), nullptr);
    EXPECT_NE(world.FindObjectOfType<Probe>(true), nullptr);
}

TEST_F(Lifecycle, PauseAndContactsReachAwokenComponentsOfActiveObjects) {
    auto* car = world.CreateObject("car");
    car->AddComponent<Probe>(journal, "car");
    auto* star = world.CreateObject("star");
    star->SetTag("Star");
    auto* hidden = world.CreateObject("hidden");
    hidden->AddComponent<Probe>(journal, "hidden");
    // This Probe has already been awake; being inactive is what keeps the trigger and the pause
    // from it.
    hidden->SetActive(false);
    journal.Take();
    world.SendTriggerEnter(*car, {star});
    world.SendTriggerEnter(*hidden, {star});
    world.SetApplicationPaused(true);
    // Repeating the current state raises nothing: three calls give one Pause and one Resume.
    world.SetApplicationPaused(true);
    world.SetApplicationPaused(false);
    EXPECT_THAT(journal.Take(), ElementsAre("car.Trigger:Star", "car.Pause", "car.Resume"));
}

// A class that overrides only some per-frame moments gets those, in creation order among the others,
// while the moments it leaves to the default stop being called; one destroyed mid-frame goes cleanly.
struct LateOnly : engine::Component {
    // Must be set before the next step, because LateUpdate uses it unchecked.
    Journal* journal = nullptr;
    std::string label;
    void LateUpdate() override { journal->Add(label + ".LateUpdate"); }
};

TEST_F(Lifecycle, MomentsAClassDoesNotOverrideAreSkippedWithoutChangingTheOrder) {
    auto* a = world.CreateObject("a")->AddComponent<Probe>(journal, "a", true);
    auto* late = world.CreateObject("l")->AddComponent<LateOnly>();
    late->journal = &journal;
    late->label = "l";
    world.CreateObject("b")->AddComponent<Probe>(journal, "b", true);
    journal.Take();
    // Lets three full frames pass, fixed step included, before the order is measured. Even then l
    // must keep its place between a and b in LateUpdate.
    for (int frame = 0; frame < 3; ++frame) {
        world.Step(0.02);
        journal.Take();
    }
    world.Step(0.02);
    EXPECT_THAT(journal.Take(), ElementsAre("a.FixedUpdate", "b.FixedUpdate", "a.Update", "b.Update", "a.LateUpdate",
                                            "l.LateUpdate", "b.LateUpdate"));
    // A component added later joins at the end, and one destroyed at once is never called again.
    auto* late2 = world.CreateObject("m")->AddComponent<LateOnly>();
    late2->journal = &journal;
    late2->label = "m";
    // Removes the first in order just after m joined at the end, so the places of the rest shift;
    // l, b and m must still run in that order.
    world.DestroyImmediate(a);
    EXPECT_THAT(journal.Take(), ElementsAre("a.OnDisable", "a.OnDestroy"));
    world.Step(0.0);  // m starts this frame
    EXPECT_THAT(journal.Take(), ElementsAre("b.Update", "l.LateUpdate", "b.LateUpdate", "m.LateUpdate"));
}

}  // namespace

namespace {

// Overrides that call the base version, directly on the empty default or through a class between.
struct CallsDefaults : engine::Component {
    Journal* journal = nullptr;
    void FixedUpdate() override {
        Component::FixedUpdate();
        journal->Add("FixedUpdate");
    }
    void Update() override {
        Component::Update();
        journal->Add("Update");
    }

protected:
    void LateUpdate() override {
        Component::LateUpdate();
        journal->Add("LateUpdate");
    }
};
struct CallsItsParent : CallsDefaults {
    void Update() override {
        CallsDefaults::Update();
        journal->Add("Update again");
    }
};

TEST_F(Lifecycle, AnOverrideThatCallsTheBaseVersionKeepsItsMoment) {
    world.CreateObject("a")->AddComponent<CallsDefaults>()->journal = &journal;
    world.CreateObject("b")->AddComponent<CallsItsParent>()->journal = &journal;
    world.Step(0.0);  // both start
    journal.Take();
    for (int frame = 0; frame < 3; ++frame) {
        world.Step(0.02);
        EXPECT_THAT(journal.Take(), ElementsAre("FixedUpdate", "FixedUpdate", "Update", "Update", "Update again",
                                                "LateUpdate", "LateUpdate"))
            << "frame " << frame;
    }
}

}  // namespace
