#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/FontCache.h"
#include "engine/ui/Text.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

// Canvas units of one node to window pixels: window = origin + (scale.x · u.x, −scale.y · u.y), with u
// measured from the node's bottom-left corner, y up.
struct UiSystem::Map {
    // With origin (100, 700) and scale 2, the node's point (10, 20) lands on window pixel (120,
    // 660).
    Vec2 origin{0};
    // Negative on an axis that a Transform mirrors.
    Vec2 scale{1};
};

namespace {

enum Kind { kDown, kUp, kClick, kEnter, kExit, kDrag };

// A negative width means "no clip", so the other rect is returned unchanged. Rects that don't
// overlap must give width 0 and not a negative one, or their content would become unclipped: x 0
// to 10 against x 20 to 30 gives max(0, 10 - 20) = 0.
render::UiRect Intersect(const render::UiRect& a, const render::UiRect& b) {
    if (a.width < 0) return b;
    if (b.width < 0) return a;
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// The right and bottom edges are excluded, so two rects sharing an edge never both claim a point
// on it.
bool Inside(const render::UiRect& r, Vec2 p) {
    return p.x >= r.x && p.y >= r.y && p.x < r.x + r.width && p.y < r.y + r.height;
}

// Being hit and handling the event are separate: a plain image can catch the pointer, and
// HandlerObject then looks for the handler among its parents.
bool CatchesHits(const GameObject& o) {
    for (const auto& c : o.Components())
        if (auto* g = ComponentCast<Graphic>(c.get()); g && g->Enabled() && g->raycastTarget) return true;
    return false;
}

bool HasHandler(const GameObject& o) {
    for (const auto& c : o.Components())
        if (c->Enabled() && ComponentCast<PointerHandler>(c.get())) return true;
    return false;
}

Vec2 Center(const render::UiRect& r) { return {r.x + r.width * 0.5f, r.y + r.height * 0.5f}; }

}  // namespace

UiSystem::UiSystem(World& world) : world_(world) {}
UiSystem::~UiSystem() = default;

void UiSystem::SetScreenSize(int width, int height) {
    // At least one pixel per side, which keeps a zero-sized window out of the layout arithmetic.
    const Vec2 screen(std::max(1, width), std::max(1, height));
    if (screen == screen_) return;
    screen_ = screen;
    layoutStale_ = drawListStale_ = true;
}

void UiSystem::BeginFrame() {
    // Marked before input is handled, so that hit tests use the current positions and not those of
    // the last frame.
    layoutStale_ = drawListStale_ = true;
    // Without a pointer, a touch or one still tracked, there is nothing to hit-test.
    const Input& in = world_.input;
    if (in.PointerPresent() || !in.Touches().empty() || !pointers_.empty()) ProcessPointers();
    if (keyboardNavigation_) Navigate();
}

void UiSystem::LateFrame() {
    toast_.Update(world_.time.UnscaledDeltaTime());
    // The game may have moved, shown or hidden elements since BeginFrame, so the layout used for
    // its hit tests can't be reused for drawing.
    layoutStale_ = drawListStale_ = true;
    FontCache::Instance().EndFrame();
}

const render::UiDrawList& UiSystem::DrawList() {
    if (drawListStale_) {
        EnsureLayout();
        // Cleared before building, so a change that marks the list stale during the build isn't
        // lost but causes another build on the next call.
        drawListStale_ = false;
        BuildDrawList();
    }
    return drawList_;
}

void UiSystem::Rebuild() {
    layoutStale_ = drawListStale_ = true;
    DrawList();
}

void UiSystem::EnsureLayout() {
    if (!layoutStale_) return;
    layoutStale_ = false;
    Layout();
}

void UiSystem::BeforeSceneUnload() {
    // Nodes and canvases hold raw pointers into the scene, so they are dropped here, and
    // canvasesStale_ makes the next Layout search the world again. The toast is left alone, so its
    // messages outlive the scene.
    nodes_.clear();
    canvases_.clear();
    shownCanvases_.clear();
    canvasesStale_ = layoutStale_ = drawListStale_ = true;
    pointers_.clear();
    selected_ = nullptr;
    focused_ = nullptr;
}

// --- layout ----------------------------------------------------------------------------------------

void UiSystem::Layout() {
    nodes_.clear();
    canvases_.clear();
    // The world is searched only when the set of canvases is stale. Otherwise the kept references
    // are reused, and each is checked again below for being destroyed or disabled.
    if (canvasesStale_) {
        canvasesStale_ = false;
        shownCanvases_.clear();
        for (Canvas* c : world_.FindObjectsOfType<Canvas>()) shownCanvases_.emplace_back(c);
    }
    for (const Ref<Canvas>& ref : shownCanvases_) {
        Canvas* c = ref.Get();
        if (!c || !c->Enabled()) continue;
        const Transform* parent = c->transform().Parent();
        if (parent && parent->gameObject().GetComponentInParent<Canvas>()) continue;  // nested: laid out by its root
        canvases_.push_back(c);
    }
    // Lower orders come first and are therefore drawn underneath. A stable sort keeps canvases of
    // equal order in the order they were found, so they don't swap places between frames.
    std::stable_sort(canvases_.begin(), canvases_.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    const render::UiRect safe = SafeArea();
    const Vec2 safeSize{safe.width, safe.height};
    for (Canvas* c : canvases_) {
        const float s = c->ComputeScale(safeSize);
        c->lastScale_ = s;
        // The origin is the safe area's bottom-left corner in window pixels. A 1280 × 720 screen
        // with a top inset of 40 has a safe area starting at y 40 and 680 high, so the origin is
        // (0, 720).
        Map m{Vec2(safe.x, safe.y + safe.height), Vec2(s)};
        GameObject& root = c->gameObject();
        if (auto* rt = root.GetComponent<RectTransform>()) {
            rt->size_ = safeSize / s;
            rt->parentSize_ = rt->size_;
            rt->windowRect_ = safe;
        }
        float alpha = 1;
        bool blocks = true;
        if (auto* g = root.GetComponent<CanvasGroup>(); g && g->Enabled()) {
            alpha = g->Alpha();
            blocks = g->blocksRaycasts;
        }
        // The raw pointer is for quick access and the Ref beside it tells whether the object still
        // exists. Width -1 in the clip means unclipped.
        nodes_.push_back({&root, Ref<GameObject>(&root), safe, {0, 0, -1, -1}, Vec2(s), s, alpha, blocks});
        for (Transform* child : root.transform.Children())
            if (child->gameObject().ActiveInHierarchy())
                LayoutNode(child->gameObject(), m, safeSize / s, s, alpha, blocks, {0, 0, -1, -1});
    }
}

void UiSystem::LayoutNode(GameObject& o, const Map& pm, Vec2 parentSize, float canvasScale, float alpha, bool blocks,
                          render::UiRect clip) {
    RectTransform* rt = o.GetComponent<RectTransform>();
    const Vec2 aMin = rt ? rt->anchorMin : Vec2(0), aMax = rt ? rt->anchorMax : Vec2(1);
    const Vec2 pivot = rt ? rt->pivot : Vec2(0.5f);
    const Vec2 span = (aMax - aMin) * parentSize;
    Vec2 size = span + (rt ? rt->sizeDelta + rt->growWithText * std::max(0.0f, Text::SizeScale() - 1) : Vec2(0));
    const Vec3& lp = o.transform.LocalPosition();
    const Vec2 pivotPos = aMin * parentSize + span * pivot + (rt ? rt->anchoredPosition : Vec2(0)) + Vec2(lp.x, lp.y);
    const Vec2 k(o.transform.LocalScale().x, o.transform.LocalScale().y);

    Map m;
    m.scale = pm.scale * k;
    m.origin = pm.origin + Vec2(pm.scale.x * (pivotPos.x - k.x * pivot.x * size.x),
                                -pm.scale.y * (pivotPos.y - k.y * pivot.y * size.y));
    const float x0 = m.origin.x, x1 = m.origin.x + m.scale.x * size.x;
    const float yb = m.origin.y, yt = m.origin.y - m.scale.y * size.y;
    render::UiRect rect{std::min(x0, x1), std::min(yb, yt), std::abs(x1 - x0), std::abs(yb - yt)};
    if (rt && rt->coversWindow) {
        rect = {0, 0, screen_.x, screen_.y};
        m = {Vec2(0, screen_.y), Vec2(canvasScale)};
        size = screen_ / canvasScale;
    }
    if (rt) {
        rt->size_ = size;
        rt->parentSize_ = parentSize;
        rt->windowRect_ = rect;
    }
    if (auto* g = o.GetComponent<CanvasGroup>(); g && g->Enabled()) {
        alpha = (g->ignoreParentGroups ? 1.0f : alpha) * g->Alpha();
        blocks = blocks && g->blocksRaycasts;
    }
    nodes_.push_back({&o, Ref<GameObject>(&o), rect, clip, Vec2(std::abs(m.scale.x), std::abs(m.scale.y)), canvasScale,
                      alpha, blocks});
    if (auto* mask = o.GetComponent<RectMask>(); mask && mask->Enabled()) clip = Intersect(clip, rect);
    for (Transform* child : o.transform.Children())
        if (child->gameObject().ActiveInHierarchy())
            LayoutNode(child->gameObject(), m, size, canvasScale, alpha, blocks, clip);
}

// --- drawing ---------------------------------------------------------------------------------------

void UiSystem::BuildDrawList() {
    drawList_.Clear();
    kept_.clear();
    DrawContext ctx(drawList_, kept_);
    for (const Node& n : nodes_) {
        if (!n.alive.IsValid()) continue;
        // The tint is applied before the graphics are populated, so it shows in this same list. It
        // also runs for buttons whose alpha is 0.
        if (auto* b = n.object->GetComponent<Button>(); b && b->Enabled()) {
            b->focused_ = focused_.Get() == n.object;
            b->ApplyTint();
        }
        // Only drawing stops at alpha 0; Raycast doesn't look at alpha, so hits are controlled by
        // blocksRaycasts alone.
        if (n.alpha <= 0) continue;
        ctx.rect = n.rect;
        ctx.clip = n.clip;
        ctx.pixelsPerUnit = n.pixelsPerUnit;
        ctx.canvasScale = n.canvasScale;
        ctx.alpha = n.alpha;
        for (const auto& c : n.object->Components())
            if (auto* g = ComponentCast<Graphic>(c.get()); g && g->Enabled()) g->Populate(ctx);
    }
    // Toasts sit over every canvas, sized as on a 1280 × 720 reference screen.
    toast_.Draw(ctx, screen_, screen_.y / 720.0f);
}

// --- pointer input ---------------------------------------------------------------------------------

GameObject* UiSystem::Raycast(Vec2 p) {
    EnsureLayout();
    // A small button's grown target (SetMinimumTouchSize) counts only above what is hit exactly, and
    // never over another button's own rect.
    GameObject* grown = nullptr;
    // From topmost to bottommost; the first rect that really contains the point ends the search.
    for (auto it = nodes_.rbegin(); it != nodes_.rend(); ++it) {
        if (!it->blocks || !it->alive.IsValid() || !CatchesHits(*it->object)) continue;
        // This also limits grown targets, so a button scrolled out of its mask can't be touched
        // beyond the mask's edge.
        if (it->clip.width >= 0 && !Inside(it->clip, p)) continue;
        if (Inside(it->rect, p)) {
            if (!grown) return it->object;
            // The handler is looked up through the parents, so the icon or caption of a button
            // counts as that button. A panel without a button behind it loses to the grown target.
            const GameObject* handler = HandlerObject(it->object);
            return handler && handler->GetComponent<Button>() ? it->object : grown;
        }
        if (!grown && minTouchSize_ > 0 && InsideTouchTarget(*it, p)) grown = it->object;
    }
    return grown;
}

bool UiSystem::IsPointerOverUi(int pointerId) {
    // A negative id asks about the mouse. The id of a touch that is no longer reported gives
    // false.
    if (pointerId < 0) return Raycast(world_.input.PointerPosition()) != nullptr;
    for (const Touch& t : world_.input.Touches())
        if (t.id == pointerId) return Raycast(t.position) != nullptr;
    return false;
}

// The nearest object, starting with the hit itself, that has an enabled handler; null when there
// is none or nothing was hit.
GameObject* UiSystem::HandlerObject(GameObject* hit) const {
    for (Transform* t = hit ? &hit->transform : nullptr; t; t = t->Parent())
        if (HasHandler(t->gameObject())) return &t->gameObject();
    return nullptr;
}

void UiSystem::Dispatch(GameObject* target, int kind, const PointerEvent& event) {
    if (!target) return;
    PointerEvent e = event;
    e.target = target;
    // Handlers may destroy or deactivate things: take references first and check each before calling.
    std::vector<Ref<Component>> handlers;
    for (const auto& c : target->Components())
        if (ComponentCast<PointerHandler>(c.get())) handlers.emplace_back(c.get());
    for (const Ref<Component>& ref : handlers) {
        Component* c = ref.Get();
        // Checked just before each call, because an earlier handler on the same object may have
        // disabled or destroyed this one.
        if (!c || !c->Enabled() || !c->gameObject().ActiveInHierarchy()) continue;
        auto* h = ComponentCast<PointerHandler>(c);
        switch (kind) {
            case kDown: h->OnPointerDown(e); break;
            case kUp: h->OnPointerUp(e); break;
            case kClick: h->OnPointerClick(e); break;
            case kEnter: h->OnPointerEnter(e); break;
            case kExit: h->OnPointerExit(e); break;
            case kDrag: h->OnDrag(e); break;
        }
    }
}

void UiSystem::ProcessPointers() {
    EnsureLayout();
    const Input& in = world_.input;
    // Pointers that nobody marks as seen below are released and erased at the end. This is also
    // how the mouse loses its hover when a finger goes down.
    for (Pointer& p : pointers_) p.seen = false;
    auto pointerFor = [this](int id) -> Pointer& {
        for (Pointer& p : pointers_)
            if (p.id == id) return p;
        Pointer fresh;
        fresh.id = id;
        fresh.position = Vec2(-1e9f);  // no movement on its first event
        pointers_.push_back(fresh);
        return pointers_.back();
    };
    // A phone reports each finger as a touch and again as a mouse; while fingers are down the mouse is ignored.
    if (in.Touches().empty()) {
        Pointer& mouse = pointerFor(-1);
        mouse.seen = true;
        HandlePointer(mouse, in.PointerPosition(), in.PointerDown(), in.PointerUp(), true);
    }
    for (const Touch& t : in.Touches()) {
        Pointer& p = pointerFor(t.id);
        p.seen = true;
        // A quick tap can begin and end between two frames and arrive only as Ended. Treating it
        // as a press too makes it give down, up and click in one call.
        const bool began = t.phase == TouchPhase::Began || (!p.down && t.phase == TouchPhase::Ended);
        HandlePointer(p, t.position, began, t.phase == TouchPhase::Ended, t.phase != TouchPhase::Ended);
    }
    // A pointer that vanished (touch lost, focus lost) releases without a click.
    for (Pointer& p : pointers_) {
        if (p.seen) continue;
        PointerEvent e{p.id, p.position, Vec2(0), p.pressPosition, nullptr};
        if (p.down) Dispatch(p.pressed.Get(), kUp, e);
        if (p.hovered) Dispatch(p.hovered.Get(), kExit, e);
        p.down = false;
        p.pressed = nullptr;
        p.hovered = nullptr;
    }
    std::erase_if(pointers_, [](const Pointer& p) { return !p.seen; });
}

// Runs in a fixed order: hover, then press or drag, then release and click. Press and release in
// the same frame therefore still make a complete click.
void UiSystem::HandlePointer(Pointer& p, Vec2 pos, bool pressedNow, bool releasedNow, bool present) {
    // Recognises the far-off position given to a fresh pointer, whose first event must report no
    // movement.
    const Vec2 delta = p.position.x < -1e8f ? Vec2(0) : pos - p.position;
    p.position = pos;
    GameObject* handler = HandlerObject(Raycast(pos));
    PointerEvent e{p.id, pos, delta, p.pressPosition, nullptr};

    // Touches hover only while they are on the glass.
    GameObject* hoverNow = (p.id < 0 || present || pressedNow) ? handler : nullptr;
    if (hoverNow != p.hovered.Get()) {
        Dispatch(p.hovered.Get(), kExit, e);
        p.hovered = hoverNow;
        Dispatch(hoverNow, kEnter, e);
    }
    if (pressedNow && !p.down) {
        p.down = true;
        p.pressPosition = pos;
        e.pressPosition = pos;
        p.pressed = handler;
        Button* b = handler ? handler->GetComponent<Button>() : nullptr;
        // Pressing empty space, or a button that isn't interactable, clears the selection.
        selected_ = (b && b->IsInteractable()) ? handler : nullptr;
        Dispatch(handler, kDown, e);
    } else if (p.down && (delta.x != 0 || delta.y != 0)) {
        // Drags go to the object that was pressed, even after the pointer has left it.
        Dispatch(p.pressed.Get(), kDrag, e);
    }
    if (releasedNow && p.down) {
        // The press is closed before any handler runs. A click needs the pointer to be over the
        // pressed handler again at release: sliding off cancels it, sliding off and back doesn't.
        GameObject* pressed = p.pressed.Get();
        p.down = false;
        p.pressed = nullptr;
        Dispatch(pressed, kUp, e);
        // The up handler may have hidden things: look again before deciding on the click.
        if (pressed && HandlerObject(Raycast(pos)) == pressed) Dispatch(pressed, kClick, e);
        // A lifted finger hovers over nothing, while the mouse stays where it is.
        if (p.id >= 0 && p.hovered) {
            Dispatch(p.hovered.Get(), kExit, e);
            p.hovered = nullptr;
        }
    }
}

// --- keyboard focus --------------------------------------------------------------------------------

std::vector<Button*> UiSystem::NavigableButtons() {
    EnsureLayout();
    std::vector<Button*> out;
    for (const Node& n : nodes_) {
        // Focus must not land on something the player can't see or press.
        if (!n.alive.IsValid() || n.alpha <= 0 || !n.blocks || n.rect.width <= 0 || n.rect.height <= 0) continue;
        if (auto* b = n.object->GetComponent<Button>(); b && b->Enabled() && b->IsInteractable()) out.push_back(b);
    }
    return out;
}

void UiSystem::Navigate() {
    const Input& in = world_.input;
    // Directions are in window pixels with y down, so Up is -1.
    Vec2 dir(0);
    if (in.GetKeyDown(Key::Left)) dir = {-1, 0};
    else if (in.GetKeyDown(Key::Right)) dir = {1, 0};
    else if (in.GetKeyDown(Key::Up)) dir = {0, -1};
    else if (in.GetKeyDown(Key::Down)) dir = {0, 1};
    const std::vector<Button*> buttons = NavigableButtons();
    auto rectOf = [this](const GameObject* o) {
        for (const Node& n : nodes_)
            if (n.object == o) return n.rect;
        return render::UiRect{};
    };
    GameObject* focused = focused_.Get();
    const bool focusValid =
        focused && std::any_of(buttons.begin(), buttons.end(), [&](Button* b) { return &b->gameObject() == focused; });
    // Focus is dropped once its button is hidden, disabled or destroyed. The next arrow key then
    // starts from the first button in layout order.
    if (!focusValid) focused_ = focused = nullptr;

    if (dir != Vec2(0)) {
        if (!focused) {
            if (!buttons.empty()) focused_ = &buttons.front()->gameObject();
        } else {
            const Vec2 from = Center(rectOf(focused));
            Button* best = nullptr;
            float bestScore = 1e30f;
            for (Button* b : buttons) {
                if (&b->gameObject() == focused) continue;
                const Vec2 d = Center(rectOf(&b->gameObject())) - from;
                const float along = d.x * dir.x + d.y * dir.y;
                // Skips buttons behind the focused one or level with it, so Right never moves
                // straight up or down.
                if (along <= 0.5f) continue;
                const float across = std::abs(d.x * dir.y - d.y * dir.x);
                // Sideways distance costs double. Going right, a button at offset (100, 0) scores
                // 100 and one at (60, 30) scores 60 + 2 × 30 = 120, so the aligned one wins though
                // it is farther. With no candidate at all the focus stays put.
                const float score = along + 2 * across;
                if (score < bestScore) bestScore = score, best = b;
            }
            if (best) focused_ = &best->gameObject();
        }
    }
    // Handled after the arrows, so Return in the same frame presses the newly focused button.
    if (in.GetKeyDown(Key::Return) && focused_) {
        if (auto* b = focused_->GetComponent<Button>()) b->Press();
    }
}

size_t UiSystem::DropUnusedTextures() { return FontCache::Instance().DropUnused(); }

void UiSystem::SetSafeInsets(Insets insets) {
    insets_ = {std::max(insets.left, 0.0f), std::max(insets.top, 0.0f), std::max(insets.right, 0.0f),
               std::max(insets.bottom, 0.0f)};
    layoutStale_ = drawListStale_ = true;
}

render::UiRect UiSystem::SafeArea() const {
    // Insets that leave nothing are ignored rather than collapsing the UI to a point.
    const float w = screen_.x - insets_.left - insets_.right, h = screen_.y - insets_.top - insets_.bottom;
    // Falls back to the whole screen when less than one pixel remains on either axis.
    if (w < 1 || h < 1) return {0, 0, screen_.x, screen_.y};
    return {insets_.left, insets_.top, w, h};
}

void UiSystem::SetMinimumTouchSize(float pixels) {
    // Zero or less turns grown targets off.
    minTouchSize_ = std::max(pixels, 0.0f);
    layoutStale_ = true;
}

// A button smaller than a finger is hit over a finger's size around its centre; its neighbours above
// it still win where the grown areas meet.
bool UiSystem::InsideTouchTarget(const Node& node, Vec2 p) const {
    const render::UiRect& r = node.rect;
    if ((r.width >= minTouchSize_ && r.height >= minTouchSize_) || !node.object->GetComponent<Button>()) return false;
    // Only the short side grows. With a minimum of 48, a 100 × 30 button at (10, 20) is hit over
    // 100 × 48 from y = 20 + (30 - 48) / 2 = 11.
    const float w = std::max(r.width, minTouchSize_), h = std::max(r.height, minTouchSize_);
    return Inside({r.x + (r.width - w) / 2, r.y + (r.height - h) / 2, w, h}, p);
}

}  // namespace engine::ui
