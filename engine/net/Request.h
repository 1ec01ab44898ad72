#pragma once
// One web request as the game waits on it: done, an error text (empty on success) and the body's
// bytes (a picture is decoded by whoever asked for it: ui::PictureDecode). Filled by HttpClient on the
// main thread, once a frame.
#include <cstddef>
#include <memory>
#include <string>

#include "engine/core/Sequence.h"

namespace engine::net {

// Caps counted as the bytes arrive and over the whole request; a request over either fails.
struct RequestLimits {
    size_t maxBytes = size_t{256} * 1024;
    double timeoutSeconds = 10;
};

class Request {
public:
    enum class Kind { Text, Post };

    const std::string& Url() const { return url_; }
    Kind GetKind() const { return kind_; }
    bool IsDone() const { return done_; }
    // Empty when the request succeeded: a 2xx answer within the caps.
    const std::string& Error() const { return error_; }
    bool Succeeded() const { return done_ && error_.empty(); }
    long Status() const { return status_; }            // the HTTP status, 0 when none arrived
    const std::string& Text() const { return body_; }  // the body's bytes, text or not
    // The answer's Retry-After header as sent (seconds or an HTTP date), empty when it had none.
    const std::string& RetryAfter() const { return retryAfter_; }

private:
    friend class HttpClient;
    std::string url_;
    Kind kind_ = Kind::Text;
    RequestLimits limits_;
    std::string body_;
    std::string error_;
    std::string retryAfter_;
    long status_ = 0;
    bool done_ = false;
    bool overCap_ = false;
};

using RequestPtr = std::shared_ptr<Request>;

// A wait for a timed sequence: `co_await net::WaitFor(request);`
inline WaitUntil WaitFor(RequestPtr request) {
    return WaitUntil{[r = std::move(request)] { return !r || r->IsDone(); }};
}

}  // namespace engine::net
