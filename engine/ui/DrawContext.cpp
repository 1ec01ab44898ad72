/*
 * Drops quads that would show nothing and appends the rest to the shared draw list.
 */
#include "engine/ui/DrawContext.h"

namespace engine::ui {

void DrawContext::AddQuad(const render::TexturePtr& texture, const render::UiRect& r, const render::UiRect& uv,
                          const Vec4& color) {
    if (color.w <= 0.0f || r.width <= 0.0f || r.height <= 0.0f) return;
    // A negative clip width means no clip.
    if (clip.width >= 0 && (r.x >= clip.x + clip.width || r.y >= clip.y + clip.height || r.x + r.width <= clip.x ||
                            r.y + r.height <= clip.y))
        return;
    render::UiQuad q;
    q.texture = texture.get();
    q.rect = r;
    q.uv = uv;
    q.color = color;
    q.clip = clip;
    list_.quads.push_back(q);
    // The quad holds a raw pointer, so the list keeps one owning reference per texture.
    if (texture && kept_.insert(texture.get()).second) list_.keepAlive.push_back(texture);
}

}  // namespace engine::ui
