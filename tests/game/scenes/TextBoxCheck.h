#pragma once
// The layout tests' check: every text shown lies inside its own box and the window, in whatever
// language and text size are set now.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/i18n/Language.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace testing_support {

// Shown: active, and under no group faded out.
inline bool ShownNow(engine::GameObject& o) {
    if (!o.ActiveInHierarchy()) return false;
    for (engine::Transform* t = &o.transform; t; t = t->Parent())
        if (auto* g = t->gameObject().GetComponent<engine::ui::CanvasGroup>(); g && g->Enabled() && g->Alpha() < 0.05f)
            return false;
    return true;
}

// Lays the screen out and checks every text shown (a pixel or two of outline aside); returns how many
// were looked at. `screen` names the page in the failures.
inline int ExpectTextsInsideTheirBoxes(engine::World& world, engine::ui::UiSystem& ui, const std::string& screen) {
    const std::string where = engine::i18n::Language::Current() + " " +
                              std::to_string(std::lround(engine::ui::Text::SizeScale() * 100)) + "% " + screen;
    SCOPED_TRACE(where);
    ui.Rebuild();
    const engine::Vec2 size = ui.ScreenSize();
    const float slack = 3 * size.y / 720;
    int texts = 0;
    for (engine::ui::Text* t : world.FindObjectsOfType<engine::ui::Text>()) {
        engine::GameObject& o = t->gameObject();
        if (t->GetText().empty() || !ShownNow(o)) continue;
        auto* rt = o.GetComponent<engine::ui::RectTransform>();
        const engine::render::UiRect box = rt ? rt->WindowRect() : engine::render::UiRect{};
        // Parked off the screen until it slides in.
        if (box.x >= size.x || box.y >= size.y || box.x + box.width <= 0 || box.y + box.height <= 0) continue;
        const engine::render::UiRect d = t->DrawnRect();
        if (d.width <= 0) continue;
        ++texts;
        const std::string what = "\"" + t->GetText() + "\" (" + o.Name() + ")";
        EXPECT_GE(d.x, box.x - slack) << what << " runs out of its box on the left";
        EXPECT_LE(d.x + d.width, box.x + box.width + slack) << what << " runs out of its box on the right";
        EXPECT_GE(d.y, box.y - slack) << what << " runs out of its box at the top";
        EXPECT_LE(d.y + d.height, box.y + box.height + slack) << what << " runs out of its box at the bottom";
        EXPECT_TRUE(d.x >= -1 && d.x + d.width <= size.x + 1) << what << " is cut by the window's edge";
    }
    EXPECT_GT(texts, 0) << "no text shown";
    return texts;
}

// The pixel size a named text under a named object was last drawn at; 0 when there is no such text.
inline int DrawnPixelSizeOf(engine::GameObject& root, const std::string& name) {
    if (root.Name() == name)
        if (auto* t = root.GetComponent<engine::ui::Text>()) return t->DrawnPixelSize();
    for (engine::Transform* child : root.transform.Children())
        if (const int px = DrawnPixelSizeOf(child->gameObject(), name)) return px;
    return 0;
}
inline int DrawnPixelSizeOf(engine::World& world, const std::string& under, const std::string& name) {
    engine::GameObject* root = world.FindIncludingInactive(under);
    return root ? DrawnPixelSizeOf(*root, name) : 0;
}

// A text whose box grows with the text size is drawn at nearly the full size asked for, in every
// language: `sizes` holds its pixel size by language and then by text size (100, 125, 150).
inline void ExpectGrownInFull(const std::map<std::string, std::map<int, int>>& sizes, const std::string& name) {
    for (const auto& [language, bySize] : sizes) {
        const int base = bySize.count(100) ? bySize.at(100) : 0;
        ASSERT_GT(base, 0) << name << " in " << language << " was not drawn at 100 %";
        for (const auto& [percent, px] : bySize)
            EXPECT_GE(float(px), float(base) * float(percent) / 100 * 0.93f)
                << name << " in " << language << " at " << percent << " %: " << px << " px, " << base << " px at 100 %";
    }
}

}  // namespace testing_support
