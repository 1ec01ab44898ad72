// https against a local server whose certificate a test authority signed: the download succeeds with
// that authority as the bundle, and fails with an authority that did not sign it. The certificates
// and the server come from the openssl command (tools/install-deps.sh installs it).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/World.h"
#include "engine/net/HttpClient.h"
#include "support/PromoServer.h"
#include "support/TempDir.h"
#include "support/WorldFixture.h"

namespace {

using engine::net::HttpClient;
using engine::net::RequestPtr;

bool Shell(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

// A certificate authority `name` in `dir` (name.key, name.pem).
bool MakeAuthority(const std::filesystem::path& dir, const std::string& name) {
    const std::string base = (dir / name).string();
    return Shell("openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=" + name + " -keyout " + base +
                 ".key -out " + base + ".pem");
}

// server.key and server.pem for 127.0.0.1, signed by the authority `ca`.
bool MakeServerCertificate(const std::filesystem::path& dir, const std::string& ca) {
    const std::string d = dir.string() + "/";
    std::FILE* ext = std::fopen((d + "san.cnf").c_str(), "w");
    if (!ext) return false;
    std::fputs("subjectAltName=IP:127.0.0.1\n", ext);
    std::fclose(ext);
    return Shell("openssl req -newkey rsa:2048 -nodes -subj /CN=127.0.0.1 -keyout " + d + "server.key -out " + d +
                 "server.csr") &&
           Shell("openssl x509 -req -days 2 -in " + d + "server.csr -CA " + d + ca + ".pem -CAkey " + d + ca +
                 ".key -CAcreateserial -extfile " + d + "san.cnf -out " + d + "server.pem");
}

class HttpsTest : public testing_support::WorldFixture {
protected:
    void SetUp() override {
        if (!Shell("openssl version")) GTEST_SKIP() << "no openssl command here (tools/install-deps.sh installs it)";
        ASSERT_TRUE(MakeAuthority(dir.Path(), "testca"));
        ASSERT_TRUE(MakeAuthority(dir.Path(), "otherca"));
        ASSERT_TRUE(MakeServerCertificate(dir.Path(), "testca"));
        port = testing_support::PromoServer::UnusedPort();
        const std::string d = dir.Path().string() + "/";
        server = fork();
        if (server == 0) {
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            const std::string accept = "127.0.0.1:" + std::to_string(port);
            const std::string cert = d + "server.pem", key = d + "server.key";
            execlp("openssl", "openssl", "s_server", "-quiet", "-www", "-accept", accept.c_str(), "-cert", cert.c_str(),
                   "-key", key.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        ASSERT_GT(server, 0);
    }
    void TearDown() override {
        if (server > 0) {
            kill(server, SIGTERM);
            waitpid(server, nullptr, 0);
        }
        WorldFixture::TearDown();
    }
    // Asks until the server listens (it starts in the background), then for the answer.
    RequestPtr Fetch(const std::string& caBundle) {
        http.SetCaBundle(caBundle);
        const std::string url = "https://127.0.0.1:" + std::to_string(port) + "/";
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        for (;;) {
            RequestPtr r = http.GetText(url);
            while (!r->IsDone() && std::chrono::steady_clock::now() < end) {
                http.WaitForActivity(50);
                world.Step(0);
            }
            const bool notListening = r->Error().find("onnect") != std::string::npos;
            if (!notListening || std::chrono::steady_clock::now() >= end) return r;
        }
    }

    testing_support::TempDir dir;
    int port = 0;
    pid_t server = -1;
    HttpClient& http = world.AddSystem<HttpClient>();
};

TEST_F(HttpsTest, TheSigningAuthorityLetsTheAnswerThroughAndAnotherDoesNot) {
    const RequestPtr trusted = Fetch((dir.Path() / "testca.pem").string());
    EXPECT_TRUE(trusted->Succeeded()) << trusted->Error();
    EXPECT_EQ(trusted->Status(), 200);

    const RequestPtr untrusted = Fetch((dir.Path() / "otherca.pem").string());
    EXPECT_FALSE(untrusted->Succeeded());
    EXPECT_NE(untrusted->Error().find("certificate"), std::string::npos) << untrusted->Error();
}

TEST(HttpsBundle, StartsWithTheSystemsBundleWhereThereIsOne) {
    const std::string system = HttpClient::SystemCaBundle();
    HttpClient http;
    EXPECT_EQ(http.CaBundle(), system);
    if (std::filesystem::exists("/etc/ssl/certs/ca-certificates.crt")) {
        EXPECT_EQ(system, "/etc/ssl/certs/ca-certificates.crt") << "Debian's bundle";
    }
}

}  // namespace
