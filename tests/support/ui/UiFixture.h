#pragma once
// A world with the UI system, and functions that press things frame by frame.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui::testing {

class UiFixture : public ::testing::Test {
protected:
    World world;
    UiSystem* ui = &world.AddSystem<UiSystem>(world);

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.Step(1.0 / 60.0);
    }
    GameObject* MakeCanvas(int sortOrder = 0, const char* name = "Canvas") {
        GameObject* o = world.CreateObject(name);
        o->AddComponent<Canvas>()->sortOrder = sortOrder;
        return o;
    }
    // A plain-colour image with a button, placed by its centre in canvas units from the bottom-left.
    Button* MakeButton(GameObject* parent, const char* name, Vec2 center, Vec2 size, int* clicks = nullptr) {
        GameObject* o = world.CreateObject(name, parent);
        o->AddComponent<RectTransform>()->Place(Anchor::BottomLeft, center, size);
        o->GetComponent<RectTransform>()->pivot = Vec2(0.5f);
        o->AddComponent<Image>();
        auto* b = o->AddComponent<Button>();
        if (clicks) b->onClick.AddListener([clicks] { ++*clicks; });
        return b;
    }
    // Window pixels of a canvas point at the default 1280 × 720 (scale 1, y flipped).
    static Vec2 Px(Vec2 canvasPoint) { return {canvasPoint.x, 720 - canvasPoint.y}; }

    void Press(Vec2 windowPoint) {
        world.input.QueuePointerMove(windowPoint);
        world.input.QueuePointerButton(true);
        Step();
    }
    void Release(Vec2 windowPoint) {
        world.input.QueuePointerMove(windowPoint);
        world.input.QueuePointerButton(false);
        Step();
    }
    void Click(Vec2 windowPoint) {
        Press(windowPoint);
        Release(windowPoint);
    }
    // Quads whose rect contains the point.
    int QuadsAt(Vec2 windowPoint) const {
        int n = 0;
        for (const auto& q : ui->DrawList().quads)
            if (windowPoint.x >= q.rect.x && windowPoint.y >= q.rect.y && windowPoint.x < q.rect.x + q.rect.width &&
                windowPoint.y < q.rect.y + q.rect.height)
                ++n;
        return n;
    }
};

}  // namespace engine::ui::testing
