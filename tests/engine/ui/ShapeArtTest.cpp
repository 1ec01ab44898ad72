// The shape-drawn art: antialiased panels with gradients, lips and soft shadows.
#include <cstdlib>
#include <string>

#include "support/ui/Compositor.h"
#include "support/ui/UiFixture.h"
#include "engine/ui/ShapeArt.h"
#include "engine/ui/ShapeRaster.h"

namespace engine::ui::testing {
namespace {

Vec4 PixelOf(const render::Texture& t, int x, int y) {
    const uint8_t* p = &t.Pixels()[(size_t(y) * t.Width() + x) * 4];
    return Vec4(p[0], p[1], p[2], p[3]) / 255.0f;
}

// Art is painted the first time its pixels are needed, and paints the same as drawn at once.
TEST(ShapeRaster, ADeferredTextureIsPaintedOnFirstUseAndMatchesAnEagerOne) {
    auto draw = [](ShapeRaster& ras) {
        ras.Fill([](Vec2 p) { return shape::SdCircle(p, Vec2(16), 12); },
                 [](Vec2 p) { return Vec4(1, p.y / 32, 0, 1); });
    };
    ShapeRaster eager(32, 32);
    draw(eager);
    const render::TexturePtr now = eager.ToTexture(Vec3(1, 0, 0));
    const render::TexturePtr later = ShapeRaster::Deferred(32, 32, Vec3(1, 0, 0), draw);
    EXPECT_FALSE(later->IsPainted());
    EXPECT_EQ(later->Width(), 32);
    EXPECT_EQ(later->Pixels(), now->Pixels());
    EXPECT_TRUE(later->IsPainted());

    SpritePtr panel = ShapeArt::Panel(PanelStyle{});
    EXPECT_FALSE(panel->Texture()->IsPainted()) << "a panel nobody draws is never painted";
    EXPECT_GT(panel->Border().x, 0) << "its slicing is known before it is painted";
}

TEST(ShapeArtPanel, RoundedCornersGradientAndSoftEdges) {
    PanelStyle s;
    s.radius = 20;
    s.top = {1, 0, 0, 1};
    s.bottom = {0, 0, 1, 1};
    s.gloss = 0;
    s.highlight = 0;
    SpritePtr sp = ShapeArt::Panel(s);
    const render::Texture& t = *sp->Texture();
    EXPECT_EQ(PixelOf(t, 0, 0).w, 0);  // outside the rounded corner
    EXPECT_EQ(PixelOf(t, t.Width() / 2, t.Height() / 2).w, 1);
    EXPECT_GT(PixelOf(t, t.Width() / 2, 2).x, 0.9f);               // top is the top colour
    EXPECT_GT(PixelOf(t, t.Width() / 2, t.Height() - 3).z, 0.9f);  // bottom the bottom one
    // Along the diagonal through the corner the edge is antialiased: some pixels partly covered.
    int partial = 0;
    for (int i = 0; i < 40; ++i) {
        const float a = PixelOf(t, i / 2, i / 2).w;
        partial += a > 0.05f && a < 0.95f;
    }
    EXPECT_GE(partial, 1);
    EXPECT_EQ(sp->Border().x, std::ceil(40.0f + 1));
}

TEST(ShapeArtPanel, LipAddsADarkerBandBelowTheFace) {
    PanelStyle s;
    s.top = s.bottom = {0.2f, 0.8f, 0.2f, 1};
    s.lip = 6;
    s.lipColor = {0.05f, 0.3f, 0.05f, 1};
    s.gloss = s.highlight = 0;
    SpritePtr sp = ShapeArt::Panel(s);
    const render::Texture& t = *sp->Texture();
    const Vec4 lip = PixelOf(t, t.Width() / 2, t.Height() - 3);
    EXPECT_LT(lip.y, 0.4f);
    EXPECT_EQ(sp->Border().w, sp->Border().y + 12);  // the lip stays in the bottom slice
}

TEST(ShapeArtShadow, FadesOutTowardsItsEdge) {
    SpritePtr sp = ShapeArt::Shadow(20, 12);
    const render::Texture& t = *sp->Texture();
    const float centre = PixelOf(t, t.Width() / 2, t.Height() / 2).w;
    const float edge = PixelOf(t, 2, t.Height() / 2).w;
    EXPECT_GT(centre, 0.3f);
    EXPECT_LT(edge, 0.05f);
}

}  // namespace
}  // namespace engine::ui::testing
