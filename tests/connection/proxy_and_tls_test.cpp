// The company network's proxy and the server's TLS certificate, as the
// interface download meets them: a proxy of the test's own and an openssl
// server with a certificate nobody trusts, on 127.0.0.1.
#include "http_get.h"
#include "interface_download.h"
#include "saved_globals.h"
#include "test_servers.h"

#include <gtest/gtest.h>
#include <wx/utils.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

namespace mgx {
namespace {

// Answers every request with 200 "via proxy" and keeps its request lines: a
// proxy is asked for the whole URL ("GET http://host/path HTTP/1.1").
class FakeProxy {
public:
    // Port 0 lets the kernel choose a free port, and getsockname() then writes the chosen one into
    // the address. The thread starts last because serve() uses the listening socket; a client that
    // connects before its first poll() waits in the backlog.
    FakeProxy()
    {
        listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t length = sizeof address;
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        listen(listener_, 8);
        thread_ = std::thread([this] { serve(); });
    }
    ~FakeProxy()
    {
        // The order matters: the flag ends the loop, join() waits for it, and the socket is closed
        // once serve() no longer polls it. An idle thread notices the flag within about 50 ms.
        stop_ = true;
        thread_.join();
        close(listener_);
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
    // Returns a copy made under the lock, because serve() may append from its own thread
    // meanwhile.
    std::vector<std::string> requests() const
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return requests_;
    }

private:
    void serve()
    {
        while (!stop_) {
            // The 50 ms limit brings the loop back to stop_ even when no client comes; a bare
            // accept() would block and the destructor's join() with it.
            pollfd ready{listener_, POLLIN, 0};
            if (poll(&ready, 1, 50) <= 0)
                continue;
            const int fd = accept(listener_, nullptr, nullptr);
            if (fd < 0)
                continue;
            std::string request;
            char buffer[4096];
            ssize_t n;
            // The headers may arrive in pieces, so reading goes on until the blank line that ends
            // them. The search comes before read(): once the headers are complete, another read()
            // would wait for a client that is itself waiting for the answer. A client that closes
            // early ends the loop with n at 0.
            while (request.find("\r\n\r\n") == std::string::npos && (n = read(fd, buffer, sizeof buffer)) > 0)
                request.append(buffer, static_cast<size_t>(n));
            {
                std::lock_guard<std::mutex> lock(mutex_);
                // Recorded before the answer is written, so a test that has its response also
                // finds the request in requests(). Without any line end, find() gives npos and the
                // whole text is kept.
                requests_.push_back(request.substr(0, request.find("\r\n")));
            }
            // Content-Length must match the body: "via proxy" is 9 bytes.
            const std::string answer = "HTTP/1.1 200 OK\r\nContent-Length: 9\r\nConnection: close\r\n\r\nvia proxy";
            (void)!write(fd, answer.data(), answer.size());
            close(fd);
        }
    }

    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    std::vector<std::string> requests_;
    std::thread thread_;
};

// Sets the proxy variables for one test and puts the environment back.
class ProxyTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The variables are cleared as well as saved, so the proxy settings of the machine running
        // the tests do not reach them. nullopt marks a variable that was not set, as distinct from
        // one set to an empty string.
        for (const char* name : names) {
            wxString value;
            saved_.push_back(wxGetEnv(name, &value) ? std::optional<wxString>(value) : std::nullopt);
            wxUnsetEnv(name);
        }
    }
    void TearDown() override
    {
        for (size_t i = 0; i < std::size(names); ++i) {
            if (saved_[i])
                wxSetEnv(names[i], *saved_[i]);
            else
                wxUnsetEnv(names[i]);
        }
    }

    // SetUp and TearDown walk this list by index in step with saved_, so a name added here is
    // cleared and restored too.
    static constexpr const char* names[] = {"http_proxy", "https_proxy", "HTTPS_PROXY", "all_proxy",
                                            "ALL_PROXY", "no_proxy", "NO_PROXY"};
    std::vector<std::optional<wxString>> saved_;
    test::SavedGlobals globals_;
};

TEST_F(ProxyTest, TheDownloadGoesThroughTheProxyOfTheEnvironment)
{
    FakeProxy proxy;
    wxSetEnv("http_proxy", proxy.url());
    // Names under .invalid never resolve, so this body can come from nowhere but the proxy.
    const HttpResponse response = httpGet("http://erp.example.invalid:8800/robots.txt", 100);
    EXPECT_TRUE(response.succeeded());
    EXPECT_EQ(response.body, "via proxy");
    ASSERT_EQ(proxy.requests().size(), 1u);
    EXPECT_EQ(proxy.requests()[0], "GET http://erp.example.invalid:8800/robots.txt HTTP/1.1");
}

TEST_F(ProxyTest, TheLocalMachineAndTheHostsOfNoProxyAreReachedDirectly)
{
    FakeProxy proxy;
    test::PhpServer server;
    server.answer("/robots.txt", {200, "direct"});
    wxSetEnv("http_proxy", proxy.url());
    wxSetEnv("all_proxy", proxy.url());
    wxSetEnv("no_proxy", "intranet.example.invalid");

    const std::string port = std::to_string(server.port());
    for (const std::string host : {"127.0.0.1", "localhost"}) {
        SCOPED_TRACE(host);
        const HttpResponse response = httpGet(wxString::FromUTF8("http://" + host + ":" + port + "/robots.txt"), 100);
        EXPECT_TRUE(response.succeeded());
        EXPECT_EQ(response.body, "direct");
    }
    // The probe of the local server too.
    webServerPort = server.port();
    EXPECT_TRUE(probeServer());
    // The streamed part is evaluated only when the expectation fails, that is when there is a
    // first request to show.
    EXPECT_TRUE(proxy.requests().empty()) << proxy.requests()[0];

    // A host the environment names: no proxy, so no answer from it here.
    EXPECT_FALSE(httpGet("http://intranet.example.invalid:1/robots.txt").succeeded());
    // The failed download alone would prove little, as the host does not resolve; the empty list
    // shows that the proxy was not asked.
    EXPECT_TRUE(proxy.requests().empty());
}

// openssl's test server, with a certificate made for the test: trusted by nobody.
class UntrustedServer {
public:
    // Makes a key and a self-signed certificate in the folder, starts openssl on them as a child
    // process and returns once the port accepts a connection. The folder must outlive the server
    // and its path must hold no single quote, since the shell command quotes it that way.
    explicit UntrustedServer(const std::string& folder)
    {
        const std::string key = folder + "/key.pem", certificate = folder + "/certificate.pem";
        const std::string make = "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 -keyout '" +
            key + "' -out '" + certificate + "' >/dev/null 2>&1";
        if (std::system(make.c_str()) != 0)
            throw std::runtime_error("openssl could not make a certificate");
        port_ = test::freePort();
        pid_ = fork();
        // The child runs nothing but exec. _exit() is reached when execlp() fails, and it skips
        // the exit handlers and stream buffers inherited from the test program.
        if (pid_ == 0) {
            const std::string accept = std::to_string(port_);
            execlp("openssl", "openssl", "s_server", "-quiet", "-www", "-accept", accept.c_str(), "-cert",
                   certificate.c_str(), "-key", key.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        // Tries up to 100 times, 50 ms apart, so about 5 seconds. A plain TCP connection is enough
        // to show that openssl is listening; no TLS handshake is made.
        for (int i = 0; i < 100; ++i) {
            const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_port = htons(static_cast<uint16_t>(port_));
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            const bool up = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
            close(fd);
            if (up)
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    ~UntrustedServer()
    {
        kill(pid_, SIGTERM);
        // Reaps the child, which would otherwise stay as a zombie until the test program ends.
        waitpid(pid_, nullptr, 0);
    }
    int port() const { return port_; }

private:
    int port_ = 0;
    pid_t pid_ = -1;
};

TEST(UntrustedCertificate, IsToldApartFromOtherFailuresWithTheHost)
{
    test::SavedGlobals globals;
    test::TempDir folder;
    UntrustedServer server(folder.path().utf8_string());
    const wxString host = wxString::Format("127.0.0.1:%d", server.port());

    const HttpResponse response = httpGet("https://" + host + "/");
    EXPECT_FALSE(response.succeeded());
    EXPECT_TRUE(response.untrustedCertificate);
    // A refused connection is something else.
    EXPECT_FALSE(httpGet(wxString::Format("https://127.0.0.1:%d/", test::freePort())).untrustedCertificate);

    // The capture begins after the two httpGet() calls, so the single message expected below
    // belongs to downloadInterface().
    test::CapturedLog log;
    serverAddress = "https://" + host;
    EXPECT_FALSE(downloadInterface());
    const std::vector<wxString> messages = log.messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].Contains(L"n'est pas reconnu : " + host + ".")) << messages[0];
    EXPECT_TRUE(messages[0].Contains(L"magasin de certificats du système")) << messages[0];
}

} // namespace
} // namespace mgx
