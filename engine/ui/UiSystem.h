#pragma once
// The UI's part in the frame. BeginFrame turns the pointer and touches into element events (press,
// release, click, drag, hover) on a layout of every canvas for the current screen size; after
// LateFrame the layout and the draw list follow the frame's final poses.
//
// Layout and draw list are built when something asks for them (pointer events, a hit test, a rect,
// the renderer's DrawList), at most once per phase of the frame: a headless run that nobody draws and
// nobody touches lays nothing out.
//
// Draw order is painter's order: canvases by sort order, then each tree depth-first in child order.
// Hits go to the top-most element that catches them, and from it to the nearest object with handlers.
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/WorldSystem.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/Toast.h"

namespace engine {
class World;
class GameObject;
}  // namespace engine

namespace engine::ui {

class Canvas;
class Graphic;
class Button;
class RectTransform;

class UiSystem : public WorldSystem {
public:
    explicit UiSystem(World& world);
    ~UiSystem() override;

    // Window size in pixels (the renderer reports resizes); default 1280 × 720.
    void SetScreenSize(int width, int height);
    Vec2 ScreenSize() const { return screen_; }
    // Window pixels at each edge that a display cut-out or the system's bars cover: every canvas lays
    // out inside the rest (a canvas's own rect is the safe area), so nothing to read or press sits under them.
    struct Insets {
        float left = 0, top = 0, right = 0, bottom = 0;
    };
    void SetSafeInsets(Insets insets);
    Insets SafeInsets() const { return insets_; }
    // The safe area in window pixels.
    render::UiRect SafeArea() const;

    void BeginFrame() override;
    void LateFrame() override;
    void BeforeSceneUnload() override;

    // The quads of the frame's final poses (built on the first call after the frame).
    const render::UiDrawList& DrawList();
    // Lays out and builds the draw list now (screenshots, tests after changing the scene).
    void Rebuild();
    // Lays out unless this phase of the frame already did.
    void EnsureLayout();
    // A canvas was shown, hidden or destroyed.
    void CanvasesChanged() { canvasesStale_ = true; }

    // The element pressed last (a button at pointer down, or the one the keyboard pressed); null when none.
    GameObject* CurrentSelected() const { return selected_.Get(); }
    void SetSelected(GameObject* object) { selected_ = object; }

    // Buttons smaller than this (window pixels; 48 dp on a phone) are hit over this size around their
    // centre, so a finger that lands a little off still presses them. 0: hits follow the drawn rects.
    void SetMinimumTouchSize(float pixels);
    float MinimumTouchSize() const { return minTouchSize_; }

    // The top-most element under a window point that catches hits (from the last layout); null when none.
    GameObject* Raycast(Vec2 windowPoint);
    // The element whose handlers a press at a window point would reach (a button, not its caption).
    GameObject* HandlerAt(Vec2 windowPoint) { return HandlerObject(Raycast(windowPoint)); }
    // Whether the pointer (-1) or a touch is over an element that catches hits (the game's own drag
    // and camera controls skip such input).
    bool IsPointerOverUi(int pointerId = -1);

    // Arrow keys move a focus between buttons and Return presses it. Off by default, since arrows
    // also steer the car.
    void SetKeyboardNavigation(bool on) { keyboardNavigation_ = on; }
    GameObject* Focused() const { return focused_.Get(); }

    // Low memory: the rendered strings that nothing drew in the last frame are let go; returns how many.
    size_t DropUnusedTextures();

    void ShowToast(std::string message, float seconds = Toast::kDefaultSeconds) {
        toast_.Show(std::move(message), seconds);
    }
    const Toast& GetToast() const { return toast_; }

private:
    struct Node {
        GameObject* object;
        Ref<GameObject> alive;  // the node list can outlive a destroy flush
        render::UiRect rect;
        render::UiRect clip;
        Vec2 pixelsPerUnit;
        float canvasScale;
        float alpha;
        bool blocks;
    };
    struct Pointer {
        int id = -1;
        Vec2 position{0};
        Vec2 pressPosition{0};
        Ref<GameObject> pressed;  // handler object that took the press
        Ref<GameObject> hovered;  // handler object under the pointer
        bool down = false;
        bool seen = false;
    };
    struct Map;

    void Layout();
    void LayoutNode(GameObject& object, const Map& parentMap, Vec2 parentSize, float canvasScale, float alpha,
                    bool blocks, render::UiRect clip);
    void BuildDrawList();
    bool InsideTouchTarget(const Node& node, Vec2 p) const;
    void ProcessPointers();
    void HandlePointer(Pointer& p, Vec2 position, bool pressedNow, bool releasedNow, bool present);
    GameObject* HandlerObject(GameObject* hit) const;
    void Dispatch(GameObject* target, int kind, const struct PointerEvent& e);
    void Navigate();
    std::vector<Button*> NavigableButtons();

    World& world_;
    Vec2 screen_{1280, 720};
    Insets insets_;
    float minTouchSize_ = 0;
    std::vector<Node> nodes_;
    std::vector<Ref<Canvas>> shownCanvases_;  // active and enabled, in creation order
    std::vector<Canvas*> canvases_;           // roots of the last layout, in draw order
    bool canvasesStale_ = true;
    bool layoutStale_ = true;
    bool drawListStale_ = true;
    render::UiDrawList drawList_;
    std::unordered_set<const render::Texture*> kept_;
    std::vector<Pointer> pointers_;
    Ref<GameObject> selected_;
    Ref<GameObject> focused_;
    bool keyboardNavigation_ = false;
    Toast toast_;
};

}  // namespace engine::ui
