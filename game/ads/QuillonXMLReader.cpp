#include "game/ads/QuillonXMLReader.h"

#include <pugixml.hpp>

#include <climits>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/net/HttpClient.h"
#include "engine/net/WholeFile.h"
#include "engine/platform/AppIdentity.h"
#include "engine/platform/Settings.h"
#include "engine/ui/Image.h"
#include "engine/ui/PictureDecode.h"
#include "engine/ui/RectTransform.h"
#include "game/ads/AdScript.h"
#include "game/ads/ConfigValues.h"

namespace game {

using engine::platform::Settings;
using engine::ui::SpritePtr;

namespace {
constexpr const char* kDefaultXmlName = "AdsetupXML.xml";
constexpr float kHandOverDelay = 5;
// The longest delay the document may set, in seconds (a day): the spacing timer counts it down.
constexpr int kLongestDelay = 86400;

spdlog::logger& Log() { return engine::log::Get("Config"); }

engine::net::RequestLimits Limits(const char* bytesKey, double defBytes, const char* secondsKey, double defSeconds) {
    // Up to 1 GB and a day: anything beyond is a broken setting.
    const long long bytes = Settings::Integer("net", bytesKey, static_cast<long long>(defBytes), 1, 1LL << 30);
    const double seconds = Settings::Number("net", secondsKey, defSeconds, 0.001, 86400);
    return {.maxBytes = static_cast<size_t>(bytes), .timeoutSeconds = seconds};
}

// Walks the document element by element; the first miss says where and stops everything after it.
class DocumentReader {
public:
    explicit DocumentReader(const pugi::xml_document& doc) : doc_(doc) {}

    bool Element(const char* path) {
        element_ = path;
        node_ = doc_.first_element_by_path(path);
        return node_ ? true : Stop("", "element missing");
    }
    bool Text(const char* name, std::string& out) {
        const pugi::xml_attribute a = node_.attribute(name);
        if (!a) return Stop(name, "attribute missing");
        out = a.value();
        return true;
    }
    // Numbers outside [lo, hi] are refused as a malformed one is: the game's timers count with them.
    bool Int(const char* name, int& out, int lo = INT_MIN, int hi = INT_MAX) {
        std::string text;
        if (!Text(name, text)) return false;
        const auto v = ConfigValues::Int(text);
        if (!v) return Stop(name, "'" + text + "' is not a whole number");
        if (*v < lo || *v > hi) return Stop(name, fmt::format("{} is outside [{}, {}]", *v, lo, hi));
        out = *v;
        return true;
    }
    bool Float(const char* name, float& out, float lo, float hi) {
        std::string text;
        if (!Text(name, text)) return false;
        const auto v = ConfigValues::Float(text);
        if (!v) return Stop(name, "'" + text + "' is not a decimal number");
        if (*v < lo || *v > hi) return Stop(name, fmt::format("{} is outside [{}, {}]", *v, lo, hi));
        out = *v;
        return true;
    }
    template <class List, class Parse>
    bool ListOf(const char* name, std::string& raw, List& out, Parse parse) {
        if (!Text(name, raw)) return false;
        auto v = parse(raw);
        if (!v) return Stop(name, "'" + raw + "' is not a list of numbers joined by _");
        out = std::move(*v);
        return true;
    }

private:
    bool Stop(const char* attribute, const std::string& why) {
        Log().warn("document not in the required format at {}{}{}: {}; reading stopped", element_,
                   *attribute ? " @" : "", attribute, why);
        return false;
    }
    const pugi::xml_document& doc_;
    pugi::xml_node node_;
    const char* element_ = "";
};
}  // namespace

QuillonXMLReader::QuillonXMLReader() {
    RegisterMethod("CheckForMenuScene", [this] { CheckForMenuScene(); });
}

void QuillonXMLReader::Awake() {
    mee = this;
    if (XMLLink.empty()) Log().error("XMLLink is empty: the configuration document cannot be downloaded");
    StartSequence("DownloadXmlFromServer", DownloadXmlFromServer());
}

engine::Sequence QuillonXMLReader::DownloadXmlFromServer() {
    Log().info("downloading the configuration document from {}", XMLLink);
    if (auto* http = world().GetSystem<engine::net::HttpClient>()) {
        www = http->GetText(XMLLink, Limits("documentMaxBytes", 256 * 1024, "documentTimeoutSeconds", 10));
        co_await engine::net::WaitFor(www);
    } else {
        Log().error("no web client in this world; the document is not downloaded");
    }
    GetXmlData();
}

void QuillonXMLReader::GetXmlData() {
    if (www && www->Succeeded() && www->Text().empty()) {
        // "No content" (204) or an empty answer is no document: the cached one stays as it was.
        Log().warn("the server sent no document (HTTP {}); running with the scene's values", www->Status());
    } else if (www && www->Succeeded()) {
        const std::string& text = www->Text();
        if (!engine::net::IsPlainFileName(gameXmlName)) {
            Log().warn("gameXmlName '{}' is not a plain file name; the cache file is {}", gameXmlName, kDefaultXmlName);
            gameXmlName = kDefaultXmlName;
        }
        const std::filesystem::path& dir = engine::platform::AppIdentity::DataDir();
        std::string error;
        if (dir.empty()) Log().warn("no data directory: the document is not cached");
        else if (!engine::net::WriteWholeFile(dir / gameXmlName, text, &error)) Log().warn("{}", error);
        // The text just received is what was written: reading it keeps an older file out of play
        // when the write failed.
        ReadDocumentText(text);
    } else {
        Log().warn("configuration document not downloaded ({}); running with the scene's values",
                   www ? www->Error() : "no request");
    }
    Invoke("CheckForMenuScene", kHandOverDelay);
}

bool QuillonXMLReader::ReadDocumentText(std::string_view text) {
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size());
    if (!parsed) {
        Log().warn("document is not XML ({} at byte {}); nothing read", parsed.description(), parsed.offset);
        return false;
    }
    return ReadDocument(doc);
}

bool QuillonXMLReader::ReadDocument(const pugi::xml_document& doc) {
    DocumentReader r(doc);
    if (!r.Element("VovovuvOvedu/MenuAd") || !r.Text("MenuAdImageurl", MenuAdImageUrl) ||
        !r.Text("MenuAdImgLink", MenuAdImageLink))
        return false;
    StartPicture("downLoadMenuAdImg", downLoadMenuAdImg(MenuAdImageUrl));
    if (!r.Element("VovovuvOvedu/ExitAd") || !r.Text("ExitAdImgUrl", ExitAdImageUrl) ||
        !r.Text("ExitAdImgLink", ExitAdImageLink))
        return false;
    StartPicture("downLoadExitAdImg", downLoadExitAdImg(ExitAdImageUrl));
    int adDelay = 0;
    if (!r.Element("VovovuvOvedu/AdId_Details") || !r.Int("MenuAdActive", MenuAdActive) ||
        !r.Int("AdsActive", AdsActive) || !r.Int("adDelay", adDelay, 0, kLongestDelay))
        return false;
    if (AdScript* ads = AdScript::_instance.Get()) ads->AdtoAdDelay = adDelay;
    else Log().warn("no ad controller to take adDelay {}", adDelay);
    if (!r.Float("LC_Delay", LC_delay, 0, kLongestDelay) || !r.Float("LF_Delay", LF_Delay, 0, kLongestDelay) ||
        !r.Int("MoreGameIconsActive", moreGamesIconsActive) || !r.Int("internalAdsActive", internalAdsActive) ||
        !r.Int("InternalAdsShowFromXML", InternalAdsShowFromXML))
        return false;
    if (!r.Element("VovovuvOvedu/OneSignalId") || !r.Text("onesigID", OneSignalId)) return false;
    std::vector<float> rate, share;
    if (!r.Element("VovovuvOvedu/RateUs") || !r.ListOf("RateLevelNum", RateLevelNum, rate, ConfigValues::FloatList))
        return false;
    RateData = std::move(rate);
    if (!r.Text("RateDescription", RateDescriptionText)) return false;
    if (!r.Element("VovovuvOvedu/AdsOrder") ||
        !r.ListOf("AdsOrderValue", AdsOrderValue, adsOrderData, ConfigValues::FloatList))
        return false;
    if (!r.Element("VovovuvOvedu/RewardedAdsOrder") ||
        !r.ListOf("RewardedAdsOrderValue", RewardedAdsOrderValue, rewardedAdsOrderData, ConfigValues::FloatList))
        return false;
    if (!r.Element("VovovuvOvedu/InternalAdsOrder") ||
        // Called through a lambda: the browser build's linker (clang 14) lost this one's signature when
        // handed the function itself, and made every call to it a trap.
        !r.ListOf("InternalAdsOrderValue", internalAdsOrderValue, internalAdsOrderData,
                  [](std::string_view text) { return ConfigValues::IntList(text); }))
        return false;
    if (!r.Element("VovovuvOvedu/ShareUs") || !r.ListOf("ShareLevelNum", ShareLevelNum, share, ConfigValues::FloatList))
        return false;
    ShareData = std::move(share);
    if (!r.Text("ShareDescription", ShareDescriptionText)) return false;
    if (!r.Element("VovovuvOvedu/ShowAdFrom") || !r.Text("showAdFromIndex", showAdFromIndex)) return false;
    if (!r.Element("VovovuvOvedu/MoreGames") || !r.Text("MoreGamesImageUrl1", MoreGamesImgUrl1) ||
        !r.Text("MoreGamesImageUrl2", MoreGamesImgUrl2) || !r.Text("MoreGamesImageLink1", MoreGamesImgLink1) ||
        !r.Text("MoreGamesImageLink2", MoreGamesImgLink2))
        return false;
    StartPicture("downLoad_MoreGames1_Img", downLoad_MoreGames1_Img(MoreGamesImgUrl1));
    StartPicture("downLoad_MoreGames2_Img", downLoad_MoreGames2_Img(MoreGamesImgUrl2));
    if (!r.Element("VovovuvOvedu/MoreGamesIcon_1") || !r.Text("MoreGamesIcon_1_Url", moreGamesIconUrl_1) ||
        !r.Text("MoreGamesIcon_1_Link", moreGamesIconLink_1))
        return false;
    StartPicture("download_MoreGamesIcon_1", download_MoreGamesIcon_1(moreGamesIconUrl_1));
    if (!r.Element("VovovuvOvedu/MoreGamesIcon_2") || !r.Text("MoreGamesIcon_2_Url", moreGamesIconUrl_2) ||
        !r.Text("MoreGamesIcon_2_Link", moreGamesIconLink_2))
        return false;
    StartPicture("download_MoreGamesIcon_2", download_MoreGamesIcon_2(moreGamesIconUrl_2));
    return true;
}

void QuillonXMLReader::StartPicture(const char* name, engine::Sequence sequence) {
    StartSequence(name, std::move(sequence));
}

namespace {
// Puts a downloaded picture into one of the ad controller's images; an unset target is skipped.
void IntoAdImage(engine::Ref<engine::ui::Image> AdScript::*image, const char* name, SpritePtr picture) {
    AdScript* ads = AdScript::_instance.Get();
    if (!ads || !(ads->*image)) {
        Log().warn("picture for {} downloaded, but there is no {} to show it", name, name);
        return;
    }
    (ads->*image)->SetSprite(std::move(picture));
}
}  // namespace

engine::Sequence QuillonXMLReader::DownloadPicture(std::string url, const char* what,
                                                   void (*apply)(QuillonXMLReader&, SpritePtr)) {
    auto* http = world().GetSystem<engine::net::HttpClient>();
    if (!http) co_return;
    const engine::net::RequestPtr request =
        http->GetText(url, Limits("pictureMaxBytes", 4 * 1024 * 1024, "pictureTimeoutSeconds", 20));
    co_await engine::net::WaitFor(request);
    // A failed or undecodable picture leaves the target as it was, so the dummy pictures still apply.
    if (!request->Succeeded()) {
        Log().warn("picture {} not taken: {}", what, request->Error());
        co_return;
    }
    const engine::ui::PictureDecodePtr decode = engine::ui::PictureDecode::Start(request->Text(), "Net");
    co_await engine::ui::WaitFor(decode);
    if (!decode->Picture()) {
        Log().warn("picture {} not taken: not a picture", what);
        co_return;
    }
    apply(*this, decode->Picture());
}

engine::Sequence QuillonXMLReader::downLoadMenuAdImg(std::string url) {
    Log().warn("downloading the menu advert picture {}", url);
    return DownloadPicture(std::move(url), "MenuAdImage", [](QuillonXMLReader&, SpritePtr p) {
        IntoAdImage(&AdScript::MenuAdImage, "MenuAdImage", std::move(p));
    });
}

engine::Sequence QuillonXMLReader::downLoadExitAdImg(std::string url) {
    Log().info("downloading the exit advert picture {}", url);
    return DownloadPicture(std::move(url), "ExitAdImage", [](QuillonXMLReader&, SpritePtr p) {
        IntoAdImage(&AdScript::ExitAdImage, "ExitAdImage", std::move(p));
    });
}

engine::Sequence QuillonXMLReader::downLoad_MoreGames1_Img(std::string url) {
    return DownloadPicture(std::move(url), "MoreGamesImg1", [](QuillonXMLReader&, SpritePtr p) {
        IntoAdImage(&AdScript::MoreGamesImg1, "MoreGamesImg1", std::move(p));
    });
}

engine::Sequence QuillonXMLReader::downLoad_MoreGames2_Img(std::string url) {
    return DownloadPicture(std::move(url), "MoreGamesImg2", [](QuillonXMLReader&, SpritePtr p) {
        IntoAdImage(&AdScript::MoreGamesImg2, "MoreGamesImg2", std::move(p));
    });
}

engine::Sequence QuillonXMLReader::download_MoreGamesIcon_1(std::string url) {
    return DownloadPicture(std::move(url), "moreGamesIcon1Sprite",
                           [](QuillonXMLReader& r, SpritePtr p) { r.moreGamesIcon1Sprite = std::move(p); });
}

engine::Sequence QuillonXMLReader::download_MoreGamesIcon_2(std::string url) {
    return DownloadPicture(std::move(url), "moreGamescon2Sprite",
                           [](QuillonXMLReader& r, SpritePtr p) { r.moreGamescon2Sprite = std::move(p); });
}

void QuillonXMLReader::CheckForMenuScene() {
    AdScript* ads = AdScript::_instance.Get();
    if (!ads) {
        Log().warn("no ad controller: opening the menu directly");
        world().LoadScene(1);
        return;
    }
    if (MenuAdActive == 1) {
        ads->Invoke("CheckMenuAd", 1);
        Log().info("menu advert on: checking for its picture in 1 s");
    } else {
        ads->OpenMenuScene();
        Log().info("menu advert off (MenuAdActive {}): opening the menu", MenuAdActive);
    }
}

void QuillonXMLReader::SetCompanyLogo() {
    if (!CompanyLogo) {
        Log().warn("CompanyLogo is not set");
        return;
    }
    if (auto* image = CompanyLogo->GetComponent<engine::ui::Image>())
        image->SetSprite(isVovovuvOvedu ? vovovuvOveduLogo : tavrelGamesLogo);
    if (auto* rect = CompanyLogo->GetComponent<engine::ui::RectTransform>())
        rect->SetSize(isVovovuvOvedu ? engine::Vec2(700, 300) : engine::Vec2(700, 400));
}

void QuillonXMLReader::CheckRateSharePopUp(int levelNumber) {
    AdScript* ads = AdScript::_instance.Get();
    if (!ads || !ads->InternetRechability()) return;
    const float level = static_cast<float>(levelNumber);
    // Only the first three entries count; a shorter list compares only the entries it has.
    const auto listed = [level](const std::optional<std::vector<float>>& data) {
        if (!data) return false;
        for (size_t i = 0; i < data->size() && i < 3; ++i)
            if ((*data)[i] == level) return true;
        return false;
    };
    if (listed(RateData)) ads->Invoke("ShowRatePopup", 1);
    if (listed(ShareData)) ads->Invoke("ShowSharePopup", 1);
}

}  // namespace game
