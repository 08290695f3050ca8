#include "device/net/HttpGet.h"

#include <curl/curl.h>

#include <functional>
#include <memory>
#include <stdexcept>

#include "device/threads/ThreadHub.h"
#include "runtime/core/OutsideWork.h"

namespace dev {

namespace {

struct Transfer {
    std::string body;
    bool tooLarge = false;
    const std::function<void()>* heard = nullptr;

    static std::size_t write(char* data, std::size_t size, std::size_t count, void* user) {
        auto* self = static_cast<Transfer*>(user);
        const std::size_t bytes = size * count;
        (*self->heard)();
        if (self->body.size() + bytes > HttpGet::maxBodyBytes) {
            self->tooLarge = true;
            return 0;  // makes libcurl abort the transfer
        }
        self->body.append(data, bytes);
        return bytes;
    }

    // A header line is the peer speaking too.
    static std::size_t header(char*, std::size_t size, std::size_t count, void* user) {
        (*static_cast<Transfer*>(user)->heard)();
        return size * count;
    }
};

// Runs the transfer with a multi handle, so that a stop request is seen within a short real
// interval however silent the server is.
HttpReply perform(const std::string& url, double timeoutSeconds, const ThreadHub::Bound& bound) {
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    (void)initialised;
    HttpReply reply;
    Transfer transfer;
    transfer.heard = &bound.heard;
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> easy(curl_easy_init(), curl_easy_cleanup);
    std::unique_ptr<CURLM, decltype(&curl_multi_cleanup)> multi(curl_multi_init(),
                                                                curl_multi_cleanup);
    char errorBuffer[CURL_ERROR_SIZE] = {};
    CURL* e = easy.get();
    curl_easy_setopt(e, CURLOPT_URL, url.c_str());
    curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http");
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    // The time-out falls on the runtime's clock (see `stopped`). In a window run libcurl's own
    // limit in real time is a backstop for a clock that stops, well after it; a headless run
    // has none, so a loaded machine still ends each request at the same frame.
    if (bound.realTimeLimits) {
        const double backstopSeconds = 2 * timeoutSeconds + 30;
        curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(backstopSeconds * 1000.0));
    }
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(HttpGet::maxBodyBytes));
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfer::write);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &Transfer::header);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, &transfer);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_multi_add_handle(multi.get(), e);

    CURLcode result = CURLE_OK;
    bool done = false;
    while (!done) {
        if (bound.stopped()) {
            curl_multi_remove_handle(multi.get(), e);
            reply.error = "stopped";
            return reply;
        }
        int active = 0;
        curl_multi_perform(multi.get(), &active);
        bound.looked();
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi.get(), &left)) {
            if (msg->msg == CURLMSG_DONE) {
                result = msg->data.result;
                done = true;
            }
        }
        if (!done)
            curl_multi_poll(multi.get(), nullptr, 0,
                            static_cast<int>(rt::OutsideWork::lookEvery.count()), nullptr);
    }
    curl_multi_remove_handle(multi.get(), e);

    long status = 0;
    curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &status);
    curl_off_t announced = -1;
    curl_easy_getinfo(e, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
    if (transfer.tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
        reply.error =
            "the reply is larger than " + std::to_string(HttpGet::maxBodyBytes) + " bytes";
        return reply;
    }
    // A body that ends before its announced length is still a reply: the caller sees it short.
    if (result != CURLE_OK && !(result == CURLE_PARTIAL_FILE && status != 0)) {
        reply.error = errorBuffer[0] ? errorBuffer : curl_easy_strerror(result);
        return reply;
    }
    if (result == CURLE_PARTIAL_FILE)
        reply.error = "the body ended before its announced length";
    reply.status = status;
    reply.body = std::move(transfer.body);
    if (announced >= 0)
        reply.announcedLength = static_cast<std::size_t>(announced);
    return reply;
}

}  // namespace

HttpReply HttpGet::get(const std::string& url, double timeoutSeconds) {
    ThreadHub* hub = ThreadHub::ofThisThread();
    if (!hub)
        throw std::logic_error("HttpGet::get is for device threads");
    HttpReply reply;
    const auto ended = hub->runBounded(
        timeoutSeconds, "GET " + url,
        [&](const ThreadHub::Bound& bound) { reply = perform(url, timeoutSeconds, bound); });
    if (ended == ThreadHub::Bounded::Done)
        return reply;
    HttpReply none;
    none.error = ended == ThreadHub::Bounded::TimedOut ? "no reply within the time-out"
                                                       : "the device is quitting";
    return none;
}

}  // namespace dev
