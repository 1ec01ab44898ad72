#pragma once
// A game world with the start scene's promotion objects and a tiny "Menu" scene, the preference store
// in memory, the data directory in a temporary folder and, for the whole suite, the local promotion
// server. Downloads are awaited in frames of no game time (the network sets the pace); the rules are
// then checked on the manual clock.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "engine/core/World.h"
#include "engine/net/HttpClient.h"
#include "engine/net/WholeFile.h"
#include "engine/platform/AppIdentity.h"
#include "engine/platform/Links.h"
#include "engine/platform/Reachability.h"
#include "engine/platform/Settings.h"
#include "engine/platform/Share.h"
#include "engine/services/Analytics.h"
#include "engine/store/PreferenceStore.h"
#include "game/ads/AdScript.h"
#include "game/promo/InternalAdHandler.h"
#include "game/ads/QuillonXMLReader.h"
#include "game/scenes/GameSystems.h"
#include "game/scenes/PromoObjects.h"
#include "game/state/GameEnumsData.h"
#include "support/ContentDir.h"
#include "support/PromoServer.h"
#include "support/TempDir.h"
#include "support/WorldFixture.h"

namespace promo_test {

inline const char* kPictureSequences[] = {"downLoadMenuAdImg",        "downLoadExitAdImg",
                                          "downLoad_MoreGames1_Img",  "downLoad_MoreGames2_Img",
                                          "download_MoreGamesIcon_1", "download_MoreGamesIcon_2"};

inline std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class PromoFixture : public testing_support::WorldFixture {
protected:
    static void SetUpTestSuite() { server = std::make_unique<testing_support::PromoServer>(); }
    static void TearDownTestSuite() { server.reset(); }

    void SetUp() override {
        using namespace engine::platform;
        Settings::Load(std::filesystem::path(testing_support::ContentDir()) / "settings.json");
        AppIdentity::SetDataDir(dir.Path());
        engine::store::PreferenceStore::SetCurrent(engine::store::PreferenceStore::OpenInMemory());
        Reachability::Force(NetworkReachability::ReachableViaLocalAreaNetwork);
        Links::ClearOpened();
        Share::ClearSent();
        game::GameEnumsData::internalAdsOrder = 0;
        game::InternalAdHandler::internalAdIndex = 0;
        game::AddGameSystems(world, {.audioDevice = false});
        http = world.GetSystem<engine::net::HttpClient>();
        analytics = world.GetSystem<engine::services::Analytics>();
        RegisterScenes();
    }
    // The start scene's promotion objects and a menu that is only a marker.
    virtual void RegisterScenes() {
        world.RegisterScene("Start", 0, [this](engine::World& w) {
            objects = game::BuildPromoObjects(w, {url});
            if (afterBuild) afterBuild(objects);
        });
        world.RegisterScene("Menu", 1, [](engine::World& w) { w.CreateObject("Menu Marker"); });
    }
    void TearDown() override {
        worldOwner.reset();
        engine::store::PreferenceStore::SetCurrent(nullptr);
        engine::platform::Reachability::Force(std::nullopt);
        engine::platform::AppIdentity::SetDataDir({});
        engine::platform::Settings::Set(nlohmann::json::object());
    }

    bool ServerUp() const { return server && server->Started(); }
    // The start scene with the document at `path` on the server (or at any address).
    void Launch(const std::string& path) {
        url = path.rfind("http", 0) == 0 ? path : server->Url(path);
        world.LoadSceneNow("Start");
    }
    std::string UnusedAddress() const {
        return "http://127.0.0.1:" + std::to_string(testing_support::PromoServer::UnusedPort()) + "/AdsetupXML.xml";
    }
    template <class Done>
    void AwaitReal(Done done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!done() && std::chrono::steady_clock::now() < end) {
            http->WaitForActivity(20);
            world.Step(0);
        }
        ASSERT_TRUE(done());
    }
    // Until the document's download has ended (t of the timelines).
    double AwaitDocument() {
        AwaitReal([&] { return !reader().IsSequenceRunning("DownloadXmlFromServer"); });
        return world.time.Now();
    }
    void AwaitPictures() {
        AwaitReal([&] {
            for (const char* s : kPictureSequences)
                if (reader().IsSequenceRunning(s)) return false;
            return true;
        });
    }
    // Game time up to `at` (absolute seconds), in frames.
    void StepTo(double at) {
        while (world.time.Now() < at - 1e-9) world.Step(testing_support::kFrame);
    }

    game::QuillonXMLReader& reader() { return *game::QuillonXMLReader::mee; }
    game::AdScript& ads() { return *game::AdScript::_instance; }

    static inline std::unique_ptr<testing_support::PromoServer> server;
    testing_support::TempDir dir;
    std::string url;
    std::function<void(game::PromoObjects&)> afterBuild;  // the scene's own values, set before anything wakes
    game::PromoObjects objects;
    engine::net::HttpClient* http = nullptr;
    engine::services::Analytics* analytics = nullptr;
};

}  // namespace promo_test
