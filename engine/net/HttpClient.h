#pragma once
// Web requests on libcurl's multi interface, polled once a frame on the main thread at the start of
// the frame, so a sequence waiting on a request resumes in the frame its answer was read. Nothing
// blocks a frame and no game code runs inside libcurl. A request carries bytes: a picture is asked for
// as bytes (kPictureLimits) and decoded by the asker (ui::PictureDecode, on a worker thread). Only
// http and https are spoken, redirects included; a non-2xx answer is an error.
//
//   auto request = world.GetSystem<net::HttpClient>()->GetText(url, {.maxBytes = 256 * 1024, .timeoutSeconds = 10});
//   co_await net::WaitFor(request);
//   if (request->Succeeded()) Use(request->Text());
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/WorldSystem.h"
#include "engine/net/Request.h"

namespace engine::net {

class HttpClient : public WorldSystem {
public:
    static constexpr RequestLimits kTextLimits{.maxBytes = size_t{256} * 1024, .timeoutSeconds = 10};
    static constexpr RequestLimits kPictureLimits{.maxBytes = size_t{4} * 1024 * 1024,
                                                  .timeoutSeconds = 20};  // a picture's bytes

    HttpClient();
    ~HttpClient() override;
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    RequestPtr GetText(std::string url, RequestLimits limits = kTextLimits);
    RequestPtr PostJson(std::string url, std::string body, RequestLimits limits = kTextLimits);

    // The certificate authorities https answers are checked against: a PEM bundle file. Starts as the
    // system's bundle (SystemCaBundle); a port without one (Android) sets the file it ships among its
    // assets, extracted to a readable path. An empty path leaves libcurl's built-in choice.
    void SetCaBundle(std::string file) { caBundle_ = std::move(file); }
    const std::string& CaBundle() const { return caBundle_; }
    // The first of the usual system bundle files that exists (Debian's first); empty when none does.
    static std::string SystemCaBundle();
    // An HTTP date (as in Retry-After) as seconds since 1970, UTC; -1 when the text is not one.
    static int64_t ParseDate(const std::string& text);

    // Flight mode: every new request fails at the next poll, as without a network.
    void SetOffline(bool offline) { offline_ = offline; }
    // Sent with every request (the game's name, from its settings); empty sends none.
    void SetUserAgent(std::string agent) { userAgent_ = std::move(agent); }

    // Reads what arrived and finishes the requests that ended. Called by BeginFrame.
    void Poll();
    size_t Running() const { return running_.size(); }
    // The addresses of the running requests, oldest first (the debug overlay, tests).
    std::vector<std::string> RunningUrls() const;
    // Blocks until a running request has something to read or `timeoutMs` passed; for tools and tests
    // that wait on the network outside a frame loop. Never called by the game.
    void WaitForActivity(int timeoutMs);

    void BeginFrame() override { Poll(); }

private:
    struct Transfer;
    RequestPtr Start(std::string url, Request::Kind kind, RequestLimits limits, std::string postBody);
    void Finish(Transfer& t, int curlCode);
    static void Complete(Request& r);
    static size_t OnData(char* data, size_t size, size_t count, void* user);

    void* multi_ = nullptr;
    bool offline_ = false;
    std::string caBundle_ = SystemCaBundle();
    std::string userAgent_;
    std::vector<RequestPtr> refused_;  // made while offline, failed at the next poll
    std::vector<std::unique_ptr<Transfer>> running_;
};

}  // namespace engine::net
