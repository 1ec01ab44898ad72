#pragma once
// The configuration reader: downloads the configuration document at launch, keeps a copy in the data
// directory, reads it into the fields below (one value into the ad controller) and starts the six
// picture downloads. Five seconds after the download ended, either way, it hands over from the start
// scene to the menu. Reached everywhere through `mee`; its object survives scene loads.
//
// Every public field keeps the scene's value until a downloaded document replaces it. A document not in
// the required format (an element or attribute missing, a number that does not parse, an empty list
// entry) stops the reading where it is: earlier values stay, later ones keep the scene's.
#include <optional>
#include <string_view>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/net/Request.h"
#include "engine/ui/Sprite.h"

namespace pugi {
class xml_document;
}

namespace game {

class QuillonXMLReader : public engine::Component {
public:
    QuillonXMLReader();

    static inline engine::Ref<QuillonXMLReader> mee;

    std::string gameXmlName = "AdsetupXML.xml";  // the cache file in the data directory; a plain name
    std::string XMLLink;                         // the document's address
    std::string OneSignalId;
    std::string MenuAdImageUrl;
    std::string MenuAdImageLink;
    std::string ExitAdImageUrl;
    std::string ExitAdImageLink;

private:
    engine::net::RequestPtr www;

public:
    std::string RateLevelNum;
    std::string RateDescriptionText;
    std::string ShareLevelNum;
    std::string ShareDescriptionText;
    int AdsActive = 0;
    int MenuAdActive = 0;
    int moreGamesIconsActive = 0;
    int internalAdsActive = 0;
    int InternalAdsShowFromXML = 0;
    float LC_delay = 0;
    float LF_Delay = 0;
    std::string showAdFromIndex;
    std::string MoreGamesImgUrl1;
    std::string MoreGamesImgUrl2;
    std::string MoreGamesImgLink1;
    std::string MoreGamesImgLink2;
    std::string moreGamesIconUrl_1;
    std::string moreGamesIconUrl_2;
    std::string moreGamesIconLink_1;
    std::string moreGamesIconLink_2;
    bool isVovovuvOvedu = true;
    engine::Ref<engine::GameObject> CompanyLogo;
    engine::ui::SpritePtr vovovuvOveduLogo;
    engine::ui::SpritePtr tavrelGamesLogo;
    std::string AdsOrderValue;
    std::string RewardedAdsOrderValue;
    std::string internalAdsOrderValue;

private:
    std::optional<std::vector<float>> RateData;  // absent until a document is read
    std::optional<std::vector<float>> ShareData;

public:
    std::vector<float> adsOrderData;
    std::vector<float> rewardedAdsOrderData;
    std::vector<int> internalAdsOrderData;
    engine::ui::SpritePtr moreGamesIcon1Sprite;
    engine::ui::SpritePtr moreGamescon2Sprite;

    engine::Sequence DownloadXmlFromServer();
    void GetXmlData();
    engine::Sequence downLoadMenuAdImg(std::string url);
    engine::Sequence downLoadExitAdImg(std::string url);
    engine::Sequence downLoad_MoreGames1_Img(std::string url);
    engine::Sequence downLoad_MoreGames2_Img(std::string url);
    engine::Sequence download_MoreGamesIcon_1(std::string url);
    engine::Sequence download_MoreGamesIcon_2(std::string url);
    void CheckForMenuScene();
    void SetCompanyLogo();
    // Schedules the rate and share prompts after the level just completed.
    void CheckRateSharePopUp(int levelNumber);

    // Reads a received document into the fields (and adDelay into the ad controller), starting the
    // picture downloads as their elements are read; false where the reading stopped.
    bool ReadDocumentText(std::string_view text);

    const std::optional<std::vector<float>>& GetRateData() const { return RateData; }
    const std::optional<std::vector<float>>& GetShareData() const { return ShareData; }

protected:
    void Awake() override;

private:
    // Reads the elements in the document's order; false where it stopped.
    bool ReadDocument(const pugi::xml_document& doc);
    // A picture download into `apply`; a failed or undecodable picture leaves the target as it was.
    engine::Sequence DownloadPicture(std::string url, const char* what,
                                     void (*apply)(QuillonXMLReader&, engine::ui::SpritePtr));
    void StartPicture(const char* name, engine::Sequence sequence);
};

}  // namespace game
