#include "engine/net/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"

namespace engine::net {

namespace {
spdlog::logger& Log() { return log::Get("Net"); }

void GlobalInit() {
    static const bool done = [] { return curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; }();
    if (!done) Log().error("libcurl failed to start; every request will fail");
}
}  // namespace

struct HttpClient::Transfer {
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    RequestPtr request;
    std::string postBody;
    char errorText[CURL_ERROR_SIZE] = {};
    std::string callbackError;  // why the write callback gave up, which must not throw into libcurl
};

HttpClient::HttpClient() {
    GlobalInit();
    multi_ = curl_multi_init();
}

HttpClient::~HttpClient() {
    for (auto& t : running_) {
        curl_multi_remove_handle(static_cast<CURLM*>(multi_), t->easy);
        curl_easy_cleanup(t->easy);
        curl_slist_free_all(t->headers);
        t->request->error_ = "cancelled";
        t->request->done_ = true;
    }
    running_.clear();
    if (multi_) curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

RequestPtr HttpClient::GetText(std::string url, RequestLimits limits) {
    return Start(std::move(url), Request::Kind::Text, limits, {});
}

RequestPtr HttpClient::PostJson(std::string url, std::string body, RequestLimits limits) {
    return Start(std::move(url), Request::Kind::Post, limits, std::move(body));
}

size_t HttpClient::OnData(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    Request& r = *t->request;
    const size_t n = size * count;
    // Counted as the bytes arrive: a server may send more than it declared, or declare nothing.
    if (r.body_.size() + n > r.limits_.maxBytes) {
        r.overCap_ = true;
        return 0;  // aborts the transfer with CURLE_WRITE_ERROR
    }
    // An exception must not cross libcurl's C frames: the transfer is aborted instead.
    try {
        r.body_.append(data, n);
    } catch (const std::exception& e) {
        t->callbackError = std::string("cannot keep the answer: ") + e.what();
        return 0;
    }
    return n;
}

std::string HttpClient::SystemCaBundle() {
    // Debian and Ubuntu, Fedora and its kin, openSUSE, Alpine.
    for (const char* file : {"/etc/ssl/certs/ca-certificates.crt", "/etc/pki/tls/certs/ca-bundle.crt",
                             "/etc/ssl/ca-bundle.pem", "/etc/ssl/cert.pem"}) {
        std::error_code ec;
        if (std::filesystem::is_regular_file(file, ec)) return file;
    }
    return {};
}

int64_t HttpClient::ParseDate(const std::string& text) {
    const time_t when = curl_getdate(text.c_str(), nullptr);
    return when < 0 ? -1 : static_cast<int64_t>(when);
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
    auto t = std::make_unique<Transfer>();
    t->request = request;
    t->postBody = std::move(postBody);
    CURL* easy = multi_ ? curl_easy_init() : nullptr;
    if (!easy) {
        request->error_ = "cannot start a request";
        request->done_ = true;
        Log().warn("{}: {}", request->url_, request->error_);
        return request;
    }
    t->easy = easy;
    curl_easy_setopt(easy, CURLOPT_URL, request->url_.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // Within a day, so the cast to whole milliseconds is defined whatever the caller was given.
    const double timeout =
        std::isfinite(limits.timeoutSeconds) ? std::clamp(limits.timeoutSeconds, 0.001, 86400.0) : 10;
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout * 1000));
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBytes));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &HttpClient::OnData);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t->errorText);
    if (!userAgent_.empty()) curl_easy_setopt(easy, CURLOPT_USERAGENT, userAgent_.c_str());
    if (!caBundle_.empty()) curl_easy_setopt(easy, CURLOPT_CAINFO, caBundle_.c_str());
    if (kind == Request::Kind::Post) {
        t->headers = curl_slist_append(nullptr, "Content-Type: application/json");
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, t->headers);
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, t->postBody.c_str());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t->postBody.size()));
    }
    if (curl_multi_add_handle(static_cast<CURLM*>(multi_), easy) != CURLM_OK) {
        curl_easy_cleanup(easy);
        curl_slist_free_all(t->headers);
        request->error_ = "cannot start a request";
        request->done_ = true;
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
    if (running_.empty()) return;
    auto* multi = static_cast<CURLM*>(multi_);
    int stillRunning = 0;
    curl_multi_perform(multi, &stillRunning);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        const auto it =
            std::find_if(running_.begin(), running_.end(), [&](const auto& t) { return t->easy == msg->easy_handle; });
        if (it == running_.end()) continue;
        std::unique_ptr<Transfer> t = std::move(*it);
        running_.erase(it);
        curl_multi_remove_handle(multi, t->easy);
        Finish(*t, msg->data.result);
        curl_easy_cleanup(t->easy);
        curl_slist_free_all(t->headers);
    }
}

std::vector<std::string> HttpClient::RunningUrls() const {
    std::vector<std::string> urls;
    urls.reserve(running_.size());
    for (const auto& t : running_) urls.push_back(t->request->Url());
    return urls;
}

void HttpClient::WaitForActivity(int timeoutMs) {
    if (running_.empty()) return;
    int ready = 0;
    curl_multi_poll(static_cast<CURLM*>(multi_), nullptr, 0, timeoutMs, &ready);
}

void HttpClient::Finish(Transfer& t, int curlCode) {
    Request& r = *t.request;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &r.status_);
    curl_header* retryAfter = nullptr;
    if (curl_easy_header(t.easy, "Retry-After", 0, CURLH_HEADER, -1, &retryAfter) == CURLHE_OK && retryAfter)
        r.retryAfter_ = retryAfter->value;
    const auto code = static_cast<CURLcode>(curlCode);
    if (!t.callbackError.empty()) {
        r.error_ = t.callbackError;
    } else if (r.overCap_ || code == CURLE_FILESIZE_EXCEEDED) {
        r.error_ = fmt::format("larger than {} bytes", r.limits_.maxBytes);
    } else if (code != CURLE_OK) {
        r.error_ = t.errorText[0] ? t.errorText : curl_easy_strerror(code);
    } else if (r.status_ < 200 || r.status_ > 299) {
        r.error_ = fmt::format("HTTP {}", r.status_);
    }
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
