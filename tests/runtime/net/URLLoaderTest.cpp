#include "runtime/net/URLLoader.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "runtime/backend/headless/HeadlessBackend.h"
#include "runtime/core/Runtime.h"
#include "runtime/display/Stage.h"
#include "runtime/events/IOErrorEvent.h"
#include "runtime/events/SecurityErrorEvent.h"
#include "tests/support/RawHttpServer.h"

using namespace std::chrono_literals;
using rt::URLLoader;
using rt::URLRequest;

namespace {

// A real HTTP server on a free loopback port, serving from its own thread.
class LoopbackServer {
  public:
    LoopbackServer() {
        server.Get("/ok", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("hello", "text/plain");
        });
        server.Get("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.target, "text/plain");
        });
        server.Get("/redirect", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("/target");
        });
        server.Get("/target", [this](const httplib::Request&, httplib::Response& res) {
            ++targetHits;
            res.set_content("followed", "text/plain");
        });
        server.Get("/exact", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(1000, 'x'), "text/plain");
        });
        server.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(5000, 'x'), "text/plain");
        });
        server.Get("/big-chunked", [](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("text/plain", [](size_t, httplib::DataSink& sink) {
                std::string piece(400, 'y');
                for (int i = 0; i < 10; ++i) {
                    if (!sink.write(piece.data(), piece.size()))
                        return false;
                }
                sink.done();
                return true;
            });
        });
        server.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
            std::this_thread::sleep_for(300ms);
            res.set_content("old", "text/plain");
        });
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        // Until it listens, a stop() would be lost and the join would wait for ever.
        while (!server.is_running())
            std::this_thread::yield();
    }
    ~LoopbackServer() {
        server.stop();
        thread.join();
    }

    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port) + path;
    }

    httplib::Server server;
    int port = 0;
    std::atomic<int> targetHits{0};
    std::thread thread;
};

// A loopback port nobody listens on: it was free a moment ago.
int refusingPort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    close(fd);
    return ntohs(addr.sin_port);
}

// Accepts connections (in the kernel backlog) and never reads or answers.
class SilentServer {
  public:
    SilentServer() : fd_(socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        listen(fd_, 4);
        socklen_t len = sizeof addr;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
    }
    ~SilentServer() { close(fd_); }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

  private:
    int fd_;
    int port_ = 0;
};

// Records every outcome event a loader dispatches, with the frame it came in.
struct Outcomes {
    explicit Outcomes(URLLoader& loader) {
        for (const char* type : {rt::Event::COMPLETE, rt::IOErrorEvent::IO_ERROR,
                                 rt::SecurityErrorEvent::SECURITY_ERROR}) {
            loader.addEventListener(type, [this, &loader](rt::Event& e) {
                types.push_back(e.type());
                frames.push_back(rt::Runtime::current().frameCount());
                if (auto* error = dynamic_cast<rt::ErrorEvent*>(&e))
                    text = error->text();
                data = loader.data();
            });
        }
    }
    std::vector<std::string> types;
    std::vector<std::uint64_t> frames;
    std::string text;
    std::string data;
};

class URLLoaderTest : public ::testing::Test {
  protected:
    // Drains the main-thread queue, as the frame loop does, until done() or the time is up.
    bool pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 10s) {
        auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            rt::Runtime::current().mainQueue().drain();
            if (done())
                return true;
            std::this_thread::sleep_for(2ms);
        }
        return false;
    }
    void pumpFor(std::chrono::milliseconds time) {
        pumpUntil([] { return false; }, time);
    }

    // The server outlives the runtime, whose worker closes its kept-alive connections first.
    LoopbackServer server_;
    rt::Runtime runtime_;
};

}  // namespace

TEST_F(URLLoaderTest, StatusesRedirectsAndSizeLimit) {
    struct Case {
        const char* path;
        const char* expectedType;
        std::string expectedData;
    };
    const Case cases[] = {
        {"/ok", rt::Event::COMPLETE, "hello"},
        {"/exact", rt::Event::COMPLETE, std::string(1000, 'x')},
        {"/missing", rt::IOErrorEvent::IO_ERROR, ""},
        {"/redirect", rt::IOErrorEvent::IO_ERROR, ""},
        {"/big", rt::IOErrorEvent::IO_ERROR, ""},
        {"/big-chunked", rt::IOErrorEvent::IO_ERROR, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        URLLoader loader;
        rt::HttpSettings settings;
        settings.maxResponseBytes = 1000;
        loader.setSettings(settings);
        Outcomes outcomes(loader);
        loader.load(URLRequest(server_.url(c.path)));
        EXPECT_TRUE(outcomes.types.empty());  // nothing is reported inside load()
        ASSERT_TRUE(pumpUntil([&] { return !outcomes.types.empty(); }));
        pumpFor(50ms);
        ASSERT_EQ(outcomes.types.size(), 1u);
        EXPECT_EQ(outcomes.types[0], c.expectedType) << outcomes.text;
        EXPECT_EQ(outcomes.data, c.expectedData);
        if (outcomes.types[0] == rt::IOErrorEvent::IO_ERROR) {
            EXPECT_NE(outcomes.text.find("Error #2032"), std::string::npos) << outcomes.text;
        }
    }
    EXPECT_EQ(server_.targetHits, 0);  // the redirect was not followed
}

TEST_F(URLLoaderTest, AddressIsSentWithUnsafeCharactersEncoded) {
    URLLoader loader;
    Outcomes outcomes(loader);
    loader.load(URLRequest(server_.url("/echo?name=Skarv&title=Big air\"2\"&lang=zh")));
    ASSERT_TRUE(pumpUntil([&] { return !outcomes.types.empty(); }));
    EXPECT_EQ(outcomes.data, "/echo?name=Skarv&title=Big%20air%222%22&lang=zh");
}

TEST_F(URLLoaderTest, RefusedConnectionIsAnIOError) {
    URLLoader loader;
    Outcomes outcomes(loader);
    loader.load(URLRequest("http://127.0.0.1:" + std::to_string(refusingPort()) + "/"));
    ASSERT_TRUE(pumpUntil([&] { return !outcomes.types.empty(); }));
    EXPECT_EQ(outcomes.types, std::vector<std::string>{rt::IOErrorEvent::IO_ERROR});
}

// A window run: the time-out is real time, and the frames do not wait for the request.
TEST_F(URLLoaderTest, ServerThatNeverAnswersTimesOutWhileFramesGoOn) {
    SilentServer silent;
    rt::RuntimeOptions window;
    window.headless = false;
    rt::Runtime windowRun(window);
    URLLoader loader;
    rt::HttpSettings settings;
    settings.totalTimeoutMs = 400;
    loader.setSettings(settings);
    Outcomes outcomes(loader);
    loader.load(URLRequest(silent.url()));
    int framesRun = 0;
    ASSERT_TRUE(pumpUntil([&] {
        ++framesRun;
        return !outcomes.types.empty();
    }));
    EXPECT_EQ(outcomes.types, std::vector<std::string>{rt::IOErrorEvent::IO_ERROR});
    // The main thread kept ticking while the request waited.
    EXPECT_GT(framesRun, 10);
}

// A headless run waits for a request before it steps on, so the outcome comes at the same frame
// however long the server takes to answer: real time limits nothing, not even the settings'
// time-outs. A server that sends nothing for the run's patience fails the request at its
// time-out on the runtime's clock (15 s: frame 450 at 30 fps), without the run waiting that long,
// and one line says so.
TEST_F(URLLoaderTest, HeadlessRunDeliversEachOutcomeAtAFixedFrame) {
    SilentServer silent;
    RawHttpServer drips("HTTP/1.1 200 OK\r\nContent-Length: 1000000\r\n\r\ns", true, 20ms);
    std::vector<std::string> gaveUp;
    runtime_.outsideWork().setReport([&](const std::string& line) { gaveUp.push_back(line); });
    struct Case {
        std::string url;
        std::chrono::milliseconds patience;
        const char* type;
        std::uint64_t frame;
        const char* text;
        long totalTimeoutMs = 15000;
    };
    const Case cases[] = {
        {server_.url("/ok"), 60s, rt::Event::COMPLETE, 1, ""},
        {server_.url("/slow"), 60s, rt::Event::COMPLETE, 1, ""},
        // Silent for 300 ms, longer than the settings' time-out in real time.
        {server_.url("/slow"), 60s, rt::Event::COMPLETE, 1, "", 100},
        {server_.url("/missing"), 60s, rt::IOErrorEvent::IO_ERROR, 1, "HTTP status 404"},
        {"http://127.0.0.1:" + std::to_string(refusingPort()) + "/", 60s,
         rt::IOErrorEvent::IO_ERROR, 1, "Error #2032"},
        {silent.url(), 50ms, rt::IOErrorEvent::IO_ERROR, 450, "no reply within 15000 ms"},
        // Never silent for the patience, and not whole after twice the patience.
        {drips.url(), 200ms, rt::IOErrorEvent::IO_ERROR, 450, "no reply within 15000 ms"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        rt::Stage stage;
        rt::HeadlessOptions options;
        options.frames = c.frame + 30;
        options.ioPatience = c.patience;
        rt::HeadlessBackend backend(runtime_, stage, options);
        URLLoader loader;
        rt::HttpSettings settings;
        settings.connectTimeoutMs = 100;
        settings.totalTimeoutMs = c.totalTimeoutMs;
        loader.setSettings(settings);
        Outcomes outcomes(loader);
        const std::uint64_t start = runtime_.frameCount();
        loader.load(URLRequest(c.url));
        backend.run();
        ASSERT_EQ(outcomes.types, std::vector<std::string>{c.type}) << outcomes.text;
        EXPECT_EQ(outcomes.frames[0] - start, c.frame);
        EXPECT_NE(outcomes.text.find(c.text), std::string::npos) << outcomes.text;
    }
    ASSERT_EQ(gaveUp.size(), 2u);
    EXPECT_EQ(gaveUp[0], "outside work: gave up GET " + silent.url() + " before frame " +
                             std::to_string(5 * 31 + 1) +
                             ": the peer sent nothing for 0.05 s (the run's patience)");
    // Mostly for the whole wait; on a busy machine a late drip may make it the silence.
    EXPECT_EQ(gaveUp[1].find("outside work: gave up GET " + drips.url() + " before frame " +
                             std::to_string(5 * 31 + 480 + 1) + ": "),
              0u)
        << gaveUp[1];
}

TEST_F(URLLoaderTest, OnlyHttpAndHttpsAreLoaded) {
    for (std::string url : {"file:///etc/passwd", "ftp://127.0.0.1/x", "", "javascript:x()",
                            "http://", "/relative/path"}) {
        SCOPED_TRACE(url);
        URLLoader loader;
        Outcomes outcomes(loader);
        loader.load(URLRequest(url));
        EXPECT_TRUE(outcomes.types.empty());
        ASSERT_TRUE(pumpUntil([&] { return !outcomes.types.empty(); }));
        EXPECT_EQ(outcomes.types, std::vector<std::string>{rt::SecurityErrorEvent::SECURITY_ERROR});
    }
    URLLoader upper;
    Outcomes outcomes(upper);
    upper.load(URLRequest("HTTP://127.0.0.1:" + std::to_string(server_.port) + "/ok"));
    ASSERT_TRUE(pumpUntil([&] { return !outcomes.types.empty(); }));
    EXPECT_EQ(outcomes.data, "hello");
}

TEST_F(URLLoaderTest, NewLoadOrCloseDropsTheRunningRequest) {
    URLLoader loader;
    Outcomes outcomes(loader);
    loader.load(URLRequest(server_.url("/slow")));
    loader.load(URLRequest(server_.url("/ok")));
    ASSERT_TRUE(pumpUntil([&] { return !outcomes.types.empty(); }));
    pumpFor(500ms);  // the slow reply has come and gone
    EXPECT_EQ(outcomes.types, std::vector<std::string>{rt::Event::COMPLETE});
    EXPECT_EQ(loader.data(), "hello");

    loader.load(URLRequest(server_.url("/ok")));
    loader.close();
    loader.close();
    pumpFor(300ms);
    EXPECT_EQ(outcomes.types.size(), 1u);
}

TEST_F(URLLoaderTest, LoaderOrRuntimeMayEndWhileARequestRuns) {
    {
        auto loader = std::make_unique<URLLoader>(URLRequest(server_.url("/slow")));
        pumpFor(50ms);
    }
    pumpFor(500ms);  // the reply arrives for a loader that is gone

    {
        rt::Runtime inner;
        URLLoader loader(URLRequest(server_.url("/slow")));
        std::this_thread::sleep_for(20ms);
    }  // the inner runtime cancels the request and joins its worker here
}
