#include "tools/maker-server/MakerServer.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

namespace maker {

MakerServer::MakerServer(Scenario scenario, std::ostream* log)
    : scenario_(std::move(scenario)), log_(log), server_(std::make_unique<httplib::Server>()) {
    // One request a connection: the game opens a new one each time anyway.
    server_->set_keep_alive_max_count(1);
    // Any script name: those the scenario has replies for are answered, others get 404.
    server_->Get(R"(/[A-Za-z0-9_.-]+)",
                 [this](const httplib::Request& req, httplib::Response& res) {
                     int status = 200;
                     std::string body;
                     handle(req.method, req.target, req.path, status, body);
                     res.status = status;
                     res.set_content(body, "text/plain; charset=utf-8");
                 });
}

MakerServer::~MakerServer() {
    stop();
}

int MakerServer::bind(int port) {
    if (port == 0)
        return server_->bind_to_any_port("127.0.0.1");
    return server_->bind_to_port("127.0.0.1", port) ? port : -1;
}

void MakerServer::run() {
    server_->listen_after_bind();
}

bool MakerServer::serving() const {
    return server_->is_running();
}

void MakerServer::stop() {
    {
        std::lock_guard lock(mutex_);
        stopped_ = true;
    }
    stopping_.notify_all();
    server_->stop();
}

std::vector<LoggedRequest> MakerServer::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

void MakerServer::handle(const std::string& method, const std::string& target,
                         const std::string& path, int& status, std::string& body) {
    const std::string script = path.substr(1);
    const auto q = target.find('?');
    LoggedRequest logged{target, script,
                         decodeQuery(q == std::string::npos ? "" : target.substr(q + 1))};

    std::unique_lock lock(mutex_);
    const std::size_t index = served_[script]++;
    const Reply* reply = scenario_.reply(script, index);
    status = reply ? reply->status : 404;
    if (log_) {
        nlohmann::json line;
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
    if (!reply) {
        body = "no reply for " + script + "\n";
        return;
    }
    if (reply->delayMs > 0) {
        stopping_.wait_for(lock, std::chrono::milliseconds(reply->delayMs),
                           [this] { return stopped_; });
        if (stopped_) {
            status = 503;
            return;
        }
    }
    body = reply->body;
}

}  // namespace maker
