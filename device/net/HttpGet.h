#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace dev {

// What one GET brought back. A reply is whatever status line arrived, a 3xx or a 500 included;
// a connection that failed, a reply cut off by the time-out, or a body over the cap bring none.
struct HttpReply {
    long status = 0;                  // 0 when no reply arrived
    std::optional<std::string> body;  // the bytes received, when a reply arrived
    // The Content-Length the reply announced. A reply without the header announces nothing, which
    // the callers count as 0: any body it brings is whole.
    std::optional<std::size_t> announcedLength;
    std::string error;  // why there is no reply (or why the body is short), for logs
};

// The device's HTTP client: one synchronous GET on the calling device thread.
class HttpGet {
  public:
    // A reply body larger than this is cut off, and the try brings no reply.
    static constexpr std::size_t maxBodyBytes = 8u << 20;

    // On a device thread: GETs `url` (http only), following no redirect, within `timeoutSeconds`
    // on the runtime's clock (headless: frames; a window run also ends it after that much real
    // time). The thread counts as the runtime's outside work meanwhile, a wait on the server that
    // hears each byte it sends and each look the thread takes, so headless runs stay
    // reproducible. Quitting the device aborts the
    // transfer: the result then has no reply. Throws std::logic_error on any other thread.
    static HttpReply get(const std::string& url, double timeoutSeconds);
};

}  // namespace dev
