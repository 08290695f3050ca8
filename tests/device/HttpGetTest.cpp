#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

#include "device/net/HttpGet.h"
#include "device/net/Reachability.h"
#include "device/threads/DeviceThread.h"
#include "tests/device/DeviceFixture.h"
#include "tests/support/RawHttpServer.h"

namespace {

using dev::HttpGet;
using dev::HttpReply;

// A GET made on a device thread while the test steps headless frames.
class HttpGetTest : public DeviceFixture {
  protected:
    struct Outcome {
        std::atomic<bool> done{false};
        HttpReply reply;
    };

    std::shared_ptr<Outcome> start(const std::string& url, double timeoutSeconds) {
        auto outcome = std::make_shared<Outcome>();
        dev::DeviceThread::detach("get", [outcome, url, timeoutSeconds] {
            outcome->reply = HttpGet::get(url, timeoutSeconds);
            outcome->done = true;
        });
        return outcome;
    }

    // Steps frames until the GET is done; a frame waits for the transfer at most `patience`.
    HttpReply fetch(const std::string& url, double timeoutSeconds = 60,
                    std::chrono::milliseconds patience = std::chrono::minutes(1)) {
        auto outcome = start(url, timeoutSeconds);
        for (int i = 0; i < 100000 && !outcome->done; ++i) {
            runtime_->settleOutsideWork(patience);
            rt::FrameLoop(*runtime_).tick();
        }
        EXPECT_TRUE(outcome->done);
        return outcome->reply;
    }

    // One frame that gives outside work a short real time: a transfer that never ends is not
    // waited for.
    void stepBriefly() {
        runtime_->settleOutsideWork(std::chrono::milliseconds(5));
        rt::FrameLoop(*runtime_).tick();
    }

    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

    void SetUp() override {
        server_.Get("/ok", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("hello", "text/plain");
        });
        server_.Get("/fail", [](const httplib::Request&, httplib::Response& res) {
            res.status = 500;
            res.set_content("broken", "text/plain");
        });
        server_.Get("/moved", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("/ok");
        });
        server_.Get("/huge", [](const httplib::Request&, httplib::Response& res) {
            // Chunked, so nothing announces the size: the cap must cut the body itself.
            res.set_chunked_content_provider("text/plain", [](size_t, httplib::DataSink& sink) {
                const std::string block(1 << 20, 'x');
                for (std::size_t sent = 0; sent <= HttpGet::maxBodyBytes; sent += block.size()) {
                    if (!sink.write(block.data(), block.size()))
                        return false;
                }
                sink.done();
                return true;
            });
        });
        // Given up in settle(), on the test's thread.
        runtime().outsideWork().setReport(
            [this](const std::string& line) { gaveUp_.push_back(line); });
        port_ = server_.bind_to_any_port("127.0.0.1");
        listener_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running())
            std::this_thread::yield();
    }
    void TearDown() override {
        server_.stop();
        listener_.join();
    }

    httplib::Server server_;
    int port_ = 0;
    std::thread listener_;
    std::vector<std::string> gaveUp_;  // the lines of requests the frames gave up
};

TEST_F(HttpGetTest, AReplyBringsItsStatusBodyAndAnnouncedLengthAndIsNeverFollowed) {
    const HttpReply ok = fetch(url("/ok"));
    EXPECT_EQ(ok.status, 200);
    EXPECT_EQ(ok.body, "hello");
    EXPECT_EQ(ok.announcedLength, 5u);

    const HttpReply failed = fetch(url("/fail"));
    EXPECT_EQ(failed.status, 500);
    EXPECT_EQ(failed.body, "broken");

    // A redirect is a reply of its own: the client does not go on to "/ok".
    const HttpReply moved = fetch(url("/moved"));
    EXPECT_EQ(moved.status, 302);
}

TEST_F(HttpGetTest, RawRepliesKeepWhatArrived) {
    struct Case {
        const char* label;
        std::string raw;
        std::optional<std::string> body;
        std::optional<std::size_t> announced;
    };
    const Case cases[] = {
        {"shorter than announced", "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nhalf", "half", 10},
        // Without Content-Length the body runs to the end of the connection; nothing announced.
        {"no length", "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\nto the end", "to the end",
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        RawHttpServer raw(c.raw);
        const HttpReply reply = fetch(raw.url("/"));
        EXPECT_EQ(reply.status, 200);
        EXPECT_EQ(reply.body, c.body);
        EXPECT_EQ(reply.announcedLength, c.announced);
    }
}

TEST_F(HttpGetTest, NoReplyFromAServerThatIsDownOrABodyOverTheCap) {
    // A port that was just in use and is closed now: the connection is refused.
    int closedPort = 0;
    {
        RawHttpServer gone("");
        closedPort = gone.port();
    }
    const HttpReply down = fetch("http://127.0.0.1:" + std::to_string(closedPort) + "/");
    EXPECT_EQ(down.status, 0);
    EXPECT_FALSE(down.body);

    const HttpReply huge = fetch(url("/huge"));
    EXPECT_EQ(huge.status, 0);
    EXPECT_FALSE(huge.body);
    EXPECT_NE(huge.error.find("larger than"), std::string::npos) << huge.error;
}

TEST_F(HttpGetTest, AReplyThatNeverEndsTimesOutOnTheRuntimesClock) {
    RawHttpServer endless("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nsome", true);
    const double before = runtime().clockMs();
    auto outcome = start(endless.url("/"), 30);
    // Until the time-out the frames give the transfer almost no real time: only the runtime's
    // clock can end it, long before libcurl's own real-time limit.
    while (!outcome->done && runtime().clockMs() - before < 30000)
        stepBriefly();
    EXPECT_FALSE(outcome->done) << "ended before its time-out, at "
                                << (runtime().clockMs() - before) / 1000.0 << " s";
    // On a loaded machine the thread may start its request only after those frames, so its
    // time-out falls later. The frames go on as before, each giving the transfer a short real
    // time (waiting for it as a whole would wait for a reply that never comes), until the
    // time-out has stopped the thread and it has run again.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!outcome->done && std::chrono::steady_clock::now() < giveUp) {
        stepBriefly();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(outcome->done);
    EXPECT_EQ(outcome->reply.status, 0);
    EXPECT_FALSE(outcome->reply.body);
    EXPECT_NE(outcome->reply.error.find("time-out"), std::string::npos) << outcome->reply.error;
    // The server sent its first bytes and then nothing: one give-up, naming the request.
    const auto& lines = gaveUp_;
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].find("outside work: gave up GET " + endless.url("/") + " before frame "), 0u)
        << lines[0];
}

// A server that drips its reply, a byte at a time, never keeps silent for the patience: its
// request is given up when the reply is not whole after twice the patience, and fails at its
// time-out on the runtime's clock.
TEST_F(HttpGetTest, AReplyThatDripsIsGivenUp) {
    RawHttpServer drips("HTTP/1.1 200 OK\r\nContent-Length: 1000000\r\n\r\ns", true,
                        std::chrono::milliseconds(20));
    const HttpReply reply = fetch(drips.url("/"), 30, std::chrono::milliseconds(200));
    EXPECT_EQ(reply.status, 0);
    EXPECT_FALSE(reply.body);
    EXPECT_NE(reply.error.find("time-out"), std::string::npos) << reply.error;
    // Mostly for the whole wait; on a busy machine a late drip may make it the silence.
    ASSERT_EQ(gaveUp_.size(), 1u);
    EXPECT_EQ(gaveUp_[0].find("outside work: gave up GET " + drips.url("/") + " before frame "), 0u)
        << gaveUp_[0];
}

TEST_F(HttpGetTest, QuittingAbortsARequestInFlight) {
    RawHttpServer endless("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nsome", true);
    auto outcome = start(endless.url("/"), 600);
    for (int i = 0; i < 5; ++i)
        stepBriefly();
    EXPECT_FALSE(outcome->done);
    endRuntime();  // joins the thread: it returns only because the transfer was aborted
    EXPECT_TRUE(outcome->done);
    EXPECT_FALSE(outcome->reply.body);
}

TEST_F(HttpGetTest, OnlyDeviceThreadsMayGet) {
    EXPECT_THROW(HttpGet::get(url("/ok"), 1), std::logic_error);
}

TEST_F(HttpGetTest, ReachabilityAnswersTheProfilesNetworkWithoutProbing) {
    EXPECT_EQ(dev::Reachability::statusFor("example.com"), dev::Reachability::ViaWiFi);
    using Pair = std::pair<int, dev::Reachability::Status>;
    for (auto [network, status] :
         {Pair{0, dev::Reachability::NotReachable}, Pair{1, dev::Reachability::ViaMobileData}}) {
        runtime_.reset();
        rt::RuntimeOptions options;
        options.dataDir = data_.path();
        runtime_ = std::make_unique<rt::Runtime>(options);
        dev::DeviceProfile profile = dev::DeviceProfile::find("phone");
        profile.network = network;
        dev::Device::start(*runtime_, profile);
        EXPECT_EQ(dev::Reachability::statusFor("example.com"), status);
    }
    runtime_.reset();
    EXPECT_EQ(dev::Reachability::statusFor("example.com"), dev::Reachability::NotReachable);
}

}  // namespace
