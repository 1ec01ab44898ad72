#pragma once
// A CPU stand-in for the renderer's UI pass: blends the draw list's quads into RGBA8 pixels, so tests
// and developers can see (and check) what a frame of UI looks like without GL.
#include <string>
#include <vector>

#include "engine/render/UiDrawList.h"

namespace engine::ui::testing {

struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    Vec4 At(int x, int y) const;  // 0..1
};

Picture Composite(const render::UiDrawList& list, int width, int height, Vec4 clear = Vec4(0, 0, 0, 1));
bool SavePng(const Picture& picture, const std::string& path);

}  // namespace engine::ui::testing
