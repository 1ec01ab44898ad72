#pragma once
// The canvas sort orders of the popups that live for the whole run, so each draws above the ones it
// must cover whichever scene is loaded: the pages, then the promotion popups, the menu advert, the
// exit page, the privacy consent (readable over the menu advert and the exit page), the reminder card,
// and the adverts of the networks above everything (engine::services::AdOverlay::kSortOrder).
namespace game::PopupLayers {

inline constexpr int kPages = 0;
inline constexpr int kPromotionPopups = 200;  // rate, share, gift, more games, house advert
inline constexpr int kMenuAdvert = 300;
inline constexpr int kExitPage = 400;
inline constexpr int kPrivacyConsent = 500;
inline constexpr int kReminderCard = 900;

}  // namespace game::PopupLayers
