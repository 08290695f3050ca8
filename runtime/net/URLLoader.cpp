/*
 * Starts a GET through the runtime's HTTP client and turns the outcome into one event. Each posted
 * outcome holds a weak pointer to the loader's Pending record and the generation captured at
 * load(). close() and load() bump that generation, and the destructor clears owner. A stale
 * outcome, or one for a destroyed loader, is therefore dropped on the main thread.
 */
#include "runtime/net/URLLoader.h"

#include <cctype>
#include <iostream>

#include "runtime/core/Runtime.h"
#include "runtime/display/DispatchReportingErrors.h"
#include "runtime/events/IOErrorEvent.h"
#include "runtime/events/SecurityErrorEvent.h"

namespace rt {

URLLoader::URLLoader() : pending_(std::make_shared<Pending>(Pending{this})) {}

URLLoader::URLLoader(const URLRequest& request) : URLLoader() {
    load(request);
}

URLLoader::~URLLoader() {
    pending_->owner = nullptr;
    close();
}

bool URLLoader::isLoadableAddress(const std::string& url) {
    auto colon = url.find("://");
    if (colon == std::string::npos)
        return false;
    std::string scheme = url.substr(0, colon);
    for (char& c : scheme)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return (scheme == "http" || scheme == "https") && url.size() > colon + 3;
}

std::string URLLoader::encodeAddress(const std::string& url) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // Each unsafe byte becomes three characters, high nibble first: a space gives "%20" and byte
    // 0xE9 gives "%E9". '%' is not in the unsafe set, so escapes already present pass unchanged.
    for (unsigned char c : url) {
        bool unsafe = c <= 0x20 || c >= 0x7F || c == '"' || c == '<' || c == '>' || c == '\\' ||
                      c == '^' || c == '`' || c == '{' || c == '|' || c == '}';
        if (unsafe) {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0xF];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

void URLLoader::load(const URLRequest& request) {
    // Closing first cancels the previous request and invalidates its outcome. The new generation
    // is then captured for this request.
    close();
    std::uint64_t generation = ++pending_->generation;
    url_ = request.url;
    Runtime& runtime = Runtime::current();
    if (!isLoadableAddress(url_)) {
        // Reported at a later tick, like every other outcome.
        std::weak_ptr<Pending> pending = pending_;
        std::string text = "Error #2048: Security sandbox violation: cannot load data from " +
                           url_ + " (only http and https addresses are loaded).";
        runtime.mainQueue().post([pending, generation, text] {
            auto p = pending.lock();
            if (p && p->owner && p->generation == generation) {
                p->owner->fail(SecurityErrorEvent::SECURITY_ERROR, text, 2048);
            }
        });
        return;
    }
    client_ = HttpClient::of(runtime);
    auto client = client_.lock();
    std::weak_ptr<Pending> pending = pending_;
    // The encoded address is what gets sent; url_ keeps the text as given for error messages.
    request_ = client->get(encodeAddress(url_), settings_,
                           [pending, generation](const HttpResponse& response) {
                               auto p = pending.lock();
                               if (p && p->owner && p->generation == generation) {
                                   p->owner->deliver(response);
                               }
                           });
}

void URLLoader::close() {
    // The bump happens even when request_ is 0, so that a queued security error is dropped too.
    ++pending_->generation;
    if (request_) {
        if (auto client = client_.lock())
            client->cancel(request_);
        request_ = 0;
    }
}

void URLLoader::deliver(const HttpResponse& response) {
    // Clearing the id first keeps a later close() from cancelling a request that has already
    // finished.
    request_ = 0;
    if (!response.ok) {
        fail(IOErrorEvent::IO_ERROR,
             "Error #2032: Stream Error. URL: " + url_ + " (" + response.error + ")", 2032);
        return;
    }
    // data_ is replaced only on success; a failed load leaves the previous body in place.
    data_ = response.body;
    Event complete(Event::COMPLETE);
    dispatchReportingErrors(*this, complete);
}

void URLLoader::fail(const std::string& type, const std::string& text, int errorID) {
    request_ = 0;
    if (type == IOErrorEvent::IO_ERROR) {
        IOErrorEvent event(type, false, false, text, errorID);
        // A warning is printed only when nothing listens, so an unhandled failure still leaves a
        // trace.
        if (!hasEventListener(type))
            std::cerr << "warning: " << text << '\n';
        dispatchReportingErrors(*this, event);
    } else {
        SecurityErrorEvent event(type, false, false, text, errorID);
        if (!hasEventListener(type))
            std::cerr << "warning: " << text << '\n';
        dispatchReportingErrors(*this, event);
    }
}

}  // namespace rt
