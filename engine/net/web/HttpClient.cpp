// HttpClient in the browser: the page's own fetch (emscripten's Fetch API) in place of libcurl. The
// browser runs the requests between frames and calls back on the main thread; what arrived is kept
// and the request finishes at the next Poll, so a sequence waiting on it resumes at the start of a
// frame as it does on the desktop. The browser follows redirects itself and only over http and https;
// it sets the User-Agent itself too.
#include "engine/net/HttpClient.h"

#include <emscripten/fetch.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ctime>

#include "engine/core/Log.h"

namespace engine::net {

namespace {
spdlog::logger& Log() { return log::Get("Net"); }

bool SpokenScheme(const std::string& url) {
    const auto starts = [&](std::string_view scheme) {
        return url.size() > scheme.size() && std::equal(scheme.begin(), scheme.end(), url.begin(), [](char a, char b) {
                   return a == std::tolower(static_cast<unsigned char>(b));
               });
    };
    return starts("http://") || starts("https://");
}

// The value of one header in the browser's "Name: value\r\n" list, empty when it is not there.
std::string HeaderValue(emscripten_fetch_t* fetch, std::string_view name) {
    const size_t length = emscripten_fetch_get_response_headers_length(fetch);
    if (length == 0) return {};
    std::string all(length + 1, '\0');
    emscripten_fetch_get_response_headers(fetch, all.data(), all.size());
    size_t at = 0;
    while (at < all.size()) {
        size_t end = all.find('\n', at);
        if (end == std::string::npos) end = all.size();
        std::string_view line(all.data() + at, end - at);
        at = end + 1;
        const size_t colon = line.find(':');
        if (colon != name.size()) continue;
        if (!std::equal(name.begin(), name.end(), line.begin(), [](char a, char b) {
                return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
            }))
            continue;
        std::string_view value = line.substr(colon + 1);
        while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
        while (!value.empty() && (value.back() == '\r' || value.back() == ' ' || value.back() == '\0'))
            value.remove_suffix(1);
        return std::string(value);
    }
    return {};
}
}  // namespace

struct HttpClient::Transfer {
    emscripten_fetch_t* fetch = nullptr;  // until the browser called back
    RequestPtr request;
    std::string postBody;
    bool ended = false;
    std::string failure;  // why the browser gave up, empty when an answer arrived

    // The browser's answer, kept until the next Poll. The fetch may outlive its transfer (a client
    // destroyed in the middle of a request): it is then only closed.
    static void OnEnd(emscripten_fetch_t* fetch, bool failed) {
        auto* t = static_cast<Transfer*>(fetch->userData);
        if (t) {
            Request& r = *t->request;
            r.status_ = fetch->status;
            r.retryAfter_ = HeaderValue(fetch, "Retry-After");
            if (fetch->numBytes > r.limits_.maxBytes) r.overCap_ = true;
            else if (fetch->data) r.body_.assign(fetch->data, static_cast<size_t>(fetch->numBytes));
            if (failed && fetch->status == 0)
                t->failure = fetch->statusText[0] ? fetch->statusText : "no answer (network error or refused)";
            t->fetch = nullptr;
            t->ended = true;
        }
        emscripten_fetch_close(fetch);
    }
    static void OnSuccess(emscripten_fetch_t* fetch) { OnEnd(fetch, false); }
    static void OnError(emscripten_fetch_t* fetch) { OnEnd(fetch, true); }
    // The browser holds the whole body until the end; an answer announced or grown over the cap is
    // marked at once and its bytes are dropped when it ends.
    static void OnProgress(emscripten_fetch_t* fetch) {
        if (auto* t = static_cast<Transfer*>(fetch->userData)) {
            Request& r = *t->request;
            if (fetch->totalBytes > r.limits_.maxBytes || fetch->dataOffset + fetch->numBytes > r.limits_.maxBytes)
                r.overCap_ = true;
        }
    }
};

HttpClient::HttpClient() = default;

HttpClient::~HttpClient() {
    for (auto& t : running_) {
        if (t->fetch) t->fetch->userData = nullptr;
        t->request->error_ = "cancelled";
        t->request->done_ = true;
    }
    running_.clear();
}

RequestPtr HttpClient::GetText(std::string url, RequestLimits limits) {
    return Start(std::move(url), Request::Kind::Text, limits, {});
}

RequestPtr HttpClient::PostJson(std::string url, std::string body, RequestLimits limits) {
    return Start(std::move(url), Request::Kind::Post, limits, std::move(body));
}

std::string HttpClient::SystemCaBundle() { return {}; }  // the browser checks certificates itself

int64_t HttpClient::ParseDate(const std::string& text) {
    // The one date format HTTP sends today (RFC 9110's IMF-fixdate), always in GMT.
    std::tm tm{};
    const char* end = strptime(text.c_str(), "%a, %d %b %Y %H:%M:%S GMT", &tm);
    if (!end || *end != '\0') return -1;
    return static_cast<int64_t>(timegm(&tm));
}

RequestPtr HttpClient::Start(std::string url, Request::Kind kind, RequestLimits limits, std::string postBody) {
    auto request = std::make_shared<Request>();
    request->url_ = std::move(url);
    request->kind_ = kind;
    request->limits_ = limits;
    if (offline_) {
        refused_.push_back(request);
        return request;
    }
    if (!SpokenScheme(request->url_)) {
        request->error_ = "only http and https are spoken";
        request->done_ = true;
        Log().warn("{}: {}", request->url_, request->error_);
        return request;
    }
    auto t = std::make_unique<Transfer>();
    t->request = request;
    t->postBody = std::move(postBody);
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, kind == Request::Kind::Post ? "POST" : "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    const double timeout =
        std::isfinite(limits.timeoutSeconds) ? std::clamp(limits.timeoutSeconds, 0.001, 86400.0) : 10;
    attr.timeoutMSecs = static_cast<unsigned long>(timeout * 1000);
    attr.onsuccess = &Transfer::OnSuccess;
    attr.onerror = &Transfer::OnError;
    attr.onprogress = &Transfer::OnProgress;
    attr.userData = t.get();
    static const char* const kJsonHeaders[] = {"Content-Type", "application/json", nullptr};
    if (kind == Request::Kind::Post) {
        attr.requestHeaders = kJsonHeaders;
        attr.requestData = t->postBody.data();
        attr.requestDataSize = t->postBody.size();
    }
    t->fetch = emscripten_fetch(&attr, request->url_.c_str());
    if (!t->fetch) {
        request->error_ = "cannot start a request";
        request->done_ = true;
        Log().warn("{}: {}", request->url_, request->error_);
        return request;
    }
    running_.push_back(std::move(t));
    return request;
}

void HttpClient::Poll() {
    for (const RequestPtr& r : refused_) {
        r->error_ = "offline";
        r->done_ = true;
        Log().info("{}: offline", r->url_);
    }
    refused_.clear();
    for (auto it = running_.begin(); it != running_.end();) {
        if (!(*it)->ended) {
            ++it;
            continue;
        }
        std::unique_ptr<Transfer> t = std::move(*it);
        it = running_.erase(it);
        Finish(*t, 0);
    }
}

std::vector<std::string> HttpClient::RunningUrls() const {
    std::vector<std::string> urls;
    urls.reserve(running_.size());
    for (const auto& t : running_) urls.push_back(t->request->Url());
    return urls;
}

// A page cannot block: the browser answers between frames.
void HttpClient::WaitForActivity(int) {}

void HttpClient::Finish(Transfer& t, int) {
    Request& r = *t.request;
    if (r.overCap_) r.error_ = fmt::format("larger than {} bytes", r.limits_.maxBytes);
    else if (!t.failure.empty()) r.error_ = t.failure;
    else if (r.status_ < 200 || r.status_ > 299) r.error_ = fmt::format("HTTP {}", r.status_);
    Complete(r);
}

void HttpClient::Complete(Request& r) {
    if (!r.error_.empty()) {
        r.body_.clear();
        Log().warn("{}: {}", r.url_, r.error_);
    }
    r.done_ = true;
}

}  // namespace engine::net
