#pragma once
// A sprite (or a plain colour when it has none) drawn into the element's rect: stretched, nine-sliced
// so rounded corners stay crisp, or filled part way for bars and radial timers.
#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace engine::ui {

class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod {
        Horizontal,        // cut from the fill origin: 0 left, 1 right
        Vertical,          // 0 bottom, 1 top
        Radial360,         // a sweep from the top, clockwise unless `fillClockwise` is false
        HorizontalSliced,  // a sliced bar whose width follows the amount, keeping its rounded ends
    };

    const SpritePtr& GetSprite() const { return sprite_; }
    void SetSprite(SpritePtr sprite) { sprite_ = std::move(sprite); }
    bool HasSprite() const { return sprite_ != nullptr; }

    Type type = Type::Simple;
    bool preserveAspect = false;  // Simple: fit the sprite inside the rect, centred
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    bool fillClockwise = true;

    float FillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);  // clamped to 0..1

    void Populate(DrawContext& ctx) override;

private:
    void DrawSimple(DrawContext& ctx, const render::UiRect& r, const Vec4& color);
    void DrawSliced(DrawContext& ctx, const render::UiRect& r, const Vec4& color);
    void DrawRadial(DrawContext& ctx, const render::UiRect& r, const Vec4& color);

    SpritePtr sprite_;
    float fillAmount_ = 1;
    // The masked copy a radial fill draws, remade when the amount or the sprite changes.
    render::TexturePtr radialTexture_;
    const Sprite* radialSprite_ = nullptr;
    int radialKey_ = -1;
};

}  // namespace engine::ui
