#pragma once
// The local promotion server (tools/promo_server.py) for one test: started on a free port, stopped by
// its process id when the object goes. Started() is false when Python or the script is missing.
#include <string>

namespace testing_support {

class PromoServer {
public:
    // `artDir`: the folder of the six pictures; empty serves plain coloured ones.
    explicit PromoServer(const std::string& artDir = "", double slowSeconds = 60);
    ~PromoServer();
    PromoServer(const PromoServer&) = delete;
    PromoServer& operator=(const PromoServer&) = delete;

    bool Started() const { return port_ > 0; }
    int Port() const { return port_; }
    std::string Url(const std::string& path) const;
    // A plain GET through a short blocking request, for the server's own record (/_requests, ...).
    std::string Fetch(const std::string& path) const;
    // A port on which nothing listens (bound and released at once).
    static int UnusedPort();

private:
    int pid_ = -1;
    int port_ = 0;
};

}  // namespace testing_support
