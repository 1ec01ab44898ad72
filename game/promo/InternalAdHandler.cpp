#include "game/promo/InternalAdHandler.h"

#include <algorithm>
#include <array>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Links.h"
#include "engine/platform/Settings.h"
#include "engine/services/Analytics.h"
#include "engine/tween/Tween.h"
#include "game/ads/QuillonXMLReader.h"
#include "game/ads/StoreLinks.h"
#include "game/state/GameEnumsData.h"

namespace game {

namespace {
spdlog::logger& Log() { return engine::log::Get("Promo"); }

using P = InternalAdHandler::PackageId;
// The position in kClickTargets is the picture index, so the table must follow the order of
// internalAdSprites. Two pictures may open the same game, as 2 and 8 do; secondAccount selects the
// other package prefix, as for picture 11.
struct Target {
    P member;
    bool secondAccount;
};
// From the picture shown to the game it opens.
constexpr std::array<Target, 16> kClickTargets{{
    {P::megarampheroes, false},
    {P::policechasecity, false},
    {P::parkingpuzzlepro, false},
    {P::monstertruckarena, false},
    {P::cargoplanepilot, false},
    {P::tractorfarmlife, false},
    {P::velmoraracing, false},
    {P::bikeloopmaster, false},
    {P::parkingpuzzlepro, false},
    {P::draxwellrally, false},
    {P::formulasprint, false},
    {P::excavatorbuilder, true},
    {P::trainstationsim, false},
    {P::citybusdriver, false},
    {P::airportrunway, false},
    {P::rooftopdrift, false},
}};

// Indexed by the value of PackageId, so both lists must keep the same order: velmoraracing is 2 in
// each. Adding a game means changing the enum, this table and kPackageCount together.
constexpr std::array<const char*, InternalAdHandler::kPackageCount> kMemberNames{
    "harborcranerush", "dunebuggyblitz",    "velmoraracing",    "megarampheroes", "citybusdriver",
    "skywaystunts",    "monstertruckarena", "offroadhillclimb", "snowplowrescue", "draxwellrally",
    "tractorfarmlife", "cargoplanepilot",   "policechasecity",  "bikeloopmaster", "parkingpuzzlepro",
    "formulasprint",   "excavatorbuilder",  "trainstationsim",  "airportrunway",  "rooftopdrift"};
}  // namespace

InternalAdHandler* InternalAdHandler::Instance(engine::World& world) {
    // The handler found is kept, so the scene is searched only while no instance is set.
    if (!instance) instance = world.FindObjectOfType<InternalAdHandler>(true);
    return instance.Get();
}

std::string InternalAdHandler::PackageName(PackageId id) {
    const int i = static_cast<int>(id);
    const nlohmann::json names = engine::platform::Settings::Value("promotion", "packageIds");
    // A settings list that is too short, or an entry that is not text, falls back to the member's
    // name for that game alone.
    if (names.is_array() && i < static_cast<int>(names.size()) && names[size_t(i)].is_string())
        return names[size_t(i)].get<std::string>();
    return kMemberNames[size_t(i)];
}

std::string InternalAdHandler::ClickTarget(int pictureIndex) {
    // The empty result is what AdClick tests for; pictures beyond the table can be shown but open
    // nothing.
    if (pictureIndex < 0 || pictureIndex >= static_cast<int>(kClickTargets.size())) return {};
    const Target& t = kClickTargets[size_t(pictureIndex)];
    const std::string prefix = t.secondAccount ? StoreLinks::SecondAccountPrefix() : StoreLinks::FirstAccountPrefix();
    return StoreLinks::Details(prefix + PackageName(t.member));
}

void InternalAdHandler::OnEnable() {
    const QuillonXMLReader* config = QuillonXMLReader::mee.Get();
    if (config && config->InternalAdsShowFromXML != 0) ShowInternalAdFromXml();
    else ShowInternalAd();
    // Both show methods return early without pictures, so the check can follow them; it must come
    // before the tweens, so that none starts on a popup being closed.
    if (PictureCount() == 0) {
        Log().warn("house advert has no pictures; not shown");
        gameObject().SetActive(false);
        return;
    }
    engine::ui::Image* bgImage = bg ? bg->GetComponent<engine::ui::Image>() : nullptr;
    // Sets the background transparent first, so that the fade at the end of this method has
    // something to fade in from.
    if (bgImage) engine::tween::FadeAlpha(*bgImage, 0, 0, true);
    using engine::tween::Ease;
    engine::tween::ScaleFrom(gameObject(), engine::Vec3(0), {.duration = 0.5f, .ease = Ease::easeOutBack});
    if (closeBtn)
        engine::tween::ScaleFrom(*closeBtn, engine::Vec3(0), {.duration = 0.5f, .delay = 2, .ease = Ease::easeOutBack});
    if (bgImage) engine::tween::FadeAlpha(*bgImage, 1, 1, true);
}

// With five pictures and own index 3, 3 becomes 4; with own index 4, 4 steps to 5 and wraps to 0.
// Other indices pass through unchanged.
int InternalAdHandler::SkipOwn(int index) const {
    if (index != currentGameIndex) return index;
    ++index;
    return index >= PictureCount() ? 0 : index;
}

bool InternalAdHandler::Show(int index, bool needCaption) {
    if (index < 0 || index >= PictureCount()) return false;
    const bool captioned = index < static_cast<int>(motivationsTextStr.size());
    // The configured order insists on a caption and treats a picture without one as a failed
    // entry; the random draw accepts it and clears the text.
    if (needCaption && !captioned) return false;
    if (internalAd) internalAd->SetSprite(internalAdSprites[size_t(index)]);
    if (motivationalText) motivationalText->SetText(captioned ? motivationsTextStr[size_t(index)] : std::string());
    return true;
}

void InternalAdHandler::ShowInternalAd() {
    const int n = PictureCount();
    if (n == 0) return;
    if (static_cast<int>(showIndexList.size()) >= n) showIndexList.clear();
    // The list holds fewer than n entries here, so a free index exists and the draw ends.
    std::uniform_int_distribution<int> draw(0, n - 1);
    // Draws only while the current index is already listed. With four pictures and {0, 2} listed,
    // an index of 2 is redrawn until 1 or 3 comes up.
    while (std::find(showIndexList.begin(), showIndexList.end(), internalAdIndex) != showIndexList.end())
        internalAdIndex = draw(random_);
    internalAdIndex = SkipOwn(internalAdIndex);
    Show(internalAdIndex, false);
    showIndexList.push_back(internalAdIndex);
}

void InternalAdHandler::ShowInternalAdFromXml() {
    const int n = PictureCount();
    if (n == 0) return;
    const QuillonXMLReader* config = QuillonXMLReader::mee.Get();
    const int position = GameEnumsData::internalAdsOrder;
    const bool listed = config && position >= 0 && position < static_cast<int>(config->internalAdsOrderData.size());
    // -1 stands for a position outside the configured list; Show refuses it, which leads to the
    // fallback below.
    currentXmlIndex = listed ? SkipOwn(config->internalAdsOrderData[size_t(position)]) : -1;
    if (!Show(currentXmlIndex, true)) {
        Log().info("house advert order entry {} at position {} names no picture; showing {} instead",
                   listed ? std::to_string(currentXmlIndex) : "(none)", position, internalAdIndex);
        // The index is static and may come from a handler with more pictures, so it is brought
        // back into range before use.
        if (internalAdIndex < 0 || internalAdIndex >= n) internalAdIndex = 0;
        // AdClick reads currentXmlIndex in this mode, so the fallback is stored there too;
        // otherwise a tap would open a game other than the one pictured.
        currentXmlIndex = internalAdIndex;
        Show(currentXmlIndex, false);
        // Moves on so that the next fallback shows another picture: with three pictures, 2 wraps
        // to 0.
        if (++internalAdIndex >= n) internalAdIndex = 0;
    }
    if (++GameEnumsData::internalAdsOrder > n) GameEnumsData::internalAdsOrder = 0;
}

void InternalAdHandler::AdClick() {
    const QuillonXMLReader* config = QuillonXMLReader::mee.Get();
    const int index = config && config->InternalAdsShowFromXML != 0 ? currentXmlIndex : internalAdIndex;
    // Reported before the link is resolved, so a tap on a picture without a game is counted as
    // well.
    engine::services::Analytics::ProgressionEvent(engine::services::ProgressionStatus::Complete,
                                                  "My_InternalAdClicked" + std::to_string(index));
    const std::string link = ClickTarget(index);
    if (link.empty()) {
        Log().info("house advert picture {} has no game to open", index);
        return;
    }
    engine::platform::Links::Open(link);
}

void InternalAdHandler::CloseAd() { gameObject().SetActive(false); }

}  // namespace game
