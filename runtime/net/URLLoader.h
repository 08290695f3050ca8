#pragma once

#include <memory>
#include <string>

#include "runtime/events/EventDispatcher.h"
#include "runtime/net/HttpClient.h"
#include "runtime/net/URLRequest.h"

namespace rt {

// Loads the text behind an http or https address without blocking a frame. The request runs on
// the runtime's HTTP worker; its outcome arrives on the main thread at a later tick as one of:
//   Event::COMPLETE                     data() holds the reply body (2xx status);
//   IOErrorEvent::IO_ERROR              no connection, a time-out, a status other than 2xx
//                                       (redirects are not followed), or a body over the limit;
//   SecurityErrorEvent::SECURITY_ERROR  an address that is not http or https.
// A new load() drops the running request; its outcome is never reported. A loader may be
// destroyed while its request runs.
class URLLoader : public EventDispatcher {
  public:
    URLLoader();
    // Starts loading at once.
    explicit URLLoader(const URLRequest& request);
    ~URLLoader() override;

    void load(const URLRequest& request);
    // Drops the running request, if any; no event follows for it.
    void close();

    // The body of the last completed load.
    const std::string& data() const { return data_; }

    // Time-outs and the body size limit for the next load.
    const HttpSettings& settings() const { return settings_; }
    void setSettings(const HttpSettings& settings) { settings_ = settings; }

    // The text sent for an address: characters that may not appear in a URL (spaces, quotes,
    // control and non-ASCII bytes...) percent-encoded, everything else as given.
    static std::string encodeAddress(const std::string& url);
    // Whether the address is of a kind that may be loaded (http or https).
    static bool isLoadableAddress(const std::string& url);

  private:
    // What a posted outcome checks before it is delivered: that the loader still exists and
    // that the outcome belongs to its current request.
    struct Pending {
        URLLoader* owner;
        std::uint64_t generation = 0;
    };

    void deliver(const HttpResponse& response);
    // Dispatches an IOErrorEvent or a SecurityErrorEvent; one nobody listens to is logged.
    void fail(const std::string& type, const std::string& text, int errorID);

    std::shared_ptr<Pending> pending_;
    std::weak_ptr<HttpClient> client_;
    HttpClient::RequestId request_ = 0;
    std::string url_;
    std::string data_;
    HttpSettings settings_;
};

}  // namespace rt
