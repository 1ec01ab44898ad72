// Pointer, touch and keyboard input reaching UI elements.
#include <string>
#include <vector>

#include "support/ui/UiFixture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PointerCallbacks.h"

namespace engine::ui::testing {
namespace {

class UiInput : public UiFixture {};

// Buttons are placed by their centres: Below covers x 300 to 500 and Above 350 to 550. So 420 lies
// in both and 320 in Below alone.
TEST_F(UiInput, ClickReachesOnlyTheTopMostOfOverlappingButtons) {
    GameObject* canvas = MakeCanvas();
    int below = 0, above = 0;
    MakeButton(canvas, "Below", {400, 300}, {200, 100}, &below);
    MakeButton(canvas, "Above", {450, 300}, {200, 100}, &above);  // later sibling: drawn over
    Click(Px({420, 300}));                                        // inside both
    EXPECT_EQ(above, 1);
    EXPECT_EQ(below, 0);
    Click(Px({320, 300}));  // only the lower one is there
    EXPECT_EQ(below, 1);
    EXPECT_EQ(above, 1);
}

// The two buttons share one rect, which leaves the canvases' sort orders, 5 and 0, to decide.
TEST_F(UiInput, HigherCanvasSortOrderWinsOverCreationOrder) {
    GameObject* top = MakeCanvas(5, "Top");
    GameObject* bottom = MakeCanvas(0, "Bottom");  // created later, still below
    int onTop = 0, onBottom = 0;
    MakeButton(top, "A", {400, 300}, {200, 100}, &onTop);
    MakeButton(bottom, "B", {400, 300}, {200, 100}, &onBottom);
    Click(Px({400, 300}));
    EXPECT_EQ(onTop, 1);
    EXPECT_EQ(onBottom, 0);
}

// Being interactable decides whether a button reacts, not whether it is hit. The disabled one
// swallows the click, so a press on it cannot set off something hidden underneath.
TEST_F(UiInput, NonInteractableButtonGetsNoClickAndStillCoversWhatIsBehind) {
    GameObject* canvas = MakeCanvas();
    int below = 0, dead = 0;
    MakeButton(canvas, "Below", {400, 300}, {200, 100}, &below);
    Button* off = MakeButton(canvas, "Off", {400, 300}, {200, 100}, &dead);
    off->interactable = false;
    Click(Px({400, 300}));
    EXPECT_EQ(dead, 0);
    EXPECT_EQ(below, 0);
    off->interactable = true;
    Click(Px({400, 300}));
    EXPECT_EQ(dead, 1);
}

// A click needs the press and the release on the same button. The release point is far outside the
// button's 300 to 500 by 250 to 350, so the hold ends without one.
TEST_F(UiInput, ReleaseAwayFromTheButtonIsNoClick) {
    GameObject* canvas = MakeCanvas();
    int clicks = 0;
    Button* b = MakeButton(canvas, "B", {400, 300}, {200, 100}, &clicks);
    Press(Px({400, 300}));
    EXPECT_TRUE(b->IsPressed());
    Release(Px({900, 600}));
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(b->IsHeld());
}

TEST_F(UiInput, PressedButtonIsTheCurrentlySelectedElementWhenItsHandlerRuns) {
    GameObject* canvas = MakeCanvas();
    Button* a = MakeButton(canvas, "Level3", {200, 300}, {100, 100});
    Button* b = MakeButton(canvas, "Level4", {400, 300}, {100, 100});
    std::vector<std::string> seen;
    // Reads the selection from inside the handler, which fails if a button raises onClick before
    // it becomes the selected element. Handlers shared by several buttons can use this to tell
    // which one was pressed.
    auto record = [&] { seen.push_back(ui->CurrentSelected() ? ui->CurrentSelected()->Name() : "none"); };
    a->onClick.AddListener(record);
    b->onClick.AddListener(record);
    Click(Px({200, 300}));
    Click(Px({400, 300}));
    EXPECT_EQ(seen, (std::vector<std::string>{"Level3", "Level4"}));
    Click(Px({1000, 100}));  // empty space clears the selection
    EXPECT_EQ(ui->CurrentSelected(), nullptr);
}

TEST_F(UiInput, ClickArgumentsAndListenersOfDestroyedTargetsAreSkipped) {
    struct Handler : Component {
        std::vector<std::string> calls;
        void Plain() { calls.push_back("plain"); }
        void Level(int n) { calls.push_back("level " + std::to_string(n)); }
        // to_string(0.5f) gives "0.500000"; three characters keep "0.5".
        void Scale(float s) { calls.push_back("scale " + std::to_string(s).substr(0, 3)); }
        void Gift(const std::string& name) { calls.push_back("gift " + name); }
    };
    GameObject* canvas = MakeCanvas();
    GameObject* ho = world.CreateObject("Handler");
    auto* h = ho->AddComponent<Handler>();
    GameObject* other = world.CreateObject("Doomed");
    auto* doomed = other->AddComponent<Handler>();
    Button* b = MakeButton(canvas, "B", {400, 300}, {200, 100});
    // A listener can be a component, a member function and an argument stored at registration,
    // which is handed over on every click.
    b->onClick.AddListener(h, &Handler::Plain);
    b->onClick.AddListener(h, &Handler::Level, 3);
    b->onClick.AddListener(h, &Handler::Scale, 0.5f);
    b->onClick.AddListener(h, &Handler::Gift, std::string("Like"));
    b->onClick.AddListener(doomed, &Handler::Plain);
    EXPECT_EQ(b->onClick.ListenerCount(), 5);
    world.Destroy(other);
    // The step lets the destruction take effect. The dead component's listener then drops out of
    // the count, and the other four still run in the order they were added.
    Step();
    EXPECT_EQ(b->onClick.ListenerCount(), 4);
    Click(Px({400, 300}));
    EXPECT_EQ(h->calls, (std::vector<std::string>{"plain", "level 3", "scale 0.5", "gift Like"}));
}

// Takes a popup's group through three states: invisible but covering, invisible and letting hits
// through, and fully shown. Alpha, interactable and blocksRaycasts are independent, so fading a
// popup out does not by itself free what lies behind it.
TEST_F(UiInput, HiddenNonInteractableGroupDrawsNothingAndBlocksClicks) {
    GameObject* canvas = MakeCanvas();
    int behind = 0, inside = 0;
    MakeButton(canvas, "Behind", {400, 300}, {200, 100}, &behind);
    GameObject* popup = world.CreateObject("Popup", canvas);
    auto* group = popup->AddComponent<CanvasGroup>();
    MakeButton(popup, "Inside", {400, 300}, {200, 100}, &inside);
    group->SetAlpha(0);
    group->interactable = false;
    Step();
    EXPECT_EQ(QuadsAt(Px({400, 300})), 1);  // only the button behind is drawn
    Click(Px({400, 300}));
    EXPECT_EQ(inside, 0);
    EXPECT_EQ(behind, 0);  // the invisible popup still covers it

    // Interactable is still false here, so the popup's button stays dead while the one behind gets
    // the click.
    group->blocksRaycasts = false;  // now hits fall through
    Click(Px({400, 300}));
    EXPECT_EQ(inside, 0);
    EXPECT_EQ(behind, 1);

    group->SetAlpha(1);
    group->interactable = true;
    group->blocksRaycasts = true;
    Step();
    // Both buttons are drawn now, and the popup, the later sibling, takes the click.
    EXPECT_EQ(QuadsAt(Px({400, 300})), 2);
    Click(Px({400, 300}));
    EXPECT_EQ(inside, 1);
}

TEST_F(UiInput, GroupAlphaMultipliesAndClamps) {
    GameObject* canvas = MakeCanvas();
    GameObject* outer = world.CreateObject("Outer", canvas);
    outer->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    GameObject* inner = world.CreateObject("Inner", outer);
    auto* g = inner->AddComponent<CanvasGroup>();
    g->SetAlpha(3);
    EXPECT_EQ(g->Alpha(), 1);
    g->SetAlpha(0.5f);
    Image* img = MakeButton(inner, "B", {400, 300}, {100, 100})->gameObject().GetComponent<Image>();
    img->SetColor({1, 1, 1, 0.8f});
    Step();
    ASSERT_EQ(ui->DrawList().quads.size(), 1u);
    EXPECT_NEAR(ui->DrawList().quads[0].color.w, 0.8f * 0.25f, 1e-5);
}

TEST_F(UiInput, InactiveOrZeroScaledElementsAreNeitherDrawnNorHit) {
    GameObject* canvas = MakeCanvas();
    int clicks = 0;
    Button* b = MakeButton(canvas, "B", {400, 300}, {200, 100}, &clicks);
    b->gameObject().SetActive(false);
    Click(Px({400, 300}));
    EXPECT_EQ(QuadsAt(Px({400, 300})), 0);
    b->gameObject().SetActive(true);
    // The object stays active, but at zero scale its rect has no area to draw or hit.
    b->transform().SetLocalScale(Vec3(0));  // a popup about to scale in
    Click(Px({400, 300}));
    EXPECT_EQ(QuadsAt(Px({400, 300})), 0);
    // The count is checked after both clicks, so it covers the inactive and the zero-scaled case
    // together.
    EXPECT_EQ(clicks, 0);
    b->transform().SetLocalScale(Vec3(1));
    Click(Px({400, 300}));
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiInput, DragAreaGetsPressDragAndRelease) {
    GameObject* canvas = MakeCanvas();
    GameObject* area = world.CreateObject("DragArea", canvas);
    area->AddComponent<RectTransform>()->Fill();
    // A fully transparent image still takes hits, so the area catches drags without showing.
    area->AddComponent<Image>()->SetColor(Vec4(0));
    auto* cb = area->AddComponent<PointerCallbacks>();
    std::vector<std::string> events;
    Vec2 dragged(0);
    cb->onDown = [&](const PointerEvent&) { events.push_back("down"); };
    // Summing the deltas shows that no movement is lost or counted twice: (30, -10) + (20, -10) =
    // (50, -20). These are window points, used without Px.
    cb->onDrag = [&](const PointerEvent& e) { dragged += e.delta; };
    cb->onUp = [&](const PointerEvent&) { events.push_back("up"); };
    cb->onClick = [&](const PointerEvent&) { events.push_back("click"); };
    Press({100, 100});
    world.input.QueuePointerMove({130, 90});
    Step();
    world.input.QueuePointerMove({150, 80});
    Step();
    Release({150, 80});
    // The pointer moved but was released over the same element, so a click still follows, after
    // the up event.
    EXPECT_EQ(events, (std::vector<std::string>{"down", "up", "click"}));
    EXPECT_EQ(dragged, Vec2(50, -20));
}

TEST_F(UiInput, TouchesPressTwoButtonsAtOnce) {
    GameObject* canvas = MakeCanvas();
    int gasClicks = 0;
    Button* gas = MakeButton(canvas, "Gas", {1100, 100}, {150, 150}, &gasClicks);
    Button* brake = MakeButton(canvas, "Brake", {180, 100}, {150, 150});
    // Each finger is followed by its id. Lifting touch 2 must let go of the brake and leave the
    // gas, held by touch 1, alone.
    world.input.QueueTouch(1, Px({1100, 100}), TouchPhase::Began);
    world.input.QueueTouch(2, Px({180, 100}), TouchPhase::Began);
    Step();
    EXPECT_TRUE(gas->IsHeld());
    EXPECT_TRUE(brake->IsHeld());
    world.input.QueueTouch(2, Px({180, 100}), TouchPhase::Ended);
    Step();
    EXPECT_TRUE(gas->IsHeld());
    EXPECT_FALSE(brake->IsHeld());
    world.input.QueueTouch(1, Px({1100, 100}), TouchPhase::Ended);
    Step();
    EXPECT_FALSE(gas->IsHeld());
    EXPECT_EQ(gasClicks, 1);
    // A tap that begins and ends within one frame still clicks.
    world.input.QueueTouch(3, Px({1100, 100}), TouchPhase::Began);
    world.input.QueueTouch(3, Px({1100, 100}), TouchPhase::Ended);
    // Both phases wait in the queue for the same step, so they have to be handled one after the
    // other; looking at the final state alone would miss the tap.
    Step();
    EXPECT_EQ(gasClicks, 2);
}

TEST_F(UiInput, PressedTintShowsOnTheTargetGraphic) {
    GameObject* canvas = MakeCanvas();
    Button* b = MakeButton(canvas, "B", {400, 300}, {200, 100});
    Press(Px({400, 300}));
    // Press steps the world itself, so the tint is already in the draw list. A plain field change
    // such as interactable below needs its own Step to show.
    ASSERT_EQ(ui->DrawList().quads.size(), 1u);
    EXPECT_NEAR(ui->DrawList().quads[0].color.x, b->colors.pressed.x, 1e-5);
    Release(Px({400, 300}));
    b->interactable = false;
    Step();
    EXPECT_NEAR(ui->DrawList().quads[0].color.w, b->colors.disabled.w, 1e-5);
}

TEST_F(UiInput, ArrowKeysMoveFocusAndReturnPresses) {
    ui->SetKeyboardNavigation(true);
    GameObject* canvas = MakeCanvas();
    std::vector<std::string> pressed;
    // The explicit first pair fixes the list's element type; the bare braces after it convert to
    // that type.
    for (auto [name, x] : {std::pair{"One", 200.0f}, {"Two", 500.0f}, {"Three", 800.0f}}) {
        Button* b = MakeButton(canvas, name, {x, 300}, {150, 80});
        // The listener keeps its own copy of the name, since the loop's variables are gone by the
        // time it runs.
        b->onClick.AddListener([&pressed, n = std::string(name)] { pressed.push_back(n); });
    }
    world.input.QueueKeyTap(Key::Right);  // nothing focused yet: the first button
    Step();
    ASSERT_NE(ui->Focused(), nullptr);
    EXPECT_EQ(ui->Focused()->Name(), "One");
    // One step per tap, so focus moves a button at a time: One, Two, Three. Return presses Three,
    // Left goes back to Two, and the second Return presses that.
    world.input.QueueKeyTap(Key::Right);
    Step();
    world.input.QueueKeyTap(Key::Right);
    Step();
    world.input.QueueKeyTap(Key::Return);
    Step();
    world.input.QueueKeyTap(Key::Left);
    Step();
    world.input.QueueKeyTap(Key::Return);
    Step();
    EXPECT_EQ(pressed, (std::vector<std::string>{"Three", "Two"}));
    // Pressing by keyboard selects the button just as a pointer click does.
    EXPECT_EQ(ui->CurrentSelected()->Name(), "Two");
}

TEST_F(UiInput, MouseHoverHighlightsAndLeavingRestores) {
    GameObject* canvas = MakeCanvas();
    Button* b = MakeButton(canvas, "B", {400, 300}, {200, 100});
    world.input.QueuePointerMove(Px({400, 300}));
    Step();
    EXPECT_TRUE(b->IsHighlighted());
    // at() throws on an empty list, so a missing quad fails the test instead of reading past the
    // end.
    EXPECT_NEAR(ui->DrawList().quads.at(0).color.x, b->colors.highlighted.x, 1e-5);
    world.input.QueuePointerMove(Px({900, 600}));
    Step();
    EXPECT_FALSE(b->IsHighlighted());
    EXPECT_NEAR(ui->DrawList().quads.at(0).color.x, b->colors.normal.x, 1e-5);
}

// Press() from code needs neither a pointer nor a step, but follows the same rules as a click: a
// disabled button ignores it, and an enabled one becomes the selected element.
TEST_F(UiInput, PressFromCodeHonoursInteractableAndSelects) {
    GameObject* canvas = MakeCanvas();
    int clicks = 0;
    Button* b = MakeButton(canvas, "B", {400, 300}, {200, 100}, &clicks);
    b->interactable = false;
    b->Press();
    EXPECT_EQ(clicks, 0);
    b->interactable = true;
    b->Press();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(ui->CurrentSelected(), &b->gameObject());
}

TEST_F(UiInput, ClickHandlerMayDestroyOrRewireItsOwnButton) {
    GameObject* canvas = MakeCanvas();
    int second = 0;
    Button* close = MakeButton(canvas, "Close", {400, 300}, {200, 100});
    // The first handler clears the list it is being called from and destroys its button. The
    // second must still run, so raising the event cannot depend on the live list or on the button
    // staying as it was.
    close->onClick.AddListener([&] {
        close->onClick.RemoveAllListeners();  // rewired while raised: this round still finishes safely
        world.Destroy(&close->gameObject());
    });
    close->onClick.AddListener([&] { ++second; });
    Click(Px({400, 300}));
    // Gives the destruction a frame to finish before the lookups below expect the button to be
    // gone.
    Step();
    EXPECT_EQ(second, 1);
    EXPECT_EQ(world.Find("Close"), nullptr);
    EXPECT_EQ(ui->Raycast(Px({400, 300})), nullptr);
    Click(Px({400, 300}));  // nothing left to press
}

}  // namespace
}  // namespace engine::ui::testing
