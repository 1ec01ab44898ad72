// The configuration document's cost: reading a received document into the reader (the strict
// parsing, the adDelay hand-off and the six picture sequences it starts), and the frame cost of the
// seven downloads of a launch (the document and six pictures, polled and decoded on the main
// thread) against the local promotion server.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/Settings.h"
#include "engine/ui/PictureDecode.h"
#include "game/ads/AdScript.h"
#include "game/promo/PromoArt.h"
#include "game/ads/QuillonXMLReader.h"
#include "support/ContentDir.h"
#include "support/PromoServer.h"

namespace {

using Clock = std::chrono::steady_clock;

// The server with the game's own pictures (a 1280 x 720 menu advert among them), as `make run` has it.
testing_support::PromoServer& Server() {
    static const std::string dir = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "skyway-bench-XXXXXX").string();
        std::string made = mkdtemp(pattern.data()) ? pattern : std::string();
        engine::platform::Settings::Load(std::filesystem::path(testing_support::ContentDir()) / "settings.json");
        for (const char* name : {"menu_ad", "exit_ad", "more_games_1", "more_games_2", "icon_1", "icon_2"})
            game::PromoArt::WritePng(*game::PromoArt::ServedPicture(name), made + "/" + name + ".png");
        return made;
    }();
    static testing_support::PromoServer server(dir);
    return server;
}

void BM_ReadDocument(benchmark::State& state) {
    if (!Server().Started()) {
        state.SkipWithError("python3 cannot run the promotion server");
        return;
    }
    engine::log::SetLevel(spdlog::level::err);
    const std::string text = Server().Fetch("/AdsetupXML.xml");
    engine::World world;
    game::QuillonXMLReader* reader = nullptr;
    world.Build([&] {
        world.CreateObject("AdScript")->AddComponent<game::AdScript>();
        reader = world.CreateObject("XMLReader")->AddComponent<game::QuillonXMLReader>();
    });
    for (auto _ : state) benchmark::DoNotOptimize(reader->ReadDocumentText(text));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
    engine::log::SetLevel(spdlog::level::info);
}
BENCHMARK(BM_ReadDocument);

// Frames of 1/60 s while the seven requests run; the counters are the mean and the longest frame.
void BM_FrameWithSevenDownloads(benchmark::State& state) {
    if (!Server().Started()) {
        state.SkipWithError("python3 cannot run the promotion server");
        return;
    }
    engine::log::SetLevel(spdlog::level::err);
    engine::World world;
    auto& http = world.AddSystem<engine::net::HttpClient>();
    const char* pictures[] = {"menu_ad", "exit_ad", "more_games_1", "more_games_2", "icon_1", "icon_2"};
    double frameSeconds = 0, longest = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        std::vector<engine::net::RequestPtr> requests{http.GetText(Server().Url("/AdsetupXML.xml"))};
        for (const char* p : pictures)
            requests.push_back(
                http.GetText(Server().Url(std::string("/img/") + p + ".png"), engine::net::HttpClient::kPictureLimits));
        // As the game does it: each picture is decoded off the frame once its bytes are in.
        std::vector<engine::ui::PictureDecodePtr> decodes(requests.size());
        const auto decoding = [&] {
            bool pending = false;
            for (size_t i = 1; i < requests.size(); ++i) {
                if (!decodes[i] && requests[i]->Succeeded())
                    decodes[i] = engine::ui::PictureDecode::Start(requests[i]->Text(), "Net");
                if (decodes[i] && !decodes[i]->IsDone()) pending = true;
            }
            return pending;
        };
        for (;;) {
            const bool decodingNow = decoding();
            if (http.Running() == 0 && !decodingNow) break;
            const Clock::time_point start = Clock::now();
            world.Step(1.0 / 60.0);
            const double took = std::chrono::duration<double>(Clock::now() - start).count();
            frameSeconds += took;
            longest = std::max(longest, took);
            ++frames;
            // Paced as before the decodes left the client: up to 2 ms between frames while one runs.
            if (http.Running() > 0) http.WaitForActivity(2);
            else std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        for (const auto& r : requests)
            if (!r->Succeeded()) state.SkipWithError(("request failed: " + r->Error()).c_str());
        for (size_t i = 1; i < decodes.size(); ++i)
            if (decodes[i] && !decodes[i]->Picture()) state.SkipWithError("a picture did not decode");
    }
    state.counters["frame_ms"] = frames ? frameSeconds / double(frames) * 1000 : 0;
    state.counters["longest_frame_ms"] = longest * 1000;  // the frame that takes the big picture
    state.counters["frames_per_launch"] = double(frames) / double(state.iterations());
    engine::log::SetLevel(spdlog::level::info);
}
BENCHMARK(BM_FrameWithSevenDownloads)->Unit(benchmark::kMillisecond);

}  // namespace
