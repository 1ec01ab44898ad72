#pragma once
// How a mesh surface looks: colour, optional texture with offset and scale (scrolled by the game),
// lit or unlit, opaque or blended. Renderers sort draws by material, so share one between pieces that
// look alike.
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine::render {

struct Material {
    std::string name;
    Vec4 color{1, 1, 1, 1};  // multiplied with the texture and the vertex colours
    TexturePtr texture;      // empty: plain colour
    Vec2 mainTextureOffset{0, 0};
    Vec2 mainTextureScale{1, 1};
    bool unlit = false;        // ignores lights and shadows; fog still applies
    bool transparent = false;  // blended after the opaque pass, back to front, no depth writes
    float specular = 0.25f;    // strength of the sun's highlight (0: matte)
    float shininess = 24.0f;
    Vec3 emission{0, 0, 0};  // added after lighting (lamps, glowing stars)

    static std::shared_ptr<Material> Make(const Vec4& color, TexturePtr texture = nullptr) {
        auto m = std::make_shared<Material>();
        m->color = color;
        m->texture = std::move(texture);
        return m;
    }
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace engine::render
