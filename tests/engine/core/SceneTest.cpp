// Scene loads, survivors, static state and references that know their target died.
#include <gmock/gmock.h>

#include "Probe.h"
#include "support/WorldFixture.h"
#include "engine/core/Ref.h"

using testing_support::kFrame;
using testing_support::WorldFixture;

namespace {

// Lives in the Start scene but marks its object to outlive it, so a call pending on it can cross a
// scene load.
class AdController : public engine::Component {
public:
    static inline AdController* instance = nullptr;  // static state outlives scenes
    static inline int shownMenuAds = 0;
    AdController() {
        // The comma operator keeps the count and the scene name in one statement. The name is read
        // when the call runs, not when it is scheduled.
        RegisterMethod("ShowMenuAd", [this] { ++shownMenuAds, sceneAtCall = world().ActiveSceneName(); });
    }
    std::string sceneAtCall;

protected:
    void Awake() override {
        instance = this;
        world().DontDestroyOnLoad(&gameObject());
    }
};

class Scenes : public WorldFixture {
protected:
    Journal journal;
    void SetUp() override {
        // Statics last for the whole test process, so a previous test's pointer and count would
        // otherwise leak into this one.
        AdController::instance = nullptr;
        AdController::shownMenuAds = 0;
        world.RegisterScene("Start", 0, [](engine::World& w) {
            auto* ads = w.CreateObject("AdScript");
            ads->AddComponent<AdController>();
            w.CreateObject("popup", ads);
            w.CreateObject("loadingPage");
        });
        world.RegisterScene(
            "Menu", 1, [this](engine::World& w) { w.CreateObject("MenuRoot")->AddComponent<Probe>(journal, "menu"); });
    }
};

TEST_F(Scenes, LoadAtFrameEndKeepsSurvivorAndItsPendingCall) {
    ASSERT_TRUE(world.LoadSceneNow("Start"));
    EXPECT_EQ(world.ActiveSceneName(), "Start");
    EXPECT_EQ(world.ActiveSceneBuildIndex(), 0);
    engine::Ref<engine::GameObject> loading = world.Find("loadingPage");
    // 1.2 s is far longer than the one frame the load takes, so the call is still pending when
    // Start is replaced.
    AdController::instance->Invoke("ShowMenuAd", 1.2f);
    world.LoadScene(1);
    EXPECT_EQ(world.ActiveSceneName(), "Start");  // not before the frame ends
    world.Step(kFrame);
    EXPECT_EQ(world.ActiveSceneName(), "Menu");
    EXPECT_FALSE(loading.IsValid());
    EXPECT_EQ(world.Find("loadingPage"), nullptr);
    ASSERT_NE(world.Find("AdScript"), nullptr);
    EXPECT_NE(world.Find("popup"), nullptr);  // children of a survivor survive with it
    // The probe's own Start line is absent: the scene is built at the end of the frame, and the
    // new probe has yet to live through a frame.
    EXPECT_THAT(journal.Take(), ::testing::ElementsAre("menu.Awake", "menu.OnEnable"));
    StepSeconds(1.3);
    EXPECT_EQ(AdController::shownMenuAds, 1);
    EXPECT_EQ(AdController::instance->sceneAtCall, "Menu");
}

TEST_F(Scenes, LastRequestOfAFrameWinsAndUnknownNamesAreIgnored) {
    world.LoadSceneNow("Start");
    testing_support::LogCapture log;
    world.LoadScene("Menu");
    // The bad name comes last, which also shows that an ignored request does not displace the
    // valid one before it.
    world.LoadScene("NoSuchScene");
    world.Step(kFrame);
    EXPECT_EQ(world.ActiveSceneName(), "Menu");
    EXPECT_TRUE(log.Contains("NoSuchScene"));
    // Reloading the active scene replaces its objects with fresh ones.
    engine::Ref<engine::GameObject> before = world.Find("MenuRoot");
    world.LoadScene(world.ActiveSceneName());
    world.Step(kFrame);
    EXPECT_FALSE(before.IsValid());
    EXPECT_NE(world.Find("MenuRoot"), nullptr);
}

TEST_F(Scenes, ReferencesToDestroyedObjectsAndComponentsCompareAsEmpty) {
    auto* o = world.CreateObject("bird");
    auto* p = o->AddComponent<Probe>(journal, "p");
    engine::Ref<engine::GameObject> ro = o;
    engine::Ref<Probe> rp = p;
    engine::Ref<engine::Component> rc = rp;
    engine::Ref<Probe> empty;
    EXPECT_TRUE(ro && rp && rc);
    EXPECT_TRUE(empty == nullptr);
    world.Destroy(o);
    EXPECT_TRUE(ro.IsValid());  // destroyed at the frame's end
    world.Step(kFrame);
    EXPECT_FALSE(ro.IsValid());
    // Destroying the object takes its components with it, so references to the probe become empty
    // as well.
    EXPECT_FALSE(rp.IsValid());
    EXPECT_TRUE(rc == nullptr);
    EXPECT_EQ(rp.Get(), nullptr);
}

// A component that publishes itself in a static and leaves its choice in plain static state as it goes.
class Chooser : public engine::Component {
public:
    static inline engine::Ref<Chooser> instance;
    static inline int chosen = 0;
    int vehicleIndex = 0;

protected:
    void Awake() override { instance = this; }
    void OnDestroy() override { chosen = vehicleIndex; }
};

TEST_F(Scenes, AStaticReferenceGoesEmptyWithItsSceneWhileCopiedStateStaysReadable) {
    world.RegisterScene("Garage", 2, [](engine::World& w) {
        w.CreateObject("CarSelection")->AddComponent<Chooser>()->vehicleIndex = 0;
    });
    world.LoadSceneNow("Garage");
    Chooser::instance->vehicleIndex = 7;
    world.LoadScene("Start");
    world.Step(kFrame);
    EXPECT_FALSE(Chooser::instance.IsValid());
    EXPECT_EQ(Chooser::instance.Get(), nullptr);
    EXPECT_EQ(Chooser::chosen, 7);
}

}  // namespace
