/*
 * Runs GETs on a libcurl multi handle driven by one worker thread, which the first get() starts.
 * The main thread hands over requests through incoming_ and cancellations through cancelled_, both
 * under mutex_, then wakes the worker. The worker turns each request into an easy handle, drives
 * the transfers and posts each result back through OutsideWork::finish. pending_ holds each
 * request whose callback may still run, together with the shared wanted flag that cancel() clears.
 */
#include "runtime/net/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <chrono>

#include "runtime/core/OutsideWork.h"
#include "runtime/core/Runtime.h"

namespace rt {

// A request is held by shared_ptr in incoming_ and then in the worker's running map. libcurl gets
// its raw address as write and header data, which stays valid while that map holds it.
struct HttpClient::Request {
    RequestId id;
    std::string url;
    HttpSettings settings;
    Callback done;
    // The OutsideWork wait id that beginWait() returns, used for heard(), looked(), drop() and
    // finish().
    std::uint64_t work = 0;
    OutsideWork* outside = nullptr;
    // A window run ends the transfer after the settings' real time; a settled run counts its
    // time-out on the runtime's clock alone.
    bool realTimeLimits = true;
    CURL* easy = nullptr;
    std::string body;
    bool tooLarge = false;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    std::shared_ptr<std::atomic<bool>> wanted;

    // Suppose the limit is 1048576 bytes, 1048000 are stored and 1000 more arrive. The total would
    // pass the limit, so the body is dropped and tooLarge is set.
    static std::size_t writeBody(char* data, std::size_t size, std::size_t count, void* user) {
        auto* request = static_cast<Request*>(user);
        std::size_t bytes = size * count;
        // Every chunk counts as the peer speaking and restarts that wait's patience.
        request->outside->heard(request->work);
        if (request->body.size() + bytes > request->settings.maxResponseBytes) {
            request->tooLarge = true;
            request->body.clear();
            return 0;  // makes libcurl abort the transfer
        }
        request->body.append(data, bytes);
        return bytes;
    }

    // A header line is the peer speaking too: a slow reply's patience counts from its last line.
    static std::size_t heardHeader(char*, std::size_t size, std::size_t count, void* user) {
        auto* request = static_cast<Request*>(user);
        request->outside->heard(request->work);
        return size * count;
    }
};

HttpClient::HttpClient(OutsideWork& work) : work_(work) {
    // A function-local static runs curl_global_init once per process, on the first construction.
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    (void)initialised;
    multi_ = curl_multi_init();
}

namespace {

// The runtime's worker: shut down with the runtime, even while loaders still hold the client.
struct RuntimeHttpClient {
    explicit RuntimeHttpClient(Runtime& runtime)
        : client(std::make_shared<HttpClient>(runtime.outsideWork())) {}
    // The destructor runs when the runtime drops this state. The worker then stops even though a
    // caller may still hold a locked shared_ptr.
    ~RuntimeHttpClient() { client->shutdown(); }
    std::shared_ptr<HttpClient> client;
};

}  // namespace

// Callers get a weak_ptr, so they cannot keep the client past the runtime; runtime.state() creates
// it on first use.
std::weak_ptr<HttpClient> HttpClient::of(Runtime& runtime) {
    return runtime.state<RuntimeHttpClient>().client;
}

// The worker is joined before the multi handle it uses is cleaned up.
HttpClient::~HttpClient() {
    shutdown();
    curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

// This interrupts curl_multi_poll so that the worker sees new requests, cancellations or stopping_
// without waiting out its poll.
void HttpClient::wake() {
    curl_multi_wakeup(static_cast<CURLM*>(multi_));
}

HttpClient::RequestId HttpClient::get(const std::string& url, const HttpSettings& settings,
                                      Callback done) {
    auto request = std::make_shared<Request>();
    request->url = url;
    request->settings = settings;
    request->done = std::move(done);
    request->wanted = std::make_shared<std::atomic<bool>>(true);
    request->outside = &work_;
    // Whether the settings' real-time limits apply is fixed once, when the request starts.
    request->realTimeLimits = !work_.settled();
    {
        std::lock_guard lock(mutex_);
        request->id = nextId_++;
        // After shutdown an id is still returned, but the request is never queued and its callback
        // never runs.
        if (stopping_)
            return request->id;
        const long timeoutMs = settings.totalTimeoutMs;
        // OutsideWork calls this when the run gives up on the request. It has the worker abort the
        // transfer, then reports a time-out unless cancel() has already cleared wanted.
        request->work = work_.beginWait(
            "GET " + url, static_cast<double>(timeoutMs),
            [this, id = request->id, wanted = request->wanted, done = request->done, timeoutMs] {
                abandon(id);
                if (!*wanted)
                    return;
                HttpResponse response;
                response.error = "no reply within " + std::to_string(timeoutMs) + " ms";
                done(response);
            });
        // The request is registered before the worker can see it, so a cancel() right after get()
        // finds it.
        pending_[request->id] = Pending{request->wanted, request->work};
        incoming_.push_back(request);
        // The thread is started under the lock, so concurrent first calls start only one worker.
        if (!worker_.joinable())
            worker_ = std::thread([this] { run(); });
    }
    wake();
    return request->id;
}

// Clearing wanted turns a result already posted to the main queue into a no-op. Dropping the wait
// releases the run from waiting for it. The id is then queued for the worker, which ignores ids
// with no running transfer.
void HttpClient::cancel(RequestId id) {
    {
        std::lock_guard lock(mutex_);
        if (auto it = pending_.find(id); it != pending_.end()) {
            *it->second.wanted = false;
            work_.drop(it->second.work);
        }
    }
    abandon(id);
}

// This also runs from the give-up callback of beginWait, so it must not clear wanted.
void HttpClient::abandon(RequestId id) {
    {
        std::lock_guard lock(mutex_);
        pending_.erase(id);
        cancelled_.push_back(id);
    }
    wake();
}

void HttpClient::shutdown() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake();
    if (worker_.joinable())
        worker_.join();
}

void HttpClient::run() {
    CURLM* multi = static_cast<CURLM*>(multi_);
    // Each easy handle maps to its request; the entry keeps the Request alive while libcurl holds
    // pointers into it.
    std::map<CURL*, std::shared_ptr<Request>> running;

    // The handle is removed from the multi handle before cleanup. Erasing the entry may free the
    // Request.
    auto finish = [&](CURL* easy) {
        curl_multi_remove_handle(multi, easy);
        curl_easy_cleanup(easy);
        running.erase(easy);
    };

    for (;;) {
        std::vector<std::shared_ptr<Request>> fresh;
        std::vector<RequestId> dropped;
        {
            std::lock_guard lock(mutex_);
            // A stop leaves queued requests unstarted and ends the loop before they are taken.
            if (stopping_)
                break;
            fresh.swap(incoming_);
            dropped.swap(cancelled_);
        }
        for (auto& request : fresh) {
            // A request cancelled before the worker picked it up is never started.
            if (std::find(dropped.begin(), dropped.end(), request->id) != dropped.end())
                continue;
            CURL* easy = curl_easy_init();
            request->easy = easy;
            curl_easy_setopt(easy, CURLOPT_URL, request->url.c_str());
            curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
            // A 3xx reply is returned as it is and then fails the 2xx check below.
            curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
            curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
            // NOSIGNAL keeps libcurl from using signals, which a multi-threaded process requires.
            curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
            // A settled run sets no real-time limit here, so the OutsideWork give-up callback ends
            // the request instead.
            if (request->realTimeLimits) {
                curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS,
                                 request->settings.connectTimeoutMs);
                curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, request->settings.totalTimeoutMs);
            }
            // This lets libcurl refuse a reply whose announced size is too large; writeBody
            // enforces the limit on the decoded bytes.
            curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE,
                             static_cast<curl_off_t>(request->settings.maxResponseBytes));
            // An empty string has libcurl offer every encoding it supports and decode the reply.
            curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
            curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Request::writeBody);
            curl_easy_setopt(easy, CURLOPT_WRITEDATA, request.get());
            curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Request::heardHeader);
            curl_easy_setopt(easy, CURLOPT_HEADERDATA, request.get());
            curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, request->errorBuffer);
            curl_easy_setopt(easy, CURLOPT_PRIVATE, request.get());
            curl_multi_add_handle(multi, easy);
            running[easy] = request;
        }
        // Aborted transfers are torn down here with no result posted; their wait was dropped or
        // has already fired.
        for (RequestId id : dropped) {
            auto it = std::find_if(running.begin(), running.end(),
                                   [&](const auto& r) { return r.second->id == id; });
            if (it != running.end())
                finish(it->first);
        }

        int active = 0;
        // This advances every transfer without blocking. writeBody and heardHeader run inside this
        // call, on this thread.
        curl_multi_perform(multi, &active);
        // Everything the peers had sent is taken: each wait's reader has looked.
        for (const auto& [easy, request] : running)
            work_.looked(request->work);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
            if (msg->msg != CURLMSG_DONE)
                continue;
            auto it = running.find(msg->easy_handle);
            if (it == running.end())
                continue;
            std::shared_ptr<Request> request = it->second;
            HttpResponse response;
            // The status stays 0 when no response line arrived.
            curl_easy_getinfo(msg->easy_handle, CURLINFO_RESPONSE_CODE, &response.status);
            CURLcode code = msg->data.result;
            // writeBody's refusal ends the transfer with an error code, so tooLarge is checked
            // before any generic error.
            if (request->tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
                response.error = "the reply is larger than " +
                                 std::to_string(request->settings.maxResponseBytes) + " bytes";
            } else if (code != CURLE_OK) {
                response.error =
                    request->errorBuffer[0] ? request->errorBuffer : curl_easy_strerror(code);
            } else if (response.status < 200 || response.status > 299) {
                response.error = "HTTP status " + std::to_string(response.status);
            } else {
                response.ok = true;
                response.body = std::move(request->body);
            }
            // The handle is gone after this, but the local shared_ptr keeps request alive for the
            // post.
            finish(msg->easy_handle);
            // The entry in pending_ goes on the main thread, so that a cancel() made before the
            // callback runs still finds it.
            work_.finish(request->work,
                         [this, id = request->id, wanted = request->wanted,
                          done = std::move(request->done), response = std::move(response)]() {
                             {
                                 std::lock_guard lock(mutex_);
                                 pending_.erase(id);
                             }
                             // wanted is read on the main thread, so a cancel() made after the
                             // post but before this point still suppresses the callback.
                             if (*wanted)
                                 done(response);
                         });
        }
        // While transfers run, the worker polls every lookEvery so that looked() reports keep
        // coming. When idle it sleeps up to one second, and wake() cuts either wait short.
        const auto wait =
            running.empty() ? std::chrono::milliseconds(1000) : OutsideWork::lookEvery;
        curl_multi_poll(multi, nullptr, 0, static_cast<int>(wait.count()), nullptr);
    }
    // Transfers left at shutdown are torn down and post nothing.
    while (!running.empty())
        finish(running.begin()->first);
}

}  // namespace rt
