#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

// A loopback server that answers every connection with the same raw bytes, for replies a proper
// HTTP server will not send: a body shorter than its Content-Length, no Content-Length at all,
// or a reply that never ends (`holdOpen`: the connection stays open until the server goes; with
// `drip`, one more byte comes every `drip` meanwhile).
class RawHttpServer {
  public:
    explicit RawHttpServer(std::string reply, bool holdOpen = false,
                           std::chrono::milliseconds drip = {})
        : reply_(std::move(reply)), holdOpen_(holdOpen), drip_(drip) {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(listener_, 16);
        socklen_t length = sizeof address;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { serve(); });
    }
    ~RawHttpServer() {
        stop_ = true;
        thread_.join();
        ::close(listener_);
    }
    RawHttpServer(const RawHttpServer&) = delete;
    RawHttpServer& operator=(const RawHttpServer&) = delete;

    int port() const { return port_; }
    std::string url(const std::string& path = "/") const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

  private:
    // Waits on `fd` in short slices so the server notices it is asked to stop.
    bool readable(int fd) {
        while (!stop_) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 10) > 0)
                return true;
        }
        return false;
    }

    void serve() {
        while (readable(listener_)) {
            const int client = ::accept(listener_, nullptr, nullptr);
            if (client < 0)
                continue;
            // The request ends at its blank line; its content does not matter.
            std::string request;
            char buffer[1024];
            while (request.find("\r\n\r\n") == std::string::npos && readable(client)) {
                const ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
                if (got <= 0)
                    break;
                request.append(buffer, static_cast<std::size_t>(got));
            }
            ::send(client, reply_.data(), reply_.size(), MSG_NOSIGNAL);
            while (holdOpen_ && drip_.count() > 0 && !stop_) {
                std::this_thread::sleep_for(drip_);
                if (::send(client, "x", 1, MSG_NOSIGNAL) != 1)
                    break;
            }
            if (holdOpen_) {
                while (!stop_ && readable(client)) {
                    if (::recv(client, buffer, sizeof buffer, 0) <= 0)
                        break;
                }
            }
            ::close(client);
        }
    }

    std::string reply_;
    bool holdOpen_;
    std::chrono::milliseconds drip_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};
