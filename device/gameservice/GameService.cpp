/*
 * Provides the device's game service from the profile's settings and a kept record. The
 * constructor reads players, friends and age-dated scores from the settings, then loads
 * GameService.json, checks its shape and takes its reported scores and achievements. Each request
 * sleeps for the latency on a detached device thread. It then takes the mutex, checks the fail
 * list and, for most requests, sign-in, changes or reads state, and calls its completion after
 * unlocking. Reports rewrite the whole record while locked. rankedLocked builds each leaderboard
 * page from profile and reported scores, for loads and screens alike.
 */
#include "device/gameservice/GameService.h"

#include <algorithm>
#include <cmath>

#include "device/core/DeviceCore.h"
#include "device/core/DeviceFiles.h"
#include "device/core/DeviceLog.h"
#include "device/core/DeviceRecord.h"
#include "device/system/Calendar.h"
#include "device/threads/DeviceThread.h"

namespace dev::gamekit {

namespace {

// Milliseconds since 1970, the unit the kept record stores and fromMillis reads back.
std::int64_t millis(Date date) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(date.time_since_epoch()).count();
}

// Seconds (about 126 years) a date may lie either way of 1970, and an age either way of now:
// well inside what the clock's nanoseconds count (about 292 years), so no date or age read
// from a file, nor a date worked out from an age, overflows it.
constexpr double kMostSeconds = 4.0e9;

// NaN is set to zero first, because clamping would pass it unchanged to the cast; anything else is
// held to plus or minus 4e9 s, so an ageSeconds of 1e12 becomes 4e9.
Date::duration secondsWithin(double seconds) {
    if (std::isnan(seconds))
        seconds = 0;
    return std::chrono::duration_cast<Date::duration>(
        std::chrono::duration<double>(std::clamp(seconds, -kMostSeconds, kMostSeconds)));
}

Date fromMillis(std::int64_t ms) {
    // 4e9 s as milliseconds, 4e12: a kept date of 9e15 ms is read as 4e12 ms after 1970.
    constexpr auto most = static_cast<std::int64_t>(kMostSeconds) * 1000;
    return Date(std::chrono::duration_cast<Date::duration>(
        std::chrono::milliseconds(std::clamp(ms, -most, most))));
}

// A missing id or alias reads as empty text; isFriend is left false for the caller, which knows
// the friends.
Player readPlayer(const nlohmann::json& item) {
    return Player{item.value("id", std::string()), item.value("alias", std::string()), false};
}

// What is wrong with the kept record, key named, or "" when it is sound:
// {"scores": [{"category": text, "player": text, "value": int64, "date": int64 ms}],
//  "achievements": {identifier: number}}, every key optional.
std::string keptRecordProblem(const nlohmann::json& kept) {
    // Each check below guards a typed read in the constructor: once this returns "", the value()
    // calls there cannot throw on the kept record.
    if (!kept.is_object())
        return "not a JSON object";
    const auto scores = kept.find("scores");
    if (scores != kept.end()) {
        if (!scores->is_array())
            return "scores: not an array";
        for (std::size_t i = 0; i < scores->size(); ++i) {
            const nlohmann::json& item = (*scores)[i];
            const std::string at = "scores[" + std::to_string(i) + "]";
            if (!item.is_object())
                return at + ": not an object";
            for (const char* key : {"category", "player"}) {
                if (item.contains(key) && !item[key].is_string())
                    return at + "." + key + ": not text";
            }
            if (item.contains("value") && !isInt64(item["value"]))
                return at + ".value: not a whole number";
            // Milliseconds since 1970; one beyond the clock's range is held to it as it is read.
            if (item.contains("date") && !isInt64(item["date"]))
                return at + ".date: not a time";
        }
    }
    const auto achievements = kept.find("achievements");
    if (achievements != kept.end()) {
        if (!achievements->is_object())
            return "achievements: not an object";
        for (const auto& [identifier, percent] : achievements->items()) {
            // The identifier is cut to 40 characters so a long key cannot swell the reason.
            if (!percent.is_number())
                return "achievements." + identifier.substr(0, 40) + ": not a number";
        }
    }
    return "";
}

}  // namespace

// Groups from the right: for -1234567 the digits are "1234567" (7 long), and a comma goes before
// positions 1 and 4, where 7 - i is a multiple of 3, giving "-1,234,567".
std::string formatScore(std::int64_t value) {
    const bool negative = value < 0;
    std::string digits = std::to_string(value);
    // The sign is put back after grouping, so it is never counted as a digit; the smallest int64
    // works too, since to_string gives its digits without negating it.
    if (negative)
        digits.erase(0, 1);
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += ',';
        out += digits[i];
    }
    return negative ? "-" + out : out;
}

std::shared_ptr<GameService> GameService::shared() {
    auto core = DeviceCore::current();
    if (!core)
        return nullptr;
    // The device keeps its service; a later device gets its own.
    return core->gameService([&core]() -> std::shared_ptr<GameService> {
        const nlohmann::json& settings = core->profile().gameService;
        // Only an explicit "present": false gives no service; a missing key or settings that are
        // not an object count as present.
        if (settings.is_object() && !settings.value("present", true))
            return nullptr;
        // Settings that are not an object are replaced by an empty one, so every default applies.
        return std::make_shared<GameService>(
            settings.is_object() ? settings : nlohmann::json::object(), core->folder());
    });
}

GameService::GameService(nlohmann::json settings, std::filesystem::path folder)
    : settings_(std::move(settings)), file_(std::move(folder) / "GameService.json") {
    latency_ = settings_.value("latencySeconds", 0.25);
    // A localPlayer that is not an object is ignored, leaving the default player G:1, signed out.
    if (auto it = settings_.find("localPlayer"); it != settings_.end() && it->is_object()) {
        local_ = readPlayer(*it);
        signedIn_ = it->value("signedIn", false);
    } else {
        local_ = Player{"G:1", "Player", false};
    }
    for (const auto& id : settings_.value("friends", nlohmann::json::array()))
        friends_.push_back(id.get<std::string>());
    for (const auto& item : settings_.value("players", nlohmann::json::array())) {
        Player player = readPlayer(item);
        // A player is a friend when its id is in the friends list, which is read before the
        // players for this.
        player.isFriend =
            std::find(friends_.begin(), friends_.end(), player.playerID) != friends_.end();
        players_.push_back(std::move(player));
    }
    // One now for all profile scores: an ageSeconds of 3600 dates a score an hour before the
    // service was made, so the Today and Week scopes see it age during the run.
    const Date now = currentDate();
    for (const auto& item : settings_.value("scores", nlohmann::json::array())) {
        Score score;
        score.category = item.value("category", std::string());
        score.playerID = item.value("player", std::string());
        score.value = item.value("value", std::int64_t{0});
        score.formattedValue = formatScore(score.value);
        score.date = now - secondsWithin(item.value("ageSeconds", 0.0));
        profileScores_.push_back(std::move(score));
    }

    DeviceRecord record(file_, "GameService");
    const auto kept = record.load();
    // Taken from the record so save does not write over a file load refused.
    keptUnread_ = record.leftUnread();
    if (!kept)
        return;
    // A record that parses but has the wrong shape is set aside whole and none of it is used;
    // setAside leaves it unread when the rename fails, hence the second read of leftUnread.
    if (const std::string problem = keptRecordProblem(*kept); !problem.empty()) {
        record.setAside(problem);
        keptUnread_ = record.leftUnread();
        return;
    }
    // Kept scores keep their absolute dates, unlike profile scores, which are dated relative to
    // now.
    for (const auto& item : kept->value("scores", nlohmann::json::array())) {
        Score score;
        score.category = item.value("category", std::string());
        score.playerID = item.value("player", std::string());
        score.value = item.value("value", std::int64_t{0});
        score.formattedValue = formatScore(score.value);
        score.date = fromMillis(item.value("date", std::int64_t{0}));
        reported_.push_back(std::move(score));
    }
    // Achievements are copied as they are; the shape check has made each value a number.
    if (auto it = kept->find("achievements"); it != kept->end())
        achievements_ = *it;
}

bool GameService::isAuthenticated() const {
    std::lock_guard lock(mutex_);
    return signedIn_;
}

Player GameService::localPlayer() const {
    std::lock_guard lock(mutex_);
    return local_;
}

bool GameService::fails(const std::string& request) const {
    // A request fails when its name appears as a string in the fail list; other entries are
    // skipped.
    for (const auto& item : settings_.value("fail", nlohmann::json::array()))
        if (item.is_string() && item.get<std::string>() == request)
            return true;
    return false;
}

void GameService::later(const char* name, std::function<void()> work) {
    // The latency is copied into the thread; when sleepFor returns false the work, and with it the
    // completion, never runs.
    DeviceThread::detach(std::string("game service ") + name,
                         [latency = latency_, work = std::move(work)] {
                             if (DeviceThread::sleepFor(latency))
                                 work();
                         });
}

void GameService::authenticate(std::function<void(MaybeError)> completion) {
    // shared_from_this keeps the service alive until the work has run, so the service must already
    // be owned by a shared_ptr.
    later("authenticate", [self = shared_from_this(), completion = std::move(completion)] {
        MaybeError error;
        {
            std::lock_guard lock(self->mutex_);
            if (self->fails("authenticate"))
                error = Error{"The player could not be signed in."};
            else
                self->signedIn_ = true;
        }
        // The completion is called after the lock is released, so it may call back into the
        // service without deadlocking on the non-recursive mutex.
        completion(error);
    });
}

void GameService::reportScore(Score score, std::function<void(MaybeError)> completion) {
    later("reportScore", [self = shared_from_this(), score = std::move(score),
                          completion = std::move(completion)] {
        MaybeError error;
        {
            std::lock_guard lock(self->mutex_);
            // A score report needs a signed-in player as well as no configured failure.
            if (self->fails("reportScore") || !self->signedIn_) {
                error = Error{"The score was not reported."};
            } else {
                // The stored copy is credited to the local player whatever id the caller gave, and
                // its display text is recomputed from the value.
                Score kept = score;
                kept.playerID = self->local_.playerID;
                kept.formattedValue = formatScore(kept.value);
                self->reported_.push_back(std::move(kept));
                // Saved while still locked, so two reports cannot write the file out of order.
                self->save();
            }
        }
        completion(error);
    });
}

void GameService::reportAchievement(Achievement achievement,
                                    std::function<void(MaybeError)> completion) {
    later("reportAchievement", [self = shared_from_this(), achievement = std::move(achievement),
                                completion = std::move(completion)] {
        MaybeError error;
        {
            std::lock_guard lock(self->mutex_);
            if (self->fails("reportAchievement") || !self->signedIn_) {
                error = Error{"The achievement was not reported."};
            } else {
                // An achievement never goes back.
                const double before = self->achievements_.value(achievement.identifier, 0.0);
                // The report is clamped to 0..100 before the max: with 50 kept, 30 leaves 50 and
                // 150 stores 100.
                self->achievements_[achievement.identifier] =
                    std::max(before, std::clamp(achievement.percentComplete, 0.0, 100.0));
                self->save();
            }
        }
        completion(error);
    });
}

void GameService::loadScores(
    Leaderboard request, std::function<void(std::optional<Leaderboard>, MaybeError)> completion) {
    later("loadScores", [self = shared_from_this(), request = std::move(request),
                         completion = std::move(completion)] {
        std::optional<Leaderboard> loaded;
        MaybeError error;
        {
            std::lock_guard lock(self->mutex_);
            // The page is ranked at the time the work runs, after the latency, not at the time of
            // the request.
            if (self->fails("loadScores") || !self->signedIn_)
                error = Error{"The scores could not be loaded."};
            else
                loaded = self->rankedLocked(request, currentDate());
        }
        completion(std::move(loaded), error);
    });
}

void GameService::loadPlayers(
    std::vector<std::string> identifiers,
    std::function<void(std::optional<std::vector<Player>>, MaybeError)> completion) {
    later("loadPlayers", [self = shared_from_this(), identifiers = std::move(identifiers),
                          completion = std::move(completion)] {
        // Unlike the other loads this one needs no sign-in, and it takes no lock here because
        // players() locks.
        if (self->fails("loadPlayers")) {
            completion(std::nullopt, Error{"The players could not be loaded."});
            return;
        }
        completion(self->players(identifiers), std::nullopt);
    });
}

void GameService::loadFriends(
    std::function<void(std::optional<std::vector<std::string>>, MaybeError)> completion) {
    later("loadFriends", [self = shared_from_this(), completion = std::move(completion)] {
        std::optional<std::vector<std::string>> friends;
        MaybeError error;
        {
            std::lock_guard lock(self->mutex_);
            // The friends are copied under the lock, so the completion gets a snapshot.
            if (self->fails("loadFriends") || !self->signedIn_)
                error = Error{"The friends could not be loaded."};
            else
                friends = self->friends_;
        }
        completion(std::move(friends), error);
    });
}

std::vector<Score> GameService::reportedScores() const {
    std::lock_guard lock(mutex_);
    return reported_;
}

std::optional<double> GameService::achievementPercent(const std::string& identifier) const {
    std::lock_guard lock(mutex_);
    auto it = achievements_.find(identifier);
    // Unknown identifiers and values that are not numbers both give nullopt.
    if (it == achievements_.end() || !it->is_number())
        return std::nullopt;
    return it->get<double>();
}

std::vector<Player> GameService::players(const std::vector<std::string>& identifiers) const {
    std::lock_guard lock(mutex_);
    std::vector<Player> found;
    for (const std::string& id : identifiers) {
        // The local player is matched before the profile's players; unknown ids are skipped and a
        // repeated id is answered each time.
        if (id == local_.playerID) {
            found.push_back(local_);
            continue;
        }
        auto it = std::find_if(players_.begin(), players_.end(),
                               [&](const Player& p) { return p.playerID == id; });
        if (it != players_.end())
            found.push_back(*it);
    }
    return found;
}

std::string GameService::titleOf(const std::string& category) const {
    // The first leaderboard with the category wins; without a title the category itself is the
    // title.
    for (const auto& item : settings_.value("leaderboards", nlohmann::json::array()))
        if (item.value("category", std::string()) == category)
            return item.value("title", category);
    return category;
}

std::string GameService::firstCategory() const {
    const auto boards = settings_.value("leaderboards", nlohmann::json::array());
    // A first board without a category also gives "".
    return boards.empty() ? std::string() : boards[0].value("category", std::string());
}

std::vector<std::pair<std::string, std::string>> GameService::achievementList() const {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& item : settings_.value("achievements", nlohmann::json::array())) {
        const std::string id = item.value("identifier", std::string());
        // An achievement without a title is listed under its identifier.
        out.emplace_back(id, item.value("title", id));
    }
    return out;
}

Leaderboard GameService::ranked(Leaderboard request, Date now) const {
    std::lock_guard lock(mutex_);
    return rankedLocked(std::move(request), now);
}

// Each player's best score in the scopes, ranked by value (the earlier of two equal scores
// first), then the requested page of them.
Leaderboard GameService::rankedLocked(Leaderboard request, Date now) const {
    using namespace std::chrono_literals;
    request.title = titleOf(request.category);
    const auto inTime = [&](const Score& s) {
        switch (request.timeScope) {
            case TimeScope::Today:
                // A score dated after now counts as today, since the difference is then negative.
                return now - s.date < 24h;
            case TimeScope::Week:
                return now - s.date < 24h * 7;
            default:
                return true;
        }
    };
    const auto inPlayers = [&](const Score& s) {
        // FriendsOnly keeps the local player's scores and those of the listed friends.
        return request.playerScope == PlayerScope::Global || s.playerID == local_.playerID ||
               std::find(friends_.begin(), friends_.end(), s.playerID) != friends_.end();
    };
    // Ties go to the earlier date, then the smaller player id, so the order never depends on the
    // order of the input.
    const auto better = [](const Score& a, const Score& b) {
        if (a.value != b.value)
            return a.value > b.value;
        if (a.date != b.date)
            return a.date < b.date;
        return a.playerID < b.playerID;
    };
    std::vector<Score> best;
    // Profile scores are seen before reported ones, but each player keeps whichever is better:
    // with 100 in the profile and 100 reported later, the earlier profile score stays.
    for (const auto* list : {&profileScores_, &reported_}) {
        for (const Score& s : *list) {
            if (s.category != request.category || !inTime(s) || !inPlayers(s))
                continue;
            auto it = std::find_if(best.begin(), best.end(),
                                   [&](const Score& b) { return b.playerID == s.playerID; });
            if (it == best.end())
                best.push_back(s);
            else if (better(s, *it))
                *it = s;
        }
    }
    std::sort(best.begin(), best.end(), better);
    // Ranks follow the sorted order from 1, so equal values still get distinct ranks.
    for (std::size_t i = 0; i < best.size(); ++i)
        best[i].rank = static_cast<int>(i + 1);

    // maxRange counts every ranked entry in the scopes, not just those on the page.
    request.maxRange = static_cast<int>(best.size());
    request.localPlayerScore.reset();
    // The local player's entry is searched across all ranked scores, so it is set even when it
    // lies off the page.
    for (const Score& s : best)
        if (s.playerID == local_.playerID)
            request.localPlayerScore = s;
    request.scores.reset();
    // A start below 1 counts as 1 and a negative length as 0: with 30 entries, start 26 and length
    // 25 give entries 26 to 30, while start 40 leaves scores absent.
    const long first = std::max(request.rangeStart, 1) - 1;
    const long end = std::min<long>(first + std::max(request.rangeLength, 0), best.size());
    if (first < end)
        request.scores = std::vector<Score>(best.begin() + first, best.begin() + end);
    return request;
}

void GameService::save() const {
    // A record that load could not read is never replaced; reports then live only in memory for
    // this run.
    if (keptUnread_)
        return;
    // The whole record is rewritten each time, in the shape keptRecordProblem accepts, with dates
    // as milliseconds.
    nlohmann::json scores = nlohmann::json::array();
    for (const Score& s : reported_)
        scores.push_back({{"category", s.category},
                          {"player", s.playerID},
                          {"value", s.value},
                          {"date", millis(s.date)}});
    const nlohmann::json kept = {{"scores", scores}, {"achievements", achievements_}};
    std::string why;
    // A failed write is only logged; what was reported stays in memory.
    if (!writeDeviceFile(file_, kept.dump(2) + "\n", why))
        log("GameService: " + why);
}

}  // namespace dev::gamekit
