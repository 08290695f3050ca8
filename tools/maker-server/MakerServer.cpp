/*
 * Serves scripted HTTP replies on loopback addresses: one httplib server per host number at
 * 127.0.0.N, skipping hosts the scenario marks down. Each matching GET goes through handle, which
 * counts calls per script to choose the reply, applies the host's status and delay, logs one JSON
 * line and records the request. bindHosts must come before run, which blocks until stop. served_,
 * requests_ and stopped_ are shared between server threads under mutex_, and stop also wakes
 * handlers waiting out a delay.
 */
#include "tools/maker-server/MakerServer.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <optional>
#include <thread>

namespace maker {

namespace {

std::string address(int host) {
    return "127.0.0." + std::to_string(host);
}

}  // namespace

MakerServer::MakerServer(Scenario scenario, std::ostream* log)
    : scenario_(std::move(scenario)), log_(log) {}

std::unique_ptr<httplib::Server> MakerServer::makeServer(int host) {
    auto server = std::make_unique<httplib::Server>();
    // One request a connection: the game opens a new one each time anyway.
    server->set_keep_alive_max_count(1);
    // Any script name: those the scenario has replies for are answered, others get 404.
    server->Get(R"(/[A-Za-z0-9_.-]+)",
                [this, host](const httplib::Request& req, httplib::Response& res) {
                    int status = 200;
                    std::string body;
                    // handle fills in status and body, which start as 200 and empty.
                    handle(host, req.method, req.target, req.path, status, body);
                    res.status = status;
                    res.set_content(body, "text/plain; charset=utf-8");
                });
    return server;
}

MakerServer::~MakerServer() {
    stop();
}

int MakerServer::bind(int port) {
    return bindHosts(port, 1);
}

int MakerServer::bindHosts(int port, int hosts) {
    // Returns -1 for a host count out of range, or when listeners are already bound.
    if (hosts < 1 || hosts > MAX_HOSTS || !listeners_.empty())
        return -1;
    for (int host = 1; host <= hosts; ++host) {
        if (scenario_.host(host).down)
            continue;
        auto server = makeServer(host);
        // With port 0 the first bound host picks a free port, and every later host binds that same
        // number.
        if (port == 0) {
            port = server->bind_to_any_port(address(host));
            if (port < 0)
                return -1;
        } else if (!server->bind_to_port(address(host), port)) {
            return -1;
        }
        listeners_.push_back({host, std::move(server)});
    }
    // Every host down: nothing listens, and the port asked for is reported as is.
    return port;
}

void MakerServer::run() {
    std::vector<std::thread> others;
    // Every listener but the first runs on its own thread, and the first runs on the calling one.
    // With none bound, run waits for stop instead.
    for (std::size_t i = 1; i < listeners_.size(); ++i)
        others.emplace_back([server = listeners_[i].server.get()] { server->listen_after_bind(); });
    if (!listeners_.empty()) {
        listeners_.front().server->listen_after_bind();
    } else {
        std::unique_lock lock(mutex_);
        stopping_.wait(lock, [this] { return stopped_; });
    }
    for (auto& t : others)
        t.join();
}

bool MakerServer::serving() const {
    // With no listeners this reports true.
    for (const auto& listener : listeners_) {
        if (!listener.server->is_running())
            return false;
    }
    return true;
}

void MakerServer::stop() {
    {
        std::lock_guard lock(mutex_);
        stopped_ = true;
    }
    stopping_.notify_all();
    for (const auto& listener : listeners_)
        listener.server->stop();
}

std::vector<LoggedRequest> MakerServer::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

void MakerServer::handle(int host, const std::string& method, const std::string& target,
                         const std::string& path, int& status, std::string& body) {
    const std::string script = path.substr(1);
    const auto q = target.find('?');
    LoggedRequest logged{address(host), target, script,
                         decodeQuery(q == std::string::npos ? "" : target.substr(q + 1))};
    const HostRule rule = scenario_.host(host);

    std::unique_lock lock(mutex_);
    // Calls are counted per script from 0, including calls that a host status answers. The first
    // call asks for reply 0, the second for reply 1.
    const std::size_t index = served_[script]++;
    const Reply* reply = rule.status != 0 ? nullptr : scenario_.reply(script, index);
    std::optional<std::string> file;
    if (reply && !reply->imageFolder.empty()) {
        // If the key appears more than once, the last matching value decides the file.
        for (const auto& [key, value] : logged.query) {
            if (key == reply->fileKey)
                file = readServedFile(reply->imageFolder, value + reply->fileSuffix);
        }
    }
    // A host status wins. Otherwise a missing reply or a missing image file gives 404, and only
    // after that does the reply's own status apply.
    status = rule.status != 0                                   ? rule.status
             : !reply || (!reply->imageFolder.empty() && !file) ? 404
                                                                : reply->status;
    if (log_) {
        nlohmann::json line;
        line["host"] = logged.host;
        line["method"] = method;
        line["target"] = target;
        line["script"] = script;
        line["index"] = index;
        line["query"] = nlohmann::json::array();
        for (const auto& [key, value] : logged.query)
            line["query"].push_back({key, value});
        line["status"] = status;
        // Bytes that are not UTF-8 are logged as replacement characters.
        *log_ << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
        log_->flush();
    }
    requests_.push_back(std::move(logged));
    const long delayMs = rule.delayMs + (reply ? reply->delayMs : 0);
    if (delayMs > 0) {
        // Waiting releases mutex_, so other requests go ahead during a delay. stop ends the wait
        // early, and the request gets 503 with an empty body.
        stopping_.wait_for(lock, std::chrono::milliseconds(delayMs), [this] { return stopped_; });
        if (stopped_) {
            status = 503;
            return;
        }
    }
    if (rule.status != 0)
        return;
    if (!reply) {
        body = "no reply for " + script + "\n";
        return;
    }
    if (!reply->imageFolder.empty()) {
        if (file)
            body = std::move(*file);
        else
            body = "no such image\n";
        return;
    }
    body = reply->body;
}

}  // namespace maker
