#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace dev {

class DeviceCore;

namespace gamekit {

using Date = std::chrono::system_clock::time_point;

// The platform's own enumeration values.
enum class TimeScope : int { Today = 0, Week = 1, AllTime = 2 };
enum class PlayerScope : int { Global = 0, FriendsOnly = 1 };

struct Player {
    std::string playerID;
    std::string alias;  // UTF-8
    bool isFriend = false;
};

struct Score {
    std::string category;
    std::int64_t value = 0;
    std::string formattedValue;
    Date date{};
    int rank = 0;  // 1 for the best; 0 until the score has been ranked on a leaderboard
    std::string playerID;
};

struct Achievement {
    std::string identifier;
    double percentComplete = 0;
};

// A page of a leaderboard: filled in by a load, from the request's category, scopes and range.
struct Leaderboard {
    std::string category;
    std::string title;
    PlayerScope playerScope = PlayerScope::Global;
    TimeScope timeScope = TimeScope::AllTime;
    int rangeStart = 1;  // 1-based
    int rangeLength = 25;
    int maxRange = 0;  // how many ranked entries the scopes hold
    std::optional<Score> localPlayerScore;
    // Absent when the page holds no score, as the platform answers.
    std::optional<std::vector<Score>> scores;
};

struct Error {
    std::string description;
};
using MaybeError = std::optional<Error>;

// The device's game service: the local player, the leaderboards and the achievements.
//
// The account, the other players, the friends and their scores come from the profile's
// "gameService" object:
//   "present": bool (default true): false leaves the device without the service
//   "localPlayer": {"id", "alias", "signedIn": bool}
//   "players": [{"id", "alias"}], "friends": [id]
//   "leaderboards": [{"category", "title"}]
//   "scores": [{"category", "player": id, "value": int64, "ageSeconds": number}]
//   "achievements": [{"identifier", "title"}]: the list the achievement screen shows
//   "latencySeconds": number (default 0.25): the pause before a completion, on the runtime clock
//   "fail": ["authenticate" | "reportScore" | "reportAchievement" | "loadScores" |
//            "loadPlayers" | "loadFriends"]: those requests complete with an error
// What the player reports is kept in GameService.json in the device folder, so a later run ranks
// it; a damaged one is set aside and the service starts with nothing reported. Completions run on a
// device thread of the service, never on the main thread; a request made while the device quits
// never completes.
class GameService : public std::enable_shared_from_this<GameService> {
  public:
    // Any thread: the service of the current device, made on first use; null when the device has
    // none (no device, or "present": false).
    static std::shared_ptr<GameService> shared();

    GameService(nlohmann::json settings, std::filesystem::path folder);

    // Any thread.
    bool isAuthenticated() const;
    Player localPlayer() const;

    void authenticate(std::function<void(MaybeError)> completion);
    void reportScore(Score score, std::function<void(MaybeError)> completion);
    void reportAchievement(Achievement achievement, std::function<void(MaybeError)> completion);
    void loadScores(Leaderboard request,
                    std::function<void(std::optional<Leaderboard>, MaybeError)> completion);
    // The known players among the identifiers, in their order (unknown ones are left out).
    void loadPlayers(
        std::vector<std::string> identifiers,
        std::function<void(std::optional<std::vector<Player>>, MaybeError)> completion);
    // The local player's friends' identifiers.
    void loadFriends(
        std::function<void(std::optional<std::vector<std::string>>, MaybeError)> completion);

    // Any thread: what has been reported so far.
    std::vector<Score> reportedScores() const;
    std::optional<double> achievementPercent(const std::string& identifier) const;

    // The leaderboard as a load answers it, without the latency (the screens use it).
    Leaderboard ranked(Leaderboard request, Date now) const;
    std::vector<Player> players(const std::vector<std::string>& identifiers) const;
    std::string titleOf(const std::string& category) const;
    // The profile's first leaderboard ("" without one).
    std::string firstCategory() const;
    // The profile's achievements: identifier and title.
    std::vector<std::pair<std::string, std::string>> achievementList() const;

  private:
    // Runs `work` on a service thread after the latency.
    void later(const char* name, std::function<void()> work);
    bool fails(const std::string& request) const;
    void save() const;  // locked
    Leaderboard rankedLocked(Leaderboard request, Date now) const;

    mutable std::mutex mutex_;
    const nlohmann::json settings_;
    const std::filesystem::path file_;
    bool keptUnread_ = false;  // the kept record was not read, so it is not written over
    double latency_ = 0.25;
    Player local_;
    bool signedIn_ = false;
    std::vector<Player> players_;
    std::vector<std::string> friends_;
    std::vector<Score> profileScores_;
    std::vector<Score> reported_;
    nlohmann::json achievements_ = nlohmann::json::object();
};

// "12,345": the value with its thousands grouped.
std::string formatScore(std::int64_t value);

}  // namespace gamekit
}  // namespace dev
