#pragma once
// Density-independent pixels, as phones count them: a dp is 1/160 inch. A finger's target is 48 dp.
//
// The game's canvases are 720 units tall whatever the window (they match its height), so a dp is
// PixelsPerDp / (window height / 720) canvas units: 1.75 on a typical phone held in landscape, and
// at most 2 on the smallest ones (360 dp tall), which makes 96 units enough for 48 dp on any phone.
namespace engine::ui {

// A typical phone's short side: 1080 px at 420 dpi.
inline constexpr float kTypicalPhoneShortSideDp = 411;

// Window pixels per dp on a display of `dpi` (SDL_GetDisplayDPI's diagonal figure) for a window whose
// short side is `shortSidePx`. A display that does not say (dpi <= 0: an X server that knows no
// physical size, the offscreen driver, a browser) is taken for a typical phone whose screen this
// window fills. Between 1 and 4: a desktop monitor's 96 dpi still gets 48-pixel targets.
float PixelsPerDp(float dpi, float shortSidePx);

}  // namespace engine::ui
