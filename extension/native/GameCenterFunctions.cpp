/*
 * Native functions for the game service: a support check, sign-in, score and achievement reports,
 * and loads of friends, the local player's score and leaderboards. Calls that need a player go
 * through signedIn, which sends "NotAuthenticated" and stops when nobody is signed in. Every
 * asynchronous handler captures a shared_ptr to the NativeState, so the state lives until the
 * handler runs. A load sends its key in the status; the script side then passes that key to a
 * getStored* function, which turns the stored value into records.
 */
#include <any>
#include <initializer_list>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "device/core/DeviceLog.h"
#include "device/gameservice/GameService.h"
#include "device/system/Calendar.h"
#include "device/system/SystemInfo.h"
#include "extension/native/FRETypeConversion.h"
#include "extension/native/GameCenterRecords.h"
#include "extension/native/NativeFunctions.h"
#include "extension/native/NativeState.h"
#include "extension/native/StatusEvents.h"

// The game service for the script side. Loads finish on the service's own thread: their handlers
// park the results in the store of returned objects (which takes a lock, since the main thread
// fetches from it) and send a "...Complete" level whose code is the key; the fetch functions
// build the records on the main thread.

namespace ext::native {

namespace gk = dev::gamekit;

namespace {

using Service = std::shared_ptr<gk::GameService>;

// Numeric comparison, part by part: "10.0" is above "4.1", and a missing part counts as 0.
bool versionAtLeast(const std::string& version, const std::string& least) {
    // Splits on '.', and std::stol reads each part's leading digits: "5.1beta" becomes {5, 1}, and
    // a part with no leading number becomes 0.
    const auto parts = [](const std::string& text) {
        std::vector<long> out;
        std::stringstream in(text);
        for (std::string part; std::getline(in, part, '.');) {
            try {
                out.push_back(std::stol(part));
            } catch (const std::exception&) {
                out.push_back(0);
            }
        }
        return out;
    };
    auto a = parts(version), b = parts(least);
    // Pads both to the same length so that vector comparison counts missing parts as 0. Without
    // it, {4,1} is a prefix of {4,1,0} and compares lower, so "4.1" would fail a check against
    // "4.1.0". "4" against "4.1" becomes {4,0} < {4,1}, which gives false.
    a.resize(std::max(a.size(), b.size()), 0);
    b.resize(a.size(), 0);
    return a >= b;
}

bool supported() {
    // Needs both a service and a system version of at least 4.1.
    return gk::GameService::shared() != nullptr && versionAtLeast(dev::systemVersion(), "4.1");
}

// The service when the local player is signed in; else "NotAuthenticated" and nothing.
Service signedIn(const NativeState& state) {
    Service service = gk::GameService::shared();
    // A missing service also sends "NotAuthenticated", just like a signed-out player.
    if (service && service->isAuthenticated())
        return service;
    sendStatus(state, "NotAuthenticated");
    return nullptr;
}

bool readInt(uint32_t argc, FREObject argv[], uint32_t index, std::int32_t& value) {
    // The index is checked first, so a call with fewer arguments never reads past argv.
    return index < argc && FREGetObjectAsInt32(argv[index], &value) == FRE_OK;
}

bool readText(uint32_t argc, FREObject argv[], uint32_t index, std::string& text) {
    return index < argc && FREGetObjectAsString(argv[index], text) == FRE_OK;
}

// The leaderboard calls' arguments: a category, then whole numbers, read in order; false at the
// first that is missing or of another type.
bool readCategoryAndInts(uint32_t argc, FREObject argv[], std::string& category,
                         std::initializer_list<std::int32_t*> numbers) {
    if (!readText(argc, argv, 0, category))
        return false;
    // The category is argument 0, so the numbers start at index 1, in the order their pointers are
    // listed.
    uint32_t index = 1;
    for (std::int32_t* number : numbers) {
        if (!readInt(argc, argv, index++, *number))
            return false;
    }
    return true;
}

// What a load stored under the key of argument 0, taken out of the store.
std::optional<std::any> takeEntry(NativeState& state, uint32_t argc, FREObject argv[]) {
    std::string key;
    if (!readText(argc, argv, 0, key))
        return std::nullopt;
    return state.returnObjects.take(key);
}

// The stored load of argument 0's key when it is a T; nothing but "NotAuthenticated" when the
// player is signed out.
template <typename T>
std::shared_ptr<T> takeStored(NativeState& state, uint32_t argc, FREObject argv[]) {
    // Sign-in is checked before anything is taken, so a signed-out fetch leaves the stored entry
    // where it is.
    if (!signedIn(state))
        return nullptr;
    const auto entry = takeEntry(state, argc, argv);
    if (!entry)
        return nullptr;
    // The pointer form of any_cast gives null instead of throwing, so an entry of another type
    // answers null.
    const auto* held = std::any_cast<std::shared_ptr<T>>(&*entry);
    return held ? *held : nullptr;
}

// A score load of the script side's arguments, for a signed-in player: a category, the player
// and time scopes and, with `readRange`, the first rank and how many (else the local player's
// score alone, rank 1 of 1). `loaded` gets a board that came back with scores; any other outcome
// sends `failed`. Nothing is loaded when an argument is missing or of another type. `loaded` runs
// on a device thread with the state's share it holds.
template <typename Loaded>
void loadScores(NativeState& state, uint32_t argc, FREObject argv[], bool readRange,
                const char* failed, Loaded loaded) {
    const Service service = signedIn(state);
    if (!service)
        return;
    std::string category;
    // With readRange false these defaults stand, and the range is rank 1 for a length of 1.
    std::int32_t playerScope = 0, timeScope = 0, rangeStart = 1, rangeLength = 1;
    const bool read =
        readRange ? readCategoryAndInts(argc, argv, category,
                                        {&playerScope, &timeScope, &rangeStart, &rangeLength})
                  : readCategoryAndInts(argc, argv, category, {&playerScope, &timeScope});
    if (!read)
        return;
    gk::Leaderboard board;
    board.category = std::move(category);
    // The script side's integers are cast straight to the scope enums, so the script side must use
    // the enums' numbering.
    board.playerScope = static_cast<gk::PlayerScope>(playerScope);
    board.timeScope = static_cast<gk::TimeScope>(timeScope);
    board.rangeStart = rangeStart;
    board.rangeLength = rangeLength;
    // The handler keeps the service and the state alive. `failed` is held only as a pointer, so it
    // must outlive the load; every caller here passes a string literal.
    service->loadScores(std::move(board),
                        [service, failed, loaded, shared = state.shared_from_this()](
                            std::optional<gk::Leaderboard> result, gk::MaybeError error) {
                            // A board that comes back without a score list counts as a failure, so
                            // `loaded` can always dereference `scores`.
                            if (error || !result || !result->scores) {
                                sendStatus(*shared, failed);
                                return;
                            }
                            loaded(*shared, service, std::move(*result));
                        });
}

// The "localPlayerScore" of a leaderboard record; left unset when it cannot be built.
void setLocalPlayerScore(FREObject record, const gk::Leaderboard& board) {
    if (!board.localPlayerScore)
        return;
    const Service service = gk::GameService::shared();
    if (!service)
        return;
    FREObject score = nullptr;
    // The local score is paired with the local player, since the board carries no player of its
    // own for it.
    if (FRENewObjectFromGKScore(*board.localPlayerScore, service->localPlayer(), &score) == FRE_OK)
        FRESetObjectProperty(record, reinterpret_cast<const uint8_t*>("localPlayerScore"), score,
                             nullptr);
}

}  // namespace

FREObject isSupported(FREContext, void*, uint32_t, FREObject[]) {
    return newBool(supported());
}

FREObject authenticateLocalPlayer(FREContext, void* functionData, uint32_t, FREObject[]) {
    NativeState& state = NativeState::of(functionData);
    // An unsupported device gets the not-authenticated status straight away, with no attempt to
    // sign in.
    if (!supported()) {
        sendStatus(state, "LocalPlayerNotAuthenticated");
        return nullptr;
    }
    const Service service = gk::GameService::shared();
    // Fetched again after supported(); if the service is gone by now, the call answers nothing and
    // sends no status.
    if (!service)
        return nullptr;
    // When the player is already signed in, the status is sent at once and no new attempt is
    // started.
    if (service->isAuthenticated()) {
        sendStatus(state, "LocalPlayerAuthenticated");
        return nullptr;
    }
    // The error is not looked at: the player's state after the attempt decides.
    service->authenticate([service, shared = state.shared_from_this()](gk::MaybeError) {
        sendStatus(*shared, service->isAuthenticated() ? "LocalPlayerAuthenticated"
                                                       : "LocalPlayerNotAuthenticated");
    });
    return nullptr;
}

FREObject getLocalPlayer(FREContext, void* functionData, uint32_t, FREObject[]) {
    NativeState& state = NativeState::of(functionData);
    const Service service = signedIn(state);
    if (!service)
        return nullptr;
    FREObject record = nullptr;
    return FRENewObjectFromGKLocalPlayer(service->localPlayer(), &record) == FRE_OK ? record
                                                                                    : nullptr;
}

FREObject reportScore(FREContext, void* functionData, uint32_t argc, FREObject argv[]) {
    NativeState& state = NativeState::of(functionData);
    std::string category;
    std::int32_t value = 0;
    // Arguments are read before sign-in, so a bad call returns without sending any status.
    if (!readCategoryAndInts(argc, argv, category, {&value}))
        return nullptr;
    const Service service = signedIn(state);
    if (!service)
        return nullptr;
    gk::Score score;
    score.category = category;
    score.value = value;  // widened with its sign
    // The score is stamped with the current date, not a time supplied by the script side.
    score.date = dev::currentDate();
    service->reportScore(std::move(score),
                         [shared = state.shared_from_this()](gk::MaybeError error) {
                             sendStatus(*shared, error ? "ScoreNotReported" : "ScoreReported");
                         });
    return nullptr;
}

FREObject reportAchievement(FREContext, void* functionData, uint32_t argc, FREObject argv[]) {
    NativeState& state = NativeState::of(functionData);
    std::string identifier;
    double value = 0;
    if (!readText(argc, argv, 0, identifier) || argc < 2 ||
        FREGetObjectAsDouble(argv[1], &value) != FRE_OK)
        return nullptr;
    const Service service = signedIn(state);
    if (!service)
        return nullptr;
    // The script side's value is multiplied by 100, so 0.5 reaches the service as 50.0.
    service->reportAchievement(
        gk::Achievement{identifier, value * 100.0},
        [shared = state.shared_from_this()](gk::MaybeError error) {
            sendStatus(*shared, error ? "AchievementNotReported" : "AchievementReported");
        });
    return nullptr;
}

FREObject getLocalPlayerFriends(FREContext, void* functionData, uint32_t, FREObject[]) {
    NativeState& state = NativeState::of(functionData);
    const Service service = signedIn(state);
    if (!service)
        return nullptr;
    service->loadFriends([service, shared = state.shared_from_this()](
                             std::optional<std::vector<std::string>> ids, gk::MaybeError error) {
        if (error || !ids) {
            sendStatus(*shared, "LoadFriendsFailed");
            return;
        }
        // An empty friend list skips the player load and stores the empty identifier vector;
        // getStoredPlayers turns that into an empty array.
        if (ids->empty()) {
            sendStatus(*shared, "LoadFriendsComplete",
                       shared->returnObjects.store(std::move(*ids)));
            return;
        }
        // Player details are loaded for the identifiers; only the inner handler's outcome decides
        // complete or failed.
        service->loadPlayers(*ids, [shared](std::optional<std::vector<gk::Player>> players,
                                            gk::MaybeError playersError) {
            if (playersError || !players) {
                sendStatus(*shared, "LoadFriendsFailed");
                return;
            }
            sendStatus(*shared, "LoadFriendsComplete",
                       shared->returnObjects.store(std::move(*players)));
        });
    });
    return nullptr;
}

FREObject getLocalPlayerScore(FREContext, void* functionData, uint32_t argc, FREObject argv[]) {
    NativeState& state = NativeState::of(functionData);
    // Reads no range, so only the local player's score, category and scopes are loaded.
    loadScores(state, argc, argv, false, "LoadLocalPlayerScoreFailed",
               [](NativeState& shared, const Service&, gk::Leaderboard loaded) {
                   sendStatus(shared, "LoadLocalPlayerScoreComplete",
                              shared.returnObjects.store(
                                  std::make_shared<gk::Leaderboard>(std::move(loaded))));
               });
    return nullptr;
}

FREObject getLeaderboard(FREContext, void* functionData, uint32_t argc, FREObject argv[]) {
    NativeState& state = NativeState::of(functionData);
    loadScores(state, argc, argv, true, "LoadLeaderboardFailed",
               [](NativeState& shared, const Service& service, gk::Leaderboard loaded) {
                   // The holder is shared so that the player load's handler can fill in `names`
                   // after this lambda returns.
                   auto holder = std::make_shared<LeaderboardWithNames>(
                       std::make_shared<gk::Leaderboard>(std::move(loaded)));
                   std::vector<std::string> ids;
                   // loadScores has already turned a null `scores` into a failure, so this
                   // dereference has a list.
                   for (const gk::Score& score : *holder->leaderboard->scores)
                       ids.push_back(score.playerID);
                   service->loadPlayers(ids, [holder, held = shared.shared_from_this()](
                                                 std::optional<std::vector<gk::Player>> players,
                                                 gk::MaybeError playersError) {
                       if (playersError || !players) {
                           sendStatus(*held, "LoadLeaderboardFailed");
                           return;
                       }
                       // Keyed by player identifier. emplace keeps the first player for a repeated
                       // identifier.
                       auto names = std::make_shared<std::map<std::string, gk::Player>>();
                       for (gk::Player& player : *players)
                           names->emplace(player.playerID, std::move(player));
                       holder->names = std::move(names);
                       sendStatus(*held, "LoadLeaderboardComplete",
                                  held->returnObjects.store(holder));
                   });
               });
    return nullptr;
}

FREObject getStoredLeaderboard(FREContext, void* functionData, uint32_t argc, FREObject argv[]) {
    NativeState& state = NativeState::of(functionData);
    const auto held = takeStored<LeaderboardWithNames>(state, argc, argv);
    if (!held)
        return nullptr;
    const LeaderboardWithNames& holder = *held;
    dev::log("read leaderboard " + std::to_string(holder.leaderboard.use_count()));
    dev::log("read names " + std::to_string(holder.names.use_count()));
    // If either part is missing, the call answers nothing.
    if (!holder.leaderboard || !holder.names)
        return nullptr;
    const gk::Leaderboard& board = *holder.leaderboard;
    FREObject record = nullptr;
    // With the range, because this board was loaded with a first rank and a length.
    if (FRENewObjectFromGKLeaderboard(board, true, &record) != FRE_OK)
        return nullptr;
    setLocalPlayerScore(record, board);
    // A board without a score list answers its record without a "scores" property.
    if (!board.scores)
        return record;
    FREObject vector = nullptr;
    // A typed vector of the script side's score class. If it cannot be made, the record is
    // answered without scores.
    if (FRENewObject(reinterpret_cast<const uint8_t*>("Vector.<com.tovik.extensions.GCScore>"), 0,
                     nullptr, &vector, nullptr) != FRE_OK)
        return record;
    uint32_t placed = 0;
    for (const gk::Score& score : *board.scores) {
        // A score whose player did not load is skipped, so the vector can be shorter than the
        // board.
        const auto player = holder.names->find(score.playerID);
        if (player == holder.names->end())
            continue;
        FREObject scoreRecord = nullptr;
        if (FRENewObjectFromGKScore(score, player->second, &scoreRecord) != FRE_OK)
            continue;
        // The vector grows by one before each set, and `placed` counts only sets that worked, so
        // later scores move up into any slot that failed.
        if (FRESetArrayLength(vector, placed + 1) != FRE_OK)
            return record;
        if (FRESetArrayElementAt(vector, placed, scoreRecord) == FRE_OK)
            ++placed;
    }
    // Trims the slot left by a final failed set. Example: with three scores whose second record
    // fails, the length ends at 2, holding the first and the third.
    if (FRESetArrayLength(vector, placed) != FRE_OK)
        return record;
    FRESetObjectProperty(record, reinterpret_cast<const uint8_t*>("scores"), vector, nullptr);
    return record;
}

FREObject getStoredLocalPlayerScore(FREContext, void* functionData, uint32_t argc,
                                    FREObject argv[]) {
    NativeState& state = NativeState::of(functionData);
    const auto board = takeStored<gk::Leaderboard>(state, argc, argv);
    if (!board)
        return nullptr;
    FREObject record = nullptr;
    // Without the range: only the local player's score was loaded.
    if (FRENewObjectFromGKLeaderboard(*board, false, &record) != FRE_OK)
        return nullptr;
    setLocalPlayerScore(record, *board);
    return record;
}

FREObject getStoredPlayers(FREContext, void* functionData, uint32_t argc, FREObject argv[]) {
    NativeState& state = NativeState::of(functionData);
    const auto entry = takeEntry(state, argc, argv);
    if (!entry)
        return nullptr;
    std::vector<gk::Player> players;
    // Takes either a player vector or the empty identifier vector stored for an empty friend list;
    // the latter gives an empty array, and any other type answers nothing.
    if (const auto* loaded = std::any_cast<std::vector<gk::Player>>(&*entry))
        players = *loaded;
    else if (!std::any_cast<std::vector<std::string>>(&*entry))
        return nullptr;
    FREObject array = nullptr;
    if (FRENewObject(reinterpret_cast<const uint8_t*>("Array"), 0, nullptr, &array, nullptr) !=
        FRE_OK)
        return nullptr;
    uint32_t placed = 0;
    for (const gk::Player& player : players) {
        FREObject record = nullptr;
        if (FRENewObjectFromGKPlayer(player, &record) == FRE_OK &&
            FRESetArrayElementAt(array, placed, record) == FRE_OK)
            ++placed;
    }
    // Cuts the length down to the records placed; its result code is not checked.
    FRESetArrayLength(array, placed);
    return array;
}

}  // namespace ext::native
