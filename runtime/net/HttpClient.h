#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace rt {

class Runtime;

class OutsideWork;

// Limits of one HTTP request.
struct HttpSettings {
    long connectTimeoutMs = 5000;
    long totalTimeoutMs = 15000;
    // A reply body larger than this (after decompression) fails the request.
    std::size_t maxResponseBytes = 1 << 20;
};

// The outcome of one request.
struct HttpResponse {
    bool ok = false;    // a 2xx reply within the limits
    long status = 0;    // the HTTP status, 0 when none arrived
    std::string body;   // only when ok
    std::string error;  // why it failed, for logs
};

// Runs HTTP GET requests with libcurl on one worker thread, so that no request ever blocks the
// main thread. Redirects are not followed (a 3xx fails like any non-2xx status), only http and
// https are spoken. Each request is outside work of the runtime: its result is handed to its
// callback on the main thread through the main-thread queue, and a headless run waits for it
// before stepping on, told of every byte the server sends and of each look the worker takes at
// its connection. There the settings' time-outs count on the runtime's clock only: a request the
// run gives up on (a server silent for the run's patience, or a reply still not whole after twice
// it) fails as a time-out once its total time-out has passed on that clock. A window run
// ends a transfer after the settings' real time. The runtime owns the client; shutdown() cancels
// what is running and joins the worker, after which no callback is posted any more.
class HttpClient {
  public:
    using RequestId = std::uint64_t;
    using Callback = std::function<void(HttpResponse)>;

    // The runtime's client, started on first use. When the runtime ends, running requests are
    // cancelled and the worker is joined before the main-thread queue goes away.
    static std::weak_ptr<HttpClient> of(Runtime& runtime);

    explicit HttpClient(OutsideWork& work);
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Starts a GET; the callback runs on the main thread unless the request is cancelled first.
    RequestId get(const std::string& url, const HttpSettings& settings, Callback done);
    // Drops a request: it is aborted if running, and its callback does not run. Main thread.
    void cancel(RequestId id);
    void shutdown();

  private:
    struct Request;
    // A request whose callback may still run.
    struct Pending {
        // Cleared by cancel(): a callback already posted then does nothing.
        std::shared_ptr<std::atomic<bool>> wanted;
        std::uint64_t work = 0;  // its OutsideWork id
    };

    void run();
    void wake();
    // Main thread: forgets the request and has the worker abort its transfer.
    void abandon(RequestId id);

    OutsideWork& work_;
    std::mutex mutex_;
    std::vector<std::shared_ptr<Request>> incoming_;
    std::vector<RequestId> cancelled_;
    std::map<RequestId, Pending> pending_;
    bool stopping_ = false;
    RequestId nextId_ = 1;
    void* multi_ = nullptr;  // CURLM*, used by the worker (and wake) only
    std::thread worker_;
};

}  // namespace rt
